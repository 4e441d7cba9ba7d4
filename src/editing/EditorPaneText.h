// Text routines of the entry text editor: where the override codes lie that
// the editor colours, and how the editor's selection snaps to codes and keeps
// clear of folded-code placeholders. They work on the editor's text with one
// character per line break ("\n"), as the editor counts positions; positions
// and selections count from 0.
#pragma once

#include <QList>
#include <QString>

#include <optional>

struct TextSelection {
    int Start = 0;
    int Length = 0;
    bool operator==(const TextSelection&) const = default;
};

// Override codes within From..To (both 0: the whole text): each block from
// "{" to its "}" (a block holding "\p0" right after a drawing block runs to
// the "}" after the "\p0", so that a drawing is coloured with its blocks),
// then each angle tag from "<" to ">". Blocks first, each list in text order.
QList<TextSelection> EditorCodeRanges(const QString& Text, int From, int To);

// Ctrl+double-click at Caret. Codes shown (and the text holds tags): inside a
// block, the whole block; between blocks, the text between their braces.
// Codes hidden: the run between the folded-code placeholders around the
// caret. Nothing (keep the word selection) otherwise.
std::optional<TextSelection> CtrlDblClickSelection(const QString& Text, int Caret, bool CodesShown);

// A double-click at Click (the position clicked) while codes are hidden:
// the edit's word selection (Word), which runs on across placeholders, kept
// to the run between the placeholders around Click, as a block's braces end
// a word where codes are shown; with Ctrl the whole run (CtrlDblClickSelection).
TextSelection FoldedDblClickSelection(const QString& Text, TextSelection Word, int Click, bool Ctrl);

// A Ctrl selection widened to whole override codes. Normal mode: a selection
// inside a block grows to the block; a selection of text grows back to the
// block that starts its line part, up to the next block; reset blocks ("{\r")
// are taken whole. Transform mode: a selection inside a transform takes the
// transform from "\t(" to its matching ")", else one tag; outside any block
// the selection is emptied.
TextSelection SelScriptSelection(const QString& Text, TextSelection Sel, bool TransformMode);

// A selection that took in folded-code placeholders, moved off them: it ends
// before the first placeholder from the character before it on, or, when
// another placeholder follows that one, lies between the two. Nothing when
// the selection holds no placeholder.
std::optional<TextSelection> GuardFoldedSelection(const QString& Text, TextSelection Sel);

// The selection starts inside an override block: scanning Text from the
// first selected character on, a "}" comes before any "{" (with Brace a "{"
// does not stop the scan, so any later "}" will do). False for an empty
// selection or when the scan reaches the end.
bool InScriptCmd(const QString& Text, TextSelection Sel, bool Brace);

// The editor's text after one of its override-code commands, with the
// selection over the piece that changed.
struct EditorTextChange {
    QString Text;
    TextSelection Sel;
};

// Delete codes: the selected piece without its override codes (StripTags).
// Nothing when the selected piece holds no code.
std::optional<EditorTextChange> DelScriptCmdText(const QString& Text, TextSelection Sel);
// Split codes: in the selected piece every "\" becomes "}{\", so each tag
// gets a block of its own; empty blocks ("{}") then go from the whole text.
// Only the selected piece changes, not equal text elsewhere. Nothing when
// the text stays the same.
std::optional<EditorTextChange> SplitScriptCmdText(const QString& Text, TextSelection Sel);
// Merge codes: in the selected piece every "}{" goes, joining its blocks.
// Nothing when the text stays the same.
std::optional<EditorTextChange> MergeScriptCmdText(const QString& Text, TextSelection Sel);

// Move code: the selected code moved one tag to the left (Back false) or to
// the right (Back true) inside its block: cut out and put back before the
// "\" (or "{", left) of the tag before it, or before the "\" (or "}",
// right) of the tag after it. Nothing for an empty selection or a code that
// already opens (left) or closes (right) its block. The selection follows
// the code.
std::optional<EditorTextChange> MoveSelText(const QString& Text, TextSelection Sel, bool Back);
// Replace code: the selected piece (this one only, not equal text elsewhere)
// becomes Str; without a selection Str goes in at the next tag boundary at
// or after the caret (before the nearer "\" or "}", else right after the
// next "{", else at the start). The selection covers Str.
EditorTextChange ReplaceSelText(const QString& Text, TextSelection Sel, const QString& Str);
