#include "platform/CharsetDetect.h"

#include "platform/CodePageConverter.h"

#include <uchardet/uchardet.h>
#include <unicode/ucsdet.h>

#include <array>
#include <cstring>
#include <memory>

namespace CharsetDetect {

namespace {

struct NameMap {
    const char* name;  // upper case
    int codePage;
    int family;
};

// Names of both detectors. A name whose bytes the Windows ANSI page reads
// as they are maps to that page (family = page); other encodings of a
// script keep their own page number under the script's family.
constexpr std::array<NameMap, 52> kNames{{
    {"UTF-8", 65001, 1200},
    {"UTF-16", 1200, 1200},
    {"UTF-16LE", 1200, 1200},
    {"UTF-16BE", 1201, 1200},
    {"UTF-32", 12000, 1200},
    {"UTF-32LE", 12000, 1200},
    {"UTF-32BE", 12001, 1200},
    // Chinese, simplified. GB18030 is what both detectors call GBK text.
    {"GB18030", 936, 936},
    {"GB2312", 936, 936},
    {"GBK", 936, 936},
    {"EUC-CN", 936, 936},
    {"HZ-GB-2312", 52936, 936},
    {"HZ", 52936, 936},
    {"ISO-2022-CN", 50227, 936},
    // Chinese, traditional.
    {"BIG5", 950, 950},
    {"BIG5-HKSCS", 950, 950},
    {"EUC-TW", 51950, 950},
    // Japanese.
    {"SHIFT_JIS", 932, 932},
    {"WINDOWS-31J", 932, 932},
    {"EUC-JP", 51932, 932},
    {"ISO-2022-JP", 50220, 932},
    // Korean.
    {"EUC-KR", 949, 949},
    {"UHC", 949, 949},
    {"WINDOWS-949", 949, 949},
    {"ISO-2022-KR", 50225, 949},
    // Thai: TIS-620 is a subset of 874.
    {"TIS-620", 874, 874},
    {"ISO-8859-11", 874, 874},
    {"WINDOWS-874", 874, 874},
    // Western: ISO-8859-1 is 1252 without its C1 controls.
    {"WINDOWS-1252", 1252, 1252},
    {"ISO-8859-1", 1252, 1252},
    {"ISO-8859-15", 28605, 1252},
    // Central European.
    {"WINDOWS-1250", 1250, 1250},
    {"ISO-8859-2", 28592, 1250},
    {"MAC-CENTRALEUROPE", 10029, 1250},
    // Cyrillic.
    {"WINDOWS-1251", 1251, 1251},
    {"ISO-8859-5", 28595, 1251},
    {"KOI8-R", 20866, 1251},
    {"IBM866", 866, 1251},
    {"IBM855", 855, 1251},
    {"MAC-CYRILLIC", 10007, 1251},
    // Greek, Turkish (ISO-8859-9 and 1254 agree on the letters), Baltic.
    {"WINDOWS-1253", 1253, 1253},
    {"ISO-8859-7", 28597, 1253},
    {"WINDOWS-1254", 1254, 1254},
    {"ISO-8859-9", 1254, 1254},
    {"ISO-8859-3", 28593, 1254},
    {"WINDOWS-1257", 1257, 1257},
    {"ISO-8859-13", 28603, 1257},
    // Hebrew, Arabic, Vietnamese.
    {"WINDOWS-1255", 1255, 1255},
    {"ISO-8859-8", 28598, 1255},
    {"ISO-8859-8-I", 38598, 1255},
    {"WINDOWS-1256", 1256, 1256},
    {"WINDOWS-1258", 1258, 1258},
}};

// uchardet's charset name for Bytes, empty when it has none.
QByteArray UchardetName(const QByteArray& Bytes)
{
    std::unique_ptr<std::remove_pointer_t<uchardet_t>, void (*)(uchardet_t)> ud(uchardet_new(),
                                                                                  uchardet_delete);
    if (!ud)
        return {};
    if (uchardet_handle_data(ud.get(), Bytes.constData(), size_t(Bytes.size())) != 0)
        return {};
    uchardet_data_end(ud.get());
    const char* name = uchardet_get_charset(ud.get());
    return name ? QByteArray(name) : QByteArray();
}

Guess FromIcu(const QByteArray& Bytes)
{
    UErrorCode err = U_ZERO_ERROR;
    std::unique_ptr<UCharsetDetector, void (*)(UCharsetDetector*)> det(ucsdet_open(&err),
                                                                       ucsdet_close);
    if (U_FAILURE(err) || !det)
        return {};
    ucsdet_setText(det.get(), Bytes.constData(), int32_t(Bytes.size()), &err);
    const UCharsetMatch* match = ucsdet_detect(det.get(), &err);
    if (U_FAILURE(err) || !match)
        return {};
    const int confidence = ucsdet_getConfidence(match, &err);
    const char* name = ucsdet_getName(match, &err);
    if (U_FAILURE(err) || !name || confidence < kMinIcuConfidence)
        return {};
    return FromCharsetName(QByteArray(name));
}

}  // namespace

Guess FromCharsetName(const QByteArray& Name)
{
    const QByteArray upper = Name.trimmed().toUpper();
    for (const NameMap& n : kNames) {
        if (upper == n.name)
            return {n.codePage, n.family};
    }
    return {};
}

Guess Detect(const QByteArray& Bytes)
{
    if (Bytes.isEmpty())
        return {};
    const QByteArray name = UchardetName(Bytes);
    // Pure ASCII fits every page; ICU would call longer ASCII Latin-1.
    if (name.trimmed().toUpper() == "ASCII")
        return {};
    Guess g = FromCharsetName(name);
    g.Sure = g.CodePage != 0;
    if (g.CodePage == 0)
        g = FromIcu(Bytes);
    return g;
}

int Utf16CodePage(const QByteArray& Bytes, bool ReadsAsUtf8)
{
    const qsizetype n = Bytes.size();
    // 8-bit text holds no zero byte: the usual file is left at once.
    if (n < 2 || n % 2 != 0 || std::memchr(Bytes.constData(), 0, size_t(n)) == nullptr)
        return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(Bytes.constData());
    // The number of zero high bytes when read in that order, -1 when a
    // unit is no text or no line ends.
    auto zeroHighBytes = [&](bool LittleEndian) -> qsizetype {
        qsizetype zeros = 0;
        bool lineEnd = false;
        bool highSurrogate = false;
        for (qsizetype i = 0; i < n; i += 2) {
            const unsigned hi = LittleEndian ? p[i + 1] : p[i];
            const unsigned lo = LittleEndian ? p[i] : p[i + 1];
            const char16_t unit = char16_t(hi << 8 | lo);
            const bool lowSurrogate = unit >= 0xDC00 && unit <= 0xDFFF;
            if (highSurrogate != lowSurrogate)
                return -1;
            highSurrogate = unit >= 0xD800 && unit <= 0xDBFF;
            if (unit == u'\r' || unit == u'\n')
                lineEnd = true;
            else if ((unit < 0x20 && unit != u'\t') || unit == 0xFFFE || unit == 0xFFFF)
                return -1;
            if (hi == 0)
                ++zeros;
        }
        return lineEnd && !highSurrogate ? zeros : -1;
    };
    const qsizetype le = zeroHighBytes(true);
    const qsizetype be = zeroHighBytes(false);
    if (le < 0 && be < 0)
        return 0;
    if (ReadsAsUtf8 && qMax(le, be) * 4 < n / 2)
        return 0;
    return le >= be ? 1200 : 1201;
}

bool ReadsAsCommonCjk(const QByteArray& Bytes, int CodePage)
{
    struct Common {
        int codePage;
        unsigned char firstLead, lastLead; // a run of lead bytes of common characters
        unsigned char minTrail;
    };
    // Punctuation and full-width forms, kana, and the first level of
    // ideographs (GB2312, Big5 frequent, JIS level 1) or of Hangul (KS X 1001).
    static constexpr std::array<Common, 9> kCommon{{
        {936, 0xA1, 0xA3, 0xA1},
        {936, 0xB0, 0xD7, 0xA1},
        {950, 0xA1, 0xA3, 0x40},
        {950, 0xA4, 0xC6, 0x40},
        {932, 0x81, 0x83, 0x40},
        {932, 0x88, 0x9F, 0x40},
        {949, 0xA1, 0xA3, 0xA1},
        {949, 0xB0, 0xC8, 0xA1},
        {949, 0xA4, 0xA4, 0xA1}, // Hangul letters
    }};
    bool known = false;
    for (const Common& c : kCommon)
        known = known || c.codePage == CodePage;
    if (!known)
        return false;
    bool valid = false;
    CodePageConverter::Decode(Bytes, CodePage, &valid);
    if (!valid)
        return false;
    int pairs = 0;
    int common = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(Bytes.constData());
    const qsizetype n = Bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        // Half-width katakana of 932 are one byte.
        if (p[i] < 0x81 || i + 1 >= n || (CodePage == 932 && p[i] >= 0xA1 && p[i] <= 0xDF))
            continue;
        ++pairs;
        for (const Common& c : kCommon) {
            if (c.codePage == CodePage && p[i] >= c.firstLead && p[i] <= c.lastLead && p[i + 1] >= c.minTrail) {
                ++common;
                break;
            }
        }
        ++i;
    }
    return pairs > 0 && common * 5 >= pairs * 3;
}

}  // namespace CharsetDetect
