// The subtitle document in memory: the index-parallel per-entry lists (entry
// texts, time lines, dialogue prefixes, plus the selection state of each
// entry), the document-wide lists and the document state. Entry i is line i
// of every per-entry list; the routines here are the only writers of those
// lists, so their counts agree everywhere outside a bulk text change. Views
// (the entry list, the editor pane) observe the signals; nothing here draws.
#pragma once

#include "core/FileProperties.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTime>

class Document : public QObject {
    Q_OBJECT
public:
    explicit Document(QObject* parent = nullptr);

    // ---- per-entry lists (read) --------------------------------------------
    // The number of entries: the count of TimeList.
    int Count() const { return int(times_.size()); }
    // Entry texts: lines joined by "\N", override blocks inline.
    const QStringList& Items() const { return items_; }
    // "hh:mm:ss,zzz --> hh:mm:ss,zzz", 29 characters each.
    const QStringList& TimeList() const { return times_; }
    // "Dialogue: " and the nine fields before the text.
    const QStringList& ScriptDialogList() const { return dialogs_; }

    // ---- per-entry lists (write) -------------------------------------------
    // One line of one list; false (nothing changed) for an index outside it.
    bool SetItem(int Index, const QString& Text);
    bool SetTimeLine(int Index, const QString& TimeLine);
    bool SetScriptDialog(int Index, const QString& Dialog);
    // One entry into / out of all lists at once; Index = Count() appends.
    bool InsertEntry(int Index, const QString& Text, const QString& TimeLine, const QString& Dialog);
    bool DeleteEntry(int Index);
    // Replaces the per-entry lists. Refused (false, nothing changed) unless
    // the counts agree. Clears the selection; the current index is kept
    // inside the new list (or -1 when it is empty).
    bool SetEntries(const QStringList& Texts, const QStringList& Times, const QStringList& Dialogs);
    // Replaces one per-entry list; refused unless it has Count() lines.
    bool SetItems(const QStringList& Texts);
    bool SetTimeList(const QStringList& Times);
    bool SetScriptDialogList(const QStringList& Dialogs);
    // Empties the per-entry lists and the selection.
    void ClearEntries();

    // Working copy of the entry texts during a bulk change: filled by the
    // command, kept parallel to TimeList and ScriptDialogList, and handed to
    // the entry texts in one step by AssignSubTitleTextList.
    QStringList SubTitleTextList;
    // SubTitleTextList becomes the entry texts; refused (false) unless its
    // count equals the count of TimeList.
    bool AssignSubTitleTextList();

    // ---- finding entries by time line ----------------------------------------
    // Every entry whose time line is TimeLine, in order. Searches the joined
    // text of TimeList (lines of 29 characters and CR LF: a stride of 31).
    QList<int> FindTimeLine(const QString& TimeLine) const;

    // ---- current entry, selection, top row -----------------------------------
    int ItemIndex() const { return itemIndex_; }
    // An index outside the list leaves the current entry unchanged.
    void SetItemIndex(int Index);
    int TopIndex() const { return topIndex_; }
    void SetTopIndex(int Index);
    // Out of range reads as not selected and is ignored when set.
    bool Selected(int Index) const;
    void SetSelected(int Index, bool Value);
    int SelCount() const;
    // Selected entries in ascending order.
    QList<int> SelectedIndexes() const;
    // Removes the multi-selection, keeping the current entry and the top row.
    void ClearListBoxSelect();

    // ---- bulk-update lock (a flag, not a counter) -----------------------------
    bool BrowBoxUpdating() const { return updating_; }
    void BrowBoxBeginUpdate();
    void BrowBoxEndUpdate();

    // ---- routines ------------------------------------------------------------
    // Inserts an empty entry at Index (0..count) with a default dialogue
    // prefix. ShowingTime is the wanted duration in ms (-1: 5000); StartTime,
    // when not empty, is its start. The end fills a gap up to the next entry
    // when that gap is not longer than the duration. MultiLine works on
    // SubTitleTextList inside a bulk change and leaves the selection alone;
    // otherwise the new entry becomes current and selected. Shifts the
    // SearchList indexes at or after Index. False for an Index out of range
    // (nothing changed).
    bool InsertNullRow(int Index, int ShowingTime, const QString& StartTime, bool MultiLine);

    // The dialogue prefix a new entry gets (SSA form for an SSA document,
    // the head's default style).
    QString DefaultScriptDialog() const;

    // Asks every view of the current entry to reload it.
    void RequestCurrentEntryRefresh();

    // ---- document-wide lists ---------------------------------------------------
    QStringList ScriptHeadList;
    QStringList LrcIDtagsList;
    QStringList AnnexList;
    QStringList FontsList;
    QStringList GraphicsList;
    QStringList OtherEventsList;
    // Entry indexes of the last search hits, one decimal number a line, and
    // the words naming them.
    QStringList SearchList;
    QString SearchTitle;
    // Time lines used while a file is written.
    QStringList SecTimeList;
    // The time line entry Index is written with: its SecTimeList line, or
    // its TimeList line where SecTimeList is shorter.
    QString WrittenTimeLine(int Index) const;

    // ---- document state ------------------------------------------------------
    QString SourceFileName;
    QString ModifyFileName;
    TFileProperties SubTitleFileProperties;
    int CRType = 0; // 0 "\N", 1 soft "\n", 2 a blank (applied when writing)
    int MusicBeat = 60;
    QString ManualBilingual;
    bool ModifySaved = true;
    bool SourceSaved = true;
    QTime LoadSubTitleTime;

Q_SIGNALS:
    // The per-entry lists changed (sent at the end of a locked bulk change).
    void EntriesChanged();
    // The current entry, the selection or the top row changed.
    void SelectionChanged();
    void BrowBoxUpdatingChanged(bool Updating);
    void CurrentEntryRefreshRequested();

private:
    void changed();
    bool setLine(QStringList& List, int Index, const QString& Value);

    QStringList items_;
    QStringList times_;
    QStringList dialogs_;
    QList<bool> selected_;
    int itemIndex_ = -1;
    int topIndex_ = 0;
    bool updating_ = false;
    bool pendingChange_ = false;
};
