#include "ui/common/InsertedTextAsKeys.h"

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
        // The edit is asked only about the events taken below.
        switch (Event->type()) {
        case QEvent::KeyPress:
        case QEvent::ContextMenu:
        case QEvent::MouseButtonRelease:
        case QEvent::Drop:
        case QEvent::InputMethod:
            break;
        default:
            return false;
        }
        if (!whole(Watched) || edit_->isReadOnly())
            return false;
        switch (Event->type()) {
        case QEvent::KeyPress:
            if (!static_cast<QKeyEvent*>(Event)->matches(QKeySequence::Paste))
                return false;
            type(QGuiApplication::clipboard()->text());
            return true;
        case QEvent::ContextMenu:
            return Watched == edit_ && ownMenu() && contextMenu(static_cast<QContextMenuEvent*>(Event));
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
            // Moving the edit's own text brings in no new character.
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
    // QWidget's destructor still sends events (the focus leaving, with the
    // input method's composition committed, the hiding) after the
    // destructors of the edit's or the box's own classes have run: the
    // object is then a QLineEdit or a QComboBox no more and takes nothing.
    bool whole(QObject* Watched) const
    {
        return qobject_cast<QLineEdit*>(parent()) && (Watched == parent() || qobject_cast<QComboBox*>(Watched));
    }

    // The edit's own menu shows: by its policy, or through the combo box it
    // belongs to, which opens the edit's menu for it. A menu of the
    // program's (or none) stays as it is.
    bool ownMenu() const
    {
        const Qt::ContextMenuPolicy policy = edit_->contextMenuPolicy();
        if (policy == Qt::DefaultContextMenu)
            return true;
        const auto* box = qobject_cast<const QComboBox*>(edit_->parentWidget());
        return policy == Qt::NoContextMenu && box && box->lineEdit() == edit_
               && box->contextMenuPolicy() == Qt::DefaultContextMenu;
    }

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
            // A character, not a key: a key bound to a command of the field
            // (a time stamp on Space) is not pressed by a pasted blank.
            const QString ch = QString::fromUcs4(&c, 1);
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, ch);
            QCoreApplication::sendEvent(edit_, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, ch);
            QCoreApplication::sendEvent(edit_, &release);
        }
    }

    QLineEdit* edit_;
};

} // namespace

void PassInsertedTextAsKeys(QLineEdit* Edit)
{
    QObject* keys = Edit->findChild<QObject*>(QLatin1String(InsertedTextAsKeys::kName), Qt::FindDirectChildrenOnly);
    if (!keys)
        keys = new InsertedTextAsKeys(Edit);
    // An editable combo box hands its keys to the edit's event() directly,
    // past the edit's filters: Ctrl+V is seen on the box.
    auto* box = qobject_cast<QComboBox*>(Edit->parentWidget());
    if (box && box->lineEdit() != Edit)
        box = nullptr;
    for (QObject* watched : {static_cast<QObject*>(box), static_cast<QObject*>(Edit)}) {
        if (!watched)
            continue;
        watched->removeEventFilter(keys);
        watched->installEventFilter(keys);
    }
}
