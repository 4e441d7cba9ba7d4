// Matching the two languages of a bilingual document by hand: the document
// split into two language tracks shown side by side in a grid, the grid's
// editing (edit, split at the caret, join, insert, delete, find) with an undo
// of its own, and on OK the matched rows written back in the document's
// bilingual form. The window only shows a session and hands it the user's
// input; everything here runs without one.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Document;
class Editor;
class QObject;

// The line break of a grid cell.
inline const QString kCellLineBreak = QString(QChar(0x2551));

// One language: index-parallel time lines, dialogue fields and texts (the
// lines of a text joined by "║"). Entry r - 1 is shown in grid row r.
struct BilingualTrack {
    QStringList TimeList;
    QStringList DialogueList;
    QStringList Cells;

    bool operator==(const BilingualTrack&) const = default;
};

// A rectangle of grid cells: columns 0 (the numbers) to 2, rows from 1.
struct GridRect {
    int Left = 1;
    int Top = 1;
    int Right = 1;
    int Bottom = 1;

    bool operator==(const GridRect&) const = default;
};

// Each "║" line trimmed, empty lines dropped, the rest joined by "║".
QString TrimCellLines(const QString& S);
// Find occurs in Cell; without MatchCase A-Z count as a-z; WholeWord puts a
// space around both (Find trimmed first).
bool MatchCellText(const QString& Find, const QString& Cell, bool MatchCase, bool WholeWord);
// An entry text as a cell ("\N" in either case as "║") and back (trimmed).
QString CellOfText(const QString& Text);
QString TextOfCell(const QString& Cell);

// The stored selection "Left,Top,Right,Bottom" (empty or missing items 1),
// kept inside a grid of RowCount rows: a value stored with another document
// may lie outside it.
GridRect ParseStoredSelection(const QString& Stored, int RowCount);
QString StoredSelection(const GridRect& R);

// The two tracks: column 1 the language on top (the time standard), column 2
// the other one, matched row by row against it.
class ManualBilingualGrid {
public:
    BilingualTrack Tracks[2];
    // The document is single-entry bilingual (else double-entry).
    bool SingleEntry = true;
    // Entries of the longer language of a double-entry document that found
    // no entry of the other language on their time line.
    int Unmatched = 0;

    // The document split into its languages; ChineseUp: Chinese is column 1.
    // Double-entry: each entry of the shorter language takes the first
    // entry of the other language with the same time line as its partner,
    // or an empty text on its own time line.
    static ManualBilingualGrid FromDocument(const Document& Doc, bool SingleEntry, bool ChineseUp);

    // Rows below the header: the longer track.
    int RowCount() const;
    int TrackCount(int Col) const;
    // Row (from 1) holds an entry of column Col (1 or 2).
    bool InTrack(int Col, int Row) const;
    // The cell's text: the row number in column 0, empty past a track's end.
    QString Cell(int Col, int Row) const;
    BilingualTrack& Track(int Col) { return Tracks[Col - 1]; }
    const BilingualTrack& Track(int Col) const { return Tracks[Col - 1]; }
    void SwitchLists();

    // The grid operations on column Col; each returns false and changes
    // nothing for a row that holds no entry of that column.
    bool SetCell(int Col, int Row, const QString& Text);
    // Text split at Caret (characters before it) into this entry and a new
    // one after it, the time divided by the tag-free lengths of the parts.
    // False when the parts hold nothing but tags and spaces.
    bool Split(int Col, int Row, const QString& Text, int Caret);
    // Rows Top..Bottom (Bottom kept inside the track) become one entry over
    // their whole time; false when fewer than two rows remain.
    bool Join(int Col, int Top, int Bottom);
    // An empty entry with the time and fields of the one it pushes down.
    bool Insert(int Col, int Row);
    bool Delete(int Col, int Row);

    // The document's entries made of the rows, in the document's form. Rows
    // past column 1's end give nothing. Before: the texts the grid was made
    // of; a row that reads as the text at its place keeps that text.
    void Rebuild(QStringList& Texts, QStringList& Times, QStringList& Dialogs,
                 const QStringList& Before = {}) const;
    // Texts that Rebuild leaves out: the unmatched entries and the column 2
    // texts of rows past column 1's end.
    int LostCount() const;

    bool operator==(const ManualBilingualGrid&) const = default;
};

// The dialog's state: the grid, the current cell, the selection, the search
// position and the undo of its own, each step a snapshot of the tracks.
class ManualBilingualSession {
public:
    explicit ManualBilingualSession(ManualBilingualGrid Grid);

    ManualBilingualGrid Grid;
    GridRect Selection;
    int TopRow = 1;
    // The last clicked cell: column 0 numbers, 1 and 2 the tracks; row from
    // 1 (none before the first click).
    int FCol = 0;
    int FRow = 0;
    // Where the next search starts.
    int FindIndex = 1;
    // Owner and caption of the session's message boxes.
    QObject* Owner = nullptr;
    QString Caption;

    void ClickCell(int Col, int Row);

    bool ExcludeEnabled() const;
    bool InsertEnabled() const;
    bool DeleteEnabled() const { return InsertEnabled(); }
    bool JoinEnabled() const;

    // Opening the in-place editor on the current cell: its trimmed text, or
    // false after a message when the row holds no entry of that column.
    bool BeginEdit(QString& Text);
    // The editor closes with Typed: a changed text is one step. A row that
    // lost its entry meanwhile (an undo while editing) refuses the text
    // with a message that shows it.
    void CommitEdit(const QString& Typed);
    // The commit, then the split at Caret as a step of its own.
    void SplitAt(const QString& Typed, int Caret);
    void Join();
    void Insert();
    void Delete();
    // From FindIndex on, columns 2, 1, 0 of each row: the first hit becomes
    // the selection and the top row. False (and back to row 1) without one.
    bool Find(const QString& Text, bool MatchCase, bool WholeWord);

    // The names of the steps, as the window's buttons and the undo list show
    // them.
    static inline const QString EditStepName = QStringLiteral("编辑本条字幕");
    static inline const QString SplitStepName = QStringLiteral("拆分本条字幕");
    static inline const QString JoinStepName = QStringLiteral("合并所选字幕");
    static inline const QString InsertStepName = QStringLiteral("插入空行");
    static inline const QString DeleteStepName = QStringLiteral("删除本条");

    // A step: the state before a change, titled; the redo history goes.
    void UndoCommand(const QString& Title);
    bool CanUndo() const { return !undo_.isEmpty(); }
    bool CanRedo() const { return redo_.size() > 1; }
    QString UndoTitle() const;
    QString RedoTitle() const;
    // Undo keeps the state on screen as the first redo record; redo brings
    // back the second one.
    void Undo();
    void Redo();

    // Leaving without OK after changes: the user confirms.
    bool ConfirmClose() const;
    // OK: texts that will not be written are confirmed first.
    bool ConfirmApply() const;

private:
    struct Snapshot {
        QString Title;
        GridRect Selection;
        int TopRow = 1;
        BilingualTrack Tracks[2];
    };
    Snapshot Keep(const QString& Title) const;
    void Restore(const Snapshot& S);

    // Newest first.
    QList<Snapshot> undo_;
    QList<Snapshot> redo_;
};

// The command: the document's languages into the window the bilingual host
// shows (BilingualToolHost::ManualBilingualDialog), and on OK the rows back
// into the document as one undo step; the grid's selection is stored with
// the document.
void Action_ManualBilingulExecute(Editor& Ed);
