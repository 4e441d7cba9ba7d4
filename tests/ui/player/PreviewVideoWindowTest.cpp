// The preview video from the window: the chooser offers media files in the
// old video's folder and refuses what is no video; while ffmpeg makes the
// blank video the window shows the progress bar and the busy cursor, keeps
// running its events, takes no clicks, and Escape cancels the making.
#include "ui/player/PreviewVideoWindow.h"

#include "common/TestSupport.h"
#include "core/MsgBox.h"
#include "platform/Registry.h"
#include "editor/Editor.h"
#include "editor/Settings.h"
#include "ui/shell/MainForm.h"
#include "common/WidgetSupport.h"
#include "ui/shell/Program.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using testsupport::ScriptedMsgBox;

// The order of the fields matters: config must exist before store takes its path, and store is
// destroyed before the folder is deleted. Settings thus stay in a temporary folder for each test.
class PreviewVideoWindowTest : public ::testing::Test {
protected:
    QTemporaryDir config;
    RegistryFolderScope store{config.path()};
    QTemporaryDir files;
};

TEST_F(PreviewVideoWindowTest, ChooserOffersMediaFilesAndRefusesWhatIsNoVideo)
{
    const QString text = files.filePath(QStringLiteral("notes.txt"));
    ASSERT_TRUE(testsupport::WriteBytes(text, "no video"));
    QString title, filter, folder, answer;
    // Everything is captured by reference, so the chooser records what it was asked and returns
    // whatever answer holds at the time of the call.
    const PreviewFileChooser choose = [&](const QString& T, const QString& F, const QString& D) {
        title = T;
        filter = F;
        folder = D;
        return answer;
    };
    {
        ScriptedMsgBox boxes;
        // The answer is still empty, which stands for a cancelled chooser. The file old.mp4 does
        // not exist; only its folder is used. The pattern "*.mkv;*.mp4" has to reach the chooser
        // as "*.mkv *.mp4", the separator Qt's filters expect.
        EXPECT_EQ(PickPreviewFile(nullptr, QStringLiteral("*.mkv;*.mp4"), files.filePath(QStringLiteral("old.mp4")),
                                  choose),
                  QString());
        EXPECT_TRUE(boxes.shown().empty()) << "cancelling asks nothing more";
    }
    EXPECT_EQ(title, QString::fromUtf8("指定预览影片"));
    EXPECT_EQ(filter, QString::fromUtf8("媒体文件 (*.mkv *.mp4);;所有文件 (*)"));
    EXPECT_EQ(folder, files.path());

    answer = text;
    ScriptedMsgBox boxes({IDOK});
    // The chosen file exists but holds plain text, so the pick is dropped after one message and
    // the result is empty, just as after a cancel.
    EXPECT_EQ(PickPreviewFile(nullptr, QStringLiteral("*.mkv"), QString(), choose), QString());
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.shown().at(0).text.endsWith(QString::fromUtf8(" 不是视频文件！")));
}

TEST_F(PreviewVideoWindowTest, EscapeCancelsTheMakingWhileTheWindowShowsProgress)
{
    const std::unique_ptr<TMainForm> formOwner = ComposeProgram(testsupport::TestWorld());
    TMainForm& form = *formOwner;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();
    // Window shortcuts fire only in the active window. Without this wait, the probe action could
    // stay silent for the wrong reason.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    const QString ffmpeg = files.filePath(QStringLiteral("slow-ffmpeg"));
    // With exec the shell is replaced by sleep, so ending the started process ends the sleep
    // itself and leaves no child behind.
    ASSERT_TRUE(testsupport::WriteBytes(ffmpeg, "#!/bin/sh\nexec sleep 30\n"));
    QFile::setPermissions(ffmpeg, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    form.editor().Paths.ffmpegExe = ffmpeg;
    const QString file = files.filePath(QStringLiteral("DefaultPreview.mp4"));
    // Old content at the target path shows later that a cancelled making leaves an existing
    // preview untouched.
    ASSERT_TRUE(testsupport::WriteBytes(file, "an older preview"));
    auto* bar = form.findChild<QProgressBar*>(QStringLiteral("ProgressBar"));
    ASSERT_NE(bar, nullptr);

    // A key that would start a command does nothing while ffmpeg runs.
    int triggered = 0;
    auto* probe = new QAction(&form);
    probe->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F12));
    form.addAction(probe);
    QObject::connect(probe, &QAction::triggered, &form, [&] { ++triggered; });

    bool barShown = false, busy = false;
    // MakePreviewVideo returns only when the making is over, so this runs from the events it keeps
    // handling. The shortcut has to come before Escape, because Escape ends the state in which
    // keys are blocked. The findings are kept in variables and checked after the return.
    QTimer::singleShot(300, &form, [&] {
        barShown = !bar->isHidden();
        busy = QApplication::overrideCursor() != nullptr;
        QTest::keyClick(&form, Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(&form, Qt::Key_Escape);
    });
    ScriptedMsgBox boxes({IDOK});
    QElapsedTimer clock;
    clock.start();
    TPreViewVideo video;
    video.Length = 1;
    video.Pixel = QStringLiteral("320x240");
    video.Fps = QStringLiteral("25.000");
    EXPECT_EQ(MakePreviewVideo(form.editor(), &form, file, video), PreviewMade::Cancelled);
    EXPECT_LT(clock.elapsed(), 15000) << "Escape ended ffmpeg";
    EXPECT_TRUE(barShown);
    EXPECT_TRUE(busy);
    EXPECT_EQ(triggered, 0);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown().at(0).text, QString::fromUtf8("生成空白预览视频失败！您需要指定一个视频文件作为预览视频"));
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(testsupport::ReadBytes(file), QByteArray("an older preview"));

    // Afterwards the window takes keys again.
    QTest::keyClick(&form, Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
    // The same key now works, which proves that the zero above came from the blocking and not from
    // a dead shortcut.
    EXPECT_EQ(triggered, 1);
}

} // namespace
