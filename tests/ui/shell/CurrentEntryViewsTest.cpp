// The views of the current entry in the program as main() starts it: the
// entry text editor, the time fields and the list's caption show the entry
// that is current after whatever moved it (also while a command's prompt
// asks about an entry), and text typed into the editor and not yet applied
// goes into the entry it was typed for.
#include "ui/shell/EntryTextEdit.h"

#include "batch/BatchRun.h"
#include "commands/batch/BatchRunner.h"
#include "common/FakePlayer.h"
#include "common/MainFormSupport.h"
#include "common/TestSupport.h"
#include "common/TestText.h"
#include "core/MsgBox.h"
#include "core/TimeCode.h"
#include "editing/FindEngine.h"
#include "editor/CurrentEntryView.h"
#include "editor/Editor.h"
#include "editor/PlayerControl.h"
#include "platform/Registry.h"
#include "player/PlayerBackend.h"
#include "script/TagFolding.h"
#include "ui/bilingual/BilingualForms.h"
#include "ui/shell/EntryEditorPane.h"
#include "ui/shell/EntryListView.h"
#include "ui/shell/MainForm.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using testsupport::Settle;

namespace {

// Typed into the editor in every case; no command changes these characters.
const QString kTyped = U("甲乙");

// A batch run's log, kept nowhere.
class NoLog : public BatchLog {
public:
    void AddLine(const QString&) override {}
};

class CurrentEntryViewsTest : public ::testing::Test {
public:
    void Start(const QByteArray& Srt)
    {
        fixture = files.filePath(QStringLiteral("doc.srt"));
        ASSERT_TRUE(testsupport::WriteBytes(fixture, Srt));
        w = testsupport::StartMainForm({QStringLiteral("lumetra"), fixture});
        QApplication::setActiveWindow(w.get());
        Settle();
        edit = w->findChild<EntryTextEdit*>(QStringLiteral("SubTitleRichEdit"));
        pane = w->findChild<EntryEditorPane*>();
        ASSERT_NE(edit, nullptr);
        ASSERT_NE(pane, nullptr);
    }
    void TearDown() override
    {
        if (w)
            PlayerControlOf(ed()).SetPlayer(nullptr);
        w.reset();
    }
    Editor& ed() { return w->editor(); }
    // Player plays a film of 200 s beside the document, traced.
    void AttachFilm(testsupport::FakePlayer& Player)
    {
        Player.Film.LengthMs = 200000;
        const QString film = files.filePath(QStringLiteral("film.mkv"));
        ASSERT_TRUE(testsupport::WriteBytes(film, "film"));
        ASSERT_TRUE(Player.OpenPaused(film));
        ed().PlayMedia.StopTimeStr = MsToTimeStr(Player.Film.LengthMs);
        PlayerControlOf(ed()).SetPlayer(&Player);
        ed().Actions.SetChecked(QStringLiteral("Action_TraceTime"), true);
        ed().Actions.Find(QStringLiteral("Action_TraceTime"))->Enabled = true;
    }
    // The film plays from Ms on, and the window's position tick comes.
    void PlayTo(testsupport::FakePlayer& Player, qint64 Ms)
    {
        PlayerControl& pc = PlayerControlOf(ed());
        Player.SendCommand(SeekToID, Ms);
        Player.SendCommand(PlayID);
        pc.TimeString();
        QTest::qWait(5);
        pc.GetVideoStateTimerTimer(100, 1000);
        Settle();
    }
    void MakeCurrent(int Index)
    {
        EntrySelection& sel = ed().Doc.Selection;
        sel.ClearListBoxSelect();
        sel.SetItemIndex(Index);
        sel.SetSelected(Index, true);
        Settle();
    }
    // Text typed at the end of the editor, not applied.
    void Type(const QString& Text)
    {
        QTextCursor c(edit->document());
        c.movePosition(QTextCursor::End);
        c.insertText(Text);
    }
    // The editor (its text with folded codes put back, a new empty last line
    // aside), the time fields (unless Times is false) and the caption show
    // the current entry.
    ::testing::AssertionResult ShowsCurrent(bool Times = true)
    {
        const Document& doc = ed().Doc;
        const int index = doc.Selection.ItemIndex();
        if (index < 0 || index >= doc.Count())
            return ::testing::AssertionFailure() << "no current entry";
        const CurrentEntryView view = LoadCurrentEntry(doc);
        QString shown = UnfoldTags(edit->EditorText(), pane->CodesShown(), pane->Folds());
        if (shown.endsWith(u'\n'))
            shown.chop(1);
        if (shown != view.EditorText)
            return ::testing::AssertionFailure() << "entry " << index + 1 << " is \"" << view.EditorText.toStdString()
                                                 << "\", the editor shows \"" << shown.toStdString() << "\"";
        if (Times && (ed().TimeCheck.FromMaskEdit != view.FromTime || ed().TimeCheck.ToMaskEdit != view.ToTime))
            return ::testing::AssertionFailure() << "entry " << index + 1 << " starts " << view.FromTime.toStdString()
                                                 << ", the time field shows "
                                                 << ed().TimeCheck.FromMaskEdit.toStdString();
        auto* box = w->findChild<QGroupBox*>(QStringLiteral("TextViewGroupBox"));
        if (box && !box->title().contains(U("本条为第%1条").arg(index + 1)))
            return ::testing::AssertionFailure() << "caption " << box->title().toStdString();
        return ::testing::AssertionSuccess();
    }

