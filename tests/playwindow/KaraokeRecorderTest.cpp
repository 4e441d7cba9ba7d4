// The karaoke recorder on real mpv: chosen from the menu with no film
// playing, it opens the film of the document and plays the line; Insert
// pressed at three moments stamps the film's position at each press within
// one frame (measured against where mpv put the film: its answers over its
// channel around the press, or its last report carried on by the clock),
// Enter writes the three syllables with those durations in one undo step,
// and closing the window closes the film it opened. On an entry past the
// film's end the window comes whole before the film's range message. The
// calibration window's undo and redo buttons follow the main window's.
#include "PlayWindowSupport.h"

#include "commands/effects/KaraokeRecorder.h"
#include "common/TestSupport.h"
#include "core/EditLock.h"
#include "core/MsgBox.h"
#include "core/TimeCode.h"
#include "core/UndoRecorder.h"
#include "editor/Editor.h"
#include "editor/FileCommands.h"
#include "editor/PlayerControl.h"
#include "shell/ProgramSession.h"
#include "player/MpvPlayer.h"
#include "ui/effects/KalaOkForm.h"
#include "ui/player/PlayTab.h"
#include "ui/shell/EntryTextEdit.h"
#include "ui/shell/MainForm.h"
#include "ui/shell/Program.h"

#include <QAction>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// mpv's own play position in ms, asked over its command channel: where the
// film stood at some moment between the question and its answer. -1 when no
// answer.
qint64 MpvPosition(QLocalSocket& Channel)
{
    static int id = 9000;
    const int request = ++id;
    Channel.write(QJsonDocument(QJsonObject{{"command", QJsonArray{"get_property", "time-pos"}},
                                            {"request_id", request}})
                      .toJson(QJsonDocument::Compact) +
                  '\n');
    Channel.flush();
    for (QDeadlineTimer until(testsupport::kPatientWaitMs); !until.hasExpired();) {
        if (!Channel.canReadLine() && !Channel.waitForReadyRead(10))
            continue;
        while (Channel.canReadLine()) {
            const QJsonObject reply = QJsonDocument::fromJson(Channel.readLine()).object();
            if (reply.value(QStringLiteral("request_id")).toInt() != request)
                continue; // an event or another reply
            return qint64(reply.value(QStringLiteral("data")).toDouble() * 1000);
        }
    }
    return -1;
}

// The program composed and shown on the subtitle file Srt, with Mpv as its
// player and the film menu on; the first entry selected.
std::unique_ptr<TMainForm> ShowProgramOn(const QString& Srt, const QString& Mpv)
{
    std::unique_ptr<TMainForm> form = ComposeProgram(testsupport::TestWorld());
    form->resize(1000, 760);
    form->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    Editor& ed = form->editor();
    EXPECT_TRUE(OpenSourceFile(ed, Srt, 0, 0, -1));
    ed.Paths.MPlayerCommand = Mpv;
    form->session().VideoMenuEnabled = true;
    ed.Doc.Selection.SetSelected(0, true);
    return form;
}

// The recorder window, once Command (chosen as from the menu) has opened the
// film and the window; nullptr when it did not come.
TKalaOkForm* OpenRecorder(TMainForm& Form, const QString& Command)
{
    Form.IdlePass();
    QAction* action = Form.action(Command);
    EXPECT_TRUE(action && action->isEnabled()) << Command.toStdString();
    if (!action || !action->isEnabled())
        return nullptr;
    action->trigger();
    EXPECT_TRUE(WaitForFilmOpen(*Form.playTab()));
    TKalaOkForm* recorder = nullptr;
    for (QDeadlineTimer until(testsupport::kPatientWaitMs); !recorder && !until.hasExpired();) {
        QTest::qWait(20);
        recorder = Form.findChild<TKalaOkForm*>();
    }
    return recorder;
}

