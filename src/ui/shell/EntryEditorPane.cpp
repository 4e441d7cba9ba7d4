#include "ui/shell/EntryEditorPane.h"

#include "core/Document.h"
#include "script/DialogFields.h"
#include "editor/Editor.h"
#include "commands/edit/EditorPaneCommands.h"
#include "commands/edit/EntryCommands.h"
#include "commands/edit/EntryTextApply.h"
#include "commands/edit/SeparateCommands.h"
#include "ui/common/EditorFormat.h"
#include "ui/edit/SeparateForm.h"
#include "ui/shell/EntryTextEdit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <QVBoxLayout>

namespace {

const QString kApplyAction = QStringLiteral("Action_EditApplly");
const QString kViewScriptCmd = QStringLiteral("Action_ViewScriptCmd");
const QString kDelScriptCmd = QStringLiteral("Action_DelScriptCmd");

} // namespace

EntryEditorPane::EntryEditorPane(Editor& Ed, QWidget* parent)
    : QWidget(parent)
    , ed_(Ed)
    , edit_(new EntryTextEdit(this))
{
    setObjectName(QStringLiteral("SubTitlePanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit_);
    edit_->SetCodesShown(CodesShown());
    InstallFoldMarkers(edit_, scriptColor_);

    connect(edit_, &QTextEdit::textChanged, this, &EntryEditorPane::subTitleRichEditChange);
    connect(edit_, &EntryTextEdit::Entered, this, &EntryEditorPane::FocusChanged);
    connect(edit_, &EntryTextEdit::Left, this, [this] {
        Action_EditAppllyExecute(ApplySender::Editor);
        Q_EMIT FocusChanged();
    });
    connect(&ed_, &Editor::PendingEditApplyRequested, this,
            [this] { Action_EditAppllyExecute(ApplySender::None); });
    // The current entry is about to move: what was typed goes into the entry
    // it was typed for. Not while undo restores a record (the record wins),
    // nor into an entry something else has rewritten meanwhile.
    connect(&ed_.EntryViews, &CurrentEntryFollower::PendingEditDue, this, [this] {
        if (!loading_ && ed_.Undo.CanUndo && ed_.EntryViews.LoadedIntact())
            Action_EditAppllyExecute(ApplySender::Other);
    });
    // The undo records keep the editor's selection.
    connect(edit_, &QTextEdit::cursorPositionChanged, this, [this] {
        const TextSelection sel = edit_->Selection();
        ed_.Undo.EditSelStart = sel.Start;
        ed_.Undo.EditSelLength = sel.Length;
    });
}

EntryEditorPane::~EntryEditorPane()
{
    for (const QString& name : bound_)
        ed_.Actions.Bind(name, {}, {});
}

bool EntryEditorPane::CodesShown() const
{
    if (const Action* a = ed_.Actions.Find(kViewScriptCmd))
        return a->Checked;
    return codesShown_;
}

void EntryEditorPane::SetCodesShown(bool Shown)
{
    // The view command's check state is the one place the choice lives.
    if (Action* a = ed_.Actions.Find(kViewScriptCmd))
        a->Checked = Shown;
    codesShown_ = Shown;
}

void EntryEditorPane::SetEditScriptColor(const QColor& Color)
{
    scriptColor_ = Color;
    InstallFoldMarkers(edit_, Color);
}

void EntryEditorPane::LoadEntry(const QString& EditorText)
{
    const bool was = loading_;
    loading_ = true;
    folds_.Items.clear();
    edit_->SetCodesShown(CodesShown());
    edit_->SetEditorText(EditorText);
    FormatEditorCmd(0, 0);
    edit_->moveCursor(QTextCursor::Start);
    edit_->document()->clearUndoRedoStacks();
    shownText_ = edit_->EditorText();
    loading_ = was;
}

void EntryEditorPane::ClearEditor()
{
    const bool was = loading_;
    loading_ = true;
    folds_.Items.clear();
    edit_->SetEditorText(QString());
    shownText_.clear();
    loading_ = was;
}

void EntryEditorPane::FormatEditorCmd(int SelFrom, int SelTo)
{
    const bool was = loading_;
    loading_ = true;
    const bool shown = CodesShown();
    edit_->SetCodesShown(shown);
    // Folding changes the text but is no edit; an edit still pending stays.
    const bool pending = HasPendingEdit();
    ::FormatEditorCmd(edit_, SelFrom, SelTo, shown, scriptColor_, folds_);
    if (!pending)
        shownText_ = edit_->EditorText();
    loading_ = was;
}

bool EntryEditorPane::HasPendingEdit() const
{
    return edit_->document()->isUndoAvailable() || edit_->EditorText() != shownText_;
}

void EntryEditorPane::Action_EditAppllyExecute(ApplySender Sender)
{
    if (HasPendingEdit() || Sender == ApplySender::ModifyCmd)
        EditorApplly(Sender);
}

void EntryEditorPane::EditorApplly(ApplySender)
{
    // The edit goes into the entry the editor loaded; when that changes it the
    // views load it again, tidied. Without a loaded entry the edit stays
    // where it is. The
    // caret stays where it was, so that a command after the apply (the split
    // at the caret) still finds it.
    const TextSelection sel = edit_->Selection();
    if (::EditorApplly(ed_, ed_.EntryViews.Loaded(), edit_->EditorText(), CodesShown(), folds_)) {
        edit_->document()->clearUndoRedoStacks();
        shownText_ = edit_->EditorText();
        edit_->SetSelection(sel);
    }
}

void EntryEditorPane::bind(const QString& Name, std::function<void()> Execute,
                           std::function<void(Action&)> Update)
{
    if (ed_.Actions.Bind(Name, std::move(Execute), std::move(Update)) && !bound_.contains(Name))
        bound_ << Name;
}

void EntryEditorPane::RegisterActions()
{
    if (!ed_.Actions.Find(kApplyAction)) {
        Action record;
        record.Name = kApplyAction;
        record.Caption = QStringLiteral("应用修改");
        record.Hint = QStringLiteral("应用修改到本条字幕");
        record.List = ActionList::Editor;
        record.ShortCut = QStringLiteral("Shift+Enter");
        ed_.Actions.Add(record);
    }
    bind(
        kApplyAction, [this] { Action_EditAppllyExecute(ApplySender::Other); },
        [this](Action& A) { A.Enabled = HasPendingEdit(); });

    // The clipboard and the editor's own undo.
    auto hasSelection = [this](Action& A) { A.Enabled = edit_->textCursor().hasSelection(); };
    bind(QStringLiteral("Action_EditCopy"), [this] { edit_->copy(); }, hasSelection);
    bind(QStringLiteral("Action_EditCut"), [this] { edit_->cut(); }, hasSelection);
    // The clipboard is asked when it changes, not on every idle pass.
    canPaste_ = edit_->canPaste();
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        canPaste_ = edit_->canPaste();
        ed_.Actions.Update(QStringLiteral("Action_EditPaste"));
    });
    bind(QStringLiteral("Action_EditPaste"), [this] { edit_->paste(); },
         [this](Action& A) { A.Enabled = canPaste_; });
    // A read-only editor (while the styles are edited) keeps its text.
    bind(QStringLiteral("Action_EditErase"), [this] { edit_->textCursor().removeSelectedText(); },
         [this](Action& A) { A.Enabled = !edit_->isReadOnly() && edit_->textCursor().hasSelection(); });
    bind(QStringLiteral("Action_EditUndo"), [this] { edit_->undo(); },
         [this](Action& A) { A.Enabled = !edit_->isReadOnly() && edit_->document()->isUndoAvailable(); });
    bind(QStringLiteral("Action_EditRedo"), [this] { edit_->redo(); },
         [this](Action& A) { A.Enabled = !edit_->isReadOnly() && edit_->document()->isRedoAvailable(); });
    bind(QStringLiteral("Action_EditSelAll"), [this] { edit_->selectAll(); },
         [this](Action& A) { A.Enabled = CodesShown(); });

    // Override codes of the selection.
    bind(QStringLiteral("Action_EditDelCmd"), [this] {
        const Action* del = ed_.Actions.Find(kDelScriptCmd);
        applyCodeChange(DelScriptCmdText(edit_->EditorText(), edit_->Selection()),
                        del ? del->Caption : QStringLiteral("删除风格覆盖代码(&D)"));
    });
    bind(
        QStringLiteral("Action_EditSplitCmd"),
        [this] { applyCodeChange(SplitScriptCmdText(edit_->EditorText(), edit_->Selection())); },
        [this](Action& A) {
            const QString text = edit_->EditorText();
            const TextSelection sel = edit_->Selection();
            A.Enabled = InScriptCmd(text, sel, true) && text.mid(sel.Start, sel.Length).contains(u'\\');
        });
    bind(
        QStringLiteral("Action_EditMergeCmd"),
        [this] { applyCodeChange(MergeScriptCmdText(edit_->EditorText(), edit_->Selection())); },
        [this](Action& A) {
            const QString text = edit_->EditorText();
            const TextSelection sel = edit_->Selection();
            A.Enabled = InScriptCmd(text, sel, true) && text.mid(sel.Start, sel.Length).contains(QLatin1String("}{"));
        });

    bind(QStringLiteral("Action_EditorLeft"),
         [this] { alignmentExecute(QStringLiteral("Action_EditorLeft"), Qt::AlignLeft); });
    bind(QStringLiteral("Action_EditorRight"),
         [this] { alignmentExecute(QStringLiteral("Action_EditorRight"), Qt::AlignRight); });
    bind(QStringLiteral("Action_EditorCenter"),
         [this] { alignmentExecute(QStringLiteral("Action_EditorCenter"), Qt::AlignHCenter); });

    // Moving between entries; each applies the edit first.
    bind(QStringLiteral("Action_EditUp"), [this] {
        Action_EditAppllyExecute(ApplySender::Other);
        if (EditorMoveToPrevious(ed_))
            focusEditor();
    });
    bind(QStringLiteral("Action_EditDown"), [this] {
        Action_EditAppllyExecute(ApplySender::Other);
        EditorMoveToNext(ed_);
        focusEditor();
    });
    bind(QStringLiteral("Action_EditDownCr"), [this] {
        Action_EditAppllyExecute(ApplySender::Other);
        if (EditorMoveDownCr(ed_) == EditorDownCr::Moved) {
            // A new last line, in the editor only until the next apply.
            QTextCursor c(edit_->document());
            c.movePosition(QTextCursor::End);
            c.insertText(QStringLiteral("\n"));
            edit_->moveCursor(QTextCursor::End);
        }
        focusEditor();
    });

    bind(QStringLiteral("Action_Separate"), [this] { separateExecute(); },
         [this](Action& A) { Action_SeparateUpdate(ed_, A); });

    // The editor's commands follow its state at once, not only on the next
    // idle pass: a key pressed right after selecting or typing finds them
    // enabled.
    auto updateAll = [this](std::initializer_list<const char*> Names) {
        for (const char* name : Names)
            ed_.Actions.Update(QLatin1String(name));
    };
    connect(edit_, &QTextEdit::selectionChanged, this, [updateAll] {
        updateAll({"Action_EditCopy", "Action_EditCut", "Action_EditErase", "Action_EditSplitCmd",
                   "Action_EditMergeCmd"});
    });
    connect(edit_->document(), &QTextDocument::undoAvailable, this,
            [updateAll] { updateAll({"Action_EditUndo", "Action_EditApplly"}); });
    connect(edit_->document(), &QTextDocument::redoAvailable, this,
            [updateAll] { updateAll({"Action_EditRedo"}); });
}

