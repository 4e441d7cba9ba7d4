// The printable encoding of attached files and the lookup of section entries.
#include "script/Attachments.h"

#include "core/FileRoutines.h"
#include "core/TextFile.h"
#include "core/TempFolder.h"

namespace {

// 20 groups of 4 characters make lines of 80.
constexpr int kGroupsPerLine = 20;
const QString kCrLf = QStringLiteral("\r\n");

// Maps 0 to "!" and 63 to "`"; the mask drops higher bits, so the result stays within the
// alphabet.
inline QChar Code(int Value)
{
    return QChar(char16_t((Value & 63) + 33));
}

inline bool InAlphabet(QChar C)
{
    return C.unicode() >= 33 && C.unicode() <= 96;
}

} // namespace

bool IsUUTextLine(const QString& S)
{
    const QString t = S.trimmed();
    // Only the first character decides. Small letters lie above 96, so a key line such as
    // "fontname: a.ttf" is no data line.
    return !t.isEmpty() && InAlphabet(t.at(0));
}

QString UUEncodeBytes(const QByteArray& Bytes)
{
    QString out;
    // Four characters for 3 bytes, and a two-character line end for each 60 bytes, which is size /
    // 30.
    out.reserve(Bytes.size() / 3 * 4 + Bytes.size() / 30 + 8);
    const qsizetype size = Bytes.size();
    int groups = 0;
    for (qsizetype i = 0; i < size; i += 3) {
        const int b0 = quint8(Bytes[i]);
        const int rest = int(qMin<qsizetype>(3, size - i));
        const int b1 = rest > 1 ? quint8(Bytes[i + 1]) : 0;
        const int b2 = rest > 2 ? quint8(Bytes[i + 2]) : 0;
        // The bytes of "Man" split into 19, 22, 5 and 46, written as "47&O". A single byte 0xFF
        // gives 63 and 48, written as "`Q".
        out += Code(b0 >> 2);
        out += Code(((b0 & 3) << 4) | (b1 >> 4));
        if (rest > 1)
            out += Code(((b1 & 15) << 2) | (b2 >> 6));
        if (rest > 2)
            out += Code(b2 & 63);
        if (++groups == kGroupsPerLine) {
            out += kCrLf;
            groups = 0;
        }
    }
    // A full last line has its line end already; a second one would add an empty line.
    if (groups > 0)
        out += kCrLf;
    return out;
}

QString UUEncodeStream(QIODevice& Stream)
{
    if (!Stream.isOpen() && !Stream.open(QIODevice::ReadOnly))
        return QString();
    // A stream that came in open may have been read partly.
    Stream.seek(0);
    return UUEncodeBytes(Stream.readAll());
}

QString UUEncodeFile(const QString& FileName, qint64& Size)
{
    Size = 0;
    QByteArray bytes;
    QString error;
    if (ReadUserFile(FileName, kMaxAttachedFileBytes, bytes, error) != UserFileRead::Done)
        return QString();
    Size = bytes.size();
    return UUEncodeBytes(bytes);
}

QByteArray UUDecodeLine(const QString& S)
{
    QByteArray out;
    if (!IsUUTextLine(S))
        return out;
    int values[4];
    int n = 0;
    for (QChar c : S) {
        // This also skips the CR that UUDecodeText leaves at the end of a line.
        if (!InAlphabet(c))
            continue;
        values[n++] = c.unicode() - 33;
        if (n == 4) {
            out += char((values[0] << 2 | values[1] >> 4) & 0xFF);
            out += char((values[1] << 4 | values[2] >> 2) & 0xFF);
            out += char((values[2] << 6 | values[3]) & 0xFF);
            n = 0;
        }
    }
    // Two values hold 12 bits, enough for one byte, and three hold 18, enough for two. A single
    // value holds only 6 and is dropped.
    if (n >= 2)
        out += char((values[0] << 2 | values[1] >> 4) & 0xFF);
    if (n == 3)
        out += char((values[1] << 4 | values[2] >> 2) & 0xFF);
    return out;
}

QByteArray UUDecodeText(const QString& Text)
{
    QByteArray out;
    // Each line is decoded by itself: a short group at its end is not continued on the next line.
    for (const QStringView line : QStringView(Text).split(u'\n'))
        out += UUDecodeLine(line.toString());
    return out;
}

int UUDecodeToFile(const QString& Text, const QString& FileName)
{
    const QByteArray bytes = UUDecodeText(Text);
    // Text without data leaves an existing file untouched.
    if (!bytes.isEmpty()) {
        QString error;
        WriteFileReplacing(FileName, bytes, error);
    }
    return int(bytes.size());
}

QString GetAttachment(const QString& Text, QString& Key, int N)
{
    if (Key.isEmpty() || N < 1)
        return QString();
    qsizetype hit = -1;
    for (int n = 0; n < N; ++n) {
        hit = Text.indexOf(Key, hit + 1);
        if (hit < 0)
            return QString();
    }
    const qsizetype lineEnd = Text.indexOf(kCrLf, hit);
    const QString keyLine = lineEnd < 0 ? Text.mid(hit) : Text.mid(hit, lineEnd - hit);
    // Key is about to become the entry's name, but the search for the next entry still needs the
    // key word.
    const QString keyWord = Key;
    Key = keyLine.section(QLatin1Char(':'), 1, 1).trimmed();
    // A key line that ends the text has a name but no data; Key is set all the same.
    if (lineEnd < 0)
        return QString();
    const qsizetype dataStart = lineEnd + kCrLf.size();
    // The data runs up to the next key word or, for the last entry, to the end of the text.
    const qsizetype next = Text.indexOf(keyWord, dataStart);
    const qsizetype dataEnd = next < 0 ? Text.size() : next;
    return Text.mid(dataStart, dataEnd - dataStart).trimmed();
}

QString GetNamedAttachment(const QString& Text, const QString& KeyWord, const QString& Name, int N)
{
    int seen = 0;
    for (int n = 1;; ++n) {
        QString key = KeyWord;
        const QString data = GetAttachment(Text, key, n);
        // A name stops at a ":", so only a missing entry leaves the key word.
        if (key == KeyWord)
            return QString();
        // Only entries of this name are counted, so N is not the entry's number in the section.
        if (key == Name && ++seen == N)
            return data;
    }
}

AnnexRow AnnexRowOf(const QString& Line)
{
    QStringList f = Line.split(u'\t');
    AnnexRow r;
    // A font's row ends with its font name after the section.
    if (f.size() >= 4 && f[f.size() - 2] == kFontsHeader)
        r.FontName = f.takeLast();
    // With fewer than three fields the whole line becomes the name.
    if (f.size() >= 3) {
        r.Section = f.takeLast();
        r.Size = f.takeLast();
    }
    r.Name = f.join(u'\t');
    return r;
}

QString SafeAttachmentName(const QString& Name)
{
    QString name = Name.trimmed();
    // The later of the two slashes counts, so "a\b/c.ttf" gives "c.ttf".
    const qsizetype cut = qMax(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    if (cut >= 0)
        name = name.mid(cut + 1).trimmed();
    // These two name folders, not files.
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    return name;
}

bool IsProgramTempFileName(const QString& Name, const QString& WorkingCopyName)
{
    if (!WorkingCopyName.isEmpty() && Name == WorkingCopyName)
        return true;
    return IsUndoFileName(Name);
}
