// The DV time-code dialog in the program as composed: opened from the file
// menu, it takes dropped clips and the videos of a folder (a link cycle in
// it ends), and writes SRT and ASS time-code files, the ASS ones on the
// document's style and override block.
#include "ui/player/DVTimeForm.h"

#include "common/MainFormSupport.h"
#include "common/MediaClip.h"
#include "common/TestSupport.h"
#include "core/MsgBox.h"
#include "core/TextFile.h"
#include "editor/Editor.h"
#include "platform/Registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

using testsupport::ScriptedMsgBox;
using testsupport::Settle;

namespace {

// Drives the dialog through a real main window and judges it by its message boxes, its widgets and
// the files it leaves on disk. The fixture prepares clips with a fixed modification time and opens
// this script as the document, then each test passes its steps to a helper that runs them while
// the modal dialog is up. Generated files are read back only after the dialog has closed. The
// picture size, the style Clock and the leading override block below are what the ASS output is
// later compared with, so a change here needs the same change there.
const QByteArray kAss =
    "[Script Info]\r\nScriptType: v4.00+\r\nPlayResX: 640\r\nPlayResY: 360\r\n\r\n"
    "[V4+ Styles]\r\nFormat: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, "
    "Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, "
    "MarginL, MarginR, MarginV, Encoding\r\n"
    "Style: Clock,Arial,20,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,2,3,10,10,10,1\r\n"
    "\r\n[Events]\r\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n"
    "Dialogue: 0,0:00:01.00,0:00:02.00,Clock,,0,0,0,,{\\an9\\fs16}corner\r\n";

// gtest builds a fresh fixture for each test, so the temporary folders, settings and main window
// are not shared between tests. Settings do carry over between two dialogs opened within one test.
class DVTimeFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString why;
        for (const char* name : {"day one.mp4", "day2.mp4"}) {
            const QString clip =
                testsupport::MakeMediaFile(files.path(), QString::fromUtf8(name), testsupport::kClipInputs, &why);
            // A skip or a fatal failure here returns from SetUp, and gtest then does not run the
            // test body, so no test meets a null w.
            if (clip.isEmpty())
                GTEST_SKIP() << why.toStdString();
            // setFileTime works only on an open file, hence the ReadWrite open before it.
            QFile f(clip);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            // The time codes checked later depend on this value: the first caption is expected at
            // 10:00:09, one second before the 10:00:10 set here.
            ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2024, 5, 1), QTime(10, 0, 10)), QFileDevice::FileModificationTime));
            clips << clip;
        }
        const QString ass = files.filePath(QStringLiteral("clock.ass"));
        ASSERT_TRUE(testsupport::WriteBytes(ass, kAss));
        w = testsupport::StartMainForm({QStringLiteral("lumetra"), ass});
        Settle();
    }
    // Runs Act on the dialog opened from the file menu.
    void WithDialog(std::function<void(TDVTimeForm*)> Act)
    {
        QAction* a = w->action(QStringLiteral("Action_DVTimeSubtitle"));
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(w->menu(QStringLiteral("FileAdvMenu"))->actions().contains(a));
        w->editor().Actions.Update(QStringLiteral("Action_DVTimeSubtitle"));
        Settle();
        ASSERT_TRUE(a->isEnabled());
        EXPECT_EQ(a->text(), QString::fromUtf8("DV视频时间码..."));
        bool ran = false;
        // The callback has to be registered before the trigger, because trigger() does not return
        // until the modal dialog has closed.
        testsupport::WhenModal([&](QWidget* Modal) {
            auto* form = qobject_cast<TDVTimeForm*>(Modal);
            ASSERT_NE(form, nullptr);
            EXPECT_EQ(form->windowTitle(), QString::fromUtf8("生成DV时间码字幕文件"));
            // A failed ASSERT inside Act leaves only Act, so the dialog is still closed below and
            // the test does not hang in it.
            Act(form);
            ran = true;
            form->CloseButton->click();
        });
        a->trigger();
        // Catches the case where no dialog came up, in which none of the checks in Act would have
        // run.
        EXPECT_TRUE(ran);
    }
    static void Drop(QWidget* Target, const QStringList& Files)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& f : Files)
            urls << QUrl::fromLocalFile(f);
        data.setUrls(urls);
        const QPointF at(Target->width() / 2, Target->height() / 2);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers synchronously, so the mime data on the stack outlives both events.
        // The enter event goes first because a real drag must be accepted before it can drop.
        QApplication::sendEvent(Target, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Target, &drop);
        EXPECT_TRUE(drop.isAccepted());
    }

    QTemporaryDir config;
    // Declared after config, whose path it takes, and before w. Members are destroyed in reverse
    // order, so the window goes while the settings scope and both folders still exist.
    RegistryFolderScope store{config.path()};
    QTemporaryDir files;
    QStringList clips;
    std::unique_ptr<TMainForm> w;
};

