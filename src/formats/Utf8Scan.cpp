#include "formats/Utf8Scan.h"

namespace {

// The length of the well-formed UTF-8 sequence at the start of p (n bytes
// left), 0 when none starts there (a stray byte, an overlong form, a
// surrogate, a sequence cut short).
qsizetype Utf8SequenceAt(const unsigned char* p, qsizetype n)
{
    const unsigned char b = p[0];
    qsizetype len = 0;
    unsigned char low = 0x80, high = 0xBF; // the second byte's range
    if (b < 0x80)
        return 1;
    if (b >= 0xC2 && b <= 0xDF) {
        len = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3;
        low = b == 0xE0 ? 0xA0 : 0x80;
        high = b == 0xED ? 0x9F : 0xBF;
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4;
        low = b == 0xF0 ? 0x90 : 0x80;
        high = b == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (n < len || p[1] < low || p[1] > high)
        return 0;
    for (qsizetype k = 2; k < len; ++k) {
        if (!IsUtf8Continuation(p[k]))
            return 0;
    }
    return len;
}

} // namespace

bool IsUTF8(const char* Data, qint64 Len)
{
    const auto* p = reinterpret_cast<const unsigned char*>(Data);
    qint64 i = 0;
    while (i < Len) {
        const unsigned char b = p[i];
        int follow = 0;
        if (b < 0x80)
            follow = 0;
        else if (b <= 0xBF)
            return false;
        else if (b <= 0xDF)
            follow = 1;
        else if (b <= 0xEF)
            follow = 2;
        else if (b <= 0xF4)
            follow = 3;  // four-byte sequences (emoji and other supplementary characters)
        else
            return false;
        if (Len - i - 1 < follow)
            return true;  // a sequence cut short by the end of the data
        for (int j = 1; j <= follow; ++j) {
            if (!IsUtf8Continuation(p[i + j]))
                return false;
        }
        i += follow + 1;
    }
    return true;
}

bool IsUTF8(const QByteArray& Data)
{
    return IsUTF8(Data.constData(), Data.size());
}

bool NearlyAllUtf8(const QByteArray& Bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(Bytes.constData());
    const qsizetype n = Bytes.size();
    qsizetype inSequences = 0;
    qsizetype stray = 0;
    for (qsizetype i = 0; i < n;) {
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        const qsizetype len = Utf8SequenceAt(p + i, n - i);
        if (len == 0) {
            ++stray;
            ++i;
        } else {
            inSequences += len;
            i += len;
        }
    }
    return stray * 20 <= stray + inSequences;
}
