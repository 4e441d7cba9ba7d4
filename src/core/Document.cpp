#include "core/Document.h"

#include "core/TimeCode.h"
#include "script/DialogFields.h"

namespace {

bool InRange(int Index, qsizetype Count)
{
    return Index >= 0 && Index < Count;
}

} // namespace

Document::Document(QObject* parent)
    : QObject(parent)
{
}

void Document::changed()
{
    if (updating_)
        pendingChange_ = true;
    else
        Q_EMIT EntriesChanged();
}

bool Document::setLine(QStringList& List, int Index, const QString& Value)
{
    if (!InRange(Index, List.size()))
        return false;
    List[Index] = Value;
    changed();
    return true;
}

bool Document::SetItem(int Index, const QString& Text)
{
    return setLine(items_, Index, Text);
}

bool Document::SetTimeLine(int Index, const QString& TimeLine)
{
    return setLine(times_, Index, TimeLine);
}

bool Document::SetScriptDialog(int Index, const QString& Dialog)
{
    return setLine(dialogs_, Index, Dialog);
}

bool Document::InsertEntry(int Index, const QString& Text, const QString& TimeLine, const QString& Dialog)
{
    if (items_.size() != times_.size() || Index < 0 || Index > Count())
        return false;
    items_.insert(Index, Text);
    times_.insert(Index, TimeLine);
    dialogs_.insert(Index, Dialog);
    selected_.insert(Index, false);
    if (itemIndex_ >= Index)
        ++itemIndex_;
    changed();
    return true;
}

bool Document::DeleteEntry(int Index)
{
    if (items_.size() != times_.size() || !InRange(Index, Count()))
        return false;
    items_.removeAt(Index);
    times_.removeAt(Index);
    dialogs_.removeAt(Index);
    selected_.removeAt(Index);
    if (itemIndex_ > Index || itemIndex_ >= Count())
        --itemIndex_;
    changed();
    return true;
}

bool Document::SetEntries(const QStringList& Texts, const QStringList& Times, const QStringList& Dialogs)
{
    // The one place where whole per-entry lists are replaced: every other
    // wholesale writer comes through here.
    if (Texts.size() != Times.size() || Times.size() != Dialogs.size())
        return false;
    items_ = Texts;
    times_ = Times;
    dialogs_ = Dialogs;
    selected_ = QList<bool>(items_.size(), false);
    if (itemIndex_ >= Count())
        itemIndex_ = Count() - 1;
    if (itemIndex_ < 0 && Count() > 0)
        itemIndex_ = 0;
    changed();
    Q_EMIT SelectionChanged();
    return true;
}

bool Document::SetItems(const QStringList& Texts)
{
    return SetEntries(Texts, times_, dialogs_);
}

bool Document::SetTimeList(const QStringList& Times)
{
    if (items_.size() != times_.size())
        return false;
    return SetEntries(items_, Times, dialogs_);
}

bool Document::SetScriptDialogList(const QStringList& Dialogs)
{
    if (items_.size() != times_.size())
        return false;
    return SetEntries(items_, times_, Dialogs);
}

void Document::ClearEntries()
{
    SetEntries({}, {}, {});
    itemIndex_ = -1;
    topIndex_ = 0;
}

bool Document::AssignSubTitleTextList()
{
    return SetEntries(SubTitleTextList, times_, dialogs_);
}

QString Document::WrittenTimeLine(int Index) const
{
    return Index < SecTimeList.size() ? SecTimeList.at(Index) : times_.value(Index);
}

QList<int> Document::FindTimeLine(const QString& TimeLine) const
{
    QList<int> found;
    if (TimeLine.isEmpty())
        return found;
    const QString text = times_.join(QStringLiteral("\r\n"));
    // Every line is 29 characters plus CR LF, so a hit at 0-based position q
    // is entry (q + 1) / 31; the next same line starts at least 31 further.
    qsizetype q = 0;
    while ((q = text.indexOf(TimeLine, q)) >= 0) {
        const int k = int((q + 1) / 31);
        if (k < Count() && times_[k] == TimeLine && (found.isEmpty() || found.last() != k))
            found.append(k);
        q += 31;
    }
    return found;
}

