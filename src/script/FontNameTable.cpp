// Font names per language, read from the fonts' own name tables.
#include "script/FontNameTable.h"

#include "core/ChineseText.h"
#include "core/CodePages.h"
#include "core/FileRoutines.h"
#include "platform/FontEnumerator.h"

#include <QFile>
#include <QHash>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace {

constexpr int kMaxCollectionFaces = 100;
constexpr int kHeaderBytes = 412;  // collection header and 100 offsets

quint32 BigEndian32(const QByteArray& B, int At)
{
    if (At < 0 || At + 4 > B.size())
        return 0;
    const auto* p = reinterpret_cast<const uchar*>(B.constData()) + At;
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

quint16 BigEndian16(const QByteArray& B, int At)
{
    if (At < 0 || At + 2 > B.size())
        return 0;
    const auto* p = reinterpret_cast<const uchar*>(B.constData()) + At;
    return quint16((p[0] << 8) | p[1]);
}

// Exactly Size bytes at Offset, or an empty array.
QByteArray ReadAt(QIODevice& File, qint64 Offset, qint64 Size)
{
    if (Offset < 0 || Size <= 0 || !File.seek(Offset))
        return QByteArray();
    QByteArray bytes = File.read(Size);
    return bytes.size() == Size ? bytes : QByteArray();
}

// The items of one table line or name list: pairs of language id and name.
struct NameItem {
    QString lcid;
    QString name;
};

QList<NameItem> NameItems(const QString& Line)
{
    QList<NameItem> items;
    for (const QString& part : Line.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int comma = part.indexOf(QLatin1Char(','));
        if (comma < 0)
            continue;
        items.append({part.left(comma), part.mid(comma + 1)});
    }
    return items;
}

// First table line holding Name as the name of an item, by a full scan.
const QString* ScanTableLine(const QString& Name)
{
    const QString needle = QLatin1Char(',') + Name + QLatin1Char(';');
    for (const QString& line : TtfNameTable()) {
        if (line.contains(needle))
            return &line;
    }
    return nullptr;
}

// The same answer through an index of every text that stands between a
// comma and the next semicolon of a line (the first line wins). Styles ask
// for every entry on a save, and the table holds thousands of lines. The
// index keeps a copy of the table and is rebuilt when the table no longer
// shares its data with that copy (anyone who changes it detaches it).
const QString* FindTableLine(const QString& Name)
{
    if (Name.contains(QLatin1Char(';')))
        return ScanTableLine(Name);
    static QStringList indexed;
    static QHash<QString, qsizetype> firstLine;
    static std::mutex guard;
    const std::lock_guard<std::mutex> lock(guard);
    const QStringList& table = TtfNameTable();
    if (!table.isSharedWith(indexed) || table.size() != indexed.size()) {
        indexed = table;
        firstLine.clear();
        for (qsizetype i = 0; i < indexed.size(); ++i) {
            const QString& line = indexed.at(i);
            for (qsizetype comma = line.indexOf(QLatin1Char(',')); comma >= 0;
                 comma = line.indexOf(QLatin1Char(','), comma + 1)) {
                const qsizetype end = line.indexOf(QLatin1Char(';'), comma + 1);
                if (end < 0)
                    break;
                const QString name = line.mid(comma + 1, end - comma - 1);
                if (!firstLine.contains(name))
                    firstLine.insert(name, i);
            }
        }
    }
    const auto it = firstLine.constFind(Name);
    return it == firstLine.constEnd() ? nullptr : &table.at(*it);
}

std::atomic<int> g_defaultLcid{0};

} // namespace

int FontNameDefaultLcid()
{
    const int lcid = g_defaultLcid.load();
    if (lcid != 0)
        return lcid;
    // The system locale as it is: the interface language counts Hong Kong as
    // Taiwan and Singapore as the PRC, but a font's names do not. The name
    // tables hold language ids, so a sort order in the locale is left out.
    return GetSystemDefaultLCID() & 0xFFFF;
}

void SetFontNameDefaultLcid(int Lcid)
{
    g_defaultLcid.store(Lcid);
}

QStringList& TtfNameTable()
{
    static QStringList table;
    return table;
}

