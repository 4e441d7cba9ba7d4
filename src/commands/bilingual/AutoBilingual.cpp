/*
 * Merges the open document with a subtitle file in another language by matching start times. The
 * other file is read through the normal loader into the document itself, copied out as a
 * SubtitleTrack, and the document is then put back. PairTracks works only on such copies and
 * returns pairs and leftovers. The command writes the pairs to the document, shapes them as the
 * options say, and adds the leftovers at the end, selected.
 */
#include "commands/bilingual/AutoBilingual.h"

#include "commands/bilingual/BilingualForms.h"
#include "commands/bilingual/Calibration.h"
#include "commands/bilingual/LanguageOrder.h"
#include "core/Document.h"
#include "core/EntrySelection.h"
#include "core/MsgBox.h"
#include "core/Progress.h"
#include "core/TimeCode.h"
#include "editor/Editor.h"
#include "editor/FileCommandHost.h"
#include "editor/FileCommands.h"
#include "editor/ShellCommands.h"
#include "formats/SubtitleReader.h"

#include <QList>

#include <cstdlib>
#include <vector>

void SubtitleTrack::Append(const SubtitleTrack& From, int Index)
{
    Append(From.Times.at(Index), From.Dialogs.at(Index), From.Texts.at(Index));
}

// Grows the three lists together; entry i is the same index in each, so they must stay equally
// long.
void SubtitleTrack::Append(const QString& Time, const QString& Dialog, const QString& Text)
{
    Times << Time;
    Dialogs << Dialog;
    Texts << Text;
}

namespace {

QString PairTimeLine(const QString& DocumentTime, const QString& OtherTime, int Rule)
{
    switch (Rule) {
    case 1:
        return OtherTime;
    case 2: {
        const QString both = UnionTimeLine(DocumentTime, OtherTime);
        if (!both.isEmpty())
            return both;
        // Used when the union is empty. 1 s to 2 s and 3 s to 4 s become 1 s to 4 s, gap included.
        // The times are compared as text, which gives time order only while both are written with
        // the same digit widths.
        return qMin(GetStartTime(DocumentTime), GetStartTime(OtherTime)) + kTimeLineArrow +
               qMax(GetEndTime(DocumentTime), GetEndTime(OtherTime));
    }
    case 3:
        return IntersectTimeLine(DocumentTime, OtherTime);
    default:
        return DocumentTime;
    }
}

} // namespace

// Match 0 lets the shorter track drive and Match 1 the longer; with equal counts, or another
// value, the document drives. Each driving entry in turn takes the nearest free candidate, and no
// choice is revised. With DiffTime 500, driving starts 1000 and 1400 and one candidate at 1300,
// the first takes it at distance 300 and the second is left over, though only 100 away.
TrackPairing PairTracks(const SubtitleTrack& Document, const SubtitleTrack& Other, const AutoBilingualOptions& Options)
{
    const bool otherDrives = (Options.Match == 0 && Document.Count() > Other.Count()) ||
                             (Options.Match == 1 && Document.Count() < Other.Count());
    const SubtitleTrack& driving = otherDrives ? Other : Document;
    const SubtitleTrack& candidates = otherDrives ? Document : Other;
    std::vector<int> starts(candidates.Count());
    for (int k = 0; k < candidates.Count(); ++k)
        starts[k] = TimeStrToMs(GetStartTime(candidates.Times.at(k)));
    std::vector<int> remaining(candidates.Count());
    for (int k = 0; k < candidates.Count(); ++k)
        remaining[k] = k;

    TrackPairing result;
    SubtitleTrack leftovers;
    for (int j = 0; j < driving.Count(); ++j) {
        const int start = TimeStrToMs(GetStartTime(driving.Times.at(j)));
        // The value remaining.size() stands for "no partner found".
        std::size_t best = remaining.size();
        int nearest = 0;
        for (std::size_t r = 0; r < remaining.size(); ++r) {
            const int d = std::abs(starts[remaining[r]] - start);
            // The limit is inclusive, and on equal distances the earlier candidate wins, since
            // remaining keeps index order.
            if (d <= Options.DiffTime && (best == remaining.size() || d < nearest)) {
                best = r;
                nearest = d;
            }
        }
        if (best == remaining.size()) {
            leftovers.Append(driving, j);
            continue;
        }
        const int partner = remaining[best];
        remaining.erase(remaining.begin() + std::ptrdiff_t(best));
        // PairTimeLine's rules tell document and other file apart, so the times are sorted back
        // from driving and candidate roles.
        const QString& documentTime = otherDrives ? candidates.Times.at(partner) : driving.Times.at(j);
        const QString& otherTime = otherDrives ? driving.Times.at(j) : candidates.Times.at(partner);
        const QString time = PairTimeLine(documentTime, otherTime, Options.Rule);
        // A pair becomes two neighbouring entries with the same time, the driving one first,
        // whichever language that is.
        result.Paired.Append(time, driving.Dialogs.at(j), driving.Texts.at(j));
        result.Paired.Append(time, candidates.Dialogs.at(partner), candidates.Texts.at(partner));
    }
    for (int k : remaining)
        leftovers.Append(candidates, k);
    // The leftovers of both tracks are mixed here, so they are put in time order together.
    SortTimeList(leftovers.Times, leftovers.Dialogs, leftovers.Texts, QString());
    result.Unmatched = leftovers;
    return result;
}

