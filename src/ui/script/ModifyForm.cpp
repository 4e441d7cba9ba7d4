/*
 * Edits the codes and style of subtitle entries through panels of controls, with session_ holding
 * the mode and the model and doing the document work. Reload picks the mode from the selection,
 * fills the controls and records the starting prefix and suffix. A change of a property then runs
 * SetCmdStr, which has the model rebuild the prefix; applyNow hands the result to session_ and
 * reloads. The flags loading_ and applying_ keep the window's own writes from being taken for
 * changes made outside. After SetTagCodeMode it edits one code instead, and applying emits
 * CodeApplied and leaves the document alone.
 */
#include "ui/script/ModifyForm.h"

#include "commands/script/EffectiveStyleServices.h"
#include "commands/script/StyleEditor.h"
#include "core/EntrySelection.h"
#include "core/MsgBox.h"
#include "core/TextItems.h"
#include "editor/Editor.h"
#include "editor/PlayerControl.h"
#include "editor/VideoOverlay.h"
#include "player/PlayerDefaultStyle.h"
#include "script/EffectiveStyle.h"
#include "script/ScriptHead.h"
#include "ui/script/StyleEditForm.h"
#include "ui/script/TagEditorControls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSlider>
#include <QSpinBox>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Whole-entry applies of controls that apply at once wait for an explicit
// Apply on selections this large.
constexpr int kLargeSelection = 20;

} // namespace

TModifyForm::TModifyForm(Editor& Ed, QTextEdit* EntryEditor, QWidget* Parent)
    : DialogForm(Parent)
    , ed_(Ed)
    , session_(Ed)
    , editor_(EntryEditor)
    , watch_(new TagControlWatch(this))
{
    setObjectName(QStringLiteral("ModifyForm"));
    // Kept in a member so that another dialog can be put in its place; FontDialogOpen does nothing
    // while it is empty.
    RunFontDialog = ChooseFontDialog;
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_DeleteOnClose);
    buildPanels();
    b_ParPanel->UseEnFontNameCheckBox->setChecked(ed_.UseEnFontName == 1033);
    e_RanPanel->AutoSelCheckBox->setChecked(true);
    connectPanels();
    connectButtons();
    connectEditor();
    PlayerControl& pc = PlayerControlOf(ed_);
    pc.ModifyShow = true;
    ClearCoordinate(pc.Pick.VideoCoor);
    b_ParPanel->AutoCoorCheckBox->setVisible(ed_.Host().PlayerWindowOpen());
    // Open and waiting: Apply makes it 4 for the length of the apply, OK 1,
    // Cancel or closing 2.
    Ret = -1;
    Reload();
    // What the film shows now: a change of the selection is previewed anew.
    session_.NotePreviewed();
}

void TModifyForm::buildPanels()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(4);
    // The window takes the size its layout asks for, so it shrinks and grows as showMode hides and
    // shows panels.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    a_MovingPanel = new TagMovePanel(this, *watch_);
    b_ParPanel = new TagPropertyPanel(this, *watch_, ed_.Doc.AnnexList());
    c_AutoSelPanel = new TagTransformPanel(this, *watch_);
    d_MPCPanel = new TagSliderPanel(this);
    e_RanPanel = new TagRangePanel(this);
    f_CodePanel = new TagCodePanel(this);
    g_ButtonsPanel = new TagButtonsPanel(this);
    // The transform and the range share a row under the slider: a screen
    // 768 pixels high has the room of the full form, its frame and a panel
    // of the desktop only so.
    auto* ranges = new QHBoxLayout;
    ranges->addWidget(c_AutoSelPanel);
    ranges->addWidget(e_RanPanel);
    for (QWidget* w : std::initializer_list<QWidget*>{a_MovingPanel, b_ParPanel, d_MPCPanel})
        layout->addWidget(w);
    layout->addLayout(ranges);
    layout->addWidget(f_CodePanel);
    layout->addWidget(g_ButtonsPanel);
    a_MovingPanel->hide();
    // Tight rows: with the CJK interface font the form must still fit a
    // 768-pixel screen.
    for (QLayout* l : findChildren<QLayout*>()) {
        // A grid layout reports -1 when its two spacings differ, so negative values are set to 2
        // as well. The form's own layout is among the children: its spacing goes from 4 to 2 and
        // its margins from 8, 6, 8, 6 to 8, 2, 8, 2.
        if (l->spacing() < 0 || l->spacing() > 2)
            l->setSpacing(2);
        const QMargins m = l->contentsMargins();
        l->setContentsMargins(m.left(), qMin(m.top(), 2), m.right(), qMin(m.bottom(), 2));
    }
    // Enter in a field is no click on the first button of the form (a color
    // panel would open its picker).
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);
}

