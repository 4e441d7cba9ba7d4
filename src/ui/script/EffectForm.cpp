/*
 * Turns a moving direction and four numbers into the Effect text of subtitle entries, and such a
 * text back into controls. GetCmdStr has Model parse a text and fills the controls from it. After
 * that a change of a control runs SetCmdStr, which copies the controls into Model and shows the
 * text it rebuilds. OK and Apply just emit Applied; the handler connected in EffectCommand writes
 * the text to the document if Model.StyleChanged is set. EffectCommand also turns time tracing off
 * while the window lives and puts it back when the window is destroyed.
 */
#include "ui/script/EffectForm.h"

#include "core/MsgBox.h"
#include "core/TextItems.h"
#include "script/ScriptHead.h"
#include "commands/script/EntryFramePreview.h"
#include "editor/CurrentEntryView.h"
#include "editor/Editor.h"
#include "ui/common/DialogHost.h"
#include "ui/common/WindowCommands.h"
#include "ui/script/DialogFieldsPanel.h"

#include <QAction>
#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The range does the clamping for numbers read from a text: with Max 255, setValue(300) leaves 255
// and setValue(-5) leaves 0.
QSpinBox* Number(QWidget* Parent, const QString& Name, int Max)
{
    auto* s = new QSpinBox(Parent);
    s->setObjectName(Name);
    s->setRange(0, Max);
    return s;
}

} // namespace

TEffecTForm::TEffecTForm(QWidget* Parent, int BottomMax, bool IsSsa)
    : DialogForm(Parent), Model(BottomMax, IsSsa)
{
    setWindowTitle(QStringLiteral("显示方式(Effect)编辑"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* layout = new QVBoxLayout(this);
    auto* moveBox = new QGroupBox(QStringLiteral(" 字幕移动方向 "), this);
    auto* moveRow = new QHBoxLayout(moveBox);
    MoveModeRadioGroup = new QButtonGroup(this);
    const QStringList items = {"不移动", "从上往下", "从下往上", "从左往右", "从右往左"};
    // The id of a button is its index in items and is cast to and from EffectMove, so the order of
    // the captions has to match that enumeration. Ids 1 and 2 move vertically, 3 and 4
    // horizontally.
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], moveBox);
        b->setObjectName(QStringLiteral("MoveMode%1").arg(i));
        MoveModeRadioGroup->addButton(b, i);
        moveRow->addWidget(b);
    }
    MoveModeRadioGroup->button(0)->setChecked(true);
    layout->addWidget(moveBox);

    auto* form = new QFormLayout;
    // The band edges reach PlayResY: as many digits can be typed as it has.
    TopAdvTrackBarDropDown = Number(this, QStringLiteral("TopAdvTrackBarDropDown"), BottomMax);
    BottomAdvTrackBarDropDown = Number(this, QStringLiteral("BottomAdvTrackBarDropDown"), BottomMax);
    SpeedAdvTrackBarDropDown = Number(this, QStringLiteral("SpeedAdvTrackBarDropDown"), 100);
    AlphaAdvTrackBarDropDown = Number(this, QStringLiteral("AlphaAdvTrackBarDropDown"), 255);
    form->addRow(QStringLiteral("上边距 "), TopAdvTrackBarDropDown);
    form->addRow(QStringLiteral("下边距 "), BottomAdvTrackBarDropDown);
    form->addRow(QStringLiteral("移动速度(值越大越慢) "), SpeedAdvTrackBarDropDown);
    form->addRow(QStringLiteral("字幕在屏幕边缘的透明度"), AlphaAdvTrackBarDropDown);
    EditEffecTEdit = new QLineEdit(this);
    EditEffecTEdit->setObjectName(QStringLiteral("EditEffecTEdit"));
    EditEffecTEdit->setEnabled(false);
    form->addRow(QStringLiteral("Effect :"), EditEffecTEdit);
    layout->addLayout(form);

    auto* buttons = new QHBoxLayout;
    OkButton = new QPushButton(QStringLiteral("确定(&O)"), this);
    CancelButton = new QPushButton(QStringLiteral("取消(&C)"), this);
    AppllyButton = new QPushButton(QStringLiteral("应用修改(&A)"), this);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    AppllyButton->setObjectName(QStringLiteral("AppllyButton"));
    DisplayButton = new QPushButton(QStringLiteral("效果预览(&D)"), this);
    DisplayButton->setObjectName(QStringLiteral("DisplayButton"));
    buttons->addWidget(DisplayButton);
    buttons->addStretch();
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    buttons->addWidget(AppllyButton);
    layout->addLayout(buttons);

    // idClicked comes from clicks and not from setChecked, so GetCmdStr has to set the enabled
    // state of the two margin boxes itself. The margins are open for ids 0 to 2 and closed for the
    // horizontal moves 3 and 4.
    connect(MoveModeRadioGroup, &QButtonGroup::idClicked, this, [this](int Id) {
        TopAdvTrackBarDropDown->setEnabled(Id < 3);
        BottomAdvTrackBarDropDown->setEnabled(Id < 3);
        SetCmdStr();
    });
    // Unlike idClicked, valueChanged is also emitted for a setValue from code. That is why
    // SetCmdStr checks loading_.
    for (QSpinBox* s : {TopAdvTrackBarDropDown, BottomAdvTrackBarDropDown, SpeedAdvTrackBarDropDown,
                        AlphaAdvTrackBarDropDown})
        connect(s, &QSpinBox::valueChanged, this, [this] { SetCmdStr(); });
    // Applied goes out before close, while the window and its Model still stand for the handler.
    // The value true tells the handler that the window is going, so it shows no preview.
    connect(OkButton, &QPushButton::clicked, this, [this] {
        Ret = 1;
        Q_EMIT Applied(true);
        close();
    });
    connect(CancelButton, &QPushButton::clicked, this, [this] {
        Ret = 2;
        close();
    });
    connect(AppllyButton, &QPushButton::clicked, this, [this] { Q_EMIT Applied(false); });
    AppllyButton->setEnabled(false);
}

