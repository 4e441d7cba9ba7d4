#include "commands/bilingual/LanguageOrder.h"

#include "bilingual/DoubleLanguageStatus.h"
#include "core/Document.h"
#include "core/EntrySelection.h"
#include "core/EntryText.h"
#include "core/MsgBox.h"
#include "core/Progress.h"
#include "core/TextItems.h"
#include "core/TimeCode.h"
#include "editor/Editor.h"
#include "effects/Stereo3dLine.h"
#include "script/DialogFields.h"
#include "script/OverrideTags.h"
#include "script/ResetTags.h"

namespace {

const QString kPlaceTags = QStringLiteral("\\pos,\\fad,\\org");
// A 3D line is halved by one of these: the halving is the line's as a whole.
const QString kScaleTags = QStringLiteral("\\fscx,\\fscy");

// Every reset of Text keeps the halving Tags holds, so no line of a 3D text
// is shown at full width.
QString KeepHalving(const QString& Text, const QString& Tags)
{
    // Most lines carry no tags: nothing to look for then.
    if (Tags.isEmpty())
        return Text;
    QString scale = ExtractTags(u'{' + Tags + u'}', kScaleTags);
    const qsizetype second = scale.indexOf(u'\\', 1);
    if (second > 0)
        scale.truncate(second);
    if (scale.isEmpty())
        return Text;
    // A reset that had the halving already keeps one.
    return MapTagBlocks(MergeTagBlocks(RestoreCmd(Text, scale)), [&scale](QString Block) {
        while (Block.contains(scale + scale))
            Block.replace(scale + scale, scale);
        return Block;
    });
}

bool IsScript(const Document& Doc)
{
    return Doc.SubTitleFileProperties.Subtitles == SubtitleKind::Ssa ||
           Doc.SubTitleFileProperties.Subtitles == SubtitleKind::Ass;
}

// The upper and lower parts of one single-entry bilingual text put together
// in the order LanguageID asks for.
QString Reordered(const Document& Doc, int Index, int LanguageID, const TDoubleLanguage& DL, QString Cn,
                  QString Fo, QString& Dialog, bool Batch)
{
    QString tags;
    int partner = Index;
    if (Is3dLine(Doc, partner, Batch).Is3D) {
        // The place and the halving of a 3D line stay with the text,
        // whichever part leads.
        const QString carried = kPlaceTags + u',' + kScaleTags;
        QString& upper = DL.IsChinese ? Cn : Fo;
        tags = ExtractTags(upper, carried);
        upper = RemoveTags(upper, carried);
    }
    if (IsScript(Doc)) {
        const QString cnReset = GetResetStyle(GetResetTagDef(Cn, 0, false));
        const QString foReset = GetResetStyle(GetResetTagDef(Fo, 0, false));
        if (cnReset != foReset) {
            const QString style = GetScriptDialogFiled(Dialog, dfStyle);
            if (!HasResetBlock(Cn))
                Cn = SetResetStyle(Cn, style);
            if (!HasResetBlock(Fo))
                Fo = SetResetStyle(Fo, style);
        }
    }
    const bool chineseFirst = LanguageID == 0 || (LanguageID == 2 && !DL.IsChinese);
    // One allocation for the new text: this runs for every entry.
    const QString& top = chineseFirst ? Cn : Fo;
    const QString& bottom = chineseFirst ? Fo : Cn;
    QString text;
    text.reserve(top.size() + kHardBreak.size() + bottom.size());
    text += top;
    text += kHardBreak;
    text += bottom;
    if (!tags.isEmpty())
        text = MergeTagBlocks(u'{' + tags + u'}' + text);
    if (HasResetInFirstLine(text)) {
        const QString first = GetResetStyle(GetResetTagDef(text, 1, false));
        text = ClearFirstLineResetStyles(text);
        if (StyleExists(Doc, first))
            Dialog = SetScriptDialogFiled(Dialog, first, dfStyle);
    }
    return KeepHalving(MergeTagBlocks(DisposeRcmd(text)), tags);
}

} // namespace

