#include "ui/shell/EntryTextEdit.h"

#include "script/TagFolding.h"
#include "ui/common/RichEditRoutines.h"
#include "ui/common/EditorFormat.h"

#include <QAction>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

#include <algorithm>

namespace {

// Key is the shortcut of an action of Edit's window (an enabled one only
// when EnabledOnly).
bool IsWindowShortcut(const QWidget* Edit, const QKeyEvent* Key, bool EnabledOnly = true)
{
    if (Key->key() == Qt::Key_unknown || Key->key() == 0)
        return false;
    const QKeySequence pressed(Key->keyCombination());
    const QList<QAction*> actions = Edit->window()->actions();
    return std::any_of(actions.cbegin(), actions.cend(), [&](const QAction* A) {
        return (A->isEnabled() || !EnabledOnly) && A->shortcuts().contains(pressed);
    });
}

// The text field's own Ctrl keys that move the caret by words or to the ends
// of the text, or delete a word; its other Ctrl keys (undo, clipboard) are
// the program's commands.
bool IsCtrlEditingKey(const QKeyEvent* Key)
{
    static constexpr QKeySequence::StandardKey keys[] = {
        QKeySequence::MoveToNextWord,        QKeySequence::MoveToPreviousWord,
        QKeySequence::SelectNextWord,        QKeySequence::SelectPreviousWord,
        QKeySequence::MoveToStartOfDocument, QKeySequence::MoveToEndOfDocument,
        QKeySequence::SelectStartOfDocument, QKeySequence::SelectEndOfDocument,
        QKeySequence::DeleteStartOfWord,     QKeySequence::DeleteEndOfWord,
    };
    return std::any_of(std::cbegin(keys), std::cend(keys), [Key](QKeySequence::StandardKey K) { return Key->matches(K); });
}

} // namespace

EntryTextEdit::EntryTextEdit(QWidget* parent)
    : QTextEdit(parent)
{
    setObjectName(QStringLiteral("SubTitleRichEdit"));
    setAcceptRichText(false);
    setTabChangesFocus(true);
    setLineWrapMode(QTextEdit::WidgetWidth);
    InstallFoldMarkers(this, Qt::red);
    connect(this, &QTextEdit::selectionChanged, this, &EntryTextEdit::guardSelection);
}

QString EntryTextEdit::EditorText() const
{
    return RichEditText(this);
}

void EntryTextEdit::SetEditorText(const QString& Text)
{
    SetRichEditText(this, Text);
}

TextSelection EntryTextEdit::Selection() const
{
    const QTextCursor c = textCursor();
    return {c.selectionStart(), c.selectionEnd() - c.selectionStart()};
}

