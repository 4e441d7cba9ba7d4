/*
 * Edits the head values of an SSA or ASS document and rescales its styles and override tags to the
 * new resolution. Values travel from the head into ScriptEditParams, through the dialog or a
 * stored batch step, and back into the head in ApplyScriptEdit. Action_ScriptEditExecute chooses
 * the route by batch mode: recording a step and setting its defaults leave the document alone,
 * while the interactive and batch routes end in ApplyScriptEdit. That function tests the
 * resolution first and records the undo step before it writes anything.
 */
#include "commands/script/ScriptEditCommand.h"

#include "core/MsgBox.h"
#include "core/TextItems.h"
#include "script/ScriptScaling.h"
#include "commands/script/StyleEditor.h"
#include "editor/DialogFieldPanel.h"
#include "editor/Editor.h"
#include "editor/PlayerControl.h"
#include "editor/ScriptToolHost.h"

// Ties each stored name to its member. A new value needs an entry here to be stored, and a line in
// both FromHead and ToHead to reach the document.
QList<ParamField<ScriptEditParams>> ScriptEditParams::Fields()
{
    using P = ScriptEditParams;
    return {Field("SubTitle", &P::SubTitle),
            Field("SubScript", &P::SubScript),
            Field("Translation", &P::Translation),
            Field("Timing", &P::Timing),
            Field("Editing", &P::Editing),
            Field("SynchPoint", &P::SynchPoint),
            Field("ScriptUpdated", &P::ScriptUpdated),
            Field("UpdateDetails", &P::UpdateDetails),
            Field("PlayResX", &P::PlayResX),
            Field("PlayResY", &P::PlayResY),
            Field("WrapStyle", &P::WrapStyle),
            Field("Collisions", &P::Collisions),
            Field("ScaledBorderAndShadow", &P::ScaledBorderAndShadow)};
}

ScriptEditParams ScriptEditParams::FromHead(const TScriptHead& Head)
{
    ScriptEditParams p;
    p.SubTitle = Head.SubTitle;
    p.SubScript = Head.SubScript;
    p.Translation = Head.Translation;
    p.Timing = Head.Timing;
    p.Editing = Head.Editing;
    p.SynchPoint = Head.SynchPoint;
    p.ScriptUpdated = Head.ScriptUpdated;
    p.UpdateDetails = Head.UpdateDetails;
    p.PlayResX = Head.PlayResX;
    p.PlayResY = Head.PlayResY;
    p.WrapStyle = Head.WrapStyle;
    p.Collisions = Head.Collisions;
    p.ScaledBorderAndShadow = Head.ScaledBorderAndShadow;
    return p;
}

// Head fields outside this set, such as ScriptType, are left as they are, so callers pass a head
// that is already filled.
void ScriptEditParams::ToHead(TScriptHead& Head) const
{
    Head.SubTitle = SubTitle;
    Head.SubScript = SubScript;
    Head.Translation = Translation;
    Head.Timing = Timing;
    Head.Editing = Editing;
    Head.SynchPoint = SynchPoint;
    Head.ScriptUpdated = ScriptUpdated;
    Head.UpdateDetails = UpdateDetails;
    Head.PlayResX = PlayResX;
    Head.PlayResY = PlayResY;
    Head.WrapStyle = WrapStyle;
    Head.Collisions = Collisions;
    Head.ScaledBorderAndShadow = ScaledBorderAndShadow;
}

void ScriptEditParams::LoadOver(const TScriptHead& Head, const QString& ActionNumber)
{
    // The head's values have to be in v before the stored ones are read over them; Take then
    // replaces all the members with the result.
    ParamValues v = FromHead(Head).Values();
    LoadParamValues(QString::fromUtf8(Tool), v, ActionNumber);
    Take(v);
}

namespace {

SubtitleKind DocumentKind(const Editor& Ed)
{
    return Ed.Doc.SubTitleFileProperties.Subtitles;
}

TScriptHead CurrentHead(const Editor& Ed)
{
    return GetScriptStyleRecord(Ed.Doc.ScriptHeadList(), 0, DocumentKind(Ed), Ed.Batch());
}

} // namespace

