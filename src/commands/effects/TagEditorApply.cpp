/*
 * Writes tag code into subtitle text, for a character range of one text or for the selected
 * entries. ApplyCodeToSelectedEntries takes one snapshot, then passes entries through
 * ApplyCodeToEntryText, sets the position, adds karaoke and hands the result to Sync3DLine. An
 * entry is rebuilt as a whole, or split into its Chinese and other part, of which one takes the
 * code before both are joined again. Both text functions carry over karaoke tags, "\t" and tags
 * that no style field holds, while the new code replaces the style tags.
 */
#include "commands/effects/TagEditorApply.h"

#include "bilingual/DoubleLanguageStatus.h"
#include "core/EntrySelection.h"
#include "core/Progress.h"
#include "core/TextItems.h"
#include "editor/Editor.h"
#include "effects/Stereo3dLine.h"
#include "script/EffectiveStyle.h"
#include "script/OverrideTags.h"
#include "script/ResetTags.h"

namespace {

const QString kKaraokeNames = QStringLiteral("\\kt,\\k,\\kf,\\ko");

// The tag names of S that no style field holds, as a comma list.
QString OtherCmdOf(const QString& S)
{
    return ApplyViewTags(TStyle(), S, false).OtherCmd;
}

// Kept := the first block of S without the style tags, its reset R taken out.
QString KeptOf(const QString& S, const QString& R)
{
    QString kept = KeepTags(S, OtherCmdOf(S) + QStringLiteral("\\t,\\r,\\K,") + kKaraokeNames, true);
    // The caller decides whether R goes back in front of the part, so it must not stay in the kept
    // text as well.
    if (!R.isEmpty())
        kept = SetTag(kept, QStringLiteral("\\r") + GetResetStyle(R), QString());
    return kept;
}

} // namespace

TextRangeCode ApplyCodeToTextRange(const QString& Text0, int Start, int Length, QString Prefix, QString Suffix)
{
    QString text = Text0;
    const QString sel = text.mid(Start, Length);
    const QString kept = KeepTags(sel, OtherCmdOf(sel) + QStringLiteral("\\t,") + kKaraokeNames, false);
    int start = Start;
    // A "\pos" of the range's blocks (of the whole text: the range may cut
    // one); the visible text holds none.
    const qsizetype pos = IndexOfInBlocks(text, u"\\pos", Start);
    // The 4 is the length of "\pos". For a range from 10 to 30, a tag at 26 lies inside, while one
    // at 27 is cut and counts as outside.
    const bool selPos = pos >= 0 && pos + 4 <= qsizetype(Start) + Length;
    // A position holds for the whole line, so it is set on the text itself and not in the middle
    // at the range.
    if (Prefix.contains(QStringLiteral("\\pos")) && !selPos) {
        const QString value = ExtractTags(Prefix, QStringLiteral("\\pos")).mid(4);
        Prefix = RemoveTags(Prefix, QStringLiteral("\\pos"));
        // With the position gone the prefix changes nothing more, so there is nothing for the
        // suffix to end.
        if (Prefix.trimmed().isEmpty())
            Suffix.clear();
        const QChar mark(0x0001);
        // SetTag may add or remove characters before the range. The mark travels with the text: 13
        // characters added in front move start from 5 to 18.
        text.insert(start, mark);
        text = SetTag(text, QStringLiteral("\\pos"), value);
        start = int(text.indexOf(mark));
        text.remove(start, 1);
    }
    // At the end of the text nothing follows that would need the old look back, so the suffix is
    // left out.
    const bool beforeEnd = start + Length < text.size();
    const QString code = Prefix + kept + (beforeEnd ? Suffix : QString());
    return {text.left(start) + code + text.mid(start + Length), start, int(code.size())};
}

