/*
 * Builds a small modal dialog for one time and an optional check box, and carries the values
 * between it and an AddTimeQuery. Execute fills the controls, runs the dialog and copies the
 * answers back only when the OK handler has set Retu. The check box and the time field exclude
 * each other, and DialogTimeStamp adds the player's position as a source for the field.
 */
#include "ui/time/AddTimeForm.h"

#include "core/EditorHost.h"
#include "core/MsgBox.h"
#include "editing/TimeDialogs.h"
#include "ui/common/ClientAreaDrag.h"
#include "ui/time/DialogTimeStamp.h"
#include "ui/common/MaskedTimeEdit.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TAddTimeForm::TAddTimeForm(QWidget* parent, Editor* Ed)
    : DialogForm(parent)
{
    setObjectName(QStringLiteral("AddTimeForm"));
    setWindowTitle(InterfaceText(QStringLiteral("时间间隔")));
    new ClientAreaDrag(this);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    TimeMaskEdit = new MaskedTimeEdit(this);
    TimeMaskEdit->setObjectName(QStringLiteral("TimeMaskEdit"));
    // The caller reads this field as typed.
    TimeMaskEdit->Normalize = false;
    KeepCheckBox = new QCheckBox(InterfaceText(QStringLiteral("保留原时间轴")), this);
    KeepCheckBox->setObjectName(QStringLiteral("KeepCheckBox"));
    OkButton = new QPushButton(InterfaceText(QStringLiteral("确定(&O)")), this);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    CancelButton = new QPushButton(InterfaceText(QStringLiteral("取消(&C)")), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));

    auto* fieldRow = new QHBoxLayout;
    fieldRow->addWidget(TimeMaskEdit);
    fieldRow->addWidget(KeepCheckBox);
    fieldRow->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(fieldRow);
    layout->addLayout(buttons);
    setTabOrder(TimeMaskEdit, KeepCheckBox);
    setTabOrder(KeepCheckBox, OkButton);
    setTabOrder(OkButton, CancelButton);

    // Keeping the times makes the typed time irrelevant, so the field is disabled. Execute relies
    // on this connection when it sets the check box before showing the dialog.
    connect(KeepCheckBox, &QCheckBox::toggled, TimeMaskEdit, [this](bool Keep) { TimeMaskEdit->setEnabled(!Keep); });
    // Enter in the field only moves on to OK; it takes a further press to confirm.
    connect(TimeMaskEdit, &MaskedTimeEdit::EnterPressed, this, [this] { OkButton->setFocus(Qt::TabFocusReason); });
    // The field is treated as a start time. A right-press stamp moves on to OK, while the stamp
    // key leaves the focus in the field.
    DialogTimeStamp::Attach(TimeMaskEdit, Ed, false, OkButton, false);
    connect(OkButton, &QPushButton::clicked, this, [this] {
        Retu = kDialogOk;
        accept();
    });
    connect(CancelButton, &QPushButton::clicked, this, [this] {
        Retu = kDialogCancel;
        reject();
    });
}

void TAddTimeForm::showEvent(QShowEvent* event)
{
    DialogForm::showEvent(event);
    // Set after the base class has handled the event, so Cancel holds the focus each time the
    // dialog is shown.
    CancelButton->setFocus(Qt::OtherFocusReason);
}

bool TAddTimeForm::Execute(QWidget* Parent, AddTimeQuery& Query, const QKeySequence& StampKey, Editor* Ed)
{
    TAddTimeForm form(Parent, Ed);
    if (!Query.Caption.isEmpty())
        form.setWindowTitle(InterfaceText(Query.Caption));
    form.Label1->setText(InterfaceText(Query.Label));
    form.TimeMaskEdit->SetTimeText(Query.TimeStr);
    form.TimeMaskEdit->SetStampKey(StampKey);
    form.KeepCheckBox->setVisible(Query.KeepVisible);
    // A hidden check box is never checked; otherwise the time field would be disabled with nothing
    // on screen to enable it again.
    form.KeepCheckBox->setChecked(Query.KeepVisible && Query.KeepTimes);
    form.exec();
    // Cancelling or closing the window leaves Query untouched.
    if (form.Retu != kDialogOk)
        return false;
    Query.TimeStr = form.TimeMaskEdit->text();
    Query.KeepTimes = form.KeepCheckBox->isChecked();
    return true;
}

#include "moc_AddTimeForm.cpp"