TEST(KaraokeRecorder, StampsThePositionOfEachKeyPressWithinAFrame)
{
    NEED_PLAYER()

    QTemporaryDir dir;
    // 25 frames a second: one frame is 40 ms.
    const QString clip = dir.filePath(QStringLiteral("song.mp4"));
    {
        QProcess make;
        make.start(ffmpeg, {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                            QStringLiteral("-i"), QStringLiteral("color=c=0x204080:s=320x240:d=8:r=25"),
                            QStringLiteral("-c:v"), QStringLiteral("mpeg4"), clip});
        ASSERT_TRUE(make.waitForFinished(testsupport::kPatientWaitMs) && make.exitCode() == 0);
    }
    const QString srt = dir.filePath(QStringLiteral("song.srt"));
    ASSERT_TRUE(testsupport::WriteBytes(srt, "1\r\n00:00:00,500 --> 00:00:07,000\r\n\xE4\xBD\xA0\xE5\xA5\xBD\xE5\x90\x97\r\n\r\n"));

    const std::unique_ptr<TMainForm> formOwner = ShowProgramOn(srt, mpv);
    TMainForm& form = *formOwner;
    Editor& ed = form.editor();
    PlayTab* tab = form.playTab();
    ASSERT_NE(tab, nullptr);

    // From the menu, with no film playing: the document's film opens.
    ASSERT_TRUE(form.menu(QStringLiteral("KalaOkStyleSub"))->actions().contains(form.action(QStringLiteral("Action_KalaOk"))));
    TKalaOkForm* recorder = OpenRecorder(form, QStringLiteral("Action_KalaOk"));
    ASSERT_NE(recorder, nullptr);
    EXPECT_EQ(recorder->windowTitle(), QStringLiteral("Karaoke演唱进度编辑"));
    EXPECT_EQ(recorder->TextEdit->text(), QStringLiteral("你好吗"));
    EXPECT_EQ(ed.DoNotClose, quintptr(recorder));
    EXPECT_TRUE(recorder->Recorder().FilmOpenedHere);

    QLocalSocket channel;
    channel.connectToServer(tab->Player()->ChannelPath());
    ASSERT_TRUE(channel.waitForConnected(testsupport::kPatientWaitMs));
    // mpv's last report of the play state to the program, and when it came.
    QElapsedTimer clock;
    clock.start();
    struct Report {
        quint32 State = 0;
        qint64 Ms = 0;
        qint64 At = 0;
    } last;
    QObject reports;
    QObject::connect(tab->Player(), &PlayerBackend::PlayStateObserved, &reports,
                     [&](quint32 State, qint64 Ms) { last = {State, Ms, clock.elapsed()}; });
    // Where that report puts the film now, carried on by the clock.
    const auto reported = [&] { return last.Ms + (last.State == kPlayStatePaused ? 0 : clock.elapsed() - last.At); };

    // The line plays from its start, as mpv reports it: until then the
    // program counts on from the seek and the play it sent, which a busy
    // mpv carries out late.
    PlayerControl& pc = PlayerControlOf(ed);
    const auto playsOn = [&] { return last.State == kPlayStatePlaying && last.Ms >= 700; };
    for (QDeadlineTimer until(testsupport::kPatientWaitMs);
         (pc.Position.Paused() || pc.Position.PositionMs() < 700 || !playsOn()) && !until.hasExpired();)
        QTest::qWait(20);
    ASSERT_FALSE(pc.Position.Paused());
    ASSERT_TRUE(playsOn());

    // Insert at three moments. The film stood at each press where mpv put
    // it: between what mpv answers just before and just after the press
    // (a busy machine may hold up the press and widen that span; a quiet one
    // keeps it to a few ms), or where mpv's last report, carried on by the
    // clock, puts it at the press. The two agree within a frame while mpv
    // keeps pace with the clock; kept from the processor by a busy machine,
    // mpv shows its frames late and then catches up (up to half a second
    // seen beside six busy loops a core), which the program, taking mpv's
    // word, cannot know at the press.
    struct Span {
        qint64 before;
        qint64 after;
    };
    QList<Span> film;
    recorder->activateWindow();
    recorder->TextEdit->setFocus();
    for (int k = 0; k < 3; ++k) {
        QTest::qWait(400 + 150 * k);
        const qint64 before = MpvPosition(channel);
        const qint64 reportedBefore = reported();
        QTest::keyClick(recorder->TextEdit, Qt::Key_Insert);
        const qint64 reportedAfter = reported();
        const qint64 after = MpvPosition(channel);
        ASSERT_GE(before, 0);
        ASSERT_GE(after, before);
        film << Span{qMin(before, reportedBefore), qMax(after, reportedAfter)};
    }
    const QStringList stamps = recorder->Recorder().TimeMaskList;
    ASSERT_EQ(stamps.size(), 4);
    // Each stamp is the film's position at its press, within a frame.
    for (int k = 0; k < 3; ++k) {
        const qint64 stamp = TimeStrToMs(stamps[k + 1]);
        EXPECT_GE(stamp, film[k].before - 40) << "stamp " << k + 1 << " " << stamps[k + 1].toStdString();
        EXPECT_LE(stamp, film[k].after + 40) << "stamp " << k + 1 << " " << stamps[k + 1].toStdString();
    }

    // Enter writes the three syllables, one undo step.
    const int depth = int(ed.Undo.UndoStackList.size());
    QTest::keyClick(recorder->TextEdit, Qt::Key_Return);
    const QString text = ed.Doc.Items()[0];
    const QRegularExpression syllables(QStringLiteral("^\\{\\\\K(\\d+)\\}你\\{\\\\K(\\d+)\\}好\\{\\\\K(\\d+)\\}吗$"));
    const QRegularExpressionMatch m = syllables.match(text);
    ASSERT_TRUE(m.hasMatch()) << text.toStdString();
    // Stamps counted in whole centiseconds from the first, rounded: the
    // syllables add up to the span of the presses.
    auto centis = [&](int k) { return (TimeStrToMs(stamps[k]) - TimeStrToMs(stamps[0]) + 5) / 10; };
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(m.captured(k + 1).toInt(), centis(k + 1) - centis(k)) << k;
    // Each syllable lasts as long as the film played between the presses,
    // within a frame at each end.
    for (int k = 1; k < 3; ++k) {
        const int lasts = m.captured(k + 1).toInt() * 10;
        EXPECT_GE(lasts, film[k].before - film[k - 1].after - 80) << k;
        EXPECT_LE(lasts, film[k].after - film[k - 1].before + 80) << k;
    }
    EXPECT_EQ(ed.Undo.UndoStackList.size(), depth + 1);

    // Closing the recorder closes the film it opened.
    recorder->close();
    QTest::qWait(50);
    EXPECT_EQ(form.findChild<TKalaOkForm*>(), nullptr);
    EXPECT_EQ(ed.DoNotClose, 0u);
    EXPECT_TRUE(WaitForPlayerGone(*tab));
    UnregisterOpenedFile(srt);
}

