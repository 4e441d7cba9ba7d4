/*
 * Works out what the idle pass shows and whether the program may close, and leaves the widgets to
 * the caller. Closing can be stopped by an open tool window, by Cancel in the save question or by
 * a save that does not complete.
 */
#include "shell/MainWindowEvents.h"

#include "core/FileRoutines.h"
#include "core/MsgBox.h"
#include "editor/Editor.h"
#include "editor/FileCommands.h"
#include "editor/ShellCommands.h"
#include "editor/ShellHost.h"

IdleView MainActionListUpdate(Editor& Ed, bool FirstPageShown, bool InsState)
{
    IdleView v;
    Ed.Actions.UpdateAll();
    v.FileMenuEnabled = Ed.DoNotClose == 0;
    v.PlayTabVisible = Ed.Host().PlayerWindowOpen();
    // A tool window greys Save, not the change it has made.
    v.ModifiedPanel = ChangeShown(Ed) ? QStringLiteral(" 已修改") : QStringLiteral(" 未修改");
    if (FirstPageShown) {
        v.InsertPanelSet = true;
        v.InsertPanel = InterfaceText(InsState ? QStringLiteral(" 插入状态") : QStringLiteral(" 改写状态"));
    }
    return v;
}

bool HoldCloseForRun(Editor& Ed)
{
    if (!Ed.Actions.RunHolds())
        return false;
    Ed.BatchCtx.CloseHeld = true;
    return true;
}

bool FormCloseQuery(Editor& Ed)
{
    ShellHost& host = Ed.Shell();
    // A non-zero DoNotClose is not enough to refuse: the tool window must still exist, so a
    // leftover value does not block closing.
    if (Ed.DoNotClose != 0 && host.ToolWindowExists(Ed.DoNotClose)) {
        host.FlashToolWindow(Ed.DoNotClose);
        return false;
    }
    if (Ed.Host().PlayerWindowOpen())
        Ed.Host().PlayExecute();
    // The window shows the first page at once (nothing waits for it): the
    // question below is asked over the entry list.
    if (host.OtherPageShown())
        Q_EMIT Ed.FirstPageRequested();
    Document& doc = Ed.Doc;
    // A changed document without a source file name closes without a question.
    if (!ChangeShown(Ed) || doc.SourceFileName.isEmpty())
        return true;
    const int answer = MsgBox(Ed.Host().MessageOwner(), QStringLiteral("退出"), MB_YESNOCANCEL | MB_ICONQUESTION,
                              QStringLiteral("文件 \"") + ShortenPath(doc.SourceFileName) +
                                  QStringLiteral("\" 已被改变，要保存吗？"),
                              IDYES);
    if (answer == IDCANCEL)
        return false;
    if (answer != IDYES)
        return true;
    // The result of the save is the answer to the close, so a save that does not complete keeps
    // the program open with the change still in memory.
    if (IsNewDocument(Ed))
        return SaveAsNew(Ed, QStringLiteral("另存为"), doc.SubTitleFileProperties);
    return SaveObjectFile(Ed, doc.SourceFileName, doc.SubTitleFileProperties, false).Saved;
}
