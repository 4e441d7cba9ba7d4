// Carrying a time-line change over to the partner entries (bilingual pairs,
// 3D pairs) that share the old time line.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class Document;

// Whether the entries sharing Line are partners that follow a change of it:
// only a line that ends after it starts (zero-length lines are not partners
// of each other).
bool TimeLineHasPartners(const QString& Line);

// The entries other than Index whose time line is Line, when that line has
// partners; what SyncTimeLine carries along when entry Index leaves Line.
QList<int> TimeLinePartners(const Document& Doc, int Index, const QString& Line);

// Every entry whose time line is FromTime gets ToTime, except the selected
// ones when ExcludeSel. Nothing changes unless FromTime has partners.
// Returns ToTime; the caller stores it into its own entry.
QString SyncTimeLine(Document& Doc, const QString& FromTime, const QString& ToTime, bool ExcludeSel);

// Many time lines moved as SyncTimeLine with ExcludeSel and SetTimeLine
// would move them one after another, in a working copy of the time list
// that the document takes in one change (Apply): a command moving every
// entry of a large document reports one range, not one change per entry.
class TimeLineMoves {
public:
    explicit TimeLineMoves(const Document& Doc);
    // The time line of entry Index as moved so far.
    const QString& Line(int Index) const { return times_[Index]; }
    // Entry Index gets Line; the unselected entries sharing its old line
    // follow it (when that line ends after it starts).
    void Move(int Index, const QString& Line);
    // The document takes the moved lines; false when it refused them.
    bool Apply(Document& Doc) const;

private:
    void follow(int Index, const QString& From, const QString& To);

    const Document& doc_;
    QStringList times_;
    // The unselected entries by their time line, made on the first move
    // that needs it.
    QHash<QString, QList<int>> unselected_;
    bool indexed_ = false;
};
