// Every question and notice to the user goes through MsgBox. The window layer
// installs the handler that really shows a box; tests install a scripted one;
// while a batch runs (a SilentMsgBoxes scope is open) nothing is shown and
// the box is answered and logged here.
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

class QObject;

// Message-box style bits (low four bits: the button set) and button ids, with
// the values the rest of the program stores and compares.
enum MsgBoxFlag : int {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ABORTRETRYIGNORE = 0x2,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200,
    MB_TOPMOST = 0x40000,
};

enum MsgBoxResult : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDABORT = 3,
    IDRETRY = 4,
    IDIGNORE = 5,
    IDYES = 6,
    IDNO = 7,
};

// Shows a box over Owner (may be null) and returns the button id. While
// boxes are silent returns the silent answer adapted to the button set and
// logs the box.
int MsgBox(QObject* Owner, const QString& Caption, int Flags, const QString& Text,
           int SilentResult = IDYES);

// While one lives, boxes show nothing and answer silently; each is logged
// in Log (when not null) of the scope opened last. The editor opens one for
// the time its batch runs (Editor::SetBatch), logging into its own list.
class SilentMsgBoxes {
public:
    explicit SilentMsgBoxes(QStringList* Log);
    ~SilentMsgBoxes();
    SilentMsgBoxes(const SilentMsgBoxes&) = delete;
    SilentMsgBoxes& operator=(const SilentMsgBoxes&) = delete;

private:
    QStringList* log_;
    friend int MsgBox(QObject*, const QString&, int, const QString&, int);
};
// True while a SilentMsgBoxes scope is open.
bool MsgBoxesSilent();

// The window layer shows the box: (owner, caption, flags incl. MB_TOPMOST, text)
// -> button id. Caption and text arrive already in the interface language.
// Without a handler (headless use) every box answers its silent result.
using MsgBoxHandler = std::function<int(QObject* owner, const QString& caption, int flags,
                                        const QString& text)>;
MsgBoxHandler SetMsgBoxHandler(MsgBoxHandler handler); // returns the previous one

// Interface-language conversion of shown texts (simplified -> traditional when
// the interface asks for it). The shell installs it; by default texts pass
// unchanged. Buffered: the converter may use its cache.
using InterfaceTextConverter = std::function<QString(const QString& text, bool buffered)>;
void SetInterfaceTextConverter(InterfaceTextConverter converter);
QString InterfaceText(const QString& text, bool buffered = true);

// Arranges that the next window that becomes active is centred over Owner.
// The window layer installs the implementation; without it this does nothing.
using ModalPlacementHook = std::function<void(QObject* owner)>;
void SetModalPlacementHook(ModalPlacementHook hook);
void NextModalFormMoveToMyCenter(QObject* Wnd);

// Where a window of size Active goes when centred over Owner inside WorkArea:
// centred (halves truncated toward zero), clamped to the left/top edge first
// and to the right/bottom edge last. Owner empty means "centre on WorkArea".
QPoint CenterWindowPos(const QRect& Active, const QRect& Owner, const QRect& WorkArea);

// Waits Ms milliseconds while the event loop keeps running; Ms <= 0 returns at once.
void Delay(int Ms);
