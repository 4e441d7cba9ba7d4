#include "platform/CodePageConverter.h"

#include <QSysInfo>

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <memory>
#include <vector>

namespace CodePageConverter {

namespace {

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// Opens the converter of a code page with STOP callbacks both ways, so that
// every byte sequence or character that does not convert is seen here.
Converter open(int CodePage)
{
    const QByteArray name = IcuName(CodePage);
    if (name.isEmpty())
        return nullptr;
    UErrorCode err = U_ZERO_ERROR;
    Converter conv(ucnv_open(name.constData(), &err));
    // An ambiguous alias is reported as a warning, which is a success.
    if (U_FAILURE(err) || !conv)
        return nullptr;
    err = U_ZERO_ERROR;
    ucnv_setFromUCallBack(conv.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
    ucnv_setToUCallBack(conv.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
    // No best-fit ("fallback") mappings: a character converts only when it
    // comes back unchanged.
    ucnv_setFallback(conv.get(), false);
    if (U_FAILURE(err))
        return nullptr;
    return conv;
}

// The converters this thread opened, one per code page, kept for its later
// calls: a text converted entry by entry opens none after the first (opening
// one takes ICU's global lock). Each is reset before it is lent out.
UConverter* lend(int CodePage)
{
    struct Kept {
        int CodePage;
        Converter Conv;
    };
    thread_local std::vector<Kept> kept;
    for (Kept& k : kept) {
        if (k.CodePage == CodePage) {
            if (k.Conv)
                ucnv_reset(k.Conv.get());
            return k.Conv.get();
        }
    }
    kept.push_back({CodePage, open(CodePage)});
    return kept.back().Conv.get();
}

// Every surrogate in a pair, high then low.
bool isWellFormedUtf16(QStringView Units)
{
    const qsizetype n = Units.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = Units[i].unicode();
        if (c < 0xD800 || c > 0xDFFF)
            continue;
        if (c > 0xDBFF || i + 1 == n || !QChar::isLowSurrogate(Units[i + 1].unicode()))
            return false;
        ++i;
    }
    return true;
}

bool isConversionError(UErrorCode err)
{
    return err == U_INVALID_CHAR_FOUND || err == U_ILLEGAL_CHAR_FOUND
           || err == U_TRUNCATED_CHAR_FOUND || err == U_ILLEGAL_ESCAPE_SEQUENCE
           || err == U_UNSUPPORTED_ESCAPE_SEQUENCE;
}

}  // namespace

QByteArray IcuName(int CodePage)
{
    switch (CodePage) {
    case 1200: return "UTF-16LE";
    case 1201: return "UTF-16BE";
    case 65001: return "UTF-8";
    case 54936: return "GB18030";
    case 20936: return "GB2312";
    default: break;
    }
    if (CodePage <= 0 || CodePage > 65535)
        return {};
    // "cpNNN" names alias IBM pages for some numbers (949, 874): always ask
    // for the Windows page.
    const QByteArray name = "windows-" + QByteArray::number(CodePage);
    UErrorCode err = U_ZERO_ERROR;
    const char* canonical = ucnv_getAlias(name.constData(), 0, &err);
    if (U_FAILURE(err) || !canonical)
        return {};
    return name;
}

bool IsSupported(int CodePage)
{
    return open(CodePage) != nullptr;
}

QString Decode(const QByteArray& Bytes, int CodePage, bool* Valid)
{
    if (Valid)
        *Valid = true;
    // Well-formed UTF-8 decodes the same either way; Qt's decoder is the
    // faster one for a large file. It drops a leading byte-order mark, which
    // is a character here.
    if (CodePage == 65001 && !Bytes.startsWith("\xEF\xBB\xBF") && Bytes.isValidUtf8())
        return QString::fromUtf8(Bytes);
    // Well-formed UTF-16 in the machine's own order is already the text (a
    // leading byte-order mark stays a character, as below).
    if (CodePage == (QSysInfo::ByteOrder == QSysInfo::LittleEndian ? 1200 : 1201) && Bytes.size() % 2 == 0) {
        const QStringView units(reinterpret_cast<const char16_t*>(Bytes.constData()), Bytes.size() / 2);
        if (isWellFormedUtf16(units))
            return units.toString();
    }
    UConverter* const conv = lend(CodePage);
    if (!conv) {
        if (Valid)
            *Valid = false;
        return {};
    }
    // Every byte gives at most two UTF-16 units (a supplementary character
    // comes from four bytes in every supported page). A short text (an
    // entry) is decoded into this thread's reused room and copied out at its
    // size; a long one (a file) in place, the room for the worst case given
    // back after.
    thread_local std::vector<UChar> room;
    const qsizetype worst = Bytes.size() * 2 + 4;
    const bool inRoom = worst <= 65536;
    QString out;
    if (inRoom)
        room.resize(size_t(worst));
    else
        out.resize(worst);
    UChar* const start = inRoom ? room.data() : reinterpret_cast<UChar*>(out.data());
    UChar* target = start;
    UChar* const targetEnd = start + worst;
    const char* source = Bytes.constData();
    const char* const sourceEnd = source + Bytes.size();
    for (;;) {
        UErrorCode err = U_ZERO_ERROR;
        ucnv_toUnicode(conv, &target, targetEnd, &source, sourceEnd, nullptr, true, &err);
        if (U_SUCCESS(err))
            break;
        if (!isConversionError(err)) {
            // Buffer troubles cannot happen with the size above; give up
            // rather than return a partial text as if it were whole.
            if (Valid)
                *Valid = false;
            return {};
        }
        if (Valid)
            *Valid = false;
        *target++ = QChar::ReplacementCharacter;
        ucnv_resetToUnicode(conv);
        if (source >= sourceEnd)
            break;
    }
    if (inRoom)
        return QString(reinterpret_cast<const QChar*>(start), target - start);
    out.truncate(target - start);
    out.squeeze();
    return out;
}

QByteArray Encode(const QString& Text, int CodePage, QList<qsizetype>* Unmappable, bool* Supported)
{
    if (Supported)
        *Supported = true;
    UConverter* const conv = lend(CodePage);
    if (!conv) {
        if (Supported)
            *Supported = false;
        return {};
    }
    QByteArray out;
    const int maxBytes = ucnv_getMaxCharSize(conv);
    out.resize(Text.size() * qMax(maxBytes, 2) + 8);
    char* const start = out.data();
    char* target = start;
    char* const targetEnd = start + out.size();
    const UChar* const textStart = reinterpret_cast<const UChar*>(Text.constData());
    const UChar* source = textStart;
    const UChar* const sourceEnd = source + Text.size();
    for (;;) {
        UErrorCode err = U_ZERO_ERROR;
        ucnv_fromUnicode(conv, &target, targetEnd, &source, sourceEnd, nullptr, true, &err);
        if (U_SUCCESS(err))
            break;
        if (!isConversionError(err))
            return {};
        // The offending character has been consumed; find where it began.
        UChar bad[8];
        int8_t badLen = sizeof bad / sizeof bad[0];
        UErrorCode err2 = U_ZERO_ERROR;
        ucnv_getInvalidUChars(conv, bad, &badLen, &err2);
        if (U_FAILURE(err2))
            badLen = 1;
        if (Unmappable)
            Unmappable->append((source - textStart) - badLen);
        *target++ = '?';
        ucnv_resetFromUnicode(conv);
        if (source >= sourceEnd)
            break;
    }
    out.truncate(target - start);
    return out;
}

qsizetype FirstUnmappable(const QString& Text, int CodePage)
{
    QList<qsizetype> bad;
    Encode(Text, CodePage, &bad);
    return bad.isEmpty() ? -1 : bad.first();
}

QString UnmappableChars(const QString& Text, int CodePage)
{
    QList<qsizetype> bad;
    Encode(Text, CodePage, &bad);
    QString chars;
    for (qsizetype pos : bad) {
        QString ch = Text.mid(pos, Text.at(pos).isHighSurrogate() ? 2 : 1);
        if (!chars.contains(ch))
            chars += ch;
    }
    return chars;
}

}  // namespace CodePageConverter