void TEffecTForm::GetCmdStr(const QString& CmdStr)
{
    // Without the flag the first setValue would run SetCmdStr while the other boxes still hold
    // their old numbers, and those would overwrite the parameters just parsed.
    loading_ = true;
    Model.GetCmdStr(CmdStr);
    const TEffectParams p = Model.Params;
    MoveModeRadioGroup->button(int(p.Direction))->setChecked(true);
    TopAdvTrackBarDropDown->setEnabled(int(p.Direction) < 3);
    BottomAdvTrackBarDropDown->setEnabled(int(p.Direction) < 3);
    TopAdvTrackBarDropDown->setValue(StrToIntRoundDef(p.Top, 0));
    BottomAdvTrackBarDropDown->setValue(StrToIntRoundDef(p.Bottom, 0));
    SpeedAdvTrackBarDropDown->setValue(StrToIntRoundDef(p.Speed, 0));
    AlphaAdvTrackBarDropDown->setValue(StrToIntRoundDef(p.Alpha, 0));
    loading_ = false;
    // The controls hold the values the text named (clamped to their ranges).
    EditEffecTEdit->setText(Model.EditText);
}

void TEffecTForm::SetCmdStr()
{
    if (loading_)
        return;
    // checkedId is -1 when no button is checked; qMax turns that into direction 0. The parameters
    // have to be complete before Model.SetCmdStr, since EditText and StyleChanged are read from
    // the model right after it.
    Model.Params.Direction = EffectMove(qMax(0, MoveModeRadioGroup->checkedId()));
    Model.Params.Top = QString::number(TopAdvTrackBarDropDown->value());
    Model.Params.Bottom = QString::number(BottomAdvTrackBarDropDown->value());
    Model.Params.Speed = QString::number(SpeedAdvTrackBarDropDown->value());
    Model.Params.Alpha = QString::number(AlphaAdvTrackBarDropDown->value());
    Model.SetCmdStr();
    EditEffecTEdit->setText(Model.EditText);
    AppllyButton->setEnabled(Model.StyleChanged);
}

