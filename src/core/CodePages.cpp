/*
 * Converts between byte strings and Unicode by code page and answers questions about locales, code
 * pages and GDI character sets from built-in tables. Most lookups run through GetLocaleInfoStr: it
 * finds a locale's row, and its default code page leads to the language list, the list of pages
 * offered and a font's character sets. Two process-wide values, the ANSI code page and the system
 * locale, supply defaults; they are stored separately, and setting one does not change the other.
 * A code page of 0 means the current ANSI page in the functions that call resolveCodePage, but not
 * in the plain conversions or table lookups.
 */
#include "core/CodePages.h"

#include "platform/ChineseCharMap.h"
#include "platform/CodePageConverter.h"
#include "platform/FontEnumerator.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <iterator>

namespace {

// Both values start out as simplified Chinese, matching the 0x0804 row below, and can be read and
// replaced from several threads.
std::atomic<int> ansiCodePage{936};
std::atomic<int> systemLcid{0x0804};

// The locales this program knows, in place of the system's enumeration:
// LCID, ISO 639 and 3166 codes, English language name, localised language
// name and default ANSI code page (0 for Unicode-only locales). In LCID order.
struct LocaleRow {
    int lcid;
    const char* lang;
    const char* country;
    const char* englishName;
    const char* localName;  // UTF-8
    int ansiCodePage;
};

// Row order shows in results: GetCodePageLanguages lists its names in this order. MakeCodePageList
// sorts for itself.
const LocaleRow kLocales[] = {
    {0x0401, "ar", "SA", "Arabic", "阿拉伯语(沙特阿拉伯)", 1256},
    {0x0402, "bg", "BG", "Bulgarian", "保加利亚语(保加利亚)", 1251},
    {0x0403, "ca", "ES", "Catalan", "加泰罗尼亚语(加泰罗尼亚)", 1252},
    {0x0404, "zh", "TW", "Chinese", "中文(台湾)", 950},
    {0x0405, "cs", "CZ", "Czech", "捷克语(捷克)", 1250},
    {0x0406, "da", "DK", "Danish", "丹麦语(丹麦)", 1252},
    {0x0407, "de", "DE", "German", "德语(德国)", 1252},
    {0x0408, "el", "GR", "Greek", "希腊语(希腊)", 1253},
    {0x0409, "en", "US", "English", "英语(美国)", 1252},
    {0x040B, "fi", "FI", "Finnish", "芬兰语(芬兰)", 1252},
    {0x040C, "fr", "FR", "French", "法语(法国)", 1252},
    {0x040D, "he", "IL", "Hebrew", "希伯来语(以色列)", 1255},
    {0x040E, "hu", "HU", "Hungarian", "匈牙利语(匈牙利)", 1250},
    {0x040F, "is", "IS", "Icelandic", "冰岛语(冰岛)", 1252},
    {0x0410, "it", "IT", "Italian", "意大利语(意大利)", 1252},
    {0x0411, "ja", "JP", "Japanese", "日语(日本)", 932},
    {0x0412, "ko", "KR", "Korean", "韩语(韩国)", 949},
    {0x0413, "nl", "NL", "Dutch", "荷兰语(荷兰)", 1252},
    {0x0414, "nb", "NO", "Norwegian", "挪威语(挪威)", 1252},
    {0x0415, "pl", "PL", "Polish", "波兰语(波兰)", 1250},
    {0x0416, "pt", "BR", "Portuguese", "葡萄牙语(巴西)", 1252},
    {0x0418, "ro", "RO", "Romanian", "罗马尼亚语(罗马尼亚)", 1250},
    {0x0419, "ru", "RU", "Russian", "俄语(俄罗斯)", 1251},
    {0x041A, "hr", "HR", "Croatian", "克罗地亚语(克罗地亚)", 1250},
    {0x041B, "sk", "SK", "Slovak", "斯洛伐克语(斯洛伐克)", 1250},
    {0x041C, "sq", "AL", "Albanian", "阿尔巴尼亚语(阿尔巴尼亚)", 1250},
    {0x041D, "sv", "SE", "Swedish", "瑞典语(瑞典)", 1252},
    {0x041E, "th", "TH", "Thai", "泰语(泰国)", 874},
    {0x041F, "tr", "TR", "Turkish", "土耳其语(土耳其)", 1254},
    {0x0420, "ur", "PK", "Urdu", "乌尔都语(巴基斯坦)", 1256},
    {0x0421, "id", "ID", "Indonesian", "印度尼西亚语(印度尼西亚)", 1252},
    {0x0422, "uk", "UA", "Ukrainian", "乌克兰语(乌克兰)", 1251},
    {0x0423, "be", "BY", "Belarusian", "白俄罗斯语(白俄罗斯)", 1251},
    {0x0424, "sl", "SI", "Slovenian", "斯洛文尼亚语(斯洛文尼亚)", 1250},
    {0x0425, "et", "EE", "Estonian", "爱沙尼亚语(爱沙尼亚)", 1257},
    {0x0426, "lv", "LV", "Latvian", "拉脱维亚语(拉脱维亚)", 1257},
    {0x0427, "lt", "LT", "Lithuanian", "立陶宛语(立陶宛)", 1257},
    {0x0429, "fa", "IR", "Persian", "波斯语(伊朗)", 1256},
    {0x042A, "vi", "VN", "Vietnamese", "越南语(越南)", 1258},
    {0x042B, "hy", "AM", "Armenian", "亚美尼亚语(亚美尼亚)", 0},
    {0x042F, "mk", "MK", "Macedonian", "马其顿语(北马其顿)", 1251},
    {0x0436, "af", "ZA", "Afrikaans", "南非荷兰语(南非)", 1252},
    {0x0437, "ka", "GE", "Georgian", "格鲁吉亚语(格鲁吉亚)", 0},
    {0x0439, "hi", "IN", "Hindi", "印地语(印度)", 0},
    {0x043E, "ms", "MY", "Malay", "马来语(马来西亚)", 1252},
    {0x043F, "kk", "KZ", "Kazakh", "哈萨克语(哈萨克斯坦)", 1251},
    {0x0441, "sw", "KE", "Swahili", "斯瓦希里语(肯尼亚)", 1252},
    {0x0443, "uz", "UZ", "Uzbek", "乌兹别克语(拉丁文,乌兹别克斯坦)", 1254},
    {0x0444, "tt", "RU", "Tatar", "鞑靼语(俄罗斯)", 1251},
    {0x0445, "bn", "IN", "Bangla", "孟加拉语(印度)", 0},
    {0x0449, "ta", "IN", "Tamil", "泰米尔语(印度)", 0},
    {0x0450, "mn", "MN", "Mongolian", "蒙古语(西里尔文,蒙古)", 1251},
    {0x0456, "gl", "ES", "Galician", "加利西亚语(加利西亚)", 1252},
    {0x0801, "ar", "IQ", "Arabic", "阿拉伯语(伊拉克)", 1256},
    {0x0804, "zh", "CN", "Chinese", "中文(中华人民共和国)", 936},
    {0x0807, "de", "CH", "German", "德语(瑞士)", 1252},
    {0x0809, "en", "GB", "English", "英语(英国)", 1252},
    {0x080A, "es", "MX", "Spanish", "西班牙语(墨西哥)", 1252},
    {0x080C, "fr", "BE", "French", "法语(比利时)", 1252},
    {0x0816, "pt", "PT", "Portuguese", "葡萄牙语(葡萄牙)", 1252},
    {0x081A, "sr", "RS", "Serbian", "塞尔维亚语(拉丁文,塞尔维亚)", 1250},
    {0x0C01, "ar", "EG", "Arabic", "阿拉伯语(埃及)", 1256},
    {0x0C04, "zh", "HK", "Chinese", "中文(香港特别行政区)", 950},
    {0x0C09, "en", "AU", "English", "英语(澳大利亚)", 1252},
    {0x0C0A, "es", "ES", "Spanish", "西班牙语(西班牙)", 1252},
    {0x0C1A, "sr", "RS", "Serbian", "塞尔维亚语(西里尔文,塞尔维亚)", 1251},
    {0x1004, "zh", "SG", "Chinese", "中文(新加坡)", 936},
    {0x1009, "en", "CA", "English", "英语(加拿大)", 1252},
    {0x1404, "zh", "MO", "Chinese", "中文(澳门特别行政区)", 950},
};

// The result points into the constant table, so it stays valid for the whole run; null means the
// locale is unknown.
const LocaleRow* findLocale(int Lcid)
{
    for (const LocaleRow& row : kLocales) {
        if (row.lcid == Lcid)
            return &row;
    }
    return nullptr;
}

// The system's code-page information: number and descriptive name.
struct CodePageRow {
    int codePage;
    const char* description;  // UTF-8
};

const CodePageRow kCodePageInfo[] = {
    {437, "437 (OEM - 美国)"},
    {850, "850 (OEM - 多语言拉丁文 I)"},
    {866, "866 (OEM - 俄语)"},
    {874, "874 (ANSI/OEM - 泰文)"},
    {932, "932 (ANSI/OEM - 日文 Shift_JIS)"},
    {936, "936 (ANSI/OEM - 简体中文 GBK)"},
    {949, "949 (ANSI/OEM - 韩文)"},
    {950, "950 (ANSI/OEM - 繁体中文 Big5)"},
    {1250, "1250 (ANSI - 中欧)"},
    {1251, "1251 (ANSI - 西里尔文)"},
    {1252, "1252 (ANSI - 拉丁文 I)"},
    {1253, "1253 (ANSI - 希腊文)"},
    {1254, "1254 (ANSI - 土耳其文)"},
    {1255, "1255 (ANSI - 希伯来文)"},
    {1256, "1256 (ANSI - 阿拉伯文)"},
    {1257, "1257 (ANSI - 波罗的海文)"},
    {1258, "1258 (ANSI/OEM - 越南)"},
};

// GDI character-set identifiers and numbers.
struct CharsetRow {
    const char* ident;
    int charset;
};

// Read in both directions, by name and by number. No name or number occurs twice, so the first
// match is the one match.
const CharsetRow kCharsets[] = {
    {"ANSI_CHARSET", 0},          {"DEFAULT_CHARSET", 1},     {"SYMBOL_CHARSET", 2},
    {"MAC_CHARSET", 77},          {"SHIFTJIS_CHARSET", 128},  {"HANGEUL_CHARSET", 129},
    {"JOHAB_CHARSET", 130},       {"GB2312_CHARSET", 134},    {"CHINESEBIG5_CHARSET", 136},
    {"GREEK_CHARSET", 161},       {"TURKISH_CHARSET", 162},   {"VIETNAMESE_CHARSET", 163},
    {"HEBREW_CHARSET", 177},      {"ARABIC_CHARSET", 178},    {"BALTIC_CHARSET", 186},
    {"RUSSIAN_CHARSET", 204},     {"THAI_CHARSET", 222},      {"EASTEUROPE_CHARSET", 238},
    {"OEM_CHARSET", 255},
};

// The program's own code page -> character set table.
struct CodePageCharsetRow {
    int codePage;
    const char* ident;
};

const CodePageCharsetRow kCodePageCharsets[] = {
    {1252, "ANSI_CHARSET"},        {1, "DEFAULT_CHARSET"},       {932, "SHIFTJIS_CHARSET"},
    {949, "HANGEUL_CHARSET"},      {936, "GB2312_CHARSET"},      {950, "CHINESEBIG5_CHARSET"},
    {1253, "GREEK_CHARSET"},       {1254, "TURKISH_CHARSET"},    {1255, "HEBREW_CHARSET"},
    {1256, "ARABIC_CHARSET"},      {1257, "BALTIC_CHARSET"},     {1258, "VIETNAMESE_CHARSET"},
    {1251, "RUSSIAN_CHARSET"},     {874, "THAI_CHARSET"},        {1250, "EASTEUROPE_CHARSET"},
};

// Characters that show that a font face covers a character set; the order is
// the order in which the faces' sets are listed.
struct CharsetProbe {
    const char* ident;
    // A zero is an unused place, not a character to test; places left out of an initialiser are
    // zero too.
    char32_t probes[3];
};

const CharsetProbe kCharsetProbes[] = {
    {"ANSI_CHARSET", {U'A', 0x00E9, 0}},
    {"EASTEUROPE_CHARSET", {0x0159, 0x0151, 0}},
    {"RUSSIAN_CHARSET", {0x0416, 0x044F, 0}},
    {"GREEK_CHARSET", {0x03A9, 0x03B1, 0}},
    {"TURKISH_CHARSET", {0x011F, 0x0131, 0}},
    {"HEBREW_CHARSET", {0x05D0, 0}},
    {"ARABIC_CHARSET", {0x0639, 0}},
    {"BALTIC_CHARSET", {0x0173, 0x0117, 0}},
    {"VIETNAMESE_CHARSET", {0x01A1, 0x01B0, 0x20AB}},
    {"THAI_CHARSET", {0x0E01, 0}},
    {"SHIFTJIS_CHARSET", {0x3042, 0x30A2, 0}},
    {"GB2312_CHARSET", {0x4E2D, 0x56FD, 0}},
    {"HANGEUL_CHARSET", {0xD55C, 0}},
    {"CHINESEBIG5_CHARSET", {0x570B, 0x9AD4, 0}},
};

int resolveCodePage(int CodePage)
{
    // Looked up at the time of the call, so a later SetAnsiCodePage changes what 0 means.
    return CodePage == 0 ? GetAnsiCodePage() : CodePage;
}

// Whole decimal number of a text, Default when it is none.
int toIntDef(const QString& S, int Default)
{
    bool ok = false;
    // Decimal only: "2052" is read as 2052, while "0x804" or an empty text gives Default.
    const int value = S.trimmed().toInt(&ok);
    return ok ? value : Default;
}

}  // namespace

