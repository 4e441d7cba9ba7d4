// What one row of the entry list shows: the number and time columns, the
// overlap mark, the text cut into plain and code pieces with their colours,
// and the weight of the current entry. The list's delegate only measures and
// paints what this composes; nothing here draws. Colours are 0xRRGGBB values.
#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

class ActionTable;
class Document;

// The view options of the list (the checkable view actions) and its colours.
struct EntryListOptions {
    bool ViewLineNum = true;     // entry numbers
    bool ViewTimes = true;       // time lines
    bool ViewNullTime = true;    // null time lines as the blank pattern
    bool ViewOverlap = true;     // entries overlapping the current one marked
    bool ViewScriptCmd = true;   // override codes shown in the code colour (else hidden)
    bool IndexBold = true;       // current entry's text in the other weight
    bool ViewListLines = true;   // grid lines
    bool Scroll = true;          // horizontal scroll extent kept
    bool StatusBarHint = false;  // whole text of a row that does not fit as a hint
    quint32 ViewScriptColor = 0xFF0000; // mixed into codes and overlap marks
    quint32 TabLineColor = 0x808080;    // grid lines
    int LineOffset = 3;                 // pixels above and below the text of a row

    bool operator==(const EntryListOptions&) const = default;
};

// Base with the check states of the view actions that Actions holds
// (Action_ViewLineNum, Action_ViewTimes, Action_ViewNullTime,
// Action_ViewOverlap, Action_ViewScriptCmd, Action_IndexBold,
// Action_ViewListLines, Action_Scroll, Action_StatusBarHint); an action the
// table lacks keeps Base's value.
EntryListOptions ReadEntryListOptions(const ActionTable& Actions, EntryListOptions Base = {});

// A null time line as the list shows it: the digits of a time line blanked.
inline const QString kNullTimePattern = QStringLiteral("  :  :  ,    -->   :  :  ,   ");

// The longest text a row draws: longer ones show their first 1000
// characters, "..." and their last 5.
inline constexpr int kRowTextCut = 1000;

// TimeLineOverlapMs(A, B) > 0, without reading the times of lines that lie
// apart (the common case), so that a whole-list pass stays cheap.
bool TimeLinesOverlap(const QString& A, const QString& B);
// The current entry overlaps at least one other entry; false without one.
bool GetItemIndexOverlap(const Document& Doc);

// Number column: " " + Index + 1 right-aligned to the digit count of Count + " ".
QString EntryNumberText(int Index, int Count);
// Text of a row: cut at kRowTextCut, every "\N" as "║".
QString RowText(const QString& Item);
// S cut into drawing segments: a segment starts at "{" or "<", after ">",
// and after "}" unless a "\p0" follows (a drawing stays with the block
// before it).
QStringList CodeSegments(const QString& S);

// What the row needs to know about the list at the time it is drawn.
struct EntryRowContext {
    int Current = -1;            // the current entry
    bool ItemIndexOverlap = false;
    bool Selected = false;       // this row is selected
    bool ListFontBold = false;
    quint32 FontColor = 0x000000;         // the list's font colour
    quint32 SelectedTextColor = 0xFFFFFF; // text colour of selected rows
};

struct EntryRowPiece {
    QString Text;
    quint32 Color = 0;
    bool Code = false;
};

struct EntryRow {
    QString Number;             // '' when numbers are off
    QString Time;               // '' when times are off
    quint32 NumberTimeColor = 0;
    bool OverlapMarked = false;
    // Plain drawing: a blank, then the one piece (the text without codes).
    // Code drawing: the segments one after another, no blank before.
    bool Plain = true;
    QList<EntryRowPiece> Pieces;
    bool Bold = false;
};

EntryRow ComposeEntryRow(const Document& Doc, int Index, const EntryListOptions& Options,
                         const EntryRowContext& Context);

// The hint of a row whose text does not fit: the whole text without codes,
// every "\N" as "║".
QString RowOverflowHint(const QString& Item);
