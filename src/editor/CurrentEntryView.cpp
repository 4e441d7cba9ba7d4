/*
 * Gathers what the views of the current entry show into one snapshot and decides when they must
 * load a new one. Both LoadCurrentEntry overloads end in the same loader and differ only in where
 * the overlap flag comes from. The follower remembers the index and text it last announced, shifts
 * the index as entries come and go, and turns document and selection signals into reload requests.
 * Before the current entry moves it sends PendingEditDue while the old index still stands, so an
 * edit can go back to its own entry.
 */
#include "editor/CurrentEntryView.h"

#include "core/Document.h"
#include "core/EntryText.h"
#include "core/MsgBox.h"
#include "core/TextItems.h"
#include "core/TimeCode.h"
#include "script/DialogFields.h"
#include "editor/EntryListRows.h"
#include "editor/ItemOverlapIndex.h"

QString TextViewCaption(int Current, int Selected, int Count)
{
    return QStringLiteral(" 字幕浏览(本条为第%1条 所选%2条 共%3条)").arg(Current + 1).arg(Selected).arg(Count);
}

QStringList DialogGridRow(const QString& ScriptDialog)
{
    auto field = [&](int Number) { return GetScriptDialogFiled(ScriptDialog, Number); };
    return {field(dfStyle),
            KeepDigits(field(dfLayer)),
            ZeroPad(field(dfMarginL), 4),
            ZeroPad(field(dfMarginR), 4),
            ZeroPad(field(dfMarginV), 4),
            field(dfName),
            field(dfEffect)};
}

namespace {

CurrentEntryView load(const Document& Doc, bool ItemIndexOverlap)
{
    CurrentEntryView view;
    view.ItemIndexOverlap = ItemIndexOverlap;
    const int index = Doc.Selection.ItemIndex();
    if (Doc.Count() == 0 || index < 0 || index >= Doc.Count())
        return view;

    view.Empty = false;
    view.Index = index;
    const QString item = Doc.Items().value(index);
    view.EntryText = DeleteNullLine(item, false);
    // replace() works in place, so it gets a copy: EntryText keeps its hard breaks for GetTextPos
    // below.
    view.EditorText = QString(view.EntryText).replace(kHardBreak, QStringLiteral("\n"));

    const QString& line = Doc.TimeList().at(index);
    view.FromTime = GetStartTime(line);
    view.ToTime = GetEndTime(line);
    view.Duration = MsToTimeStr(TimeStrDiff(view.ToTime, view.FromTime));
    view.LastPos = GetTextPos(view.EntryText);
    view.GridRow = DialogGridRow(Doc.ScriptDialogList().value(index));
    view.Caption =
        InterfaceText(TextViewCaption(index, Doc.Selection.SelCount(), Doc.Count()));
    return view;
}

} // namespace

CurrentEntryView LoadCurrentEntry(const Document& Doc)
{
    return load(Doc, GetItemIndexOverlap(Doc));
}

CurrentEntryView LoadCurrentEntry(const Document& Doc, ItemOverlapIndex& Overlaps)
{
    return load(Doc, Overlaps.ItemIndexOverlap());
}

CurrentEntryFollower::CurrentEntryFollower(Document& Doc, QObject* parent)
    : QObject(parent)
    , doc_(Doc)
{
    EntrySelection& sel = Doc.Selection;
    connect(&sel, &EntrySelection::CurrentAboutToChange, this, [this] {
        // An edit written back here changes the loaded entry and so asks for a reload; moving_
        // reduces that to a due_ mark, and CurrentChanged then loads the new entry.
        moving_ = true;
        editDue();
        moving_ = false;
    });
    connect(&sel, &EntrySelection::CurrentChanged, this, &CurrentEntryFollower::RequestReload);
    connect(&sel, &EntrySelection::BrowBoxUpdatingChanged, this, [this](bool Updating) {
        if (!Updating && due_)
            RequestReload();
    });
    connect(&Doc, &Document::EntriesInserted, this, &CurrentEntryFollower::inserted);
    connect(&Doc, &Document::EntriesRemoved, this, [this](int First, int Last) {
        // With entry 7 loaded, removing 2 to 4 leaves it at 4; removing 6 to 8 takes it away,
        // giving -1.
        if (loaded_ > Last)
            loaded_ -= Last - First + 1;
        else if (loaded_ >= First)
            loaded_ = -1;
        RequestReload();
    });
    connect(&Doc, &Document::EntriesRemovedAt, this, &CurrentEntryFollower::removedAt);
    connect(&Doc, &Document::EntriesReset, this, [this] {
        loaded_ = -1;
        RequestReload();
    });
    connect(&Doc, &Document::EntriesChanged, this, [this](int First, int Last, EntryList) { changed(First, Last); });
}

bool CurrentEntryFollower::LoadedIntact() const
{
    return loaded_ >= 0 && loaded_ < doc_.Count() && doc_.Items().value(loaded_) == loadedText_;
}

void CurrentEntryFollower::RequestReload()
{
    // The release of the lock, or CurrentChanged right after the move, sends it.
    if (doc_.Selection.BrowBoxUpdating() || moving_) {
        due_ = true;
        return;
    }
    due_ = false;
    const int index = doc_.Selection.ItemIndex();
    const int current = index >= 0 && index < doc_.Count() ? index : -1;
    // Worked out before loaded_ and loadedText_ are overwritten, since LoadedIntact compares the
    // document with the old pair.
    keepsEdit_ = current >= 0 && current == loaded_ && LoadedIntact();
    loaded_ = current;
    loadedText_ = doc_.Items().value(loaded_);
    Q_EMIT Reload();
    keepsEdit_ = false;
}

void CurrentEntryFollower::CommandStarting()
{
    editDue();
}

void CurrentEntryFollower::editDue()
{
    if (loaded_ >= 0)
        Q_EMIT PendingEditDue();
}

void CurrentEntryFollower::inserted(int First, int Last)
{
    // An insertion at the loaded index pushes the entry down too: loaded 5, inserted 5 to 6, gives
    // 7.
    if (loaded_ >= First)
        loaded_ += Last - First + 1;
    RequestReload();
}

void CurrentEntryFollower::removedAt(const QList<int>& Indexes)
{
    // Indexes count as before the removal, in whatever order: loaded 6 with 1, 4 and 9 removed
    // becomes 4. An index listed twice would be subtracted twice.
    if (loaded_ >= 0) {
        int before = 0;
        for (int index : Indexes) {
            if (index == loaded_) {
                loaded_ = -1;
                break;
            }
            if (index < loaded_)
                ++before;
        }
        if (loaded_ >= 0)
            loaded_ -= before;
    }
    RequestReload();
}

void CurrentEntryFollower::changed(int First, int Last)
{
    if (loaded_ >= First && loaded_ <= Last)
        RequestReload();
}
