// Every change of the document leaves it changed, in the program as main()
// builds it, whether a film plays beside it or not: 已修改 in the status bar,
// Save enabled and writing the change, a question before the window closes.
// While a film plays, the window's idle passes write the film's working copy
// whenever the event loop turns, also inside a command's own boxes and
// prompts; the change still counts once the copy holds it.
#include "ui/shell/MainForm.h"

#include "common/FakePlayer.h"
#include "common/MainFormSupport.h"
#include "common/MediaClip.h"
#include "common/TestSupport.h"
#include "common/TestText.h"
#include "core/MsgBox.h"
#include "core/TimeCode.h"
#include "editor/Editor.h"
#include "editor/PlayerControl.h"
#include "editor/ShellCommands.h"
#include "platform/Registry.h"
#include "ui/bilingual/BilingualForms.h"
#include "ui/player/PlayTab.h"
#include "ui/shell/EntryListView.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using testsupport::Settle;

namespace {

// Twelve bilingual entries three seconds apart, but for two Chinese lines
// left unmatched (entries 3 and 8), each overlapping the English line after
// it: the calibration asks about both.
QByteArray TwoUnmatched()
{
    QByteArray srt;
    for (int i = 0; i < 12; ++i) {
        const bool english = i == 3 || i == 8;
        const int start = english ? 3000 * (i - 1) + 1000 : 3000 * i;
        const QString text = i == 2 || i == 7 ? U("这是第%1句").arg(i + 1)
                             : english        ? QStringLiteral("Line %1").arg(i + 1)
                                              : U("这是第%1句\r\nLine %1").arg(i + 1);
        srt += QStringLiteral("%1\r\n%2 --> %3\r\n%4\r\n\r\n")
                   .arg(i + 1)
                   .arg(MsToTimeStr(start), MsToTimeStr(start + 2000), text)
                   .toUtf8();
    }
    return srt;
}

// Message boxes answered Yes (OK where they offer no Yes), the window's idle
// passes (Idle) running inside each, as its event loop runs them while it is
// open.
class BoxesWithIdlePasses {
public:
    explicit BoxesWithIdlePasses(std::function<void()> Idle)
        : idle_(std::move(Idle))
        , previous_(SetMsgBoxHandler([this](QObject*, const QString&, int Flags, const QString&) {
            idle_();
            const int buttons = Flags & 0xF;
            return buttons == MB_OK || buttons == MB_OKCANCEL ? int(IDOK) : int(IDYES);
        }))
    {
    }
    ~BoxesWithIdlePasses() { SetMsgBoxHandler(previous_); }
    BoxesWithIdlePasses(const BoxesWithIdlePasses&) = delete;
    BoxesWithIdlePasses& operator=(const BoxesWithIdlePasses&) = delete;

private:
    std::function<void()> idle_;
    MsgBoxHandler previous_;
};

class DocumentChangeTest : public ::testing::Test {
protected:
    // The window on Srt; with Film, the film beside it open in the play tab
    // with the stand-in player, playing, and its working copy written.
    void Start(const QByteArray& Srt, bool Film)
    {
        doc = files.filePath(QStringLiteral("two.srt"));
        ASSERT_TRUE(testsupport::WriteBytes(doc, Srt));
        if (Film) {
            QString whyNot;
            if (testsupport::MakeMediaFile(files.path(), QStringLiteral("two.mp4"), testsupport::kClipInputs,
                                           &whyNot)
                    .isEmpty())
                GTEST_SKIP() << whyNot.toStdString();
        }
        w = testsupport::StartMainForm({QStringLiteral("lumetra"), doc});
        QApplication::setActiveWindow(w.get());
        ASSERT_EQ(ed().Doc.SourceFileName, doc);
        if (!Film)
            return;
        PlayTab* tab = w->playTab();
        tab->NewBackend = [this](QObject* Parent) {
            player = new testsupport::FakePlayer(Parent);
            player->Film.LengthMs = 70000;
            return player;
        };
        if (ed().Paths.MPlayerCommand.isEmpty())
            ed().Paths.MPlayerCommand = QStringLiteral("stand-in");
        QSignalSpy opened(tab, &PlayTab::PlayerOpened);
        ASSERT_TRUE(ed().Actions.Execute(ActionId::Action_Play));
        ASSERT_TRUE(opened.wait(testsupport::kPatientWaitMs));
        ASSERT_NE(player, nullptr);
        if (player->Paused())
            player->SendCommand(PlayID);
        Idle();
        ASSERT_TRUE(PlayerControlOf(ed()).Runs());
        ASSERT_FALSE(Changed()) << "the film's start is no change";
    }
    void TearDown() override
    {
        if (!w)
            return;
        if (player)
            w->playTab()->MPCClose(true);
        testsupport::ScriptedMsgBox leave({IDNO});
        w->close();
        w.reset();
    }
    Editor& ed() { return w->editor(); }

