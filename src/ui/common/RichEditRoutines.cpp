/*
 * Reads the characters at the caret and at the edges of the visible text of a rich edit, draws
 * centred lines, and scrolls to the end. Positions are those of the document, in which a folded
 * code counts as one character. Drawing splits the text just as the layout does, so lines and
 * origins match by index.
 */
#include "ui/common/RichEditRoutines.h"

#include "core/TextItems.h"
#include "script/TagFolding.h"
#include "ui/common/EditorFormat.h"

#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

// Offset 0 reads the character before the caret, any other value the one after it: in "abc" with
// the caret at 1, 0 gives "a" and 1 gives "b". Past either end the result is the null character.
QChar CharAtCaret(const QTextEdit* Edit, int Offset)
{
    const QTextDocument* doc = Edit->document();
    const int position = Edit->textCursor().position() - (Offset == 0 ? 1 : 0);
    // The document ends with one paragraph separator that is no text.
    if (position < 0 || position >= doc->characterCount() - 1)
        return QChar(0);
    const QChar c = doc->characterAt(position);
    if (c == QChar::ParagraphSeparator)
        return QLatin1Char('\n');
    if (c == QChar::ObjectReplacementCharacter && IsFoldMarkerAt(doc, position))
        return FoldPlaceholder;
    return c;
}

int FirstVisibleCharIndex(const QTextEdit* Edit)
{
    return Edit->cursorForPosition(QPoint(0, 1)).position();
}

int LastVisibleCharIndex(const QTextEdit* Edit)
{
    return Edit->cursorForPosition(QPoint(0, Edit->viewport()->height() - 1)).position();
}

QList<QPoint> CenteredLineOrigins(const QFontMetrics& Metrics, const QRect& Rect, const QString& S)
{
    QList<QPoint> origins;
    int offset = 0;
    for (const QString& line : S.split(kHardBreak)) {
        const int x = Rect.left() + qMax(0, (Rect.width() - Metrics.horizontalAdvance(line)) / 2);
        origins << QPoint(x, Rect.top() + offset);
        offset += Metrics.size(Qt::TextSingleLine, line).height() + 5;
    }
    return origins;
}

void DrawCenteredLines(QPainter& Painter, const QRect& Rect, const QString& S)
{
    const QList<QPoint> origins = CenteredLineOrigins(Painter.fontMetrics(), Rect, S);
    const QStringList lines = S.split(kHardBreak);
    // drawText takes the baseline, while the origins are line tops.
    const int ascent = Painter.fontMetrics().ascent();
    for (int i = 0; i < lines.size(); ++i)
        Painter.drawText(origins[i] + QPoint(0, ascent), lines[i]);
}

void JumpToLastLine(QTextEdit* Edit)
{
    if (Edit->document()->isEmpty())
        return;
    QTextCursor c = Edit->textCursor();
    c.clearSelection();
    // textCursor() returned a copy, so it must be set back. This may scroll to the caret, hence
    // the bar is moved afterwards.
    Edit->setTextCursor(c);
    QScrollBar* bar = Edit->verticalScrollBar();
    bar->setValue(bar->maximum());
}
