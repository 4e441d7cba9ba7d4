/*
 * Converts between flat and 3D subtitles by doubling the entry list, so that with n entries the
 * halves of a pair lie at i and n + i, or by folding such pairs back into single entries.
 * Open3DSub builds a state value which the dialog, or a batch run directly, hands on to
 * Finish3DSub. There Changed3D and ChangedF choose between a depth edit in place and a full
 * remake. A remake first flattens or merges the document, then calls Make3D, which expects flat
 * entries.
 */
#include "commands/bilingual/Stereo3dCommands.h"

#include "commands/bilingual/BilingualForms.h"
#include "core/Document.h"
#include "core/EntrySelection.h"
#include "core/MsgBox.h"
#include "core/Progress.h"
#include "core/RegistryRoutines.h"
#include "core/TextItems.h"
#include "core/WindowRoutines.h"
#include "editor/Editor.h"
#include "editor/PlayerControl.h"
#include "editor/TimingToolHost.h"
#include "effects/Stereo3dConvert.h"
#include "platform/Registry.h"
#include "script/OverrideTags.h"
#include "script/ScriptHead.h"
#include "script/TextPosition.h"

namespace {

const QString kMake = QStringLiteral("生成3D字幕");
const QString k2D = QStringLiteral("还原为2D字幕");

// The value name ends in the context's ActionNumber, so the format is remembered separately for
// each number. Open3DSub reads and Finish3DSub writes the same name.
QString FormatName(const Editor& Ed)
{
    return QStringLiteral("Array") + Ed.BatchCtx.ActionNumber;
}

TScriptHead HeadOf(const Editor& Ed)
{
    return GetScriptStyleRecord(Ed.Doc.ScriptHeadList(), 0, Ed.Doc.SubTitleFileProperties.Subtitles, Ed.Batch());
}

// Text that does not read as a number gives Default: 2 when a 3D document is made, the present
// depth when only the depth is edited.
int DepthOf(const QString& Text, int Default)
{
    int v = Default;
    return TryStrToIntRound(Text, v) ? v : Default;
}

// Every entry doubled: the first copies become the left/top halves, the
// others the right/bottom halves. The document takes the new lists in one
// step; the other-event lines after the last entry stay after the copies.
void Make3D(Editor& Ed, const Stereo3dDialogState& S, int FormatItem, const QString& DepthText)
{
    Document& doc = Ed.Doc;
    T3dSubtitle sub3D = S.Sub3D;
    sub3D.Depth = DepthOf(DepthText, 2);
    // Item 0 stands for Frame true and item 1 for Frame false; the other functions use the same
    // mapping.
    sub3D.Frame = FormatItem == 0;
    EntrySelection& sel = doc.Selection;
    // Still valid after the doubling, because the first copies keep the indices of the entries
    // they came from.
    const int current = sel.ItemIndex();
    EntryListLock lock(sel);
    const int n = doc.Count();
    // Copies (shared): the window turns while the progress bar moves.
    const QStringList flat = doc.Items();
    const QStringList times = doc.TimeList();
    const QStringList dialogs = doc.ScriptDialogList();
    // Each entry's lines are copied while they are at hand.
    QStringList texts(2 * qsizetype(n)), times2(2 * qsizetype(n)), dialogs2(2 * qsizetype(n));
    Stereo3dCopies copies(doc.ScriptHeadList(), S.W, S.H, sub3D);
    int shown = -1;
    for (int i = 0; i < n; ++i) {
        // With n = 3, entry 1 fills slots 1 and 4, and both take its time line and dialogue
        // fields.
        copies.Make(flat[i], dialogs[i], texts[i], texts[n + i]);
        times2[i] = times2[n + i] = times[i];
        dialogs2[i] = dialogs2[n + i] = dialogs[i];
        // The product is taken in 64 bits because i * 100 would overflow an int for very long
        // lists. The bar is touched only when the whole percent changes.
        if (const int percent = int(qint64(i) * 100 / n); percent != shown) {
            shown = percent;
            SetProgress(Ed.Host().Progress(), percent);
        }
    }
    // Places before n keep their entry; those at or past n move behind the copies. With n = 3,
    // place 1 stays and place 3 becomes 6.
    QList<int> places = doc.OtherEventsPlaces();
    for (int& p : places) {
        if (p >= n)
            p += n;
    }
    const QStringList others = doc.OtherEventsList();
    doc.SetEntries(texts, times2, dialogs2);
    doc.SetOtherEventsList(others, places);
    doc.ModifySaved = false;
    SetProgress(Ed.Host().Progress(), 100);
    sel.ClearListBoxSelect();
    sel.SetItemIndex(current);
    sel.SetSelected(current, true);
    Ed.Player().SubTitleBrowListBoxDblClick();
}

} // namespace