    // The window's idle passes as they run whenever the event loop turns:
    // while a film plays they write its working copy.
    void Idle()
    {
        for (int pass = 0; pass < 3; ++pass) {
            w->IdlePass();
            PlayerControlOf(ed()).WaitForWorkingCopy();
            Settle();
        }
    }
    QString StatusText() const
    {
        auto* panel = w->findChild<QLabel*>(QStringLiteral("MainFormStatusBarPanel3"));
        return panel ? panel->text().trimmed() : QString();
    }
    // What the window shows of the document's state, after the idle passes.
    bool Changed()
    {
        Idle();
        const bool save = w->action(QStringLiteral("Action_Save"))->isEnabled();
        const QString status = StatusText();
        EXPECT_EQ(save, status == U("已修改")) << status.toStdString();
        EXPECT_EQ(ChangeShown(ed()), save);
        return save && status == U("已修改") && ChangeShown(ed());
    }
    // The entry texts of the film's working copy, in order, its information
    // line left out.
    QStringList CopyTexts() const
    {
        QStringList texts;
        const QString copy = QString::fromUtf8(testsupport::ReadBytes(w->editor().Doc.ModifyFileName));
        for (const QString& line : copy.split(QStringLiteral("\r\n"))) {
            if (line.startsWith(QStringLiteral("Dialogue:")) && !line.contains(U("视频文件名称：")))
                texts << line.section(u',', 9);
        }
        return texts;
    }
    // The calibration run: merged with the next entry at the first prompt,
    // left at the second. The idle passes run while each prompt is open.
    void CalibrateMergeThenExit()
    {
        testsupport::WhenShown<TManMageForm>([this](TManMageForm* first) {
            Idle();
            testsupport::WhenShown<TManMageForm>([this](TManMageForm* second) {
                Idle();
                second->ExiTButton->click();
            });
            first->NextButton->click();
        });
        w->action(QStringLiteral("Action_CheckDoubleLanguage"))->trigger();
        Settle();
    }

    QTemporaryDir config;
    RegistryFolderScope store{config.path()};
    QTemporaryDir files;
    QString doc;
    std::unique_ptr<TMainForm> w;
    testsupport::FakePlayer* player = nullptr;
};

// The calibration run of a bilingual file while its film plays: the merge
// made after the first prompt is a change of the file. The film is given it,
// Save writes it (Ctrl+S as well), and closing asks first.
TEST_F(DocumentChangeTest, ACalibrationWhileTheFilmPlaysIsAChangeToSave)
{
    for (const bool save : {true, false}) {
        SCOPED_TRACE(save ? "saved by Ctrl+S" : "closed");
        w.reset();
        player = nullptr;
        ASSERT_NO_FATAL_FAILURE(Start(TwoUnmatched(), true));
        if (IsSkipped())
            return;
        CalibrateMergeThenExit();
        ASSERT_EQ(ed().Doc.Count(), 11);
        const QString merged = U("这是第3句\\NLine 4");
        ASSERT_EQ(ed().Doc.Items().value(2), merged);
        EXPECT_TRUE(Changed());
        EXPECT_EQ(CopyTexts(), ed().Doc.Items()) << "the film is given the merge";
        EXPECT_EQ(testsupport::ReadBytes(doc).count(" --> "), 12) << "nothing is saved yet";

        if (save) {
            testsupport::ScriptedMsgBox boxes;
            QTest::keyClick(w.get(), Qt::Key_S, Qt::ControlModifier);
            Settle();
            EXPECT_TRUE(boxes.shown().empty());
            EXPECT_TRUE(testsupport::ReadBytes(doc).contains(U("这是第3句\r\nLine 4\r\n").toUtf8()));
            EXPECT_EQ(testsupport::ReadBytes(doc).count(" --> "), 11);
            EXPECT_FALSE(Changed());
            continue;
        }
        testsupport::ScriptedMsgBox boxes({IDCANCEL});
        EXPECT_FALSE(w->close());
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].caption, U("退出"));
    }
}