void TModifyForm::connectEditor()
{
    connect(&ed_.Doc.Selection, &EntrySelection::SelectionChanged, this, [this] {
        // The selection as a signal: another current entry reloads.
        if (loading_)
            return;
        if (session_.CountDown()) {
            // After the list has finished its change: the kept lines come back.
            if (!followPending_) {
                // The flag folds a burst of selection signals into one followCountDown, which
                // clears it again.
                followPending_ = true;
                QTimer::singleShot(0, this, &TModifyForm::followCountDown);
            }
            return;
        }
        queuePreviewFollow();
        if (ed_.Doc.Selection.ItemIndex() != lastIndex_)
            Reload();
    });
    // The entries changed by others than the editor's applies (an undo): the
    // controls show them again.
    connect(&ed_.Doc, &Document::EntriesChanged, this, [this](int First, int Last) {
        // Both ends count: a change of entries 3 to 7 reloads for current entry 7, but not for 8.
        const int current = ed_.Doc.Selection.ItemIndex();
        if (current >= First && current <= Last)
            documentChanged();
    });
    connect(&ed_.Doc, &Document::EntriesReset, this, &TModifyForm::documentChanged);
    if (editor_)
        connect(editor_, &QTextEdit::selectionChanged, this, [this] {
            const Mode mode = session_.CurrentMode();
            if (loading_ || !editor_ || mode == Mode::TagCode || mode == Mode::ScaleMove)
                return;
            // Another selection is another range: the dialog follows it.
            const TextSelection sel = editorSelection();
            const bool selected = sel.Length > 0;
            // A reload is due when a selection appears or vanishes, or when a selection already
            // shown moves. A caret moving without a selection leaves the dialog alone.
            if (selected != (mode == Mode::TextSelection) || (selected && sel != session_.Selection()))
                Reload();
        });
    // A selection made with the mouse takes in its codes (when chosen).
    if (editor_) {
        // The mouse events of a QTextEdit arrive at its viewport, so the filter has to sit there
        // and not on the editor.
        editorViewport_ = editor_->viewport();
        editorViewport_->installEventFilter(this);
    }
    connect(e_RanPanel->AutoSelCheckBox, &QCheckBox::clicked, this, &TModifyForm::AutoSelCheckBoxClick);
    connect(&VideoOverlayOf(ed_), &VideoOverlay::PointPicked, this, &TModifyForm::pickTaken);
    // The window may outlive the editor when the program ends with it open.
    connect(&ed_, &QObject::destroyed, this, [this] { editorGone_ = true; });
    connect(&ed_.Undo, &UndoEngine::StacksChanged, this, &TModifyForm::refreshButtons);
}

TModifyForm::~TModifyForm()
{
    // What the closing refreshes must not reach a window half taken down.
    if (editor_)
        disconnect(editor_, nullptr, this, nullptr);
    // The steps below reach through ed_ to the document and the player, so they are skipped once
    // the editor has been destroyed.
    if (editorGone_)
        return;
    disconnect(&ed_.Doc.Selection, nullptr, this, nullptr);
    disconnect(&ed_.Doc, nullptr, this, nullptr);
    // Comes after the disconnects, so that a selection or document change made while ending starts
    // no reload in a window being destroyed.
    session_.End();
    PlayerControl& pc = PlayerControlOf(ed_);
    pc.ModifyShow = false;
    pc.Pick.LineScaleMoveMode = false;
}

// ---- connecting ----------------------------------------------------------

void TModifyForm::connectPanels()
{
    connect(watch_, &TagControlWatch::Entered, this, &TModifyForm::TrackBarApplly);
    connect(a_MovingPanel, &TagMovePanel::Edited, this, &TModifyForm::styleEdited);
    connect(b_ParPanel, &TagPropertyPanel::Changed, this, [this] { SetCmdStr(); });
    // Changed just rebuilds the prefix and leaves it waiting for Apply; ChangedAtOnce also applies
    // it, subject to the limit in Applly.
    connect(b_ParPanel, &TagPropertyPanel::ChangedAtOnce, this, [this] {
        SetCmdStr();
        Applly();
    });
    connect(b_ParPanel, &TagPropertyPanel::PositionEdited, this, &TModifyForm::positionEdited);
    connect(b_ParPanel, &TagPropertyPanel::FontDialogRequested, this, &TModifyForm::FontDialogOpen);
    connect(b_ParPanel->UseEnFontNameCheckBox, &QCheckBox::clicked, this, &TModifyForm::askEnglishFontName);
    TagTransformPanel* t = c_AutoSelPanel;
    connect(t, &TagTransformPanel::Edited, this, &TModifyForm::styleEdited);
    connect(t->tCmdCheckBox, &QCheckBox::toggled, this, &TModifyForm::transformEditing);
    connect(t->ForwardButton, &QPushButton::clicked, this, [this] { moveSelCode(false); });
    connect(t->BackButton, &QPushButton::clicked, this, [this] { moveSelCode(true); });
    connect(t->DelSelButton, &QPushButton::clicked, this, [this] {
        if (editor_)
            selectInEditor(session_.ReplaceSelCode(editorText(), editorSelection(), QStringLiteral("删除所选代码"), QString()));
    });
    connect(t->tCmdButton, &QPushButton::clicked, this, &TModifyForm::toggleTransform);
    // Dragging rebuilds the prefix step by step, but the apply waits for the release, so one drag
    // is one apply.
    connect(d_MPCPanel, &TagSliderPanel::Moved, this, &TModifyForm::sliderMoved);
    connect(d_MPCPanel, &TagSliderPanel::Released, this, &TModifyForm::Applly);
    connect(e_RanPanel->SetRadioButtons, &QButtonGroup::idClicked, this, &TModifyForm::SetRange);
    connect(f_CodePanel, &TagCodePanel::Edited, this, &TModifyForm::styleEdited);
    connect(f_CodePanel->SuffixEdit, &QLineEdit::returnPressed, this, [this] { g_ButtonsPanel->OkButton->setFocus(); });
    connect(f_CodePanel->SaveUserButton, &QPushButton::clicked, this, &TModifyForm::saveDefaultStyle);
    connect(f_CodePanel->ReSetButton, &QPushButton::clicked, this, &TModifyForm::resetDefaultStyle);
}

