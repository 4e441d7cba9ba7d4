#include "commands/edit/ClipboardCommands.h"

#include "core/EntryText.h"
#include "core/MsgBox.h"
#include "core/TimeCode.h"
#include "effects/Stereo3dLine.h"
#include "formats/ClipboardFormat.h"
#include "script/OverrideTags.h"
#include "script/ScriptHead.h"
#include "script/Style.h"
#include "editor/Editor.h"
#include "commands/edit/EntryCommands.h"
#include "editor/FileCommandHost.h"

#include <QPointF>

namespace {

// The undo title: the paste command's hint.
QString PasteTitle(const Editor& Ed, PasteMode Mode)
{
    switch (Mode) {
    case PasteMode::TimeLines: return Ed.Actions.HintOf(ActionId::Action_PasteTime);
    case PasteMode::Texts: return Ed.Actions.HintOf(ActionId::Action_PasteText);
    default: return Ed.Actions.HintOf(ActionId::Action_Paste);
    }
}

void ReportUnreadable(Editor& Ed)
{
    MsgBox(Ed.Host().MessageOwner(), QStringLiteral("错误"), MB_ICONERROR, QStringLiteral("剪贴板读取出错！"), IDYES);
}

// The payload from the clipboard; false when there is none or it does not read.
bool ReadPayload(Editor& Ed, ClipboardContent& Payload)
{
    QByteArray bytes;
    if (!Ed.Files().ClipboardPayload(bytes))
        return false;
    if (!ParseClipboardData(DecodeClipboardData(bytes), Payload))
        return false;
    // Every entry must carry a time line the views and the writers can use.
    for (const ClipboardEntry& e : std::as_const(Payload.Entries)) {
        if (e.TimeLine.size() != kBlankTimeLine.size() || !IsSrtTimeLine(e.TimeLine))
            return false;
    }
    return true;
}

// Renames "old,new" pairs of the rename list in one pasted entry.
void ApplyRenames(const QStringList& Renames, QString& Dialog, QString& Text)
{
    for (const QString& pair : Renames) {
        if (pair.isEmpty())
            continue;
        const QString a = pair.section(u',', 0, 0);
        const QString b = pair.section(u',', 1);
        if (a.isEmpty() || a == b)
            continue;
        Dialog.replace(a + u',', b + u',', Qt::CaseInsensitive);
        // Resets stand in blocks: the visible text keeps what it spells.
        Text = MapTagBlocks(Text, [&](QString Block) {
            return Block.replace(QStringLiteral("\\r") + a, QStringLiteral("\\r") + b, Qt::CaseInsensitive);
        });
    }
}

} // namespace

bool CopyToClipboard(Editor& Ed)
{
    Document& doc = Ed.Doc;
    if (doc.Selection.SelCount() == 0)
        return false;
    Selecte3DLines(doc, Ed.Batch());
    QByteArray bytes;
    {
        // Copied entries carry their real styles, not a style previewed on them.
        const TemporaryValuesHidden real(Ed);
        bytes = EncodeClipboardData(MakeClipboardData(doc, Ed.UseEnFontName, Ed.Batch()));
    }
    if (!Ed.Files().SetClipboardPayload(bytes))
        throw ClipboardError(QStringLiteral("剪贴板写入出错！"));
    return true;
}

void CutToClipboard(Editor& Ed)
{
    Selecte3DLines(Ed.Doc, Ed.Batch());
    if (CopyToClipboard(Ed))
        EraseExecute(Ed, ActionId::Action_Cut);
}

