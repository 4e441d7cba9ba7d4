/*
 * Connects a time field to the player, so that the stamp key or a mouse press can write the
 * playing position into it. Both ways go through stamp(), which reports whether a time was
 * written, and the focus moves on only after a success. An event filter on the field adjusts the
 * hint and holds back the context menu while the player is open.
 */
#include "ui/time/DialogTimeStamp.h"

#include "core/EditorHost.h"
#include "core/MsgBox.h"
#include "editor/Editor.h"
#include "commands/time/TimeFieldPress.h"
#include "ui/common/MaskedTimeEdit.h"

#include <QCursor>
#include <QEvent>

void DialogTimeStamp::Attach(MaskedTimeEdit* Field, Editor* Ed, bool EndField, QWidget* Next, bool KeyMovesFocus)
{
    new DialogTimeStamp(Field, Ed, EndField, Next, KeyMovesFocus);
}

DialogTimeStamp::DialogTimeStamp(MaskedTimeEdit* Field, Editor* Ed, bool EndField, QWidget* Next,
                                 bool KeyMovesFocus)
    : QObject(Field)
    , field_(Field)
    , ed_(Ed)
    , endField_(EndField)
    , next_(Next)
    , keyMovesFocus_(KeyMovesFocus)
{
    Field->installEventFilter(this);
    connect(Field, &MaskedTimeEdit::StampKeyPressed, this, [this] {
        if (stamp() && keyMovesFocus_ && next_)
            next_->setFocus(Qt::TabFocusReason);
    });
    connect(Field, &MaskedTimeEdit::Pressed, this, &DialogTimeStamp::pressed);
}

bool DialogTimeStamp::playerOpen() const
{
    return ed_ && ed_->Host().PlayerWindowOpen();
}

// An empty answer from DialogStampTime means there is no time to take; the field then keeps its
// text.
bool DialogTimeStamp::stamp()
{
    if (!ed_)
        return false;
    const QString time = DialogStampTime(*ed_, endField_);
    if (time.isEmpty())
        return false;
    field_->SetTimeText(time);
    return true;
}

// Every press is passed to DialogTimeFieldMouseDown when there is an editor, and its answer
// decides whether to stamp. next_ is tested last, so a field without a next control is still
// stamped. Moving to a field below keeps the pointer's place within it: with field tops at 100 and
// 140, a pointer at 108 goes to 148.
void DialogTimeStamp::pressed(Qt::MouseButton Button, Qt::KeyboardModifiers Modifiers)
{
    if (!ed_ || !DialogTimeFieldMouseDown(*ed_, Button, Modifiers).Stamp || !stamp() || !next_)
        return;
    // The pointer goes onto the next control: straight down to a field
    // below, onto the middle of a button.
    const QPoint target = qobject_cast<MaskedTimeEdit*>(next_)
                              ? QCursor::pos() + QPoint(0, next_->mapToGlobal(QPoint(0, 0)).y() -
                                                               field_->mapToGlobal(QPoint(0, 0)).y())
                              : next_->mapToGlobal(next_->rect().center());
    QCursor::setPos(target);
    next_->setFocus(Qt::MouseFocusReason);
}

bool DialogTimeStamp::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == field_) {
        switch (event->type()) {
        // Set on both events because the player may open or close while the mouse rests on the
        // field. The filter runs before the field handles the event, so the hint shown is the
        // current one.
        case QEvent::Enter:
        case QEvent::ToolTip:
            // The hint means something only while a player runs.
            field_->setToolTip(playerOpen() ? InterfaceText(QStringLiteral("按空格或鼠标右键输入当前播放时间"))
                                            : QString());
            break;
        case QEvent::ContextMenu:
            // A right press stamps while the player is open; no menu then.
            if (playerOpen())
                return true;
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
