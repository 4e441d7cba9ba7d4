// Finding entries by their dialogue fields on a small ASS document: both
// modes, replacements (only of fields that matched) under one undo step,
// whole reset-tag names, the 3D partner, commas refused, and the texts.
#include "core/FileProperties.h"
#include "core/MsgBox.h"
#include "core/TimeCode.h"
#include "script/DialogFields.h"
#include "editor/Editor.h"
#include "shell/Composition.h"
#include "commands/find/ScriptFieldSearch.h"

#include "common/ReversibleCommand.h"
#include "common/ScriptedHost.h"
#include "common/TestSupport.h"
#include "common/TestText.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

using C = DialogGridColumn;
using testsupport::ExpectReversible;
using testsupport::ScriptedMsgBox;

// Builds the front of an ASS Dialogue line, up to and including Effect, with both times zero.
// Style is the first parameter, but Layer comes first in the text: FieldPrefix("Alt", "0", "Tom",
// "20") gives "Dialogue: 0,0:00:00.00,0:00:00.00,Alt,Tom,0000,0000,20,".
QString FieldPrefix(const QString& Style, const QString& Layer, const QString& Name, const QString& MarginV,
               const QString& Effect = QString())
{
    // The five values go into one arg call, which fills the places in a single pass, so a percent
    // sign inside a value is not taken for a place.
    return QStringLiteral("Dialogue: %1,0:00:00.00,0:00:00.00,%2,%3,0000,0000,%4,%5")
        .arg(Layer, Style, Name, MarginV, Effect);
}

// Gives each test a fresh editor holding the five entries set up below. The expected indexes and
// counts in the tests rest on these entries, so changing one means working the numbers out again.
class ScriptFieldSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        ed = std::make_unique<ComposedEditor>(tmp.path());
        ed->SetHosts(testsupport::HostsOf(host));
        TFileProperties p;
        p.Subtitles = SubtitleKind::Ass;
        ed->Doc.SubTitleFileProperties = GetFileProperties(TFilePropertieName::Subtitles, p);
        // 0: Default/1/Tom  1: Default/0/Ann  2: Alt/1 with \rDefault  3: Alt/0/Tom MarginV 20
        // 4: Alt with \rDefaultX (another style)
        ASSERT_TRUE(ed->Doc.SetEntries(
            {"a", "b", "{\\rDefault}c", "d", "{\\rDefaultX}e"},
            {ShortTimeLine(0), ShortTimeLine(1000), ShortTimeLine(2000), ShortTimeLine(3000), ShortTimeLine(4000)},
            {FieldPrefix("Default", "1", "Tom", "0000"), FieldPrefix("Default", "0", "Ann", "0000"),
             FieldPrefix("Alt", "1", "", "0000"), FieldPrefix("Alt", "0", "Tom", "20", "Scroll up;1;2;3;4"),
             FieldPrefix("Alt", "0", "", "0000")}));
        ed->Doc.Selection.SetItemIndex(0);
    }
    // The editor goes first, while the host it was given and its temporary folder still exist.
    void TearDown() override { ed.reset(); }
    // Reads one field, named by a df constant, from the stored prefix of an entry. Index must be
    // within the list.
    QString Field(int Index, int F) const { return GetScriptDialogFiled(ed->Doc.ScriptDialogList()[Index], F); }
    QList<int> Selected() const { return ed->Doc.Selection.SelectedIndexes(); }

    QTemporaryDir tmp;
    testsupport::ScriptedHost host;
    std::unique_ptr<Editor> ed;
};

TEST_F(ScriptFieldSearchTest, AllFieldsNeedsEveryConditionAnyFieldOne)
{
    // AllFields is not set here, and its default asks for every checked condition. The style holds
    // for 0, 1 and 2, the layer for 0, 2, and both together for 0 and 2.
    TSearchScriptParams p;
    p[C::Style] = {true, "Default"};
    p[C::Layer] = {true, "1"};
    ScriptedMsgBox boxes;
    EXPECT_EQ(SearchScriptRun(*ed, p, "x").Found, 2); // 0, and 2 through its reset tag
    EXPECT_EQ(Selected(), QList<int>({0, 2}));
    EXPECT_EQ(ed->Doc.SearchList, QStringList({"0", "2"}));
    EXPECT_EQ(ed->Doc.SearchTitle, QStringLiteral("找到符合指定条件的字幕"));
    EXPECT_TRUE(boxes.shown().back().text.endsWith(
        QStringLiteral("中共找到 2 条使用了样式“Default”和层次为“1” 的字幕！")));

    // Only entry 3 has this margin, and it fails the other two conditions. An empty result must
    // clear the selection and title left by the search before it.
    p[C::MarginV] = {true, "20"};
    SearchScriptRun(*ed, p, "x");
    EXPECT_TRUE(Selected().isEmpty());
    EXPECT_TRUE(ed->Doc.SearchTitle.isEmpty());
    EXPECT_TRUE(boxes.shown().back().text.contains(QStringLiteral("中没有找到 ")));

    // With any field enough, the style brings 0, 1 and 2 and the name brings 0 and 3. Entry 4 has
    // neither, so the union is 0 to 3.
    TSearchScriptParams any;
    any.AllFields = false;
    any[C::Style] = {true, "Default"};
    any[C::Name] = {true, "Tom"};
    SearchScriptRun(*ed, any, "x");
    EXPECT_EQ(Selected(), QList<int>({0, 1, 2, 3}));
    EXPECT_EQ(SearchScriptFoundStr(any, true), QStringLiteral("使用了样式“Default”或角色名为“Tom”"));
    // None of the three searches asked for a replacement, so none may leave an undo step.
    EXPECT_EQ(ed->Undo.UndoStackList.size(), 0);
}

