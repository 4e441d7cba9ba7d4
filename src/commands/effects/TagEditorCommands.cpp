#include "commands/effects/TagEditorCommands.h"

#include "commands/effects/KaraokeLayoutCommands.h"
#include "core/EditorHost.h"
#include "core/MsgBox.h"
#include "editor/Editor.h"
#include "editor/Options.h"
#include "editor/PlayerControl.h"
#include "editor/ScriptToolHost.h"

namespace {

// Codes are edited only while they are shown: the user is asked to show them.
bool CodesShown(Editor& Ed)
{
    if (Ed.Actions.IsChecked(ActionId::Action_ViewScriptCmd))
        return true;
    if (MsgBox(Ed.Host().MessageOwner(), InterfaceText(QStringLiteral("编辑风格覆盖代码")), MB_YESNO | MB_ICONQUESTION,
               InterfaceText(QStringLiteral("　　当前是风格覆盖代码隐藏状态，只有在编辑风格覆盖代码显示状态，才能对"
                                            "其进行编辑。\r\n\r\n　　是否显示风格覆盖代码?")),
               IDYES) != IDYES)
        return false;
    Ed.Actions.Execute(ActionId::Action_ViewScriptCmd);
    return true;
}

void OpenTagEditor(Editor& Ed, ActionId Sender)
{
    if (!CodesShown(Ed))
        return;
    Ed.ScriptTools().TagEditorWindow(Sender);
    // Once the editor is open (it holds the tool window), a running film
    // plays the entry it edits.
    if (Ed.DoNotClose != 0)
        Ed.Player().MPCPlayThis(1);
}

void UpdateTagEditor(Editor& Ed, Action& A)
{
    const SubtitleKind kind = Ed.Doc.SubTitleFileProperties.Subtitles;
    A.Enabled = Ed.DoNotClose == 0 && kind != SubtitleKind::Lrc && kind != SubtitleKind::Text;
}

} // namespace

void RegisterTagEditorCommands(Editor& Ed)
{
    auto update = [&Ed](Action& A) { UpdateTagEditor(Ed, A); };
    Ed.Actions.Bind(ActionId::Action_ModifyCmd, [&Ed] { OpenTagEditor(Ed, ActionId::Action_ModifyCmd); }, update);
    Ed.Actions.Bind(ActionId::Action_MoveSel, [&Ed] { OpenTagEditor(Ed, ActionId::Action_MoveSel); }, update);
    Ed.Actions.Bind(
        ActionId::Action_EditCountDown,
        [&Ed] {
            if (SelectCountDownLines(Ed))
                OpenTagEditor(Ed, ActionId::Action_EditCountDown);
        },
        update);
    // The look the LRC preview gives every lyric line, edited as one code;
    // each apply reaches the player's working copy.
    Ed.Actions.Bind(
        ActionId::Action_LrcScriTagsCode,
        [&Ed] {
            Ed.ScriptTools().TagCodeWindow(InterfaceText(QStringLiteral("LRC 字幕模拟预览风格编辑")), Ed.LrcTagsCode,
                                           QString::fromUtf8(opt::LrcTagsCode.Text), [&Ed](const QString& Code) {
                                               Ed.LrcTagsCode = Code;
                                               Ed.Doc.ModifySaved = false;
                                           });
        },
        [&Ed](Action& A) {
            A.Enabled = Ed.Doc.SubTitleFileProperties.Subtitles == SubtitleKind::Lrc && Ed.DoNotClose == 0;
        });
}
