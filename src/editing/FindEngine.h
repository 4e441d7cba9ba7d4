// The text search and replace engine behind the find and replace dialog:
// matching a find text against one entry text (plain or regular expression,
// with or without letter case), stepping through the entries down, up or
// over the whole list with the end-of-pass messages, replacing the hit a
// replace search found, Replace All in its three variants under one undo
// step, the histories of the two texts and the wording of the searched range.
// It works on the document and its selection; the options that the window
// keeps in its check commands come in as a small view state, and what must
// reach the window (which runs of the editor to mark) goes through a hook.
//
// Only entry texts are searched. Positions are computed in the forms of
// editing/EntryTextForm.h (a line break is one character), and a hit is kept
// as a run of the stored text, so a replace changes exactly what the search
// showed.
#pragma once

#include "editing/EditorPaneText.h"
#include "editing/EntryTextForm.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class Document;
class QObject;
class UndoRecorder;

// Wildcard: the find text is a regular expression (PCRE), not a pattern of
// wildcards. MatchCase: letter case counts.
struct TFindMode {
    bool Wildcard = false;
    bool MatchCase = false;
};

enum class FindDirection { Up, Down, All };

// The option states that live in the window's check commands, read at each
// step.
struct FindView {
    bool CodesShown = true;    // override codes are searched too (Action_ViewScriptCmd)
    bool InSelected = false;   // only the selected entries (Action_FindInSelected)
    bool DialogVisible = false; // the find dialog is on screen
};

// The runs of the text editor to mark after a step: entry Index (the
// current one, already reloaded into the views), runs in the editor's
// positions (line breaks and folded codes one character each).
struct FindHighlight {
    int Index = -1;
    QList<TextSelection> Ranges;
};

// What a whole-list Replace All did.
struct ReplaceAllResult {
    int Count = 0; // replacements made; -1 when the pattern was invalid
};

// The parameters of the dialog kept between runs, under
// "Software\Lumetra\DialogsParameter\FindDialog".
inline constexpr const char* FindDialogKey = "Software\\Lumetra\\DialogsParameter\\FindDialog";
inline constexpr int FindHistoryMax = 50;

class FindEngine {
public:
    FindEngine(Document& Doc, UndoRecorder& Undo);

    // ---- set by the dialog ----
    TFindMode FindMode;
    QString FindText;
    QString ReplaceText;
    FindDirection Direction = FindDirection::Down;
    FindView View;
    // Histories, newest first, at most FindHistoryMax items.
    QStringList FindItems;
    QStringList ReplaceItems;
    // Owners of the boxes: the find steps', the replace searches' and Replace All's.
    QPointer<QObject> DialogOwner;
    QPointer<QObject> ListOwner;
    QPointer<QObject> MainOwner;
    // The name of the replace command: the title of its undo step and of
    // its message boxes.
    QString ReplaceTitle;
    // Marks runs of the text editor; unset: nothing is marked.
    std::function<void(const FindHighlight&)> Highlight;

    // ---- the state of the current pass ----
    bool FindState = true;  // the dialog finds (true) or replaces
    bool ReplaceAll = false; // a Replace All in the selection runs
    bool NewShow = false;    // the dialog is open
    bool FirstFind = true;   // the next find step is the first of its pass
    int FindCount = 0;       // hits of the pass; -1 after an invalid pattern
    int ReplCount = 0;       // replacements of the pass
    int ReplOffset = 1;      // where the next replace search starts in the current entry (1-based, in its form)
    // After a plain test the find text; after a regular-expression test the
    // match list of the entry tested; after FindStrEx the matched text.
    QString ReplaceSelStr;
    // The wording of the searched range in front of every search message.
    QString SearchRangeStr;
    // The caption of the third direction: "全文", or "所选" in the selection.
    QString RadioButtonAllCaption;
    // The dialog's Replace button: only while the pass has hits.
    bool ReplaceButtonEnabled = false;
    // The entry and top row Replace All kept (-1 none).
    int FindBoxIndexKeep = -1;
    int FindBoxTopIndexKeep = -1;