// The entry editor can still be typed in beside the recorder and the
// calibration window. Their work on the document starts as a command does:
// the typing lands first, once, as an undo step of its own beneath theirs,
// and typed into the recorder's own line it stays in the line written.
TEST(KaraokeRecorder, ItsWorkTakesWhatWasTypedInTheEntryEditorFirst)
{
    NEED_PLAYER()

    QTemporaryDir dir;
    const QString clip = dir.filePath(QStringLiteral("song.mp4"));
    ASSERT_TRUE(MakeClip(ffmpeg, clip, 8));
    const QString typed = QStringLiteral("zq");
    struct Case {
        const char* name;
        const char* command;
        int typedEntry; // the entry the editor shows while the user types
        std::function<void(TKalaOkForm&)> press;
        std::function<void(Editor&)> done;
    };
    const Case cases[] = {
        {"the recorder's write", "Action_KalaOk", 1,
         [](TKalaOkForm& R) { R.OkButton->click(); },
         [&](Editor& Ed) {
             EXPECT_EQ(Ed.Doc.Items()[0], QStringLiteral("{\\K250}你好吗")) << "the recorder's line, written";
             EXPECT_EQ(Ed.Doc.Items()[1], QStringLiteral("two") + typed);
         }},
        {"the recorder's write on the line it shows", "Action_KalaOk", 0,
         [&](TKalaOkForm& R) {
             // A stamp after the first character, then the line is written.
             R.activateWindow();
             QTest::keyClick(R.TextEdit, Qt::Key_Insert);
             ASSERT_FALSE(R.Recorder().TimeMaskList.value(1).isEmpty());
             R.OkButton->click();
             EXPECT_EQ(R.TextEdit->text(), QStringLiteral("你好吗") + typed) << "the recorder shows the entry";
         },
         [&](Editor& Ed) {
             const QString line = Ed.Doc.Items()[0];
             EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\{\\\\K\\d+\\}你\\{\\\\K\\d+\\}好吗") + typed + u'$')
                             .match(line)
                             .hasMatch())
                 << "the stamp and the typing, both: " << line.toStdString();
         }},
        {"the calibration window's apply", "Action_PlayLine", 0,
         [&](TKalaOkForm& R) {
             R.FromAdvTrackBarDropDown->setValue(500);
             ASSERT_TRUE(R.ExecButton->isEnabled());
             R.ExecButton->click();
             EXPECT_EQ(R.TextEdit->text(), QStringLiteral("你好吗") + typed) << "the window shows the entry";
         },
         [&](Editor& Ed) {
             EXPECT_EQ(Ed.Doc.TimeList()[0], QStringLiteral("00:00:01,000 --> 00:00:03,000"));
             EXPECT_EQ(Ed.Doc.Items()[0], QStringLiteral("你好吗") + typed);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString srt = dir.filePath(QStringLiteral("song.srt"));
        ASSERT_TRUE(testsupport::WriteBytes(srt, "1\r\n00:00:00,500 --> 00:00:03,000\r\n\xE4\xBD\xA0\xE5\xA5\xBD\xE5\x90\x97\r\n\r\n"
                                                 "2\r\n00:00:04,000 --> 00:00:07,000\r\ntwo\r\n"));
        const std::unique_ptr<TMainForm> formOwner = ShowProgramOn(srt, mpv);
        TMainForm& form = *formOwner;
        Editor& ed = form.editor();
        PlayTab* tab = form.playTab();
        ASSERT_NE(tab, nullptr);
        TKalaOkForm* recorder = OpenRecorder(form, QString::fromLatin1(c.command));
        ASSERT_NE(recorder, nullptr);

        // The user goes to the entry (the recorder stays on its own) and types.
        ed.Doc.Selection.SetItemIndex(c.typedEntry);
        auto* edit = form.findChild<EntryTextEdit*>(QStringLiteral("SubTitleRichEdit"));
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        edit->moveCursor(QTextCursor::End);
        const qsizetype depth = ed.Undo.UndoStackList.size();
        QTest::keyClicks(edit, typed);
        ASSERT_FALSE(ed.Doc.Items()[c.typedEntry].contains(typed)) << "the typing waits in the editor";
        c.press(*recorder);
        QStringList steps; // the new undo records' titles, the newest first
        for (qsizetype i = 0; i < ed.Undo.UndoStackList.size() - depth; ++i)
            steps << ed.Undo.UndoStackList[i].section(QChar(1), 0, 0);
        EXPECT_EQ(steps.count(kEditEntryUndoTitle), 1) << steps.join(u'|').toStdString();
        EXPECT_NE(steps.value(0), kEditEntryUndoTitle) << steps.join(u'|').toStdString();
        c.done(ed);

        recorder->close();
        EXPECT_TRUE(WaitForPlayerGone(*tab));
        ed.Doc.ModifySaved = true;
        UnregisterOpenedFile(srt);
    }
}

// The calibration window's undo and redo buttons are the main window's
// 撤销 and 重复: enabled as they are and named as they are, the step to take
// back or do again, as steps are made and taken back in the window.
TEST(KaraokeRecorder, TheCalibrationWindowsUndoAndRedoButtonsNameTheirStepsAsTheMainWindowDoes)
{
    NEED_PLAYER()

    QTemporaryDir dir;
    const QString clip = dir.filePath(QStringLiteral("song.mp4"));
    ASSERT_TRUE(MakeClip(ffmpeg, clip, 8));
    const QString srt = dir.filePath(QStringLiteral("song.srt"));
    ASSERT_TRUE(testsupport::WriteBytes(srt, "1\r\n00:00:00,500 --> 00:00:03,000\r\none\r\n\r\n"
                                             "2\r\n00:00:04,000 --> 00:00:07,000\r\ntwo\r\n"));
    const std::unique_ptr<TMainForm> formOwner = ShowProgramOn(srt, mpv);
    TMainForm& form = *formOwner;
    Editor& ed = form.editor();
    TKalaOkForm* window = OpenRecorder(form, QStringLiteral("Action_PlayLine"));
    ASSERT_NE(window, nullptr);
    QAction* undo = form.action(QStringLiteral("Action_Undo"));
    QAction* redo = form.action(QStringLiteral("Action_Redo"));
    ASSERT_TRUE(undo && redo);

    // Once the buttons stand as expected: each as its action in the main
    // window, and named as given.
    const auto expect = [&](const char* Moment, bool CanUndo, const QString& UndoHint, bool CanRedo,
                            const QString& RedoHint) {
        SCOPED_TRACE(Moment);
        (void)QTest::qWaitFor(
            [&] { return window->UndoButton->isEnabled() == CanUndo && window->RedoButton->isEnabled() == CanRedo; },
            testsupport::kPatientWaitMs);
        EXPECT_EQ(window->UndoButton->isEnabled(), CanUndo);
        EXPECT_EQ(window->RedoButton->isEnabled(), CanRedo);
        EXPECT_EQ(undo->isEnabled(), CanUndo);
        EXPECT_EQ(redo->isEnabled(), CanRedo);
        EXPECT_EQ(window->UndoButton->toolTip(), UndoHint);
        EXPECT_EQ(window->RedoButton->toolTip(), RedoHint);
        EXPECT_EQ(undo->toolTip(), UndoHint);
        EXPECT_EQ(redo->toolTip(), RedoHint);
    };
    const QString step = QStringLiteral("编辑本条字幕时间轴");
    expect("as the window opens", false, QStringLiteral("无法撤销"), false, QStringLiteral("无法重复"));
    window->FromAdvTrackBarDropDown->setValue(500);
    ASSERT_TRUE(window->ExecButton->isEnabled());
    QTest::mouseClick(window->ExecButton, Qt::LeftButton);
    EXPECT_EQ(ed.Doc.TimeList()[0], QStringLiteral("00:00:01,000 --> 00:00:03,000"));
    expect("after a calibration", true, QStringLiteral("撤销 ") + step, false, QStringLiteral("无法重复"));
    QTest::mouseClick(window->UndoButton, Qt::LeftButton);
    EXPECT_EQ(ed.Doc.TimeList()[0], QStringLiteral("00:00:00,500 --> 00:00:03,000"));
    expect("after its undo", false, QStringLiteral("无法撤销"), true, QStringLiteral("重复 ") + step);
    QTest::mouseClick(window->RedoButton, Qt::LeftButton);
    EXPECT_EQ(ed.Doc.TimeList()[0], QStringLiteral("00:00:01,000 --> 00:00:03,000"));
    expect("after its redo", true, QStringLiteral("撤销 ") + step, false, QStringLiteral("无法重复"));

    window->close();
    EXPECT_TRUE(WaitForPlayerGone(*form.playTab()));
    ed.Doc.ModifySaved = true;
    UnregisterOpenedFile(srt);
}

// An entry that starts past the film's end, chosen for the calibration
// window (or the recorder) with no film playing: the film opens to play from
// the entry and says the time is out of its range; the window then comes
// whole, at its size with every control in sight, and only then seeks to
// the entry's start and says so again. Each message is looked at as it
// opens: a window whose own window-system window is not yet shown is still
// in its show handler.
TEST(KaraokeRecorder, AnEntryPastTheFilmsEndOpensTheWindowWholeBeforeItsMessage)
{
    NEED_PLAYER()

    QTemporaryDir dir;
    const QString clip = dir.filePath(QStringLiteral("short.mp4"));
    ASSERT_TRUE(MakeClip(ffmpeg, clip, 4));
    struct Box {
        QString text;
        bool window = false;      // the tool window existed
        bool shownWhole = false;  // and its window-system window was shown
        QSize size;               // its size then
        QSize shownSize;          // the size its window-system window had
    };
    for (const char* command : {"Action_PlayLine", "Action_KalaOk"}) {
        SCOPED_TRACE(command);
        const QString srt = dir.filePath(QStringLiteral("short.srt"));
        ASSERT_TRUE(testsupport::WriteBytes(srt, "1\r\n00:00:01,000 --> 00:00:02,000\r\none\r\n\r\n"
                                                 "2\r\n00:00:25,000 --> 00:00:26,000\r\nlate\r\n"));
        const std::unique_ptr<TMainForm> formOwner = ShowProgramOn(srt, mpv);
        TMainForm& form = *formOwner;
        Editor& ed = form.editor();
        ed.Doc.Selection.SetSelected(0, false);
        ed.Doc.Selection.SetItemIndex(1);
        ed.Doc.Selection.SetSelected(1, true);

        std::vector<Box> boxes;
        TMainForm* main = &form;
        const MsgBoxHandler previous =
            SetMsgBoxHandler([&boxes, main](QObject*, const QString&, int, const QString& Text) {
                Box b;
                b.text = Text;
                if (auto* w = main->findChild<TKalaOkForm*>()) {
                    b.window = true;
                    b.shownWhole = w->isVisible() && w->windowHandle() && w->windowHandle()->isVisible();
                    b.size = w->size();
                    if (w->windowHandle())
                        b.shownSize = w->windowHandle()->size();
                }
                boxes.push_back(b);
                return int(IDOK);
            });
        TKalaOkForm* window = OpenRecorder(form, QString::fromLatin1(command));
        for (int i = 0; i < 500 && boxes.size() < 2; ++i)
            QTest::qWait(20);
        SetMsgBoxHandler(previous);
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(boxes.size(), 2u);
        for (const Box& b : boxes)
            EXPECT_EQ(b.text, QStringLiteral("已超出影片时间范围!"));
        EXPECT_FALSE(boxes[0].window) << "the film's own seek, before the window";
        const Box& told = boxes[1];
        EXPECT_TRUE(told.window);
        EXPECT_TRUE(told.shownWhole) << "the message opened inside the window's show handler";
        // The size it has at rest, with its buttons inside it.
        const auto text = [](QSize S) { return QStringLiteral("%1x%2").arg(S.width()).arg(S.height()); };
        const QSize normal = window->size();
        EXPECT_EQ(text(told.size), text(normal));
        EXPECT_EQ(text(told.shownSize), text(normal));
        EXPECT_TRUE(normal.width() >= window->minimumSizeHint().width() &&
                    normal.height() >= window->minimumSizeHint().height())
            << text(normal).toStdString();
        ASSERT_TRUE(window->CloseButton->isVisible());
        EXPECT_TRUE(window->rect().contains(
            QRect(window->CloseButton->mapTo(window, QPoint()), window->CloseButton->size())));

        window->close();
        EXPECT_TRUE(WaitForPlayerGone(*form.playTab()));
        ed.Doc.ModifySaved = true;
        UnregisterOpenedFile(srt);
    }
}

} // namespace