// ---- byte strings and text ---------------------------------------------------

QString AnsiToUnicode(const QByteArray& S, int CodePage)
{
    // The text ends at the first zero byte, as a C string would, so padding after the terminator
    // is not decoded.
    const qsizetype zero = S.indexOf('\0');
    return CodePageConverter::Decode(zero < 0 ? S : S.left(zero), CodePage);
}

QByteArray UnicodeToAnsi(const QString& S, int CodePage, QList<qsizetype>* Unmappable)
{
    // Only the tail is cut off, so positions reported through Unmappable are also positions in S.
    const qsizetype zero = S.indexOf(QChar(u'\0'));
    return CodePageConverter::Encode(zero < 0 ? S : S.left(zero), CodePage, Unmappable);
}

QString AnsiToUnicodeCP(const QByteArray& S, int CodePage)
{
    return AnsiToUnicode(S, resolveCodePage(CodePage));
}

QByteArray UnicodeToAnsiCP(const QString& S, int CodePage, QList<qsizetype>* Unmappable)
{
    return UnicodeToAnsi(S, resolveCodePage(CodePage), Unmappable);
}

QByteArray GbToBig5Str(const QByteArray& S, const GbToBig5Lookup& GbToBig5)
{
    // Map to traditional characters within GBK, then re-encode as Big5.
    const QString text = AnsiToUnicode(S, 936);
    // The loop below uses one index for both text and traditional, so it relies on this mapping
    // keeping the length and place of every character.
    const QString traditional = ChineseCharMap::SimplifiedToTraditional(text);
    QList<qsizetype> lacking;
    const QByteArray R = UnicodeToAnsi(traditional, 950, &lacking);
    // The common case: Big5 holds all the characters, and the first encoding is the answer.
    if (lacking.isEmpty())
        return R;
    // Each character that Big5 lacks is asked of the program's own table by
    // its GBK bytes. Places are matched by character, not by byte: "€" is one
    // byte in GBK and two in Big5. A "?" of S is never lacking.
    QByteArray result;
    qsizetype from = 0;
    // The places are taken in rising order. With places 1 and 3 lacking in five characters, the
    // loop encodes 0, asks for 1, encodes 2 and asks for 3; the return line adds 4.
    for (const qsizetype i : lacking) {
        result += UnicodeToAnsi(traditional.mid(from, i - from), 950);
        // A character outside the basic plane takes two UTF-16 units, and both must be skipped
        // together or half a pair would be encoded with the next piece.
        const qsizetype len = traditional.at(i).isHighSurrogate() ? 2 : 1;
        // The character is taken from text, before the mapping to traditional, because the table
        // is keyed by the GBK bytes of the original.
        const QByteArray gb = UnicodeToAnsi(text.mid(i, len), 936);
        // A "?" means GBK has no bytes for the character either, so there is no key to ask with.
        // That case and an empty GbToBig5 both write "?".
        result += GbToBig5 && gb != "?" ? GbToBig5(gb) : QByteArray("?");
        from = i + len;
    }
    return result + UnicodeToAnsi(traditional.mid(from), 950);
}