void TModifyForm::connectButtons()
{
    TagButtonsPanel* g = g_ButtonsPanel;
    connect(g->DisplayButton, &QPushButton::clicked, this, &TModifyForm::display);
    connect(g->PlayThisRadioGroup, &QButtonGroup::idClicked, this, [this] {
        if (ed_.Host().PlayerWindowOpen())
            display();
    });
    connect(g->UndoButton, &QPushButton::clicked, this, [this] { ed_.Actions.Execute(ActionId::Action_Undo); });
    connect(g->RedoButton, &QPushButton::clicked, this, [this] { ed_.Actions.Execute(ActionId::Action_Redo); });
    connect(g->AppllyButton, &QPushButton::clicked, this, &TModifyForm::pressApply);
    connect(g->OkButton, &QPushButton::clicked, this, [this] {
        // A blank prefix takes the suffix with it, so a closing code is not applied alone.
        if (f_CodePanel->PrefixEdit->text().trimmed().isEmpty())
            f_CodePanel->SuffixEdit->clear();
        // In TagCode mode OK can be pressed with nothing changed; the window then closes without
        // emitting CodeApplied. applyNow is called instead of pressApply, which would set Ret back
        // to -1 and start a preview.
        if (session_.CurrentMode() != Mode::TagCode || g_ButtonsPanel->AppllyButton->isEnabled())
            applyNow();
        Ret = 1;
        close();
    });
    connect(g->CancelButton, &QPushButton::clicked, this, [this] {
        Ret = 2;
        close();
    });
    connect(g->DefaultButton, &QPushButton::clicked, this, [this] {
        // The caller's default code is applied and shown in the controls.
        f_CodePanel->PrefixEdit->setText(defaultCode_);
        // Set by hand because the prefix was written straight into its field, past the model.
        // SetTagCodeMode afterwards clears the flag again and brings the controls in line with the
        // default code.
        session_.Model.StyleChanged = true;
        pressApply();
        SetTagCodeMode(windowTitle(), defaultCode_, defaultCode_);
    });
}

// A scale, move, transform time or code typed by hand.
void TModifyForm::styleEdited()
{
    // These edits do not pass through SetCmdStr, so the model would not learn of them otherwise
    // and Apply would stay disabled.
    session_.Model.StyleChanged = true;
    refreshButtons();
}

void TModifyForm::positionEdited()
{
    posChanged();
    SetCmdStr();
    // Set last, because SetCmdStr clears the flag whenever it rebuilds the prefix. Set earlier,
    // the typed position would be missing from applyInput.
    posChangedByUser_ = true;
}

void TModifyForm::askEnglishFontName(bool Checked)
{
    b_ParPanel->UseEnFontNameCheckBox->setChecked(UseEnFontNameClick(ed_, Checked, this));
    SetCmdStr();
}

// ---- modes and loading ---------------------------------------------------

