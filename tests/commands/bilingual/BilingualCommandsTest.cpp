// The bilingual commands on small documents: the two forms turned into each
// other and back, the language order in both forms, clearing one language,
// simplified/traditional conversion, width and Chinese punctuation. Every
// command that changes the document is one undo step.
#include "commands/bilingual/BilingualForms.h"
#include "commands/bilingual/ChineseConversion.h"
#include "commands/bilingual/LanguageOrder.h"
#include "commands/find/FindCommands.h"
#include "core/FileProperties.h"
#include "core/MsgBox.h"
#include "core/TimeCode.h"
#include "editor/Editor.h"
#include "shell/Composition.h"

#include "common/ReversibleCommand.h"
#include "common/ShippedConverter.h"
#include "common/TestSupport.h"
#include "common/TestText.h"
#include "common/VisibleCodes.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

using testsupport::ExpectReversible;
using testsupport::ScriptedMsgBox;

// The script has two styles, so a reset such as {\rSub2} names a style that exists, while entries
// start out in Default unless a row says otherwise.
const QStringList kHead = {
    "[Script Info]", "ScriptType: v4.00+", "PlayResX: 1920", "PlayResY: 1080", "",
    "[V4+ Styles]",
    "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, "
    "Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, "
    "Alignment, MarginL, MarginR, MarginV, Encoding",
    "Style: Default,Arial,20,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,2,2,10,10,10,1",
    "Style: Sub2,Arial,16,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,2,2,10,10,10,1",
};

// An entry lasts 900 ms, so Line(1) runs from 1000 to 1900 and does not touch Line(2). Two rows
// given the same second get equal time lines, which makes them a pair in the double-entry form.
QString Line(int Second)
{
    return MsToTimeStr(Second * 1000) + kTimeLineArrow + MsToTimeStr(Second * 1000 + 900);
}

// The style is the fourth field between commas, the one that Styles() reads back. The times in the
// prefix stay zero, as the tests look at TimeList for the times.
QString Prefix(const char* Style)
{
    return QStringLiteral("Dialogue: 0,0:00:00.00,0:00:00.00,%1,,0000,0000,0000,").arg(QLatin1String(Style));
}

class BilingualCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        ed = std::make_unique<ComposedEditor>(tmp.path());
        UseScript(true);
    }
    // Switches between an ASS document with the two styles and an SRT document without a script
    // head. It leaves the entries alone, so the tests call it before Load.
    void UseScript(bool Ass)
    {
        TFileProperties p;
        p.Subtitles = Ass ? SubtitleKind::Ass : SubtitleKind::Srt;
        ed->Doc.SubTitleFileProperties = GetFileProperties(TFilePropertieName::Subtitles, p);
        ed->Doc.SetScriptHeadList(Ass ? kHead : QStringList());
    }
    // Entries as {second, text, style}.
    struct Row {
        // A negative second stands for the blank time line.
        int second;
        const char* text;
        const char* style = "Default";
    };
    // Builds the texts, time lines and dialogue prefixes side by side, one of each for a row,
    // since SetEntries takes them as parallel lists. Setting up the undo state afterwards makes
    // UndoSteps() count from zero, without the loading itself.
    void Load(const std::vector<Row>& Rows)
    {
        QStringList texts, times, dialogs;
        for (const Row& r : Rows) {
            texts << U(r.text);
            times << (r.second < 0 ? kBlankTimeLine : Line(r.second));
            dialogs << Prefix(r.style);
        }
        ASSERT_TRUE(ed->Doc.SetEntries(texts, times, dialogs));
        ed->Doc.Selection.SetItemIndex(0);
        ed->Undo.InitUndoState();
    }
    // Clears the earlier selection first, so exactly the given indexes are selected when a command
    // starts.
    void Select(const QList<int>& Indexes)
    {
        ed->Doc.Selection.ClearListBoxSelect();
        for (int i : Indexes)
            ed->Doc.Selection.SetSelected(i, true);
    }
    QStringList Styles() const
    {
        QStringList styles;
        for (const QString& d : ed->Doc.ScriptDialogList())
            styles << d.section(u',', 3, 3);
        return styles;
    }
    QList<int> Selected() const { return ed->Doc.Selection.SelectedIndexes(); }
    int UndoSteps() const { return int(ed->Undo.UndoStackList.size()); }

    QTemporaryDir tmp;
    std::unique_ptr<Editor> ed;
};

