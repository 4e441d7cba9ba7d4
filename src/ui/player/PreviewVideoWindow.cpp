#include "ui/player/PreviewVideoWindow.h"

#include "ui/player/GetPreviewForm.h"
#include "player/MediaProperties.h"
#include "core/TimeCode.h"

#include "core/ConsoleRunner.h"
#include "core/MsgBox.h"
#include "player/OutsideTools.h"
#include "player/PreviewVideo.h"
#include "editor/Editor.h"
#include "editor/Settings.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QWindow>

namespace {

bool IsMouseEvent(QEvent::Type Type)
{
    return Type == QEvent::MouseButtonPress || Type == QEvent::MouseButtonRelease ||
           Type == QEvent::MouseButtonDblClick || Type == QEvent::MouseMove;
}

// The widget whose window Watched is (a top-level widget or its window).
QWidget* WidgetOfWindow(QObject* Watched)
{
    if (auto* widget = qobject_cast<QWidget*>(Watched))
        return widget;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->windowHandle() == Watched)
            return top;
    return nullptr;
}

// While it exists and the runner runs, user input to every window but the
// wait panel is dropped, except Escape, which cancels the run. Between runs
// (a message box about the outcome) input goes through. A window closed
// from outside meanwhile (its close box, a desktop logout) is closed again
// once the wait is over and no command runs, and asks then as always.
class BusyInputFilter : public QObject {
public:
    BusyInputFilter(ConsoleRunner& Runner, QWidget* Panel, ActionTable& Actions)
        : runner_(Runner), panel_(Panel), actions_(Actions)
    {
        qApp->installEventFilter(this);
    }
    ~BusyInputFilter() override
    {
        qApp->removeEventFilter(this);
        for (const QPointer<QWidget>& w : std::as_const(closes_))
            if (w)
                actions_.WhenFree(w, [w] { w->close(); });
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (!runner_.Running())
            return QObject::eventFilter(Watched, Event);
        // A window's own mouse events are handed on to the widget under
        // the mouse, and judged there: the panel's cancel button takes the
        // mouse, other widgets do not.
        if (Watched->isWindowType() && IsMouseEvent(Event->type()))
            return QObject::eventFilter(Watched, Event);
        if (auto* w = qobject_cast<QWidget*>(Watched);
            w && panel_ && (w == panel_ || panel_->isAncestorOf(w)) && Event->type() != QEvent::KeyPress)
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
                if (QWidget* w = WidgetOfWindow(Watched); w && !closes_.contains(w))
                    closes_.append(w);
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
    QPointer<QWidget> panel_;
    ActionTable& actions_;
    QList<QPointer<QWidget>> closes_; // closed from outside while the runner ran
};

// The wait panel over Owner's window with its texts, the cancel button
// cancelling Runner, and the input of every other window held off.
class WaitPanel {
public:
    WaitPanel(Editor& Ed, QWidget* Owner, ConsoleRunner& Runner, const QString& Title, const QStringList& Lines)
        : form_(new TGetPreviewForm(Owner ? Owner->window() : nullptr))
        , busy_(Runner, form_, Ed.Actions)
    {
        form_->WaitTitlePanel->setText(InterfaceText(Title));
        QLabel* labels[] = {form_->WaitLabel2, form_->WaitLabel3, form_->WaitLabel4};
        for (int i = 0; i < 3; ++i) {
            const QString line = i < Lines.size() ? Lines[i] : QString();
            labels[i]->setText(InterfaceText(line));
            labels[i]->setVisible(!line.isEmpty());
        }
        QObject::connect(form_, &TGetPreviewForm::Cancelled, &Runner, &ConsoleRunner::Cancel);
        form_->ShowPanel();
    }
    ~WaitPanel()
    {
        // Out of the main window's tree before it goes: deleting the button
        // under the mouse sends enter events, whose handlers search the
        // main window's children.
        form_->hide();
        form_->setParent(nullptr);
        delete form_;
    }

private:
    TGetPreviewForm* form_;
    BusyInputFilter busy_;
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

PreviewMade MakePreviewVideo(Editor& Ed, QWidget* Owner, const QString& FileName, const TPreViewVideo& Video)
{
    ConsoleRunner runner;
    WaitPanel wait(Ed, Owner, runner, QStringLiteral("正在生成空白预览视频文件，请稍候..."),
                   {QStringLiteral("时长：") + QString::number(Video.Length * 30) + QStringLiteral(" 分钟"),
                    QStringLiteral("像素：") + Video.Pixel, QStringLiteral("帧率：") + Video.Fps});
    if (MakeBlankPreviewVideo(Owner, Ed.Paths.ffmpegExe, FileName,
                              BlankVideo{Video.Length, Video.Pixel, Video.Fps, Video.Color}, Ed.Host().Progress(),
                              &runner))
        return PreviewMade::Made;
    return runner.Result().Status == RunStatus::Cancelled ? PreviewMade::Cancelled : PreviewMade::Failed;
}

QString VideoForAudio(Editor& Ed, QWidget* Owner, const QString& AudioFile, const TMediaProperties& Media,
                      const BlankVideoSource& BlankVideo, const std::function<int()>& AskSeconds)
{
    if (!OutsideProgramExists(Ed.Paths.ffmpegExe))
        return AudioFile;
    const QString tempDir = Ed.Paths.TempDir.isEmpty() ? Ed.TempDir() : Ed.Paths.TempDir;
    const QString made = AudioVideoName(tempDir, AudioFile);
    if (QFileInfo(made).size() > 0)
        return made;
    int seconds = TimeStrToMs(Media.StopTimeStr) / 1000;
    if (seconds == 0 && AskSeconds)
        seconds = AskSeconds();
    // Without a picture of its own the sound goes with the blank video; a
    // user who stopped its making hears the sound alone, told once.
    bool cancelled = false;
    const QString blank = AudioPicture(AudioFile).isEmpty() && BlankVideo ? BlankVideo(cancelled) : QString();
    if (cancelled)
        return AudioFile;
    QString result;
    if (seconds > 0) {
        ConsoleRunner runner;
        WaitPanel wait(Ed, Owner, runner, QStringLiteral("正在为音频生成预览视频文件，请稍候..."),
                       {QString(), QStringLiteral("视频时长：") + QString::number(seconds) + QStringLiteral(" 秒")});
        result = MakeAudioVideo(runner, Ed.Paths.ffmpegExe, tempDir, AudioFile, seconds, blank);
    }
    if (result.isEmpty()) {
        MsgBox(Owner, QStringLiteral("警告"), MB_ICONERROR, QStringLiteral("为音频文件生成空白视频失败！"), IDOK);
        return AudioFile;
    }
    return result;
}