Qt::Alignment EntryEditorPane::EditorAlignment() const
{
    return edit_->document()->defaultTextOption().alignment();
}

void EntryEditorPane::SetEditorAlignment(Qt::Alignment Alignment)
{
    QTextOption option = edit_->document()->defaultTextOption();
    option.setAlignment(Alignment);
    edit_->document()->setDefaultTextOption(option);
}

void EntryEditorPane::alignmentExecute(const QString& Name, Qt::Alignment Alignment)
{
    for (const char* other : {"Action_EditorLeft", "Action_EditorRight", "Action_EditorCenter"}) {
        if (Action* a = ed_.Actions.Find(QLatin1String(other)))
            a->Checked = Name == QLatin1String(other);
    }
    SetEditorAlignment(Alignment);
}

void EntryEditorPane::applyCodeChange(const std::optional<EditorTextChange>& Change, const QString& UndoTitle)
{
    if (!Change)
        return;
    const bool was = loading_;
    loading_ = true;
    edit_->SetEditorText(Change->Text);
    shownText_ = edit_->EditorText();
    loading_ = was;
    if (::EditorApplly(ed_, ed_.EntryViews.Loaded(), Change->Text, CodesShown(), folds_, UndoTitle)) {
        edit_->document()->clearUndoRedoStacks();
        edit_->SetSelection(Change->Sel);
    }
}

