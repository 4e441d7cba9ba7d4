// The style editor previews on the film: a script beside a generated clip,
// the editor opened on it, a style no entry uses made red and larger and
// applied (the current entry is lent to it), then the preview button opens
// the clip in the play tab and the entry shows in red; closing the editor
// puts the entry back and the film shows it white again.
#include "PlayWindowSupport.h"

#include "common/TestSupport.h"
#include "core/MsgBox.h"
#include "editor/Settings.h"
#include "editor/Editor.h"
#include "editor/FileCommands.h"
#include "editor/PlayerControl.h"
#include "ui/player/PlayTab.h"
#include "ui/script/StyleEditForm.h"
#include "ui/shell/MainForm.h"
#include "ui/shell/Program.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

const char kScript[] =
    "[Script Info]\r\nScriptType: v4.00+\r\nPlayResX: 320\r\nPlayResY: 240\r\n\r\n"
    "[V4+ Styles]\r\n"
    "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, Italic, "
    "Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, "
    "MarginR, MarginV, Encoding\r\n"
    "Style: Default,DejaVu Sans,36,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,-1,0,0,0,100,100,0,0,1,1,0,2,10,"
    "10,20,1\r\n"
    "Style: Spare,DejaVu Sans,36,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,-1,0,0,0,100,100,0,0,1,1,0,2,10,10,"
    "20,1\r\n\r\n"
    "[Events]\r\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n"
    "Dialogue: 0,0:00:00.00,0:00:09.00,Default,,0,0,0,,HELLO\r\n";

// The picture of the film inside the video window: mpv keeps the clip's
// 4:3 shape, centred.
QImage FilmShot(QWidget* Video)
{
    const QPoint at = Video->mapToGlobal(QPoint(0, 0));
    const QImage shot =
        QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), Video->width(), Video->height()).toImage();
    const int filmWidth = qMin(shot.width(), shot.height() * 4 / 3);
    return shot.copy((shot.width() - filmWidth) / 2, 0, filmWidth, shot.height());
}

// Looks again until Seen holds for the film's lower half.
QImage WaitForFilm(QWidget* Video, const std::function<bool(const QImage&)>& Seen)
{
    QImage lower;
    for (QDeadlineTimer until(testsupport::kPatientWaitMs); !until.hasExpired();) {
        QTest::qWait(200);
        const QImage film = FilmShot(Video);
        lower = film.copy(0, film.height() / 2, film.width(), film.height() / 2);
        if (Seen(lower))
            break;
    }
    return lower;
}

const QRgb kRed = qRgb(0xFF, 0, 0);
const QRgb kWhite = qRgb(0xFF, 0xFF, 0xFF);

