// The window side of MsgBox: the real box answers with the ids of the buttons
// of its set, Escape picks Cancel (or OK for a notice), and the next modal
// window is placed over its owner.
#include "core/MsgBox.h"
#include "ui/common/MsgBoxUi.h"
#include "common/WidgetSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

using testsupport::WhenModal;

// Drives real message boxes and dialogs from inside their own modal loops. A callback is
// registered with WhenModal first, because the call that opens the window blocks until it is
// closed; the callback then reads or clicks the window and the blocked call returns the answer to
// compare. Buttons are found by their full label at any depth, ampersand included. The placement
// tests queue a request with QueueCenterOverOwner before the event loop runs, and read the
// resulting frame from within the callback.
QAbstractButton* ButtonWithText(QWidget* box, const QString& text)
{
    for (QAbstractButton* b : box->findChildren<QAbstractButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// One click: the button set passed as flags, the UTF-8 label to press, with its mnemonic mark, and
// the id that must come back.
struct ClickCase {
    int flags;
    const char* button;
    int expected;
};

TEST(MsgBoxUi, ClickedButtonGivesItsId)
{
    const ClickCase cases[] = {
        {MB_OK, "确定", IDOK},
        {MB_OKCANCEL, "确定", IDOK},
        {MB_OKCANCEL, "取消", IDCANCEL},
        {MB_YESNOCANCEL, "是(&Y)", IDYES},
        {MB_YESNOCANCEL, "否(&N)", IDNO},
        {MB_YESNOCANCEL, "取消", IDCANCEL},
        {MB_YESNO, "否(&N)", IDNO},
        {MB_ABORTRETRYIGNORE, "忽略(&I)", IDIGNORE},
        {MB_RETRYCANCEL, "重试(&R)", IDRETRY},
    };
    for (const ClickCase& c : cases) {
        // Written by the callback while the box is open and checked after the call has returned,
        // hence the capture by reference.
        int buttonCount = 0;
        WhenModal([&](QWidget* box) {
            buttonCount = int(box->findChildren<QAbstractButton*>().size());
            QAbstractButton* b = ButtonWithText(box, QString::fromUtf8(c.button));
            ASSERT_NE(b, nullptr) << c.button;
            b->click();
        });
        EXPECT_EQ(ShowMessageBox(nullptr, QStringLiteral("提示"), c.flags, QStringLiteral("文本")), c.expected)
            << c.flags << " " << c.button;
        // Indexed by the button-set value in the low four bits of the flags: MB_OK is 0 and
        // expects 1 button, MB_YESNOCANCEL is 3 and expects 3, MB_RETRYCANCEL is 5 and expects 2.
        const int expectedCount[] = {1, 2, 3, 3, 2, 2};
        EXPECT_EQ(buttonCount, expectedCount[c.flags & 15]) << c.flags;
    }
}

TEST(MsgBoxUi, EscapeMeansCancelOrOk)
{
    // MB_OK has no Cancel button, so Escape must answer IDOK there; the other sets listed all have
    // one.
    const std::pair<int, int> cases[] = {{MB_OK, IDOK}, {MB_OKCANCEL, IDCANCEL}, {MB_YESNOCANCEL, IDCANCEL},
                                         {MB_RETRYCANCEL, IDCANCEL}};
    for (const auto& [flags, expected] : cases) {
        WhenModal([](QWidget* box) {
            // Sent straight to the box, so the result does not depend on which widget holds the
            // keyboard focus.
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(box, &esc);
        });
        EXPECT_EQ(ShowMessageBox(nullptr, QStringLiteral("提示"), flags, QStringLiteral("文本")), expected) << flags;
    }
}

TEST(MsgBoxUi, BoxShowsCaptionTextIconDefaultAndStaysOnTop)
{
    // Copies taken while the box is open, since the expectations run only after the call has
    // returned.
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString defaultText;
    bool onTop = false;
    WhenModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
        box->defaultButton()->click();
    });
    // MB_DEFBUTTON2 selects the second of Yes, No and Cancel, so clicking the default button must
    // answer IDNO.
    const int answer = ShowMessageBox(nullptr, QStringLiteral("保存"), MB_YESNOCANCEL | MB_ICONWARNING
                                      | MB_DEFBUTTON2 | MB_TOPMOST, QStringLiteral("保存修改？"));
    EXPECT_EQ(answer, IDNO);
    EXPECT_EQ(title, QStringLiteral("保存"));
    EXPECT_EQ(text, QStringLiteral("保存修改？"));
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_EQ(defaultText, QStringLiteral("否(&N)"));
    EXPECT_TRUE(onTop);
}

