// The ffmpeg jobs window in the program as composed, with the installed
// ffmpeg: opened from the output menu, it burns a one-line ASS into a
// generated two-second clip and the result plays; a long job closed midway
// is interrupted and reported so; a job whose encoder cannot open leaves no
// file and says so in Chinese; a subtitle file that cannot be written is told
// once and runs no job; the picture size takes only a size.
#include "ui/player/FfmpegForm.h"

#include "common/MainFormSupport.h"
#include "common/MediaClip.h"
#include "common/TestSupport.h"
#include "core/FileRoutines.h"
#include "core/MsgBox.h"
#include "editor/Editor.h"
#include "platform/Registry.h"
#include "platform/SystemError.h"
#include "ui/common/MsgBoxUi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>

using testsupport::ScriptedMsgBox;
using testsupport::Settle;

namespace {

const QByteArray kOneLineAss =
    "[Script Info]\r\nScriptType: v4.00+\r\nPlayResX: 160\r\nPlayResY: 120\r\n\r\n"
    "[V4+ Styles]\r\nFormat: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, "
    "Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, "
    "MarginL, MarginR, MarginV, Encoding\r\n"
    "Style: Default,Arial,20,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,2,2,10,10,10,1\r\n"
    "\r\n[Events]\r\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n"
    "Dialogue: 0,0:00:00.20,%END%,Default,,0,0,0,,{\\kt30}字幕 line\r\n";

// Runs the event loop until Done() or a minute has passed.
template <typename F>
bool RunUntil(F Done)
{
    QElapsedTimer clock;
    clock.start();
    while (!Done() && clock.elapsed() < 60000)
        QTest::qWait(20);
    return Done();
}

// ffprobe's reading of File: "codec,width,height,duration" of its first
// video stream, '' when it cannot read it.
QString Probe(const QString& File)
{
    const QString ffprobe = QStandardPaths::findExecutable(QStringLiteral("ffprobe"));
    QProcess p;
    p.start(ffprobe, {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"),
                      QStringLiteral("v:0"), QStringLiteral("-show_entries"),
                      QStringLiteral("stream=codec_name,width,height:format=duration"), QStringLiteral("-of"),
                      QStringLiteral("csv=p=0"), File});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

class FfmpegFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("ffprobe")).isEmpty())
            GTEST_SKIP() << "ffmpeg or ffprobe is not installed";
    }
    // The window with a one-line ASS whose line ends at End ("0:00:01.80").
    void Start(const QByteArray& End)
    {
        const QString ass = files.filePath(QStringLiteral("one line.ass"));
        ASSERT_TRUE(testsupport::WriteBytes(ass, QByteArray(kOneLineAss).replace("%END%", End)));
        w = testsupport::StartMainForm({QStringLiteral("lumetra"), ass});
        Settle();
        ASSERT_FALSE(w->editor().Paths.ffmpegExe.isEmpty());
    }
    // The program runs the shell script Script as its ffmpeg.
    void UseStandInFfmpeg(const char* Script)
    {
        const QString ffmpeg = files.filePath(QStringLiteral("ffmpeg"));
        ASSERT_TRUE(testsupport::WriteBytes(ffmpeg, Script));
        ASSERT_TRUE(QFile::setPermissions(ffmpeg, QFile::permissions(ffmpeg) | QFile::ExeOwner));
        w->editor().Paths.ffmpegExe = ffmpeg;
    }
    // Opens the window by the menu item Name of the output menu.
    TffmpegForm* Open(const QString& Name)
    {
        QAction* a = w->action(Name);
        EXPECT_TRUE(a && w->menu(QStringLiteral("OutputAdvSub"))->actions().contains(a)) << Name.toStdString();
        if (!a)
            return nullptr;
        w->editor().Actions.Update(Name);
        Settle();
        EXPECT_TRUE(a->isEnabled());
        a->trigger();
        Settle();
        return w->findChild<TffmpegForm*>();
    }

    QTemporaryDir config;
    RegistryFolderScope store{config.path()};
    QTemporaryDir files;
    std::unique_ptr<TMainForm> w;
};

