#include "ui/shell/EntryEditorPane.h"

#include "core/Document.h"
#include "script/DialogFields.h"
#include "script/TagFolding.h"
#include "editor/Editor.h"
#include "commands/edit/EntryCommands.h"
#include "commands/edit/EntryTextApply.h"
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

constexpr ActionId kViewScriptCmd = ActionId::Action_ViewScriptCmd;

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
    // The lines of a long text that come into view are coloured then.
    connect(edit_, &EntryTextEdit::WindowShown, this, [this] { ColorEditorCodes(edit_, scriptColor_); });
    connect(edit_, &EntryTextEdit::Entered, this, &EntryEditorPane::FocusChanged);
    connect(edit_, &EntryTextEdit::Left, this, &EntryEditorPane::FocusChanged);
    // The one route of typed text into the document: the current entry is
    // about to move, or a command that reads the document is about to run.
    // What was typed goes into the entry it was typed for. Not while undo
    // restores a record (the record wins), nor into an entry something else
    // has rewritten meanwhile.
    connect(&ed_.EntryViews, &CurrentEntryFollower::PendingEditDue, this, [this] {
        if (!loading_ && ed_.Undo.CanUndo && ed_.EntryViews.LoadedIntact())
            Action_EditAppllyExecute(ApplySender::Other);
    });
    // The editor's commands follow its state at once, not only on the next
    // idle pass: a key pressed right after selecting or typing finds them
    // enabled. The clipboard is asked when it changes, not on every idle pass.
    auto updateAll = [this](std::initializer_list<ActionId> Ids) {
        for (ActionId id : Ids)
            ed_.Actions.Update(id);
    };
    connect(edit_, &QTextEdit::selectionChanged, this, [updateAll] {
        using enum ActionId;
        updateAll({Action_EditCopy, Action_EditCut, Action_EditErase, Action_EditSplitCmd, Action_EditMergeCmd});
    });
    connect(edit_->document(), &QTextDocument::undoAvailable, this,
            [updateAll] { updateAll({ActionId::Action_EditUndo, ActionId::Action_EditApplly}); });
    connect(edit_->document(), &QTextDocument::redoAvailable, this,
            [updateAll] { updateAll({ActionId::Action_EditRedo}); });
    canPaste_ = edit_->canPaste();
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this, updateAll] {
        canPaste_ = edit_->canPaste();
        updateAll({ActionId::Action_EditPaste});
    });
    // The undo records keep the editor's selection.
    connect(edit_, &QTextEdit::cursorPositionChanged, this, [this] {
        const TextSelection sel = edit_->Selection();
        ed_.Undo.EditSelStart = sel.Start;
        ed_.Undo.EditSelLength = sel.Length;
    });
}

EntryEditorPane::~EntryEditorPane() = default;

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
    edit_->SetSelection({0, 0});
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
    if (edit_->Windowed()) {
        // A long text is folded whole; the edit colours the lines in view.
        const QString before = edit_->EditorText();
        const QString text = before.contains(FoldPlaceholder) ? UnfoldTags(before, false, folds_) : before;
        const QString folded = FoldTags(text, shown, folds_);
        if (folded != before) {
            const TextSelection sel = edit_->Selection();
            edit_->SetEditorText(folded);
            if (pending)
                edit_->SetEdited(true);
            edit_->SetSelection(sel);
        } else {
            ColorEditorCodes(edit_, scriptColor_);
        }
        if (!pending)
            shownText_ = edit_->EditorText();
        loading_ = was;
        return;
    }
    ::FormatEditorCmd(edit_, SelFrom, SelTo, shown, scriptColor_, folds_);
    if (!pending)
        shownText_ = edit_->EditorText();
    loading_ = was;
}

bool EntryEditorPane::HasPendingEdit() const
{
    if (edit_->Windowed())
        return edit_->document()->isUndoAvailable() || edit_->WindowedTextEdited();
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
        edit_->SetEdited(false);
        shownText_ = edit_->EditorText();
        edit_->SetSelection(sel);
    }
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

QString EntryEditorPane::EditorText() const
{
    return edit_->EditorText();
}

TextSelection EntryEditorPane::Selection() const
{
    return edit_->Selection();
}

bool EntryEditorPane::ReadOnly() const
{
    return edit_->isReadOnly();
}

void EntryEditorPane::ApplyCodeChange(const EditorTextChange& Change, const QString& UndoTitle)
{
    const bool was = loading_;
    loading_ = true;
    edit_->SetEditorText(Change.Text);
    shownText_ = edit_->EditorText();
    loading_ = was;
    if (::EditorApplly(ed_, ed_.EntryViews.Loaded(), Change.Text, CodesShown(), folds_, UndoTitle)) {
        edit_->document()->clearUndoRedoStacks();
        edit_->SetSelection(Change.Sel);
    }
}

bool EntryEditorPane::CanUndo() const
{
    return edit_->document()->isUndoAvailable();
}

bool EntryEditorPane::CanRedo() const
{
    return edit_->document()->isRedoAvailable();
}

void EntryEditorPane::Copy()
{
    edit_->copy();
}

void EntryEditorPane::Cut()
{
    edit_->cut();
}

void EntryEditorPane::Paste()
{
    edit_->paste();
}

void EntryEditorPane::EraseSelection()
{
    edit_->textCursor().removeSelectedText();
}

void EntryEditorPane::Undo()
{
    edit_->undo();
}

void EntryEditorPane::Redo()
{
    edit_->redo();
}

void EntryEditorPane::SelectAll()
{
    edit_->selectAll();
}

void EntryEditorPane::FocusEditor()
{
    if (edit_->isVisible() && edit_->isEnabled())
        edit_->setFocus(Qt::OtherFocusReason);
}

void EntryEditorPane::AppendEditorLine()
{
    // A long text brings its last line into view first.
    if (edit_->Windowed())
        edit_->ScrollToLine(edit_->LineCount());
    QTextCursor c(edit_->document());
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral("\n"));
    edit_->moveCursor(QTextCursor::End);
}

bool EntryEditorPane::AskSeparate(bool CursorEnabled, SeparateParams& Params)
{
    return TSeparateForm::Execute(window(), CursorEnabled, Params);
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
