// What the override-code editor writes: a code around a range of the entry
// editor's text, a code into the selected entries by range (a word, a
// bilingual part, whole entries), each apply one undo step of its own.
#include "commands/effects/TagEditorApply.h"

#include "core/TimeCode.h"
#include "editor/Editor.h"
#include "shell/Composition.h"

#include "common/ReversibleCommand.h"
#include "common/ScriptedHost.h"
#include "common/TestText.h"
#include "common/VisibleCodes.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(TagEditorApplyTest, CodeAroundATextRange)
{
    struct Case {
        const char* name;
        const char* text;
        int start, length;
        const char* prefix;
        const char* suffix;
        const char* result;
        int resultStart, resultLength;
    } cases[] = {
        {"a word", "甲乙丙", 1, 1, "{\\fs30}", "{\\r}", "甲{\\fs30}乙{\\r}丙", 1, 12},
        {"the end takes no suffix", "甲乙丙", 2, 1, "{\\fs30}", "{\\r}", "甲乙{\\fs30}丙", 2, 8},
        {"codes that are no style field stay", "甲{\\clip(0,0,5,5)\\b1}乙丙", 1, 20, "{\\fs30}", "{\\r}",
         "甲{\\fs30}{\\clip(0,0,5,5)}乙{\\r}丙", 1, 28},
        {"a position goes to the line", "{\\b1}甲乙丙", 6, 1, "{\\pos(10,20)\\fs30}", "{\\r}",
         "{\\pos(10,20)\\b1}甲{\\fs30}乙{\\r}丙", 17, 12},
        {"a position alone leaves the word bare", "甲乙丙", 1, 1, "{\\pos(10,20)}", "{\\r}",
         "{\\pos(10,20)}甲乙丙", 14, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextRangeCode r = ApplyCodeToTextRange(U(c.text), c.start, c.length, U(c.prefix), U(c.suffix));
        EXPECT_EQ(r.Text, U(c.result));
        EXPECT_EQ(r.Start, c.resultStart);
        EXPECT_EQ(r.Length, c.resultLength);
    }
}

TEST(TagEditorApplyTest, CodeIntoAnEntryByRange)
{
    const TDoubleLanguage chineseUp{true, true};
    struct Case {
        const char* name;
        const char* text;
        EntryCodeRange range;
        const char* prefix;
        const char* result;
    } cases[] = {
        {"whole entry", "{\\i1\\clip(0,0,1,1)}甲{\\u1}乙", EntryCodeRange::Whole, "{\\b1}",
         "{\\b1\\clip(0,0,1,1)}甲{\\u1}乙"},
        {"whole entry keeps its karaoke", "{\\k20}甲{\\k30}乙", EntryCodeRange::Whole, "{\\b1}", "{\\b1\\k20}甲{\\k30}乙"},
        // A reset inside the line stays where it is; one that starts the
        // line gives way to the new codes.
        {"whole entry keeps a reset inside", "{\\b1}粗体{\\rAlt}重置后", EntryCodeRange::Whole, "{\\b1\\i1}",
         "{\\b1\\i1}粗体{\\rAlt}重置后"},
        {"whole entry keeps a reset with codes inside", "{\\b1}甲{\\rAlt\\u1}乙", EntryCodeRange::Whole, "{\\i1}",
         "{\\i1}甲{\\rAlt\\u1}乙"},
        {"whole entry drops a leading reset", "{\\rAlt\\b1}甲{\\rAlt}乙", EntryCodeRange::Whole, "{\\i1}",
         "{\\i1}甲{\\rAlt}乙"},
        // The Chinese line ends in a reset so that the look stops before the
        // foreign line, unless that line starts with its own reset.
        {"Chinese part on top", "甲乙\\NHello", EntryCodeRange::Chinese, "{\\b1}", "{\\b1}甲乙{\\r}\\NHello"},
        {"Chinese part before a reset line", "甲乙\\N{\\rAlt}Hello", EntryCodeRange::Chinese, "{\\b1}",
         "{\\b1}甲乙\\N{\\rAlt}Hello"},
        {"foreign part below", "甲乙\\NHello", EntryCodeRange::Foreign, "{\\b1}", "甲乙\\N{\\b1}Hello{\\r}"},
        {"empty entry in a part range", "", EntryCodeRange::Chinese, "{\\b1}", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntryCode code;
        code.Prefix = U(c.prefix);
        code.Range = c.range;
        code.DL = chineseUp;
        EXPECT_EQ(ApplyCodeToEntryText(U(c.text), code), U(c.result));
    }
}

// The code editor reads and writes codes inside blocks only: codes spelt in
// the visible text are text, in a range and in every kind of entry range.
TEST(TagEditorApplyTest, CodesSpeltInTheVisibleTextAreText)
{
    visiblecodes::ExpectOpaque("ApplyCodeToTextRange", [](const QString& S) {
        return ApplyCodeToTextRange(S, 0, int(S.size()), U(R"({\pos(10,20)\fs30})"), U(R"({\r})")).Text;
    });
    for (EntryCodeRange range : {EntryCodeRange::Whole, EntryCodeRange::Chinese, EntryCodeRange::Foreign}) {
        SCOPED_TRACE(int(range));
        EntryCode code;
        code.Prefix = U(R"({\b1\fs30})");
        code.Range = range;
        code.DL = TDoubleLanguage{true, true};
        visiblecodes::ExpectOpaque("ApplyCodeToEntryText",
                                   [&code](const QString& S) { return ApplyCodeToEntryText(S, code); });
    }
}

class TagEditorApplyEntriesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        ed = std::make_unique<ComposedEditor>(tmp.path());
        ed->SetHosts(testsupport::HostsOf(host));
        ed->Doc.SubTitleFileProperties.Subtitles = SubtitleKind::Ass;
        const QString d = QStringLiteral("Dialogue: 0,0:00:00.00,0:00:00.00,Default,,0000,0000,0000,");
        const QString t = MsToTimeStr(0) + kTimeLineArrow + MsToTimeStr(2500);
        ASSERT_TRUE(ed->Doc.SetEntries({U("{\\pos(1,2)}甲"), U("乙"), U("丙")}, {t, t, t}, {d, d, d}));
        ed->Doc.Selection.SetSelected(0, true);
        ed->Doc.Selection.SetSelected(1, true);
        ed->Doc.Selection.SetItemIndex(0);
        ed->Undo.InitUndoState();
    }
    QTemporaryDir tmp;
    testsupport::ScriptedHost host;
    std::unique_ptr<ComposedEditor> ed;
};