TEST_F(BilingualCommandsTest, SingleToDoubleAndBackGivesTheDocumentAgain)
{
    Load({{1, "中文一\\NEnglish one"}, {2, "中文二\\N{\\rSub2}English two"}, {3, "只有中文"}});
    // Kept for the end of the test, where the document merged back is compared with it.
    const testsupport::DocumentState start = testsupport::CaptureState(ed->Doc);
    {
        ScriptedMsgBox boxes;
        // The checks after this block read the converted document, so they rely on
        // ExpectReversible leaving the command's result in place. The selection is checked inside
        // the function, right after the command has run.
        ExpectReversible(*ed, [&] {
            EXPECT_EQ(SingleToDouble(*ed, true), 2);
            EXPECT_EQ(Selected(), QList<int>({0, 1, 2, 3}));
        });
        // The size is asserted before the first box is read, because an index into an empty list
        // would end the whole test program instead of failing one test.
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].caption, U("单条双语字幕转双条"));
        EXPECT_EQ(boxes.shown()[0].text, U("字幕文件中共有 2 条单条双语字幕被转换成双条双语字幕!\r\n"
                                           "字幕文件中还有 1 条非单条双语字幕未作处理。"));
    }
    // Chinese on top: the foreign entry of each pair comes first; the
    // lower part that reset to Sub2 is an entry of that style.
    EXPECT_EQ(ed->Doc.Items(), QStringList({"English one", U("中文一"), "English two", U("中文二"), U("只有中文")}));
    EXPECT_EQ(ed->Doc.TimeList(), QStringList({Line(1), Line(1), Line(2), Line(2), Line(3)}));
    EXPECT_EQ(Styles(), QStringList({"Default", "Default", "Sub2", "Default", "Default"}));
    EXPECT_EQ(UndoSteps(), 1);

    {
        ScriptedMsgBox boxes;
        ExpectReversible(*ed, [&] {
            EXPECT_EQ(DoubleToSingle(*ed, true), 2);
            // The entry left alone is listed, selected and current.
            EXPECT_EQ(Selected(), QList<int>({2}));
            // SearchList holds the index as text. Entry 2 is the one that was neither split before
            // nor merged now.
            EXPECT_EQ(ed->Doc.SearchList, QStringList({"2"}));
            EXPECT_EQ(ed->Doc.Selection.ItemIndex(), 2);
        });
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text,
                  U("字幕文件中共生成了 2 条单条双语字幕！\r\n字幕文件中还有 1 条非双条双语字幕未作处理"));
    }
    const testsupport::DocumentState back = testsupport::CaptureState(ed->Doc);
    // The second entry had {\rSub2} before its lower part. Splitting turned it into the style of
    // an entry of its own, so equal texts here show that merging wrote the reset again from that
    // style.
    EXPECT_EQ(back.Items, start.Items);
    EXPECT_EQ(back.TimeList, start.TimeList);
    EXPECT_EQ(back.ScriptDialogList, start.ScriptDialogList);
}