void LoadTtfNameTable()
{
    TtfNameTable() = GetFontNameTable().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

QString GetFontNameTable()
{
    return GetFontKeyNameTable(SystemFontFiles()) + QStringLiteral("\r\n")
           + GetFontKeyNameTable(UserFontFiles());
}

QString GetFontKeyNameTable(const QStringList& FontFiles)
{
    QStringList lines;
    for (const QString& file : FontFiles) {
        const QString names = GetFontNamesFromFile(file);
        for (const QString& line : names.split(QLatin1Char('\r'), Qt::SkipEmptyParts))
            lines << line;
    }
    std::sort(lines.begin(), lines.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    return lines.join(QStringLiteral("\r\n")).trimmed();
}

QString GetFontNamesFromFile(const QString& FileName)
{
    QFile file;
    QString error;
    if (FileName.isEmpty() || OpenUserFile(FileName, file, error) != UserFileRead::Done)
        return QString();
    const QByteArray header = file.read(kHeaderBytes);
    if (header.size() < 4)
        return QString();
    if (header.left(4).toLower() != "ttcf")
        return GetFontNamesAtOffset(file, 0);
    QString result;
    const int faces = int(std::min<quint32>(BigEndian32(header, 8), kMaxCollectionFaces));
    for (int i = 0; i < faces; ++i) {
        const int at = 12 + 4 * i;
        if (at + 4 > header.size())
            break;
        result += GetFontNamesAtOffset(file, BigEndian32(header, at)) + QLatin1Char('\r');
    }
    return result;
}

QString GetFontNamesAtOffset(QIODevice& File, qint64 Offset)
{
    const QByteArray dir = ReadAt(File, Offset, 12);
    if (dir.isEmpty())
        return QString();
    // TrueType outlines (00 01 00 00) or CFF outlines ("OTTO"); the CJK fonts
    // of most systems are CFF, and their localised names are what we need.
    const quint32 version = BigEndian32(dir, 0);
    if (version != 0x00010000u && dir.left(4) != "OTTO")
        return QString();
    const int tables = BigEndian16(dir, 4);
    const QByteArray records = ReadAt(File, Offset + 12, qint64(tables) * 16);
    if (records.isEmpty())
        return QString();
    qint64 nameTable = -1;
    for (int k = 0; k < tables; ++k) {
        if (records.mid(16 * k, 4).toLower() == "name") {
            nameTable = BigEndian32(records, 16 * k + 8);
            break;
        }
    }
    if (nameTable < 0)
        return QString();
    const QByteArray nameHeader = ReadAt(File, nameTable, 6);
    if (nameHeader.isEmpty())
        return QString();
    const int count = BigEndian16(nameHeader, 2);
    const qint64 storage = nameTable + BigEndian16(nameHeader, 4);
    const QByteArray nameRecords = ReadAt(File, nameTable + 6, qint64(count) * 12);
    if (nameRecords.isEmpty())
        return QString();
    QString result;
    for (int r = 0; r < count; ++r) {
        const int at = 12 * r;
        const quint16 platform = BigEndian16(nameRecords, at);
        const quint16 language = BigEndian16(nameRecords, at + 4);
        const quint16 nameId = BigEndian16(nameRecords, at + 6);
        const quint16 length = BigEndian16(nameRecords, at + 8);
        const quint16 offset = BigEndian16(nameRecords, at + 10);
        if (platform != 3 || nameId != 4)
            continue;
        const QByteArray raw = ReadAt(File, storage + offset, length);
        QString name;
        for (int c = 0; c + 1 < raw.size(); c += 2)
            name += QChar(BigEndian16(raw, c));
        result += QString::number(language) + QLatin1Char(',') + name + QLatin1Char(';');
    }
    return result;
}

QString GetFontName(const QString& FontName, int Lcid)
{
    const bool vertical = FontName.startsWith(QLatin1Char('@'));
    QString name = vertical ? FontName.mid(1) : FontName;
    if (Lcid == 0)
        Lcid = FontNameDefaultLcid();
    if (const QString* line = FindTableLine(name)) {
        const QString wanted = QString::number(Lcid);
        for (const NameItem& item : NameItems(*line)) {
            if (item.lcid == wanted)
                name = item.name;
        }
    }
    return vertical ? QLatin1Char('@') + name : name;
}

QString GetFontLcids(const QString& FontName)
{
    const QString name = FontName.startsWith(QLatin1Char('@')) ? FontName.mid(1) : FontName;
    const QString* line = FindTableLine(name);
    if (!line)
        return QString();
    QStringList ids;
    for (const NameItem& item : NameItems(*line))
        ids << item.lcid;
    return ids.join(QLatin1Char(','));
}

QString LCID_FontName(const QString& FontNames, int Lcid)
{
    const QList<NameItem> items = NameItems(FontNames);
    if (items.isEmpty())
        return QString();
    const QString wanted = QString::number(Lcid);
    for (const NameItem& item : items) {
        if (item.lcid == wanted)
            return item.name.trimmed();
    }
    return items.first().name.trimmed();
}

QString ListedFontName(const QString& FontName, const QStringList& Listed)
{
    QStringList names{FontName};
    names << FontFamilyNames(FontName);
    if (const QString* line = FindTableLine(FontName))
        for (const NameItem& item : NameItems(*line))
            names << item.name;
    for (const QString& name : names) {
        const qsizetype at = Listed.indexOf(name);
        if (at >= 0)
            return Listed[at];
        for (const QString& listed : Listed)
            if (listed.compare(name, Qt::CaseInsensitive) == 0)
                return listed;
    }
    return FontName;
}

QString UseFontName(const QString& FontName)
{
    const QString name = GetFontName(FontName, 0);
    if (!name.isEmpty() && InstalledFontFamilies().join(QStringLiteral("\r\n")).contains(name)
        && (FontHasCJKGlyphs(name) || HasCJKChars(name)))
        return name;
    return MessageFontName();
}