void TModifyForm::showMode(Mode M)
{
    // The session has to know the mode before it is asked for its caption below.
    session_.SetMode(M);
    const bool scale = M == Mode::ScaleMove;
    const bool transform = session_.TransformEditing();
    a_MovingPanel->setVisible(scale);
    b_ParPanel->setVisible(!scale);
    f_CodePanel->setVisible(!scale);
    c_AutoSelPanel->setVisible(M == Mode::TextSelection);
    e_RanPanel->setVisible(M != Mode::TagCode && !transform);
    e_RanPanel->SelGroupBox->setVisible(M == Mode::TextSelection);
    e_RanPanel->SetRadioGroup->setVisible(M == Mode::WholeEntries || scale);
    f_CodePanel->SaveUserButton->setVisible(M != Mode::TagCode);
    f_CodePanel->ReSetButton->setVisible(M != Mode::TagCode);
    TagButtonsPanel* g = g_ButtonsPanel;
    g->UndoButton->setVisible(M != Mode::TagCode);
    g->RedoButton->setVisible(M != Mode::TagCode);
    g->DefaultButton->setVisible(M == Mode::TagCode);
    g->PlayThisBox->setEnabled(M != Mode::TagCode);
    PlayerControlOf(ed_).Pick.LineScaleMoveMode = scale;
    b_ParPanel->SetTextSelection(M == Mode::TextSelection);
    // In TagCode mode the title is the one the caller gave to SetTagCodeMode.
    if (M != Mode::TagCode)
        setWindowTitle(session_.Caption());
    if (scale) {
        a_MovingPanel->XMoveEdit->setFocus();
        TrackBarApplly(a_MovingPanel->XMoveEdit);
    } else if (BoundControl() && a_MovingPanel->isAncestorOf(BoundControl())) {
        // The move boxes are hidden now: the slider drives the X position.
        TrackBarApplly(b_ParPanel->XEdit);
    }
}

// The entry editor of a long text holds only the lines in view; it tells the
// whole text and where its lines start by properties.
QString TModifyForm::editorText() const
{
    if (!editor_)
        return QString();
    // Without the property the variant is invalid, and the editor's own text is the whole text.
    const QVariant whole = editor_->property("WholePlainText");
    return whole.isValid() ? whole.toString() : editor_->toPlainText();
}

TextSelection TModifyForm::editorSelection() const
{
    if (!editor_)
        return {};
    const QTextCursor c = editor_->textCursor();
    // A missing property converts to 0, so the positions then stay as they are. With WindowStart
    // 1000 and characters 5 to 12 selected, the result is start 1005 and length 7.
    const int base = editor_->property("WindowStart").toInt();
    return {base + c.selectionStart(), c.selectionEnd() - c.selectionStart()};
}

void TModifyForm::selectInEditor(TextSelection Sel)
{
    if (!editor_)
        return;
    // Setting the cursor emits selectionChanged; the flag keeps that from starting a Reload in the
    // middle of the caller's work. Callers that want one call Reload themselves.
    const QScopedValueRollback<bool> loading(loading_, true);
    if (editor_->property("WindowStart").isValid()) {
        // Called by name because this form knows the editor as a plain QTextEdit. Sel counts from
        // the start of the whole text, as editorSelection does.
        QMetaObject::invokeMethod(editor_, "SelectText", Q_ARG(int, Sel.Start), Q_ARG(int, Sel.Length));
    } else {
        QTextCursor c = editor_->textCursor();
        c.setPosition(Sel.Start);
        c.setPosition(Sel.Start + Sel.Length, QTextCursor::KeepAnchor);
        editor_->setTextCursor(c);
    }
}

void TModifyForm::Reload()
{
    if (session_.CurrentMode() == Mode::TagCode)
        return;
    loading_ = true;
    // Recorded before loading, so that later selection signals and followCountDown can tell
    // whether the current entry has moved since.
    lastIndex_ = ed_.Doc.Selection.ItemIndex();
    b_ParPanel->KalaOKCheckBox->setChecked(false);
    const Mode mode = session_.ModeFor(editorSelection().Length > 0);
    showMode(mode);
    if (mode == Mode::ScaleMove) {
        loadScaleMove();
    } else if (mode == Mode::TextSelection) {
        if (session_.TransformEditing())
            loadTransform();
        else
            loadTextSelection();
    } else {
        if (session_.CountDown())
            countDownCount_ = SaveSelected();
        loadWholeEntries();
    }
    if (mode != Mode::ScaleMove) {
        // The prefix is rebuilt from the filled controls first and then recorded, so the recorded
        // state is what the controls produce and not the raw text of the entry.
        SetCmdStr();
        session_.SetLoaded(f_CodePanel->PrefixEdit->text(), f_CodePanel->SuffixEdit->text());
    }
    // Cleared before the steps below: posChanged reads the finished prefix, and followCountDown
    // returns at once while the flag is set. That method may call Reload again if restoring the
    // lines moved the current entry; lastIndex_ ends this once the entry stays the same.
    loading_ = false;
    posChanged();
    refreshButtons();
    if (session_.CountDown())
        followCountDown();
}