// Commands of every kind of change, each run with the film playing and
// without: the document is changed afterwards, and without a film the
// working copy is still to be written.
TEST_F(DocumentChangeTest, EveryCommandThatChangesTheDocumentLeavesItChanged)
{
    // Selects entries First..Last, the first current, the list focused.
    const auto select = [this](int First, int Last) {
        EntrySelection& sel = ed().Doc.Selection;
        sel.ClearListBoxSelect();
        sel.SetItemIndex(First);
        for (int k = First; k <= Last; ++k)
            sel.SetSelected(k, true);
        w->findChild<EntryListView*>()->setFocus();
        Settle();
        w->IdlePass();
    };
    const auto run = [this](const char* Name) {
        ASSERT_TRUE(ed().Actions.Execute(QString::fromLatin1(Name))) << Name;
        Settle();
    };
    const struct {
        const char* name;
        std::function<void()> command;
        // Entries afterwards.
        int count;
    } cases[] = {
        {"text typed and applied",
         [&] {
             select(0, 0);
             auto* edit = w->findChild<QTextEdit*>(QStringLiteral("SubTitleRichEdit"));
             edit->setFocus();
             edit->moveCursor(QTextCursor::End);
             QTest::keyClicks(edit, QStringLiteral(" typed"));
             run("Action_EditApplly");
         },
         12},
        {"an entry inserted", [&] { select(1, 1); run("Action_Insert"); }, 13},
        {"an entry erased", [&] { select(1, 1); run("Action_Erase"); }, 11},
        {"two entries merged", [&] { select(0, 1); run("Action_Merge"); }, 11},
        {"converted to traditional characters", [&] { select(0, 11); run("Action_S2T"); }, 12},
        {"the two languages swapped", [&] { select(0, 11); run("Action_SwapLanguage"); }, 12},
        {"bilingual entries split in two", [&] { select(0, 11); run("Action_SepDblLang"); }, 20},
        {"the Chinese lines cleared", [&] { select(0, 11); run("Action_ClearSelCn"); }, 12},
        {"unmatched entries calibrated", [&] { CalibrateMergeThenExit(); }, 11},
        {"a saved change undone",
         [&] {
             select(1, 1);
             run("Action_Insert");
             run("Action_Save");
             run("Action_Undo");
         },
         12},
        {"a change undone, then another made",
         [&] {
             select(1, 1);
             run("Action_Insert");
             run("Action_Undo");
             select(0, 1);
             run("Action_Merge");
         },
         11},
    };
    for (const bool film : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (film ? ", the film playing" : ", no film"));
            w.reset();
            player = nullptr;
            ASSERT_NO_FATAL_FAILURE(Start(TwoUnmatched(), film));
            if (IsSkipped())
                return;
            ASSERT_FALSE(Changed());
            {
                BoxesWithIdlePasses boxes([this] { Idle(); });
                c.command();
            }
            EXPECT_EQ(ed().Doc.Count(), c.count);
            if (!film) {
                EXPECT_FALSE(ed().Doc.ModifySaved) << "the working copy is still to be written";
            }
            EXPECT_TRUE(Changed());
            if (film) {
                EXPECT_EQ(CopyTexts(), ed().Doc.Items()) << "the film is given the change";
            }
        }
    }
}

} // namespace
