/*
 * Picks a start folder for file dialogs from a table kept in memory, keyed by the kind of file and
 * filled by NoteDialogFolder.
 */
#include "ui/common/DialogFolders.h"

#include "editor/Editor.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace {

// One program window per run: its dialogs share the memory.
QHash<QString, QString>& LastFolders()
{
    static QHash<QString, QString> folders;
    return folders;
}

} // namespace

QString DocumentFolder(const Editor& Ed)
{
    const QFileInfo file(Ed.Doc.SourceFileName);
    return !Ed.Doc.SourceFileName.isEmpty() && file.isFile() ? file.absolutePath() : QString();
}

QString DialogStartFolder(const QString& DocumentFile, const QString& Kind)
{
    const QString last = LastFolders().value(Kind);
    // A remembered folder that has since been deleted is passed over.
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QFileInfo document(DocumentFile);
    return !DocumentFile.isEmpty() && document.isFile() ? document.absolutePath() : QDir::homePath();
}

QString DialogStartFolder(const Editor& Ed, const QString& Kind)
{
    return DialogStartFolder(Ed.Doc.SourceFileName, Kind);
}

void NoteDialogFolder(const QString& Kind, const QString& Chosen)
{
    // Keeps the folder part alone: "/a/b/c.txt" stores "/a/b", replacing what the kind had before.
    if (!Chosen.isEmpty())
        LastFolders().insert(Kind, QFileInfo(Chosen).absolutePath());
}
