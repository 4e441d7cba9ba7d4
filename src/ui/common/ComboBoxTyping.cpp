/*
 * Reports typing in a combo box and the focus leaving it, through event filters on the box and its
 * line edit. The leaving watcher is a child of the box and goes with it.
 */
#include "ui/common/ComboBoxTyping.h"

#include "ui/common/InsertedTextAsKeys.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>

namespace {

class ComboBoxLeaving : public QObject {
public:
    ComboBoxLeaving(QComboBox* Box, std::function<void(QWidget*)> Left)
        : QObject(Box)
        , box_(Box)
        , left_(std::move(Left))
    {
        Box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        // The box keeps the focus for its line edit: its own focus moves.
        if (Watched != box_ || Event->type() != QEvent::FocusOut || QApplication::activePopupWidget())
            return false;
        const Qt::FocusReason why = static_cast<QFocusEvent*>(Event)->reason();
        if (why == Qt::ActiveWindowFocusReason || why == Qt::PopupFocusReason)
            return false;
        // The widget taking the focus has it already; the call comes after.
        QMetaObject::invokeMethod(
            this, [this, to = QPointer<QWidget>(QApplication::focusWidget())] { left_(to); }, Qt::QueuedConnection);
        return false;
    }

private:
    QComboBox* box_;
    std::function<void(QWidget*)> left_;
};

} // namespace

void WatchComboBoxTyping(QComboBox* Box, QObject* Filter)
{
    Box->installEventFilter(Filter);
    QLineEdit* edit = Box->lineEdit();
    // A box that is not editable has no line edit; only the box itself is watched then.
    if (!edit)
        return;
    edit->installEventFilter(Filter);
    PassInsertedTextAsKeys(edit);
}

void WatchComboBoxLeft(QComboBox* Box, std::function<void(QWidget* To)> Left)
{
    new ComboBoxLeaving(Box, std::move(Left));
}

bool IsComboBoxTyping(const QObject* Watched, const QComboBox* Box)
{
    // Watched is tested for null because lineEdit() may be null too, and the two would compare
    // equal.
    return Box && Watched && (Watched == Box || Watched == Box->lineEdit());
}
