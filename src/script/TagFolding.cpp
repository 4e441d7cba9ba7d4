// Folding of blocks and drawings into placeholders and back.
#include "script/TagFolding.h"

#include <QList>

#include "script/OverrideTags.h"

namespace {

// Positions (0-based) where a drawing's folded piece begins: right after the
// last "}" before each "\p0" of a block, when that "}" follows the previous
// drawing.
QList<qsizetype> DrawingStarts(const QString& S)
{
    static const QString kDrawingOff = QStringLiteral("\\p0");
    QList<qsizetype> starts;
    qsizetype from = 0;
    qsizetype lastMark = 0;
    for (;;) {
        const qsizetype off = IndexOfInBlocks(S, kDrawingOff, from);
        if (off < 0)
            break;
        const qsizetype before = off > 0 ? S.lastIndexOf(u'}', off - 1) : -1;
        const qsizetype after = S.indexOf(u'}', off);
        if (after < 0)
            break;
        if (before >= lastMark)
            starts << before + 1;
        from = lastMark = after + 1;
    }
    return starts;
}

}  // namespace

QString FoldTags(const QString& S, bool Skip, FoldList& List)
{
    if (Skip || !HasTags(S))
        return S;
    const QString text = QString(S).remove(FoldPlaceholder);
    const QList<qsizetype> drawings = DrawingStarts(text);
    qsizetype nextDrawing = 0;  // index into drawings

    List.Items.clear();
    QString out;
    qsizetype i = 0;
    while (i < text.size()) {
        while (nextDrawing < drawings.size() && drawings[nextDrawing] < i)
            ++nextDrawing;
        qsizetype start = text.indexOf(u'{', i);
        if (nextDrawing < drawings.size() && (start < 0 || drawings[nextDrawing] < start))
            start = drawings[nextDrawing];
        const qsizetype end = start < 0 ? -1 : text.indexOf(u'}', start);
        if (end < 0) {
            out += text.mid(i);  // no more pieces, or one never closed: plain text
            break;
        }
        out += text.mid(i, start - i);
        List.Items << text.mid(start, end - start + 1);
        out += FoldPlaceholder;
        i = end + 1;
    }
    return out;
}

QString UnfoldTags(const QString& S, bool Skip, const FoldList& List)
{
    if (Skip || List.Items.isEmpty())
        return S;
    QString out;
    qsizetype next = 0;
    for (const QChar c : S) {
        if (c != FoldPlaceholder) {
            out += c;
        } else if (next < List.Items.size()) {
            out += List.Items[next++];
        }
        // A placeholder beyond the list has nothing to restore; the bidi
        // control it is must not stay in the text.
    }
    return out;
}
