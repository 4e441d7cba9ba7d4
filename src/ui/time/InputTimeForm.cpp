/*
 * Runs a modal dialog for two times: Execute copies a TwoTimeQuery into the controls, waits in
 * exec() and copies the texts back only after OK. The prompts double as links, since eventFilter
 * turns a left press on one into labelClick with the entry index held in S or T. ButtonResult, not
 * the QDialog result code, carries the outcome, so the OK handler has to set it before the dialog
 * reaches done().
 */
#include "ui/time/InputTimeForm.h"

#include "core/EditorHost.h"
#include "core/MsgBox.h"
#include "editing/TimeDialogs.h"
#include "editor/Editor.h"
#include "ui/common/ClientAreaDrag.h"
#include "ui/time/DialogTimeStamp.h"
#include "ui/common/MaskedTimeEdit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

TInputTimeForm::TInputTimeForm(QWidget* parent, Editor* Ed)
    : DialogForm(parent)
    , ed_(Ed)
{
    setObjectName(QStringLiteral("InputTimeForm"));
    setWindowTitle(InterfaceText(QStringLiteral("输入所选区域时间")));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    new ClientAreaDrag(this);

    BeginLabel = new QLabel(this);
    BeginLabel->setObjectName(QStringLiteral("BeginLabel"));
    EndLabel = new QLabel(this);
    EndLabel->setObjectName(QStringLiteral("EndLabel"));
    for (QLabel* l : {BeginLabel, EndLabel}) {
        l->setCursor(Qt::PointingHandCursor);
        // QLabel has no clicked signal, so mouse presses on the prompts are caught in eventFilter.
        l->installEventFilter(this);
    }
    BeginMaskEdit = new MaskedTimeEdit(this);
    BeginMaskEdit->setObjectName(QStringLiteral("BeginMaskEdit"));
    EndMaskEdit = new MaskedTimeEdit(this);
    EndMaskEdit->setObjectName(QStringLiteral("EndMaskEdit"));
    OkButton = new QPushButton(InterfaceText(QStringLiteral("确定(&O)")), this);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    OkButton->setDefault(true);
    CancelButton = new QPushButton(InterfaceText(QStringLiteral("取消(&C)")), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));

    auto* grid = new QGridLayout;
    grid->addWidget(BeginLabel, 0, 0);
    grid->addWidget(BeginMaskEdit, 0, 1);
    grid->addWidget(EndLabel, 1, 0);
    grid->addWidget(EndMaskEdit, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    setTabOrder(BeginMaskEdit, EndMaskEdit);
    setTabOrder(EndMaskEdit, OkButton);
    setTabOrder(OkButton, CancelButton);

    // Enter walks from the begin time to the end time and then to OK.
    connect(BeginMaskEdit, &MaskedTimeEdit::EnterPressed, this,
            [this] { EndMaskEdit->setFocus(Qt::TabFocusReason); });
    connect(EndMaskEdit, &MaskedTimeEdit::EnterPressed, this, [this] { OkButton->setFocus(Qt::TabFocusReason); });
    DialogTimeStamp::Attach(BeginMaskEdit, ed_, false, EndMaskEdit, true);
    DialogTimeStamp::Attach(EndMaskEdit, ed_, true, OkButton, true);
    connect(OkButton, &QPushButton::clicked, this, [this] {
        // Must come before accept(), which ends in done(): there a ButtonResult still at -1 would
        // be recorded as cancel.
        ButtonResult = kDialogOk;
        accept();
    });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    BeginMaskEdit->setFocus();
}

bool TInputTimeForm::Execute(QWidget* Parent, Editor* Ed, TwoTimeQuery& Query, const QKeySequence& StampKey)
{
    TInputTimeForm form(Parent, Ed);
    form.BeginLabel->setText(InterfaceText(Query.BeginLabel));
    form.BeginLabel->setToolTip(InterfaceText(Query.BeginHint));
    form.EndLabel->setText(InterfaceText(Query.EndLabel));
    form.EndLabel->setToolTip(InterfaceText(Query.EndHint));
    form.BeginMaskEdit->SetTimeText(Query.BeginTime);
    form.EndMaskEdit->SetTimeText(Query.EndTime);
    form.BeginMaskEdit->SetStampKey(StampKey);
    form.EndMaskEdit->SetStampKey(StampKey);
    // S and T start at -1, which labelClick ignores, so the prompts work as links only once these
    // are set.
    form.S = Query.S;
    form.T = Query.T;
    form.exec();
    if (form.ButtonResult != kDialogOk)
        return false;
    // The times go back as plain text without a check here, and after a cancel Query keeps its old
    // values.
    Query.BeginTime = form.BeginMaskEdit->text();
    Query.EndTime = form.EndMaskEdit->text();
    return true;
}

void TInputTimeForm::done(int r)
{
    // Reached by accept(), reject(), Escape and the close button alike. Only an unset result is
    // replaced, so the OK value survives.
    if (ButtonResult == -1)
        ButtonResult = kDialogCancel;
    QDialog::done(r);
}

void TInputTimeForm::labelClick(int Index)
{
    // With 10 entries the indexes 0 to 9 pass; -1, 10 or a dialog without an editor does nothing.
    if (!ed_ || Index < 0 || Index >= ed_->Doc.Count())
        return;
    ed_->Doc.Selection.SetItemIndex(Index);
}

bool TInputTimeForm::eventFilter(QObject* watched, QEvent* event)
{
    // The type is tested first because the cast holds only for mouse events. A press on a prompt
    // is consumed even when labelClick rejects its index.
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == BeginLabel) {
            labelClick(S);
            return true;
        }
        if (watched == EndLabel) {
            labelClick(T);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

#include "moc_InputTimeForm.cpp"
