#include "ui/shell/EntryEditorPane.h"

#include "core/Document.h"
#include "script/DialogFields.h"
#include "shell/Editor.h"
#include "shell/EntryTextApply.h"
#include "ui/editing/EditorFormat.h"
#include "ui/shell/EntryTextEdit.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

const QString kApplyAction = QStringLiteral("Action_EditApplly");
const QString kViewScriptCmd = QStringLiteral("Action_ViewScriptCmd");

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
    // The undo records keep the editor's selection.
    connect(edit_, &QTextEdit::cursorPositionChanged, this, [this] {
        const TextSelection sel = edit_->Selection();
        ed_.Undo.EditSelStart = sel.Start;
        ed_.Undo.EditSelLength = sel.Length;
    });
}

EntryEditorPane::~EntryEditorPane()
{
    if (registered_)
        ed_.Actions.Bind(kApplyAction, {}, {});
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
    loading_ = was;
}

void EntryEditorPane::ClearEditor()
{
    const bool was = loading_;
    loading_ = true;
    folds_.Items.clear();
    edit_->SetEditorText(QString());
    loading_ = was;
}

void EntryEditorPane::FormatEditorCmd(int SelFrom, int SelTo)
{
    const bool was = loading_;
    loading_ = true;
    const bool shown = CodesShown();
    edit_->SetCodesShown(shown);
    ::FormatEditorCmd(edit_, SelFrom, SelTo, shown, scriptColor_, folds_);
    loading_ = was;
}

bool EntryEditorPane::HasPendingEdit() const
{
    return edit_->document()->isUndoAvailable();
}

void EntryEditorPane::Action_EditAppllyExecute(ApplySender Sender)
{
    if (HasPendingEdit() || Sender == ApplySender::ModifyCmd)
        EditorApplly(Sender);
}

void EntryEditorPane::EditorApplly(ApplySender)
{
    // The refresh this asks for loads the entry again; without a current
    // entry the edit stays where it is.
    if (::EditorApplly(ed_, edit_->EditorText(), CodesShown(), folds_))
        edit_->document()->clearUndoRedoStacks();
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
    ed_.Actions.Bind(
        kApplyAction, [this] { Action_EditAppllyExecute(ApplySender::Other); },
        [this](Action& A) { A.Enabled = HasPendingEdit(); });
    registered_ = true;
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
    ed_.Doc.InsertNullRow(0, 0, QString(), false, DefaultScriptDialog(ed_.Doc));
    QTextCursor c(edit_->document());
    c.select(QTextCursor::Document);
    c.insertText(typed);
    c.setPosition(qMin(caret, edit_->document()->characterCount() - 1));
    edit_->setTextCursor(c);
    loading_ = false;
}
