// What every view of the current entry shows after the entry list's refresh:
// the editor text, the time fields and duration, the dialogue-field row and
// the caption of the list's group box with its counts; and when those views
// reload. Loading only reads the document.
#pragma once

#include "script/TextPosition.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class Document;

struct CurrentEntryView {
    bool Empty = true;        // the document has no entry: the editor is cleared
    int Index = -1;           // the current entry
    QString EntryText;        // its tidy text
    QString EditorText;       // the same with its "\N" lines as editor lines ("\n")
    QString FromTime;         // start of its time line
    QString ToTime;           // end of its time line
    QString Duration;         // ToTime - FromTime as a time string (negative: before midnight)
    QStringList GridRow;      // dialogue-field grid row 1, see DialogGridRow
    QString Caption;          // group-box caption, in the interface language
    bool ItemIndexOverlap = false;
    TSinglePoint LastPos;     // the first position tag of the text
};

// " 字幕浏览(本条为第" Current + 1 "条 所选" Selected "条 共" Count "条)", in the
// program's own language (the caller converts it for the interface).
QString TextViewCaption(int Current, int Selected, int Count);

// The dialogue-field grid row of a dialogue prefix: style, layer (its digits
// only, "0" without any), MarginL, MarginR, MarginV (4 digits each), name,
// effect.
QStringList DialogGridRow(const QString& ScriptDialog);

// Loads the current entry for the views: its text made tidy (DeleteNullLine;
// the document keeps it as it is until an edit is applied) and every value
// the views show. Empty when the document has no entry.
CurrentEntryView LoadCurrentEntry(const Document& Doc);

// The entry the views of the current entry (text editor, time fields,
// dialogue-field row) have loaded, and when they load again. Insertions and
// removals before it keep Loaded() on the same entry. PendingEditDue asks a
// view holding an unapplied edit to write it into Loaded(), at two moments
// only: before the current entry moves, and before a command that reads the
// document runs (CommandStarting). Reload is sent when the current entry
// moved, when the loaded entry changed in any of its lists and when entries
// were inserted, removed or replaced; while the update lock is held it is
// sent once, at the release. Loaded() is the current entry by the time
// Reload is sent.
class CurrentEntryFollower : public QObject {
    Q_OBJECT
public:
    explicit CurrentEntryFollower(Document& Doc, QObject* parent = nullptr);

    // The entry the views show, -1 when none.
    int Loaded() const { return loaded_; }
    // Loaded() still holds the text it had when it was loaded: an edit of it
    // may go back into it.
    bool LoadedIntact() const;
    // A view's own reason to load again (a click in the list, a restored
    // undo record): sent now, or at the release of the lock.
    void RequestReload();
    // While Reload is sent: it is for the entry already loaded, whose text
    // is still the one loaded (its time or fields changed, the list was
    // clicked): an edit a view holds of it stays.
    bool ReloadKeepsEdit() const { return keepsEdit_; }
    // The action executor is about to run a command that reads the
    // document: an edit goes in first.
    void CommandStarting();

Q_SIGNALS:
    void PendingEditDue();
    void Reload();

private:
    void editDue();
    void inserted(int First, int Last);
    void removedAt(const QList<int>& Indexes);
    void changed(int First, int Last);

    Document& doc_;
    int loaded_ = -1;
    QString loadedText_;
    bool due_ = false;
    // The current entry is about to move: the reload the edit's write
    // causes is the one that loads the next entry.
    bool moving_ = false;
    bool keepsEdit_ = false;
};