void TModifyForm::documentChanged()
{
    // An apply by this window ends with its own Reload, so changes signalled while applying_ is
    // set need none here. reloadPending_ folds several signals into one reload.
    if (loading_ || applying_ || reloadPending_ || session_.CurrentMode() == Mode::TagCode)
        return;
    // After the change has reached the entry editor.
    reloadPending_ = true;
    QTimer::singleShot(0, this, [this] {
        reloadPending_ = false;
        Reload();
    });
}

void TModifyForm::loadScaleMove()
{
    a_MovingPanel->Reset();
    session_.Model.StyleChanged = false;
    // The slider follows its control back to the start.
    TrackBarApplly(BoundControl() ? BoundControl() : a_MovingPanel->XMoveEdit);
}

void TModifyForm::SetCountDownMode()
{
    session_.SetCountDown(true);
    // Reload replaces this count with that of SaveSelected when it loads whole entries; in another
    // mode the count taken here stands.
    countDownCount_ = ed_.Doc.Selection.SelCount();
    Reload();
}

int TModifyForm::SaveSelected()
{
    // The session may touch the selection while it works, and the signals of that must not reload
    // the dialog.
    const QScopedValueRollback<bool> loading(loading_, true);
    return session_.SaveSelected();
}

void TModifyForm::LoadSelected(bool ItemIndexInSel)
{
    const QScopedValueRollback<bool> loading(loading_, true);
    session_.LoadSelected(ItemIndexInSel);
}

void TModifyForm::followCountDown()
{
    followPending_ = false;
    if (!session_.CountDown() || loading_)
        return;
    // Counts are compared, not the entries themselves: with 5 lines kept, a click that leaves 1
    // selected makes 1 against 5, and the kept lines are selected again.
    if (ed_.Doc.Selection.SelCount() != countDownCount_)
        LoadSelected(true);
    if (ed_.Doc.Selection.ItemIndex() != lastIndex_)
        Reload();
    // The film previews the lines as they are kept.
    queuePreviewFollow();
}

void TModifyForm::loadTextSelection()
{
    const TagEditorSession::SelectionView v = session_.LoadTextSelection(editorText(), editorSelection());
    e_RanPanel->ShowSelection(v.Label, v.Valid);
    b_ParPanel->SetGroupsEnabled(v.Valid);
    f_CodePanel->SuffixEdit->setText(v.Suffix);
    // Cleared before SetSubTitleView, whose SetCmdStr then puts the prefix together from the
    // controls.
    f_CodePanel->PrefixEdit->clear();
    SetSubTitleView(v.ViewCode);
}

void TModifyForm::loadTransform()
{
    const QString selected = editor_ ? editor_->textCursor().selectedText() : QString();
    const TagEditorSession::TransformView v = session_.LoadTransform(editorSelection(), selected);
    // The selection lies inside a block by nature: every property counts.
    e_RanPanel->ErrLabel->hide();
    b_ParPanel->SetGroupsEnabled(true);
    c_AutoSelPanel->ShowTransform(v.Param);
    // An empty view code leaves the controls with the values they had.
    if (!v.ViewCode.isEmpty())
        SetSubTitleView(v.ViewCode);
}

void TModifyForm::loadWholeEntries()
{
    const QString code = session_.LoadWholeEntries();
    e_RanPanel->CheckRange(session_.Range());
    f_CodePanel->PrefixEdit->setText(code);
    f_CodePanel->SuffixEdit->clear();
    SetSubTitleView(code);
}

void TModifyForm::SetRange(int Index)
{
    e_RanPanel->CheckRange(Index);
    // The flag covers just the session's change of range. It has to be off again before Reload,
    // which sets and clears it on its own.
    loading_ = true;
    session_.SetRange(Index);
    loading_ = false;
    Reload();
}

void TModifyForm::SetTagCodeMode(const QString& Title, const QString& Code, const QString& DefaultCode)
{
    // The mode comes first: from here on Reload and documentChanged return early, so a change in
    // the document cannot replace the code being edited.
    showMode(Mode::TagCode);
    setWindowTitle(Title);
    defaultCode_ = DefaultCode;
    loading_ = true;
    session_.LoadTagCode(Code);
    f_CodePanel->PrefixEdit->setText(Code);
    f_CodePanel->SuffixEdit->clear();
    SetSubTitleView(Code);
    loading_ = false;
    // The loaded code is the starting point, so Apply begins disabled while OK stays enabled in
    // this mode.
    session_.Model.StyleChanged = false;
    refreshButtons();
}

// ---- controls and prefix -------------------------------------------------

void TModifyForm::fill(const TagEditorValues& V)
{
    const QScopedValueRollback<bool> loading(loading_, true);
    b_ParPanel->Fill(V);
}

TagEditorValues TModifyForm::Values() const
{
    return b_ParPanel->Values();
}

