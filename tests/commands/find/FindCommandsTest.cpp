// The Find menu's searches and moves on a headless editor: blank and
// text-less entries, pure-Chinese and pure-foreign entries (with the pairs of
// a double-entry bilingual document), find again in both directions and all
// at once (never at an entry that is gone), the previous and next selected
// entry, going to a time and to an entry number, the selection option, and
// what the find dialog's opening and closing and the Find menu's opening do
// to the editor.
#include "core/MsgBox.h"
#include "core/TimeCode.h"
#include "editing/FindEngine.h"
#include "editor/Editor.h"
#include "shell/Composition.h"
#include "commands/find/FindCommands.h"

#include "common/ScriptedHost.h"
#include "common/TestSupport.h"
#include "common/TestText.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

using testsupport::ScriptedMsgBox;

// Gives each test an editor without windows: dialogs are answered by callbacks set on the host,
// and message boxes are recorded by boxes, which can be given answers in advance. A test loads
// entries, sets selection and current entry, runs a command by name or directly, then compares
// selection, current entry, listed hits and the last box. The editor is declared last and reset in
// TearDown, so it goes before the host and the directory it was given.
class FindCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        ed = std::make_unique<ComposedEditor>(tmp.path());
        ed->SetHosts(testsupport::HostsOf(host));
    }
    void TearDown() override { ed.reset(); }

    Document& doc() { return ed->Doc; }
    EntrySelection& sel() { return ed->Doc.Selection; }

    // Entry i starts at Starts[i] seconds (default: i).
    void Load(const QStringList& Texts, const QList<int>& Starts = {})
    {
        QStringList times;
        // Starts must be empty or have a value for each text. Equal values give entries the same
        // time line, which is how the tests make double-entry pairs.
        for (int i = 0; i < Texts.size(); ++i)
            times << ShortTimeLine(1000 * (Starts.isEmpty() ? i : Starts[i]));
        ASSERT_TRUE(doc().SetEntries(Texts, times, QStringList(Texts.size(), kDialoguePrefix)));
        sel().SetItemIndex(0);
    }
    // Replaces the whole selection. The current entry is set apart from it and need not be one of
    // the selected ones, as in Select({1, 3}, 2).
    void Select(std::initializer_list<int> Indexes, int Current)
    {
        sel().ClearListBoxSelect();
        for (int i : Indexes)
            sel().SetSelected(i, true);
        sel().SetItemIndex(Current);
    }
    QList<int> Selected() const { return ed->Doc.Selection.SelectedIndexes(); }
    // Needs at least one box shown before, because back() on an empty container is undefined.
    const ScriptedMsgBox::Shown& LastBox() const { return boxes.shown().back(); }

    QTemporaryDir tmp;
    testsupport::ScriptedHost host;
    ScriptedMsgBox boxes;
    std::unique_ptr<Editor> ed;
};