void SetLanguageUp(Editor& Ed, int LanguageID, bool Undo)
{
    Document& doc = Ed.Doc;
    const int n = doc.Count();
    if (n == 0)
        return;
    static const ActionId titles[] = {ActionId::Action_SetCnUp, ActionId::Action_SetEnUp,
                                      ActionId::Action_SwapLanguage};
    const QString title = Ed.Actions.HintOf(titles[qBound(0, LanguageID, 2)]);
    ProgressDisplay* progress = Undo ? Ed.Host().Progress() : nullptr;
    if (progress)
        progress->ShowProgressBar();
    EntrySelection& sel = doc.Selection;
    const int top = sel.TopIndex();
    const int current = sel.ItemIndex();
    const TDoubleLanguage dl = GetDoubleLanguageStatus(doc);
    QStringList texts = doc.Items();
    QStringList dialogs = doc.ScriptDialogList();
    // The two entries of a pair share a time line: with every time line an
    // entry's own, no entry needs to look for its partner.
    const bool shared = doc.TimeLineGroups().size() < n;
    int shown = -1;
    for (int i = 0; i < n; ++i) {
        const int percent = int(qint64(i) * 100 / n);
        if (progress && percent != shown)
            progress->SetPosition(shown = percent);
        texts[i] = MoveTagsAfterBreak(texts[i]);
        QString cn, fo;
        GetBilingualParts(texts[i], dl, cn, fo);
        cn = TrimCtl(cn);
        fo = TrimCtl(fo);
        int partner = i;
        if (shared && IsDoubleLanguageLineD(doc, partner, Ed.Batch())) {
            const bool want = LanguageID == 0 ? !cn.isEmpty() : LanguageID == 1 ? !fo.isEmpty() : true;
            if (!want || i == n - 1 || IsNullTimeLine(doc.TimeList().at(i)))
                continue;
            // The later entry of a pair holds the upper language.
            for (int j : doc.FindTimeLine(doc.TimeList().at(i))) {
                if (j <= i)
                    continue;
                texts.swapItemsAt(i, j);
                dialogs.swapItemsAt(i, j);
                break;
            }
            continue;
        }
        if (cn.isEmpty() || fo.isEmpty())
            continue;
        texts[i] = Reordered(doc, i, LanguageID, dl, cn, fo, dialogs[i], Ed.Batch());
    }
    if (texts != doc.Items() || dialogs != doc.ScriptDialogList()) {
        if (Undo)
            Ed.UndoCommand(title, kUndoSnapshot, UndoItemKind::Snapshot);
        EntryListLock lock(sel);
        doc.SetEntries(texts, doc.TimeList(), dialogs);
        doc.ModifySaved = false;
    }
    sel.SetTopIndex(top);
    sel.SetItemIndex(current);
    sel.SetSelected(current, true);
    if (progress)
        progress->HideProgressBar();
}

int ClearSelLanguage(Editor& Ed, bool ClearChinese)
{
    Document& doc = Ed.Doc;
    EntrySelection& sel = doc.Selection;
    const ActionId action = ClearChinese ? ActionId::Action_ClearSelCn : ActionId::Action_ClearSelEn;
    const QString caption = Ed.Actions.CaptionOf(action);
    const TDoubleLanguage dl = GetDoubleLanguageStatus(doc);
    doc.SearchList.clear();
    ProgressDisplay* progress = Ed.Host().Progress();
    if (progress)
        progress->ShowProgressBar();
    int cleared = 0;
    // The tags carried over, named once for every entry.
    const QStringList placeNames = kPlaceTags.split(u',');
    const QStringList names3d = (kPlaceTags + u',' + kScaleTags).split(u',');
    {
        EntryListLock lock(sel);
        Selecte3DLines(doc, Ed.Batch());
        const int n = doc.Count();
        bool recorded = false;
        int shown = -1;
        for (int k : sel.SelectedIndexes()) {
            const int percent = int(qint64(k) * 100 / n) + 1;
            if (progress && percent != shown)
                progress->SetPosition(shown = percent);
            // A partner written with its entry is done.
            if (!sel.Selected(k))
                continue;
            const QString text = MoveTagsAfterBreak(doc.Items().at(k));
            int probe = k;
            const bool is3d = Is3dLine(doc, probe, Ed.Batch()).Is3D;
            // The line that stays takes the place (and a 3D line's halving)
            // that the cleared one may have held.
            QString keep = ClearChinese ? GetNotChineseSubtitle(text, dl) : GetChineseSubtitle(text, dl);
            if (TrimCtl(keep).isEmpty() || keep == text)
                continue;
            if (!recorded) {
                Ed.UndoCommand(caption, kUndoSnapshot, UndoItemKind::Snapshot);
                recorded = true;
            }
            if (keep.startsWith(QLatin1String("{\\r"))) {
                const QString style = GetResetStyle(keep);
                if (StyleExists(doc, style)) {
                    doc.SetScriptDialog(k, SetScriptDialogFiled(doc.ScriptDialogList().at(k), style, dfStyle));
                    keep = ClearResetStyles(keep);
                }
            }
            QString tags;
            for (const QString& name : is3d ? names3d : placeNames)
                if (ExtractTags(keep, name).isEmpty())
                    tags += ExtractTags(text, name);
            if (!tags.isEmpty())
                keep = MergeTagBlocks(u'{' + tags + u'}' + keep);
            if (is3d)
                keep = KeepHalving(keep, ExtractTags(text, kScaleTags));
            const int partner = Sync3DLine(doc, keep, k, nullptr, Ed.Batch());
            sel.SetSelected(k, false);
            if (partner >= 0)
                sel.SetSelected(partner, false);
            ++cleared;
        }
        if (cleared > 0)
            doc.ModifySaved = false;
    }
    const QString language = ClearChinese ? QStringLiteral("中文") : QStringLiteral("外文");
    QString message;
    if (cleared > 0) {
        message = QStringLiteral("被选区域中有 ") + QString::number(cleared) + QStringLiteral(" 条单条双语字幕中的") +
                  language + QStringLiteral("字幕被清除");
        if (sel.SelCount() > 0)
            message += QStringLiteral("\r\n被选区域中有 ") + QString::number(sel.SelCount()) +
                       QStringLiteral(" 条非单条双语字幕未作处理");
    } else {
        message = QStringLiteral("被选区域中没有单条双语字幕!");
    }
    sel.SetSelected(sel.ItemIndex(), true);
    MsgBox(Ed.Host().MessageOwner(), QStringLiteral("清除") + language + QStringLiteral("字幕"), MB_ICONINFORMATION,
           message);
    if (progress)
        progress->HideProgressBar();
    return cleared;
}