void TModifyForm::SetSubTitleView(const QString& Code)
{
    ViewState state = EditorViewState(ed_);
    state.TransformEditMode = session_.TransformEditing();
    // The way back from code to controls: the code is turned into a style, the style fills the
    // panel, and SetCmdStr makes a prefix from the panel again.
    const TStyle style = GetSubTitleView(state, Code, -1);
    const TScriptHead head = session_.Head();
    // While a transform is edited, T1Style keeps the style of the last view made outside it.
    if (!session_.TransformEditing())
        session_.Model.T1Style = style;
    // The size list and the resolution are set before the values, so that fill works on controls
    // already prepared for this script.
    b_ParPanel->SetSizes(TagEditorSizeList(head.PlayResX));
    b_ParPanel->SetResolution(head.PlayResX, head.PlayResY);
    fill(TagEditorValuesOf(style));
    SetCmdStr();
}

void TModifyForm::SetCmdStr()
{
    TagEditorModel& model = session_.Model;
    const bool was = model.StyleChanged;
    const QString selected = editor_ ? editor_->textCursor().selectedText() : QString();
    // When the model returns false, the prefix field, the slider and the buttons stay untouched.
    if (!model.SetCmdStr(Values(), session_.Context(selected)))
        return;
    f_CodePanel->PrefixEdit->setText(model.Prefix);
    // The rebuild runs during loading too, but the flag gets its former value back, so filling the
    // controls does not enable Apply.
    if (loading_)
        model.StyleChanged = was;
    d_MPCPanel->Follow();
    posChangedByUser_ = false;
    refreshButtons();
}

void TModifyForm::refreshButtons()
{
    const bool changed = session_.Model.StyleChanged;
    const bool tagCode = session_.CurrentMode() == Mode::TagCode;
    TagButtonsPanel* g = g_ButtonsPanel;
    g->OkButton->setEnabled(changed || tagCode);
    g->AppllyButton->setEnabled(changed);
    g->UndoButton->setEnabled(ed_.Undo.UndoEnabled(true));
    g->RedoButton->setEnabled(ed_.Undo.RedoEnabled(true));
    g->CancelButton->setText(ed_.Undo.UndoEnabled(true) && !tagCode ? QStringLiteral("关闭(&C)")
                                                                    : QStringLiteral("取消(&C)"));
}

bool TModifyForm::eventFilter(QObject* Watched, QEvent* Event)
{
    // Compared as an object: the viewport also reports while the editor
    // around it is being destroyed.
    if (Watched == editorViewport_ && Event->type() == QEvent::MouseButtonRelease) {
        // After the editor has taken the release.
        QTimer::singleShot(0, this, &TModifyForm::AutoSelCheckBoxClick);
    }
    return DialogForm::eventFilter(Watched, Event);
}

void TModifyForm::TrackBarApplly(QWidget* Control)
{
    const TScriptHead head = session_.Head();
    TagEditorSlider s;
    // The limits of the slider are looked up by object name, so renaming a control detaches it
    // from the slider. A control without limits leaves the present binding in place.
    if (!Control || !TagEditorSliderFor(Control->objectName(), head.PlayResX, head.PlayResY, s))
        return;
    d_MPCPanel->Bind(Control, s);
}

void TModifyForm::sliderMoved(int Position)
{
    QWidget* control = BoundControl();
    if (!control || loading_)
        return;
    // The flag is held just while the bound control is written, so that its own change signal is
    // not counted as an edit. The explicit SetCmdStr below then runs with the flag off and sets
    // StyleChanged where due.
    loading_ = true;
    d_MPCPanel->WriteBound(Position);
    loading_ = false;
    ed_.Doc.SourceSaved = false;
    // Scale and move values are taken from their boxes when applied, so there is no prefix to
    // rebuild here.
    if (session_.CurrentMode() == Mode::ScaleMove) {
        session_.Model.StyleChanged = true;
        refreshButtons();
        return;
    }
    SetCmdStr();
    const QString name = control->objectName();
    // Assigned after SetCmdStr, which clears it; a slider bound to another control leaves it
    // false.
    posChangedByUser_ = name == QLatin1String("XEdit") || name == QLatin1String("YEdit");
}

void TModifyForm::FontDialogOpen()
{
    if (!RunFontDialog)
        return;
    StyleFontChoice font = b_ParPanel->FontChoice(QFontInfo(this->font()).pointSize());
    if (RunFontDialog(this, font)) {
        // The guard ends with this block, so the font's several controls are filled as loading and
        // the single SetCmdStr afterwards counts as the edit.
        const QScopedValueRollback<bool> loading(loading_, true);
        b_ParPanel->SetFontChoice(font);
    }
    SetCmdStr();
    Applly();
}