QByteArray Big5ToGbStr(const QByteArray& S)
{
    // The characters are mapped while the text is Unicode, between the two code pages, since the
    // Big5 and GBK bytes of a character are unrelated.
    return UnicodeToAnsi(ChineseCharMap::TraditionalToSimplified(AnsiToUnicode(S, 950)), 936);
}

int CountCharA(char Ch, const QByteArray& S)
{
    // Counts bytes, not characters: the second byte of a double-byte character counts too when it
    // equals Ch.
    return int(S.count(Ch));
}

int CountChar(QChar Ch, const QString& S)
{
    return int(S.count(Ch));
}

// ---- languages and the system ------------------------------------------------

int GetSystemDefaultLCID()
{
    return systemLcid.load();
}

void SetSystemDefaultLCID(int Lcid)
{
    systemLcid.store(Lcid);
}

int GetUILangID()
{
    // The language identifier is the low 16 bits of a locale identifier. Singapore is then folded
    // into mainland China and Hong Kong into Taiwan; other values pass through.
    const int langId = GetSystemDefaultLCID() & 0xFFFF;
    if (langId == 0x1004)
        return 0x0804;
    if (langId == 0x0C04)
        return 0x0404;
    return langId;
}

int MakeLangID(int Primary, int Sub)
{
    // The sublanguage sits above the ten low bits: primary 4 with sublanguage 2 gives 0x0800 + 4 =
    // 0x0804.
    return (Sub << 10) | (Primary & 255);
}

