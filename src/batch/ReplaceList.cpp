#include "batch/ReplaceList.h"

#include "core/FileRoutines.h"
#include "core/TextFile.h"

#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <map>

#include <sys/stat.h>

namespace {

// The characters that stand for others in a cell written with line breaks:
// TAB for CR, backspace for LF, 2 for TAB, and 1 before a letter for one of
// the marks themselves. 1 before a backspace only marks the cell as written
// so when its text has no LF; a 1 before anything else is a NUL (as files
// written before these escapes hold it).
constexpr QChar kLineFeedMark(8);
constexpr QChar kTabMark(2);
constexpr QChar kEscape(1);

// Whether the text must be written with marks: a line break could not stand
// in the line, a backspace would read as one, a NUL may not survive the file.
bool NeedsMarks(const QString& Text)
{
    for (const QChar c : Text)
        if (c == u'\r' || c == u'\n' || c == kLineFeedMark || c.isNull())
            return true;
    return false;
}

QString EncodeCell(const QString& Text)
{
    if (!NeedsMarks(Text))
        return Text;
    QString t;
    t.reserve(Text.size() + 4);
    bool lineFeed = false;
    for (const QChar c : Text) {
        switch (c.unicode()) {
        case u'\r': t += u'\t'; break;
        case u'\n': t += kLineFeedMark; lineFeed = true; break;
        case u'\t': t += kTabMark; break;
        case 0: t += kEscape; t += u'0'; break;
        case 1: t += kEscape; t += u'1'; break;
        case 2: t += kEscape; t += u'2'; break;
        case 8: t += kEscape; t += u'b'; break;
        default: t += c;
        }
    }
    // A cell is read with its marks only when it holds a backspace.
    if (!lineFeed)
        t += QString(kEscape) + kLineFeedMark;
    return t;
}

QString DecodeCell(const QString& Text)
{
    if (!Text.contains(kLineFeedMark))
        return Text;
    QString t;
    t.reserve(Text.size());
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar c = Text[i];
        if (c == u'\t') {
            t += u'\r';
        } else if (c == kLineFeedMark) {
            t += u'\n';
        } else if (c == kTabMark) {
            t += u'\t';
        } else if (c == kEscape) {
            const QChar next = i + 1 < Text.size() ? Text[i + 1] : QChar();
            static const QString letters = QStringLiteral("012b");
            const qsizetype k = letters.indexOf(next);
            if (k >= 0) {
                t += QChar(k == 3 ? 8 : int(k));
                ++i;
            } else if (next == kLineFeedMark) {
                ++i;
            } else {
                t += QChar(0);
            }
        } else {
            t += c;
        }
    }
    return t;
}

QString CellLine(int Column, int Row, const QString& Text)
{
    return QStringLiteral("%1,%2,").arg(Column).arg(Row) + EncodeCell(Text);
}

// "a,b" (both numbers) of the head of Line; false when it is not there.
bool TwoNumbers(QStringView Text, int& A, int& B)
{
    const qsizetype comma = Text.indexOf(QLatin1Char(','));
    if (comma <= 0)
        return false;
    bool okA = false, okB = false;
    A = Text.left(comma).toInt(&okA);
    B = Text.mid(comma + 1).toInt(&okB);
    return okA && okB;
}

} // namespace

QStringList ReplaceListLines(const ReplaceList& List)
{
    QList<ReplaceRule> rules;
    for (const ReplaceRule& r : List.Rules)
        if (!r.Find.isEmpty())
            rules.append(r);
    QStringList lines;
    lines << QStringLiteral("3,%1").arg(rules.size() + 1);
    for (int c = 0; c < 3; ++c)
        lines << QStringLiteral("cw %1,%2").arg(c).arg(List.ColumnWidths.value(c, 64));
    for (int c = 0; c < 3; ++c)
        lines << CellLine(c, 0, kReplaceHeader[c]);
    for (int i = 0; i < rules.size(); ++i) {
        const int row = i + 1;
        lines << CellLine(0, row, rules[i].Find);
        if (!rules[i].Replace.isEmpty())
            lines << CellLine(1, row, rules[i].Replace);
        lines << CellLine(2, row, rules[i].Enabled ? QStringLiteral("Y") : QStringLiteral("N"));
    }
    return lines;
}