bool IsScriptDocument(const Editor& Ed)
{
    return IsScriptKind(DocumentKind(Ed));
}

ScriptEditOutcome ApplyScriptEdit(Editor& Ed, const ScriptEditParams& P, const QString& UndoTitle)
{
    ScriptEditOutcome out;
    if (!ResolutionAllowed(P.PlayResX, P.PlayResY)) {
        out.Result = ScriptEditOutcome::Refused;
        return out;
    }
    Document& doc = Ed.Doc;
    const TScriptHead old = CurrentHead(Ed);
    // Starting from a copy of the old head carries over the fields that P does not cover.
    TScriptHead head = old;
    P.ToHead(head);
    // OK without a change is still a step of its own: the head is written
    // back and the styles rescaled by 1, under an undo step as any other.
    const int oldX = old.PlayResX > 0 ? old.PlayResX : P.PlayResX;
    // An old size of 0 or less is replaced by the new one, which makes the factor 1 and avoids a
    // division by zero.
    const int oldY = old.PlayResY > 0 ? old.PlayResY : P.PlayResY;

    // The snapshot comes after the refusal above and before the first write, so undo brings back
    // head, styles and override tags together.
    Ed.UndoCommand(UndoTitle, kUndoSnapshot, UndoItemKind::Snapshot);
    QStringList list = doc.ScriptHeadList();
    SetScriptStyleRecord(list, head, 0, HeadComments{doc.MusicBeat, doc.ManualBilingual});
    // The axes scale independently: going from 384 x 288 to 1920 x 1080 gives 5 across and 3.75
    // down.
    const float xScale = float(double(P.PlayResX) / oldX);
    const float yScale = float(double(P.PlayResY) / oldY);
    ScaleScriptHeadStyles(list, xScale, yScale, head.ScriptType, QString());
    doc.SetScriptHeadList(list);
    out.ScaledEntries = ScriptCmdScale(doc, xScale, yScale);
    doc.ModifySaved = false;
    out.Result = ScriptEditOutcome::Applied;
    return out;
}

bool ResolutionBoxLeft(Editor& Ed, const QString& Text)
{
    int x = 0, y = 0;
    // Both values start at 0, which is below the smallest resolution, so text that sets neither is
    // refused and the picked point stays.
    ReadResolutionText(Text, x, y);
    if (!ResolutionAllowed(x, y))
        return false;
    TCoordinate& point = PlayerControlOf(Ed).Pick.ModifyCoor;
    point.X = 0;
    point.Y = 0;
    return true;
}

QString ScriptEditMessage(const ScriptEditParams& P, int ScaledEntries)
{
    QString extra;
    // The extra sentence about corrected entries appears only when at least one entry was
    // rescaled.
    if (ScaledEntries > 0)
        extra = QStringLiteral("\r\n") + QStringLiteral("　　还有 ") + QString::number(ScaledEntries) +
                QStringLiteral(" 条风格覆盖代码相关参数随之作了修正的字幕被选中。");
    return QStringLiteral("　　已将字幕参考像素设定为 ") + ResolutionText(P.PlayResX, P.PlayResY) +
           QStringLiteral("，且按设定各项参数完成当前字幕文件脚本编辑！") + extra;
}