void Document::SetItemIndex(int Index)
{
    if (!InRange(Index, items_.size()) || Index == itemIndex_)
        return;
    itemIndex_ = Index;
    Q_EMIT SelectionChanged();
}

void Document::SetTopIndex(int Index)
{
    if (!InRange(Index, items_.size()) || Index == topIndex_)
        return;
    topIndex_ = Index;
    Q_EMIT SelectionChanged();
}

bool Document::Selected(int Index) const
{
    return InRange(Index, selected_.size()) && selected_[Index];
}

void Document::SetSelected(int Index, bool Value)
{
    if (!InRange(Index, selected_.size()) || selected_[Index] == Value)
        return;
    selected_[Index] = Value;
    Q_EMIT SelectionChanged();
}

int Document::SelCount() const
{
    return int(selected_.count(true));
}

QList<int> Document::SelectedIndexes() const
{
    QList<int> result;
    for (int i = 0; i < selected_.size(); ++i) {
        if (selected_[i])
            result.append(i);
    }
    return result;
}

void Document::ClearListBoxSelect()
{
    if (SelCount() == 0)
        return;
    selected_.fill(false);
    Q_EMIT SelectionChanged();
}

void Document::BrowBoxBeginUpdate()
{
    if (updating_)
        return;
    updating_ = true;
    Q_EMIT BrowBoxUpdatingChanged(true);
}

void Document::BrowBoxEndUpdate()
{
    if (!updating_)
        return;
    updating_ = false;
    Q_EMIT BrowBoxUpdatingChanged(false);
    if (pendingChange_) {
        pendingChange_ = false;
        Q_EMIT EntriesChanged();
    }
}

QString Document::DefaultScriptDialog() const
{
    return GetDefaultScriptDialog(ScriptHeadList, SubTitleFileProperties.Subtitles == 2);
}

void Document::RequestCurrentEntryRefresh()
{
    Q_EMIT CurrentEntryRefreshRequested();
}

bool Document::InsertNullRow(int Index, int ShowingTime, const QString& StartTime, bool MultiLine)
{
    QStringList& texts = MultiLine ? SubTitleTextList : items_;
    const int n = int(texts.size());
    if (Index < 0 || Index > n || texts.size() != times_.size() || times_.size() != dialogs_.size())
        return false;

    // Search hits keep pointing at the same entries.
    for (QString& line : SearchList) {
        bool ok = false;
        int k = line.toInt(&ok);
        if (!ok)
            k = 0;
        if (k >= Index)
            line = QString::number(k + 1);
    }

    const int d = ShowingTime == -1 ? 5000 : ShowingTime;
    QString start;
    QString end;
    if (n == 0) {
        start = kBlankTime;
        end = MsToTimeStr(d);
    } else {
        if (!StartTime.isEmpty())
            start = StartTime;
        else if (Index == 0)
            start = IncTimeStr(GetStartTime(times_[0]), -d);
        else
            start = GetEndTime(times_[Index - 1]);
        end = Index == n ? IncTimeStr(start, d) : GetStartTime(times_[Index]);
    }
    // A short gap is filled exactly, a long one (or none) gets the duration.
    if (TimeStrDiff(end, start) > d || !(start < end))
        end = IncTimeStr(start, d);

    dialogs_.insert(Index, DefaultScriptDialog());
    times_.insert(Index, start + kTimeLineArrow + end);
    texts.insert(Index, QString());
    ModifySaved = false;
    if (MultiLine)
        return true;

    selected_.insert(Index, false);
    if (itemIndex_ >= Index)
        ++itemIndex_;
    changed();
    SetItemIndex(Index);
    SetSelected(Index, true);
    RequestCurrentEntryRefresh();
    return true;
}
