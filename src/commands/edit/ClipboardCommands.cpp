#include "commands/edit/ClipboardCommands.h"

#include "core/EntryText.h"
#include "core/MsgBox.h"
#include "core/TimeCode.h"
#include "effects/Stereo3dLine.h"
#include "formats/ClipboardFormat.h"
#include "script/ScriptHead.h"
#include "script/Style.h"
#include "editor/Editor.h"
#include "commands/edit/EntryCommands.h"
#include "editor/FileCommandHost.h"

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
        Text.replace(QStringLiteral("\\r") + a, QStringLiteral("\\r") + b, Qt::CaseInsensitive);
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

    const DocumentServices& services = Ed.ScriptServices;
    const TScriptHead dst =
        GetScriptStyleRecord(doc.ScriptHeadList(), 0, doc.SubTitleFileProperties.Subtitles, Ed.Batch());
    // The source resolution comes with the styles; entries without styles
    // are taken as they are.
    double xScale = 1.0;
    double yScale = 1.0;
    if (!payload.Styles.isEmpty()) {
        const TStyle src = StrToStyle(payload.Styles.first());
        if (src.PlayResX > 1 && src.PlayResY > 1) {
            xScale = double(dst.PlayResX) / src.PlayResX;
            yScale = double(dst.PlayResY) / src.PlayResY;
        }
    }
    QStringList renames;
    if (Mode != PasteMode::TimeLines && services.InsertScriptStyleRecord) {
        for (const QString& line : std::as_const(payload.Styles)) {
            TStyle style = StrToStyle(line);
            if (services.ScaleStyle)
                style = services.ScaleStyle(doc, style, dst.PlayResX, dst.PlayResY);
            renames << services.InsertScriptStyleRecord(doc, style, true, false);
        }
    }

    const int pos = Ins ? current : current + 1;
    const int top = sel.TopIndex();
    const int count = int(payload.Entries.size());
    const bool rescale = (xScale != 1.0 || yScale != 1.0) && services.ScaleSubTitleTags;
    sel.BrowBoxBeginUpdate();
    // Pasted entries go in as one range: one move of the entries after them.
    QStringList texts, times, dialogs;
    if (Mode == PasteMode::Entries) {
        texts.reserve(count);
        times.reserve(count);
        dialogs.reserve(count);
    }
    for (int j = 0; j < count; ++j) {
        ClipboardEntry e = payload.Entries.at(j);
        ApplyRenames(renames, e.Dialog, e.Text);
        if (rescale)
            e.Text = services.ScaleSubTitleTags(doc, e.Text, float(xScale), float(yScale));
        switch (Mode) {
        case PasteMode::Entries:
            texts << e.Text;
            times << e.TimeLine;
            dialogs << e.Dialog;
            break;
        case PasteMode::TimeLines:
            doc.SetTimeLine(pos + j, e.TimeLine);
            break;
        case PasteMode::Texts:
            doc.SetScriptDialog(pos + j, e.Dialog);
            doc.SetItem(pos + j, e.Text);
            break;
        }
    }
    if (Mode == PasteMode::Entries)
        doc.InsertEntries(pos, texts, times, dialogs);
    sel.SetTopIndex(top);
    sel.ClearListBoxSelect();
    for (int i = pos; i < pos + count && i < doc.Count(); ++i)
        sel.SetSelected(i, true);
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