TEST_F(BilingualCommandsTest, TheFormsFollowTheUpperLanguageAndTheirLimits)
{
    UseScript(false);
    // Foreign on top: the Chinese entry comes first.
    Load({{1, "One\\N中文一"}, {2, "Two\\N中文二"}});
    EXPECT_EQ(SingleToDouble(*ed, false), 2);
    EXPECT_EQ(ed->Doc.Items(), QStringList({U("中文一"), "One", U("中文二"), "Two"}));
    EXPECT_EQ(UndoSteps(), 0);

    // Nothing bilingual: no change, no step, nothing selected.
    Load({{1, "One"}, {2, "只有中文"}});
    {
        ScriptedMsgBox boxes;
        EXPECT_EQ(SingleToDouble(*ed, true), 0);
        EXPECT_EQ(boxes.shown().at(0).text, U("字幕文件中没有单条双语字幕!"));
    }
    EXPECT_EQ(UndoSteps(), 0);
    EXPECT_TRUE(Selected().isEmpty());

    // A 3D document is refused; its pairs can still be merged.
    Load({{1, "{\\fscx50\\pos(96,250)}Hi\\N你好"}, {1, "{\\fscx50\\pos(288,250)}Hi\\N你好"}});
    {
        ScriptedMsgBox boxes;
        EXPECT_EQ(SingleToDouble(*ed, true), 0);
        EXPECT_EQ(boxes.shown().at(0).text, U("3D格式双语字幕只能是单条双语字幕，不能转换为双条双语字幕。"));
        // The flag is compared as a whole after masking. On Windows its value shares bits with
        // other icon flags, so a test for merely non-zero would also accept an error icon.
        EXPECT_EQ(boxes.shown().at(0).flags & MB_ICONWARNING, MB_ICONWARNING);
    }
    // Both entries are still there, so the refusal came before anything was split.
    EXPECT_EQ(ed->Doc.Count(), 2);

    // Pairs on the null time line stay; an empty partner merges without a break.
    Load({{-1, "English"}, {-1, "中文"}, {2, ""}, {2, "中文"}, {3, "Bye"}, {3, "再见"}});
    {
        ScriptedMsgBox boxes;
        EXPECT_EQ(DoubleToSingle(*ed, true), 2);
    }
    // The first two entries share the blank time line and are not taken as a pair. The empty text
    // and "中文" become "中文" alone, without a stray "\N", and the last pair puts Chinese on top
    // because the argument is true.
    EXPECT_EQ(ed->Doc.Items(), QStringList({"English", U("中文"), U("中文"), U("再见\\NBye")}));
    // As in the first test, what could not be merged is left selected.
    EXPECT_EQ(Selected(), QList<int>({0, 1}));
    EXPECT_EQ(UndoSteps(), 1);
}

TEST_F(BilingualCommandsTest, LanguageOrderInTheSingleEntryForm)
{
    UseScript(false);
    Load({{1, "English\\N中文"}, {2, "More\\N更多"}});
    ExpectReversible(*ed, [&] { SetLanguageUp(*ed, 0, true); });
    EXPECT_EQ(ed->Doc.Items(), QStringList({U("中文\\NEnglish"), U("更多\\NMore")}));
    // The hint is made of the word for undo and the caption of the command that was run.
    EXPECT_EQ(ed->Undo.UndoHint(false), U("撤销 双语字幕中文字幕在上"));
    // Again: nothing changes, no further step.
    SetLanguageUp(*ed, 0, true);
    EXPECT_EQ(ed->Doc.Items(), QStringList({U("中文\\NEnglish"), U("更多\\NMore")}));
    EXPECT_EQ(UndoSteps(), 1);

    // The document's upper language decides a swap, also for an entry that
    // already has the other language on top.
    Load({{1, "中文\\NEnglish"}, {2, "更多\\NMore"}, {3, "Last\\N最后"}});
    // Two of the three entries have Chinese on top, so the document counts as Chinese on top and
    // the swap asks for foreign on top. "Last\N最后" has that order already and stays, where
    // swapping each entry by itself would have turned it round.
    SetLanguageUp(*ed, 2, true);
    EXPECT_EQ(ed->Doc.Items(), QStringList({U("English\\N中文"), U("More\\N更多"), U("Last\\N最后")}));
    // Now all three have the foreign language on top, so the same command brings Chinese up in
    // each of them.
    SetLanguageUp(*ed, 2, true);
    EXPECT_EQ(ed->Doc.Items(), QStringList({U("中文\\NEnglish"), U("更多\\NMore"), U("最后\\NLast")}));

    // One entry: the status is False, False, so a swap puts Chinese on top.
    Load({{1, "English\\N中文"}});
    SetLanguageUp(*ed, 2, true);
    EXPECT_EQ(ed->Doc.Items(), QStringList({U("中文\\NEnglish")}));
}

