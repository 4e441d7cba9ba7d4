// Which picker choices may go to the browser: only a well-formed http or
// https address with a host.
#include "editing/RegexPieces.h"

#include <gtest/gtest.h>

namespace {

TEST(RegexPieceAddressTest, OnlyWebAddressesWithAHost)
{
    const struct {
        const char* choice;
        const char* address; // '' when refused
    } cases[] = {
        {"https://example.org/regex.html", "https://example.org/regex.html"},
        {"HTTP://Example.org/a?b=c", "http://example.org/a?b=c"},
        {"http://", ""},
        {"https:///etc/passwd", ""},
        {"httpx;rm -rf ~", ""},
        {"http://exa mple.org/", ""},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"\\d+", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RegexPieceAddress(QString::fromUtf8(c.choice)).toString(), QString::fromUtf8(c.address)) << c.choice;
    EXPECT_TRUE(IsWebAddress(RegexHelpAddress()));
    EXPECT_TRUE(RegexPieceAddress(RegexHelpAddress()).isValid()) << "the help row's own address opens";
}

} // namespace
