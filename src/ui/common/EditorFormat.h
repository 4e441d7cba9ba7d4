// Coloring of the override codes in a rich edit, and the folded-code
// markers it shows while codes are hidden. The text a program routine sees
// keeps each folded piece as the placeholder U+202A (an invisible bidi
// control); the widget shows it as a visible marker object of one character,
// so that positions stay the same on both sides.
#pragma once

#include <QColor>
#include <QString>

class QPlainTextEdit;
class QTextDocument;
class QTextEdit;
struct FoldList;

// Lets Edit draw folded-code markers, in Color; safe to call again (the
// color is updated).
void InstallFoldMarkers(QTextEdit* Edit, const QColor& Color);

// The text of Edit with "\n" between its lines and every marker as U+202A.
QString RichEditText(const QTextEdit* Edit);
// Replaces the text of Edit: lines at "\n", every U+202A a marker. The
// edit's undo buffer is cleared.
void SetRichEditText(QTextEdit* Edit, const QString& Text);
// Whether the character at Position of Doc is a folded-code marker.
bool IsFoldMarkerAt(const QTextDocument* Doc, int Position);

// Colors the override codes of RichEdit (blocks with their drawings, angle
// tags) in its text color OR ScriptColor, within SelFrom..SelTo (the
// selection then goes to SelFrom), or for (0, 0) over the whole text after
// resetting it to the text color (the selection is kept). While codes are
// hidden every block and drawing is first folded into a marker, its text kept
// in Folds for the apply step; markers already there are unfolded first, so
// that folding twice loses nothing. Nothing happens to a text without codes.
// The undo buffer is cleared.
void FormatEditorCmd(QTextEdit* RichEdit, int SelFrom, int SelTo, bool CodesShown,
                     const QColor& ScriptColor, FoldList& Folds);

// Colors the override codes of Edit's whole text after resetting it to the
// text colour, as FormatEditorCmd colors the whole text (no folding); the
// selection is kept and the undo buffer cleared.
void ColorEditorCodes(QTextEdit* Edit, const QColor& ScriptColor);

// Colors the override codes between the character positions First and
// Last of Edit as FormatEditorCmd colors a range, reading only the lines
// that range covers (a view of a whole file colors what comes into view);
// the caret then goes to First. Nothing happens to lines without codes.
void ColorCodeRange(QPlainTextEdit* Edit, int First, int Last, const QColor& ScriptColor);
