#include "core/TextFile.h"

#include "core/CodePages.h"
#include "platform/CodePageConverter.h"

#include <QSaveFile>

namespace {

void AppendUtf16(QByteArray& Bytes, QStringView Text, bool BigEndian)
{
    const qsizetype at = Bytes.size();
    Bytes.resize(at + 2 * Text.size());
    char* out = Bytes.data() + at;
    for (const QChar c : Text) {
        const char lo = char(c.unicode() & 0xFF);
        const char hi = char(c.unicode() >> 8);
        *out++ = BigEndian ? hi : lo;
        *out++ = BigEndian ? lo : hi;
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

// Encodes the lines that ForEach hands out, each followed by CR LF. The
// Unicode forms are encoded line by line (a line break between them can never
// complete a character, so this equals encoding the joined text); an ANSI code
// page gets the joined text, as its converter reports unmappable characters.
template <class ForEachLine>
bool EncodeLines(ForEachLine ForEach, int Encoding, int CodePage, QByteArray& Bytes)
{
    Bytes.clear();
    static const QString crlf = QStringLiteral("\r\n");
    constexpr qsizetype kPieceChars = 32 * 1024;
    switch (Encoding) {
    case 0: {
        QString text;
        ForEach([&](QStringView Line) {
            text += Line;
            text += crlf;
        });
        if (!AppendAnsi(Bytes, text, CodePage)) {
            Bytes.clear();
            return false;
        }
        return true;
    }
    case 1:
    case 2:
        Bytes.append(Encoding == 1 ? "\xFF\xFE" : "\xFE\xFF", 2);
        ForEach([&](QStringView Line) {
            AppendUtf16(Bytes, Line, Encoding == 2);
            AppendUtf16(Bytes, crlf, Encoding == 2);
        });
        break;
    case 3:
    case 4:
        if (Encoding == 3)
            Bytes.append("\xEF\xBB\xBF", 3);
    {
        // Whole lines with their breaks are gathered and converted a piece
        // at a time; a piece ends with a line break, so no character is cut.
        QString piece;
        piece.reserve(kPieceChars + 256);
        ForEach([&](QStringView Line) {
            piece += Line;
            piece += crlf;
            if (piece.size() >= kPieceChars) {
                Bytes.append(QStringView(piece).toUtf8());
                piece.resize(0);
            }
        });
        Bytes.append(QStringView(piece).toUtf8());
        break;
    }
    default:
        return false;
    }
    // Room left over from growing is given back.
    Bytes.squeeze();
    return true;
}

} // namespace

bool EncodeSubtitleLines(const QStringList& Lines, int Encoding, int CodePage, QByteArray& Bytes)
{
    return EncodeLines(
        [&](auto&& Put) {
            for (const QString& line : Lines)
                Put(QStringView(line));
        },
        Encoding, CodePage, Bytes);
}

bool EncodeSubtitleText(QStringView Text, int Encoding, int CodePage, QByteArray& Bytes)
{
    return EncodeLines([&](auto&& Put) { ForEachTextLine(Text, Put); }, Encoding, CodePage, Bytes);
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

int EncodingCodePage(int Encoding)
{
    switch (Encoding) {
    case 1: return 1200;
    case 2: return 1201;
    case 3:
    case 4: return 65001;
    default: return GetAnsiCodePage();
    }
}

QString LoadText(const QByteArray& Bytes, int Encoding, bool* Ok)
{
    const int cp = EncodingCodePage(Encoding);
    if (!CodePageConverter::IsSupported(cp)) {
        if (Ok)
            *Ok = false;
        return {};
    }
    if (Ok)
        *Ok = true;
    QByteArray mark;
    switch (Encoding) {
    case 1: mark = "\xFF\xFE"; break;
    case 2: mark = "\xFE\xFF"; break;
    case 3:
    case 4: mark = "\xEF\xBB\xBF"; break;
    default: break;
    }
    if (mark.isEmpty() || !Bytes.startsWith(mark))
        return CodePageConverter::Decode(Bytes, cp);
    // The bytes after the mark, without copying them.
    const QByteArray body =
        QByteArray::fromRawData(Bytes.constData() + mark.size(), Bytes.size() - mark.size());
    return CodePageConverter::Decode(body, cp);
}

QStringList LoadTextLines(const QByteArray& Bytes, int Encoding, bool* Ok)
{
    bool ok = false;
    const QString text = LoadText(Bytes, Encoding, &ok);
    if (Ok)
        *Ok = ok;
    return ok ? SplitTextLines(text) : QStringList();
}

QStringList SplitTextLines(const QString& Text)
{
    return SplitLines(Text);
}

QList<QByteArray> SplitTextLines(const QByteArray& Bytes)
{
    return SplitLines(Bytes);
}
