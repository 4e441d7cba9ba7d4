#include "core/TextFile.h"

#include "core/CodePages.h"
#include "platform/CodePageConverter.h"

#include <QSaveFile>

namespace {

void AppendUtf16(QByteArray& Bytes, const QString& Text, bool BigEndian)
{
    for (const QChar c : Text) {
        const char lo = char(c.unicode() & 0xFF);
        const char hi = char(c.unicode() >> 8);
        if (BigEndian) {
            Bytes.append(hi);
            Bytes.append(lo);
        } else {
            Bytes.append(lo);
            Bytes.append(hi);
        }
    }
}

// Text in an ANSI code page. The converter stops at U+0000, so the pieces
// between such characters are converted one by one and the zero bytes kept.
bool AppendAnsi(QByteArray& Bytes, const QString& Text, int CodePage)
{
    const QStringList pieces = Text.split(QChar(0));
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            Bytes.append('\0');
        const QString& piece = pieces.at(i);
        if (piece.isEmpty())
            continue;
        const QByteArray converted = UnicodeToAnsiCP(piece, CodePage);
        // No converter for the page: nothing would be written.
        if (converted.isEmpty())
            return false;
        Bytes.append(converted);
    }
    return true;
}

template <class Text>
QList<Text> SplitLines(const Text& S)
{
    QList<Text> lines;
    qsizetype start = 0;
    const qsizetype n = S.size();
    for (qsizetype i = 0; i < n; ++i) {
        const auto c = S.at(i);
        if (c != '\r' && c != '\n')
            continue;
        lines.append(S.mid(start, i - start));
        if (c == '\r' && i + 1 < n && S.at(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(S.mid(start));
    return lines;
}

} // namespace

bool EncodeSubtitleLines(const QStringList& Lines, int Encoding, int CodePage, QByteArray& Bytes)
{
    Bytes.clear();
    QString text;
    for (const QString& line : Lines)
        text += line + QStringLiteral("\r\n");
    switch (Encoding) {
    case 0:
        if (!AppendAnsi(Bytes, text, CodePage)) {
            Bytes.clear();
            return false;
        }
        return true;
    case 1:
        Bytes.append("\xFF\xFE", 2);
        AppendUtf16(Bytes, text, false);
        return true;
    case 2:
        Bytes.append("\xFE\xFF", 2);
        AppendUtf16(Bytes, text, true);
        return true;
    case 3:
        Bytes.append("\xEF\xBB\xBF", 3);
        Bytes.append(text.toUtf8());
        return true;
    case 4:
        Bytes.append(text.toUtf8());
        return true;
    default:
        return false;
    }
}

bool WriteFileReplacing(const QString& FileName, const QByteArray& Bytes, QString& Error)
{
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly)) {
        Error = file.errorString();
        return false;
    }
    if (file.write(Bytes) != Bytes.size()) {
        Error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        Error = file.errorString();
        return false;
    }
    return true;
}

QStringList LoadTextLines(const QByteArray& Bytes, int Encoding, bool* Ok)
{
    int cp = 0;
    QByteArray mark;
    switch (Encoding) {
    case 1: cp = 1200; mark = "\xFF\xFE"; break;
    case 2: cp = 1201; mark = "\xFE\xFF"; break;
    case 3:
    case 4: cp = 65001; mark = "\xEF\xBB\xBF"; break;
    default: cp = GetAnsiCodePage(); break;
    }
    if (!CodePageConverter::IsSupported(cp)) {
        if (Ok)
            *Ok = false;
        return {};
    }
    if (Ok)
        *Ok = true;
    const QByteArray body = !mark.isEmpty() && Bytes.startsWith(mark) ? Bytes.mid(mark.size()) : Bytes;
    return SplitTextLines(CodePageConverter::Decode(body, cp));
}

QStringList SplitTextLines(const QString& Text)
{
    return SplitLines(Text);
}

QList<QByteArray> SplitTextLines(const QByteArray& Bytes)
{
    return SplitLines(Bytes);
}