TEST_F(DVTimeFormTest, DroppedClipsGetSrtAndAssFiles)
{
    ASSERT_TRUE(QDir(files.path()).mkdir(QStringLiteral("out")));
    const QString out = files.filePath(QStringLiteral("out"));
    WithDialog([&](TDVTimeForm* form) {
        // Nothing listed yet.
        {
            ScriptedMsgBox boxes({IDOK});
            form->OKButton->click();
            ASSERT_EQ(boxes.shown().size(), 1u);
            EXPECT_EQ(boxes.shown()[0].text, QString::fromUtf8("DV文件列表中无文件，请添加！"));
        }
        // Dropped from a file manager, one of them twice.
        Drop(form, clips);
        // Two clips plus a repeat of the first make three dropped paths but two rows, and the
        // group title must count the rows.
        Drop(form, {clips[0]});
        ASSERT_EQ(form->DVListBox->count(), 2) << "each file once";
        EXPECT_EQ(form->FilesGroupBox->title(), QString::fromUtf8(" DV视频文件列表(共2个) "));

        // SRT, UTF-8, into the folder.
        form->PathAdvDirectoryEdit->setText(out);
        form->TypeComboBox->setCurrentIndex(0);
        form->EncodeComboBox->setCurrentIndex(4);
        EXPECT_FALSE(form->ApplyStyleCheckBox->isVisible());
        {
            ScriptedMsgBox boxes({IDOK});
            form->OKButton->click();
            ASSERT_EQ(boxes.shown().size(), 1u);
            EXPECT_EQ(boxes.shown()[0].caption, QString::fromUtf8("生成DV时间码"));
            EXPECT_EQ(boxes.shown()[0].text, QString::fromUtf8("共生成了 2 个DV时间码字幕文件！"));
        }
        // ASS beside the videos, on the document's style with its override block.
        form->EqualPathCheckBox->setChecked(true);
        EXPECT_FALSE(form->PathAdvDirectoryEdit->isVisible());
        form->TypeComboBox->setCurrentIndex(1);
        EXPECT_TRUE(form->ApplyStyleCheckBox->isVisible());
        EXPECT_TRUE(form->ApplyStyleCheckBox->isEnabled()) << "the document is an ASS script";
        form->ApplyStyleCheckBox->setChecked(true);
        form->ApplyCmdCheckBox->setChecked(true);
        form->DoubleLineCheckBox->setChecked(true);
        form->EncodeComboBox->setCurrentIndex(3);
        // This script serves both runs below, one IDOK each, so shown() accumulates: the first
        // report is entry 0 and the cancelled run's is entry 1.
        ScriptedMsgBox boxes({IDOK, IDOK});
        form->OKButton->click();
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, QString::fromUtf8("共生成了 2 个DV时间码字幕文件！"));
        // Cancelled before the first file: the count says so.
        QTimer::singleShot(0, form->CancelButton, &QPushButton::click);
        form->OKButton->click();
        ASSERT_EQ(boxes.shown().size(), 2u);
        EXPECT_EQ(boxes.shown()[1].text, QString::fromUtf8("共生成了 0 个DV时间码字幕文件！"));
    });
    const QByteArray srt = testsupport::ReadBytes(out + QStringLiteral("/day one.srt"));
    // Starting with "1" also rules out a byte order mark under encoding index 4. Month and day
    // carry no leading zero, and each caption lasts one second.
    EXPECT_TRUE(srt.startsWith("1\r\n00:00:00,000 --> 00:00:01,000\r\n2024-5-1 10:00:09\r\n\r\n")) << srt.toStdString();
    EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("/day2.srt")));
    const QStringList ass =
        LoadTextLines(testsupport::ReadBytes(files.filePath(QStringLiteral("day2.ass"))), TextEncoding::Utf8Bom);
    EXPECT_TRUE(ass.contains(QStringLiteral("PlayResX: 640")));
    const QStringList first = ass.filter(QStringLiteral("Dialogue: 0,0:00:00.00,0:00:01.00,Clock,"));
    ASSERT_EQ(first.size(), 1) << ass.join(QLatin1Char('\n')).toStdString();
    // With the double-line box checked, \N parts date and time where the SRT has a blank.
    EXPECT_TRUE(first[0].endsWith(QStringLiteral(",,{\\an9\\fs16}2024-5-1\\N10:00:09"))) << first[0].toStdString();
    // The choices are kept for the next time.
    WithDialog([&](TDVTimeForm* form) {
        EXPECT_TRUE(form->EqualPathCheckBox->isChecked());
        EXPECT_EQ(form->TypeComboBox->currentIndex(), 1);
        EXPECT_TRUE(form->DoubleLineCheckBox->isChecked());
    });
}

TEST_F(DVTimeFormTest, AFolderWithALinkCycleIsSearched)
{
    QDir root(files.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("card/DCIM")));
    // The upper-case extension checks that the "*.mp4" filter ignores case.
    ASSERT_TRUE(QFile::copy(clips[0], root.filePath(QStringLiteral("card/DCIM/a.MP4"))));
    // Through the link the same clip is also reachable as card/DCIM/back/DCIM/a.MP4, and so on
    // without end. The search must finish and list it once, under its direct path.
    ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("card")), root.filePath(QStringLiteral("card/DCIM/back"))));
    WithDialog([&](TDVTimeForm* form) {
        form->SearchExtComboBox->setCurrentText(QStringLiteral("*.mp4"));
        QString title;
        // Takes the place of the folder picker, returning a fixed folder and recording the title
        // it was given.
        form->ChooseFolder = [&](const QString& Title) {
            title = Title;
            return root.filePath(QStringLiteral("card"));
        };
        ScriptedMsgBox boxes({IDOK});
        form->OpenPathButton->click();
        EXPECT_TRUE(title.contains(QString::fromUtf8("类型为“mp4”的文件"))) << title.toStdString();
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].caption, QString::fromUtf8("添加视频文件"));
        EXPECT_TRUE(boxes.shown()[0].text.startsWith(QString::fromUtf8("已将 "))) << boxes.shown()[0].text.toStdString();
        EXPECT_EQ(form->DVListBox->count(), 1);
        EXPECT_EQ(form->DVListBox->item(0)->text(), root.filePath(QStringLiteral("card/DCIM/a.MP4")));
        // With the search over by the time click() returns, the clear button must be showing and
        // the stop button hidden.
        EXPECT_TRUE(form->ClearButton->isVisible());
        EXPECT_FALSE(form->StopSearchButton->isVisible());
    });
}

} // namespace
