// The style editor's preview on the document, window-less: which entry shows
// a style, lending the current entry (or its 3D partner, or the lower line of
// a bilingual entry) to a style no entry uses and putting it back, and the
// margins and anchor point the video overlay works with.
#pragma once

#include "core/WindowRoutines.h"
#include "editor/Editor.h"

#include <QList>
#include <QMetaObject>
#include <QString>

#include <optional>

class Document;

// The entry to show for style sName while entry Index is current; -1 when
// no entry uses it. An entry uses it by its Style field or by the reset
// style of its text. The current entry wins, then an entry with its time
// line, then the first user after it, then the nearest one before it.
int GetStyleIndex(const Document& Doc, const QString& sName, int Index);

// What the style editor does after showing a style.
struct StyleLineChoice {
    int Target = -1;       // the entry now current (the current one when unused)
    bool StyleNoUse = false;
    bool RenameVisible = true;
    QString RadioCaption;  // caption of the "applies to" radio group
    int RadioIndex = -1;   // 0 or 1 to set (handler guarded); -1 leaves it
};
// Moves the list to the entry that shows style Name (deselects the current
// entry, makes the target current, refreshes the views, selects it) and says
// how the editor shows the choice. Playing the entry stays with the window.
StyleLineChoice GotoStyleLine(Editor& Ed, const QString& Name);

// The entries lent to a previewed style. One record per entry, followed
// through inserts and deletes of entries; the real values come back on
// RestoreFromBorrowList, and files and undo records never see the lent ones
// (it serves as the editor's TemporaryValues while it lives). An entry
// changed by something else meanwhile keeps that change: only a value that
// still reads as lent is put back.
class StyleLending : public TemporaryEntryValues {
public:
    explicit StyleLending(Editor& Ed);
    ~StyleLending() override;
    StyleLending(const StyleLending&) = delete;
    StyleLending& operator=(const StyleLending&) = delete;

    struct Record {
        QString Name;       // the style lent
        int Index = -1;     // the entry now
        QString Dialog;     // its dialogue prefix before the first lending
        QString Text;       // its text before the first lending
        QString LentDialog; // what the lending made of them
        QString LentText;
        QString TimeLine;   // its time line when last lent (to find it again)
        bool DialogHidden = false; // the real value is in the document for now
        bool TextHidden = false;
    };
    const QList<Record>& BorrowList() const { return list_; }
    bool IndexInBorrowList(int Index) const;
    // Records entry Index as lent to Name. A record of it keeps the values
    // from before its first lending (a value changed since by something else
    // becomes the one to put back) and takes the new name.
    void AddToBorrowList(int Index, const QString& Name);

    // Lends the current entry to style Name: RadioIndex 0 sets the Style
    // field, 1 the reset style of the lower line of a single-entry bilingual
    // entry (0 for any other entry). A 3D partner is lent the same way. No
    // undo record; ModifySaved is cleared so the working copy shows it, and
    // the views of the current entry are refreshed.
    // Returns the radio index used, -1 when there is no current entry.
    int Lend(const QString& Name, int RadioIndex);

    // Puts every lent entry back and ends their lending. True when there
    // were records; when anything changed, ModifySaved is cleared and the
    // views of the current entry refreshed. Call before
    // every undo or redo of the editor and when it closes.
    bool RestoreFromBorrowList();
    // Puts back the entries lent to Name (names compared trimmed) before the
    // style is deleted; the number of records ended.
    int RestoreStyleFromBorrowList(const QString& Name);

    void Hide() override;
    void Show() override;

private:
    // Writes the real values of R where the lent ones still stand; true
    // when anything changed.
    bool putBack(const Record& R);
    void inserted(int First, int Last);
    void removed(int First, int Last);
    void removedAt(const QList<int>& Indexes);
    void reset();

    Editor& ed_;
    QList<Record> list_;
    int hidden_ = 0;
    QList<QMetaObject::Connection> connections_;
};

// Margin edits a pick on the video sets; an empty one is left as it is.
enum class MarginEdit { MarginL, MarginR, MarginV };
struct PickedMargins {
    std::optional<QString> MarginL;
    std::optional<QString> MarginR;
    std::optional<QString> MarginV;
    MarginEdit Focus = MarginEdit::MarginV;
};
// The margins of a finished pick VideoCoor (script pixels of a W x H script)
// for Alignment 0..8 (the 3 x 3 grid numbered down the columns). Nothing when
// AutoMargin (the option is shown and checked) is off or no pick is pending;
// else the pick is used up (Enabled cleared) and the editor then applies.
std::optional<PickedMargins> ScreenToPos(TCoordinate& VideoCoor, bool AutoMargin, int Alignment, int W, int H);

// The anchor point of a style with these margin texts (a text that is not a
// number counts as 20) for Alignment in a W x H script: X, Y, and LineX /
// LineY for the middle row / the centre column.
void MarginChanged(TCoordinate& ModifyCoor, const QString& MarginL, const QString& MarginR,
                   const QString& MarginV, int Alignment, int W, int H);