// Italics of an SRT entry go with their line and bring no script blocks.
TEST_F(BilingualCommandsTest, LanguageOrderOfItalicSrtEntriesAddsNoBlocks)
{
    UseScript(false);
    // Order 0 puts Chinese on top and order 1 the foreign language. The italics stand on the upper
    // line in two cases and on the lower line in one.
    const struct {
        int order;
        const char* text;
        const char* result;
    } cases[] = {
        {0, "<i>English</i>\\N中文", "中文\\N<i>English</i>"},
        {1, "<i>中文</i>\\NEnglish", "English\\N<i>中文</i>"},
        {1, "中文\\N<i>English</i>", "<i>English</i>\\N中文"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The second entry starts in the same order as the tested one, so the document has one
        // clear upper language before the command runs.
        Load({{1, c.text}, {2, c.order == 0 ? "More\\N更多" : "更多\\NMore"}});
        SetLanguageUp(*ed, c.order, true);
        EXPECT_EQ(ed->Doc.Items()[0], U(c.result));
        // A brace would mean that the italics had been rewritten as a script block, which has no
        // place in an SRT text.
        EXPECT_FALSE(ed->Doc.Items()[0].contains(u'{'));
    }
}

TEST_F(BilingualCommandsTest, LanguageOrderKeepsEachPartsStyle)
{
    Load({{1, "中文\\N{\\rSub2}English"}, {2, "更多\\NMore"}});
    ExpectReversible(*ed, [&] { SetLanguageUp(*ed, 1, true); });
    // English comes up and its style Sub2 becomes the style of the entry, so its own reset goes.
    // The Chinese part would now inherit Sub2, so it needs {\rDefault} to look as before.
    EXPECT_EQ(ed->Doc.Items()[0], U("English\\N{\\rDefault}中文"));
    // Both parts of this entry use Default, so swapping them needs no reset.
    EXPECT_EQ(ed->Doc.Items()[1], U("More\\N更多"));
    EXPECT_EQ(Styles(), QStringList({"Sub2", "Default"}));
}

TEST_F(BilingualCommandsTest, LanguageOrderInTheDoubleEntryForm)
{
    // The pairs start in opposite orders. Order 0 must turn the first one round and leave the
    // second as it is.
    Load({{1, "中文", "Default"}, {1, "English", "Sub2"}, {2, "Bye", "Sub2"}, {2, "再见", "Default"}});
    ExpectReversible(*ed, [&] { SetLanguageUp(*ed, 0, true); });
    // Chinese goes to the later entry of each pair, with its fields; the
    // time lines stay.
    EXPECT_EQ(ed->Doc.Items(), QStringList({"English", U("中文"), "Bye", U("再见")}));
    // The style moves with its text: Sub2 stays with the English entries and Default with the
    // Chinese ones.
    EXPECT_EQ(Styles(), QStringList({"Sub2", "Default", "Sub2", "Default"}));
    EXPECT_EQ(ed->Doc.TimeList(), QStringList({Line(1), Line(1), Line(2), Line(2)}));
    SetLanguageUp(*ed, 1, true);
    EXPECT_EQ(ed->Doc.Items(), QStringList({U("中文"), "English", U("再见"), "Bye"}));
    // After the call before, the foreign entries stand later in their pairs, so the swap brings
    // the Chinese ones back to that place.
    SetLanguageUp(*ed, 2, true);
    EXPECT_EQ(ed->Doc.Items(), QStringList({"English", U("中文"), "Bye", U("再见")}));
}

TEST_F(BilingualCommandsTest, ClearingOneLanguageOfTheSelectedEntries)
{
    // The same three kinds of entry are run once for each language: a bilingual one, one in the
    // language to be cleared or kept by its case, and a bilingual one outside the selection.
    const struct {
        bool chinese;
        const char* kept;
        const char* message;
        const char* caption;
    } cases[] = {
        {true, "{\\pos(10,20)}English", "被选区域中有 1 条单条双语字幕中的中文字幕被清除\r\n被选区域中有 1 条非单条双语字幕未作处理",
         "清除中文字幕"},
        {false, "{\\pos(10,20)}中文", "被选区域中有 1 条单条双语字幕中的外文字幕被清除\r\n被选区域中有 1 条非单条双语字幕未作处理",
         "清除外文字幕"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        UseScript(false);
        // The position tag stands before the Chinese part but belongs to the whole entry, so it
        // must stay even when that part is cleared.
        Load({{1, "{\\pos(10,20)}中文\\NEnglish"}, {2, c.chinese ? "只有中文" : "Only"}, {3, "你好\\NHello"}});
        Select({0, 1});
        ScriptedMsgBox boxes;
        ExpectReversible(*ed, [&] { EXPECT_EQ(ClearSelLanguage(*ed, c.chinese), 1); });
        EXPECT_EQ(ed->Doc.Items()[0], U(c.kept));
        // This entry is bilingual too but was not selected, so it is neither changed nor counted
        // in the message.
        EXPECT_EQ(ed->Doc.Items()[2], U("你好\\NHello"));
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, U(c.message));
        EXPECT_EQ(boxes.shown()[0].caption, U(c.caption));
        EXPECT_EQ(Selected(), QList<int>({0, 1})); // the current entry joins
    }

    // A lower part that resets to a style of the script gives the entry that style.
    UseScript(true);
    Load({{1, "中文\\N{\\rSub2}English"}});
    Select({0});
    ScriptedMsgBox boxes;
    EXPECT_EQ(ClearSelLanguage(*ed, true), 1);
    EXPECT_EQ(ed->Doc.Items()[0], U("English"));
    // Without the change of style, the remaining English text would fall back to Default once its
    // reset is gone.
    EXPECT_EQ(Styles(), QStringList({"Sub2"}));
}

// A lower line that resets to a style gives the entry that style and loses
// the reset's name; its visible text keeps every letter, backslashes too.
TEST_F(BilingualCommandsTest, ClearingOneLanguageKeepsTheVisibleTextOfTheOther)
{
    // In these raw strings a backslash stands for itself. "\rtext" and "\rb" outside braces look
    // like resets but are plain text, so only the block {\rSub2} may be taken out.
    Load({{1, R"(中文一\N{\rSub2}English one \rtext\ more)"}, {2, R"(中文二\N{\rSub2}a\rb\c)"}});
    Select({0, 1});
    ScriptedMsgBox boxes;
    EXPECT_EQ(ClearSelLanguage(*ed, true), 2);
    EXPECT_EQ(ed->Doc.Items(), QStringList({U(R"(English one \rtext\ more)"), U(R"(a\rb\c)")}));
    EXPECT_EQ(Styles(), QStringList({"Sub2", "Sub2"}));

    // Every command of the language order and clearing, on every kind of text.
    auto run = [this](const QString& Text, const std::function<void()>& Command) {
        // Puts the given text alone into the document, selects it and runs the command. The result
        // joins texts and styles with "|", so a change in either of them shows.
        QStringList texts{Text};
        ed->Doc.SetEntries(texts, {Line(1)}, {Prefix("Default")});
        ed->Doc.Selection.SetItemIndex(0);
        Select({0});
        ScriptedMsgBox answers;
        Command();
        return ed->Doc.Items().join(u'|') + u'|' + Styles().join(u'|');
    };
    for (bool chinese : {true, false}) {
        visiblecodes::ExpectOpaque(chinese ? "ClearSelLanguage Chinese" : "ClearSelLanguage foreign",
                                   [&](const QString& S) { return run(S, [&] { ClearSelLanguage(*ed, chinese); }); });
    }
    // Runs each order in turn: Chinese on top, foreign on top and the swap.
    for (int id : {0, 1, 2}) {
        SCOPED_TRACE(id);
        visiblecodes::ExpectOpaque("SetLanguageUp",
                                   [&](const QString& S) { return run(S, [&] { SetLanguageUp(*ed, id, true); }); });
    }
}

// The clear-only commands switch the search in the selection on, and it
// stays on whichever way the box is answered.
TEST_F(BilingualCommandsTest, ClearingPureEntriesLeavesTheSelectionOptionOn)
{
    const struct {
        bool chinese;
        int answer;
        bool cleared;
    } cases[] = {{true, IDOK, true}, {true, IDCANCEL, false}, {false, IDOK, true}, {false, IDCANCEL, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chinese * 10 + c.answer);
        UseScript(false);
        // The last entry is pure Chinese as well but lies outside the selection, so the message
        // has to count 1 and not 2. The bilingual third entry is selected and matches neither
        // language.
        Load({{1, "只有中文"}, {2, "Only"}, {3, "中文\\NEnglish"}, {4, "又是中文"}});
        Select({0, 1, 2});
        // Switched off first, so that finding it on afterwards is the work of the command.
        ed->Actions.SetChecked(ActionId::Action_FindInSelected, false);
        const testsupport::DocumentState before = testsupport::CaptureState(ed->Doc);
        ScriptedMsgBox boxes({c.answer});
        EXPECT_EQ(ClearOnlyLanguage(*ed, c.chinese), c.answer);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, c.chinese ? U("将在所选区域中清空 1 条纯中文行字幕！")
                                                   : U("将在所选区域中清空 1 条纯外文条字幕！"));
        EXPECT_TRUE(ed->Actions.IsChecked(ActionId::Action_FindInSelected));
        const int hit = c.chinese ? 0 : 1;
        // The selection has shrunk from three entries to the one that matched, and this holds
        // after a cancel too.
        EXPECT_EQ(Selected(), QList<int>({hit}));
        // Clearing empties the text and keeps the entry, so the expected list stays as long as
        // before.
        QStringList expected = before.Items;
        if (c.cleared)
            expected[hit].clear();
        EXPECT_EQ(ed->Doc.Items(), expected);
        EXPECT_EQ(UndoSteps(), c.cleared ? 1 : 0);
    }
}

