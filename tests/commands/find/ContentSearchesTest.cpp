// The content searches on a small bilingual ASS document: mixed-language
// entries split with and without the confirmation, entries that are not
// bilingual, and undefined styles defined from the player's default look.
#include "core/FileProperties.h"
#include "core/MsgBox.h"
#include "core/TimeCode.h"
#include "script/DialogFields.h"
#include "script/ScriptHead.h"
#include "script/ScriptStyles.h"
#include "script/Style.h"
#include "commands/find/ContentSearches.h"
#include "editor/Editor.h"
#include "shell/Composition.h"

#include "common/ReversibleCommand.h"
#include "common/ScriptedHost.h"
#include "common/TestSupport.h"
#include "common/TestText.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

using testsupport::ExpectReversible;
using testsupport::ScriptedMsgBox;

// A small script head with one style. The tests lean on two things in it: any style name other
// than Default is undefined, and PlayResY 1080 is the height to which a new style's font size is
// scaled.
const QStringList kHead = {
    "[Script Info]", "ScriptType: v4.00+", "PlayResX: 1920", "PlayResY: 1080", "",
    "[V4+ Styles]",
    "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, "
    "Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, "
    "Alignment, MarginL, MarginR, MarginV, Encoding",
    "Style: Default,Arial,20,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,2,2,10,10,10,1",
};

// Builds a dialogue line up to where the text begins. The style is the one part that varies; the
// times in it stay zero because SetEntries gets the time lines separately.
QString Prefix(const QString& Style)
{
    return QStringLiteral("Dialogue: 0,0:00:00.00,0:00:00.00,%1,,0000,0000,0000,").arg(Style);
}

class ContentSearchesTest : public ::testing::Test {
protected:
    // Also called by a test itself to get a fresh document for each case. The kind and the head go
    // in before the entries, whose prefixes refer to the Default style.
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        ed = std::make_unique<ComposedEditor>(tmp.path());
        ed->SetHosts(testsupport::HostsOf(host));
        TFileProperties p;
        p.Subtitles = SubtitleKind::Ass;
        ed->Doc.SubTitleFileProperties = GetFileProperties(TFilePropertieName::Subtitles, p);
        ed->Doc.SetScriptHeadList(kHead);
        // 0 mixed, 1 single-entry bilingual, 2 Chinese only, 3+4 a double-entry
        // pair, 5 mixed, 6 tags only.
        ASSERT_TRUE(ed->Doc.SetEntries(
            {"你好世界 Hello world", "你好\\NHello", "只有中文", "中文", "English", "再见 Bye", "{\\b1}"},
            {ShortTimeLine(0), ShortTimeLine(1000), ShortTimeLine(2000), ShortTimeLine(3000), ShortTimeLine(3000), ShortTimeLine(5000), ShortTimeLine(6000)},
            QStringList(7, Prefix("Default"))));
        // Entry 2 is no mixed entry, so a search for mixed ones that moves to its first hit
        // visibly changes the current entry.
        ed->Doc.Selection.SetItemIndex(2);
    }
    void TearDown() override
    {
        // The editor goes first, while the host and the directory it was given still exist.
        ed.reset();
    }
    QList<int> Selected() const { return ed->Doc.Selection.SelectedIndexes(); }

    QTemporaryDir tmp;
    testsupport::ScriptedHost host;
    std::unique_ptr<Editor> ed;
};

TEST_F(ContentSearchesTest, MixedEntriesAreOnlyMarkedWhenTheAnswerIsNo)
{
    // The answers are used in order: No to the question whether to convert, then OK on the closing
    // report. The search returns the number converted, here 0, not the number found.
    ScriptedMsgBox boxes({IDNO, IDOK});
    EXPECT_EQ(Action_SearchMixExecute(*ed), 0);
    EXPECT_EQ(Selected(), QList<int>({0, 5}));
    // The hits are kept as index strings, apart from the selection, which holds the same entries
    // here.
    EXPECT_EQ(ed->Doc.SearchList, QStringList({"0", "5"}));
    EXPECT_EQ(ed->Doc.Selection.ItemIndex(), 0);
    EXPECT_EQ(ed->Doc.Items()[0], QStringLiteral("你好世界 Hello world"));
    EXPECT_TRUE(boxes.shown().back().text.endsWith(QStringLiteral("中共找到 2 条混合文字字幕！")));
    EXPECT_EQ(ed->Undo.UndoStackList.size(), 0);
}