QString Stereo3dKey()
{
    return QString::fromLatin1(DialogsParameterKey) + QStringLiteral("3DSub");
}

// Multiplying before the integer division keeps the steps fine: W = 1920 gives -45 to 45 in fives,
// and W = 720 turns 2 into 3 (3.75 cut). Item k holds the depth for k - 9. A W below 384 yields
// repeated values.
QStringList Stereo3dDepthItems(int W)
{
    QStringList items;
    for (int v = -9; v <= 9; ++v)
        items << QString::number(v * W / 384);
    return items;
}

Stereo3dDialogState Open3DSub(Editor& Ed)
{
    Stereo3dDialogState s;
    s.SetDefaults = Ed.BatchCtx.ActionSender == BatchSender::Option;
    s.Sub3D = Get3dSubtitleStatus(Ed.Doc, Ed.Batch());
    // A stored value outside 0..1 is clamped. It survives to the dialog only for a flat document
    // opened interactively; the other cases overwrite it below.
    s.FormatItem = qBound(0, RegReadInt(Stereo3dKey(), FormatName(Ed), 0), 1);
    // The setting counts from -9 to 9, the list from 0 to 18, so 0 selects item 9.
    const int depthItem = qBound(0, Ed.Settings.BatchDepthIndex + 9, 18);
    if (s.SetDefaults) {
        // Defaults belong to no document, so the width 384 is used, which leaves the depths
        // unscaled.
        s.DepthItems = Stereo3dDepthItems(384);
        s.DepthItem = depthItem;
        s.FormatItem = Ed.Settings.BatchFrame ? 0 : 1;
    } else {
        const TScriptHead head = HeadOf(Ed);
        s.W = head.PlayResX;
        s.H = head.PlayResY;
        s.DepthItems = Stereo3dDepthItems(s.W);
        // A 3D document shows its own depth as text, since that number need not be one of the
        // list's items.
        if (s.Sub3D.Is3D && !Ed.Batch())
            s.DepthText = QString::number(s.Sub3D.Depth);
        else
            s.DepthItem = depthItem;
    }
    // With W = 1920 and a stored index of 2, item 11 is chosen and the text becomes "10".
    if (s.DepthItem >= 0)
        s.DepthText = s.DepthItems.value(s.DepthItem);
    s.Editing = s.Sub3D.Is3D && !s.SetDefaults;
    if (s.Editing) {
        s.Caption = QStringLiteral("3D电影字幕编辑");
        s.MsgCaption = QStringLiteral("编辑3D字幕");
        s.MsgText = QStringLiteral("当前3D字幕已重新编辑完成！");
        s.FormatItem = (Ed.Batch() ? Ed.Settings.BatchFrame : s.Sub3D.Frame) ? 0 : 1;
    } else {
        s.Caption = QStringLiteral("3D电影字幕生成");
        s.MsgCaption = QStringLiteral("制作3D字幕");
        s.MsgText = QStringLiteral("当前字幕已制作成为3D字幕文件！");
        // A batch step makes the format of the batch defaults.
        if (Ed.Batch())
            s.FormatItem = Ed.Settings.BatchFrame ? 0 : 1;
    }
    return s;
}

bool Changed3D(const Stereo3dDialogState& S, int FormatItem)
{
    return !(S.Sub3D.Is3D && (FormatItem == 0) == S.Sub3D.Frame);
}

// The comparison is by text, so "05" counts as a change from 5. A flat document has no depth to
// differ from and gives false unless defaults are being set.
bool ChangedF(const Stereo3dDialogState& S, const QString& DepthText)
{
    return (S.Sub3D.Is3D && DepthText != QString::number(S.Sub3D.Depth)) || S.SetDefaults;
}

int Stereo3dOk(Editor& Ed, const Stereo3dDialogState& S, int FormatItem, const QString& DepthText, int DepthIndex)
{
    if (Changed3D(S, FormatItem))
        Ed.Settings.BatchFrame = FormatItem == 0;
    // The reverse of the shift in Open3DSub: item 11 is stored as 2. A negative DepthIndex leaves
    // the setting alone.
    if (ChangedF(S, DepthText) && DepthIndex >= 0)
        Ed.Settings.BatchDepthIndex = DepthIndex - 9;
    return S.SetDefaults ? 2 : 1;
}

