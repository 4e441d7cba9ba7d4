// Text routines of the entry text editor: the code ranges it colors, the
// Ctrl selections that snap to codes, the guard that keeps a selection off
// folded-code placeholders, and the override-code commands on a selection.
#include "editing/EditorPaneText.h"

#include "script/TagFolding.h"

#include <gtest/gtest.h>

namespace {

// "#" stands for a folded-code placeholder in the cases below.
QString T(const char16_t* S)
{
    return QString::fromUtf16(S).replace(u'#', FoldPlaceholder);
}

std::string Show(const QString& S, TextSelection Sel)
{
    return (S.left(Sel.Start) + u'[' + S.mid(Sel.Start, Sel.Length) + u']' +
            S.mid(Sel.Start + Sel.Length))
        .toStdString();
}

TEST(EditorPaneText, CodeRanges)
{
    const struct {
        const char16_t* text;
        int from, to;
        QList<TextSelection> ranges;
    } cases[] = {
        {u"plain", 0, 0, {}},
        {u"{\\b1}Hi", 0, 0, {{0, 5}}},
        {u"a{\\b1}b{\\i1}c", 0, 0, {{1, 5}, {7, 5}}},
        // A drawing is colored with its blocks.
        {u"{\\p1}m 0 0 l 9 9{\\p0}x", 0, 0, {{0, 21}}},
        {u"<i>x</i>{\\b1}", 0, 0, {{8, 5}, {0, 3}, {4, 4}}},
        // A block runs from its "{" to the first "}", whatever opens between.
        {u"{\\b1 x {\\i1}", 0, 0, {{0, 12}}},
        // One that never closes is left alone.
        {u"x{\\b1 x", 0, 0, {}},
        // Line breaks inside a block.
        {u"{\\b1\n}x", 0, 0, {{0, 6}}},
        // Within a range only.
        {u"{\\b1}a{\\i1}b", 5, 12, {{6, 5}}},
        {u"{\\b1}a{\\i1}b", 0, 4, {}},
        // A drawing's end past the range: nothing from there on.
        {u"a{\\p1}m 0 0{\\p0}b{\\i1}", 0, 12, {}},
        {u"{\\b1}a{\\p1}m 0 0{\\p0}b", 0, 14, {{0, 5}}},
        // A "\p0" inside the first block does not carry it on.
        {u"{\\p0}a{\\p0}b{\\i1}", 0, 0, {{0, 5}, {6, 5}, {12, 5}}},
        {u"{\\p1\\p0}a}b", 0, 0, {{0, 8}}},
        // A "\p0" after the second "}" does not carry it on either.
        {u"{\\p1}a}b\\p0}", 0, 0, {{0, 5}}},
        // Tags open before the range but close inside it are not in it.
        {u"<i>x</i> <b>y</b>", 2, 17, {{4, 4}, {9, 3}, {13, 4}}},
        {u"{\\b1}x{\\i1}", 1, 12, {{6, 5}}},
        // A range ending inside a block leaves that block out.
        {u"{\\b1}x{\\i1}y", 0, 9, {{0, 5}}},
        {u"x<i", 0, 0, {}},
        {u"{\\p1}m{\\p0", 0, 0, {{0, 5}}},
    };
    for (const auto& c : cases) {
        const QList<TextSelection> got = EditorCodeRanges(QString::fromUtf16(c.text), c.from, c.to);
        EXPECT_EQ(got, c.ranges) << QString::fromUtf16(c.text).toStdString() << " " << c.from << ".."
                                 << c.to;
    }
}

TEST(EditorPaneText, CtrlDoubleClick)
{
    const struct {
        const char16_t* text;
        int caret;
        bool shown;
        std::optional<TextSelection> expected;
    } cases[] = {
        // Inside a block: the block with both braces.
        {u"x{\\b1\\i1}ab{\\i0}cd", 4, true, TextSelection{1, 8}},
        // Between two blocks: the text between them.
        {u"x{\\b1\\i1}ab{\\i0}cd", 10, true, TextSelection{9, 2}},
        // After the last block: up to the end.
        {u"x{\\b1}abc", 8, true, TextSelection{6, 3}},
        // Before any brace, or a text without codes: the word selection stays.
        {u"x{\\b1}abc", 1, true, std::nullopt},
        {u"abc", 1, true, std::nullopt},
        // Codes hidden: the run between placeholders.
        {u"#ab#cd#", 2, false, TextSelection{1, 2}},
        {u"ab#cd", 1, false, TextSelection{0, 2}},
        {u"ab#cd", 4, false, TextSelection{3, 2}},
    };
    for (const auto& c : cases) {
        const QString text = T(c.text);
        const auto got = CtrlDblClickSelection(text, c.caret, c.shown);
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << text.toStdString() << " @" << c.caret;
        if (got) {
            EXPECT_EQ(*got, *c.expected) << Show(text, *got) << " expected " << Show(text, *c.expected);
        }
    }
}

TEST(EditorPaneText, FoldedDoubleClickKeepsToTheRunClicked)
{
    const struct {
        const char16_t* text;
        TextSelection word; // as the edit chose it, across placeholders
        int click;
        bool ctrl;
        TextSelection expected;
    } cases[] = {
        {u"ab cd#PQ#1R ST", {3, 8}, 4, false, {3, 2}},
        // Right before a placeholder: the run it ends; right after: the next.
        {u"ab cd#PQ#1R ST", {3, 8}, 5, false, {3, 2}},
        {u"ab cd#PQ#1R ST", {3, 8}, 6, false, {6, 2}},
        {u"ab cd#PQ#1R ST", {3, 8}, 9, false, {9, 2}},
        // With Ctrl the whole run.
        {u"ab cd#PQ#1R ST", {3, 8}, 4, true, {0, 5}},
        {u"ab cd#PQ#1R ST", {3, 8}, 9, true, {9, 5}},
        // Between two placeholders side by side there is nothing to take.
        {u"a##b", {0, 4}, 2, false, {2, 0}},
        {u"a##b", {0, 4}, 2, true, {2, 0}},
        // A word outside the run clicked: the caret where the click fell.
        {u"ab #cd", {0, 2}, 4, false, {4, 0}},
    };
    for (const auto& c : cases) {
        const QString text = T(c.text);
        const TextSelection got = FoldedDblClickSelection(text, c.word, c.click, c.ctrl);
        EXPECT_EQ(got, c.expected) << "@" << c.click << (c.ctrl ? " Ctrl " : " ") << Show(text, got)
                                   << " expected " << Show(text, c.expected);
    }
}

TEST(EditorPaneText, CtrlSelectionSnapsToCodes)
{
    const struct {
        const char16_t* text;
        TextSelection sel;
        bool transform;
        TextSelection expected;
    } cases[] = {
        // Text after a block grows back to it, up to the next block.
        {u"{\\b1}ab{\\i1}cd", {5, 2}, false, {0, 7}},
        // Plain text inside a block's braces takes the whole block.
        {u"{\\b1\\i1}x", {2, 2}, false, {0, 8}},
        // A selection into a block with no block before it on its line stays.
        {u"ab{\\i1}cd", {1, 3}, false, {1, 3}},
        {u"{\\b1}ab{\\i1}cd", {3, 4}, false, {0, 7}},
        // A reset block before the text is stepped over.
        {u"{\\rSign}ab{\\i1}cd", {8, 2}, false, {8, 2}},
        // A reset tag inside the selection takes its whole block.
        {u"a{\\b1}b{\\rSign}c", {1, 8}, false, {1, 14}},
        // Text with no block before it on its line is left alone.
        {u"ab\n{\\b1}cd", {0, 2}, false, {0, 2}},
        {u"abc", {0, 2}, false, {0, 2}},
        // An empty selection stays empty.
        {u"{\\b1}ab", {3, 0}, false, {3, 0}},
        // Transform mode: the whole transform up to its matching parenthesis.
        {u"{\\t(0,500,\\clip(0,0,10,10))}ab", {11, 4}, true, {1, 26}},
        // Transform mode: one tag.
        {u"{\\b1\\i1}ab", {2, 1}, true, {1, 3}},
        // Transform mode outside a block: the selection is emptied.
        {u"{\\b1}ab", {5, 2}, true, {5, 0}},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        const TextSelection got = SelScriptSelection(text, c.sel, c.transform);
        EXPECT_EQ(got, c.expected) << Show(text, c.sel) << " gave " << Show(text, got) << " expected "
                                   << Show(text, c.expected);
    }
}

TEST(EditorPaneText, SelectionKeepsOffPlaceholders)
{
    const struct {
        const char16_t* text;
        TextSelection sel;
        std::optional<TextSelection> expected;
    } cases[] = {
        {u"ab#cd", {0, 4}, TextSelection{0, 2}},    // ends before the placeholder
        {u"ab#cd#ef", {3, 4}, TextSelection{3, 2}}, // between the two
        {u"a#bc#d", {0, 6}, TextSelection{2, 2}},
        {u"ab#cd", {3, 2}, std::nullopt},           // holds none
        {u"ab#cd", {2, 0}, std::nullopt},
    };
    for (const auto& c : cases) {
        const QString text = T(c.text);
        const auto got = GuardFoldedSelection(text, c.sel);
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << Show(text, c.sel);
        if (got) {
            EXPECT_EQ(*got, *c.expected) << Show(text, *got);
            EXPECT_FALSE(text.mid(got->Start, got->Length).contains(FoldPlaceholder));
        }
    }
}

// "[" and "]" mark the selection of a case text.
std::pair<QString, TextSelection> Marked(const char16_t* S)
{
    QString text = QString::fromUtf16(S);
    const int a = int(text.indexOf(u'['));
    text.remove(a, 1);
    const int b = int(text.indexOf(u']'));
    text.remove(b, 1);
    return {text, {a, b - a}};
}

TEST(EditorPaneText, SelectionStartsInsideABlock)
{
    const struct {
        const char16_t* text;
        bool brace, expected;
    } cases[] = {
        {u"{\\b1[\\i1]}x", false, true},
        {u"{\\b1[\\i1]}x", true, true},
        {u"[ab]{\\b1}x", false, false}, // a "{" comes first
        {u"[ab]{\\b1}x", true, true},   // with Brace any later "}" will do
        {u"{\\b1}[x]", true, false},    // the scan reaches the end
        {u"{\\b1[]}x", true, false},    // no selection
    };
    for (const auto& c : cases) {
        const auto [text, sel] = Marked(c.text);
        EXPECT_EQ(InScriptCmd(text, sel, c.brace), c.expected) << Show(text, sel) << " brace " << c.brace;
    }
}

TEST(EditorPaneText, CodeCommandsChangeTheSelectedPieceOnly)
{
    using Command = std::optional<EditorTextChange> (*)(const QString&, TextSelection);
    const struct {
        const char* name;
        Command command;
        const char16_t* before; // selection marked
        const char16_t* after;  // nullptr: nothing changes; selection marked
    } cases[] = {
        // The same block stands twice: only the selected one splits or merges.
        {"split block", &SplitScriptCmdText, u"[{\\b1\\i1}]甲{\\b1\\i1}乙", u"[{\\b1}{\\i1}]甲{\\b1\\i1}乙"},
        {"split inside", &SplitScriptCmdText, u"{\\b1\\i1}甲{[\\b1\\i1]}乙", u"{\\b1\\i1}甲{[\\b1}{\\i1]}乙"},
        {"split part of a block", &SplitScriptCmdText, u"{\\b1[\\i1\\u1]}x", u"{\\b1[}{\\i1}{\\u1]}x"},
        {"split one tag", &SplitScriptCmdText, u"{[\\b1]}x", nullptr},
        {"merge", &MergeScriptCmdText, u"{\\b1}{\\i1}甲[{\\b1}{\\i1}]乙", u"{\\b1}{\\i1}甲[{\\b1\\i1}]乙"},
        {"merge back", &MergeScriptCmdText, u"{[\\b1}{\\i1]}甲", u"{[\\b1\\i1]}甲"},
        {"merge nothing", &MergeScriptCmdText, u"[{\\b1}]甲", nullptr},
        {"delete codes", &DelScriptCmdText, u"{\\b1}甲[{\\b1}乙]", u"{\\b1}甲[乙]"},
        {"delete no code", &DelScriptCmdText, u"{\\b1}[甲乙]", nullptr},
        {"delete over lines", &DelScriptCmdText, u"a[{\\i1}b\nc]{\\i0}", u"a[b\nc]{\\i0}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [text, sel] = Marked(c.before);
        const auto got = c.command(text, sel);
        ASSERT_EQ(got.has_value(), c.after != nullptr);
        if (!got)
            continue;
        const auto [expected, expectedSel] = Marked(c.after);
        EXPECT_EQ(got->Text, expected);
        EXPECT_EQ(Show(got->Text, got->Sel), Show(expected, expectedSel));
    }
}

TEST(EditorPaneText, SelectedCodeMovesOneTagWithinItsBlock)
{
    const struct {
        const char* name;
        bool back;
        const char16_t* before; // selection marked
        const char16_t* after;  // nullptr: refused
    } cases[] = {
        {"left over one tag", false, u"{\\fs20[\\b1]}x", u"{[\\b1]\\fs20}x"},
        {"left from the middle", false, u"{\\fs20\\i1[\\b1]}x", u"{\\fs20[\\b1]\\i1}x"},
        {"left refused at the block's start", false, u"{[\\b1]\\fs20}x", nullptr},
        {"right over one tag", true, u"{[\\b1]\\fs20}x", u"{\\fs20[\\b1]}x"},
        {"right from the middle", true, u"{[\\b1]\\i1\\u1}x", u"{\\i1[\\b1]\\u1}x"},
        {"right refused at the block's end", true, u"{\\fs20[\\b1]}x", nullptr},
        {"nothing selected", false, u"{\\fs20[]\\b1}x", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [text, sel] = Marked(c.before);
        const auto got = MoveSelText(text, sel, c.back);
        ASSERT_EQ(got.has_value(), c.after != nullptr);
        if (!got)
            continue;
        const auto [expected, expectedSel] = Marked(c.after);
        EXPECT_EQ(Show(got->Text, got->Sel), Show(expected, expectedSel));
    }
}

// The selected code is replaced where it is selected: the same code standing
// elsewhere in the entry, in any case, stays.
TEST(EditorPaneText, ReplacedCodeIsTheSelectedOneOnly)
{
    const struct {
        const char* name;
        const char16_t* before; // selection or caret marked
        const char* str;
        const char16_t* after;  // selection marked
    } cases[] = {
        {"second of two equal codes", u"{\\b1}甲{[\\b1]}乙", "", u"{\\b1}甲{[]}乙"},
        {"first of two, other case", u"{[\\B1]}甲{\\b1}乙", "\\i1", u"{[\\i1]}甲{\\b1}乙"},
        {"caret before a tag", u"{[]\\b1}x", "\\fs9", u"{[\\fs9]\\b1}x"},
        {"caret before the closing brace", u"{\\b1[]}x", "\\fs9", u"{\\b1[\\fs9]}x"},
        {"caret in plain text", u"a[]b", "{\\b1}", u"[{\\b1}]ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [text, sel] = Marked(c.before);
        const EditorTextChange got = ReplaceSelText(text, sel, QString::fromUtf8(c.str));
        const auto [expected, expectedSel] = Marked(c.after);
        EXPECT_EQ(Show(got.Text, got.Sel), Show(expected, expectedSel));
    }
}

} // namespace
