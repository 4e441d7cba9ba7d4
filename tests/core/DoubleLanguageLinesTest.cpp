// The upper and lower language of one bilingual entry text.
#include "core/DoubleLanguage.h"

#include "common/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Splits one entry text at its hard break into an upper and a lower part, both trimmed, whichever
// language comes first. Two Chinese lines are no bilingual pair: the whole text, break included,
// is then the upper part and the lower is empty.
TEST(DoubleLanguageLines, UpperAndLowerPartOfAnEntry)
{
    const struct {
        const char* text;
        const char* up;
        const char* down;
    } cases[] = {
        {"中文一行\\N English line ", "中文一行", "English line"},
        {"English line\\N中文一行", "English line", "中文一行"},
        {"中文\\N{\\rSign}Sign text", "中文", "{\\rSign}Sign text"},
        {"Only English", "Only English", ""},
        {"只有中文\\N第二行", "只有中文\\N第二行", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(DoubleLanguageUpLine(text), QString::fromUtf8(c.up)) << c.text;
        EXPECT_EQ(DoubleLanguageDownLine(text), QString::fromUtf8(c.down)) << c.text;
    }
}

}  // namespace