TEST_F(FindCommandsTest, BlankAndTextlessEntries)
{
    // Entry 2 has tags but no text, so it is text-less without being blank. Entry 4 holds a
    // full-width space, which counts as text in both searches, and entry 5 has an x after its
    // tags.
    const QStringList texts = {"text", "", "{\\b1}", "  ", u8"\u3000", "<i></i>x"};
    struct Case {
        const char* action;
        QList<int> hits;
        const char* caption;
        const char* text;
        const char* title;
    };
    const Case cases[] = {
        {"Action_SearchBreak", {1, 2, 3}, "无文本字幕(&B)", "全文中共找到 3 条无正文字幕条！", "无文本字幕"},
        {"Action_SearchNull", {1, 3}, "空白字幕条(&N)", "全文中共找到 2 条空白字幕条！", "空白字幕条"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        Load(texts);
        // Entries 0 and 5 are no hits in either case, so they show that the old selection is
        // dropped.
        Select({0, 5}, 4);
        ASSERT_TRUE(ed->Actions.Execute(QString::fromLatin1(c.action)));
        EXPECT_EQ(Selected(), c.hits);
        // The first hit becomes current: from entry 4 the search goes back to entry 1.
        EXPECT_EQ(sel().ItemIndex(), c.hits.first());
        EXPECT_EQ(doc().SearchList.size(), c.hits.size());
        EXPECT_EQ(LastBox().caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(LastBox().text, QString::fromUtf8(c.text));
        EXPECT_EQ(doc().SearchTitle, QString::fromUtf8(c.title));
    }

    // In the selection only the selected entries are looked at; nothing
    // found leaves the current entry and empties the title.
    ed->Actions.Execute(QStringLiteral("Action_FindInSelected"));
    // Both blank entries, 1 and 3, lie outside this selection, and the entry with the full-width
    // space is no hit, so nothing is found.
    Select({0, 4}, 4);
    ASSERT_TRUE(ed->Actions.Execute(QStringLiteral("Action_SearchNull")));
    EXPECT_EQ(Selected(), QList<int>());
    EXPECT_EQ(sel().ItemIndex(), 4);
    EXPECT_EQ(LastBox().text, QStringLiteral("所选中没有找到空白字幕条！"));
    EXPECT_TRUE(doc().SearchTitle.isEmpty());
    // Entry 1 is the only hit now; entry 3 is blank too but not selected.
    Select({1, 4}, 0);
    ASSERT_TRUE(ed->Actions.Execute(QStringLiteral("Action_SearchNull")));
    EXPECT_EQ(Selected(), QList<int>({1}));
    EXPECT_EQ(LastBox().text, QStringLiteral("所选中共找到 1 条空白字幕条！"));
}

TEST_F(FindCommandsTest, PureChineseAndPureForeignEntries)
{
    // A line with nothing but tags does not count against the language of the other line, so entry
    // 4 is pure Chinese. Entry 3 has no text at all and belongs to neither kind, and entry 2 has
    // both languages.
    Load({u8"中文", "English", u8"中文\\NEnglish", "{\\an8}", u8"中文\\N{\\b1}", "Two\\Nlines"});
    Select({3}, 0);
    // The return value is the answer to the box and not the number of hits; the clearing commands
    // need it to know whether to go on.
    EXPECT_EQ(SearchCnLine(*ed), IDOK);
    EXPECT_EQ(Selected(), QList<int>({0, 4}));
    EXPECT_EQ(LastBox().caption, QStringLiteral("搜索纯中文条"));
    EXPECT_EQ(LastBox().text, QStringLiteral("全文中共找到 2 条纯中文行字幕！"));
    EXPECT_EQ(doc().SearchTitle, QStringLiteral("纯中文字幕"));

    EXPECT_EQ(SearchEnLine(*ed), IDOK);
    EXPECT_EQ(Selected(), QList<int>({1, 5}));
    EXPECT_EQ(doc().SearchList, QStringList({"1", "5"}));
    EXPECT_EQ(LastBox().text, QStringLiteral("全文中共找到 2 条纯外文条字幕！"));

    // For the clearing commands: their caption, an OK/Cancel box, its answer.
    boxes.push(IDCANCEL);
    // The second argument turns the report into a question, and the Cancel pushed before comes
    // back as the result.
    EXPECT_EQ(SearchCnLine(*ed, true), IDCANCEL);
    EXPECT_EQ(LastBox().caption, QStringLiteral("清空纯中文字幕"));
    // The low four bits of the flags hold the set of buttons; the mask leaves out icon and default
    // button.
    EXPECT_EQ(LastBox().flags & 0xF, MB_OKCANCEL);
    EXPECT_EQ(LastBox().text, QStringLiteral("将在所选区域中清空 2 条纯中文行字幕！"));

    Load({"a", "b"});
    EXPECT_EQ(SearchCnLine(*ed), IDOK);
    EXPECT_EQ(LastBox().text, QStringLiteral("全文中没有找到纯中文条！"));
    EXPECT_TRUE(doc().SearchTitle.isEmpty());
}

TEST_F(FindCommandsTest, DoubleEntryPairsKeepTheirPlaces)
{
    // Three pairs on shared time lines, the Chinese place first; the third
    // pair's Chinese place holds a foreign text.
    Load({u8"中文一", "One", u8"中文二", "Two", "Hello", "Hi"}, {0, 0, 1, 1, 2, 2});
    // The list goes by text and the selection by place. "Hello" at 4 is foreign text and is
    // listed, but it stands in a Chinese place, so 1, 3 and 5 are selected and the box counts
    // these 3.
    SearchEnLine(*ed);
    EXPECT_EQ(doc().SearchList, QStringList({"1", "3", "4", "5"}));
    EXPECT_EQ(Selected(), QList<int>({1, 3, 5}));
    EXPECT_EQ(LastBox().text, QStringLiteral("全文中共找到 3 条纯外文条字幕！"));

    // The other way round: entry 4 is selected for its Chinese place although its foreign text
    // keeps it out of the list.
    SearchCnLine(*ed);
    EXPECT_EQ(doc().SearchList, QStringList({"0", "2"}));
    EXPECT_EQ(Selected(), QList<int>({0, 2, 4}));
}

TEST_F(FindCommandsTest, FindAgainStepsThroughTheListedHits)
{
    Load({"a", "b", "c", "d", "e"});
    // The hits and the title are set by hand, since find again works from these two alone and runs
    // no new search. The title is put into the messages as it stands.
    doc().SearchList = QStringList({"1", "3"});
    doc().SearchTitle = QStringLiteral("含有 “x\"");
    Select({0, 2}, 0);

    // From entry 0 the next hit is 1, and the selection made before is replaced by it.
    ASSERT_TRUE(ed->Actions.Execute(QStringLiteral("Action_GotoNext")));
    EXPECT_EQ(sel().ItemIndex(), 1);
    EXPECT_EQ(Selected(), QList<int>({1}));
    ed->Actions.Execute(QStringLiteral("Action_GotoNext"));
    EXPECT_EQ(sel().ItemIndex(), 3);
    // Entry 3 is the last hit. The search does not wrap round: it stays there and names the key
    // for the other direction.
    ed->Actions.Execute(QStringLiteral("Action_GotoNext"));
    EXPECT_EQ(sel().ItemIndex(), 3);
    EXPECT_EQ(Selected(), QList<int>({3}));
    EXPECT_EQ(LastBox().text, QStringLiteral("从本条到字幕文件尾已无含有 “x\"的字幕! 请按 F2 键往前搜索"));

    ed->Actions.Execute(QStringLiteral("Action_GotoLast"));
    EXPECT_EQ(sel().ItemIndex(), 1);
    ed->Actions.Execute(QStringLiteral("Action_GotoLast"));
    EXPECT_EQ(sel().ItemIndex(), 1);
    EXPECT_EQ(LastBox().text, QStringLiteral("从本条到字幕文件首已无含有 “x\"的字幕! 请按 F3 键往后搜索"));

    // Entry 4 is no hit. Finding all at once selects the hits but leaves the current entry where
    // it is, unlike the single steps.
    sel().SetItemIndex(4);
    ed->Actions.Execute(QStringLiteral("Action_GotoAll"));
    EXPECT_EQ(Selected(), QList<int>({1, 3}));
    EXPECT_EQ(sel().ItemIndex(), 4);
    EXPECT_EQ(LastBox().text, QStringLiteral("共找到并选中了 2 条含有 “x\"的字幕!"));

    // Deleting entries keeps the hits on their entries; none points past the end.
    doc().DeleteEntry(1);
    // With entry 1 gone its hit is dropped, and the hit on "d" moves from 3 to 2.
    EXPECT_EQ(doc().SearchList, QStringList({"2"}));
    // Index 3 is now "e", behind the remaining hit, so this changes nothing in the list. The next
    // call deletes "d" at 2 and with it the last hit.
    doc().DeleteEntry(3);
    doc().DeleteEntry(2);
    EXPECT_TRUE(doc().SearchList.isEmpty());
    // An index past the end can be put in by hand; replacing the items by two is what removes 7
    // and keeps 1.
    doc().SearchList = QStringList({"1", "7"});
    ASSERT_TRUE(doc().SetItems({"a", "b"}));
    EXPECT_EQ(doc().SearchList, QStringList({"1"}));
}

TEST_F(FindCommandsTest, PreviousAndNextSelectedEntryWrapRound)
{
    Load({"a", "b", "c", "d"});
    struct Case {
        const char* action;
        int from;
        int to;
    };
    // Entries 1 and 3 are selected. Going on from 3 wraps to 1 and going back from 1 wraps to 3;
    // from entry 2, which is not selected, the nearest one in the direction is taken.
    const Case cases[] = {
        {"Action_GotoNextSel", 3, 1},
        {"Action_GotoNextSel", 2, 3},
        {"Action_GotoLastSel", 1, 3},
        {"Action_GotoLastSel", 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        Select({1, 3}, c.from);
        ed->Actions.Execute(QString::fromLatin1(c.action));
        EXPECT_EQ(sel().ItemIndex(), c.to);
        // Moving between selected entries must not change the selection, or the next step would
        // have nothing left to go to.
        EXPECT_EQ(Selected(), QList<int>({1, 3}));
    }
    // With nothing selected there is no target, and the current entry stays.
    Select({}, 2);
    Action_GotoLastSelExecute(*ed);
    EXPECT_EQ(sel().ItemIndex(), 2);
}

TEST_F(FindCommandsTest, GoToATime)
{
    Load({"a", "b", "c", "d"});
    struct Case {
        const char* typed;
        int target;
    };
    // The entries start at 0, 1, 2 and 3 seconds, and the target is the first one that starts at
    // or after the typed time: 2.5 s gives 3, exactly 2 s gives 2. A time past the end gives the
    // last entry, and text that is no time gives the first.
    const Case cases[] = {
        {"00:00:02,500", 3}, {"00:00:02,000", 2}, {"01:00:00,000", 3}, {"no time", 0},
    };
    AddTimeQuery asked;
    QString typed;
    // The query is copied before it is answered, so asked keeps what the command offered and not
    // what was typed.
    host.OnAddTimeDialog = [&](AddTimeQuery& Q) {
        asked = Q;
        Q.TimeStr = typed;
        return true;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        typed = QString::fromLatin1(c.typed);
        Select({0, 1}, 1);
        ASSERT_TRUE(ed->Actions.Execute(QStringLiteral("Action_GotoTime")));
        EXPECT_EQ(sel().ItemIndex(), c.target);
        // The target replaces the earlier selection, while going to a row number adds to it.
        EXPECT_EQ(Selected(), QList<int>({c.target}));
    }
    EXPECT_EQ(asked.Caption, QStringLiteral("搜索时间"));
    // The time offered is the start of the current entry, which is entry 1 in each round.
    EXPECT_EQ(asked.TimeStr, QStringLiteral("00:00:01,000"));
    EXPECT_FALSE(asked.KeepVisible);

    // Cancel changes nothing.
    host.OnAddTimeDialog = [](AddTimeQuery&) { return false; };
    Select({0, 1}, 1);
    ed->Actions.Execute(QStringLiteral("Action_GotoTime"));
    EXPECT_EQ(Selected(), QList<int>({0, 1}));
}

TEST_F(FindCommandsTest, GoToARowNumber)
{
    struct Case {
        const char* typed;
        int count;
        int target; // -1: refused
    };
    // Typed numbers count from 1, so "2" means index 1. Blanks round the number are ignored and
    // one that is too large goes to the last entry, 99 of 4 to index 3. Zero, negative numbers and
    // text are refused.
    const Case cases[] = {
        {"2", 4, 1}, {" 99 ", 4, 3}, {"1", 1, 0}, {"0", 4, -1}, {"-3", 4, -1}, {"abc", 4, -1},
    };
    QString typed;
    SetDelayQuery asked;
    host.OnSetDelayDialog = [&](SetDelayQuery& Q) {
        // Copied before the answer is filled in, so the checks at the end see the number offered
        // by the command.
        asked = Q;
        Q.Number = typed;
        return true;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Load(QStringList({"a", "b", "c", "d"}).mid(0, c.count));
        Select({0}, 0);
        typed = QString::fromLatin1(c.typed);
        // The boxes of all rounds collect in one list, so only the growth since this point tells
        // whether this round showed one.
        const std::size_t shown = boxes.shown().size();
        ASSERT_TRUE(ed->Actions.Execute(QStringLiteral("Action_GotoRow")));
        if (c.target < 0) {
            EXPECT_EQ(sel().ItemIndex(), 0);
            EXPECT_EQ(Selected(), QList<int>({0}));
            // A refusal must show exactly one box; this is asserted so that the next check does
            // not look at a box from an earlier round.
            ASSERT_EQ(boxes.shown().size(), shown + 1);
            EXPECT_EQ(LastBox().flags & MB_ICONWARNING, MB_ICONWARNING);
        } else {
            EXPECT_EQ(sel().ItemIndex(), c.target);
            // The entries selected before stay selected.
            EXPECT_TRUE(sel().Selected(0));
            EXPECT_TRUE(sel().Selected(c.target));
            EXPECT_EQ(boxes.shown().size(), shown);
        }
    }
    EXPECT_EQ(asked.Caption, QStringLiteral("跳转到..."));
    // The number offered is that of the current entry counted from 1: index 0 gives "1".
    EXPECT_EQ(asked.Number, QStringLiteral("1"));
    EXPECT_TRUE(asked.UnitLabel.isEmpty());
}

TEST_F(FindCommandsTest, SearchInSelectionToggles)
{
    Load({"a"});
    Action* a = ed->Actions.Find(QStringLiteral("Action_FindInSelected"));
    ASSERT_TRUE(ed->Actions.Execute(a->Name));
    EXPECT_TRUE(a->Checked);
    ed->Actions.Execute(a->Name);
    EXPECT_FALSE(a->Checked);
    // A batch step leaves it checked.
    ed->SetBatch(true);
    // Run twice on purpose: a plain toggle would be unchecked again after the second run, while in
    // a batch both runs leave it checked.
    ed->Actions.Execute(a->Name);
    ed->Actions.Execute(a->Name);
    EXPECT_TRUE(a->Checked);
    ed->SetBatch(false);
    // The update runs before the caption is read; with the option checked the dialog's radio
    // button has to say that the search covers the selection.
    ed->Actions.Update(a->Name);
    EXPECT_EQ(ed->Find.RadioButtonAllCaption, QStringLiteral("所选"));
}

TEST_F(FindCommandsTest, FindNextCaptionNamesTheFindAgainKeyItHasNow)
{
    struct Case {
        const char* key;
        const char* caption;
        const char* expected;
    };
    // A key at the end of the caption is replaced and not added to, so running this again does not
    // pile up keys. Without a key the brackets go as well.
    const Case cases[] = {
        {"F3", "查找下一个", "查找下一个(F3)"},
        {"F3", "查找下一个(F3)", "查找下一个(F3)"},
        {"Ctrl+G", "查找下一个", "查找下一个(Ctrl+G)"},
        {"", "查找下一个", "查找下一个"},
        // A key named before gives way to the one the command has now.
        {"F4", "查找下一个(F3)", "查找下一个(F4)"},
        {"", "查找下一个(F3)", "查找下一个"},
    };
    Action* next = ed->Actions.Find(QStringLiteral("Action_FindNext"));
    Action* go = ed->Actions.Find(QStringLiteral("Action_GotoNext"));
    ASSERT_TRUE(next && go);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // The key is read from the find-again command but written into the caption of the other
        // one, so each round sets both.
        go->ShortCut = QString::fromUtf8(c.key);
        next->Caption = QString::fromUtf8(c.caption);
        AddFindNextKeyToCaption(ed->Actions);
        EXPECT_EQ(next->Caption, QString::fromUtf8(c.expected));
    }
}

TEST_F(FindCommandsTest, FindAgainKeyIsLentToTheOpenDialog)
{
    Action* next = ed->Actions.Find(QStringLiteral("Action_FindNext"));
    Action* go = ed->Actions.Find(QStringLiteral("Action_GotoNext"));
    ASSERT_TRUE(next && go);
    // The steps below expect exactly this start: F3 on find again and no key on find next.
    ASSERT_EQ(go->ShortCut, QStringLiteral("F3"));
    ASSERT_TRUE(next->ShortCut.isEmpty());
    // Opening or closing twice in a row changes nothing the second time.
    struct Step {
        bool open;
        bool swapped;
        const char* nextKey;
        const char* goKey;
    };
    // F3 belongs to one of the two commands at a time. The repeated opens and closes must keep it
    // where it is, and the last pair shows that the swap works again after a full round.
    const Step steps[] = {
        {true, true, "F3", ""},
        {true, true, "F3", ""},
        {false, false, "", "F3"},
        {false, false, "", "F3"},
        {true, true, "F3", ""},
        {false, false, "", "F3"},
    };
    bool swapped = false;
    int n = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(n++);
        // The caller keeps the state: the returned flag goes into the next call, which thereby
        // knows whether the key is lent already.
        swapped = SwapFindNextKey(ed->Actions, s.open, swapped);
        EXPECT_EQ(swapped, s.swapped);
        EXPECT_EQ(next->ShortCut, QString::fromLatin1(s.nextKey));
        EXPECT_EQ(go->ShortCut, QString::fromLatin1(s.goKey));
    }
}

TEST_F(FindCommandsTest, OpeningTheDialogStartsAfreshAndTakesThe3dPartners)
{
    // Entries 1 and 2 are the two halves of one 3D line; 3 is flat.
    const QString t = QStringLiteral("00:00:01,000 --> 00:00:02,000");
    const QString u = QStringLiteral("00:00:03,000 --> 00:00:04,000");
    doc().SubTitleFileProperties.Subtitles = SubtitleKind::Srt;
    // The halves share time line, text and horizontal scale and differ in their x position, 96 and
    // 288. The flat entries share a time line too but have no position tags, so equal times alone
    // do not make them partners.
    ASSERT_TRUE(doc().SetEntries({"Flat", "{\\fscx50\\pos(96,250)}Hi", "{\\fscx50\\pos(288,250)}Hi", "Also flat"},
                                 {u, t, t, u}, QStringList(4, kDialoguePrefix)));
    Action* inSelected = ed->Actions.Find(QStringLiteral("Action_FindInSelected"));
    ASSERT_NE(inSelected, nullptr);
    struct Case {
        bool inSelected;
        QList<int> selected;
    };
    // Entry 2 is selected at the start. Its partner, entry 1, joins it only when the search is
    // limited to the selection.
    const Case cases[] = {{false, {2}}, {true, {1, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inSelected);
        // Set directly and not by running the command, which would toggle whatever the last round
        // left.
        inSelected->Checked = c.inSelected;
        Select({2}, 3);
        FindEngine& f = ed->Find;
        // This and the next two lines put in values that differ from the expected ones, so each
        // check below proves that opening the dialog has set them.
        f.NewShow = false;
        f.ReplOffset = 7;
        f.View.DialogVisible = false;
        FindDialogShown(*ed);
        EXPECT_TRUE(f.NewShow);
        EXPECT_EQ(f.ReplOffset, 1);
        EXPECT_TRUE(f.View.DialogVisible);
        EXPECT_EQ(Selected(), c.selected);
        // Taking in the partner does not move the current entry, which is not even selected here.
        EXPECT_EQ(sel().ItemIndex(), 3);
    }
}

TEST_F(FindCommandsTest, ClosingTheDialogBringsBackTheKeptEntry)
{
    Load({"a", "b", "c", "d", "e"});
    struct Case {
        // The entry and the top row to return to; -1 stands for nothing kept.
        int keep, topKeep;
        int current;
        QList<int> selected;
    };
    // Nothing kept: the selection stays as it is; a kept entry becomes
    // current and is selected besides the others.
    const Case cases[] = {{-1, -1, 4, {0, 4}}, {2, 1, 2, {0, 2, 4}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keep);
        Select({0, 4}, 4);
        // Row 3 differs from the kept top row 1, so the check below can tell a restored list
        // position from an untouched one.
        sel().SetTopIndex(3);
        FindEngine& f = ed->Find;
        f.NewShow = true;
        f.View.DialogVisible = true;
        f.FindBoxIndexKeep = c.keep;
        f.FindBoxTopIndexKeep = c.topKeep;
        FindDialogHidden(*ed);
        EXPECT_EQ(sel().ItemIndex(), c.current);
        EXPECT_EQ(sel().TopIndex(), c.keep >= 0 ? c.topKeep : 3);
        EXPECT_EQ(Selected(), c.selected);
        EXPECT_FALSE(f.NewShow);
        EXPECT_FALSE(f.View.DialogVisible);
        // The entry views must have loaded the entry that is current after closing, also when
        // nothing was kept and the current entry did not move.
        EXPECT_EQ(ed->EntryViews.Loaded(), c.current);
    }
}

TEST_F(FindCommandsTest, FindMenuShowsFindAgainOnlyWithListedHits)
{
    // No entries are loaded yet, so there are neither hits to step through nor times to check.
    FindMenuView v = FindMenuOpened(*ed);
    EXPECT_FALSE(v.FindAgainVisible);
    EXPECT_FALSE(v.TimeChecksEnabled);

    Load({u8"中文", "English", u8"中文二"});
    SearchCnLine(*ed);
    v = FindMenuOpened(*ed);
    EXPECT_TRUE(v.FindAgainVisible);
    // The title of the last search is put in before the access key mark.
    EXPECT_EQ(v.FindAgainTitle, QStringLiteral("再次查找纯中文字幕(&G)"));
    EXPECT_TRUE(v.TimeChecksEnabled);
    // Opening the menu keeps the title as long as hits are listed, since the find-again messages
    // use it too.
    EXPECT_EQ(doc().SearchTitle, QStringLiteral("纯中文字幕"));

    // Without hits the title of the last search is dropped.
    doc().SearchList.clear();
    v = FindMenuOpened(*ed);
    EXPECT_FALSE(v.FindAgainVisible);
    EXPECT_EQ(v.FindAgainTitle, QStringLiteral("再次查找(&G)"));
    EXPECT_TRUE(doc().SearchTitle.isEmpty());
}

} // namespace