int GetAnsiCodePage()
{
    return ansiCodePage.load();
}

void SetAnsiCodePage(int CodePage)
{
    ansiCodePage.store(CodePage);
}

QString GetCodePageName(int CodePage)
{
    CodePage = resolveCodePage(CodePage);
    // The two Unicode pages have no row in the table, so their names are given here.
    if (CodePage == 1200)
        return QStringLiteral("UTF-16 LE");
    if (CodePage == 65001)
        return QStringLiteral("UTF-8 BOM");
    const auto row = std::find_if(std::begin(kCodePageInfo), std::end(kCodePageInfo),
                                  [&](const CodePageRow& r) { return r.codePage == CodePage; });
    // An unknown page gives an empty name, which also shows in CodePageItemHint as empty brackets.
    if (row == std::end(kCodePageInfo))
        return {};
    // "936 (ANSI/OEM - 简体中文 GBK)": the part after the first "-" inside
    // the parentheses, up to a second "-".
    QString name = QString::fromUtf8(row->description);
    // The closing parenthesis is cut off before the dash is looked for, so the name ends inside
    // the parentheses. Page 936 ends as "简体中文 GBK", and 437 as "美国".
    const qsizetype open = name.indexOf(u'(');
    if (open >= 0) {
        name = name.mid(open + 1);
        const qsizetype close = name.indexOf(u')');
        if (close >= 0)
            name.truncate(close);
    }
    const qsizetype dash = name.indexOf(u'-');
    if (dash < 0)
        return {};
    name = name.mid(dash + 1);
    const qsizetype second = name.indexOf(u'-');
    if (second >= 0)
        name.truncate(second);
    return name.trimmed();
}