void Finish3DSub(Editor& Ed, const Stereo3dDialogState& S, int Ret, int FormatItem, const QString& DepthText)
{
    if (Ret == 1) {
        const bool changed3D = Changed3D(S, FormatItem);
        QString title = QStringLiteral("改变3D字幕格式");
        if (ChangedF(S, DepthText)) {
            if (changed3D) {
                title = QStringLiteral("改变3D字幕格式及景深");
            } else {
                // Same format, new depth: the pairs stay and only their depth is rewritten, so no
                // conversion follows.
                Ed.UndoCommand(QStringLiteral("改变3D字幕景深"), kUndoSnapshot, UndoItemKind::Snapshot);
                Set3DSubTitleDepth(Ed.Doc, DepthOf(DepthText, S.Sub3D.Depth), Ed.Batch());
                Ed.Doc.ModifySaved = false;
                MsgBox(Ed.Host().MessageOwner(), QStringLiteral("3D字幕编辑"), MB_OK,
                       QStringLiteral("当前3D字幕的景深已设置为：") + DepthText);
            }
        }
        if (changed3D) {
            ShowProgress(Ed.Host().Progress());
            if (S.Sub3D.Is3D) {
                Ed.UndoCommand(title, kUndoSnapshot, UndoItemKind::Snapshot);
                // The snapshot above must come first. With undo then shut, the step that
                // Action_2DSubExecute asks for is not added, and one undo covers both flattening
                // and doubling.
                Ed.Undo.CanUndo = false;
                Action_2DSubExecute(Ed, true);
            } else {
                Ed.UndoCommand(kMake, kUndoSnapshot, UndoItemKind::Snapshot);
                Ed.Undo.CanUndo = false;
                DoubleToSingle(Ed, false);
            }
            // Both branches leave flat single entries here; doubling a document that is still 3D
            // would give four copies of each.
            Make3D(Ed, S, FormatItem, DepthText);
            Registry reg;
            if (reg.OpenKey(Stereo3dKey(), true))
                reg.WriteInteger(FormatName(Ed), FormatItem);
            MsgBox(Ed.Host().MessageOwner(), S.MsgCaption, MB_ICONWARNING, S.MsgText);
        }
    }
    // Reached for any Ret, so a cancelled dialog also clears the UndoEOF set by
    // Action_3DSubExecute.
    HideProgress(Ed.Host().Progress());
    Ed.Undo.CanUndo = true;
    Ed.Undo.UndoEOF = -1;
}

QStringList GetScreenPos(Editor& Ed)
{
    // value() turns an index outside the list into an empty text instead of failing.
    const TSinglePoint p = GetTextPos(Ed.Doc.Items().value(Ed.Doc.Selection.ItemIndex()));
    TCoordinate& c = Ed.Player().Pick.ModifyCoor;
    c.X = p.X;
    c.Y = p.Y;
    c.LineX = false;
    c.LineY = false;
    return {FloatToStrTrim(p.X, 3), FloatToStrTrim(p.Y, 3)};
}

bool Apply3DPos(Editor& Ed, const Stereo3dDialogState& S, int FormatItem, const QString& DepthText,
                const QString& X, const QString& Y)
{
    // With a conversion pending, the pair would be rebuilt anyway, so no move is made.
    if (Changed3D(S, FormatItem) || ChangedF(S, DepthText))
        return false;
    Document& doc = Ed.Doc;
    const int i = doc.Selection.ItemIndex();
    if (i < 0 || i >= doc.Count())
        return false;
    const QString pos = QStringLiteral("\\pos");
    const QString old = ExtractTags(doc.Items()[i], pos);
    const QString point = u'(' + X + u',' + Y + u')';
    const QString moved = pos + point;
    const QString t = SetTag(doc.Items()[i], pos, point);
    // Is3dLine takes p as the entry to look at and leaves the partner's index in it.
    int p = i;
    if (!Is3dLine(doc, p, Ed.Batch()).Is3D)
        return false;
    // Recorded only after the last refusal, so a false result leaves no undo step behind.
    Ed.UndoCommand(QStringLiteral("改变3D字幕位置"), kUndoSnapshot, UndoItemKind::Snapshot);
    // Read before the sync and again after it: the two values tell which partner position was
    // replaced by which.
    const QString oldP = ExtractTags(doc.Items()[p], pos);
    Sync3DLine(doc, t, i, nullptr, Ed.Batch());
    const QString movedP = ExtractTags(doc.Items()[p], pos);
    // Every line that stood where the pair stood moves with it (a film's
    // lines mostly share one place); only codes change, never shown text.
    QStringList texts = doc.Items();
    for (QString& text : texts) {
        text = MapTagBlocks(text, [&](QString Block) {
            // An entry may have no \pos; an empty search string would match everywhere and insert
            // the new tag throughout the block.
            if (!old.isEmpty())
                Block.replace(old, moved, Qt::CaseInsensitive);
            if (!oldP.isEmpty())
                Block.replace(oldP, movedP, Qt::CaseInsensitive);
            return Block;
        });
    }
    doc.ChangeLines(EntryList::Text, texts);
    doc.ModifySaved = false;
    return true;
}