bool ParseReplaceListLines(const QStringList& Lines, ReplaceList& List)
{
    static const QRegularExpression head(QStringLiteral("3,\\d"));
    if (Lines.size() <= 6 || !head.match(Lines[0]).hasMatch() || Lines[6] != QStringLiteral("2,0,启用"))
        return false;
    int columns = 0, rows = 0;
    if (!TwoNumbers(Lines[0], columns, rows))
        return false;
    rows = qMax(rows, 1);
    ReplaceList r;
    r.ColumnWidths = List.ColumnWidths;
    while (r.ColumnWidths.size() < 3)
        r.ColumnWidths.append(64);
    // The rules are the rows that hold cells, in row order, whatever row
    // numbers the file names: no more rules than the file has lines.
    struct RowCells {
        ReplaceRule Rule;
        bool Checked = false;
    };
    std::map<int, RowCells> rowCells;
    for (qsizetype i = 1; i < Lines.size(); ++i) {
        const QString& line = Lines[i];
        int a = 0, b = 0;
        if (line.startsWith(QLatin1String("cw "))) {
            if (TwoNumbers(QStringView(line).mid(3), a, b) && a >= 0 && a < 3 && a < columns)
                r.ColumnWidths[a] = b;
            continue;
        }
        const qsizetype first = line.indexOf(QLatin1Char(','));
        const qsizetype second = first < 0 ? -1 : line.indexOf(QLatin1Char(','), first + 1);
        if (second < 0 || !TwoNumbers(QStringView(line).left(second), a, b))
            continue;
        if (a < 0 || a >= 3 || a >= columns || b < 1 || b >= rows)
            continue;
        const QString text = DecodeCell(line.mid(second + 1));
        RowCells& row = rowCells[b];
        if (a == 0)
            row.Rule.Find = text;
        else if (a == 1)
            row.Rule.Replace = text;
        else
            row.Checked = text == QLatin1String("Y");
    }
    for (auto& entry : rowCells) {
        RowCells& row = entry.second;
        row.Rule.Enabled = row.Checked;
        r.Rules.append(row.Rule);
    }
    List = r;
    return true;
}

QByteArray ReplaceListFileBytes(const ReplaceList& List)
{
    QByteArray bytes;
    EncodeSubtitleLines(ReplaceListLines(List), TextEncoding::Utf16Le, 0, bytes);
    return bytes;
}

bool SaveReplaceListFile(const QString& FileName, const ReplaceList& List, QString& Error)
{
    QString reason;
    if (WriteFileReplacing(FileName, ReplaceListFileBytes(List), reason))
        return true;
    Error = FileFailureText(QStringLiteral("无法写入"), FileName, reason);
    return false;
}

namespace {

// Nothing is at FileName: a file that is there but cannot be read is told.
bool NothingAt(const QString& FileName)
{
    struct stat st {};
    return ::stat(QFile::encodeName(FileName).constData(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

} // namespace

ReplaceFileRead LoadReplaceListFile(const QString& FileName, ReplaceList& List, QString* Error)
{
    // What is not read (no regular file, too large) is read as nothing: the
    // header check then says it is no rule list.
    QStringList lines;
    QString reason;
    if (ReadUserTextLines(FileName, kMaxReplaceListBytes, lines, reason) == UserFileRead::Unreadable) {
        if (NothingAt(FileName))
            return ReplaceFileRead::Missing;
        if (Error)
            *Error = FileFailureText(QStringLiteral("无法导入"), FileName, reason);
        return ReplaceFileRead::Unreadable;
    }
    if (ParseReplaceListLines(lines, List))
        return ReplaceFileRead::Loaded;
    if (Error)
        *Error = NotAReplaceListMessage(FileName);
    return ReplaceFileRead::NotAList;
}

QString ReplaceListFileText(const QString& FileName)
{
    QStringList lines;
    QString unread;
    if (ReadUserTextLines(FileName, kMaxReplaceListBytes, lines, unread) != UserFileRead::Done || lines.isEmpty())
        return QString();
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QString NotAReplaceListMessage(const QString& FileName)
{
    return ShortenPath(FileName) + QStringLiteral(" 不是 ") + QStringLiteral("Lumetra 9.1") +
           QStringLiteral(" 批量替换表文件！");
}