void TModifyForm::AutoSelCheckBoxClick()
{
    if (!editor_ || session_.CurrentMode() != Mode::TextSelection || !e_RanPanel->AutoSelCheckBox->isChecked())
        return;
    const TextSelection sel = editorSelection();
    if (sel.Length <= 0)
        return;
    const TextSelection snapped = session_.SnapSelection(editorText(), sel);
    // A selection already at its limits, or one with nothing to snap to, leaves the cursor alone
    // and so causes no further reload.
    if (snapped == sel || snapped.Length <= 0)
        return;
    QTextCursor n = editor_->textCursor();
    n.setPosition(snapped.Start);
    n.setPosition(snapped.Start + snapped.Length, QTextCursor::KeepAnchor);
    editor_->setTextCursor(n);  // the selection change reloads the dialog
}

// ---- the film -------------------------------------------------------------

void TModifyForm::posChanged()
{
    // The anchor depends on the prefix, so this has to run after the prefix has changed. pickTaken
    // uses the stored point as the reference for a picked one.
    defPos_ = session_.EntryAnchorFor(f_CodePanel->PrefixEdit->text());
    TCoordinate& coor = PlayerControlOf(ed_).Pick.ModifyCoor;
    coor.X = defPos_.X;
    coor.Y = defPos_.Y;
    coor.LineX = false;
    coor.LineY = false;
}

void TModifyForm::pickTaken()
{
    TVideoPick& pick = PlayerControlOf(ed_).Pick;
    TagPropertyPanel* b = b_ParPanel;
    b->AutoCoorCheckBox->setVisible(ed_.Host().PlayerWindowOpen());
    if (!pick.VideoCoor.Enabled)
        return;
    if (session_.CurrentMode() == Mode::ScaleMove) {
        // In scale mode the drag from press to release is used, and the choice of picking
        // coordinates plays no part.
        a_MovingPanel->TakeDrag(pick.MouseDownPoint, pick.MouseUpPoint);
        session_.Model.StyleChanged = true;
    } else {
        if (!b->AutoCoorCheckBox->isVisible() || !b->AutoCoorCheckBox->isChecked())
            return;
        const TSinglePoint picked{pick.VideoCoor.X, pick.VideoCoor.Y};
        b->TakePick(picked, defPos_, session_.DefaultPosFor(f_CodePanel->PrefixEdit->text()));
        SetCmdStr();
        posChangedByUser_ = true;
    }
    // Each pick taken is used once; the next PointPicked finds nothing until a new point is
    // enabled.
    pick.VideoCoor.Enabled = false;
    pressApply();
}

void TModifyForm::display()
{
    // The selection the preview takes for a moment is none of the user's.
    const QScopedValueRollback<bool> loading(loading_, true);
    // No checked button gives -1, which is passed on as 0.
    session_.Preview(qMax(0, g_ButtonsPanel->PlayThisRadioGroup->checkedId()));
}

void TModifyForm::queuePreviewFollow()
{
    if (previewFollowPending_ || !ed_.Host().PlayerWindowOpen() || session_.CurrentMode() == Mode::TagCode)
        return;
    // Once the list has finished its change.
    previewFollowPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            previewFollowPending_ = false;
            // Asked again because the player may have closed between queuing and running.
            if (ed_.Host().PlayerWindowOpen() && session_.PreviewMoved())
                display();
        },
        Qt::QueuedConnection);
}

// ---- applying -------------------------------------------------------------

void TModifyForm::Applly()
{
    // Controls that apply at once wait for Apply on large selections.
    if (session_.CurrentMode() == Mode::WholeEntries && ed_.Doc.Selection.SelCount() >= kLargeSelection)
        return;
    // Reached with 19 whole entries selected, but not with 20. In that case StyleChanged stays
    // set, so the Apply button remains enabled and writes the change later.
    pressApply();
}

void TModifyForm::pressApply()
{
    Ret = 4;
    applyNow();
    Ret = -1;
    // After applyNow, so that the preview shows the entries as just written.
    if (ed_.Host().PlayerWindowOpen())
        display();
}

void TModifyForm::applyNow()
{
    if (session_.CurrentMode() == Mode::TagCode) {
        Result = f_CodePanel->PrefixEdit->text().trimmed();
        // Cleared before the signal goes out, so a receiver that looks at the window finds the
        // code already applied.
        session_.Model.StyleChanged = false;
        refreshButtons();
        Q_EMIT CodeApplied(Result);
        return;
    }
    if (!session_.Model.StyleChanged)
        return;
    applying_ = true;
    const TagEditorSession::ApplyResult r = session_.Apply(applyInput());
    applying_ = false;
    posChangedByUser_ = false;
    // The selection is put back before Reload, which chooses the mode and the text to load by it.
    // Reload also runs after an error, so the controls return to what the document holds.
    if (r.Sel)
        selectInEditor(*r.Sel);
    if (!r.Error.isEmpty())
        MsgBox(this, QStringLiteral("错误"), MB_OK | MB_ICONERROR, r.Error, IDOK);
    Reload();
}