// The screen without areas reserved by the desktop. It need not start at 0,0, so the tests offset
// their windows from its corner.
QRect WorkArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

TEST(MsgBoxUi, NextModalWindowIsCentredOverItsOwner)
{
    QWidget owner;
    owner.setGeometry(WorkArea().left() + 100, WorkArea().top() + 100, 400, 300);
    owner.show();
    QDialog dialog; // no parent: by itself it would sit in the middle of the screen
    dialog.resize(200, 100);
    QRect placed;
    // Queued before exec, which blocks; the request applies to the window that opens next.
    QueueCenterOverOwner(&owner);
    WhenModal([&](QWidget* modal) {
        placed = modal->frameGeometry();
        dialog.accept();
    });
    dialog.exec();
    const QRect frame = owner.frameGeometry();
    // Half the size difference on each axis: without window frames, a 200x100 dialog over a
    // 400x300 owner lands 100 right and 100 below the owner's corner.
    EXPECT_EQ(placed.topLeft(), frame.topLeft() + QPoint((frame.width() - placed.width()) / 2,
                                                         (frame.height() - placed.height()) / 2));
    // Shows that the dialog did not merely stay in its default place in the middle of the screen.
    EXPECT_NE(placed.center(), WorkArea().center());
}

TEST(MsgBoxUi, OwnerGoneMeansCentredOnTheWorkArea)
{
    auto* owner = new QWidget;
    owner->setGeometry(WorkArea().left() + 10, WorkArea().top() + 10, 100, 100);
    owner->show();
    QueueCenterOverOwner(owner);
    delete owner; // destroyed before the placement runs
    QDialog dialog;
    dialog.resize(200, 100);
    QRect placed;
    WhenModal([&](QWidget* modal) {
        placed = modal->frameGeometry();
        dialog.accept();
    });
    dialog.exec();
    // The empty rectangle stands for the missing owner, so the expected position comes from the
    // work area alone.
    EXPECT_EQ(placed.topLeft(), CenterWindowPos(placed, QRect(), WorkArea()));
}

// With no box opened in between, the placement moves whatever window is
// active: centred over itself, the owner stays where it is.
TEST(MsgBoxUi, PlacementWithoutNewWindowLeavesActiveOwnerInPlace)
{
    QWidget owner;
    owner.setGeometry(WorkArea().left() + 30, WorkArea().top() + 40, 300, 200);
    owner.show();
    QApplication::setActiveWindow(&owner);
    ASSERT_EQ(QApplication::activeWindow(), &owner);
    const QPoint before = owner.frameGeometry().topLeft();
    QueueCenterOverOwner(&owner);
    // Runs the queued placement now, while the owner is still the active window.
    QCoreApplication::processEvents();
    EXPECT_EQ(owner.frameGeometry().topLeft(), before);
}

TEST(MsgBoxUi, InstalledHandlerServesMsgBox)
{
    InstallMsgBoxUi();
    WhenModal([](QWidget* box) { ButtonWithText(box, QStringLiteral("否(&N)"))->click(); });
    const int answer = MsgBox(nullptr, QStringLiteral("提示"), MB_YESNO, QStringLiteral("继续？"));
    // The handler and the hook are global to the process, so both are removed before later tests
    // run.
    SetMsgBoxHandler(nullptr);
    SetModalPlacementHook(nullptr);
    EXPECT_EQ(answer, IDNO);
}

} // namespace
