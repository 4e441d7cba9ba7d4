// The subtitle document in memory: the index-parallel per-entry lists (entry
// texts, time lines, dialogue prefixes), the document-wide lists and the
// document state. Entry i is line i of every per-entry list; the routines
// here are the only writers of those lists, so their counts agree everywhere
// outside a bulk text change. Every change is reported as the ranges an item
// model needs (rows about to be inserted / inserted, about to be removed /
// removed, changed, reset); the view state lives in Selection. Nothing here
// draws.
#pragma once

#include "core/EntrySelection.h"
#include "core/FileProperties.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTime>

// The per-entry lists, for change reports.
enum class EntryList { Text, TimeLine, ScriptDialog };
// The document-wide lists.
enum class DocumentList { ScriptHead, LrcIDtags, Annex, Fonts, Graphics, OtherEvents, OtherSections };

class Document : public QObject {
    Q_OBJECT
public:
    explicit Document(QObject* parent = nullptr);

    // The number of entries: the count of TimeList.
    int Count() const { return int(times_.size()); }
    // Entry texts: lines joined by "\N", override blocks inline.
    const QStringList& Items() const { return items_; }
    // "hh:mm:ss,zzz --> hh:mm:ss,zzz", 29 characters each.
    const QStringList& TimeList() const { return times_; }
    // "Dialogue: " and the nine fields before the text.
    const QStringList& ScriptDialogList() const { return dialogs_; }

    // One line of one list; false (nothing changed) for an index outside it.
    bool SetItem(int Index, const QString& Text);
    bool SetTimeLine(int Index, const QString& TimeLine);
    bool SetScriptDialog(int Index, const QString& Dialog);
    // One entry into / out of all lists at once; Index = Count() appends.
    bool InsertEntry(int Index, const QString& Text, const QString& TimeLine, const QString& Dialog);
    bool DeleteEntry(int Index);
    // Count entries into / out of all lists in one step, reported as one
    // range; the same result as inserting (deleting) them one by one.
    // InsertEntries takes three lists of one count; Index = Count() appends.
    bool InsertEntries(int Index, const QStringList& Texts, const QStringList& Times, const QStringList& Dialogs);
    bool DeleteEntries(int First, int Count);
    // Deletes the entries at Indexes (ascending, each once) in one pass, the
    // same result as deleting them one by one from the last. One run is
    // reported as a range; several as EntriesRemovedAt. False (nothing
    // changed) when an index is out of order or out of range.
    bool DeleteEntriesAt(const QList<int>& Indexes);
    // Replaces the per-entry lists. Refused (false, nothing changed) unless
    // the counts agree. Clears the selection; the current index is kept
    // inside the new list (or -1 when it is empty).
    bool SetEntries(const QStringList& Texts, const QStringList& Times, const QStringList& Dialogs);
    // Replaces one per-entry list; refused unless it has Count() lines.
    bool SetItems(const QStringList& Texts);
    bool SetTimeList(const QStringList& Times);
    bool SetScriptDialogList(const QStringList& Dialogs);
    // Replaces one per-entry list with Lines of its count in one step,
    // keeping the selection and the current entry: the lines that differ
    // are reported as one changed range (nothing when none does). Refused
    // (false, nothing changed) for another count.
    bool ChangeLines(EntryList Which, const QStringList& Lines);
    // Empties the per-entry lists and the selection.
    void ClearEntries();
    // Takes over every list and the document state of Source (a scratch
    // document a command filled), reporting the changes; the selection is
    // reset.
    void AssignFrom(const Document& Source);

    // Working copy of the entry texts during a bulk change: filled by the
    // command, kept parallel to TimeList and ScriptDialogList, and handed to
    // the entry texts in one step by AssignSubTitleTextList. An entry inserted
    // into it (InsertNullRow with MultiLine) is reported as a reset.
    QStringList SubTitleTextList;
    // SubTitleTextList becomes the entry texts; refused (false) unless its
    // count equals the count of TimeList.
    bool AssignSubTitleTextList();

    // Every entry whose time line is TimeLine, in order. The first few
    // searches after the entries changed scan the list; later ones are
    // answered from an index of the time lines, kept in step with
    // single-line changes (commands that move many lines one by one search
    // after each move).
    QList<int> FindTimeLine(const QString& TimeLine) const;
    // Every time line with its entries in order: the index itself, built
    // when there is none (valid until the entries change).
    const QHash<QString, QList<int>>& TimeLineGroups() const;

    // View state shared by every view of this document.
    EntrySelection Selection;

    // Inserts an empty entry at Index (0..count) with the dialogue prefix
    // ScriptDialog (a new entry's default). ShowingTime is the wanted duration in ms (-1: 5000); StartTime,
    // when not empty, is its start. The end fills a gap up to the next entry
    // when that gap is not longer than the duration. MultiLine works on
    // SubTitleTextList inside a bulk change and leaves the selection alone;
    // otherwise the new entry becomes current and selected. Shifts the
    // SearchList indexes at or after Index. False for an Index out of range
    // (nothing changed).
    bool InsertNullRow(int Index, int ShowingTime, const QString& StartTime, bool MultiLine,
                       const QString& ScriptDialog);

