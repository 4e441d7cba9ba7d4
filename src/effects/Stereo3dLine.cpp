/*
 * Recognises the two copies of a 3D pair and keeps them in step when one is selected or edited.
 * Is3dLine gathers the entries of one time line, Is3dLineAmong filters them by text, and
 * Compare3dPos decides from the positions of two texts; the document-wide checks, the partner
 * selection and Sync3DLine rest on that judgement. The result describes the line asked about,
 * while its partner comes back through Index. No state is kept between calls, so a pair is judged
 * anew from the current texts.
 */
#include "effects/Stereo3dLine.h"

#include "core/Document.h"
#include "core/TextItems.h"
#include "core/TimeCode.h"
#include "core/UndoRecorder.h"
#include "script/OverrideTags.h"
#include "script/ScriptHead.h"
#include "script/TextPosition.h"

#include <cmath>

// In a 1920 x 1080 script, points at x 470 and 1410 of equal height lie 940 apart, 20 short of
// half the width: side by side, the first one left, Depth 20.
T3dSubtitle Compare3dPos(const QString& Text1, const QString& Text2, int PlayResX, int PlayResY)
{
    T3dSubtitle r;
    r.PlayResX = PlayResX;
    r.PlayResY = PlayResY;
    static const char* const kinds[] = {"\\pos", "\\clip", "\\move", "\\org"};
    QString tag1, tag2;
    for (const char* kind : kinds) {
        const QString name = QString::fromLatin1(kind);
        tag1 = ExtractTag(Text1, name);
        tag2 = ExtractTag(Text2, name);
        if (!tag1.isEmpty() && !tag2.isEmpty())
            break;
        // A tag of the last kind held by Text1 alone would otherwise pass the test below as a
        // shared one.
        tag1.clear();
    }
    if (tag1.isEmpty())
        return r;
    const TSinglePoint p1 = GetTagPoint(tag1);
    const TSinglePoint p2 = GetTagPoint(tag2);
    const double w = PlayResX;
    const double h = PlayResY;
    const double tolerance = w / 30.0;
    const double dx = std::fabs(double(p1.X) - p2.X);
    if (std::fabs(dx - w / 2) <= tolerance && RoundEven(p1.Y) == RoundEven(p2.Y)) {
        r.LeftTop = p2.X > p1.X;
        r.Depth = RoundEven(w / 2 - dx);
        r.Frame = true;
        r.Is3D = true;
    } else if (dx <= tolerance && RoundEven(std::fabs(double(p1.Y) - p2.Y)) == RoundEven(h / 2)) {
        r.LeftTop = p2.Y > p1.Y;
        // Depth is the top copy's x minus the bottom one's, whichever text comes first: top 970
        // and bottom 950 give 20 both ways.
        r.Depth = r.LeftTop ? RoundEven(double(p1.X) - p2.X) : RoundEven(double(p2.X) - p1.X);
        r.Frame = false;
        r.Is3D = true;
    }
    return r;
}

T3dSubtitle Is3dLine(const Document& Doc, int& Index, bool Batch)
{
    const QStringList& texts = Doc.Items();
    const QStringList& times = Doc.TimeList();
    if (Index < 0 || Index >= texts.size() || Index >= times.size())
        return {};
    const QString& timeLine = times[Index];
    if (IndexOfInBlocks(texts[Index], u"\\fsc") < 0 || IsNullTimeLine(timeLine))
        return {};
    const TScriptHead head =
        GetScriptStyleRecord(Doc.ScriptHeadList(), 0, Doc.SubTitleFileProperties.Subtitles, Batch);
    return Is3dLineAmong(texts, Doc.FindTimeLine(timeLine), Index, head.PlayResX, head.PlayResY);
}

T3dSubtitle Is3dLineAmong(const QStringList& Texts, const QList<int>& Same, int& Index, int PlayResX, int PlayResY)
{
    if (Index < 0 || Index >= Texts.size())
        return {};
    const QString s = Texts[Index];
    if (IndexOfInBlocks(s, u"\\fsc") < 0)
        return {};
    const QString plain = TrimCtl(StripTags(s));
    static const QString positions = QStringLiteral("\\pos,\\clip,\\move,\\org");
    for (int c : Same) {
        if (c == Index || c < 0 || c >= Texts.size())
            continue;
        const QString& other = Texts[c];
        // The copies differ in position, so an identical text is no partner.
        if (other.isEmpty() || other == s || TrimCtl(StripTags(other)) != plain)
            continue;
        // Texts of codes only all share the empty plain text, so their remaining tags must match
        // as well.
        if (plain.isEmpty() && !SameTagSets(RemoveTags(s, positions), RemoveTags(other, positions)))
            continue;
        const T3dSubtitle r = Compare3dPos(s, other, PlayResX, PlayResY);
        if (r.Is3D) {
            Index = c;
            return r;
        }
    }
    return {};
}