TagEditorSession::ApplyInput TModifyForm::applyInput() const
{
    TagEditorSession::ApplyInput in;
    in.Title = windowTitle();
    in.Text = editorText();
    in.Sel = editorSelection();
    in.Prefix = f_CodePanel->PrefixEdit->text();
    in.Suffix = f_CodePanel->SuffixEdit->text();
    // X and Y stay at their defaults unless the position was changed by typing, slider or pick.
    // The apply can thus tell a new position from one merely shown.
    if (posChangedByUser_) {
        in.X = b_ParPanel->XEdit->text();
        in.Y = b_ParPanel->YEdit->text();
    }
    in.WholeLineKaraoke = b_ParPanel->KalaOKCheckBox->isChecked();
    in.ScaleMove = a_MovingPanel->Texts();
    in.Times = c_AutoSelPanel->Times();
    return in;
}

void TModifyForm::moveSelCode(bool Back)
{
    if (!editor_)
        return;
    applying_ = true;
    const std::optional<TextSelection> sel = session_.MoveSelCode(editorText(), editorSelection(), Back);
    applying_ = false;
    // Without a result the selection stays where it was; the reload follows either way.
    if (sel)
        selectInEditor(*sel);
    Reload();
}

void TModifyForm::toggleTransform()
{
    if (!editor_)
        return;
    applying_ = true;
    // Read before the toggle, since the same caption names the step and heads the message on
    // failure.
    const QString title = c_AutoSelPanel->tCmdButton->text();
    const TagEditorSession::ApplyResult r =
        session_.ToggleTransform(title, editorText(), editorSelection(), c_AutoSelPanel->Times());
    applying_ = false;
    if (!r.Error.isEmpty()) {
        MsgBox(this, title, MB_OK | MB_ICONINFORMATION, r.Error, IDOK);
        // After an error neither the selection nor the controls are touched, so the times entered
        // stay for another try.
        return;
    }
    if (r.Sel)
        selectInEditor(*r.Sel);
    Reload();
}

void TModifyForm::transformEditing(bool On)
{
    // The session gets the prefix as it stands now; the Reload at the end rebuilds it for the new
    // state.
    session_.SetTransformEditing(On, f_CodePanel->PrefixEdit->text());
    c_AutoSelPanel->TransformGroupBox->setEnabled(On);
    e_RanPanel->setVisible(!On);
    f_CodePanel->SetTransformEditing(On);
    if (editor_) {
        // Ctrl selections in the entry editor snap to one tag or transform.
        editor_->setProperty("TransformSelMode", On);
        // The selection made before (a whole block) becomes the tag inside it.
        const TextSelection sel = editorSelection();
        if (On && sel.Length > 0) {
            // Snapped before the Reload below, so that loading sees the tag and not the whole
            // block. An empty result keeps the selection as it is.
            const TextSelection snapped = session_.SnapSelection(editorText(), sel);
            if (snapped.Length > 0 && snapped != sel)
                selectInEditor(snapped);
        }
    }
    Reload();
}

// ---- the player's default style --------------------------------------------

void TModifyForm::saveDefaultStyle()
{
    if (MsgBox(this, QStringLiteral("保存为 mpv 默认风格"), MB_OKCANCEL | MB_ICONQUESTION,
               QStringLiteral("　　当前定义的字体风格将作为视频播放器 mpv 的默认风格。\r\n　　所有无指令的 Srt 字幕以及 SSA、ASS "
                 "字幕新建的样式都将按此风格显示。\r\n　　如果正在播放视频，新的默认风格随即在影片中生效，并由播放页"
                 "转到本条文本编辑页。确定吗？"),
               IDYES) == IDCANCEL)
        return;
    f_CodePanel->PrefixEdit->clear();
    // Values reads the controls of the property panel, so clearing the prefix field before it
    // loses nothing of the style.
    session_.SaveDefaultStyle(Values());
    // A player still showing would put its own default back when it ends.
    Q_EMIT ed_.FirstPageRequested();
}

void TModifyForm::resetDefaultStyle()
{
    if (MsgBox(this, QStringLiteral("重置 mpv 默认风格"), MB_OKCANCEL | MB_ICONQUESTION,
               QStringLiteral("　　恢复视频播放器 mpv 的初始默认风格。\r\n　　如果正在播放视频，初始默认风格随即在影片中"
                 "生效。确定吗？"),
               IDYES) == IDCANCEL)
        return;
    WritePlayerDefaultStyle(ed_, DefaultSPStyleString());
}

void TModifyForm::closeEvent(QCloseEvent* Event)
{
    // OK sets 1 before it closes the window. Closing by the frame arrives here with -1 and is
    // turned into 2, the same as Cancel.
    if (Ret != 1)
        Ret = 2;
    DialogForm::closeEvent(Event);
}

#include "moc_ModifyForm.cpp"