void Action_ScriptEditExecute(Editor& Ed)
{
    ScriptToolHost& tools = Ed.ScriptTools();
    BatchContext& c = Ed.BatchCtx;
    const BatchCommandMode mode = CommandMode(c);
    const QString hint = Ed.Actions.HintOf(ActionId::Action_ScriptEdit);
    const QString caption = Ed.Actions.CaptionOf(ActionId::Action_ScriptEdit).left(8);
    QObject* owner = Ed.Host().MessageOwner();

    ScriptEditParams params = ScriptEditParams::FromHead(CurrentHead(Ed));
    // Interactive use starts from the document alone; the other modes lay the values stored for
    // this step over it.
    if (mode != BatchCommandMode::Interactive)
        params.LoadOver(CurrentHead(Ed), c.ActionNumber);
    // The lambda refers to this function's locals, so it has to run before the function returns.
    const auto apply = [&] {
        const ScriptEditOutcome out = ApplyScriptEdit(Ed, params, caption);
        if (out.Result == ScriptEditOutcome::Refused) {
            MsgBox(owner, hint, MB_OK | MB_ICONWARNING, kResolutionTooSmall, IDYES);
            return;
        }
        MsgBox(owner, hint, MB_OK | MB_ICONINFORMATION, ScriptEditMessage(params, out.ScaledEntries), IDYES);
    };

    switch (mode) {
    case BatchCommandMode::Record:
        // Recording clears the request and hands the parameters back as text; no dialog opens.
        c.SaveBatchCmd = false;
        c.BatchRegStr = params.BatchRegStr(c.ActionNumber);
        return;
    case BatchCommandMode::SetDefaults: {
        const quintptr saved = Ed.DoNotClose;
        // While this is not 0 the command's update function disables it, except for the Option
        // sender, so it cannot be started again under its own dialog. The saved value is put back
        // rather than 0, in case it was already set by an outer caller.
        Ed.DoNotClose = 1;
        const bool ok = tools.ScriptEditDialog(params, caption, true);
        Ed.DoNotClose = saved;
        if (!ok)
            return;
        // Checked before saving, so that a resolution too small to apply never becomes a stored
        // default.
        if (!ResolutionAllowed(params.PlayResX, params.PlayResY)) {
            MsgBox(owner, hint, MB_OK | MB_ICONWARNING, kResolutionTooSmall, IDYES);
            return;
        }
        params.Save(c.ActionNumber);
        return;
    }
    case BatchCommandMode::Batch:
        // Batch mode shows no dialog: the parameters loaded above go straight to apply() after the
        // switch.
        break;
    case BatchCommandMode::Interactive: {
        const quintptr saved = Ed.DoNotClose;
        Ed.DoNotClose = 1;
        const bool ok = tools.ScriptEditDialog(params, caption, false);
        Ed.DoNotClose = saved;
        if (!ok)
            return;
        // The dialog is a tool window: the entry editor could be typed in
        // while it was open. Its answer is applied like a command started
        // now, through the executor, so that typing lands first.
        Ed.Actions.Run(apply, caption);
        return;
    }
    }
    apply();
}

void RegisterScriptEditCommands(Editor& Ed)
{
    Ed.Actions.Bind(
        ActionId::Action_ScriptEdit, [&Ed] { Action_ScriptEditExecute(Ed); },
        [&Ed](Action& A) {
            const SubtitleKind k = Ed.Doc.SubTitleFileProperties.Subtitles;
            // The Option sender gets the command for any kind of document, even while DoNotClose
            // is set, because it edits stored defaults and needs no script document.
            A.Enabled = (IsScriptKind(k) && Ed.DoNotClose == 0) ||
                        Ed.BatchCtx.ActionSender == BatchSender::Option;
            // For other kinds of document the caption keeps its last text.
            if (k == SubtitleKind::Ssa)
                A.Caption = InterfaceText(QStringLiteral("SSA 脚本配置(&P)..."));
            else if (k == SubtitleKind::Ass)
                A.Caption = InterfaceText(QStringLiteral("ASS 脚本配置(&P)..."));
        });
    // The windows of the styles and the dialogue fields.
    Ed.Actions.Bind(ActionId::Action_ScriptCmd, [&Ed] { Ed.ScriptTools().StyleEditWindow(); },
                    [&Ed](Action& A) { Action_ScriptCmdUpdate(Ed, A); });
    Ed.Actions.Bind(ActionId::Action_SearchScript, [&Ed] { Ed.ScriptTools().SearchScriptDialog(); },
                    [&Ed](Action& A) { Action_SearchScriptUpdate(Ed, A); });
    Ed.Actions.Bind(ActionId::Action_Effect, [&Ed] { Ed.ScriptTools().EffectDialog(); },
                    [&Ed](Action& A) { Action_EffectUpdate(Ed, A); });
}
