/*
 * Sets up an editor that works without a window, connects it to its commands and detaches it again
 * at the end. The constructor first gives the undo engine its folder and a fresh state, then
 * installs the script services, adds the action records and lets each command group register on
 * this editor. Undo steps pass through here to the engine unless a batch is running. Until a
 * window supplies a host, a shared default host stands in, and passing null to SetHost brings it
 * back.
 */
#include "shell/Editor.h"
#include "shell/UserStyles.h"

#include "core/FileRoutines.h"
#include "core/MsgBox.h"
#include "shell/ActionRecords.h"
#include "shell/EffectiveStyleServices.h"
#include "shell/EntryCommands.h"
#include "shell/FileAssociations.h"
#include "shell/ClipboardCommands.h"
#include "shell/FileCommands.h"
#include "shell/FileMenuCommands.h"
#include "shell/OptionsModel.h"
#include "shell/FindCommands.h"
#include "shell/ShellCommands.h"
#include "shell/TimeCommands.h"
#include "shell/PartFiles.h"
#include "shell/RetimeCommands.h"
#include "shell/ScriptEditCommand.h"
#include "shell/TemplateCommands.h"
#include "shell/AnnexCommands.h"
#include "shell/TimelineChecks.h"
#include "shell/UndoCommands.h"
#include "shell/ContentSearches.h"
#include "shell/ViewCommands.h"
#include "shell/PlayerControl.h"
#include "shell/VideoWindows.h"

#include <QFileInfo>

namespace {

// The window-less editor's host: every question answered no.
EditorHost& HeadlessHost()
{
    // Created at the first call and kept until the program ends, so host_ can hold its address.
    static EditorHost host;
    return host;
}

} // namespace

Editor::Editor(const QString& TempDir, QObject* parent)
    : QObject(parent)
    , Undo(Doc)
    , Actions(this)
    , host_(&HeadlessHost())
{
    Undo.TempDir = TempDir;
    Undo.InitUndoState();
    // Bilingual partners come with the commands that own them.
    ScriptServices = ScriptStyleServices();
    // ScriptServices is assigned as a whole above, so anything put into it before that line would
    // be lost.
    InstallEffectiveStyleServices(*this);
    SetMsgBoxList(&BatchCtx.MsgBoxList);
    AddMainActionRecords(Actions);
    RegisterUndoCommands(*this);
    RegisterUserStyleCommands(*this);
    RegisterFileCommands(*this);
    RegisterEntryCommands(*this);
    RegisterTimeCommands(*this);
    RegisterTimelineCommands(*this);
    RegisterRetimeCommands(*this);
    RegisterScriptEditCommands(*this);
    RegisterTemplateCommands(*this);
    RegisterAnnexCommands(*this);
    RegisterPartFileCommands(*this);
    RegisterShellCommands(*this);
    RegisterAssociationCommands(*this);
    RegisterViewCommands(*this);
    RegisterFileMenuCommands(*this);
    RegisterClipboardCommands(*this);
    RegisterOptionsCommands(*this);
    RegisterFindCommands(*this);
    RegisterContentSearchCommands(*this);
    RegisterPlayerCommands(*this);
    RegisterVideoWindowCommands(*this);
}

Editor::~Editor()
{
    // The message list pointer is shared by the process. It is cleared only while it still points
    // into this editor, so a list set later by another owner stays in use.
    if (GetMsgBoxList() == &BatchCtx.MsgBoxList)
        SetMsgBoxList(nullptr);
    Undo.InitUndoState();
}

void Editor::SetHost(EditorHost* Host)
{
    host_ = Host ? Host : &HeadlessHost();
    // Messages of the commands are centred over the window.
    Actions.SetMessageOwner(host_->MessageOwner());
}

bool Editor::Batch() const
{
    return BatchMode;
}

void Editor::SetBatch(bool On)
{
    BatchMode = On;
}

void Editor::UndoCommand(const QString& ExecText, const QString& SubTitleText, UndoItemKind Kind)
{
    if (Batch())
        return;
    // A record keeps the real values of entries a tool shows something else on.
    const TemporaryValuesHidden real(*this);
    Undo.UndoCommand(ExecText, SubTitleText, Kind);
}

QString Editor::ModifyName(const QString& FileName) const
{
    // Without a temporary folder there is no working copy.
    if (TempDir().trimmed().isEmpty() || FileName.isEmpty())
        return QString();
    // The folder part of FileName is dropped, so two files named film.srt in different folders map
    // to the same working copy.
    return AddBackslash(TempDir()) + QFileInfo(FileName).fileName();
}

bool Editor::IsBlankDocument() const
{
    // A lone entry is judged by its text alone: one with times but no text still counts as blank.
    return Doc.Count() == 0 || (Doc.Count() == 1 && Doc.Items().value(0).isEmpty());
}
