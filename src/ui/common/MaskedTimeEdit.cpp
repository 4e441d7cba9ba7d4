/*
 * Guards a masked time field while it is edited. A key press passes the event filters first, then
 * keyPressEvent, which takes Enter and the stamp key for itself, and last the mask. A resulting
 * change of text comes back through textEdited to be normalised and reported. Filters installed
 * later run earlier, so the order of installation matters.
 */
#include "ui/common/MaskedTimeEdit.h"

#include "core/TimeCode.h"
#include "ui/common/InsertedTextAsKeys.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {

class TimeMaskDigitFilter : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning true drops the whole key press, so one foreign digit in its text keeps all of it
    // out.
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() != QEvent::KeyPress)
            return QObject::eventFilter(Watched, Event);
        // A digit of another script, which the mask would take.
        for (const QChar c : static_cast<QKeyEvent*>(Event)->text())
            if (c.isNumber() && !(c >= u'0' && c <= u'9'))
                return true;
        return QObject::eventFilter(Watched, Event);
    }
};

} // namespace

void TimeMaskDigits(QLineEdit* Edit)
{
    Edit->installEventFilter(new TimeMaskDigitFilter(Edit));
    // Installed last, it sees a paste before the digit filter does; the single characters it sends
    // then pass through that filter.
    PassInsertedTextAsKeys(Edit);
}

MaskedTimeEdit::MaskedTimeEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setInputMask(QStringLiteral("99:99:99,999"));
    TimeMaskDigits(this);
    setText(kBlankTime);
    // Typed digits replace the ones under the caret.
    setCursorPosition(0);
    // textEdited is not emitted by setText, so the correction made in edited() does not call
    // edited() again.
    connect(this, &QLineEdit::textEdited, this, &MaskedTimeEdit::edited);
}

void MaskedTimeEdit::SetTimeText(const QString& Text)
{
    // setText would empty the undo history even for equal text, so typing that needs no correction
    // keeps its undo steps.
    if (text() == Text)
        return;
    const int pos = cursorPosition();
    setText(Text);
    setCursorPosition(pos);
}

void MaskedTimeEdit::ForgetEdits()
{
    if (!isUndoAvailable() && !isRedoAvailable())
        return;
    // Setting the text empties the history, even when it is the same.
    const int pos = cursorPosition();
    setText(text());
    setCursorPosition(pos);
}

bool MaskedTimeEdit::event(QEvent* event)
{
    // QLineEdit would claim these keys even with an empty history; an ignored override leaves them
    // free to trigger a shortcut.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->matches(QKeySequence::Undo) && !isUndoAvailable()) ||
            (key->matches(QKeySequence::Redo) && !isRedoAvailable())) {
            event->ignore();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void MaskedTimeEdit::edited()
{
    if (Normalize)
        SetTimeText(NormalizeTimeStr(text(), true));
    Q_EMIT TimeEdited(text());
}

void MaskedTimeEdit::keyPressEvent(QKeyEvent* event)
{
    // The base class is not called, so returnPressed is not emitted for Enter.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        Q_EMIT EnterPressed();
        return;
    }
    if (!stampKey_.isEmpty()) {
        const QKeyCombination stamp = stampKey_[0];
        if (stamp.keyboardModifiers() == Qt::NoModifier && event->key() == stamp.key()) {
            event->accept();
            Q_EMIT StampKeyPressed();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void MaskedTimeEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    Q_EMIT Entered();
}

void MaskedTimeEdit::mousePressEvent(QMouseEvent* event)
{
    // The base class goes first, so receivers of Pressed find the caret already placed.
    QLineEdit::mousePressEvent(event);
    Q_EMIT Pressed(event->button(), event->modifiers());
}

void MaskedTimeEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    Q_EMIT Exited();
}

#include "moc_MaskedTimeEdit.cpp"
