// The batch replace rule list and its ".rep" file: UTF-16 LE with a
// byte-order mark, CR LF line ends, the save form of a three-column grid:
//   "3," + row count (header row included)
//   "cw 0,<width>", "cw 1,<width>", "cw 2,<width>"
//   one line per non-empty cell, row by row from the header row:
//   column "," row "," text
// The header row reads "将...", "替换为...", "启用"; a rule row holds its
// find text, its replacement (left out when empty) and "Y" or "N". A cell
// text with a line break (or a backspace or NUL) is written with CR as TAB,
// LF as backspace (8) and TAB as 2; NUL, 1, 2 and 8 as 1 followed by "0",
// "1", "2" and "b"; and, when it has no LF, 1 and a backspace at its end.
// A cell holding a backspace is read so, any other as it stands: every text
// comes back as it was written.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct ReplaceRule {
    QString Find;
    QString Replace;
    bool Enabled = true;
    bool operator==(const ReplaceRule&) const = default;
};

struct ReplaceList {
    QList<ReplaceRule> Rules;
    // Column widths in pixels, as the file keeps them.
    QList<int> ColumnWidths = {150, 150, 35};
};

inline const QStringList kReplaceHeader = {QStringLiteral("将..."), QStringLiteral("替换为..."),
                                           QStringLiteral("启用")};

// The file's lines; rules with an empty find text are left out.
QStringList ReplaceListLines(const ReplaceList& List);
// The lines of a file as a rule list: more than 6 lines, the first holding
// "3," and a digit, the seventh exactly "2,0,启用". False, List untouched,
// otherwise. Cells past the row count of the first line are ignored; the
// rules are the rows that hold a cell, in row order (a rule row keeps an
// empty find text as it was read), however far apart their numbers are.
bool ParseReplaceListLines(const QStringList& Lines, ReplaceList& List);

// The bytes of a ".rep" file.
QByteArray ReplaceListFileBytes(const ReplaceList& List);
// Writes List to FileName (replacing it only once complete); false with the
// message in Error: "无法写入 " + the shortened path + ": " + the reason.
bool SaveReplaceListFile(const QString& FileName, const ReplaceList& List, QString& Error);
// A rule list takes some tens of bytes a rule: a list of a hundred thousand
// rules stays far below this.
inline constexpr qint64 kMaxReplaceListBytes = 16 * 1024 * 1024;
// Reads FileName: Missing when nothing is at that name; Unreadable when it
// is there but cannot be read; NotAList when it is not a rule list (List
// untouched), as a file that is no regular file (a pipe, a device) or
// larger than kMaxReplaceListBytes is, which is not read. Error, when given,
// receives the message for the last two, saying why.
enum class ReplaceFileRead { Loaded, Missing, NotAList, Unreadable };
ReplaceFileRead LoadReplaceListFile(const QString& FileName, ReplaceList& List, QString* Error = nullptr);
// The warning for a file that is not a rule list.
QString NotAReplaceListMessage(const QString& FileName);
// The text of FileName as it is (CR LF line ends); '' when it does not exist
// or is not read, as LoadReplaceListFile does not read it.
QString ReplaceListFileText(const QString& FileName);