void EntryTextEdit::SetSelection(TextSelection Sel)
{
    QTextCursor c = textCursor();
    const int end = document()->characterCount() - 1;
    c.setPosition(qBound(0, Sel.Start, end));
    c.setPosition(qBound(0, Sel.Start + Sel.Length, end), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

void EntryTextEdit::SetInsState(bool Value)
{
    if (insState_ == Value)
        return;
    insState_ = Value;
    setOverwriteMode(!insState_);
    Q_EMIT InsStateChanged(insState_);
}

bool EntryTextEdit::event(QEvent* Event)
{
    // Ctrl keys belong to the program's shortcuts, not to the edit's own;
    // so does any other key that is the shortcut of an enabled command of
    // the window (Shift+Enter applies the edit).
    if (Event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(Event);
        if ((key->modifiers() & Qt::ControlModifier) || IsWindowShortcut(this, key)) {
            Event->ignore();
            return true;
        }
    }
    return QTextEdit::event(Event);
}

void EntryTextEdit::keyPressEvent(QKeyEvent* Event)
{
    const int key = Event->key();
    if (key == Qt::Key_Insert) {
        SetInsState(!insState_);
        Event->accept();
        return;
    }
    // A Ctrl key that a command has (even a disabled one) is not the edit's.
    if ((Event->modifiers() & Qt::ControlModifier) && (!IsCtrlEditingKey(Event) || IsWindowShortcut(this, Event, false))) {
        Event->accept();
        return;
    }
    if (!codesShown_) {
        const bool before = (key == Qt::Key_Backspace || key == Qt::Key_Left) &&
                            CharAtCaret(this, 0) == FoldPlaceholder;
        const bool after = (key == Qt::Key_Delete || key == Qt::Key_Right) &&
                           CharAtCaret(this, 1) == FoldPlaceholder;
        if (before || after || wordDeletionTakesMarker(Event)) {
            Event->accept();
            return;
        }
        // Overwriting would type over a marker: the text goes in before it.
        const QString typed = Event->text();
        if (!isReadOnly() && !insState_ && !typed.isEmpty() && typed.at(0).isPrint() &&
            !textCursor().hasSelection() && CharAtCaret(this, 1) == FoldPlaceholder) {
            textCursor().insertText(typed);
            Event->accept();
            return;
        }
    }
    QTextEdit::keyPressEvent(Event);
}

bool EntryTextEdit::wordDeletionTakesMarker(const QKeyEvent* Key) const
{
    const bool back = Key->matches(QKeySequence::DeleteStartOfWord);
    if (!back && !Key->matches(QKeySequence::DeleteEndOfWord))
        return false;
    // What the edit would delete: the selection, else the word beside the caret.
    QTextCursor c = textCursor();
    if (!c.hasSelection())
        c.movePosition(back ? QTextCursor::PreviousWord : QTextCursor::NextWord, QTextCursor::KeepAnchor);
    return EditorText().mid(c.selectionStart(), c.selectionEnd() - c.selectionStart()).contains(FoldPlaceholder);
}

void EntryTextEdit::mouseReleaseEvent(QMouseEvent* Event)
{
    QTextEdit::mouseReleaseEvent(Event);
    SelScript(Event->modifiers());
    SelChanged = true;
}

void EntryTextEdit::mouseDoubleClickEvent(QMouseEvent* Event)
{
    QTextEdit::mouseDoubleClickEvent(Event);
    if (!(Event->modifiers() & Qt::ControlModifier))
        return;
    const auto sel = CtrlDblClickSelection(EditorText(), Selection().Start, codesShown_);
    if (sel) {
        SetSelection(*sel);
        keepClickSelection_ = true;
    }
}

void EntryTextEdit::SelScript(Qt::KeyboardModifiers Modifiers)
{
    if (!(Modifiers & Qt::ControlModifier))
        return;
    if (keepClickSelection_) {
        keepClickSelection_ = false;
        return;
    }
    const TextSelection sel = Selection();
    if (sel.Length == 0)
        return;
    const TextSelection snapped = SelScriptSelection(EditorText(), sel, TransformSelMode);
    if (snapped != sel)
        SetSelection(snapped);
}

void EntryTextEdit::guardSelection()
{
    if (codesShown_ || guarding_)
        return;
    const TextSelection sel = Selection();
    if (sel == TextSelection{TextSelStart, TextSelLength})
        return;
    const auto moved = GuardFoldedSelection(EditorText(), sel);
    if (!moved)
        return;
    guarding_ = true;
    TextSelStart = moved->Start;
    TextSelLength = moved->Length;
    SetSelection(*moved);
    guarding_ = false;
}

void EntryTextEdit::focusInEvent(QFocusEvent* Event)
{
    QTextEdit::focusInEvent(Event);
    const TextSelection sel = Selection();
    TextSelStart = sel.Start;
    TextSelLength = sel.Length;
    Q_EMIT Entered();
}

void EntryTextEdit::focusOutEvent(QFocusEvent* Event)
{
    QTextEdit::focusOutEvent(Event);
    // A menu or another window taking the focus for a while is no leaving.
    if (Event->reason() == Qt::PopupFocusReason || Event->reason() == Qt::ActiveWindowFocusReason)
        return;
    Q_EMIT Left();
}

void EntryTextEdit::insertFromMimeData(const QMimeData* Source)
{
    // Pasted text is plain text: it cannot bring markers or placeholders of
    // its own, which would stand for folded pieces that do not exist.
    if (!Source->hasText())
        return;
    QString text = Source->text();
    text.remove(QChar::ObjectReplacementCharacter).remove(FoldPlaceholder);
    textCursor().insertText(text);
    ensureCursorVisible();
}

#include "moc_EntryTextEdit.cpp"