TEST_F(FfmpegFormTest, BurnsTheSubtitlesIntoAClipThatPlays)
{
    QString why;
    // Blanks, quotes and a leading "-" in both names.
    const QString clip = testsupport::MakeMediaFile(
        files.path(), QStringLiteral("-my \"clip\" 's.mp4"),
        {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
         QStringLiteral("testsrc=duration=2:size=160x120:rate=25"), QStringLiteral("-pix_fmt"),
         QStringLiteral("yuv420p")},
        &why);
    if (clip.isEmpty())
        GTEST_SKIP() << why.toStdString();
    Start("0:00:01.80");
    QPointer<TffmpegForm> form = Open(QStringLiteral("Action_HardSubTitle"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(w->editor().DoNotClose, quintptr(form.data()));
    EXPECT_TRUE(form->CmdWindowMemo->toPlainText().isEmpty()) << "override codes work in an ASS script";
    EXPECT_TRUE(form->VideoFileNameEdit->isVisible());
    EXPECT_FALSE(form->PixelComboBox->isVisible());
    // Items the installed ffmpeg lacks cannot be chosen ("默认" always can).
    auto* model = qobject_cast<QStandardItemModel*>(form->EncodersComboBox->model());
    ASSERT_NE(model, nullptr);
    const QSet<QString> installed = ProbeFfmpegEncoders(w->editor().Paths.ffmpegExe);
    ASSERT_TRUE(installed.contains(QStringLiteral("libx264")));
    for (int i = 0; i < model->rowCount(); ++i) {
        const QString name = FfmpegEncoderItems().at(i).Encoder;
        EXPECT_EQ(model->item(i)->isEnabled(), name.isEmpty() || installed.contains(name)) << i;
    }

    form->VideoFileNameEdit->setText(clip);
    Q_EMIT form->VideoFileNameEdit->editingFinished();
    EXPECT_TRUE(form->SourceInfoPanel->text().contains(QStringLiteral("160x120")));
    const QString output = files.filePath(QStringLiteral("-burned 'out'.mp4"));
    form->OutFileNameEdit->setText(output);
    form->EncodersComboBox->setCurrentIndex(1);

    ScriptedMsgBox boxes({IDOK});
    form->OKButton->click();
    ASSERT_TRUE(RunUntil([&] { return form.isNull(); })) << "the job did not end";
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].caption, QString::fromUtf8("用当前字幕在源视频中生成硬字幕"));
    EXPECT_TRUE(boxes.shown()[0].text.contains(QString::fromUtf8("操作结束！"))) << boxes.shown()[0].text.toStdString();
    EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("video:"))) << boxes.shown()[0].text.toStdString();
    const QString probed = Probe(output);
    EXPECT_TRUE(probed.startsWith(QStringLiteral("h264,160,120"))) << probed.toStdString();
    EXPECT_NEAR(probed.section(QLatin1Char(' '), -1).toDouble(), 2.0, 0.2) << probed.toStdString();
    // The window is gone with its subtitle file; the editor may close again.
    EXPECT_EQ(w->editor().DoNotClose, 0u);
    EXPECT_TRUE(QDir(w->editor().Paths.TempDir).entryList({QStringLiteral("SubTitle*")}).isEmpty());
}

TEST_F(FfmpegFormTest, AJobClosedMidwayIsInterrupted)
{
    // An hour of subtitle video: far longer than the test waits.
    Start("1:00:00.00");
    QPointer<TffmpegForm> form = Open(QStringLiteral("Action_PngSubTitle"));
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->VideoFileNameEdit->isVisible());
    EXPECT_EQ(form->PixelComboBox->currentText(), QStringLiteral("160x120")) << "the script's picture size";
    EXPECT_EQ(form->OutFileNameEdit->text(), files.filePath(QStringLiteral("one line.mov")));

    ScriptedMsgBox boxes({IDYES, IDOK});
    form->OKButton->click();
    ASSERT_TRUE(form->Running());
    ASSERT_TRUE(RunUntil([&] { return form->CmdWindowMemo->toPlainText().contains(QStringLiteral("frame=")); }));
    form->close();
    ASSERT_TRUE(RunUntil([&] { return form.isNull(); })) << "the job did not end";
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].text, QString::fromUtf8("正在导出视频文件，确定中止吗?"));
    EXPECT_EQ(boxes.shown()[1].text, QString::fromUtf8("导出字幕视频文件操作被中断！"));
    // ffmpeg closed the file it had begun.
    EXPECT_TRUE(Probe(files.filePath(QStringLiteral("one line.mov"))).startsWith(QStringLiteral("png,160,120")));
}

