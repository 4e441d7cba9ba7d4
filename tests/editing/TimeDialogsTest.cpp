// Input help of the number dialog: its key filter and reading its number back.
#include "editing/TimeDialogs.h"

#include <gtest/gtest.h>

namespace {

TEST(TimeDialogsTest, NumberFieldTakesDigitsBackspaceAndEditingKeysOnly)
{
    // A key is judged by the text it types, which is empty for keys such as the arrows. The minus
    // sign and the full-width digit are refused.
    const struct {
        const char* text;
        bool taken;
    } cases[] = {{"7", true}, {"\b", true}, {"", true}, {"\x16", true} /* Ctrl+V */,
                 {"a", false}, {"-", false}, {".", false}, {" ", false}, {"１", false}};
    for (const auto& c : cases)
        EXPECT_EQ(DelayEditAcceptsKey(QString::fromUtf8(c.text)), c.taken) << c.text;
}

TEST(TimeDialogsTest, TheNumberReadsAsCallersReadItOrNotAtAll)
{
    // Blank input counts as 0, and halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4. The
    // last number does not fit an int.
    const struct {
        const char* text;
        bool reads;
        int value;
    } cases[] = {{"", true, 0},       {"  ", true, 0},     {" 250 ", true, 250}, {"2.5", true, 2},
                 {"3.5", true, 4},    {"-40", true, -40},  {"abc", false, 0},    {"1.2.3", false, 0},
                 {"12a", false, 0},   {"99999999999", false, 0}};
    for (const auto& c : cases) {
        // Starts at -1, which no row expects, so a 0 that was never written shows up.
        int value = -1;
        EXPECT_EQ(ReadDelayNumber(QString::fromLatin1(c.text), value), c.reads) << c.text;
        if (c.reads) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    EXPECT_EQ(DelayNumberMessage(QStringLiteral(" abc ")), QStringLiteral("“abc”不是有效的数字，请输入一个整数。"));
}

} // namespace
