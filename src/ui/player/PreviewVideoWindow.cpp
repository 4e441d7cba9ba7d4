#include "ui/player/PreviewVideoWindow.h"

#include "core/ConsoleRunner.h"
#include "core/MsgBox.h"
#include "player/PreviewVideo.h"
#include "editor/Editor.h"
#include "editor/Settings.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>

namespace {

// While it exists and the runner runs, user input to every window is
// dropped, except Escape, which cancels the run. Between runs (a message
// box about the outcome) input goes through.
class BusyInputFilter : public QObject {
public:
    explicit BusyInputFilter(ConsoleRunner& Runner) : runner_(Runner) { qApp->installEventFilter(this); }
    ~BusyInputFilter() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (!runner_.Running())
            return QObject::eventFilter(Watched, Event);
        switch (Event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Escape)
                runner_.Cancel();
            return true;
        case QEvent::ShortcutOverride:
            // Taken: the key then comes as a key press, dropped above, and
            // no shortcut starts a command.
            Event->accept();
            return true;
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            return true;
        case QEvent::Close:
            // Closing a window from outside waits too; the program's own
            // closing of a window goes on.
            if (Event->spontaneous()) {
                Event->ignore();
                return true;
            }
            return false;
        default:
            return QObject::eventFilter(Watched, Event);
        }
    }

private:
    ConsoleRunner& runner_;
};

} // namespace

QString PickPreviewFile(QWidget* Owner, const QString& MediaFileExts, const QString& Current,
                        const PreviewFileChooser& Choose)
{
    const QString title = InterfaceText(QStringLiteral("指定预览影片"));
    const QString filter = MediaFileFilter(MediaFileExts);
    const QString folder = QFileInfo(Current).absolutePath();
    const QString name =
        Choose ? Choose(title, filter, folder) : QFileDialog::getOpenFileName(Owner, title, folder, filter);
    return CheckPreviewFile(Owner, name);
}

bool MakePreviewVideo(Editor& Ed, QWidget* Owner, const QString& FileName, const TPreViewVideo& Video)
{
    ConsoleRunner runner;
    BusyInputFilter busy(runner);
    return MakeBlankPreviewVideo(Owner, Ed.Paths.ffmpegExe, FileName,
                                 BlankVideo{Video.Length, Video.Pixel, Video.Fps, Video.Color}, Ed.Host().Progress(),
                                 &runner);
}
