#include "core/TextFile.h"

#include "core/CodePages.h"
#include "platform/CodePageConverter.h"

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
// *AllFit turns false when a character has no code in the page.
bool AppendAnsi(QByteArray& Bytes, const QString& Text, int CodePage, bool* AllFit)
{
    const QStringList pieces = Text.split(QChar(0));
    QList<qsizetype> unfit;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            Bytes.append('\0');
        const QString& piece = pieces.at(i);
        if (piece.isEmpty())
            continue;
        const QByteArray converted = UnicodeToAnsiCP(piece, CodePage, AllFit ? &unfit : nullptr);
        // No converter for the page: nothing would be written.
        if (converted.isEmpty())
            return false;
        if (AllFit && !unfit.isEmpty())
            *AllFit = false;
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

// Encodes the lines that ForEach hands out, each followed by CR LF, handing
// the bytes to Out a piece at a time. Every encoding is encoded a few whole
// lines at a time: a line break between them can never complete a character
// (the ANSI code pages are all stateless), so this equals encoding the
// joined text. False for an unknown encoding or a code page without a
// converter (nothing handed out then). *AllFit (ANSI) turns false when a
// character has no code in the page.
template <class ForEachLine, class Sink>
bool EncodeLines(ForEachLine ForEach, TextEncoding Encoding, int CodePage, Sink Out, bool* AllFit = nullptr)
{
    static const QString crlf = QStringLiteral("\r\n");
    constexpr qsizetype kPieceChars = 32 * 1024;
    QString piece;
    QByteArray bytes;
    auto gather = [&](auto Flush) {
        piece.reserve(kPieceChars + 256);
        ForEach([&](QStringView Line) {
            piece += Line;
            piece += crlf;
            if (piece.size() >= kPieceChars) {
                Flush();
                piece.resize(0);
            }
        });
        Flush();
    };
    switch (Encoding) {
    case TextEncoding::Ansi: {
        if (AllFit)
            *AllFit = true;
        bool converted = true;
        gather([&] {
            if (!converted || piece.isEmpty())
                return;
            bytes.resize(0);
            converted = AppendAnsi(bytes, piece, CodePage, AllFit);
            if (converted)
                Out(bytes);
        });
        return converted;
    }
    case TextEncoding::Utf16Le:
    case TextEncoding::Utf16Be:
        Out(QByteArray(Encoding == TextEncoding::Utf16Le ? "\xFF\xFE" : "\xFE\xFF", 2));
        gather([&] {
            bytes.resize(0);
            AppendUtf16(bytes, piece, Encoding == TextEncoding::Utf16Be);
            Out(bytes);
        });
        return true;
    case TextEncoding::Utf8Bom:
    case TextEncoding::Utf8:
        if (Encoding == TextEncoding::Utf8Bom)
            Out(QByteArray("\xEF\xBB\xBF", 3));
        gather([&] { Out(QStringView(piece).toUtf8()); });
        return true;
    default:
        return false;
    }
}

auto LinesOf(const QStringList& Lines)
{
    return [&Lines](auto&& Put) {
        for (const QString& line : Lines)
            Put(QStringView(line));
    };
}

auto LinesOf(QStringView Text)
{
    return [Text](auto&& Put) { ForEachTextLine(Text, Put); };
}

// Chars: the characters of the lines with their line breaks, when known
// (0: not known). Room for the most bytes they can take is then taken at
// once: a big text grown piece by piece is copied to fresh pages at every
// growth; room never written costs no memory.
template <class ForEachLine>
bool EncodeAll(ForEachLine ForEach, TextEncoding Encoding, int CodePage, QByteArray& Bytes, bool* AllFit = nullptr,
               qsizetype Chars = 0)
{
    Bytes.clear();
    if (Chars > 0) {
        const bool utf16 = Encoding == TextEncoding::Utf16Le || Encoding == TextEncoding::Utf16Be;
        Bytes.reserve(3 + Chars * (utf16 ? 2 : Encoding == TextEncoding::Ansi ? 4 : 3));
    }
    const bool ok =
        EncodeLines(ForEach, Encoding, CodePage, [&](const QByteArray& Piece) { Bytes += Piece; }, AllFit);
    if (!ok)
        Bytes.clear();
    // Room left over from growing is given back.
    Bytes.squeeze();
    return ok;
}

template <class ForEachLine>
WriteResult WriteLinesTo(const QString& FileName, ForEachLine ForEach, TextEncoding Encoding, int CodePage,
                         QString& Error, ReplacingFile::Kind Kind)
{
    if (int(Encoding) < 0 || int(Encoding) > int(TextEncoding::Utf8))
        return WriteResult::NotEncoded;
    QByteArray whole;
    if (Encoding == TextEncoding::Ansi && !EncodeAll(ForEach, Encoding, CodePage, whole))
        return WriteResult::NotEncoded;
    ReplacingFile file(FileName, Kind);
    if (!file.Open(Error))
        return WriteResult::NotWritten;
    bool written = true;
    const auto put = [&](const QByteArray& Piece) {
        if (written)
            written = file.Write(Piece, Error);
    };
    // An ANSI text is encoded whole first: nothing is written when a
    // character has no code.
    if (Encoding == TextEncoding::Ansi)
        put(whole);
    else
        EncodeLines(ForEach, Encoding, CodePage, put);
    return written && file.Commit(Error) ? WriteResult::Written : WriteResult::NotWritten;
}

template <class ForEachLine>
WriteResult WriteLines(const QString& FileName, ForEachLine ForEach, TextEncoding Encoding, int CodePage, QString& Error,
                       ReplacingFile::Kind Kind)
{
    return WriteLinesTo(FileName, ForEach, Encoding, CodePage, Error, Kind);
}

} // namespace

