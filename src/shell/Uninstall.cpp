#include "shell/Uninstall.h"

#include "core/FileRoutines.h"
#include "core/MsgBox.h"
#include "platform/Registry.h"
#include "editor/Editor.h"
#include "shell/FileAssociations.h"
#include "shell/Settings.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Deletes the files of a folder of ours and the folder when it is then
// empty. Only absolute folders: an empty name must never mean the working
// folder.
void RemoveFolderFiles(const QString& Folder)
{
    if (Folder.isEmpty() || !QDir::isAbsolutePath(Folder) || !QFileInfo(Folder).isDir())
        return;
    DeleteFiles(AddBackslash(Folder), QStringLiteral("*"));
    QDir().rmdir(Folder);
}

} // namespace

void Action_UninstallExecute(Editor& Ed, bool& Uninstall)
{
    const int answer =
        MsgBox(Ed.Host().MessageOwner(), QStringLiteral("卸载 Lumetra"), MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON2,
               QStringLiteral("　　按 “确定” 将退出 Lumetra 并删除其用户运行文件夹及用户数据和设置文件、"
                              "解除与字幕文件的关联。"),
               IDYES);
    if (answer == IDCANCEL)
        return;
    Uninstall = true;
    Ed.Host().CloseMainWindow();
}

void RemoveUserData(const Editor& Ed)
{
    DeleteAllSettings();
    RemoveProgramAssociations(Ed);
    // The settings store's own files (the store of every root lives there).
    RemoveFolderFiles(Registry::StoreFolder());
    // The per-user data folder as this program names it, never as a setting
    // or the document says. The old bytes of a save that did not end stay
    // with their folder until the user decides on them (the next start asks).
    QDir().rmdir(GetKeptCopiesDir());
    RemoveFolderFiles(GetUserAppDataDir());
}
