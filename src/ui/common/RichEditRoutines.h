// Position and drawing routines around rich edits and text output that
// several views use: the characters beside the caret, the first and last
// visible character, text extents, and lines drawn centred in a rectangle.
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

class QFontMetrics;
class QPainter;
class QTextEdit;

// The character before (Offset 0) or after (Offset 1) the caret, a line break
// counting as one character ("\n") and a folded-code marker as U+202A;
// character 0 when there is none on that side.
QChar CharAtCaret(const QTextEdit* Edit, int Offset);
// Character index at client point (0, 1) and at (0, bottom of the client
// area); 0 for an empty edit.
int FirstVisibleCharIndex(const QTextEdit* Edit);
int LastVisibleCharIndex(const QTextEdit* Edit);

// Scrolls Edit down to its last line and removes the selection (the caret
// stays); nothing for an empty edit. The batch log follows its end so.
void JumpToLastLine(QTextEdit* Edit);

// Where DrawCenteredLines puts the "\N" lines of S (the top-left of each):
// each centred in Rect (a line wider than Rect at its left edge), the next 5
// pixels plus the line's height lower.
QList<QPoint> CenteredLineOrigins(const QFontMetrics& Metrics, const QRect& Rect, const QString& S);
void DrawCenteredLines(QPainter& Painter, const QRect& Rect, const QString& S);
