// Character-level simplified/traditional tables and half-width forms.
#include "platform/ChineseCharMap.h"

#include <gtest/gtest.h>

namespace {

TEST(ChineseCharMap, TablesAreLoadedFromResources)
{
    EXPECT_GT(ChineseCharMap::SimplifiedToTraditionalCount(), 2000);
    EXPECT_GT(ChineseCharMap::TraditionalToSimplifiedCount(), 2000);
}

TEST(ChineseCharMap, MapsKnownCharactersAndKeepsOthers)
{
    const struct {
        const char* simplified;
        const char* traditional;
    } cases[] = {
        {"简体中文", "簡體中文"},
        {"发展", "發展"},
        // The forms of Taiwan usage, not opencc's first candidates 喫, 癡, 爲, 啓.
        {"吃痴为启", "吃痴為啟"},
        {"abc，", "abc，"},
    };
    for (const auto& c : cases) {
        const QString s = QString::fromUtf8(c.simplified);
        const QString t = QString::fromUtf8(c.traditional);
        EXPECT_EQ(ChineseCharMap::SimplifiedToTraditional(s), t) << c.simplified;
        EXPECT_EQ(ChineseCharMap::TraditionalToSimplified(t), s) << c.traditional;
    }
    // Several traditional characters fold into one simplified character.
    EXPECT_EQ(ChineseCharMap::TraditionalToSimplified(QString::fromUtf8("髮發")), QString::fromUtf8("发发"));
}

TEST(ChineseCharMap, HalfWidthForms)
{
    const struct {
        char16_t full;
        char16_t half;
    } cases[] = {
        {0xFF21, u'A'}, {0xFF10, u'0'}, {0xFF0C, u','}, {0x3000, u' '},
        {0xFFE5, 0x00A5},  // yen sign
        {0x3002, 0xFF61},  // ideographic full stop -> half-width stop
        {0x30A2, 0xFF71},  // katakana A
        {0x4E2D, 0x4E2D},  // a Chinese character has no half-width form
        {0x2190, 0x2190},  // arrows stay
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChineseCharMap::HalfWidth(QChar(c.full)).unicode(), c.half) << int(c.full);
}

}  // namespace
