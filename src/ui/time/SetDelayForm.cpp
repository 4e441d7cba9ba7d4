/*
 * Shows a one-number dialog whose texts and optional controls Execute sets from a SetDelayQuery.
 * The constructor hides the check boxes and radio buttons, and Execute reveals those the query
 * asks for. Keys are filtered as they are typed, while okClick checks the whole text, because
 * pasting bypasses the key filter. SetDelayResult alone decides the return value; the control
 * states go back into the query however the dialog closes.
 */
#include "ui/time/SetDelayForm.h"

#include "core/EditorHost.h"
#include "core/MsgBox.h"
#include "editing/TimeDialogs.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TSetDelayForm::TSetDelayForm(QWidget* parent)
    : DialogForm(parent)
{
    setObjectName(QStringLiteral("SetDelayForm"));
    setWindowTitle(InterfaceText(QStringLiteral("通用对话框")));

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label2 = new QLabel(InterfaceText(QStringLiteral("毫秒")), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    DelayEdit = new QLineEdit(QStringLiteral("0"), this);
    DelayEdit->setObjectName(QStringLiteral("DelayEdit"));
    DelayEdit->installEventFilter(this);
    CnCheckBox = new QCheckBox(InterfaceText(QStringLiteral("仅搜索中文行")), this);
    CnCheckBox->setObjectName(QStringLiteral("CnCheckBox"));
    CRCheckBox = new QCheckBox(InterfaceText(QStringLiteral("超长加换行符")), this);
    CRCheckBox->setObjectName(QStringLiteral("CRCheckBox"));
    LastHideRadioButton = new QRadioButton(InterfaceText(QStringLiteral("改变前一行消隐时间")), this);
    LastHideRadioButton->setObjectName(QStringLiteral("LastHideRadioButton"));
    LastHideRadioButton->setChecked(true);
    NextShowRadioButton = new QRadioButton(InterfaceText(QStringLiteral("改变后一行显示时间")), this);
    NextShowRadioButton->setObjectName(QStringLiteral("NextShowRadioButton"));
    // The list type is spelled out because check boxes and radio buttons have different pointer
    // types, from which none could be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{CnCheckBox, CRCheckBox, LastHideRadioButton, NextShowRadioButton})
        w->setVisible(false);
    // Sets both button pointers, so it has to precede the layout, tab order and connections that
    // use them.
    makeOkCancel(OKButton, CancelButton, InterfaceText(QStringLiteral("确定(&O)")),
                 InterfaceText(QStringLiteral("取消(&C)")));

    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(DelayEdit);
    numberRow->addWidget(Label2);
    numberRow->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(numberRow);
    layout->addWidget(CnCheckBox);
    layout->addWidget(CRCheckBox);
    layout->addWidget(LastHideRadioButton);
    layout->addWidget(NextShowRadioButton);
    layout->addLayout(buttons);
    // One chain serves every variant of the dialog, since Tab skips hidden controls.
    setTabOrder(DelayEdit, CnCheckBox);
    setTabOrder(CnCheckBox, CRCheckBox);
    setTabOrder(CRCheckBox, LastHideRadioButton);
    setTabOrder(LastHideRadioButton, NextShowRadioButton);
    setTabOrder(NextShowRadioButton, OKButton);
    setTabOrder(OKButton, CancelButton);
    DelayEdit->setFocus();

    // OK goes through okClick rather than straight to accept(), so that an unreadable number can
    // keep the dialog open.
    connect(OKButton, &QPushButton::clicked, this, &TSetDelayForm::okClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TSetDelayForm::okClick()
{
    int value = 0;
    // The parsed value serves only as a test. Execute hands back the text itself, so the caller
    // has to convert it again.
    if (!ReadDelayNumber(DelayEdit->text(), value)) {
        MsgBox(this, QStringLiteral("提示"), MB_OK | MB_ICONWARNING, DelayNumberMessage(DelayEdit->text()), IDOK);
        // With the text focused and selected, the next typing replaces the rejected number.
        DelayEdit->setFocus(Qt::OtherFocusReason);
        DelayEdit->selectAll();
        return;
    }
    // While defaults are being set the result stays at its initial 2, so Execute returns false
    // although the dialog closes normally and its values are read back.
    if (!SetDefaults)
        SetDelayResult = kDialogOk;
    accept();
}

bool TSetDelayForm::eventFilter(QObject* watched, QEvent* event)
{
    // Typed characters other than digits and backspace are swallowed;
    // shortcuts (Ctrl+V pastes) are no typing.
    if (watched == DelayEdit && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Shift is not in the mask, so shifted characters are tested like other typing.
        const bool shortcut = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        if (!shortcut && !DelayEditAcceptsKey(key->text()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool TSetDelayForm::Execute(QWidget* Parent, SetDelayQuery& Query)
{
    TSetDelayForm form(Parent);
    form.setWindowTitle(InterfaceText(Query.Caption));
    form.Label1->setText(InterfaceText(Query.Prompt));
    form.Label2->setText(InterfaceText(Query.UnitLabel));
    form.DelayEdit->setText(Query.Number);
    form.CnCheckBox->setVisible(Query.CnVisible);
    form.CnCheckBox->setChecked(Query.CnChecked);
    form.CRCheckBox->setVisible(Query.CRVisible);
    form.CRCheckBox->setChecked(Query.CRChecked);
    form.LastHideRadioButton->setVisible(Query.RadiosVisible);
    form.NextShowRadioButton->setVisible(Query.RadiosVisible);
    // The two radio buttons share a parent and exclude each other, and Qt ignores unchecking the
    // checked one. With LastHide false this call therefore changes nothing, and it is the next
    // one, checking NextShowRadioButton, that clears LastHideRadioButton.
    form.LastHideRadioButton->setChecked(Query.LastHide);
    form.NextShowRadioButton->setChecked(!Query.LastHide);
    // Has to be set before exec(), because okClick reads it while the dialog is open.
    form.SetDefaults = Query.SetDefaults;
    form.exec();
    // After Cancel this text has not passed the check in okClick, so Number may then hold
    // something that does not read as a number.
    Query.Number = form.DelayEdit->text();
    Query.CnChecked = form.CnCheckBox->isChecked();
    Query.CRChecked = form.CRCheckBox->isChecked();
    // One button is enough to read, as exactly one of the two is checked.
    Query.LastHide = form.LastHideRadioButton->isChecked();
    return form.SetDelayResult == kDialogOk;
}

#include "moc_SetDelayForm.cpp"