void EffectCommand(Editor& ed, DialogHost& Host, WindowCommands& Commands, DialogFieldsPanel& Panel)
{
    QWidget* owner = Host.DialogParent();
    const TScriptHead head =
        GetScriptStyleRecord(ed.Doc.ScriptHeadList(), 0, ed.Doc.SubTitleFileProperties.Subtitles, ed.Batch());
    // PlayResY becomes the upper limit of both margin boxes: a script with PlayResY 1080 accepts 0
    // to 1080. The window deletes itself on closing, so nothing here keeps w beyond that.
    auto* w = new TEffecTForm(owner, head.PlayResY, ed.Doc.SubTitleFileProperties.Subtitles == SubtitleKind::Ssa);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setModal(false);
    w->setWindowTitle(InterfaceText(ed.Doc.Selection.SelCount() > 1 ? QStringLiteral("所选各条字幕滚动效果(Effect)编辑")
                                                                      : QStringLiteral("本条字幕滚动效果(Effect)编辑")));
    Host.SetToolWindow(w);
    const int i = ed.Doc.Selection.ItemIndex();
    // An index outside the list, such as -1 without a current entry, gives an empty text, and the
    // window still opens.
    const QString effect = i >= 0 && i < ed.Doc.Count() ? DialogGridRow(ed.Doc.ScriptDialogList()[i]).value(6) : QString();
    w->GetCmdStr(effect);
    // Loading is no edit. With the flag cleared, OK pressed right after opening leaves the entries
    // as they are.
    w->Model.StyleChanged = false;
    w->AppllyButton->setEnabled(false);
    // The list does not follow the film while the effect is edited.
    QAction* trace = Commands.action(ActionId::Action_TraceTime);
    Action* traceRecord = ed.Actions.Find(ActionId::Action_TraceTime);
    // The state is kept by value because this function returns while the window is still open. The
    // action record and the QAction are looked up and switched separately, as either may be
    // absent.
    const bool traceWas = traceRecord && traceRecord->Checked;
    if (traceRecord)
        traceRecord->Checked = false;
    if (trace)
        trace->setChecked(false);
    // The preview shows the current entry's first frame on the film.
    auto* preview = new EntryFramePreview(ed, w);
    QObject::connect(w->DisplayButton, &QPushButton::clicked, preview, &EntryFramePreview::Show);
    // The check of StyleChanged keeps an OK that follows an Apply, with no edit between them, from
    // writing the same text again.
    QObject::connect(w, &TEffecTForm::Applied, &Panel, [w, &ed, &Panel, preview](bool Close) {
        if (!w->Model.StyleChanged)
            return;
        Panel.EffecTEdit->setText(w->Model.EditText);
        // Work on the document: it starts through the executor, so what was
        // typed in the entry editor meanwhile lands first.
        ed.Actions.Run([&] { ApplyDialogField(ed, DialogGridColumn::Effect, w->Model.EditText); }, w->windowTitle());
        w->Model.Applied();
        w->AppllyButton->setEnabled(false);
        // Applied with the film open, the change shows at once.
        if (!Close && ed.Host().PlayerWindowOpen())
            preview->Show();
    });
    // By the time destroyed is emitted the form part of w is gone, so this handler works on its
    // captures and leaves w alone.
    QObject::connect(w, &QObject::destroyed, owner, [&Host, &Commands, &ed, traceWas] {
        if (Action* t = ed.Actions.Find(ActionId::Action_TraceTime))
            t->Checked = traceWas;
        if (QAction* a = Commands.action(ActionId::Action_TraceTime))
            a->setChecked(traceWas);
        Host.SetToolWindow(nullptr);
    });
    w->show();
}

#include "moc_EffectForm.cpp"