void Action_AutoBilingualExecute(Editor& Ed)
{
    Document& doc = Ed.Doc;
    OpenDialogQuery query;
    query.Title = QStringLiteral("打开其它语言的字幕文件");
    query.Filter = QStringLiteral("字幕文件|*.srt;*.ssa;*.ass;*.lrc|SRT 字幕文件|*.srt|SSA 字幕文件|*.ssa|ASS 字幕文件|*.ass|"
                                  "LRC 歌词文件|*.lrc|所有文件|*.*");
    query.Mode = OpenDialogMode::Encoding;
    if (!Ed.Files().OpenDialogExecute(query))
        return;

    // The loader reads the other file into the document; the document as it
    // was, every list of it, comes back afterwards.
    EntrySelection& sel = doc.Selection;
    const int top = sel.TopIndex();
    const int current = sel.ItemIndex();
    Document kept;
    kept.AssignFrom(doc);
    const bool read = OpenFileCommand(Ed, query.FileName, 0, omBilingual, query.SelecteCodePage);
    // Must be copied before PutBackDocument, which replaces the lists just loaded.
    const SubtitleTrack other{doc.TimeList(), doc.ScriptDialogList(), doc.Items()};
    const QStringList mergedHead = doc.ScriptHeadList();
    // Done before read is checked, so a failed load also gets the document back.
    PutBackDocument(Ed, kept);
    sel.SetTopIndex(top);
    sel.SetItemIndex(current);
    sel.SetSelected(current, true);
    if (!read)
        return;

    AutoBilingualOptions options;
    if (!Ed.BilingualTools().AutoBilingual(options))
        return;
    const QString hint = Ed.Actions.HintOf(ActionId::Action_AutoBilingual);
    // Taken after both dialogs, so cancelling leaves no undo step, and before the first change.
    Ed.UndoCommand(hint, kUndoSnapshot, UndoItemKind::Snapshot);
    ProgressDisplay* progress = Ed.Host().Progress();
    if (progress)
        progress->ShowProgressBar();
    // The document's entries are copied here because SetEntries below replaces them.
    const SubtitleTrack own{doc.TimeList(), doc.ScriptDialogList(), doc.Items()};
    const TrackPairing pairing = PairTracks(own, other, options);
    int merged = 0;
    {
        EntryListLock lock(sel);
        doc.SetScriptHeadList(mergedHead);
        doc.SetEntries(pairing.Paired.Texts, pairing.Paired.Times, pairing.Paired.Dialogs);
        if (options.OneLine)
            DoubleToSingle(Ed, false);
        SetLanguageUp(Ed, options.CnUp ? 0 : 1, false);
        // Counted after the one-line option has been applied and before the leftovers go in: it is
        // both their insert position and the number reported.
        merged = doc.Count();
        const SubtitleTrack& rest = pairing.Unmatched;
        doc.InsertEntries(merged, rest.Texts, rest.Times, rest.Dialogs);
        sel.ClearListBoxSelect();
        for (int i = merged; i < doc.Count(); ++i)
            sel.SetSelected(i, true);
        sel.SetSelected(sel.ItemIndex(), true);
        doc.ModifySaved = false;
    }
    if (progress)
        progress->HideProgressBar();
    // The language check takes the place of the closing report.
    if (options.CheckDL) {
        CheckDoubleLanguage(Ed, false);
        return;
    }
    QString report = QStringLiteral("　　已成功合成了 ") + QString::number(merged) + QStringLiteral(" 条双语字幕。");
    if (pairing.Unmatched.Count() > 0)
        report += QStringLiteral("还有未能成功合成的 ") + QString::number(pairing.Unmatched.Count()) +
                  QStringLiteral(" 条非双语字幕，在文件最后以所选行标识。");
    MsgBox(Ed.Host().MessageOwner(), hint, MB_ICONINFORMATION, report, IDYES);
}