TEST_F(FfmpegFormTest, AJobEndingWhileTheCancelQuestionIsOpenClosesTheWindow)
{
    Start("0:00:01.80");
    QPointer<TffmpegForm> form = Open(QStringLiteral("Action_PngSubTitle"));
    ASSERT_NE(form, nullptr);
    const QString question = QString::fromUtf8("正在导出视频文件，确定中止吗?");
    QStringList shown;
    // The question stays unanswered until the job has ended and reported.
    const MsgBoxHandler previous = SetMsgBoxHandler([&](QObject*, const QString&, int, const QString& Text) {
        shown << Text;
        if (Text != question)
            return int(IDOK);
        RunUntil([&] { return shown.size() > 1; });
        return int(IDNO);
    });
    form->OKButton->click();
    ASSERT_TRUE(form->Running());
    form->CancelButton->click();
    const bool closed = RunUntil([&] { return form.isNull(); });
    SetMsgBoxHandler(previous);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], question);
    EXPECT_TRUE(closed) << "the window outlived its job";
    EXPECT_EQ(w->editor().DoNotClose, 0u);
    w->editor().Actions.Update(QStringLiteral("Action_Open"));
    EXPECT_TRUE(w->editor().Actions.Find(QStringLiteral("Action_Open"))->Enabled);
}

TEST_F(FfmpegFormTest, AJobEndingTakesTheUnansweredCancelQuestionAway)
{
    Start("0:00:01.80");
    QPointer<TffmpegForm> form = Open(QStringLiteral("Action_PngSubTitle"));
    ASSERT_NE(form, nullptr);
    const QString question = QString::fromUtf8("正在导出视频文件，确定中止吗?");
    QStringList reports;
    bool questionOpenAtReport = false;
    // The question is a real box nobody answers; the report is answered.
    const MsgBoxHandler previous = SetMsgBoxHandler([&](QObject* Owner, const QString& Caption, int Flags,
                                                        const QString& Text) {
        if (Text == question)
            return ShowMessageBox(Owner, Caption, Flags, Text);
        reports << Text;
        for (QMessageBox* box : form->findChildren<QMessageBox*>()) {
            if (box->isVisible()) {
                questionOpenAtReport = true;
                box->reject(); // so that the test ends either way
            }
        }
        return int(IDOK);
    });
    form->OKButton->click();
    ASSERT_TRUE(form->Running());
    form->CancelButton->click(); // returns once the question has gone
    const bool closed = RunUntil([&] { return form.isNull(); });
    SetMsgBoxHandler(previous);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains(QString::fromUtf8("操作结束！"))) << reports[0].toStdString();
    EXPECT_FALSE(questionOpenAtReport) << "the question outlived the job";
    EXPECT_TRUE(closed) << "the window outlived its job";
    EXPECT_EQ(w->editor().DoNotClose, 0u);
    w->editor().Actions.Update(QStringLiteral("Action_Open"));
    EXPECT_TRUE(w->editor().Actions.Find(QStringLiteral("Action_Open"))->Enabled);
    Settle();
    QMenu* file = w->menu(QStringLiteral("FileAdvMenu"));
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->menuAction()->isEnabled());
}

// A stand-in for an ffmpeg whose encoder cannot open (as ffmpeg 5.1 on a
// machine without the graphics card): it creates the output empty, says why
// and fails; it offers no encoders.
const QByteArray kFfmpegWithoutItsEncoder = R"(#!/bin/sh
for a; do case "$a" in file:*) out=${a#file:};; esac; done
[ -n "$out" ] || exit 0
: > "$out"
cat >&2 <<'END'
Stream mapping:
  Stream #0:0 -> #0:0 (wrapped_avframe (native) -> h264 (h264_nvenc))
Press [q] to stop, [?] for help
[h264_nvenc @ 0x55a27d04f380] Cannot load libcuda.so.1
Error initializing output stream 0:0 -- Error while opening encoder for output stream #0:0 - maybe incorrect parameters such as bit_rate, rate, width or height
[aac @ 0x555baea269c0] Qavg: 100.342
[aac @ 0x555baea269c0] 2 frames left in the queue on closing
Conversion failed!
END
exit 1
)";