TEST_F(TagEditorApplyEntriesTest, EveryApplyIsAStepOfItsOwn)
{
    EntryCode code;
    code.Prefix = U("{\\b1}");
    const auto after = testsupport::ExpectReversible(
        *ed, [&] { ApplyCodeToSelectedEntries(*ed, code, U("整条编辑"), QString(), QString(), false); });
    EXPECT_EQ(after.Items, (QStringList{U("{\\b1}甲"), U("{\\b1}乙"), U("丙")}));
    code.Prefix = U("{\\i1}");
    ApplyCodeToSelectedEntries(*ed, code, U("整条编辑"), QString(), QString(), false);
    EXPECT_EQ(ed->Undo.UndoStackList.size(), 2);
    ASSERT_TRUE(ed->Undo.UndoExecute());
    EXPECT_EQ(ed->Doc.Items().value(0), U("{\\b1}甲"));
    ASSERT_TRUE(ed->Undo.UndoExecute());
    EXPECT_EQ(ed->Doc.Items().value(0), U("{\\pos(1,2)}甲"));
}

// A position set by the user goes to the first selected entry only, which
// keeps its other codes; the others are rebuilt from the prefix.
TEST_F(TagEditorApplyEntriesTest, UserPositionGoesToTheFirstEntryAndKaraokeLastsTheEntry)
{
    EntryCode code;
    code.Prefix = U("{\\b1\\K40}");
    ApplyCodeToSelectedEntries(*ed, code, U("整条编辑"), U("50"), U("60"), true);
    EXPECT_EQ(ed->Doc.Items().value(0), U("{\\K250\\pos(50,60)}甲"));
    EXPECT_EQ(ed->Doc.Items().value(1), U("{\\K250\\b1}乙"));
}

// An entry written by one of its language parts is tidied as a bilingual
// text: no reset block ends its lower line.
TEST_F(TagEditorApplyEntriesTest, ALanguagePartPutBackIsTidied)
{
    const QString d = QStringLiteral("Dialogue: 0,0:00:00.00,0:00:00.00,Default,,0000,0000,0000,");
    const QString t = MsToTimeStr(0) + kTimeLineArrow + MsToTimeStr(2500);
    struct Case {
        const char* name;
        EntryCodeRange range;
        const char* result;
    } cases[] = {
        {"foreign part below", EntryCodeRange::Foreign, "甲乙\\N{\\b1}Hello"},
        {"Chinese part on top", EntryCodeRange::Chinese, "{\\b1}甲乙{\\r}\\NHello"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ed->Doc.SetEntries({U("甲乙\\NHello")}, {t}, {d}));
        ed->Doc.Selection.SetSelected(0, true);
        ed->Doc.Selection.SetItemIndex(0);
        EntryCode code;
        code.Prefix = U("{\\b1}");
        code.Range = c.range;
        code.DL = TDoubleLanguage{true, true};
        ASSERT_TRUE(ApplyCodeToSelectedEntries(*ed, code, U("中文字幕"), QString(), QString(), false));
        EXPECT_EQ(ed->Doc.Items().value(0), U(c.result));
    }
}

} // namespace