QString GetLocaleInfoStr(int Lcid, int LCType)
{
    // Bits above the low 16 hold the sort order, which the table does not distinguish.
    const LocaleRow* row = findLocale(Lcid & 0xFFFF);
    if (!row)
        return {};
    switch (LCType & 0x0FFFFFFF) {  // flags such as "no user override" ignored
    case LOCALE_SLANGUAGE: return QString::fromUtf8(row->localName);
    case LOCALE_SISO639LANGNAME: return QString::fromLatin1(row->lang);
    case LOCALE_SISO3166CTRYNAME: return QString::fromLatin1(row->country);
    case LOCALE_SENGLANGUAGE: return QString::fromLatin1(row->englishName);
    // Unicode-only locales give "0", which differs from the empty text of an unknown locale:
    // toIntDef turns the first into 0 and the second into the caller's default.
    case LOCALE_IDEFAULTANSICODEPAGE: return QString::number(row->ansiCodePage);
    default: return {};
    }
}

QString GetCodePageLanguages(int CodePage)
{
    // Resolved before the comparison, so 0 asks for the ANSI page's languages and not for the
    // Unicode-only rows.
    CodePage = resolveCodePage(CodePage);
    QStringList names;
    for (const LocaleRow& row : kLocales) {
        if (toIntDef(GetLocaleInfoStr(row.lcid, LOCALE_IDEFAULTANSICODEPAGE), 0) != CodePage)
            continue;
        QString name = GetLocaleInfoStr(row.lcid, LOCALE_SLANGUAGE);
        // The country is dropped so that one language is named once: the three rows of page 950,
        // Taiwan, Hong Kong and Macao, all shorten to "中文" and give a single entry.
        const qsizetype paren = name.indexOf(u'(');
        if (paren >= 0)
            name.truncate(paren);
        if (!names.contains(name))
            names.append(name);
    }
    return names.join(u',');
}