TEST_F(FfmpegFormTest, AJobWhoseEncoderCannotOpenLeavesNoFileAndSaysWhy)
{
    Start("0:00:01.80");
    ASSERT_NO_FATAL_FAILURE(UseStandInFfmpeg(kFfmpegWithoutItsEncoder));
    QPointer<TffmpegForm> form = Open(QStringLiteral("Action_PngSubTitle"));
    ASSERT_NE(form, nullptr);
    const QString output = form->OutFileNameEdit->text();

    ScriptedMsgBox boxes({IDOK});
    form->OKButton->click();
    ASSERT_TRUE(RunUntil([&] { return form.isNull(); })) << "the job did not end";
    ASSERT_EQ(boxes.shown().size(), 1u);
    const QString text = boxes.shown()[0].text;
    EXPECT_TRUE(text.startsWith(QString::fromUtf8("导出字幕视频文件失败：无法打开视频编码器 h264_nvenc："))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("\r\n未完成的导出文件已删除。\r\n"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QString::fromUtf8("操作结束"))) << text.toStdString();
    // ffmpeg's own words stay, as the detail below.
    EXPECT_TRUE(text.endsWith(QString::fromUtf8("ffmpeg 的信息：\r\n[h264_nvenc @ 0x55a27d04f380] Cannot load libcuda.so.1\r\n"
                                                "Error initializing output stream 0:0 -- Error while opening encoder "
                                                "for output stream #0:0 - maybe incorrect parameters such as bit_rate, "
                                                "rate, width or height\r\nConversion failed!")))
        << text.toStdString();
    EXPECT_EQ(boxes.shown()[0].flags & 0xF0, int(MB_ICONERROR));
    EXPECT_FALSE(QFileInfo::exists(output)) << "the empty output is left behind";
}

// A stand-in for an ffmpeg that notes a job it was given beside itself.
const QByteArray kFfmpegThatNotesAJob = R"(#!/bin/sh
for a; do case "$a" in file:*) : > "${0%/*}/ran";; esac; done
exit 1
)";

// The subtitle file ffmpeg is to read cannot be written (its folder is
// gone): the save's box says why, and that is all; ffmpeg neither runs nor
// is reported as having run, and the window stays as it was for another try.
TEST_F(FfmpegFormTest, ASubtitleFileThatCannotBeWrittenIsToldOnceAndFfmpegDoesNotRun)
{
    Start("0:00:01.80");
    ASSERT_NO_FATAL_FAILURE(UseStandInFfmpeg(kFfmpegThatNotesAJob));
    QPointer<TffmpegForm> form = Open(QStringLiteral("Action_PngSubTitle"));
    ASSERT_NE(form, nullptr);
    const QString gone = files.filePath(QStringLiteral("gone"));
    w->editor().Paths.TempDir = gone;

    ScriptedMsgBox boxes({IDOK, IDOK});
    form->OKButton->click();
    Settle();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].caption, QString::fromUtf8("文件保存错误"));
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(ShortenPath(gone + QStringLiteral("/SubTitle"))))
        << boxes.shown()[0].text.toStdString();
    EXPECT_TRUE(boxes.shown()[0].text.endsWith(QLatin1Char(':') + SystemErrorText(ENOENT)))
        << boxes.shown()[0].text.toStdString();
    ASSERT_FALSE(form.isNull());
    EXPECT_FALSE(form->Running());
    EXPECT_TRUE(form->OKButton->isEnabled());
    EXPECT_FALSE(QFileInfo::exists(files.filePath(QStringLiteral("ran"))));
    form->close();
    EXPECT_TRUE(RunUntil([&] { return form.isNull(); }));
}

// A stand-in for an ffmpeg that reports its progress with a speed, then
// its closing summary, which has none.
const QByteArray kFfmpegWithASpeed = R"(#!/bin/sh
for a; do case "$a" in file:*) out=${a#file:};; esac; done
[ -n "$out" ] || exit 0
: > "$out"
printf 'frame=   10 fps=0.0 q=-0.0 size=       0kB time=00:00:01.00 bitrate=N/A speed=0.5x    \n' >&2
printf 'video:10kB audio:0kB subtitle:0kB other streams:0kB global headers:0kB muxing overhead: 1.0%%\n' >&2
exit 0
)";

