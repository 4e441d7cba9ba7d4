// Tools beside a playing film that is not named after the script: the
// script-head editor takes the film's size from the player without asking
// for a file, and the Effect editor's preview shows the current entry's
// first frame.
#include "PlayWindowSupport.h"

#include "common/TestSupport.h"
#include "core/TimeCode.h"
#include "editor/Editor.h"
#include "editor/FileCommands.h"
#include "editor/PlayerControl.h"
#include "editor/Settings.h"
#include "ui/player/PlayTab.h"
#include "ui/script/EffectForm.h"
#include "ui/script/ScriptHeadForms.h"
#include "ui/shell/MainForm.h"
#include "ui/shell/Program.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The script's 384x288 differs from the 320x240 expected later, so a size left over from the
// script cannot pass for the film's. The entries start at 1 s and 5 s, far enough apart for the
// play position to tell which one is previewed.
const char kFilmScript[] =
    "[Script Info]\r\nScriptType: v4.00+\r\nPlayResX: 384\r\nPlayResY: 288\r\n\r\n"
    "[Events]\r\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n"
    "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,first\r\n"
    "Dialogue: 0,0:00:05.00,0:00:07.00,Default,,0,0,0,,second\r\n";

TEST(ToolsBesideTheFilm, TheScriptHeadTakesThePlayingFilmsSizeAndTheEffectPreviewShowsTheEntry)
{
    // The names mpv and ffmpeg used below come from this macro.
    NEED_PLAYER()

    QTemporaryDir dir;
    const QString clip = dir.filePath(QStringLiteral("other.mp4"));
    // Ten seconds of film, so the second entry, at 5 to 7 s, lies inside it.
    ASSERT_TRUE(MakeClip(ffmpeg, clip, 10));
    const QString script = dir.filePath(QStringLiteral("head.ass"));
    ASSERT_TRUE(testsupport::WriteBytes(script, kFilmScript));

    // Declared after dir, so the window is destroyed before the temporary folder is removed.
    const std::unique_ptr<TMainForm> formOwner = ComposeProgram(testsupport::TestWorld());
    TMainForm& form = *formOwner;
    form.resize(1000, 760);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    Editor& ed = form.editor();
    ASSERT_TRUE(OpenSourceFile(ed, script, 0, 0, -1));
    ed.Paths.MPlayerCommand = mpv;
    ed.Settings.VideoFormShow = false;
    PlayTab* tab = form.playTab();
    // No film bears the script's name: the user picks this one.
    tab->ChooseFile = [&clip](const QString&, const QString&, const QString&) { return clip; };
    ASSERT_TRUE(ed.Actions.Execute(QStringLiteral("Action_Play")));
    ASSERT_TRUE(WaitForFilmOpen(*tab));

    // 与视频文件相同: the playing film's size, no file asked for.
    int asked = 0;
    QString shownSize;
    bool looked = false;
    // Queued before the action because Execute runs the dialog's own event loop and returns only
    // after it closes; the lambda has to work the dialog from inside that loop.
    QTimer::singleShot(0, &form, [&] {
        auto* head = form.findChild<TScriptEdiTForm*>();
        // A failure here leaves only the lambda, with looked still false.
        ASSERT_NE(head, nullptr);
        looked = true;
        // Queued before the click: a file dialog would block inside click(), and this timer would
        // then fire in its loop, count it and dismiss it. With no file dialog the cast gives null
        // and asked stays 0.
        QTimer::singleShot(0, [&asked] {
            if (auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                ++asked;
                files->reject();
            }
        });
        head->GetResButton->click();
        shownSize = head->MeasurePixelComboBox->currentText();
        head->CancelButton->click();
    });
    ASSERT_TRUE(ed.Actions.Execute(QStringLiteral("Action_ScriptEdit")));
    EXPECT_TRUE(looked);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(shownSize, QStringLiteral("320x240"));

    // 效果预览 on the second entry: the film stands at its start.
    ed.Doc.Selection.SetItemIndex(1);
    QTest::qWait(50);
    // Here the form is still open when Execute returns, so it can be looked up and clicked
    // directly.
    ASSERT_TRUE(ed.Actions.Execute(QStringLiteral("Action_Effect")));
    QPointer<TEffecTForm> effect = form.findChild<TEffecTForm*>();
    ASSERT_TRUE(effect);
    auto* preview = effect->findChild<QPushButton*>(QStringLiteral("DisplayButton"));
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->text(), QStringLiteral("效果预览(&D)"));
    QTest::mouseClick(preview, Qt::LeftButton);
    PlayerControl& pc = PlayerControlOf(ed);
    qint64 at = 0;
    for (QDeadlineTimer until(testsupport::kPatientWaitMs); !until.hasExpired();) {
        QTest::qWait(50);
        at = TimeStrToMs(pc.TimeString());
        // The second entry starts at 5000 ms; the range allows 200 ms before it and 400 ms after.
        // On a timeout, at keeps the last reading for the checks below.
        if (at >= 4800 && at <= 5400)
            break;
    }
    EXPECT_GE(at, 4800);
    EXPECT_LE(at, 5400);
    QTest::mouseClick(effect->CancelButton, Qt::LeftButton);

    // With the film open, the same action closes the player.
    ASSERT_TRUE(ed.Actions.Execute(QStringLiteral("Action_Play")));
    EXPECT_TRUE(WaitForPlayerGone(*tab));
    ed.Doc.ModifySaved = true;
    ed.Doc.SourceSaved = true;
}

} // namespace