// ---- the ANSI code pages offered ---------------------------------------------

QStringList MakeCodePageList()
{
    QStringList lines;
    for (const LocaleRow& row : kLocales) {
        const int acp = toIntDef(GetLocaleInfoStr(row.lcid, LOCALE_IDEFAULTANSICODEPAGE), 0);
        // Unicode-only locales have no ANSI page to offer.
        if (acp == 0)
            continue;
        // A sort key of primary language and page: 0x0804 with page 936 gives "04\t$03A8". The
        // zero padding to fixed widths makes text order equal to numeric order.
        lines.append(QStringLiteral("%1\t$%2")
                         .arg(row.lcid & 0x3FF, 2, 16, QChar(u'0'))
                         .arg(acp, 4, 16, QChar(u'0'))
                         .toUpper());
    }
    // Pages thus come in order of the first language that uses them. Within language 04, "$03A8"
    // sorts before "$03B6", so simplified Chinese precedes traditional.
    std::stable_sort(lines.begin(), lines.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    QStringList codePages;  // "$03A8" texts, each once, in order of first use
    for (const QString& line : lines) {
        const QString cp = line.section(u'\t', 1);
        if (!codePages.contains(cp))
            codePages.append(cp);
    }
    QStringList list;
    // The "$" is dropped before the hexadecimal digits are read. The finished line, such as "简体中文
    // GBK\t$03A8", keeps the number so that CodePageOfListLine can read it back; the two must
    // agree on this form.
    for (const QString& cp : codePages)
        list.append(GetCodePageName(cp.mid(1).toInt(nullptr, 16)) + u'\t' + cp);
    return list;
}

int CodePageOfListLine(const QString& Line)
{
    // The last "$" is used, so one in the name before it does no harm. "$03A8" gives 936; a line
    // without a readable number gives 0.
    const qsizetype dollar = Line.lastIndexOf(u'$');
    if (dollar < 0)
        return 0;
    bool ok = false;
    const int cp = Line.mid(dollar + 1).trimmed().toInt(&ok, 16);
    return ok ? cp : 0;
}

QString CodePageItemHint(int CodePage)
{
    // For 950 this reads "【繁体中文 Big5】中文".
    return QStringLiteral("【") + GetCodePageName(CodePage) + QStringLiteral("】") + GetCodePageLanguages(CodePage);
}

int CodePageListIndex(const QStringList& List, int CodePage)
{
    for (int i = 0; i < List.size(); ++i) {
        // Lines are compared by page number, so the name's wording does not matter. Here 0 is not
        // turned into the ANSI page.
        if (CodePageOfListLine(List.at(i)) == CodePage)
            return i;
    }
    return -1;
}

// ---- GDI character sets --------------------------------------------------------

int IdentToCharsetDef(const QString& Ident)
{
    for (const CharsetRow& row : kCharsets) {
        if (Ident.compare(QLatin1String(row.ident), Qt::CaseInsensitive) == 0)
            return row.charset;
    }
    // An unknown name gives the number of DEFAULT_CHARSET.
    return 1;
}

QString CharsetToIdentDef(int Charset)
{
    for (const CharsetRow& row : kCharsets) {
        if (row.charset == Charset)
            return QString::fromLatin1(row.ident);
    }
    // An unknown number is not preserved: 5 becomes "DEFAULT_CHARSET", which IdentToCharsetDef
    // reads back as 1.
    return QStringLiteral("DEFAULT_CHARSET");
}

QString CodePageToCharsetIdent(int CodePage)
{
    for (const CodePageCharsetRow& row : kCodePageCharsets) {
        if (row.codePage == CodePage)
            return QString::fromLatin1(row.ident);
    }
    // Empty when the page has no character set in the table, as for 437; GetFontCharsets relies on
    // this to leave such languages out.
    return {};
}

QString LcidToCharsetIdent(int Lcid)
{
    const int cp = toIntDef(GetLocaleInfoStr(Lcid, LOCALE_IDEFAULTANSICODEPAGE), GetSystemDefaultLCID());
    return CodePageToCharsetIdent(cp);
}

QStringList GetFontCharsets(const QString& FontName, const QString& FontLcids)
{
    QStringList list;
    // The character sets of the installed faces, judged by their coverage.
    for (const CharsetProbe& probe : kCharsetProbes) {
        bool covered = true;
        for (char32_t cp : probe.probes) {
            // All of a set's sample characters must be present; one missing glyph rules the set
            // out.
            if (cp != 0 && !FontHasGlyph(FontName, cp)) {
                covered = false;
                break;
            }
        }
        if (covered)
            list.append(QString::fromLatin1(probe.ident));
    }
    // The sets of the languages in which the font has a name; an empty item
    // (no such language) stands for the system's default locale.
    for (const QString& item : FontLcids.split(u',')) {
        const QString ident = LcidToCharsetIdent(toIntDef(item, GetSystemDefaultLCID())).trimmed();
        if (!ident.isEmpty())
            list.append(ident);
    }
    // The first occurrence is kept, so sets found by coverage hold their place ahead of those
    // added by language. DEFAULT_CHARSET then goes in front, which means the list is never empty.
    list.removeDuplicates();
    list.prepend(QStringLiteral("DEFAULT_CHARSET"));
    return list;
}
