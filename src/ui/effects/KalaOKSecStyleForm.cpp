/*
 * Asks for one of three fill styles and whether only the selected entries take it. The constructor
 * builds the radios and the check box and presets them from the query; Choice turns their state
 * back into a query, so preset and answer use the same numbers.
 */
#include "ui/effects/KalaOKSecStyleForm.h"

#include "editor/TimingToolHost.h"
#include "ui/common/ClientAreaDrag.h"
#include "ui/effects/KaraokeControls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

// ---- fill style -------------------------------------------------------------------

TKalaOKSecStyleForm::TKalaOKSecStyleForm(const FillStyleQuery& Query, QWidget* Parent) : DialogForm(Parent)
{
    setObjectName(QStringLiteral("KalaOKSecStyleForm"));
    setWindowTitle(QStringLiteral("演唱进度填充方式"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // Closing by either button deletes the window too, so Choice must be read before that.
    setAttribute(Qt::WA_DeleteOnClose);
    new ClientAreaDrag(this);
    auto* main = new QVBoxLayout(this);
    SecTimeStyleRadioGroup = new QGroupBox(QStringLiteral("所选字幕条文字填充方式"), this);
    SecTimeStyleRadioGroup->setObjectName(QStringLiteral("SecTimeStyleRadioGroup"));
    SecTimeStyleButtons = FillStyleRadios(SecTimeStyleRadioGroup);
    main->addWidget(SecTimeStyleRadioGroup);
    auto* row = new QHBoxLayout;
    SelCheckBox = new QCheckBox(QStringLiteral("仅所选字幕"), this);
    SelCheckBox->setObjectName(QStringLiteral("SelCheckBox"));
    OKButton = new QPushButton(QStringLiteral("确定(&O)"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    CancelButton = new QPushButton(QStringLiteral("取消(&C)"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    row->addWidget(SelCheckBox);
    row->addStretch();
    row->addWidget(OKButton);
    row->addWidget(CancelButton);
    main->addLayout(row);
    // A style outside 0 to 2 falls to the nearest end, 7 to 2 and -1 to 0; the test covers an id
    // without a button.
    if (QAbstractButton* b = SecTimeStyleButtons->button(qBound(0, Query.Style, 2)))
        b->setChecked(true);
    SelCheckBox->setChecked(Query.OnlySel);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    CancelButton->setFocus();
}

FillStyleQuery TKalaOKSecStyleForm::Choice() const
{
    FillStyleQuery q;
    // checkedId is -1 while no radio is checked, which becomes style 0.
    q.Style = qMax(0, SecTimeStyleButtons->checkedId());
    q.OnlySel = SelCheckBox->isChecked();
    return q;
}