bool EncodeSubtitleLines(const QStringList& Lines, TextEncoding Encoding, int CodePage, QByteArray& Bytes)
{
    qsizetype chars = 0;
    for (const QString& line : Lines)
        chars += line.size() + 2;
    return EncodeAll(LinesOf(Lines), Encoding, CodePage, Bytes, nullptr, chars);
}

bool EncodeSubtitleText(QStringView Text, TextEncoding Encoding, int CodePage, QByteArray& Bytes)
{
    return EncodeAll(LinesOf(Text), Encoding, CodePage, Bytes);
}

bool EncodeSubtitleLines(const LineSource& Lines, TextEncoding Encoding, int CodePage, QByteArray& Bytes, bool* AllFit)
{
    return EncodeAll([&Lines](auto&& Put) { Lines(Put); }, Encoding, CodePage, Bytes, AllFit);
}

WriteResult WriteSubtitleLines(const QString& FileName, const QStringList& Lines, TextEncoding Encoding, int CodePage,
                                QString& Error, ReplacingFile::Kind Kind)
{
    return WriteLines(FileName, LinesOf(Lines), Encoding, CodePage, Error, Kind);
}

WriteResult WriteSubtitleText(const QString& FileName, QStringView Text, TextEncoding Encoding, int CodePage,
                               QString& Error, ReplacingFile::Kind Kind)
{
    return WriteLines(FileName, LinesOf(Text), Encoding, CodePage, Error, Kind);
}

WriteResult WriteSubtitleLines(const QString& FileName, const LineSource& Lines, TextEncoding Encoding, int CodePage,
                                QString& Error, ReplacingFile::Kind Kind)
{
    return WriteLines(FileName, [&Lines](auto&& Put) { Lines(Put); }, Encoding, CodePage, Error, Kind);
}

int EncodingCodePage(TextEncoding Encoding)
{
    switch (Encoding) {
    case TextEncoding::Utf16Le: return 1200;
    case TextEncoding::Utf16Be: return 1201;
    case TextEncoding::Utf8Bom:
    case TextEncoding::Utf8: return 65001;
    default: return GetAnsiCodePage();
    }
}

QString LoadText(const QByteArray& Bytes, TextEncoding Encoding, bool* Ok)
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
    case TextEncoding::Utf16Le: mark = "\xFF\xFE"; break;
    case TextEncoding::Utf16Be: mark = "\xFE\xFF"; break;
    case TextEncoding::Utf8Bom:
    case TextEncoding::Utf8: mark = "\xEF\xBB\xBF"; break;
    default: break;
    }
    if (mark.isEmpty() || !Bytes.startsWith(mark))
        return CodePageConverter::Decode(Bytes, cp);
    // The bytes after the mark, without copying them.
    const QByteArray body =
        QByteArray::fromRawData(Bytes.constData() + mark.size(), Bytes.size() - mark.size());
    return CodePageConverter::Decode(body, cp);
}

TextEncoding EncodingOfMark(const QByteArray& Bytes, TextEncoding Default)
{
    if (Bytes.startsWith("\xFF\xFE"))
        return TextEncoding::Utf16Le;
    if (Bytes.startsWith("\xFE\xFF"))
        return TextEncoding::Utf16Be;
    if (Bytes.startsWith("\xEF\xBB\xBF"))
        return TextEncoding::Utf8Bom;
    return Default;
}

QStringList LoadTextLines(const QByteArray& Bytes, TextEncoding Encoding, bool* Ok)
{
    bool ok = false;
    const QString text = LoadText(Bytes, Encoding, &ok);
    if (Ok)
        *Ok = ok;
    return ok ? SplitTextLines(text) : QStringList();
}

UserFileRead ReadUserTextLines(const QString& FileName, qint64 MaxBytes, QStringList& Lines, QString& Error)
{
    Lines.clear();
    QByteArray bytes;
    const UserFileRead read = ReadUserFile(FileName, MaxBytes, bytes, Error);
    if (read != UserFileRead::Done)
        return read;
    bool ok = false;
    Lines = LoadTextLines(bytes, EncodingOfMark(bytes, TextEncoding::Ansi), &ok);
    if (ok)
        return UserFileRead::Done;
    Lines.clear();
    Error = QStringLiteral("无法识别文件编码。");
    return UserFileRead::Unreadable;
}

QStringList SplitTextLines(const QString& Text)
{
    return SplitLines(Text);
}

QList<QByteArray> SplitTextLines(const QByteArray& Bytes)
{
    return SplitLines(Bytes);
}
