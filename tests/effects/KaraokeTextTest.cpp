// Karaoke lines: stamps read from tags and written back, the stamp caret,
// lead-in, the fill style a document uses and the fill-style and lead-in
// changes.
#include "effects/KaraokeText.h"
#include "core/EntryText.h"
#include "common/TestText.h"

#include <gtest/gtest.h>

namespace {

const QString kLine = QStringLiteral("00:00:01,000 --> 00:00:02,000");

TEST(KaraokeStampsTest, LoadsOneStampAfterEachSyllable)
{
    const struct {
        const char* Text;
        QStringList Stamps;
    } cases[] = {
        // No tags: only the first and last stamps.
        {"abc", {"00:00:01,150", "", "", "00:00:02,150"}},
        // Syllables of two characters: the stamp after the last one.
        {"{\\k50}ab{\\k30}cd", {"00:00:01,150", "", "00:00:01,650", "", "00:00:02,150"}},
        // \ko and \K read the same way.
        {"{\\ko50}a{\\K30}b", {"00:00:01,150", "00:00:01,650", "00:00:02,150"}},
        // A \kf syllable joins the one before.
        {"{\\k50}a{\\kf30}b", {"00:00:01,150", "", "00:00:02,150"}},
        // A lead-in block does not read as a number: the first stamp falls
        // on the start.
        {"{\\k150\\k20}a{\\k30}b", {"00:00:01,150", "00:00:01,150", "00:00:02,150"}},
        // Letters and digits that also stand in tags are never found inside
        // the next tag block.
        {"{\\k20}k{\\k30}o{\\k10}1", {"00:00:01,150", "00:00:01,350", "00:00:01,650", "00:00:02,150"}},
        {"{\\k20}2{\\k80}0", {"00:00:01,150", "00:00:01,350", "00:00:02,150"}},
        {"{\\k10}\\{\\k40}k", {"00:00:01,150", "00:00:01,250", "00:00:02,150"}},
        // Other tags are dropped before reading.
        {"{\\fs20\\k40}a{\\b1}b{\\k10}c", {"00:00:01,150", "", "00:00:01,550", "00:00:02,150"}},
        // A character outside the basic plane is found whole, never by the
        // first half of one of a dropped tag or drawing from the same block.
        {"{\\k10}😀<😁>{\\k20}😀", {"00:00:01,150", "", "00:00:01,250", "", "00:00:02,150"}},
        {"{\\k10}😀{\\p1}😁{\\p0}{\\k20}😀", {"00:00:01,150", "", "00:00:01,250", "", "00:00:02,150"}},
        // A letter of a dropped <…> tag or drawing is no character of a
        // syllable: the stamps fall after the visible ones.
        {"{\\k50}ab<b>{\\k50}bc", {"00:00:01,150", "", "00:00:01,650", "", "00:00:02,150"}},
        {"{\\k30}a{\\p1}m 0 0 l 9 9{\\p0}{\\k70}m", {"00:00:01,150", "00:00:01,450", "00:00:02,150"}},
        {"<i>{\\k40}i</i>{\\k60}i", {"00:00:01,150", "00:00:01,550", "00:00:02,150"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoadKaraokeStamps(U(c.Text), kLine), c.Stamps) << c.Text;
}

TEST(KaraokeStampsTest, WritesOneTagPerSyllable)
{
    const struct {
        const char* Plain;
        QStringList Stamps;
        const char* Tag;
        const char* Text;
    } cases[] = {
        // One syllable over the whole line: the allowance cancels out.
        {"abc", {"00:00:01,150", "", "", "00:00:02,150"}, "\\K", "{\\K100}abc"},
        // Rounded from the first stamp: the syllables make up the line.
        {"abcd", {"00:00:01,150", "", "00:00:01,655", "", "00:00:02,150"}, "\\k", "{\\k51}ab{\\k49}cd"},
        {"abcde", {"00:00:01,000", "00:00:01,999", "00:00:02,999", "00:00:03,999", "00:00:04,999", "00:00:06,000"},
         "\\K", "{\\K100}a{\\K100}b{\\K100}c{\\K100}d{\\K100}e"},
        {"abc", {"00:00:01,000", "00:00:01,333", "00:00:01,666", "00:00:02,000"}, "\\k", "{\\k33}a{\\k34}b{\\k33}c"},
        {"ko1", {"00:00:01,000", "00:00:01,200", "00:00:01,500", "00:00:02,000"}, "\\ko", "{\\ko20}k{\\ko30}o{\\ko50}1"},
        // A hard break travels with its syllable.
        {"a\\Nb", {"00:00:01,000", "", "", "", "00:00:02,000"}, "\\k", "{\\k100}a\\Nb"},
        // Stamps out of order: a stamp before the one before it counts as
        // that one, never a negative duration.
        {"abc", {"00:00:01,000", "00:00:01,500", "00:00:01,200", "00:00:02,000"}, "\\K", "{\\K50}a{\\K0}b{\\K50}c"},
        {"ab", {"00:00:02,000", "00:00:01,000", "00:00:03,000"}, "\\k", "{\\k0}a{\\k100}b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WriteKaraokeText(U(c.Plain), c.Stamps, U(c.Tag)), U(c.Text)) << c.Text;
}

TEST(KaraokeStampsTest, ASyllableNeverRunsPastTheLastStamp)
{
    const struct {
        const char* Plain;
        QStringList Stamps;
        const char* Text;
    } cases[] = {
        // A stamp after the last one counts as the last one.
        {"ab", {"00:00:01,000", "00:00:05,000", "00:00:02,000"}, "{\\k100}a{\\k0}b"},
        {"abc", {"00:00:01,000", "00:00:01,500", "23:59:59,990", "00:00:02,000"}, "{\\k50}a{\\k50}b{\\k0}c"},
        // Stamps from a damaged line's huge numbers.
        {"ab", LoadKaraokeStamps(QStringLiteral("{\\k999999999}a{\\k0}b"), kLine), "{\\k100}a{\\k0}b"},
        // A last stamp before the first: every syllable is empty.
        {"ab", {"00:00:02,000", "00:00:03,000", "00:00:01,000"}, "{\\k0}a{\\k0}b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WriteKaraokeText(U(c.Plain), c.Stamps, QStringLiteral("\\k")), U(c.Text)) << c.Text;
}

TEST(KaraokeStampsTest, ReadAndWrittenBackGivesTheLineAgain)
{
    const struct {
        const char* Text;
        const char* Plain;
        const char* Tag;
    } cases[] = {
        {"{\\k20}k{\\k30}o{\\k50}1", "ko1", "\\k"},
        {"{\\ko25}2{\\ko25}0{\\ko50}o", "20o", "\\ko"},
        {"{\\K40}ab{\\K60}c", "abc", "\\K"},
        {"{\\k20}a{\\k30}😀{\\k50}b", "a😀b", "\\k"},
        {"{\\K40}𠮷{\\K60}野", "𠮷野", "\\K"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WriteKaraokeText(U(c.Plain), LoadKaraokeStamps(U(c.Text), kLine), U(c.Tag)), U(c.Text)) << c.Text;
    // A tag or drawing holding the plain text's own characters is not
    // written back; the syllables around it keep their timing.
    const struct {
        const char* Text;
        const char* Written;
    } hidden[] = {
        {"{\\k40}ab<b>{\\k60}bc", "{\\k40}ab{\\k60}bc"},
        {"{\\k30}a{\\p1}m 0 0 l 9 9{\\p0}{\\k70}m", "{\\k30}a{\\k70}m"},
    };
    for (const auto& c : hidden) {
        const QString plain = StripTags(U(c.Text));
        EXPECT_EQ(WriteKaraokeText(plain, LoadKaraokeStamps(U(c.Text), kLine), QStringLiteral("\\k")), U(c.Written))
            << c.Text;
    }
    EXPECT_EQ(WriteKaraokeText(U("😀😀"), LoadKaraokeStamps(U("{\\k10}😀<😁>{\\k90}😀"), kLine), U("\\k")),
              U("{\\k10}😀{\\k90}😀"));
}

TEST(KaraokeStampsTest, CaretStepsByCharacterOrWord)
{
    const struct {
        const char* Plain;
        int Index;
        bool Word;
        int Next;
    } cases[] = {
        {"abc", 0, false, 1},
        {"abc", 3, false, 4}, // past the end: nothing to stamp
        {"hello world", 0, true, 6}, // the word and its trailing blank
        {"hello world", 6, true, 11},
        {"hello world", 0, false, 1},
        {"你好 world", 0, true, 1}, // CJK text steps by character
        // A character outside the basic plane is two units: one step.
        {"a😀b", 1, false, 3},
        {"a😀b", 3, false, 4},
        {"𠮷野家", 0, false, 2},
        {"😀", 0, false, 2},
        {"😀😀 x", 2, true, 5},
        {"😀😀 x", 0, false, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NextStampIndex(U(c.Plain), c.Index, c.Word), c.Next) << c.Plain << " " << c.Index;
}

// No syllable starts or ends between the two halves of a character outside
// the basic plane: a stamp there counts after the character, unless one
// stands there.
TEST(KaraokeStampsTest, SyllablesKeepCharactersOutsideTheBasicPlaneWhole)
{
    const struct {
        const char* Plain;
        QStringList Stamps;
        const char* Text;
    } cases[] = {
        {"a😀b", {"00:00:01,000", "00:00:01,200", "", "00:00:01,500", "00:00:02,000"}, "{\\k20}a{\\k30}😀{\\k50}b"},
        {"a😀b", {"00:00:01,000", "00:00:01,200", "00:00:01,400", "", "00:00:02,000"}, "{\\k20}a{\\k20}😀{\\k60}b"},
        {"a😀b", {"00:00:01,000", "00:00:01,200", "00:00:01,400", "00:00:01,500", "00:00:02,000"},
         "{\\k20}a{\\k30}😀{\\k50}b"},
        {"𠮷x", {"00:00:01,000", "00:00:01,300", "", "00:00:02,000"}, "{\\k30}𠮷{\\k70}x"},
        {"x𠮷", {"00:00:01,000", "00:00:01,300", "00:00:01,600", "00:00:02,000"}, "{\\k30}x{\\k70}𠮷"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WriteKaraokeText(U(c.Plain), c.Stamps, QStringLiteral("\\k")), U(c.Text)) << c.Text;

}

TEST(KaraokeStampsTest, StampsStayOnTheCharactersWhenTheTextChanges)
{
    // S and E the first and last stamps, A, B, C those after characters 1, 2, 3.
    const struct {
        const char* Old;
        QStringList Stamps;
        const char* New;
        QStringList Followed;
    } cases[] = {
        // Typed at the end or at the start: it joins the last or the first syllable.
        {"abc", {"S", "A", "B", "E"}, "abcXY", {"S", "A", "B", "", "", "E"}},
        {"abc", {"S", "A", "B", "E"}, "XYabc", {"S", "", "", "A", "B", "E"}},
        // Typed at a stamp: it joins the syllable before it.
        {"abc", {"S", "A", "B", "E"}, "abXc", {"S", "A", "", "B", "E"}},
        {"aab", {"S", "A", "B", "E"}, "aaab", {"S", "A", "", "B", "E"}},
        // A stamp inside the changed part goes.
        {"abcd", {"S", "A", "B", "C", "E"}, "aXYd", {"S", "A", "", "C", "E"}},
        {"abc", {"S", "A", "B", "E"}, "ab", {"S", "A", "E"}},
        {"abc", {"S", "A", "B", "E"}, "xy", {"S", "", "E"}},
        {"abc", {"S", "A", "B", "E"}, "abc", {"S", "A", "B", "E"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KaraokeTextChange(U(c.Old), U(c.New)).Stamps(c.Stamps), c.Followed) << c.Old << " " << c.New;
}

TEST(KaraokeStampsTest, CaretFollowsTheTextChange)
{
    const struct {
        const char* Old;
        const char* New;
        int Place;
        int Followed;
    } cases[] = {
        {"abc", "abcXY", 2, 2},
        {"abc", "abcXY", 3, 5}, // the end stays the end
        {"abc", "XYabc", 0, 0}, // and the start the start
        {"abc", "XYabc", 1, 3},
        {"abcd", "aXYd", 2, 1}, // inside the change: to its start
        {"abcd", "aXYd", 3, 3},
        // A changed character outside the basic plane is changed whole,
        // though its first half stayed: never to the middle of it.
        {"a😀xb", "a😁b", 3, 1},
        {"a𠮷yb", "a\U00020BB8b", 3, 1},
        {"a😀xb", "a😁b", 4, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KaraokeTextChange(U(c.Old), U(c.New)).Place(c.Place), c.Followed) << c.Old << " " << c.Place;
}

TEST(KaraokeLeadInTest, ReadyTimeIsTheFirstOfTwoTags)
{
    const struct {
        const char* Text;
        int Ready;
    } cases[] = {
        {"{\\k150\\k20}a{\\k30}b", 150}, {"{\\K80\\K20}a", 80},    {"{\\k20}a{\\k30}b", 0},
        {"abc", 0},                      {"{\\k150\\fs20\\k20}a", 150}, {"{\\k20}a{\\k5\\k30}b", 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetReadyTime(U(c.Text)), c.Ready) << c.Text;
}

TEST(KaraokeLeadInTest, HugeNumbersAreHeldToADay)
{
    // A damaged line's numbers neither overflow nor wrap round to an
    // earlier time: a stamp stops at the day's last one, a lead-in at a day.
    const struct {
        const char* Text;
        QStringList Stamps;
    } stamps[] = {
        {"{\\k999999999}a{\\k10}b", {"00:00:01,150", "23:59:59,990", "00:00:02,150"}},
        {"{\\k99999999999}a{\\k10}b", {"00:00:01,150", "23:59:59,990", "00:00:02,150"}},
        {"{\\k8000000}a{\\k8000000}b{\\k10}c", {"00:00:01,150", "22:13:21,150", "23:59:59,990", "00:00:02,150"}},
    };
    for (const auto& c : stamps)
        EXPECT_EQ(LoadKaraokeStamps(U(c.Text), kLine), c.Stamps) << c.Text;
    // Nor does a line at the end of the day.
    EXPECT_EQ(LoadKaraokeStamps(QStringLiteral("{\\k5}a{\\k5}b"), QStringLiteral("23:59:59,900 --> 23:59:59,950")),
              QStringList({"23:59:59,999", "23:59:59,999", "23:59:59,999"}));
    const struct {
        const char* Text;
        int Ready;
    } ready[] = {{"{\\k999999999\\k20}a", 8639999}, {"{\\k99999999999\\k20}a", 8639999}};
    for (const auto& c : ready)
        EXPECT_EQ(GetReadyTime(U(c.Text)), c.Ready) << c.Text;
}

TEST(KaraokeLeadInTest, LeadInMovesTheStartFromWhereTheSingingStarts)
{
    const struct {
        const char* Text;
        const char* Line;
        int Value;
        const char* NewText;
        const char* NewLine;
    } cases[] = {
        {"{\\k20}a", "00:00:10,000 --> 00:00:12,000", 150, "{\\k150\\k20}a", "00:00:08,500 --> 00:00:12,000"},
        // 0 removes the lead-in; the start goes forward by the old one.
        {"{\\k150\\k20}a", "00:00:08,500 --> 00:00:12,000", 0, "{\\k20}a", "00:00:10,000 --> 00:00:12,000"},
        {"{\\K150\\K20}a", "00:00:08,500 --> 00:00:12,000", 100, "{\\K100\\K20}a", "00:00:09,000 --> 00:00:12,000"},
        // Never before zero.
        {"{\\k20}a", "00:00:01,000 --> 00:00:02,000", 150, "{\\k150\\k20}a", "00:00:00,000 --> 00:00:02,000"},
        // Nor past the end of the day, where the singing would wrap to its start.
        {"{\\k500\\k20}a", "23:59:58,000 --> 23:59:59,500", 100, "{\\k100\\k20}a", "23:59:58,999 --> 23:59:59,500"},
    };
    for (const auto& c : cases) {
        const KaraokeLine r = SetKaraokeLeadIn({U(c.Text), U(c.Line)}, c.Value);
        EXPECT_EQ(r.Text, U(c.NewText)) << c.Text;
        EXPECT_EQ(r.TimeLine, U(c.NewLine)) << c.Text;
    }
    EXPECT_TRUE(HasKaraokeNumber(QStringLiteral("{\\kf20}a")));
    EXPECT_FALSE(HasKaraokeNumber(QStringLiteral("{\\fs20}a")));
}

TEST(KaraokeFillStyleTest, MostUsedStyleOrTheStoredOne)
{
    const QString K = QStringLiteral("{\\K20}a"), k = QStringLiteral("{\\k20}a"), ko = QStringLiteral("{\\ko20}a"),
                  kf = QStringLiteral("{\\kf20}a"), plain = QStringLiteral("a");
    const struct {
        QStringList Texts;
        int Stored;
        int Style;
    } cases[] = {
        {{K, K, k}, 2, 0},
        {{kf, k, k, k}, 0, 1},
        {{ko, ko, k}, 0, 2},
        {{K, k, plain, plain}, 2, 2}, // a tie: the stored style
        {{}, 1, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetKalaOKSecStyle(c.Texts, c.Stored), c.Style) << c.Texts.join(u' ').toStdString();
}

TEST(KaraokeFillStyleTest, ChangesOneTagNameAndFoldsBack)
{
    const struct {
        const char* Text;
        int Style;
        const char* Result;
    } cases[] = {
        // Every \K and \k becomes \k, the lead-in too.
        {"{\\K150\\K20}a{\\K30}b", 1, "{\\k150\\k20}a{\\k30}b"},
        // \ko over \ko: unchanged (the doubled name folds back).
        {"{\\ko20}a{\\ko30}b", 2, "{\\ko20}a{\\ko30}b"},
        // \K over \ko and \kf: only the \ko tags change.
        {"{\\ko20}a{\\kf30}b", 0, "{\\K20}a{\\kf30}b"},
        {"{\\K20}a{\\k30}b", 2, "{\\ko20}a{\\ko30}b"},
        {"{\\k150\\k20}a", 2, "{\\ko150\\ko20}a"},
        {"{\\kf20}a", 0, "{\\K20}a"},
        {"{\\ko20}a", 1, "{\\k20}a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChangeKalaOKSecStyle(U(c.Text), KalaOKCmd(c.Style)), U(c.Result)) << c.Text;
    EXPECT_TRUE(HasKaraokeTags(QStringLiteral("{\\kf20}a")));
    EXPECT_FALSE(HasKaraokeTags(QStringLiteral("{\\fs20}a")));
}

} // namespace