TEST_F(ContentSearchesTest, MixedEntriesSplitWithTheConfirmation)
{
    ScriptedMsgBox boxes({IDYES, IDOK});
    QStringList shown;
    int call = 0;
    // The callback receives the proposed split, Chinese line first, and may rewrite it in place;
    // what it leaves in Lines is what a Yes puts into the entry.
    host.OnMixConfirm = [&](QString& Lines) {
        shown << Lines;
        if (call++ == 0) {
            // The newline at the end adds no empty line: the three lines become three parts joined
            // by \N.
            Lines = QStringLiteral("你好\n世界\nHello world\n"); // edited to three lines
            return int(mcYes);
        }
        return int(mcNo);
    };
    const auto after = ExpectReversible(*ed, [&] { EXPECT_EQ(Action_SearchMixExecute(*ed), 1); });
    // The second proposal is made from entry 5 alone, so the edit of the first prompt does not
    // leak into it.
    EXPECT_EQ(shown, QStringList({"你好世界\nHello world", "再见\nBye"}));
    EXPECT_EQ(after.Items[0], QStringLiteral("你好\\N世界\\NHello world"));
    EXPECT_EQ(after.Items[5], QStringLiteral("再见 Bye"));
    // Unlike the search that only marks, a search that converted something leaves no hits listed.
    EXPECT_TRUE(ed->Doc.SearchList.isEmpty());
    EXPECT_EQ(boxes.shown().back().caption, QStringLiteral("搜索并处理混合文字字幕"));
    EXPECT_TRUE(boxes.shown().back().text.endsWith(
        QStringLiteral("中共找到 2 条混合文字字幕！有 1 条混合文字字幕被转换成为单条双语字幕。")));
}

TEST_F(ContentSearchesTest, YesToAllConvertsTheRestWithoutAsking)
{
    ScriptedMsgBox boxes({IDYES, IDOK});
    int calls = 0;
    host.OnMixConfirm = [&](QString&) {
        ++calls;
        // The first prompt's answer holds for the rest as well: entry 5 is split as proposed, and
        // the prompt count stays at 1.
        return int(mcYesToAll);
    };
    const auto after = ExpectReversible(*ed, [&] { EXPECT_EQ(Action_SearchMixExecute(*ed), 2); });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(after.Items[5], QStringLiteral("再见\\NBye"));
    EXPECT_EQ(Selected(), QList<int>({0, 5}));
    // Two entries were changed, yet one undo takes both back.
    EXPECT_EQ(ed->Undo.UndoStackList.size(), 1);
}

