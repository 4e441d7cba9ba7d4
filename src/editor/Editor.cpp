#include "editor/Editor.h"

#include "editor/Options.h"

#include "core/FileRoutines.h"
#include "core/MsgBox.h"
#include "editing/FindEngine.h"
#include "editor/BatchToolHost.h"
#include "editor/BilingualToolHost.h"
#include "editor/EntryEditorHost.h"
#include "editor/FileCommandHost.h"
#include "editor/PlayerControl.h"
#include "editor/PlayerToolHost.h"
#include "editor/ScriptToolHost.h"
#include "editor/SearchToolHost.h"
#include "editor/ShellHost.h"
#include "editor/TimeToolHost.h"
#include "editor/TimingToolHost.h"
#include "editor/VideoOverlay.h"
#include "editor/VideoWindows.h"
#include "platform/ReplacingFile.h"

#include <QFileInfo>

namespace {

// The window-less editor's hosts: every question answered no.
template <class Host>
Host* Headless(Host* Given)
{
    static Host headless;
    return Given ? Given : &headless;
}

// Whether Command reads the document, and so finds the text typed into
// the entry editor in its entry. Undo and redo too: the typing becomes a
// step of its own, so undo takes back what was typed (and redo brings it
// back) instead of dropping it with the step before. The editor's own
// commands (clipboard, its undo, alignment, override codes) work on the
// typed text itself, except those that leave its entry. A command without
// a record of its own (the close question, a dialog's button) reads the
// document.
bool TakesTypedText(const Action* Command)
{
    if (!Command)
        return true;
    using enum ActionId;
    if (Command->List != ActionList::Editor)
        return true;
    return Command->Is(Action_EditApplly) || Command->Is(Action_EditUp) || Command->Is(Action_EditDown) ||
           Command->Is(Action_EditDownCr);
}

} // namespace

Editor::Editor(const QString& TempDir, QObject* parent)
    : QObject(parent)
    , Undo(Doc)
    , Actions(this)
    , find_(std::make_unique<FindEngine>(Doc, *this))
    , Find(*find_)
{
    ResetOptions(*this);
    // A save writes the style lines' font names in the option's language,
    // and dash lines as the two options say.
    Undo.Saved().FollowWriterOptions(UseEnFontName, Action_MergeDialogChecked, Action_LeftAlignChecked);
    Undo.TempDir = TempDir;
    Undo.InitUndoState();
    // Bilingual partners come with the commands that own them.
    ScriptServices = ScriptStyleServices();
    player_ = std::make_unique<PlayerControl>(*this);
    overlay_ = std::make_unique<VideoOverlay>(*this);
    windows_ = std::make_unique<VideoWindows>(*this);
    SetHosts({});
    // The second of the two moments typed text goes into its entry (the
    // first: the current entry about to move).
    connect(&Actions, &ActionTable::Starting, this, [this](const Action* Command) {
        if (TakesTypedText(Command))
            EntryViews.CommandStarting();
    });
}

Editor::~Editor()
{
    // The parts work on the editor: they go while it is whole.
    windows_.reset();
    overlay_.reset();
    player_.reset();
    silent_.reset();
    Undo.InitUndoState();
}

void Editor::SetHosts(const EditorHosts& Hosts)
{
    given_ = Hosts;
    hosts_.Window = Headless(Hosts.Window);
    hosts_.Shell = Headless(Hosts.Shell);
    hosts_.Files = Headless(Hosts.Files);
    hosts_.TimeTools = Headless(Hosts.TimeTools);
    hosts_.ScriptTools = Headless(Hosts.ScriptTools);
    hosts_.SearchTools = Headless(Hosts.SearchTools);
    hosts_.TimingTools = Headless(Hosts.TimingTools);
    hosts_.BatchTools = Headless(Hosts.BatchTools);
    hosts_.BilingualTools = Headless(Hosts.BilingualTools);
    hosts_.EntryEditor = Headless(Hosts.EntryEditor);
    hosts_.PlayerTools = Headless(Hosts.PlayerTools);
    hosts_.VideoWindows = Hosts.VideoWindows;
    windows_->SetHost(Hosts.VideoWindows);
    // Messages of the commands are centred over the window.
    Actions.SetMessageOwner(hosts_.Window->MessageOwner());
}

void Editor::SetBatch(bool On)
{
    BatchCtx.running_ = On;
    if (!On)
        silent_.reset();
    else if (!silent_)
        silent_ = std::make_unique<SilentMsgBoxes>(&BatchCtx.MsgBoxList);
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
    // The player is always given a script (see SaveModifyFile); the name
    // says so, and stays the same for every reload. A long name is cut to
    // leave room for the ending.
    const QString name = QFileInfo(FileName).fileName();
    const QString suffix = QFileInfo(FileName).suffix().toLower();
    const bool script = suffix == QLatin1String("ass") || suffix == QLatin1String("ssa");
    const QString ending = QStringLiteral(".ass");
    return AddBackslash(TempDir()) + (script ? name : NameWithin(name, ending) + ending);
}

bool Editor::IsBlankDocument() const
{
    return Doc.Count() == 0 || (Doc.Count() == 1 && Doc.Items().value(0).isEmpty());
}

#include "moc_Editor.cpp"
