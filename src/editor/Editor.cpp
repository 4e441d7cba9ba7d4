#include "editor/Editor.h"

#include "editor/Options.h"

#include "core/FileRoutines.h"
#include "core/MsgBox.h"

#include <QFileInfo>

namespace {

// The window-less editor's host: every question answered no.
EditorHost& HeadlessHost()
{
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
    ResetOptions(*this);
    Undo.TempDir = TempDir;
    Undo.InitUndoState();
    // Bilingual partners come with the commands that own them.
    ScriptServices = ScriptStyleServices();
    SetMsgBoxList(&BatchCtx.MsgBoxList);
}

Editor::~Editor()
{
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
    return AddBackslash(TempDir()) + QFileInfo(FileName).fileName();
}

bool Editor::IsBlankDocument() const
{
    return Doc.Count() == 0 || (Doc.Count() == 1 && Doc.Items().value(0).isEmpty());
}