namespace {

// The factors from the clipboard's resolution (it comes with the styles) to
// the document's; entries without styles are taken as they are (1, 1).
QPointF PasteScale(const ClipboardContent& Payload, const TScriptHead& Dst)
{
    if (!Payload.Styles.isEmpty()) {
        const TStyle src = StrToStyle(Payload.Styles.first());
        if (src.PlayResX > 1 && src.PlayResY > 1)
            return {double(Dst.PlayResX) / src.PlayResX, double(Dst.PlayResY) / src.PlayResY};
    }
    return {1.0, 1.0};
}

// The clipboard's styles into the document, scaled to it; the renames of
// those whose names were taken.
QStringList PasteStyles(Editor& Ed, const ClipboardContent& Payload, const TScriptHead& Dst)
{
    const DocumentServices& services = Ed.ScriptServices;
    QStringList renames;
    if (!services.InsertScriptStyleRecord)
        return renames;
    for (const QString& line : Payload.Styles) {
        TStyle style = StrToStyle(line);
        if (services.ScaleStyle)
            style = services.ScaleStyle(Ed.Doc, style, Dst.PlayResX, Dst.PlayResY);
        renames << services.InsertScriptStyleRecord(Ed.Doc, style, true, false);
    }
    return renames;
}

// The clipboard's entries (renamed, rescaled) at Pos: inserted, or their
// time lines or texts over the entries there.
void PasteEntries(Editor& Ed, const ClipboardContent& Payload, PasteMode Mode, int Pos, const QStringList& Renames,
                  QPointF Scale)
{
    Document& doc = Ed.Doc;
    const DocumentServices& services = Ed.ScriptServices;
    const int count = int(Payload.Entries.size());
    const bool rescale = (Scale.x() != 1.0 || Scale.y() != 1.0) && services.ScaleSubTitleTags;
    // Pasted entries go in as one range: one move of the entries after them.
    QStringList texts, times, dialogs;
    if (Mode == PasteMode::Entries) {
        texts.reserve(count);
        times.reserve(count);
        dialogs.reserve(count);
    }
    for (int j = 0; j < count; ++j) {
        ClipboardEntry e = Payload.Entries.at(j);
        ApplyRenames(Renames, e.Dialog, e.Text);
        if (rescale)
            e.Text = services.ScaleSubTitleTags(doc, e.Text, float(Scale.x()), float(Scale.y()));
        switch (Mode) {
        case PasteMode::Entries:
            texts << e.Text;
            times << e.TimeLine;
            dialogs << e.Dialog;
            break;
        case PasteMode::TimeLines:
            doc.SetTimeLine(Pos + j, e.TimeLine);
            break;
        case PasteMode::Texts:
            doc.SetScriptDialog(Pos + j, e.Dialog);
            doc.SetItem(Pos + j, e.Text);
            break;
        }
    }
    if (Mode == PasteMode::Entries)
        doc.InsertEntries(Pos, texts, times, dialogs);
}

} // namespace

void PasteFromClipboard(Editor& Ed, PasteMode Mode, bool Ins)
{
    Document& doc = Ed.Doc;
    EntrySelection& sel = doc.Selection;
    const int current = sel.ItemIndex();
    if (current < 0 || current >= doc.Count())
        return;
    ClipboardContent payload;
    if (!ReadPayload(Ed, payload)) {
        ReportUnreadable(Ed);
        return;
    }
    if (payload.Entries.isEmpty())
        return;
    Ed.UndoCommand(PasteTitle(Ed, Mode), kUndoSnapshot, UndoItemKind::Snapshot);

    const TScriptHead dst =
        GetScriptStyleRecord(doc.ScriptHeadList(), 0, doc.SubTitleFileProperties.Subtitles, Ed.Batch());
    const QPointF scale = PasteScale(payload, dst);
    const QStringList renames = Mode != PasteMode::TimeLines ? PasteStyles(Ed, payload, dst) : QStringList();
    const int pos = Ins ? current : current + 1;
    const int top = sel.TopIndex();
    const int count = int(payload.Entries.size());
    sel.BrowBoxBeginUpdate();
    PasteEntries(Ed, payload, Mode, pos, renames, scale);
    sel.SetTopIndex(top);
    sel.ClearListBoxSelect();
    sel.SetSelectedRange(pos, pos + count - 1, true);
    sel.SetItemIndex(pos);
    sel.BrowBoxEndUpdate();
    doc.ModifySaved = false;
}

void RegisterClipboardCommands(Editor& Ed)
{
    ActionTable& t = Ed.Actions;
    const auto selection = [&Ed](Action& A) { A.Enabled = Ed.Doc.Selection.SelCount() > 0; };
    const auto clipboard = [&Ed](Action& A) {
        A.Enabled = Ed.Files().ClipboardHasPayload();
    };
    t.Bind(ActionId::Action_Copy, [&Ed] { CopyToClipboard(Ed); }, selection);
    t.Bind(ActionId::Action_Cut, [&Ed] { CutToClipboard(Ed); }, selection);
    t.Bind(ActionId::Action_Paste, [&Ed] { PasteFromClipboard(Ed, PasteMode::Entries); }, clipboard);
    t.Bind(ActionId::Action_PasteTime, [&Ed] { PasteFromClipboard(Ed, PasteMode::TimeLines); }, clipboard);
    t.Bind(ActionId::Action_PasteText, [&Ed] { PasteFromClipboard(Ed, PasteMode::Texts); }, clipboard);
}
