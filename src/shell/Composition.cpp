/*
 * Gives a bare editor its behaviour in one straight run of calls: style services, then action
 * records, then the commands of one area after another. Everything is attached to the editor
 * passed in, and nothing is kept here. ComposedEditor runs it from its constructor body, when the
 * Editor base is already built, so each call receives a usable editor.
 */
#include "shell/Composition.h"

#include "commands/bilingual/BilingualCommands.h"
#include "commands/bilingual/Stereo3dCommands.h"
#include "commands/batch/BatchReplaceCommand.h"
#include "commands/batch/BatchRunner.h"
#include "commands/edit/ClipboardCommands.h"
#include "commands/edit/EditorPaneCommands.h"
#include "commands/edit/EntryCommands.h"
#include "commands/effects/OverrideCodeCommands.h"
#include "commands/effects/KaraokeCommands.h"
#include "commands/effects/KaraokeLayoutCommands.h"
#include "commands/effects/TagEditorCommands.h"
#include "commands/file/FileMenuCommands.h"
#include "commands/find/ContentSearches.h"
#include "commands/find/FindCommands.h"
#include "commands/player/PlayerToolCommands.h"
#include "commands/player/VideoWindowCommands.h"
#include "commands/script/AnnexCommands.h"
#include "commands/script/EffectiveStyleServices.h"
#include "commands/script/ScriptEditCommand.h"
#include "commands/script/TemplateCommands.h"
#include "commands/script/UserStyles.h"
#include "commands/time/PartFiles.h"
#include "commands/time/RetimeCommands.h"
#include "commands/time/TimesInput.h"
#include "commands/time/TimelineChecks.h"
#include "commands/view/ViewCommands.h"
#include "editor/ActionRecords.h"
#include "editor/FileCommands.h"
#include "editor/PlayerControl.h"
#include "editor/ShellCommands.h"
#include "editor/TimeCommands.h"
#include "editor/UndoCommands.h"
#include "shell/FileAssociations.h"
#include "shell/OptionsModel.h"

// Nothing here checks whether Ed was composed before, so run it once for each editor.
void ComposeEditor(Editor& Ed)
{
    InstallEffectiveStyleServices(Ed);
    // The records go in before the first command registration, so a registration can already find
    // the record of its action.
    AddMainActionRecords(Ed.Actions);
    // No call from here on takes the result of an earlier one, so a dependence between two areas
    // would run through Ed and not show in this list. Read both functions before changing their
    // order.
    RegisterUndoCommands(Ed);
    RegisterUserStyleCommands(Ed);
    RegisterFileCommands(Ed);
    RegisterEntryCommands(Ed);
    RegisterEditorPaneCommands(Ed);
    RegisterTimeCommands(Ed);
    RegisterTimelineCommands(Ed);
    RegisterRetimeCommands(Ed);
    RegisterScriptEditCommands(Ed);
    RegisterTemplateCommands(Ed);
    RegisterAnnexCommands(Ed);
    RegisterPartFileCommands(Ed);
    RegisterShellCommands(Ed);
    RegisterAssociationCommands(Ed);
    RegisterViewCommands(Ed);
    RegisterFileMenuCommands(Ed);
    RegisterClipboardCommands(Ed);
    RegisterOptionsCommands(Ed);
    RegisterFindCommands(Ed);
    RegisterContentSearchCommands(Ed);
    RegisterPlayerCommands(Ed);
    RegisterPlayerToolCommands(Ed);
    RegisterVideoWindowCommands(Ed);
    RegisterOverrideCodeCommands(Ed);
    RegisterTagEditorCommands(Ed);
    RegisterBilingualCommands(Ed);
    RegisterBatchReplaceCommands(Ed);
    RegisterBatchRunCommands(Ed);
    RegisterTimesInputCommand(Ed);
    RegisterKaraokeCommands(Ed);
    RegisterKaraokeLayoutCommands(Ed);
    RegisterStereo3dCommands(Ed);
}