TEST_F(BilingualCommandsTest, SimplifiedAndTraditionalConversionKeepsTagsAndTakesOneStep)
{
    // The conversion works from tables, which the editor under test has to be given before the
    // first call.
    ed->Converter.SetTables(testsupport::Shipped().Tables());
    UseScript(false);
    Load({{1, "{\\b1}简体中文{\\b0}\\NEnglish"}, {2, "Only English"}, {3, "{\\pos(1,2)}发现"}});
    // 950 is the Windows code page for traditional Chinese and 936 the one for simplified, so the
    // way back has to change it.
    ed->Doc.SubTitleFileProperties.CodePage = 950;
    ExpectReversible(*ed, [&] { EXPECT_TRUE(SimToTra(*ed, U("转换为繁体"), true)); });
    EXPECT_EQ(ed->Doc.Items(), QStringList({U("{\\b1}簡體中文{\\b0}\\NEnglish"), "Only English", U("{\\pos(1,2)}發現")}));
    EXPECT_EQ(UndoSteps(), 1);
    EXPECT_EQ(ed->Undo.UndoHint(false), U("撤销 转换为繁体"));

    ExpectReversible(*ed, [&] { Action_T2SExecute(*ed); });
    EXPECT_EQ(ed->Doc.Items(), QStringList({U("{\\b1}简体中文{\\b0}\\NEnglish"), "Only English", U("{\\pos(1,2)}发现")}));
    EXPECT_EQ(ed->Doc.SubTitleFileProperties.CodePage, 936);
    EXPECT_EQ(ed->Undo.UndoHint(false), U("撤销 转换为简体"));

    // Nothing to convert: no step, and the code page stays.
    Load({{1, "Only English"}, {2, "More"}});
    ed->Doc.SubTitleFileProperties.CodePage = 1252;
    // False reports that no character was converted, which is also why no undo step appears.
    EXPECT_FALSE(SimToTra(*ed, U("转换为繁体"), true));
    Action_T2SExecute(*ed);
    EXPECT_EQ(UndoSteps(), 0);
    EXPECT_EQ(ed->Doc.SubTitleFileProperties.CodePage, 1252);
    // Chinese that is simplified already: the code page still becomes 936.
    Load({{1, "中文"}});
    // The text stays the same and no step is made, yet the code page moves from 1252 to 936. What
    // counts is that the document holds Chinese, not that a character changed.
    Action_T2SExecute(*ed);
    EXPECT_EQ(UndoSteps(), 0);
    EXPECT_EQ(ed->Doc.SubTitleFileProperties.CodePage, 936);
}