TEST_F(FfmpegFormTest, TheRemainingTimeKeepsTheLastEstimateToTheEnd)
{
    // The job is two seconds long (the line's end and half a second).
    Start("0:00:01.80");
    ASSERT_NO_FATAL_FAILURE(UseStandInFfmpeg(kFfmpegWithASpeed));
    QPointer<TffmpegForm> form = Open(QStringLiteral("Action_PngSubTitle"));
    ASSERT_NE(form, nullptr);

    QString shownAtTheEnd;
    const MsgBoxHandler previous = SetMsgBoxHandler([&](QObject*, const QString&, int, const QString&) {
        if (form)
            shownAtTheEnd = form->VideoSizePanel->text();
        return int(IDOK);
    });
    form->OKButton->click();
    const bool ended = RunUntil([&] { return form.isNull(); });
    SetMsgBoxHandler(previous);
    ASSERT_TRUE(ended) << "the job did not end";
    // One second left at half the speed of playing: two seconds.
    EXPECT_TRUE(shownAtTheEnd.endsWith(QString::fromUtf8("剩余时间：00:00:02"))) << shownAtTheEnd.toStdString();
}

TEST_F(FfmpegFormTest, AnSrtWithOverrideCodesGetsTheTip)
{
    const QString srt = files.filePath(QStringLiteral("tagged.srt"));
    ASSERT_TRUE(testsupport::WriteBytes(srt, "1\r\n00:00:01,000 --> 00:00:02,000\r\n{\\b1}bold{\\b0}\r\n\r\n"));
    w = testsupport::StartMainForm({QStringLiteral("lumetra"), srt});
    Settle();
    QPointer<TffmpegForm> form = Open(QStringLiteral("Action_HardSubTitle"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->CmdWindowMemo->toPlainText().split(QLatin1Char('\n')),
              QString::fromUtf8("　　提示：\n"
                                "　　　　　当前字幕文件为含有字幕风格覆盖代码的 SRT 字幕。\n"
                                "　　　　　这些风格覆盖代码不能作用于导出视频中的字幕（等同于无风格覆盖代码）。\n"
                                "　　　　　要导出具有特效风格的视频字幕需将当前字幕另存为 ASS 或 SSA 字幕。")
                  .split(QLatin1Char('\n')));
    form->close();
    EXPECT_TRUE(RunUntil([&] { return form.isNull(); }));
}

TEST_F(FfmpegFormTest, ChecksAndThePictureSize)
{
    Start("0:00:01.80");
    QPointer<TffmpegForm> form = Open(QStringLiteral("Action_PngSubTitle"));
    ASSERT_NE(form, nullptr);
    // A second tool command brings the open window forward instead.
    w->action(QStringLiteral("Action_HardSubTitle"))->trigger();
    Settle();
    EXPECT_EQ(w->findChildren<TffmpegForm*>().size(), 1);

    form->activateWindow();
    QLineEdit* size = form->PixelComboBox->lineEdit();
    size->clear();
    size->setFocus();
    QTest::keyClicks(size, QStringLiteral("1920X1080x"));
    EXPECT_EQ(form->PixelComboBox->currentText(), QStringLiteral("1920x1080"));
    size->setText(QStringLiteral("640"));
    Q_EMIT size->editingFinished();
    EXPECT_EQ(form->PixelComboBox->currentText(), QStringLiteral("1920x1080"));

    // An output in a folder that is not there is refused; the window stays.
    form->OutFileNameEdit->setText(files.filePath(QStringLiteral("none/out.mov")));
    ScriptedMsgBox boxes({IDOK});
    form->OKButton->click();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].caption, QString::fromUtf8("错误"));
    EXPECT_EQ(boxes.shown()[0].text, QString::fromUtf8("导出文件夹不存在！"));
    EXPECT_FALSE(form->Running());
    // A picture size that is no size is refused before ffmpeg is asked.
    form->OutFileNameEdit->setText(files.filePath(QStringLiteral("out.mov")));
    form->PixelComboBox->setEditText(QStringLiteral("64x48;junk"));
    form->OKButton->click();
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[1].caption, QString::fromUtf8("错误"));
    EXPECT_EQ(boxes.shown()[1].text,
              QString::fromUtf8("视频分辨率无效：64x48;junk\r\n应为“宽x高”，宽和高为正整数，例如 1920x1080"));
    EXPECT_FALSE(form->Running());
    EXPECT_FALSE(QFile::exists(files.filePath(QStringLiteral("out.mov"))));
    // The choices are kept for the next time.
    form->OnlyChangeCodeCheckBox->setChecked(true);
    form->EncodersComboBox->setCurrentIndex(9);
    form->close();
    EXPECT_TRUE(RunUntil([&] { return form.isNull(); }));
    FfmpegJobParams kept;
    kept.Load();
    EXPECT_TRUE(kept.OnlyConversion);
    EXPECT_EQ(kept.OutEncoder, 9);
}

} // namespace
