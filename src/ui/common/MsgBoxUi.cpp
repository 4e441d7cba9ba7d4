// The window side of MsgBox.
#include "ui/common/MsgBoxUi.h"

#include "core/MsgBox.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <vector>

namespace {

struct ButtonDef {
    int id;
    const char16_t* text;
    QMessageBox::ButtonRole role;
};

// The buttons of a set, in the order the box shows them.
std::vector<ButtonDef> ButtonsOf(int flags)
{
    const ButtonDef ok{IDOK, u"确定", QMessageBox::AcceptRole};
    const ButtonDef cancel{IDCANCEL, u"取消", QMessageBox::RejectRole};
    const ButtonDef yes{IDYES, u"是(&Y)", QMessageBox::YesRole};
    const ButtonDef no{IDNO, u"否(&N)", QMessageBox::NoRole};
    const ButtonDef abort{IDABORT, u"中止(&A)", QMessageBox::RejectRole};
    const ButtonDef retry{IDRETRY, u"重试(&R)", QMessageBox::AcceptRole};
    const ButtonDef ignore{IDIGNORE, u"忽略(&I)", QMessageBox::AcceptRole};
    switch (flags & 15) {
    case MB_OKCANCEL: return {ok, cancel};
    case MB_ABORTRETRYIGNORE: return {abort, retry, ignore};
    case MB_YESNOCANCEL: return {yes, no, cancel};
    case MB_YESNO: return {yes, no};
    case MB_RETRYCANCEL: return {retry, cancel};
    default: return {ok};
    }
}

QMessageBox::Icon IconOf(int flags)
{
    switch (flags & 0xF0) {
    case MB_ICONERROR: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONWARNING: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

QWidget* WindowOf(QObject* owner)
{
    auto* widget = qobject_cast<QWidget*>(owner);
    return widget ? widget->window() : nullptr;
}

void CenterActiveOver(const QPointer<QObject>& owner, bool hadOwner)
{
    // A modal window shown since the call is registered at once; the active
    // window may follow only after the window system has answered.
    QWidget* active = QApplication::activeModalWidget();
    if (!active)
        active = QApplication::activeWindow();
    if (!active)
        return;
    QScreen* screen = active->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect work = screen->availableGeometry();
    QWidget* ownerWindow = hadOwner && owner ? WindowOf(owner.data()) : nullptr;
    // The owner itself may be the active window (no box opened meanwhile):
    // centred over itself it stays where it is.
    const QRect ownerRect = ownerWindow ? ownerWindow->frameGeometry() : QRect();
    const QPoint pos = CenterWindowPos(active->frameGeometry(), ownerRect, work);
    active->move(pos);
    active->show();
}

} // namespace

int ShowMessageBox(QObject* owner, const QString& caption, int flags, const QString& text)
{
    QMessageBox box(WindowOf(owner));
    box.setWindowTitle(caption);
    box.setText(text);
    box.setIcon(IconOf(flags));
    if (flags & MB_TOPMOST)
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);

    const std::vector<ButtonDef> defs = ButtonsOf(flags);
    std::vector<QPushButton*> buttons;
    for (const ButtonDef& def : defs)
        buttons.push_back(box.addButton(InterfaceText(QString::fromUtf16(def.text)), def.role));
    const std::size_t defaultIndex = (flags & MB_DEFBUTTON3) ? 2 : (flags & MB_DEFBUTTON2) ? 1 : 0;
    box.setDefaultButton(buttons[defaultIndex < buttons.size() ? defaultIndex : 0]);
    // Escape and the close button mean Cancel where the set has one, OK for a notice.
    for (std::size_t i = 0; i < defs.size(); ++i)
        if (defs[i].id == IDCANCEL || (defs.size() == 1 && defs[i].id == IDOK))
            box.setEscapeButton(buttons[i]);

    box.exec();
    for (std::size_t i = 0; i < defs.size(); ++i)
        if (box.clickedButton() == buttons[i])
            return defs[i].id;
    // Closed without a button of its own (only possible where Escape has none).
    return (flags & 15) == MB_YESNO ? int(IDNO) : int(IDCANCEL);
}

void DismissMessageBoxesOver(QWidget* Owner)
{
    QWidget* window = Owner ? Owner->window() : nullptr;
    if (!window)
        return;
    for (QMessageBox* box : window->findChildren<QMessageBox*>(Qt::FindDirectChildrenOnly))
        if (box->isVisible())
            box->reject();
}

void QueueCenterOverOwner(QObject* owner)
{
    QPointer<QObject> guarded(owner);
    const bool hadOwner = owner != nullptr;
    // Queued even from the main thread, so it runs inside the modal loop opened next.
    QMetaObject::invokeMethod(
        qApp, [guarded, hadOwner] { CenterActiveOver(guarded, hadOwner); }, Qt::QueuedConnection);
}

void InstallMsgBoxUi()
{
    SetMsgBoxHandler(ShowMessageBox);
    SetModalPlacementHook(QueueCenterOverOwner);
}
