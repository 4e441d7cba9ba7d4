// Carrying a time-line change over to the partner entries (bilingual pairs,
// 3D pairs) that share the old time line.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class Document;

// Every entry whose time line is FromTime gets ToTime, except the selected
// ones when ExcludeSel. Nothing changes unless FromTime ends after it
// starts. Returns ToTime; the caller stores it into its own entry.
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