    QTemporaryDir config;
    RegistryFolderScope store{config.path()};
    QTemporaryDir files;
    QString fixture;
    testsupport::ScriptedMsgBox boxes;
    std::unique_ptr<TMainForm> w;
    EntryTextEdit* edit = nullptr;
    EntryEditorPane* pane = nullptr;
};

const QByteArray kFour = "1\r\n00:00:10,000 --> 00:00:12,000\r\none\r\n\r\n"
                         "2\r\n00:00:20,000 --> 00:00:25,000\r\ntwo\r\n\r\n"
                         "3\r\n00:00:30,000 --> 00:00:31,000\r\nthree\r\n\r\n"
                         "4\r\n00:00:40,000 --> 00:00:41,000\r\nfour\r\n";

TEST_F(CurrentEntryViewsTest, TracingKeepsWhatWasTypedAndHoldsWhileTheEditorHasTheFocus)
{
    Start(kFour);
    testsupport::FakePlayer player;
    AttachFilm(player);
    const auto playTo = [&](qint64 Ms) { PlayTo(player, Ms); };
    MakeCurrent(0);

    // Typed, then the film reaches the next entry: the text goes into the
    // entry it was typed for before the list moves on.
    Type(kTyped);
    playTo(20100);
    EXPECT_EQ(ed().Doc.Selection.ItemIndex(), 1);
    EXPECT_EQ(ed().Doc.Items()[0], U("one甲乙"));
    EXPECT_TRUE(ShowsCurrent());
    EXPECT_EQ(ed().Undo.UndoHint(false), U("撤销 编辑本条字幕"));

    // While the user types in the editor the list stays where it is.
    edit->setFocus();
    Settle();
    Type(kTyped);
    playTo(30100);
    EXPECT_EQ(ed().Doc.Selection.ItemIndex(), 1);
    EXPECT_EQ(edit->EditorText(), U("two甲乙"));
    // Out of the editor, tracing goes on; the text goes in as the list moves.
    w->findChild<QWidget*>(QStringLiteral("SubTitleBrowListBox"))->setFocus();
    Settle();
    playTo(40100);
    EXPECT_EQ(ed().Doc.Items()[1], U("two甲乙"));
    EXPECT_EQ(ed().Doc.Selection.ItemIndex(), 3);
    EXPECT_TRUE(ShowsCurrent());
}

TEST_F(CurrentEntryViewsTest, CommandsThatMoveTheCurrentEntryLeaveTheViewsOnIt)
{
    // Each case starts on entry 1 of its own document and expects the views
    // on entry Current afterwards.
    struct Case {
        const char* name;
        QByteArray srt;
        std::vector<int> answers;
        std::function<void(CurrentEntryViewsTest&)> act;
        int current;
    };
    const QByteArray bilingual = "1\r\n00:00:01,000 --> 00:00:02,000\r\n你好\r\n\r\n"
                                 "2\r\n00:00:01,000 --> 00:00:02,000\r\nHello\r\n\r\n"
                                 "3\r\n00:00:03,000 --> 00:00:04,000\r\n孤单一条\r\n\r\n"
                                 "4\r\n00:00:05,000 --> 00:00:06,000\r\n世界\r\n\r\n"
                                 "5\r\n00:00:05,000 --> 00:00:06,000\r\nWorld\r\n";
    const QByteArray overlapping = "1\r\n00:00:01,000 --> 00:00:02,000\r\none\r\n\r\n"
                                   "2\r\n00:00:03,000 --> 00:00:04,000\r\ntwo\r\n\r\n"
                                   "3\r\n00:00:05,000 --> 00:00:07,000\r\nthree\r\n\r\n"
                                   "4\r\n00:00:06,000 --> 00:00:08,000\r\nfour\r\n";
    const auto run = [](const char* Name) {
        return [Name](CurrentEntryViewsTest& T) { T.w->action(QLatin1String(Name))->trigger(); };
    };
    const Case cases[] = {
        {"entries without a partner stay after the merge", bilingual, {}, run("Action_MerDblLang"), 1},
        {"the overlap check answered with Cancel", overlapping, {IDCANCEL}, run("Action_CheckDup"), 2},
        {"replace mode without a further hit", kFour, {},
         [](CurrentEntryViewsTest& T) {
             FindEngine& f = T.ed().Find;
             f.FindText = QStringLiteral("nowhere");
             f.ReplaceText = QStringLiteral("x");
             f.Direction = FindDirection::Down;
             f.OpenForReplace(QString());
             f.ReplaceDialogFind();
         },
         3},
        {"replace in the selected entries", kFour, {},
         [](CurrentEntryViewsTest& T) {
             EntrySelection& sel = T.ed().Doc.Selection;
             sel.SetSelected(0, false);
             sel.SetSelected(2, true);
             FindEngine& f = T.ed().Find;
             f.View.InSelected = true;
             f.FindText = QStringLiteral("three");
             f.OpenForReplace(QString());
         },
         2},
        {"a batch run on the open document", kFour, {},
         [](CurrentEntryViewsTest& T) {
             NoLog log;
             ASSERT_TRUE(RunBatchDocument(T.ed(), {U("全选"), U("所选字幕条半角转全角")}, log));
             EXPECT_EQ(T.ed().Doc.Items()[0], U("ｏｎｅ"));
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.reset();
        testsupport::ScriptedMsgBox answers(c.answers);
        Start(c.srt);
        MakeCurrent(0);
        ASSERT_TRUE(ShowsCurrent());
        c.act(*this);
        Settle();
        EXPECT_EQ(ed().Doc.Selection.ItemIndex(), c.current);
        EXPECT_TRUE(ShowsCurrent());
        // What the user types now goes into the entry the list shows.
        const QString before = ed().Doc.Items().value(c.current);
        Type(kTyped);
        w->action(QStringLiteral("Action_EditApplly"))->trigger();
        EXPECT_EQ(ed().Doc.Items().value(c.current), before + kTyped);
    }
}

// While the calibration asks about an unmatched entry, the window shows it:
// the list has it current and alone selected (the fourth row from the top
// once it is past the fourth), the editor and the time fields hold it, so
// the user sees the neighbours to merge with. A playing film does not
// move them meanwhile; it is traced again once the run is over.
TEST_F(CurrentEntryViewsTest, TheCalibrationPromptShowsTheEntryItAsksAbout)
{
    // Bilingual entries of two seconds, three seconds apart, but for an
    // unmatched Chinese line (entry Asked) overlapping the English line
    // after it.
    const auto bilingual = [](int Count, int Asked) {
        QByteArray srt;
        for (int i = 0; i < Count; ++i) {
            const int start = i == Asked + 1 ? 3000 * Asked + 1000 : 3000 * i;
            const QString text = i == Asked       ? U("中文一句")
                                 : i == Asked + 1 ? QStringLiteral("English line")
                                                  : U("你好%1\r\nHello %1").arg(i + 1);
            srt += QStringLiteral("%1\r\n%2 --> %3\r\n%4\r\n\r\n")
                       .arg(i + 1)
                       .arg(MsToTimeStr(start), MsToTimeStr(start + 2000), text)
                       .toUtf8();
        }
        return srt;
    };
    const struct {
        const char* name;
        int count;
        int asked;
        int top; // the first row the list shows
        bool film;
    } cases[] = {
        {"near the top", 7, 2, 0, false},
        {"far down the list", 60, 30, 27, false},
        {"while the film plays", 60, 30, 27, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        w.reset();
        testsupport::ScriptedMsgBox report({IDOK});
        Start(bilingual(c.count, c.asked));
        MakeCurrent(0);
        auto* list = w->findChild<EntryListView*>(QStringLiteral("SubTitleBrowListBox"));
        auto* from = w->findChild<QLineEdit*>(QStringLiteral("FromMaskEdit"));
        auto* to = w->findChild<QLineEdit*>(QStringLiteral("ToMaskEdit"));
        ASSERT_TRUE(list && from && to);
        testsupport::FakePlayer player;
        if (c.film)
            AttachFilm(player);
        bool asked = false;
        testsupport::WhenShown<TManMageForm>([&](TManMageForm* prompt) {
            asked = true;
            // The film reaches another entry while the user reads.
            if (c.film)
                PlayTo(player, 3000 * 20 + 100);
            EXPECT_EQ(prompt->TexTEdit->text(), U("中文一句"));
            EXPECT_EQ(ed().Doc.Selection.ItemIndex(), c.asked);
            EXPECT_EQ(ed().Doc.Selection.SelectedIndexes(), QList<int>{c.asked});
            EXPECT_TRUE(list->updatesEnabled()) << "the list is held back";
            EXPECT_EQ(list->currentIndex().row(), c.asked);
            EXPECT_EQ(list->FirstVisibleRow(), c.top);
            EXPECT_EQ(edit->toPlainText(), U("中文一句"));
            EXPECT_EQ(from->text(), MsToTimeStr(3000 * c.asked));
            EXPECT_EQ(to->text(), MsToTimeStr(3000 * c.asked + 2000));
            EXPECT_TRUE(ShowsCurrent());
            prompt->NextButton->click();
        });
        w->action(QStringLiteral("Action_CheckDoubleLanguage"))->trigger();
        Settle();
        ASSERT_TRUE(asked);
        EXPECT_EQ(ed().Doc.Count(), c.count - 1);
        EXPECT_EQ(ed().Doc.Items().value(c.asked), U("中文一句\\NEnglish line"));
        EXPECT_EQ(report.shown().size(), 1u);
        // Afterwards the entry current before the run.
        EXPECT_EQ(ed().Doc.Selection.ItemIndex(), 0);
        EXPECT_TRUE(ShowsCurrent());
        if (c.film) {
            PlayTo(player, 3000 * 10 + 100);
            EXPECT_EQ(ed().Doc.Selection.ItemIndex(), 10);
            EXPECT_TRUE(ShowsCurrent());
            PlayerControlOf(ed()).SetPlayer(nullptr);
        }
    }
}

// Runs every bound action of the window with text typed and not applied.
class EveryActionTest : public CurrentEntryViewsTest {
protected:
    // Cancels any dialog a command opens and closes any window it shows
    // besides the ones standing at the start, as a user would; commands
    // with a parameter dialog end as refused.
    void CloseWhatOpens()
    {
        for (QWidget* t : QApplication::topLevelWidgets()) {
            if (t->isVisible())
                standing << t;
        }
        auto* t = new QTimer(w.get());
        t->setInterval(20);
        QObject::connect(t, &QTimer::timeout, [this] { closeNew(); });
        t->start();
    }
    void closeNew()
    {
        if (QWidget* m = QApplication::activeModalWidget()) {
            if (auto* d = qobject_cast<QDialog*>(m))
                d->reject();
            else
                m->close();
        }
        for (QWidget* t : QApplication::topLevelWidgets()) {
            if (t->isVisible() && !standing.contains(t))
                t->close();
        }
    }
    QSet<QWidget*> standing;
};

TEST_F(EveryActionTest, TypedTextGoesIntoItsEntryAndTheEditorShowsTheCurrentOne)
{
    // Not run here, and why.
    const QSet<QString> skipped = {
        // need a film
        "Action_Play", "Action_PlayHere", "Action_LoadVideo", "Action_LoadDVDBD", "Action_Preview",
        "Action_TimesInput", "Action_ShowTime", "Action_HideTime", "Action_PlayLine", "Action_KalaOk",
        "Action_MPCOptions", "Action_EnableInternalFilters", "Action_DisableInternalFilters",
        "Action_DisableInternalSubtitles", "Action_MideaProperties", "Action_PngSubTitle", "Action_HardSubTitle",
        "Action_DVTimeSubtitle",
        // need a file dialog
        "Action_Open", "Action_AddFile", "Action_SaveAs", "Action_SaveTo", "Action_LoadTimeList", "Action_LoadText",
        "Action_LoadStyles", "Action_LoadTemplate", "Action_SaveText", "Action_SaveStyles", "Action_SaveAsTemplate",
        "Action_Spp2Pgs", "Action_Annex", "Action_Join", "Action_Exclude", "Action_Batch",
        // leave the program, reach outside it or start another program
        "Action_Exit", "Action_Uninstall", "Action_CheckUpdate", "Action_Help", "Action_ASSDraw3",
        "Action_SrtAssociated", "Action_SsaAssociated", "Action_AssAssociated", "Action_LrcAssociated",
        // undo and redo put a record back: an edit not applied gives way to it
        "Action_Undo", "Action_Redo",
        // change the typed text itself, as they should
        "Action_EditUndo", "Action_EditRedo", "Action_EditCut", "Action_EditPaste", "Action_EditErase",
        "Action_EditDelCmd", "Action_EditSplitCmd", "Action_EditMergeCmd"};
    // These step the time fields themselves: the fields hold the new time.
    const QSet<QString> stepTimeFields = {"Action_IncShowTime", "Action_DecShowTime", "Action_IncHideTime",
                                          "Action_DecHideTime"};
    Start(kFour);
    CloseWhatOpens();
    Document& doc = ed().Doc;
    const QStringList texts = doc.Items();
    const QStringList times = doc.TimeList();
    const QStringList dialogs = doc.ScriptDialogList();
    const TFileProperties properties = doc.SubTitleFileProperties;
    const QString source = doc.SourceFileName;
    const QString modify = doc.ModifyFileName;

    // Whether the typed text went into the entry the editor had loaded.
    bool written = false;
    const CurrentEntryFollower& views = ed().EntryViews;
    const QMetaObject::Connection watch =
        QObject::connect(&doc, &Document::EntriesChanged, [&](int First, int Last, EntryList List) {
        const int loaded = views.Loaded();
        if (List == EntryList::Text && loaded >= First && loaded <= Last && doc.Items().value(loaded).contains(kTyped))
            written = true;
    });

    int ran = 0;
    for (const Action* a : ed().Actions.Actions()) {
        const QString name = a->Name;
        if (a->List == ActionList::Movie || skipped.contains(name) || !w->action(name))
            continue;
        SCOPED_TRACE(name.toStdString());
        // The small document, entry 2 current, a word typed into the editor.
        doc.SubTitleFileProperties = properties;
        doc.SourceFileName = source;
        doc.ModifyFileName = modify;
        ASSERT_TRUE(doc.SetEntries(texts, times, dialogs));
        MakeCurrent(1);
        ASSERT_TRUE(ShowsCurrent());
        Type(kTyped);
        written = false;

        ed().Actions.Update(name);
        w->action(name)->trigger();
        Settle();
        ++ran;

        EXPECT_EQ(ed().EntryViews.Loaded(), doc.Count() > 0 ? doc.Selection.ItemIndex() : -1);
        if (pane->HasPendingEdit() && edit->EditorText().endsWith(kTyped)) {
            // Refused, or it moved nothing: the text waits in the editor.
            EXPECT_FALSE(written);
            EXPECT_TRUE(ed().EntryViews.LoadedIntact());
        } else {
            EXPECT_TRUE(written);
            if (doc.Count() > 0) {
                EXPECT_TRUE(ShowsCurrent(!stepTimeFields.contains(name)));
            }
        }
        // Tool windows the command left open go before the next one.
        closeNew();
        Settle();
    }
    QObject::disconnect(watch);
    EXPECT_GT(ran, 0);
}

} // namespace