T3dSubtitle Get3dSubtitleStatus(const Document& Doc, bool Batch)
{
    T3dSubtitle r;
    for (int i = 0; i < qMin(Doc.Count(), 10); ++i) {
        // Is3dLine overwrites its index with the partner's, and the loop counter must not move
        // with it.
        int index = i;
        r = Is3dLine(Doc, index, Batch);
        if (r.Is3D)
            break;
    }
    return r;
}

bool Is3DSubTitle(const Document& Doc, bool Batch)
{
    return Get3dSubtitleStatus(Doc, Batch).Is3D;
}

bool Selecte3DLines(Document& Doc, bool Batch)
{
    if (!Is3DSubTitle(Doc, Batch))
        return false;
    EntrySelection& sel = Doc.Selection;
    const int current = sel.ItemIndex();
    const int top = sel.TopIndex();
    const bool wasUpdating = sel.BrowBoxUpdating();
    sel.BrowBoxBeginUpdate();
    for (int i = 0; i < Doc.Count(); ++i) {
        if (!sel.Selected(i))
            continue;
        int partner = i;
        if (Is3dLine(Doc, partner, Batch).Is3D)
            sel.SetSelected(partner, true);
    }
    sel.SetItemIndex(current);
    sel.SetTopIndex(top);
    // The lock is a flag: a caller's own bracket stays open.
    if (!wasUpdating)
        sel.BrowBoxEndUpdate();
    return true;
}

int Sync3DLine(Document& Doc, const QString& SubText, int LineIndex, UndoRecorder* Undo, bool Batch,
               const QString& UndoTitle)
{
    if (LineIndex < 0 || LineIndex >= Doc.Count())
        return -2;
    QString text = SubText;
    // Line breaks become \N before the trim, so leading ones stay while other leading control
    // characters go.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\\N"));
    qsizetype lead = 0;
    while (lead < text.size() && text.at(lead) <= u' ')
        ++lead;
    text.remove(0, lead);

    int partner = LineIndex;
    // Judged while the old text is still stored: the new one may have lost its \fsc or moved away
    // from where the partner matches it.
    const T3dSubtitle r = Is3dLine(Doc, partner, Batch);
    if (!r.Is3D) {
        if (Undo)
            Undo->UndoCommand(UndoTitle.isEmpty() ? kEditEntryUndoTitle : UndoTitle,
                              Doc.Items().at(LineIndex), UndoItemKind::EntryText);
        Doc.SetItem(LineIndex, text);
        return -1;
    }
    // Two entries change, so a single snapshot taken before the first change covers both.
    if (Undo)
        Undo->UndoCommand(UndoTitle.isEmpty() ? QStringLiteral("编辑3D字幕") : UndoTitle, kUndoSnapshot,
                          UndoItemKind::Snapshot);
    Doc.SetScriptDialog(partner, Doc.ScriptDialogList().at(LineIndex));
    Doc.SetItem(LineIndex, text);
    // The partner's half lies this far from the edited entry's.
    float dx = r.Frame ? float(r.PlayResX) / 2 - float(r.Depth) : -float(r.Depth);
    float dy = r.Frame ? 0.0f : float(r.PlayResY) / 2;
    // With width 1920 and Depth 20 dx is 940: a left copy at 470 puts its partner at 1410, and a
    // right copy at 1410 needs -940 to reach 470.
    if (!r.LeftTop) {
        dx = -dx;
        dy = -dy;
    }
    // Only the codes move: a "\pos(" of the visible text is text.
    const QString shifted = MapTagBlocks(text, [dx, dy](const QString& Block) {
        QString b = TransformTagCoords(Block, QStringLiteral("\\pos"), 1, 1, dx, dy, 0);
        b = TransformTagCoords(b, QStringLiteral("\\move"), 1, 1, dx, dy, 4);
        b = TransformTagCoords(b, QStringLiteral("\\clip"), 1, 1, dx, dy, 4);
        return TransformTagCoords(b, QStringLiteral("\\org"), 1, 1, dx, dy, 0);
    });
    Doc.SetItem(partner, shifted);
    return partner;
}
