#include "formats/CodePageChoice.h"

#include "core/ChineseText.h"
#include "platform/CharsetDetect.h"
#include "platform/CodePageConverter.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// The family detection gives the Unicode forms: no ANSI page.
constexpr int kUnicodeFamilyPage = 1200;

constexpr std::array<int, 4> kCjkPages = {936, 950, 932, 949};

// The text is judged on its first lines: a short text tells as much as a long one.
constexpr qsizetype kJudgedBytes = 64 * 1024;

bool IsCjkPage(int CodePage)
{
    return std::find(kCjkPages.begin(), kCjkPages.end(), CodePage) != kCjkPages.end();
}

}  // namespace

CodePageChoice::CodePageChoice(const QByteArray& Bytes, FileText& Text)
    : bytes_(Bytes), text_(Text)
{
}

void CodePageChoice::Add(int CodePage)
{
    if (CodePage > 0 && CodePage != kUnicodeFamilyPage && !pages_.contains(CodePage)
        && CodePageConverter::IsSupported(CodePage))
        pages_ << CodePage;
}

void CodePageChoice::AddCjkPages()
{
    for (int cp : kCjkPages)
        Add(cp);
}

int CodePageChoice::Choose()
{
    int chosen = 0;
    for (int cp : std::as_const(pages_)) {
        if (decodesCleanly(cp)) {
            chosen = cp;
            break;
        }
    }
    if (chosen == 0)
        return pages_.value(0);
    const QByteArray head =
        bytes_.size() <= kJudgedBytes ? bytes_ : bytes_.left(bytes_.lastIndexOf('\n', kJudgedBytes) + 1);
    int best = 0;
    int bestFrequent = -1;
    for (int cp : std::as_const(pages_)) {
        if (!IsCjkPage(cp) || !CharsetDetect::ReadsAsCommonCjk(head, cp))
            continue;
        int letters = 0;
        int frequent = 0;
        for (QChar ch : CodePageConverter::Decode(head, cp)) {
            if (ch.unicode() >= 0x3000 && !ch.isPunct() && !ch.isSymbol() && !ch.isSpace()) {
                ++letters;
                frequent += IsFrequentCjkChar(ch) ? 1 : 0;
            }
        }
        const bool overOneByte = IsCjkPage(chosen) || frequent * 2 > letters;
        if (frequent > bestFrequent && overOneByte && decodesCleanly(cp)) {
            best = cp;
            bestFrequent = frequent;
        }
    }
    if (best != 0)
        chosen = best;
    if (chosen == decodedPage_) {
        text_.Text = std::move(decoded_);
        text_.CodePage = decodedPage_;
    }
    return chosen;
}

// The text read in the ANSI page for the census tells it for that page; the
// first other clean decoding is kept, as the read's unless a CJK page wins.
bool CodePageChoice::decodesCleanly(int CodePage)
{
    if (CodePage == text_.CodePage)
        return !text_.Text.contains(QChar::ReplacementCharacter);
    if (const auto known = clean_.constFind(CodePage); known != clean_.constEnd())
        return *known;
    bool valid = false;
    QString text = CodePageConverter::Decode(bytes_, CodePage, &valid);
    clean_.insert(CodePage, valid);
    if (valid && decodedPage_ == 0) {
        decoded_ = std::move(text);
        decodedPage_ = CodePage;
    }
    return valid;
}