TEST_F(ScriptFieldSearchTest, ComparesMarginsAsNumbersAndEffectsAsPartsWithoutCase)
{
    ScriptedMsgBox boxes;
    TSearchScriptParams p;
    p[C::MarginV] = {true, "20"};
    SearchScriptRun(*ed, p, "x");
    EXPECT_EQ(Selected(), QList<int>({3}));
    TSearchScriptParams e;
    // The stored effect is "Scroll up;1;2;3;4", so this matches only if a part is enough and case
    // is ignored.
    e[C::Effect] = {true, "SCROLL"};
    SearchScriptRun(*ed, e, "x");
    EXPECT_EQ(Selected(), QList<int>({3}));
    TSearchScriptParams none;
    none[C::Effect] = {true, ""};
    SearchScriptRun(*ed, none, "x");
    EXPECT_TRUE(Selected().isEmpty());
}

TEST_F(ScriptFieldSearchTest, ReplacesUnderOneStepAndOnlyFieldsThatMatched)
{
    ScriptedMsgBox boxes;
    TSearchScriptParams p;
    p.AllFields = false;
    // The four values are the check, the text searched for, the replace switch and the new text.
    p[C::Style] = {true, "Default", true, "Title"};
    p[C::Name] = {true, "Tom", true, "Bob"};
    // The changed state comes back as a snapshot, and the document itself is left changed too, so
    // the checks below may read either one.
    const auto after = ExpectReversible(*ed, [&] {
        const TSearchScriptResult r = SearchScriptRun(*ed, p, "x");
        // Counts are kept per column, not per entry: the style changes in 0 and 1 by field and in
        // 2 by tag, the name in 0 and 3. Entry 0 counts in both.
        EXPECT_EQ(r.Counts[size_t(C::Style)], 3);
        EXPECT_EQ(r.Counts[size_t(C::Name)], 2);
    });
    EXPECT_EQ(ed->Undo.UndoStackList.size(), 1);
    EXPECT_EQ(ed->Undo.LastUndoTitle, QStringLiteral("替换对话行字段"));
    // Entry 1 matched only by its style: its name Ann stays.
    EXPECT_EQ(Field(1, dfStyle), QStringLiteral("Title"));
    EXPECT_EQ(Field(1, dfName), QStringLiteral("Ann"));
    // Entry 2 matched by its reset tag: the tag changes, the field stays Alt.
    EXPECT_EQ(after.Items[2], QStringLiteral("{\\rTitle}c"));
    EXPECT_EQ(Field(2, dfStyle), QStringLiteral("Alt"));
    // Entry 3 matched only by its name.
    EXPECT_EQ(Field(3, dfStyle), QStringLiteral("Alt"));
    EXPECT_EQ(Field(3, dfName), QStringLiteral("Bob"));
    // A longer style name in a reset tag is another style.
    EXPECT_EQ(after.Items[4], QStringLiteral("{\\rDefaultX}e"));
    const QString text = boxes.shown().back().text;
    EXPECT_TRUE(text.contains(QStringLiteral("且:\r\n有 3 条字幕字体样式已从“Default”替换为“Title”; \r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("有 2 条字幕对话行角色名字段已从“Tom”替换为“Bob”; \r\n")));
}

// A reset spelt in the visible text is text: it neither matches nor changes.
TEST_F(ScriptFieldSearchTest, ResetsSpeltInTheVisibleTextAreText)
{
    // The same reset stands once inside the braces and once outside, so one entry shows both
    // treatments. Entry 4 below keeps only the visible spelling.
    ASSERT_TRUE(ed->Doc.SetItem(2, U(R"({\rDefault}c \rDefault\x)")));
    ASSERT_TRUE(ed->Doc.SetItem(4, U(R"(e \rDefault\x)")));
    ScriptedMsgBox boxes;
    TSearchScriptParams p;
    p[C::Style] = {true, "Default", true, "Title"};
    const TSearchScriptResult r = SearchScriptRun(*ed, p, "x");
    // Entries 0 and 1 count by their field and 2 by the tag in braces. Taking visible text for a
    // tag would add entry 4 and make it 4.
    EXPECT_EQ(r.Counts[size_t(C::Style)], 3);
    EXPECT_EQ(ed->Doc.Items()[2], U(R"({\rTitle}c \rDefault\x)"));
    EXPECT_EQ(ed->Doc.Items()[4], U(R"(e \rDefault\x)"));
    EXPECT_EQ(Field(4, dfStyle), QStringLiteral("Alt"));
}

TEST_F(ScriptFieldSearchTest, NoStepWhenNothingChangesAndCommasAreRefused)
{
    ScriptedMsgBox boxes;
    TSearchScriptParams same;
    // 20 and 0020 are the same margin, so the entry is found and selected but the replacement has
    // nothing to change and must not add an undo step.
    same[C::MarginV] = {true, "20", true, "0020"};
    SearchScriptRun(*ed, same, "x");
    EXPECT_EQ(Selected(), QList<int>({3}));
    EXPECT_EQ(ed->Undo.UndoStackList.size(), 0);

    const QStringList before = ed->Doc.ScriptDialogList();
    TSearchScriptParams comma;
    // Commas separate the fields of a Dialogue line, so one inside a name would push every later
    // field out of place. The refusal returns -1, which sets it apart from a search that found 0.
    comma[C::Name] = {true, "Tom", true, "Tom, Jr"};
    EXPECT_EQ(SearchScriptRun(*ed, comma, "x").Found, -1);
    EXPECT_EQ(ed->Doc.ScriptDialogList(), before);
    // Comparing with the whole mask matters: a nonzero test would also accept a box sharing just
    // some of these bits.
    EXPECT_EQ(boxes.shown().back().flags & MB_ICONWARNING, MB_ICONWARNING);

    ed->Doc.SubTitleFileProperties.Subtitles = SubtitleKind::Ssa;
    TSearchScriptParams layer;
    layer[C::Layer] = {true, "1", true, "2"};
    TSearchScriptResult r;
    // No search runs for the SSA wording. The count is filled in by hand, and the text functions
    // get false as their last argument, where the ASS case above passed true.
    r.Counts[size_t(C::Layer)] = 2;
    EXPECT_EQ(SearchScriptReplacedStr(layer, r, false),
              QStringLiteral("且:\r\n有 2 条字幕对话行标记字段已从“Marked=1”替换为“Marked=2”; \r\n"));
    EXPECT_EQ(SearchScriptFoundStr(layer, false), QStringLiteral("标记等于“1”"));
}

TEST_F(ScriptFieldSearchTest, APartnerTakesTheNewPrefixButIsSelectedOnlyWhenItMatched)
{
    ScriptedMsgBox boxes;
    QStringList head = {"[Script Info]", "ScriptType: v4.00+", "PlayResX: 384", "PlayResY: 288"};
    ed->Doc.SetScriptHeadList(head);
    const QString t = ShortTimeLine(1000);
    // The first two entries form a side-by-side pair: same time, half width, and positions half
    // the 384 wide picture apart (96 + 192 = 288). The third has another time and no position, so
    // it has no partner.
    ASSERT_TRUE(ed->Doc.SetEntries({"{\\fscx50\\pos(96,250)}Hi", "{\\fscx50\\pos(288,250)}Hi", "Flat"},
                                   {t, t, ShortTimeLine(5000)},
                                   {FieldPrefix("Default", "0", "Tom", "0000"), FieldPrefix("Default", "0", "", "0000"),
                                    FieldPrefix("Default", "0", "", "0000")}));
    TSearchScriptParams p;
    p[C::Name] = {true, "Tom", true, "Bob"};
    const auto after = ExpectReversible(*ed, [&] { SearchScriptRun(*ed, p, "x"); });
    // The partner's name was empty and did not match "Tom". It changes only to stay in step with
    // entry 0, which is why the selection below leaves it out.
    EXPECT_EQ(GetScriptDialogFiled(after.ScriptDialogList[1], dfName), QStringLiteral("Bob"));
    EXPECT_EQ(GetScriptDialogFiled(after.ScriptDialogList[2], dfName), QString());
    EXPECT_EQ(Selected(), QList<int>({0}));
}

TEST_F(ScriptFieldSearchTest, DefaultsAreTheCurrentEntrysFields)
{
    // SetUp made entry 0 current, so the values below can only come from following this move.
    ed->Doc.Selection.SetItemIndex(3);
    const TSearchScriptParams p = SearchScriptDefaults(*ed);
    EXPECT_EQ(p[C::Style].Search, QStringLiteral("Alt"));
    EXPECT_EQ(p[C::MarginV].Search, QStringLiteral("0020"));
    EXPECT_EQ(p[C::Effect].Search, QStringLiteral("Scroll up;1;2;3;4"));
    // A default fills in the search text but leaves the condition off until it is checked.
    EXPECT_FALSE(p[C::Style].Check);
}

} // namespace