TEST_F(BilingualCommandsTest, WidthOfTheSelectedEntries)
{
    UseScript(false);
    // The tag block and the "\N" stay in normal width, since they would stop working as codes
    // otherwise. A space becomes the wide one, and the two ellipsis characters of the second case
    // become six dots.
    const struct {
        const char* text;
        bool toFull;
        const char* result;
    } cases[] = {
        {"{\\pos(10,20)}Hi, 5\\Nok", true, "{\\pos(10,20)}Ｈｉ，　５\\Nｏｋ"},
        {"ＡＢＣ１２３……", false, "ABC123......"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Both entries hold the same text, but only the first is selected, so the second shows
        // what the command must leave alone.
        Load({{1, c.text}, {2, c.text}});
        Select({0});
        ExpectReversible(*ed, [&] { WidthConvert(*ed, c.toFull); });
        EXPECT_EQ(ed->Doc.Items(), QStringList({U(c.result), U(c.text)}));
        EXPECT_EQ(UndoSteps(), 1);
    }
}

TEST_F(BilingualCommandsTest, ChinesePunctuationWithAlternatingQuotationMarks)
{
    UseScript(false);
    // The entries cover a quotation with dots inside it, two quotations in one line, a bilingual
    // text and a purely foreign one. The last is selected but not counted, hence 3.
    Load({{1, "他说:\"好...\""}, {2, "\"甲\"和\"乙\""}, {3, "你好,世界\\NHello, \"world\""}, {4, "English"}});
    Select({0, 1, 2, 3});
    ScriptedMsgBox boxes;
    ExpectReversible(*ed, [&] { EXPECT_EQ(CnMarks(*ed), 3); });
    EXPECT_EQ(ed->Doc.Items()[0], U("他说：“好……”"));
    // A second quoted phrase opens again.
    EXPECT_EQ(ed->Doc.Items()[1], U("“甲”和“乙”"));
    // The foreign part of a bilingual entry stays byte for byte.
    EXPECT_EQ(ed->Doc.Items()[2], U("你好，世界\\NHello, \"world\""));
    EXPECT_EQ(ed->Doc.Items()[3], U("English"));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(U("已将当前字幕文件所选字幕中的 3 条中文字幕行作了以下规范：\r\n1.")));
    // Opening and closing marks take turns, so the third double mark opens again. The single marks
    // pair up by themselves, and the wide forms are accepted as input.
    EXPECT_EQ(QuotationMarks(U("＂a＂＂b＂＇c＇")), U("“a”“b”‘c’"));
    EXPECT_EQ(QuotationMarks(U("no marks")), U("no marks"));
}

} // namespace
