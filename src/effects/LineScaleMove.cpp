/*
 * Applies one scale and offset to override-tagged subtitle entries. The four typed fields are
 * parsed into factors and distances first, and a bad field ends the run before the undo step or
 * any edit. Each selected entry then passes through a pure string rewrite: size tags first, then
 * coordinates block by block, then a new position where one is needed. The result is written back
 * through the 3D synchronisation, so a paired entry is computed once for both halves.
 */
#include "effects/LineScaleMove.h"

#include "core/Document.h"
#include "core/EntrySelection.h"
#include "core/TextItems.h"
#include "core/UndoRecorder.h"
#include "effects/Stereo3dLine.h"
#include "script/OverrideTags.h"
#include "script/ResetTags.h"

namespace {

// Blanks around the number are accepted; an empty text fails, and Value is then left as it was.
bool ReadNumber(const QString& Text, float& Value)
{
    bool ok = false;
    const double v = Text.trimmed().toDouble(&ok);
    if (ok)
        Value = float(v);
    return ok;
}

// One axis of the size: an existing tag multiplied, else one set in front
// and after every reset; then tags come to 100 % go. Only blocks are read
// and written: the visible text keeps what it spells.
QString ScaleSize(QString T, const QString& Name, float Factor)
{
    if (Factor == 1)
        return T;
    // Taken before a tag is inserted: the inserted one already carries the factor, so multiplying
    // it as well would apply the factor twice.
    const bool scaled = IndexOfInBlocks(T, Name) >= 0;
    if (!scaled) {
        T = SetTag(T, Name, FloatToStrTrim(double(Factor) * 100, 3));
        T = RestoreCmd(T, ExtractTags(T, Name));
    }
    // The name is matched together with the character that ends it, so "\fscx50" doubled to
    // "\fscx100" goes while "\fscx1005" stays.
    const QString full = Name + QStringLiteral("100");
    return MapTagBlocks(T, [&](QString Block) {
        if (scaled)
            Block = ScaleTagValue(Block, Name, Factor, false);
        Block.replace(full + u'\\', QStringLiteral("\\"), Qt::CaseInsensitive);
        Block.replace(full + u'}', QStringLiteral("}"), Qt::CaseInsensitive);
        return Block.replace(QStringLiteral("{}"), QString());
    });
}

// Clips are mapped only as rectangles: the parameters of a drawn clip (an
// optional scale and the drawing) are no coordinates of the frame.
QString MapClips(const QString& T, const LineScaleMove& M)
{
    const QString name = QStringLiteral("\\clip(");
    QString out;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = T.indexOf(name, from);
        // A clip without its closing parenthesis ends the loop, and the tail from the last copied
        // place is then appended unchanged.
        const qsizetype close = at < 0 ? -1 : T.indexOf(u')', at);
        if (close < 0)
            break;
        const QString tag = T.mid(at, close + 1 - at);
        // One part that is no number is enough to keep the clip as it is: "0,0,100,50" is mapped,
        // "1,m 0 0 l 10 0" is not.
        bool rectangle = true;
        for (const QString& p : tag.mid(name.size(), tag.size() - name.size() - 1).split(u','))
            rectangle = rectangle && IsFloatStr(p.trimmed());
        out += T.mid(from, at - from);
        out += rectangle ? TransformTagCoords(tag, QStringLiteral("\\clip"), M.ScaleX, M.ScaleY, M.OffsetX, M.OffsetY, 4)
                         : tag;
        from = close + 1;
    }
    return out + T.mid(from);
}

} // namespace

int ReadLineScaleMove(const LineScaleMoveTexts& Texts, LineScaleMove& M)
{
    const QString* texts[] = {&Texts.XScale, &Texts.YScale, &Texts.XMove, &Texts.YMove};
    // The values are collected here first, so a failure at a later field cannot leave M half
    // filled.
    float v[4] = {};
    for (int i = 0; i < 4; ++i)
        if (!ReadNumber(*texts[i], v[i]))
            return i;
    M.ScaleX = v[0] / 100;
    M.ScaleY = v[1] / 100;
    M.OffsetX = v[2];
    M.OffsetY = v[3];
    return -1;
}

QString LineScaleMoveField(int Index)
{
    switch (Index) {
    case 0:
        return QStringLiteral("横向缩放(%)");
    case 1:
        return QStringLiteral("纵向缩放(%)");
    case 2:
        return QStringLiteral("横向移动");
    default:
        return QStringLiteral("纵向移动");
    }
}

