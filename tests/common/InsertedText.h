// The ways text comes into a line edit in one piece, for the tests of the
// fields that filter typed keys: pasted by keys or by the edit's own menu,
// dropped, or committed by an input method.
#pragma once

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace testsupport {

// One way of putting Text into Edit, which has the focus.
using InsertText = std::function<void(QLineEdit* Edit, const QString& Text)>;

// Where the keyboard sends the keys for Edit: an editable combo box has the
// focus, not its edit.
inline QWidget* KeysTo(QLineEdit* Edit)
{
    auto* box = qobject_cast<QComboBox*>(Edit->parentWidget());
    return box && box->lineEdit() == Edit ? static_cast<QWidget*>(box) : Edit;
}

// Puts the text on the clipboard and presses Key (Ctrl+V, Shift+Insert).
inline InsertText PasteByKeys(Qt::Key Key, Qt::KeyboardModifiers Modifiers)
{
    return [Key, Modifiers](QLineEdit* Edit, const QString& Text) {
        QGuiApplication::clipboard()->setText(Text);
        QTest::keyClick(KeysTo(Edit), Key, Modifiers);
    };
}

// Puts the text on the clipboard and picks the paste item of the edit's menu.
inline void PasteByMenu(QLineEdit* Edit, const QString& Text)
{
    QGuiApplication::clipboard()->setText(Text);
    bool pasted = false;
    QTimer::singleShot(0, Edit, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* a : menu->actions())
            if (a->text().section(u'\t', 0, 0) == QLineEdit::tr("&Paste")) {
                a->trigger();
                pasted = true;
            }
        menu->close();
    });
    QContextMenuEvent ask(QContextMenuEvent::Mouse, QPoint(2, 2), Edit->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(Edit, &ask);
    EXPECT_TRUE(pasted);
}

// Drops the text in front of the first character.
inline void DropText(QLineEdit* Edit, const QString& Text)
{
    QMimeData data;
    data.setText(Text);
    const QPoint at(1, Edit->height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Edit, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Edit, &drop);
}

// An input method commits the text.
inline void CommitText(QLineEdit* Edit, const QString& Text)
{
    QInputMethodEvent commit;
    commit.setCommitString(Text);
    QApplication::sendEvent(KeysTo(Edit), &commit);
}

} // namespace testsupport