    // ---- matching ----
    // Whether entry text Str holds a hit of SubStr. Searches the text with
    // codes folded (unless shown), a line break as one character; a
    // regular expression's "\N" means a line break. Throws RegExError for an
    // invalid pattern (after its box).
    bool FindStr(const QString& SubStr, const QString& Str);
    // The 1-based position of the first hit at or after Offset in FormText (a
    // form of an entry text, see EntryTextForm), 0 for none; Length gets the
    // hit's length. A regular expression is matched against the text after
    // its first Offset - 1 characters; an empty match is no hit.
    int FindStrEx(const QString& SubStr, const QString& FormText, int Offset, int* Length = nullptr);

    // ---- the steps ----
    // One step of a find pass (or a whole-list pass) with its end-of-pass message.
    void FindDialogFind();
    // One step of a replace search; true on a hit. False at the end of the
    // pass (after its message) and after an invalid pattern.
    bool ReplaceDialogFind();
    // Replaces the hit the last replace search found in the current entry;
    // nothing when that entry no longer holds it.
    void ReplaceDialogReplace();
    // The dialog's find-next: nothing without a find text; the texts go to
    // the tops of their histories, then one find or replace-search step.
    void FindNext();
    // Replace: the current hit (when the pass has one), then the next step.
    void ReplaceButtonClick();
    // Replace All: in the selection (InSelected) by steps until the pass
    // ends (or a pattern fails); else over every entry at once. One undo
    // step for all of it. Leaves the pass state as a fresh replace layout.
    ReplaceAllResult ReplaceAllButtonClick();

    // ---- the dialog's life ----
    // Opening for finding (empties SearchList) or replacing; EditorSelection
    // (the editor's selected text, lines at "\n") becomes the find text when
    // not empty.
    void OpenForFind(const QString& EditorSelection);
    void OpenForReplace(const QString& EditorSelection);
    // The find text or the whole-list direction changed: the pass restarts.
    void FindTextChanged();
    void DirectionAllChosen();

    // The range wording and the Replace button, as the idle update sets them.
    void UpdateRangeWording();

    // Marks the hits of the find text in the current entry (find again).
    void HighlightFindText();

    // Histories: Text to the top, without duplicates, at most FindHistoryMax.
    static void InsertHistoryItem(QStringList& Items, const QString& Text);
    void InsertFindItems(const QString& Text) { InsertHistoryItem(FindItems, Text); }
    void InsertReplaceItems(const QString& Text) { InsertHistoryItem(ReplaceItems, Text); }
    // "Regular", "Case", "FindItems", "ReplaceItems" of FindDialogKey.
    void LoadParams();
    bool SaveParams() const;
    // The same from values kept elsewhere (the dialog writes its own when it
    // goes, after the editor).
    static bool SaveParams(const TFindMode& Mode, const QStringList& FindItems, const QStringList& ReplaceItems);

private:
    struct Hit {
        int Index = -1;   // entry; -1 none
        QString Stored;   // its text when found
        TextFormKind Kind = TextFormKind::Raw;
        int Pos = 0;      // in the form, 0-based
        int Len = 0;
    };

    TextFormKind EditorKind() const;
    TextFormKind ReplaceKind() const;
    // Every hit of the find text in the editor form of Stored.
    QList<TextSelection> HitRanges(const QString& Stored);
    // Tidies entry Index as the views will, reloads the views and marks Ranges.
    void ShowHit(int Index, const std::function<QList<TextSelection>(const QString&)>& Ranges);
    ReplaceAllResult ReplaceAllEntries();
    // A replace pass in the selection starts at its first selected entry.
    void GoToFirstSelected();
    void EndFindPass();
    void EndReplacePass();

    Document& doc_;
    UndoRecorder& undo_;
    Hit hit_;
    // The entry and text the replace offset belongs to.
    int offsetIndex_ = -1;
    QString offsetText_;
    bool regExFailed_ = false;
    bool replaceAllRecorded_ = false;
};