// A prompt closed without an answer (its frame, Esc) leaves the answer
// before it in the same search: cancel at the first.
TEST_F(ContentSearchesTest, APromptClosedWithoutAnAnswerKeepsThePreviousOne)
{
    // The answers are given prompt by prompt. After "yes, then closed" the second entry counts as
    // yes, making 2 converted; a closed first prompt ends the search after 1 prompt with nothing
    // converted.
    const struct {
        const char* name;
        QList<int> answers;
        int converted;
        int prompts;
    } cases[] = {
        {"first closed", {mcClosed, mcYes}, 0, 1},
        {"yes, then closed", {mcYes, mcClosed}, 2, 2},
        {"no, then closed", {mcNo, mcClosed}, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs the mixed entries back, since an entry split by the case before would no
        // longer be found. The new editor is built before the old one is destroyed by the
        // assignment.
        SetUp();
        ScriptedMsgBox boxes({IDYES, IDOK});
        int prompts = 0;
        // value() with a default answers Cancel if more prompts come than were scripted, so a
        // surplus prompt shows up in the count below and not as an index out of range.
        host.OnMixConfirm = [&](QString&) { return c.answers.value(prompts++, int(mcCancel)); };
        EXPECT_EQ(Action_SearchMixExecute(*ed), c.converted);
        EXPECT_EQ(prompts, c.prompts);
        EXPECT_EQ(ed->Doc.Items()[5], c.converted == 2 ? QStringLiteral("再见\\NBye") : QStringLiteral("再见 Bye"));
    }
}

TEST_F(ContentSearchesTest, NotBilingualEntries)
{
    ScriptedMsgBox boxes({IDOK});
    ed->Doc.Selection.SetSelected(6, true); // tags only: ends deselected
    // Counted are the mixed entries 0 and 5 and the Chinese-only entry 2. Entry 1 is bilingual by
    // itself, 3 and 4 are so as a pair, and the entry with tags only is left out.
    EXPECT_EQ(Action_SearchNoDoubleExecute(*ed), 3);
    EXPECT_EQ(Selected(), QList<int>({0, 2, 5}));
    EXPECT_EQ(ed->Doc.SearchTitle, QStringLiteral("非双语字幕"));
    EXPECT_TRUE(boxes.shown().back().text.endsWith(QStringLiteral("中共有 3 条非双语字幕！")));
    EXPECT_EQ(ed->Doc.Selection.ItemIndex(), 2);
}

TEST_F(ContentSearchesTest, UndefinedStylesAreListedOnceAndDefinedAtTheScriptsResolution)
{
    QStringList dialogs = ed->Doc.ScriptDialogList();
    // BA is used before A, and A is a part of that name, so names compared by substring and not as
    // a whole would lose A.
    dialogs[1] = Prefix("BA");
    dialogs[2] = Prefix("A");
    dialogs[3] = Prefix("BA");
    ASSERT_TRUE(ed->Doc.SetScriptDialogList(dialogs));
    // Entry 3 now names BA twice, in its style field and in its reset tag, but must be listed
    // once. Entry 4 resets to a style that is defined and is no hit.
    ASSERT_TRUE(ed->Doc.SetItem(3, QStringLiteral("{\\rBA}中文")));
    ASSERT_TRUE(ed->Doc.SetItem(4, QStringLiteral("{\\rDefault}English")));
    ScriptedMsgBox boxes({IDYES});
    const auto after = ExpectReversible(*ed, [&] {
        // The result counts styles, BA and A, while the list holds the three entries that use
        // them.
        EXPECT_EQ(Action_SearchErrStyleExecute(*ed), 2);
        EXPECT_EQ(ed->Doc.SearchList, QStringList({"1", "2", "3"}));
    });
    EXPECT_EQ(Selected(), QList<int>({1, 2, 3}));
    // The names stand in the order of their first use, entry 1 before entry 2.
    EXPECT_TRUE(boxes.shown().back().text.contains(QStringLiteral(" 条使用了名为 “BA,A” 等未定义字体样式")));
    // Default is kept, and the two missing styles are added to it.
    EXPECT_EQ(ScriptStyleNames(after.ScriptHeadList).size(), 3);
    const TStyle base = DefaultStyle();
    const TScriptHead head = GetScriptStyleRecord(after.ScriptHeadList, 0);
    EXPECT_EQ(head.Style.Name, QStringLiteral("A")); // inserted in front of the others
    // This and the two checks after it pin the numbers from which the expected size is worked out.
    // If the default look changes, the test stops here and not at an unexplained 68.
    ASSERT_GT(base.PlayResY, 1);
    // The player's 18 points on 288 lines make 67.5 on the script's 1080, rounded.
    ASSERT_EQ(base.FontSize, 18);
    ASSERT_EQ(base.PlayResY, 288);
    EXPECT_EQ(head.Style.FontSize, 68);
}

TEST_F(ContentSearchesTest, NoUndefinedStyleFound)
{
    // A "\r" between blocks is text, no reset to a style.
    ASSERT_TRUE(ed->Doc.SetItem(3, QStringLiteral("{\\b1}a\\rBA\\x{\\i1}b")));
    ScriptedMsgBox boxes({IDOK});
    EXPECT_EQ(Action_SearchErrStyleExecute(*ed), 0);
    // A search without hits leaves nothing selected.
    EXPECT_TRUE(Selected().isEmpty());
    EXPECT_TRUE(boxes.shown().back().text.endsWith(QStringLiteral("中没有找到使用了未定义字体样式的字幕！")));
}

} // namespace
