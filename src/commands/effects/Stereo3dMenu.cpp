/*
 * Sets the caption of the 3D command and the enabled state of the 2D command from whether the
 * document is 3D.
 */
#include "commands/effects/Stereo3dMenu.h"

#include "editor/Editor.h"
#include "effects/Stereo3dLine.h"

void M3DSubClick(Editor& Ed)
{
    const bool is3D = Get3dSubtitleStatus(Ed.Doc, Ed.Batch()).Is3D;
    Action* make = Ed.Actions.Find(ActionId::Action_3DSub);
    Action* flat = Ed.Actions.Find(ActionId::Action_2DSub);
    if (!make || !flat)
        return;
    const QString caption = is3D ? QStringLiteral("编辑3D字幕...") : QStringLiteral("生成3D字幕...");
    // The signal goes out only for a real change, so reopening the menu causes no needless
    // updates.
    if (make->Caption != caption) {
        make->Caption = caption;
        Q_EMIT Ed.Actions.ActionChanged(make->Name);
    }
    if (flat->Enabled != is3D) {
        flat->Enabled = is3D;
        Q_EMIT Ed.Actions.ActionChanged(flat->Name);
    }
}
