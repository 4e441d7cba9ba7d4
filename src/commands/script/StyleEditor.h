// The style editor's logic, window-less: one pass shows the styles of the
// head, the edits collect in the head, Apply makes them one undo step, Cancel
// puts the head of the pass back. Create and rename take a name in two
// phases (the window shows the name edit; Create/Rename here is the second).
#pragma once

#include "script/ScriptHead.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <functional>

class Editor;
class QObject;
struct Action;

// Character-set identifiers the charset list offers for a font: those of
// its installed faces and of the languages its name table knows it in.
QStringList StyleFontCharsets(const QString& FontName);
// Character set given to a style made here: that of the system's ANSI code
// page (DEFAULT_CHARSET, 1, when it has none).
int ScreenCharset();

// What the font dialog opens with and gives back.
struct StyleFontChoice {
    QString Name;
    int Size = 0;  // whole points
    int Color = 0;
    int Charset = 1;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strikeout = false;
};

class StyleEditController {
public:
    // Opens the editor on Ed's SSA/ASS document: undo reaches only the steps
    // made from now on. The first pass starts at once, after Plug (which may
    // set the preview hooks below).
    explicit StyleEditController(Editor& Ed, const std::function<void(StyleEditController&)>& Plug = {});
    ~StyleEditController();
    StyleEditController(const StyleEditController&) = delete;
    StyleEditController& operator=(const StyleEditController&) = delete;

    // Called after every change of the state the window shows.
    std::function<void()> StateChanged;

    // The preview on lent entries plugs in here; each may stay unset.
    // Moves the list to an entry that uses Name; false when none does (the
    // style is then unused, and Apply lends the current entry to it).
    std::function<bool(const QString& Name)> GotoStyleLine;
    // Puts Name on the current entry for the preview (no undo step), on
    // the part RadioIndex names; the part it used (-1: none).
    std::function<int(const QString& Name, int RadioIndex)> LendCurrentEntry;
    // Puts lent entries back: those lent to Name, or all for ''. Runs before
    // undo, redo and renames, before deleting Name, and at OK and Cancel.
    std::function<void(const QString& Name)> RestoreLentEntries;

    const QStringList& Names() const { return names_; }
    int ShownIndex() const { return lastIndex_; }
    QString ShownName() const;
    const TScriptHead& Shown() const { return shown_; }
    // The script resolution this editor works at.
    int PlayResX() const { return resX_; }
    int PlayResY() const { return resY_; }
    bool IsAss() const;

    // Shows the style at Index of Names() (a choice in the name list); the
    // values shown so far go into their line first.
    void Select(int Index);
    // New values for the shown style; a difference marks a change.
    void SetValues(const TStyle& Style);

    // No entry uses the shown style (as GotoStyleLine found).
    bool StyleNoUse() const { return styleNoUse_; }
    // Name-list position at the last choice or the last Apply.
    int AppllyButtonIndex() const { return applyIndex_; }
    // Which part of the entry a style applies to: 0 the whole entry (or the
    // upper language), 1 the lower language of a bilingual entry. Copied to
    // the undo records made in each pass and read back after undo and redo.
    int StyleChangedIndex() const { return radioIndex_; }
    // The user chose a part: ignored while the style is unused; otherwise
    // the style of that part of the current entry is shown.
    void StyleChangedRadioGroupClick(int Index);

    // The "English font names" box was clicked to Checked; clearing it for
    // an ANSI document asks first. The state the box must show.
    bool UseEnFontNameClick(bool Checked);
    bool UseEnFontName() const;
    // The font dialog's start: the shown style (its font by the name it
    // holds), SizeText read as a number and rounded (DialogSize when it is
    // none).
    StyleFontChoice FontDialogInput(const QString& SizeText, int DialogSize) const;
    // The confirmed font dialog: name, size, styles and primary color (not
    // the charset) become the shown style's; a name as the dialog was given
    // it stays as written.
    void TakeFontDialog(const StyleFontChoice& Font);
    bool ApplyEnabled() const { return changeId_ > 0; }
    bool Closed() const { return closed_; }
    // The editor is going away: closed without touching it again.
    void Forget() { closed_ = true; }

    // Writes the pending change as one undo step and starts a new pass.
    void Apply();
    // Apply when something is pending, else as Cancel; closes.
    void Ok();
    // The head of the pass back; closes.
    void Cancel();

    // Creates a style of Name (the player's default look at this resolution)
    // and applies it. False (message shown) for a taken or reserved name.
    bool Create(const QString& Name);
    // Renames the shown style and applies it (one snapshot step).
    bool Rename(const QString& Name);
    // Deletes the shown style after asking; refused while entries use it.
    bool Delete();
    // Undo or redo one step of this editor, then a new pass.
    void Undo();
    void Redo();

    // Library page. The shown style (at this script's resolution) into the
    // library, asking before and on a name clash (overwrite or "[n]"). The
    // name the library then holds, empty when nothing was put.
    QString PutIntoLibrary();
    // Removes the library style Name after asking.
    bool DeleteFromLibrary(const QString& Name);
    // Adds the library style Name to the script, rescaled to its resolution;
    // a taken name is replaced or numbered as the user answers. One step.
    bool UseFromLibrary(const QString& Name);

    // The title the next Apply gives its undo step.
    QString UndoTitle() const;

private:
    void startPass();
    int syncIndex() const;
    // The values shown into their style line of Head (the document's head
    // when null), when they differ from it.
    void writeShown(QStringList* Head = nullptr);
    bool nameRefused(const QString& Name);
    void notify();
    // Ends the editor: lent entries back, undo reaches every step again.
    void close();

    Editor& ed_;
    QStringList passCopy_;
    QStringList names_;
    QStringList reNames_;  // "name," or "old,new" per position of names_
    TScriptHead shown_;
    int lastIndex_ = -1;
    int changeId_ = 0;
    int resX_ = 384;
    int resY_ = 288;
    int applyIndex_ = 0;
    int radioIndex_ = 0;
    bool styleAdd_ = false;
    bool styleLoad_ = false;
    bool styleDelete_ = false;
    bool styleNoUse_ = false;
    bool closed_ = false;
    QString delName_;
    int savedUndoEOF_ = -1;
    int passEnFontName_ = 0;  // UseEnFontName at the start of the pass
};

// The "English font names" box of the style editor or the override-code
// editor was clicked to Checked: clearing it for an ANSI document asks
// first, over Owner (No keeps it ticked). UseEnFontName follows the box; a
// save writes the style lines' font names in that language, so the
// document is a change to save wherever that differs from what its file
// holds. The state the box must show.
bool UseEnFontNameClick(Editor& Ed, bool Checked, QObject* Owner);

// The style editor's command: for SSA and ASS documents while no tool
// window is open, its caption naming the kind.
void Action_ScriptCmdUpdate(const Editor& Ed, Action& A);
