#include "shell/ConversionTables.h"

#include "core/TextFile.h"
#include "core/TextItems.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

static void InitConversionResources() { Q_INIT_RESOURCE(convtables); }

namespace {

// The shipped tables are under 200 KB; a user's additions stay far below this.
constexpr qint64 kMaxTableBytes = 16 * 1024 * 1024;

// The entry of Dir named Name without regard to case, '' when none.
QString FindEntry(const QString& Dir, const QString& Name)
{
    const QStringList entries = QDir(Dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QString& e : entries)
        if (e.compare(Name, Qt::CaseInsensitive) == 0)
            return Dir + u'/' + e;
    return QString();
}

// Blanks and control characters off both ends.
QByteArray TrimA(const QByteArray& S)
{
    qsizetype b = 0, e = S.size();
    while (b < e && quint8(S[b]) <= 32)
        ++b;
    while (e > b && quint8(S[e - 1]) <= 32)
        --e;
    return S.mid(b, e - b);
}

// n as at least two upper-case hex digits; a negative n as its 32 bits.
QByteArray IntToHex2(int n)
{
    return QByteArray::number(quint32(n), 16).toUpper().rightJustified(2, '0');
}

// The sorted keyed lines, left and right sides (items 1 and 2 trimmed) taken
// in order, identical neighbouring pairs once.
void TakeSortedPairs(QList<QByteArray> Keyed, QList<QByteArray>& L, QList<QByteArray>& R)
{
    std::sort(Keyed.begin(), Keyed.end());
    L.clear();
    R.clear();
    QByteArray lastL, lastR;
    bool havePair = false;
    for (const QByteArray& line : Keyed) {
        const QByteArray l = TrimA(GetStrItemA(line, ",", 1));
        const QByteArray r = TrimA(GetStrItemA(line, ",", 2));
        if (l.isEmpty() || r.isEmpty())
            continue;
        if (havePair && l == lastL && r == lastR)
            continue;
        L.append(l);
        R.append(r);
        lastL = l;
        lastR = r;
        havePair = true;
    }
}

}  // namespace

bool ExtractRes(const QString& ResType, const QString& ResName, const QString& NewName)
{
    InitConversionResources();
    const QString typeDir = FindEntry(QStringLiteral(":/res"), ResType);
    const QString res = typeDir.isEmpty() ? QString() : FindEntry(typeDir, ResName);
    if (res.isEmpty() || QFileInfo(res).isDir())
        return false;
    QFile in(res);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = in.readAll();
    // Written beside the target and renamed, so a failed write leaves no
    // half file behind.
    QString error;
    return WriteFileReplacing(NewName, data, error);
}

ConversionTableFiles ExtractConversionTables(const QString& UserAppDataDir)
{
    QString dir = UserAppDataDir;
    if (!dir.endsWith(u'/'))
        dir += u'/';
    ConversionTableFiles files;
    files.S2TFileName = dir + QStringLiteral("S2TFixA.txt");
    files.T2SFileName = dir + QStringLiteral("T2SFixA.txt");
    files.SCant2TFileName = dir + QStringLiteral("S2T.txt");
    const struct {
        const char* type;
        const char* name;
        const QString& file;
    } rows[] = {
        {"S2TList", "ListS2T", files.S2TFileName},
        {"T2SList", "ListT2S", files.T2SFileName},
        {"S2T", "S2T", files.SCant2TFileName},
    };
    for (const auto& row : rows)
        if (!QFileInfo::exists(row.file))
            ExtractRes(QLatin1String(row.type), QLatin1String(row.name), row.file);
    return files;
}

QList<QByteArray> LoadByteLines(const QString& FileName)
{
    // A pipe, a device or a file far too large at the table's name is no
    // table, as a missing one: the conversion goes on with the character
    // mapping and the other tables.
    QByteArray bytes;
    QString error;
    if (ReadUserFile(FileName, kMaxTableBytes, bytes, error) != UserFileRead::Done)
        return {};
    return SplitTextLines(bytes);
}

void SortS2TFixLines(const QList<QByteArray>& Lines, QList<QByteArray>& L, QList<QByteArray>& R)
{
    QList<QByteArray> keyed;
    keyed.reserve(Lines.size());
    for (const QByteArray& line : Lines) {
        const QByteArray left = TrimA(GetStrItemA(line, ",", 0));
        const QByteArray right = TrimA(GetStrItemA(line, ",", 1));
        if (left.isEmpty() || right.isEmpty())
            continue;
        int d = int(left.size());
        QByteArray flag = "B";
        if (d == 2)
            flag = "A";
        else if (left.contains('*'))
            d = 256 - d;
        else
            d = 128 - d;
        if (left == right)
            flag = "A";
        keyed.append(IntToHex2(d) + flag + ',' + line);
    }
    TakeSortedPairs(std::move(keyed), L, R);
}

void SortT2SFixLines(const QList<QByteArray>& Lines, QList<QByteArray>& L, QList<QByteArray>& R)
{
    QList<QByteArray> keyed;
    keyed.reserve(Lines.size());
    for (const QByteArray& line : Lines) {
        int d = int(GetStrItemA(line, ",", 0).size());
        if (d > 2)
            d = 255 - d;
        keyed.append(IntToHex2(d) + ',' + line);
    }
    TakeSortedPairs(std::move(keyed), L, R);
}

ConversionTableSet LoadConversionTables(const ConversionTableFiles& Files)
{
    ConversionTableSet t;
    if (QFileInfo::exists(Files.S2TFileName))
        SortS2TFixLines(LoadByteLines(Files.S2TFileName), t.S2TListL, t.S2TListR);
    if (QFileInfo::exists(Files.T2SFileName))
        SortT2SFixLines(LoadByteLines(Files.T2SFileName), t.T2SListL, t.T2SListR);
    if (QFileInfo::exists(Files.SCant2TFileName)) {
        for (const QByteArray& line : LoadByteLines(Files.SCant2TFileName)) {
            t.S2TL.append(GetStrItemA(line, ",", 0));
            t.S2TR.append(GetStrItemA(line, ",", 1));
        }
    }
    return t;
}
