#include "ui/common/ComboBoxTyping.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

namespace {

// Text that comes in one piece (pasted, dropped, committed by an input
// method) is handed to the line edit a character at a time as typed keys,
// so that the filters watching the box's typing decide on each character.
class InsertedTextAsKeys : public QObject {
public:
    static constexpr const char* kName = "InsertedTextAsKeys";

    explicit InsertedTextAsKeys(QLineEdit* Edit)
        : QObject(Edit)
        , edit_(Edit)
    {
        setObjectName(QLatin1String(kName));
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (edit_->isReadOnly())
            return false;
        switch (Event->type()) {
        case QEvent::KeyPress:
            if (!static_cast<QKeyEvent*>(Event)->matches(QKeySequence::Paste))
                return false;
            type(QGuiApplication::clipboard()->text());
            return true;
        case QEvent::ContextMenu:
            return Watched == edit_ && contextMenu(static_cast<QContextMenuEvent*>(Event));
        case QEvent::MouseButtonRelease: {
            // The X selection pasted by the middle button.
            const auto* mouse = static_cast<QMouseEvent*>(Event);
            if (Watched != edit_ || mouse->button() != Qt::MiddleButton
                || !QGuiApplication::clipboard()->supportsSelection())
                return false;
            edit_->deselect();
            type(QGuiApplication::clipboard()->text(QClipboard::Selection));
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(Event);
            // Moving the box's own text brings in no new character.
            if (Watched != edit_ || drop->source() == edit_ || !drop->mimeData()->hasText())
                return false;
            edit_->deselect();
            edit_->setCursorPosition(edit_->cursorPositionAt(drop->position().toPoint()));
            type(drop->mimeData()->text());
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            return true;
        }
        case QEvent::InputMethod: {
            const auto* im = static_cast<QInputMethodEvent*>(Event);
            if (im->commitString().isEmpty())
                return false;
            type(im->commitString());
            // The composition still under way is shown as before.
            QInputMethodEvent rest(im->preeditString(), im->attributes());
            QCoreApplication::sendEvent(edit_, &rest);
            return true;
        }
        default:
            return false;
        }
    }

private:
    bool contextMenu(QContextMenuEvent* Event)
    {
        QMenu* menu = edit_->createStandardContextMenu();
        for (QAction* a : menu->actions()) {
            // The line edit's own item, by its caption before the shortcut.
            if (a->text().section(QLatin1Char('\t'), 0, 0) != QLineEdit::tr("&Paste"))
                continue;
            a->disconnect();
            connect(a, &QAction::triggered, this, [this] { type(QGuiApplication::clipboard()->text()); });
        }
        menu->exec(Event->globalPos());
        delete menu;
        return true;
    }

    void type(const QString& Text)
    {
        for (const char32_t c : Text.toUcs4()) {
            // Line breaks and other controls are no typed characters.
            if (!QChar::isPrint(c))
                continue;
            const QString ch = QString::fromUcs4(&c, 1);
            const int key = c < 128 ? QChar(c).toUpper().unicode() : int(Qt::Key_unknown);
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, ch);
            QCoreApplication::sendEvent(edit_, &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, ch);
            QCoreApplication::sendEvent(edit_, &release);
        }
    }

    QLineEdit* edit_;
};

} // namespace

void WatchComboBoxTyping(QComboBox* Box, QObject* Filter)
{
    Box->installEventFilter(Filter);
    QLineEdit* edit = Box->lineEdit();
    if (!edit)
        return;
    edit->installEventFilter(Filter);
    // Installed after the filters, it sees the events first; one per box.
    QObject* keys = edit->findChild<QObject*>(QLatin1String(InsertedTextAsKeys::kName), Qt::FindDirectChildrenOnly);
    if (!keys)
        keys = new InsertedTextAsKeys(edit);
    Box->removeEventFilter(keys);
    edit->removeEventFilter(keys);
    Box->installEventFilter(keys);
    edit->installEventFilter(keys);
}

bool IsComboBoxTyping(const QObject* Watched, const QComboBox* Box)
{
    return Box && Watched && (Watched == Box || Watched == Box->lineEdit());
}