QString ApplyCodeToEntryText(const QString& T, const EntryCode& Code)
{
    if (Code.Range == EntryCodeRange::Whole) {
        // The new codes take the place of a reset that starts the line only;
        // a reset further on changes the look from there and stays.
        const QString kept = KeptOf(T, QString());
        // The length of the leading block with its braces, 6 for "{\k20}La". Without a closing
        // brace indexOf gives -1, and the sum is 0.
        const qsizetype firstBlock = kept.startsWith(u'{') ? kept.indexOf(u'}') + 1 : 0;
        const QString r = GetFirstResetTagBefore(T, int(T.startsWith(u'{') ? T.indexOf(u'}') + 1 : 0), false);
        const QString head = r.isEmpty() ? kept.left(firstBlock)
                                         : SetTag(kept.left(firstBlock), QStringLiteral("\\r") + GetResetStyle(r), QString());
        return DedupTags(Code.Prefix + head + kept.mid(firstBlock) + Code.Suffix);
    }
    if (T.trimmed().isEmpty())
        return QString();
    QString c = GetChineseSubtitle(T, Code.DL).trimmed();
    QString f = GetNotChineseSubtitle(T, Code.DL).trimmed();
    if (Code.Range == EntryCodeRange::Chinese) {
        QString r = GetFirstResetTagBefore(c, int(c.size()), false);
        // A part without a reset gets one at its end, so that the new code does not run on into
        // the other part.
        const QString suffix = r.isEmpty() ? QStringLiteral("{\\r}") : QString();
        const QString kept = KeptOf(c, r);
        // The part that comes first starts the line and needs no reset in front; as the second
        // part it keeps its own.
        if (Code.DL.IsChinese)
            r.clear();
        c = TidyTagBlocks(r + Code.Prefix + kept + suffix, !Code.DL.IsChinese);
        // A part left with tags but no visible text is dropped.
        if (StripTags(c).isEmpty())
            c.clear();
    } else {
        QString r = GetFirstResetTagBefore(f, int(f.size()), false);
        const QString suffix = r.isEmpty() ? QStringLiteral("{\\r}") : QString();
        const QString kept = KeptOf(f, r);
        if (!Code.DL.IsChinese)
            r.clear();
        f = DedupTags(r + Code.Prefix + kept + suffix);
        if (StripTags(f).isEmpty())
            f.clear();
    }
    QString upper = Code.DL.IsChinese ? c : f;
    const QString lower = Code.DL.IsChinese ? f : c;
    // The closing reset of the upper part is superfluous when nothing follows or when the lower
    // part opens with its own.
    if (lower.isEmpty() || lower.startsWith(QStringLiteral("{\\r")))
        upper = RemoveTagFromLastBlock(upper, QStringLiteral("\\r"));
    // Trimming removes the line break left over when one part is empty; only then does the break
    // become the subtitle's own.
    QString joined = (upper + QStringLiteral("\r\n") + lower).trimmed();
    return joined.replace(QStringLiteral("\r\n"), kHardBreak);
}

bool ApplyCodeToSelectedEntries(Editor& Ed, const EntryCode& Code, const QString& Title, const QString& PositionX,
                                const QString& PositionY, bool WholeLineKaraoke)
{
    Document& doc = Ed.Doc;
    EntrySelection& sel = doc.Selection;
    if (sel.SelCount() == 0)
        return false;
    EntryCode code = Code;
    code.Prefix = RemoveTags(code.Prefix, QStringLiteral("\\K")).trimmed();
    Ed.UndoCommand(Title, kUndoSnapshot, UndoItemKind::Snapshot);
    const int current = sel.ItemIndex();
    const int top = sel.TopIndex();
    // Is3dLine gets a copy, so current still holds the row to restore at the end.
    int partner = current;
    const T3dSubtitle currentPair = Is3dLine(doc, partner, Ed.Batch());
    if (currentPair.Is3D)
        Selecte3DLines(doc, Ed.Batch());
    // Dropping the 4 characters of the tag name turns "\pos(10,20)" into "(10,20)".
    const QString position = ExtractTags(code.Prefix, QStringLiteral("\\pos")).mid(4);
    bool userPosition = !PositionX.isEmpty() && !PositionY.isEmpty();
    ProgressDisplay* progress = Ed.Host().Progress();
    if (progress)
        progress->ShowProgressBar();
    {
        EntryListLock lock(sel);
        const int count = doc.Count();
        for (int i = 0; i < count; ++i) {
            if (!sel.Selected(i))
                continue;
            if (currentPair.Is3D) {
                int other = i;
                const T3dSubtitle pair = Is3dLine(doc, other, Ed.Batch());
                // In a 3D pair only lines on the same side as the current one are rebuilt here.
                if (pair.Is3D && pair.LeftTop != currentPair.LeftTop)
                    continue;
            }
            QString t = MoveTagsAfterBreak(doc.Items().value(i));
            if (progress)
                progress->SetPosition((i + 1) * 100 / count);
            if (userPosition) {
                // The first entry keeps its codes and only takes the position.
                t = SetTag(t, QStringLiteral("\\pos"), u'(' + PositionX + u',' + PositionY + u')');
                userPosition = false;
            } else {
                const QString rebuilt = ApplyCodeToEntryText(t, code);
                // ApplyCodeToEntryText returns nothing for a blank entry in part mode; the entry
                // is left as it is.
                if (code.Range != EntryCodeRange::Whole && t.trimmed().isEmpty())
                    continue;
                t = rebuilt;
            }
            // This runs after the typed position was set, so a "\pos" in the code wins on the
            // first entry too. The old tag is removed first, so one remains.
            if (!position.isEmpty())
                t = SetTag(RemoveTags(t, QStringLiteral("\\pos")), QStringLiteral("\\pos"), position);
            if (WholeLineKaraoke)
                t = GetKalaOkCmdStr(t, doc.TimeList().value(i));
            // A part put back beside the other: its resets tidied.
            if (code.Range != EntryCodeRange::Whole)
                t = DisposeRcmd(t);
            Sync3DLine(doc, t, i, nullptr, Ed.Batch());
            sel.SetSelected(i, true);
        }
    }
    sel.SetItemIndex(current);
    sel.SetTopIndex(top);
    doc.ModifySaved = false;
    if (progress)
        progress->HideProgressBar();
    return true;
}
