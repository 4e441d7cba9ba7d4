/*
 * Edits a text in which folded pieces stand as placeholder characters, and keeps the caret, the
 * selection and typing from breaking them. A text of many lines is not loaded whole: whole_ holds
 * it, the edit holds the lines from top_ on, and a separate scroll bar moves this window.
 * showWindow loads the lines, after spliceWindow has put the edit's changes back into whole_ and
 * renewed the line index. Positions in the edit are local; WindowStart turns them into the
 * whole-text positions that Selection, SetSelection and TextSelStart use.
 */
#include "ui/shell/EntryTextEdit.h"

#include "script/TagFolding.h"
#include "ui/common/RichEditRoutines.h"
#include "ui/common/EditorFormat.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QWheelEvent>

#include <algorithm>

namespace {

// Key is the shortcut of an action of Edit's window (an enabled one only
// when EnabledOnly).
bool IsWindowShortcut(const QWidget* Edit, const QKeyEvent* Key, bool EnabledOnly = true)
{
    // Such an event carries no usable key code, so there is no key sequence to look for.
    if (Key->key() == Qt::Key_unknown || Key->key() == 0)
        return false;
    const QKeySequence pressed(Key->keyCombination());
    // These are the actions added to the window widget itself; a command whose action is not added
    // there is not found.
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
    linesBar_ = new QScrollBar(Qt::Vertical, this);
    linesBar_->setObjectName(QStringLiteral("LinesScrollBar"));
    linesBar_->hide();
    // The bar also reports values that showWindow already stands at; comparing with top_ keeps
    // these from loading the same lines again.
    connect(linesBar_, &QScrollBar::valueChanged, this, [this](int Top) {
        if (windowed_ && Top != top_)
            showWindow(Top);
    });
}

QString EntryTextEdit::localText() const
{
    return RichEditText(this);
}

TextSelection EntryTextEdit::localSelection() const
{
    const QTextCursor c = textCursor();
    return {c.selectionStart(), c.selectionEnd() - c.selectionStart()};
}

// Gives the whole text with the edit's changes in it, but stores nothing: whole_ and the line
// index stay as they are until spliceWindow runs.
QString EntryTextEdit::EditorText() const
{
    if (!windowed_)
        return localText();
    const QString local = localText();
    // windowShown_ is what the edit gave back right after loading, so equality means that nothing
    // was changed since.
    if (local == windowShown_)
        return whole_;
    return whole_.left(windowFrom()) + local + whole_.mid(windowTo());
}

QString EntryTextEdit::WholePlainText() const
{
    if (!windowed_)
        return toPlainText();
    // Folded pieces read as the edit's object characters, as toPlainText
    // gives them.
    return QString(whole_.left(windowFrom())).replace(FoldPlaceholder, QChar::ObjectReplacementCharacter) +
           toPlainText() + QString(whole_.mid(windowTo())).replace(FoldPlaceholder, QChar::ObjectReplacementCharacter);
}

void EntryTextEdit::SetEditorText(const QString& Text)
{
    QString text = Text;
    // The edit uses this character for its embedded objects, so one in the plain text could be
    // taken for a fold marker.
    text.remove(QChar::ObjectReplacementCharacter);
    if (text.count(u'\n') < WindowedLineCount) {
        if (windowed_)
            leaveWindowed();
        SetRichEditText(this, text);
        return;
    }
    windowed_ = true;
    whole_ = text;
    edited_ = false;
    // Tells showWindow that the edit still holds lines of the earlier text, which must not be
    // spliced into the new whole_.
    haveWindow_ = false;
    top_ = 0;
    indexLines();
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    linesBar_->show();
    placeLinesBar();
    // The edit starts with the caret at the start of the text.
    setTextCursor(QTextCursor(document()));
    showWindow(0);
}

void EntryTextEdit::leaveWindowed()
{
    windowed_ = false;
    haveWindow_ = false;
    edited_ = false;
    whole_.clear();
    windowShown_.clear();
    lineStarts_.clear();
    top_ = shown_ = 0;
    linesBar_->hide();
    setViewportMargins(0, 0, 0, 0);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

// Records where each line begins: "ab\ncd\n" gives 0, 3 and 6, the last being the empty line after
// the final break. An empty text still has one line, at 0.
void EntryTextEdit::indexLines()
{
    lineStarts_.clear();
    lineStarts_.append(0);
    for (qsizetype at = whole_.indexOf(u'\n'); at >= 0; at = whole_.indexOf(u'\n', at + 1))
        lineStarts_.append(at + 1);
}

int EntryTextEdit::LineCount() const
{
    return windowed_ ? int(lineStarts_.size()) : document()->blockCount();
}

qsizetype EntryTextEdit::windowFrom() const
{
    return haveWindow_ ? lineStarts_[top_] : 0;
}

qsizetype EntryTextEdit::windowTo() const
{
    if (!haveWindow_)
        return 0;
    // With line starts 0, 3 and 6, a window of one line from the top ends at 3 - 1 = 2, before the
    // break. A window reaching the last line ends with the text.
    const int end = top_ + shown_;
    // The line break after the last line in the edit stays outside it.
    return end < lineStarts_.size() ? lineStarts_[end] - 1 : whole_.size();
}

int EntryTextEdit::WindowStart() const
{
    return windowed_ ? int(windowFrom()) : 0;
}

bool EntryTextEdit::WindowedTextEdited() const
{
    return windowed_ && (edited_ || localText() != windowShown_);
}

// The splice has to come first, because it sets edited_ itself when it finds a change and would
// undo a false given here.
void EntryTextEdit::SetEdited(bool Edited)
{
    if (!windowed_)
        return;
    spliceWindow();
    edited_ = Edited;
}

// Counts whole lines only: 205 pixels with a spacing of 16 give 12. Both lower limits of 1 prevent
// a division by zero and an empty page.
int EntryTextEdit::pageLines() const
{
    const int spacing = qMax(1, fontMetrics().lineSpacing());
    return qMax(1, viewport()->height() / spacing);
}

// Puts the edit's text back in place of the lines it was loaded from. Does nothing if the edit
// holds no window or was not changed.
void EntryTextEdit::spliceWindow()
{
    if (!haveWindow_)
        return;
    const QString local = localText();
    if (local == windowShown_)
        return;
    const qsizetype from = windowFrom();
    // The old line index must still stand here, since windowFrom and windowTo read it. After the
    // replacement it is rebuilt, and shown_ follows the new number of lines: "ab" turned into
    // "a\nb" makes one line two.
    whole_.replace(from, windowTo() - from, local);
    indexLines();
    shown_ = int(local.count(u'\n')) + 1;
    windowShown_ = local;
    edited_ = true;
}

// Moves the window to line Top, which may lie outside the text and is clamped. The steps depend on
// their order: take the selection, save the changes, choose the lines, load them, then restore the
// selection and the bar.
void EntryTextEdit::showWindow(int Top)
{
    // The selection in whole-text positions, kept across the move.
    const QTextCursor before = textCursor();
    // Taken before the splice, which alters text only from this position on, so the positions
    // worked out from it stay valid.
    const qsizetype base = windowFrom();
    const qsizetype anchor = haveWindow_ ? base + before.anchor() : 0;
    const qsizetype caret = haveWindow_ ? base + before.position() : 0;
    spliceWindow();
    const int page = pageLines();
    const int count = int(lineStarts_.size());
    // With 100 lines and a page of 10, Top may go up to 90. From 50 the edit gets 11 lines, from
    // 90 the last 10.
    top_ = qBound(0, Top, qMax(0, count - page));
    // The line cut by the bottom edge is in the edit too.
    shown_ = qMin(count - top_, page + 1);
    haveWindow_ = true;
    const qsizetype from = windowFrom();
    const QString local = whole_.mid(from, windowTo() - from);
    SetRichEditText(this, local);
    // Read back from the edit and not copied from local, so that a difference made by loading does
    // not pass for a change by the user.
    windowShown_ = localText();
    const int end = document()->characterCount() - 1;
    QTextCursor c(document());
    // An end of the selection that lies outside the new window is moved to the nearer edge of it.
    c.setPosition(int(qBound(qsizetype(0), anchor - from, qsizetype(end))));
    c.setPosition(int(qBound(qsizetype(0), caret - from, qsizetype(end))), QTextCursor::KeepAnchor);
    setTextCursor(c);
    // setRange may clamp the old value and report it while top_ is already new, which would start
    // another showWindow inside this one.
    linesBar_->blockSignals(true);
    linesBar_->setRange(0, qMax(0, count - page));
    linesBar_->setPageStep(page);
    linesBar_->setSingleStep(1);
    linesBar_->setValue(top_);
    linesBar_->blockSignals(false);
    Q_EMIT WindowShown();
}

void EntryTextEdit::ScrollToLine(int Line)
{
    if (windowed_)
        showWindow(Line);
}

TextSelection EntryTextEdit::Selection() const
{
    const TextSelection sel = localSelection();
    return {sel.Start + WindowStart(), sel.Length};
}

// Takes whole-text positions. In a windowed text the window moves only if the start lies outside
// it; an end beyond the loaded lines is cut to the last position in the edit.
void EntryTextEdit::SetSelection(TextSelection Sel)
{
    int base = 0;
    if (windowed_) {
        // Unsaved typing would leave the line index behind the text, and the search below would
        // find the wrong line.
        spliceWindow();
        base = int(windowFrom());
        const int local = document()->characterCount() - 1;
        if (Sel.Start < base || Sel.Start > base + local) {
            // Finds the last line beginning at or before the start: with line starts 0, 3 and 6,
            // position 4 gives 2 - 1 = 1. The window is then placed so that this line comes about
            // halfway down.
            const int line = int(std::upper_bound(lineStarts_.cbegin(), lineStarts_.cend(), Sel.Start) -
                                 lineStarts_.cbegin()) - 1;
            showWindow(line - pageLines() / 2);
            base = int(windowFrom());
        }
    }
    QTextCursor c = textCursor();
    const int end = document()->characterCount() - 1;
    c.setPosition(qBound(0, Sel.Start - base, end));
    c.setPosition(qBound(0, Sel.Start + Sel.Length - base, end), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

void EntryTextEdit::placeLinesBar()
{
    if (!windowed_)
        return;
    const int width = linesBar_->sizeHint().width();
    // The margin keeps the text clear of the bar, which lies over the edit's right edge.
    setViewportMargins(0, 0, width, 0);
    const QRect r = contentsRect();
    // QRect::right is the last column inside, hence the + 1: for right 200 and a width of 16 the
    // bar takes columns 185 to 200.
    linesBar_->setGeometry(r.right() - width + 1, r.top(), width, r.height());
}

void EntryTextEdit::resizeEvent(QResizeEvent* Event)
{
    QTextEdit::resizeEvent(Event);
    if (!windowed_)
        return;
    placeLinesBar();
    // The window of lines follows the height of the edit.
    if (qMin(int(lineStarts_.size()) - top_, pageLines() + 1) != shown_)
        showWindow(top_);
}

void EntryTextEdit::wheelEvent(QWheelEvent* Event)
{
    // Sideways turns, and turns with Shift or Ctrl, keep the edit's own handling.
    if (windowed_ && Event->angleDelta().y() != 0 &&
        !(Event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))) {
        QApplication::sendEvent(linesBar_, Event);
        return;
    }
    QTextEdit::wheelEvent(Event);
}

// Moves the window before a key that would leave it. True means that the key is done; false lets
// the edit handle it afterwards, now with the needed lines loaded.
bool EntryTextEdit::followKey(QKeyEvent* Key)
{
    const QTextCursor c = textCursor();
    const int block = c.blockNumber();
    const bool atStart = c.position() == 0;
    const bool atEnd = c.position() == document()->characterCount() - 1;
    const int key = Key->key();
    const int page = pageLines();
    if (Key->matches(QKeySequence::MoveToStartOfDocument) || Key->matches(QKeySequence::SelectStartOfDocument)) {
        // The edit's own command then goes to the start of its content, which is now the start of
        // the whole text.
        showWindow(0);
        return false;
    }
    if (Key->matches(QKeySequence::MoveToEndOfDocument) || Key->matches(QKeySequence::SelectEndOfDocument)) {
        // LineCount lies past the last line; showWindow clamps it to the last full page.
        showWindow(LineCount());
        return false;
    }
    if ((key == Qt::Key_PageDown || key == Qt::Key_PageUp) && !(Key->modifiers() & Qt::ShiftModifier)) {
        // A page further, the caret on the same line of the edit.
        const int column = c.positionInBlock();
        showWindow(top_ + (key == Qt::Key_PageDown ? page : -page));
        const QTextBlock b = document()->findBlockByNumber(qMin(block, document()->blockCount() - 1));
        QTextCursor moved(b);
        // A block's length includes its break, so length - 1 is the end of the line: column 20
        // becomes 5 on a line of 5 characters.
        moved.setPosition(b.position() + qMin(column, b.length() - 1));
        setTextCursor(moved);
        return true;
    }
    // At an edge of the window the next line is brought in first. Backspace at the first position
    // can then reach the line break before it, which otherwise stays outside the edit.
    int step = 0;
    if (key == Qt::Key_Up && block == 0)
        step = -1;
    else if (key == Qt::Key_Down && block == document()->blockCount() - 1)
        step = 1;
    else if ((key == Qt::Key_Left || key == Qt::Key_Backspace) && atStart)
        step = -1;
    else if ((key == Qt::Key_Right || key == Qt::Key_Delete) && atEnd)
        step = 1;
    if (step != 0)
        showWindow(top_ + step);
    return false;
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
            // Ignoring the override and still reporting it as handled keeps QTextEdit from
            // claiming the key, so Qt goes on to try it as a shortcut.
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
        // CharAtCaret with 0 gives the character before the caret, with 1 the one after it. A key
        // that would delete a marker or step across it is swallowed.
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
    // Comes after the marker checks, so a key swallowed there does not move the window.
    if (windowed_ && followKey(Event)) {
        Event->accept();
        return;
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
    return localText().mid(c.selectionStart(), c.selectionEnd() - c.selectionStart()).contains(FoldPlaceholder);
}

void EntryTextEdit::mouseReleaseEvent(QMouseEvent* Event)
{
    QTextEdit::mouseReleaseEvent(Event);
    // Runs after the base class has finished the selection, since the snapping starts from its
    // final range.
    SelScript(Event->modifiers());
    SelChanged = true;
}

void EntryTextEdit::mouseDoubleClickEvent(QMouseEvent* Event)
{
    const bool ctrl = Event->modifiers() & Qt::ControlModifier;
    if (!codesShown_) {
        // The edit's word runs on across the markers, and the guard would
        // move it to the run after the first one: it is kept to the run
        // clicked instead.
        const int click = cursorForPosition(Event->position().toPoint()).position();
        // The base class selects its word during this call, and guardSelection must not move that
        // selection before it has been cut to the clicked run.
        guarding_ = true;
        QTextEdit::mouseDoubleClickEvent(Event);
        guarding_ = false;
        const TextSelection sel = FoldedDblClickSelection(localText(), localSelection(), click, ctrl);
        // Stored before SetSelection, so that guardSelection finds the selection equal to the
        // stored one and leaves it alone.
        TextSelStart = sel.Start + WindowStart();
        TextSelLength = sel.Length;
        SetSelection({TextSelStart, TextSelLength});
        if (ctrl)
            keepClickSelection_ = true;
        return;
    }
    QTextEdit::mouseDoubleClickEvent(Event);
    if (!ctrl)
        return;
    const auto sel = CtrlDblClickSelection(localText(), localSelection().Start, codesShown_);
    if (sel) {
        SetSelection({sel->Start + WindowStart(), sel->Length});
        keepClickSelection_ = true;
    }
}

// With Ctrl held, widens or moves a selection made by the mouse to what SelScriptSelection gives
// for TransformSelMode. An empty selection is left as a plain caret.
void EntryTextEdit::SelScript(Qt::KeyboardModifiers Modifiers)
{
    if (!(Modifiers & Qt::ControlModifier))
        return;
    if (keepClickSelection_) {
        keepClickSelection_ = false;
        return;
    }
    const TextSelection sel = localSelection();
    if (sel.Length == 0)
        return;
    const TextSelection snapped = SelScriptSelection(localText(), sel, TransformSelMode);
    if (snapped != sel)
        SetSelection({snapped.Start + WindowStart(), snapped.Length});
}

// Runs on each change of the selection while the codes are folded, and corrects one that
// GuardFoldedSelection does not accept. The stored selection is compared first, so a range that
// was already settled is not moved again.
void EntryTextEdit::guardSelection()
{
    if (codesShown_ || guarding_)
        return;
    const TextSelection sel = Selection();
    if (sel == TextSelection{TextSelStart, TextSelLength})
        return;
    const int base = WindowStart();
    // The folding rules work on the edit's own text, so the base is taken off here and added again
    // to the result.
    const auto moved = GuardFoldedSelection(localText(), {sel.Start - base, sel.Length});
    if (!moved)
        return;
    // SetSelection raises selectionChanged and so calls this method again; the flag ends that
    // inner call at once.
    guarding_ = true;
    TextSelStart = moved->Start + base;
    TextSelLength = moved->Length;
    SetSelection({TextSelStart, TextSelLength});
    guarding_ = false;
}

void EntryTextEdit::focusInEvent(QFocusEvent* Event)
{
    QTextEdit::focusInEvent(Event);
    // The base class comes first, then the selection is noted, so listeners to Entered find
    // TextSelStart and TextSelLength up to date.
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
    // Replaces the selection, if there is one. In a windowed text, pasted lines stay in the edit
    // alone until the next spliceWindow counts them into whole_ and shown_.
    textCursor().insertText(text);
    ensureCursorVisible();
}

#include "moc_EntryTextEdit.cpp"