    // Each setter reports DocumentListChanged when the list differs.
    const QStringList& ScriptHeadList() const { return head_; }
    void SetScriptHeadList(const QStringList& List) { setList(head_, List, DocumentList::ScriptHead); }
    const QStringList& LrcIDtagsList() const { return lrcTags_; }
    void SetLrcIDtagsList(const QStringList& List) { setList(lrcTags_, List, DocumentList::LrcIDtags); }
    const QStringList& AnnexList() const { return annex_; }
    void SetAnnexList(const QStringList& List) { setList(annex_, List, DocumentList::Annex); }
    const QStringList& FontsList() const { return fonts_; }
    void SetFontsList(const QStringList& List) { setList(fonts_, List, DocumentList::Fonts); }
    const QStringList& GraphicsList() const { return graphics_; }
    void SetGraphicsList(const QStringList& List) { setList(graphics_, List, DocumentList::Graphics); }
    const QStringList& OtherEventsList() const { return otherEvents_; }
    // Where each other-event line stands among the entries: the index of the
    // entry it comes before (Count() or more: after the last), one per line
    // of OtherEventsList. Entry insertions and removals keep it in step.
    const QList<int>& OtherEventsPlaces() const { return otherPlaces_; }
    // Places missing from Places (or all, when it is empty) are 0: before
    // the first entry.
    void SetOtherEventsList(const QStringList& List, const QList<int>& Places = {});
    // The sections of a script that the program does not read, line by line
    // as the file had them (headers included), written back where they
    // stood: each line with the place it follows (ScriptSectionPlace of the
    // script reader).
    const QStringList& OtherSectionsList() const { return otherSections_; }
    const QList<int>& OtherSectionsPlaces() const { return otherSectionPlaces_; }
    void SetOtherSectionsList(const QStringList& List, const QList<int>& Places);
    // Empties what a file brings besides its head and entries: ID tags,
    // attachments, fonts, pictures, other event lines and other sections.
    // A document that replaces another starts without any of them.
    void ClearFileWideLists();

    // Entry indexes of the last search hits, one decimal number a line, and
    // the words naming them. Deleting an entry drops its hit and shifts the
    // later ones; replacing the entries drops hits past their end.
    QStringList SearchList;
    QString SearchTitle;
    // Time lines used while a file is written.
    QStringList SecTimeList;
    // The time line entry Index is written with: its SecTimeList line, or
    // its TimeList line where SecTimeList is shorter.
    QString WrittenTimeLine(int Index) const;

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
    // Entries First..Last (inclusive) are about to be inserted / were
    // inserted into every per-entry list.
    void EntriesAboutToBeInserted(int First, int Last);
    void EntriesInserted(int First, int Last);
    void EntriesAboutToBeRemoved(int First, int Last);
    void EntriesRemoved(int First, int Last);
    // Entries at Indexes (ascending, numbered as before the removal) are
    // about to be / were removed: scattered entries taken out in one pass.
    void EntriesAboutToBeRemovedAt(const QList<int>& Indexes);
    void EntriesRemovedAt(const QList<int>& Indexes);
    // Lines First..Last of one per-entry list changed.
    void EntriesChanged(int First, int Last, EntryList List);
    // The per-entry lists are about to be / were replaced as a whole.
    void EntriesAboutToBeReset();
    void EntriesReset();
    void DocumentListChanged(DocumentList List);

private:
    bool setLine(QStringList& List, int Index, const QString& Value, EntryList Which);
    void setList(QStringList& Target, const QStringList& List, DocumentList Which);
    void beginReset();
    void endReset();

    void dropTimeIndex() const;
    // Search hits keep pointing at the same entries once the ascending
    // Removed entries are gone; a removed entry is no hit any more.
    void searchListRemoved(const QList<int>& Removed);
    // Other events keep their places among the entries.
    void otherPlacesInserted(int Index, int Count);
    void otherPlacesRemoved(const QList<int>& Removed);

    QStringList items_;
    QStringList times_;
    // Time line -> its entries in ascending order; valid while timeIndexValid_.
    mutable QHash<QString, QList<int>> timeIndex_;
    mutable bool timeIndexValid_ = false;
    // Look-ups answered by a scan since the index was dropped; the index is
    // built after this many.
    mutable int timeScans_ = 0;
    static constexpr int kTimeScansBeforeIndex = 16;
    QStringList dialogs_;
    QStringList head_;
    QStringList lrcTags_;
    QStringList annex_;
    QStringList fonts_;
    QStringList graphics_;
    QStringList otherEvents_;
    QList<int> otherPlaces_;
    QStringList otherSections_;
    QList<int> otherSectionPlaces_;
};