void Action_3DSubExecute(Editor& Ed)
{
    BatchContext& c = Ed.BatchCtx;
    // The request is used up here: the flag is cleared and nothing is opened or converted.
    if (c.SaveBatchCmd) {
        c.SaveBatchCmd = false;
        return;
    }
    const Stereo3dDialogState s = Open3DSub(Ed);
    Ed.Undo.UndoEOF = int(Ed.Undo.UndoStackList.size());
    // A batch step shows nothing: the stored defaults are the answer.
    if (Ed.Batch()) {
        Finish3DSub(Ed, s, 1, s.FormatItem, s.DepthText);
        return;
    }
    Editor* ed = &Ed;
    // The state is captured by value, so the callback needs nothing from this call; the Editor
    // must outlive the dialog.
    Ed.TimingTools().Stereo3dDialog(s, [ed, s](int Ret, int FormatItem, const QString& DepthText) {
        Finish3DSub(*ed, s, Ret, FormatItem, DepthText);
    });
}

void Action_2DSubExecute(Editor& Ed, bool From3DSub)
{
    Document& doc = Ed.Doc;
    QObject* owner = Ed.Host().MessageOwner();
    if (!Get3dSubtitleStatus(doc, Ed.Batch()).Is3D) {
        MsgBox(owner, k2D, MB_ICONWARNING, QStringLiteral("当前字幕不是3D字幕文件！"));
        return;
    }
    Ed.UndoCommand(Ed.Actions.CaptionOf(ActionId::Action_2DSub), kUndoSnapshot, UndoItemKind::Snapshot);
    ShowProgress(Ed.Host().Progress());
    EntrySelection& sel = doc.Selection;
    const int current = sel.ItemIndex();
    {
        EntryListLock lock(sel);
        const TScriptHead head = HeadOf(Ed);
        const int n = doc.Count();
        // Each pair keeps its earlier entry, made flat; the partners go. An
        // entry without a partner is a flat line already and stays as it is.
        QList<bool> partner(n, false);
        QStringList texts = doc.Items();
        // For six entries paired 0-3, 1-4 and 2-5, the first three are flattened and mark 3, 4 and
        // 5, which the loop then skips.
        for (int i = 0; i < n; ++i) {
            if (partner[i])
                continue;
            int p = i;
            const T3dSubtitle r = Is3dLine(doc, p, Ed.Batch());
            if (!r.Is3D)
                continue;
            // Results gather in a copy and are written back after the loop, so later lookups still
            // compare the 3D texts.
            texts[i] = SubTitle3DTo2D(doc, i, head.PlayResX, head.PlayResY, r);
            partner[p] = true;
            SetProgress(Ed.Host().Progress(), int(qint64(i) * 100 / n));
        }
        // The texts go in before the deletion, while their indices still match the full list.
        doc.SetItems(texts);
        QList<int> gone;
        for (int i = 0; i < n; ++i)
            if (partner[i])
                gone << i;
        doc.SearchList.clear();
        doc.DeleteEntriesAt(gone);
        sel.ClearListBoxSelect();
        // The list has shrunk: with current 4 and three entries left, the selection lands on 2.
        sel.SetItemIndex(qMin(current, doc.Count() - 1));
        sel.SetSelected(sel.ItemIndex(), true);
    }
    doc.ModifySaved = false;
    SetProgress(Ed.Host().Progress(), 100);
    if (!From3DSub)
        MsgBox(owner, k2D, MB_ICONWARNING, QStringLiteral("当前字幕已还原为2D字幕文件！"));
    HideProgress(Ed.Host().Progress());
}

void Action_3DSubUpdate(const Editor& Ed, Action& A)
{
    const SubtitleKind kind = Ed.Doc.SubTitleFileProperties.Subtitles;
    const bool scripted = kind == SubtitleKind::Srt || kind == SubtitleKind::Ssa || kind == SubtitleKind::Ass;
    // Setting defaults needs no document, so a blank one does not disable the command then.
    A.Enabled = scripted && (!Ed.IsBlankDocument() || Ed.BatchCtx.ActionSender == BatchSender::Option || Ed.Batch());
}

// Whether the document is 3D is not tested here; Action_2DSubExecute checks and reports it.
void Action_2DSubUpdate(const Editor& Ed, Action& A)
{
    A.Enabled = !Ed.IsBlankDocument() || Ed.Batch();
}

void RegisterStereo3dCommands(Editor& Ed)
{
    ActionTable& t = Ed.Actions;
    t.Bind(ActionId::Action_3DSub, [&Ed] { Action_3DSubExecute(Ed); },
           [&Ed](Action& A) { Action_3DSubUpdate(Ed, A); });
    t.Bind(ActionId::Action_2DSub, [&Ed] { Action_2DSubExecute(Ed); },
           [&Ed](Action& A) { Action_2DSubUpdate(Ed, A); });
}