TEST(StylePreview, AChangedStyleLentToTheEntryShowsOnTheFilmUntilTheEditorCloses)
{
    NEED_PLAYER()

    QTemporaryDir dir;
    ASSERT_TRUE(MakeClip(ffmpeg, dir.filePath(QStringLiteral("film.mp4")), 10));
    const QString script = dir.filePath(QStringLiteral("film.ass"));
    ASSERT_TRUE(testsupport::WriteBytes(script, kScript));

    const std::unique_ptr<TMainForm> formOwner = ComposeProgram(testsupport::TestWorld());

    TMainForm& form = *formOwner;
    form.move(0, 0);
    form.resize(720, 760);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    Editor& ed = form.editor();
    ASSERT_TRUE(OpenSourceFile(ed, script, 0, 0, -1));
    ed.Paths.MPlayerCommand = mpv;
    // The film plays in the play tab, whatever an earlier run left stored.
    ed.Settings.VideoFormShow = false;
    ed.Doc.Selection.SetItemIndex(0);
    PlayTab* tab = form.playTab();
    tab->ChooseFile = [](const QString&, const QString&, const QString&) {
        ADD_FAILURE() << "the film beside the script is the preview film";
        return QString();
    };

    ASSERT_TRUE(ed.Actions.Execute(QStringLiteral("Action_ScriptCmd")));
    QPointer<TStyleEditForm> editor = form.findChild<TStyleEditForm*>();
    ASSERT_TRUE(editor);
    // At the right edge of the screen, clear of the film in the middle of
    // the play tab.
    editor->move(QGuiApplication::primaryScreen()->geometry().width() - editor->frameGeometry().width(), 0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.data()));

    // The spare style is used by no entry: red and larger, applied.
    const int spare = editor->NameListComboBox->findText(QStringLiteral("Spare"));
    ASSERT_GE(spare, 0);
    editor->NameListComboBox->setCurrentIndex(spare);
    Q_EMIT editor->NameListComboBox->activated(spare);
    ASSERT_TRUE(editor->Controller().StyleNoUse());
    TStyle red = editor->Controller().Shown().Style;
    red.PrimaryColour = 0x0000FF;
    editor->Controller().SetValues(red);
    editor->FontsizeComboBox->setCurrentText(QStringLiteral("48"));
    QTest::mouseClick(editor->AppllyButton, Qt::LeftButton);
    EXPECT_FALSE(form.PlayerWindowOpen());
    // The lent entry uses the style now.
    ASSERT_TRUE(editor->DisplayButton->isEnabled());

    // The preview opens the film and shows the entry in the changed style.
    QTest::mouseClick(editor->DisplayButton, Qt::LeftButton);
    ASSERT_TRUE(WaitForFilmOpen(*tab));
    EXPECT_TRUE(editor->isVisible());
    QWidget* video = tab->VideoWindow();
    ASSERT_NE(video, nullptr);
    QImage lower = WaitForFilm(video, [](const QImage& L) { return ShareOf(L, kRed, 60) > 0.004; });
    const QString hold = qEnvironmentVariable("LUMETRA_STYLEPREVIEW_HOLD_MS");
    if (!hold.isEmpty())
        QTest::qWait(hold.toInt());
    EXPECT_GT(ShareOf(lower, kRed, 60), 0.004) << "red subtitle text on the film";
    EXPECT_LT(ShareOf(lower, kWhite, 40), 0.0005) << "no white text left";
    EXPECT_EQ(ShareOf(FilmShot(video).copy(0, 0, video->width(), video->height() / 3), kRed, 60), 0.0);

    // With the player open, Apply previews at once: green now.
    TStyle green = editor->Controller().Shown().Style;
    green.PrimaryColour = 0x00FF00;
    editor->Controller().SetValues(green);
    QTest::mouseClick(editor->AppllyButton, Qt::LeftButton);
    lower = WaitForFilm(video, [](const QImage& L) { return ShareOf(L, qRgb(0, 0xFF, 0), 60) > 0.004; });
    EXPECT_GT(ShareOf(lower, qRgb(0, 0xFF, 0), 60), 0.004) << "green subtitle text on the film";
    EXPECT_LT(ShareOf(lower, kRed, 60), 0.0005);

    // Closing the editor puts the entry back: the film shows it white again.
    QTest::mouseClick(editor->CancelButton, Qt::LeftButton);
    QTest::qWait(50);
    EXPECT_FALSE(editor);
    lower = WaitForFilm(video, [](const QImage& L) { return ShareOf(L, kWhite, 40) > 0.004; });
    EXPECT_GT(ShareOf(lower, kWhite, 40), 0.004) << "the entry's own style again";
    EXPECT_LT(ShareOf(lower, kRed, 60), 0.0005);

    ASSERT_TRUE(ed.Actions.Execute(QStringLiteral("Action_Play")));
    EXPECT_FALSE(form.PlayerWindowOpen());
    // The window closes without asking about the changed style.
    ed.Doc.ModifySaved = true;
    ed.Doc.SourceSaved = true;
}

TEST(StylePreview, WithoutAFilmBesideTheScriptThePreviewVideoIsMadeOrAskedFor)
{
    NEED_PLAYER()

    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("alone.ass"));
    ASSERT_TRUE(testsupport::WriteBytes(script, kScript));
    const std::unique_ptr<TMainForm> formOwner = ComposeProgram(testsupport::TestWorld());
    TMainForm& form = *formOwner;
    form.resize(720, 760);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    Editor& ed = form.editor();
    ASSERT_TRUE(OpenSourceFile(ed, script, 0, 0, -1));
    ed.Paths.MPlayerCommand = mpv;
    ed.Settings.VideoFormShow = false;
    ed.Settings.PreviewFileName = dir.filePath(QStringLiteral("gone.mp4"));
    ed.Paths.DefaultPreviewFileName = dir.filePath(QStringLiteral("preview/blank.mp4"));
    ed.Settings.DefaultPreview = TPreViewVideo{1, QStringLiteral("320x240"), QStringLiteral("2.000"), 0x404040};
    PlayTab* tab = form.playTab();
    QString asked;
    tab->ChooseFile = [&](const QString& Title, const QString&, const QString&) {
        asked = Title;
        return QString();
    };

    // The blank video cannot be made: the user is asked for one; cancelled,
    // nothing plays and the stored name stays.
    ed.Paths.ffmpegExe.clear();
    {
        testsupport::ScriptedMsgBox boxes({IDOK});
        EXPECT_FALSE(tab->OpenMediaFile(QString::fromLatin1(kPreviewMarker), false));
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_TRUE(boxes.shown().front().text.startsWith(QStringLiteral("生成空白预览视频失败！")));
    }
    EXPECT_EQ(asked, QStringLiteral("指定预览影片"));
    EXPECT_FALSE(form.PlayerWindowOpen());
    EXPECT_EQ(ed.Settings.PreviewFileName, dir.filePath(QStringLiteral("gone.mp4")));

    // Made with the default look, it becomes the preview video and plays.
    asked.clear();
    ed.Paths.ffmpegExe = ffmpeg;
    ASSERT_TRUE(tab->OpenMediaFile(QString::fromLatin1(kPreviewMarker), false));
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(WaitForFilmOpen(*tab));
    EXPECT_EQ(ed.Settings.PreviewFileName, ed.Paths.DefaultPreviewFileName);
    EXPECT_EQ(ed.PlayMedia.FullFileName, ed.Paths.DefaultPreviewFileName);
    tab->MPCClose(false);
    EXPECT_FALSE(form.PlayerWindowOpen());
    ed.Doc.ModifySaved = true;
}

} // namespace