QString ScaleMoveLine(const QString& Text, const LineScaleMove& M, TSinglePoint DefaultPos)
{
    QString T = MoveTagsAfterBreak(Text);
    T = ScaleSize(T, QStringLiteral("\\fscx"), M.ScaleX);
    T = ScaleSize(T, QStringLiteral("\\fscy"), M.ScaleY);
    // False only for a pure move of a line without position or move tag. A line that is scaled but
    // has neither gets no position of its own.
    const bool mapPos = M.ScaleX != 1 || M.ScaleY != 1 || IndexOfInBlocks(T, u"\\pos") >= 0 ||
                        IndexOfInBlocks(T, u"\\move") >= 0;
    // The coordinates of the blocks move; the visible text is text.
    T = MapTagBlocks(T, [&](const QString& Block) {
        // With ScaleX 0.5 and OffsetX 10, an x of 200 becomes 110.
        QString b = mapPos ? TransformTagCoords(Block, QStringLiteral("\\pos"), M.ScaleX, M.ScaleY, M.OffsetX,
                                                M.OffsetY, 0)
                           : Block;
        b = TransformTagCoords(b, QStringLiteral("\\move"), M.ScaleX, M.ScaleY, M.OffsetX, M.OffsetY, 4);
        b = MapClips(b, M);
        return TransformTagCoords(b, QStringLiteral("\\org"), M.ScaleX, M.ScaleY, M.OffsetX, M.OffsetY, 0);
    });
    // The scale is 1 on both axes here, so only the offset counts: a default of (320, 400) moved
    // by (10, -20) gives "{\pos(330,380)}" in front of the line.
    if (!mapPos)
        T = QStringLiteral("{\\pos(") + FloatToStrTrim(double(DefaultPos.X) + M.OffsetX, 3) + u',' +
            FloatToStrTrim(double(DefaultPos.Y) + M.OffsetY, 3) + QStringLiteral(")}") + T;
    return T;
}

QPoint DragDistance(QPoint Down, QPoint Up, bool XLocked, bool YLocked)
{
    return {XLocked ? 0 : Up.x() - Down.x(), YLocked ? 0 : Up.y() - Down.y()};
}

bool ScaleMoveSelectedLines(Document& Doc, UndoRecorder* Undo, const QString& Title, const LineScaleMoveTexts& Texts,
                            TSinglePoint DefaultPos, QString& Error, bool Batch)
{
    LineScaleMove m;
    const int bad = ReadLineScaleMove(Texts, m);
    if (bad >= 0) {
        Error = QStringLiteral("“%1”不是有效的数值，所选行未作改变。").arg(LineScaleMoveField(bad));
        return false;
    }
    EntrySelection& sel = Doc.Selection;
    // An empty selection succeeds without recording an undo step or marking the document changed.
    if (sel.SelCount() == 0)
        return true;
    if (Undo)
        Undo->UndoCommand(Title, kUndoSnapshot, UndoItemKind::Snapshot);
    const int current = sel.ItemIndex();
    const int top = sel.TopIndex();
    // A copy, because Is3dLine takes the index by reference and may change it; current is still
    // needed to restore the list.
    int partner = current;
    const T3dSubtitle currentPair = Is3dLine(Doc, partner, Batch);
    if (currentPair.Is3D)
        Selecte3DLines(Doc, Batch);
    {
        EntryListLock lock(sel);
        for (int i = 0; i < Doc.Count(); ++i) {
            if (!sel.Selected(i))
                continue;
            if (currentPair.Is3D) {
                int other = i;
                const T3dSubtitle pair = Is3dLine(Doc, other, Batch);
                // Sync3DLine carries the change to the partner, so handling both halves would
                // apply it twice: 50 % would end as 25 %.
                if (pair.Is3D && pair.LeftTop != currentPair.LeftTop)
                    continue;
            }
            Sync3DLine(Doc, ScaleMoveLine(Doc.Items().value(i), m, DefaultPos), i, nullptr, Batch);
            sel.SetSelected(i, true);
        }
    }
    // Current entry and scroll place are put back after the lock's scope has closed.
    sel.SetItemIndex(current);
    sel.SetTopIndex(top);
    Doc.ModifySaved = false;
    return true;
}