void EntryEditorPane::focusEditor()
{
    if (edit_->isVisible() && edit_->isEnabled())
        edit_->setFocus(Qt::OtherFocusReason);
}

void EntryEditorPane::separateExecute()
{
    SeparateParams params;
    if (!TSeparateForm::Execute(window(), SeparateCursorEnabled(ed_), params))
        return;
    SeparateEditorState state;
    state.Text = edit_->EditorText();
    state.Caret = edit_->Selection().Start;
    state.CodesShown = CodesShown();
    state.Folds = &folds_;
    SeparateEntry(ed_, params, state);
}

void EntryEditorPane::subTitleRichEditChange()
{
    if (loading_ || ed_.Doc.Count() != 0)
        return;
    const QString typed = edit_->EditorText();
    if (typed.isEmpty())
        return;
    // Typing into an empty document makes its first entry; the views then
    // load that empty entry, and what was typed stays as the edit to apply.
    const int caret = edit_->textCursor().position();
    loading_ = true;
    Action_InsertExecute(ed_);
    QTextCursor c(edit_->document());
    c.select(QTextCursor::Document);
    c.insertText(typed);
    c.setPosition(qMin(caret, edit_->document()->characterCount() - 1));
    edit_->setTextCursor(c);
    loading_ = false;
}

#include "moc_EntryEditorPane.cpp"
