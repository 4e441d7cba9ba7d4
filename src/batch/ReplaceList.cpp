#include "batch/ReplaceList.h"

#include "core/FileRoutines.h"
#include "core/TextFile.h"

#include <QFile>
#include <QRegularExpression>

namespace {

const QChar kTabMark(2);

QString EncodeCell(const QString& Text)
{
    if (!Text.contains(QLatin1Char('\r')) && !Text.contains(QLatin1Char('\n')))
        return Text;
    QString t = Text;
    // TAB stands for CR here: a TAB of the text gets a mark of its own.
    t.replace(QLatin1Char('\t'), kTabMark);
    t.replace(QLatin1Char('\r'), QLatin1Char('\t'));
    t.replace(QLatin1Char('\n'), QChar(8));
    t.replace(QChar(0), QChar(1));
    return t;
}

QString DecodeCell(const QString& Text)
{
    if (!Text.contains(QChar(8)))
        return Text;
    QString t = Text;
    t.replace(QLatin1Char('\t'), QLatin1Char('\r'));
    t.replace(QChar(8), QLatin1Char('\n'));
    t.replace(QChar(1), QChar(0));
    t.replace(kTabMark, QLatin1Char('\t'));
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
    struct CellText {
        int Column;
        int Row;
        QString Text;
    };
    // The rules are those of the cells the file holds, whatever row count
    // its first line claims.
    QList<CellText> cells;
    int lastRow = 0;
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
        cells.append({a, b, DecodeCell(line.mid(second + 1))});
        lastRow = qMax(lastRow, b);
    }
    r.Rules.resize(lastRow);
    QList<bool> checked(lastRow, false);
    for (const CellText& c : cells) {
        ReplaceRule& rule = r.Rules[c.Row - 1];
        if (c.Column == 0)
            rule.Find = c.Text;
        else if (c.Column == 1)
            rule.Replace = c.Text;
        else
            checked[c.Row - 1] = c.Text == QLatin1String("Y");
    }
    for (qsizetype i = 0; i < r.Rules.size(); ++i)
        r.Rules[i].Enabled = checked[i];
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
    return WriteFileReplacing(FileName, ReplaceListFileBytes(List), Error);
}

namespace {

bool ReadLines(const QString& FileName, QStringList& Lines)
{
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    bool ok = false;
    Lines = LoadTextLines(bytes, EncodingOfMark(bytes, TextEncoding::Ansi), &ok);
    return ok;
}

} // namespace

ReplaceFileRead LoadReplaceListFile(const QString& FileName, ReplaceList& List)
{
    QStringList lines;
    if (!ReadLines(FileName, lines))
        return ReplaceFileRead::Missing;
    return ParseReplaceListLines(lines, List) ? ReplaceFileRead::Loaded : ReplaceFileRead::NotAList;
}

QString ReplaceListFileText(const QString& FileName)
{
    QStringList lines;
    if (!ReadLines(FileName, lines) || lines.isEmpty())
        return QString();
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QString NotAReplaceListMessage(const QString& FileName)
{
    return ShortenPath(FileName) + QStringLiteral(" 不是 ") + QStringLiteral("Lumetra 9.1") +
           QStringLiteral(" 批量替换表文件！");
}
