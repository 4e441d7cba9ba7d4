/*
 * Lays out a small dialog that asks for one number, a lead time in units of 10 ms. The constructor
 * does all the work: it builds the number row and the button row and ties the buttons to accept
 * and reject. The number stays in the spin box, from which it is read through the public member.
 */
#include "ui/effects/BeforTimeForm.h"

#include "ui/common/ClientAreaDrag.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

// ---- lead-in ----------------------------------------------------------------------

TBeforTimeForm::TBeforTimeForm(QWidget* Parent) : DialogForm(Parent)
{
    setObjectName(QStringLiteral("BeforTimeForm"));
    setWindowTitle(QStringLiteral("所选行背景(次)字幕提前显示时间"));
    new ClientAreaDrag(this);
    auto* main = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    ShowLabel = new QLabel(QStringLiteral("提前时间"), this);
    ShowAdvTrackBarDropDown = new QSpinBox(this);
    ShowAdvTrackBarDropDown->setObjectName(QStringLiteral("ShowAdvTrackBarDropDown"));
    // Units, not milliseconds: the preset 100 means 1000 ms, a step of 10 adds 100 ms, and the top
    // of 10000 is 100 s.
    ShowAdvTrackBarDropDown->setRange(0, 10000);
    ShowAdvTrackBarDropDown->setSingleStep(10);
    ShowAdvTrackBarDropDown->setValue(100);
    Label1 = new QLabel(QStringLiteral("x 10 毫秒 "), this);
    row->addWidget(ShowLabel);
    row->addWidget(ShowAdvTrackBarDropDown);
    row->addWidget(Label1);
    main->addLayout(row);
    auto* buttons = new QHBoxLayout;
    OkButton = new QPushButton(QStringLiteral("确定(&O)"), this);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    CancelButton = new QPushButton(QStringLiteral("取消(&C)"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    buttons->addStretch();
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    main->addLayout(buttons);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    CancelButton->setFocus();
}
