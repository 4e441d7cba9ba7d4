/*
 * Names this instance's temporary folder and, in the same call, clears out folders left by
 * instances that have ended. The process id at the end of each name ties the two together, so name
 * format and parsing must change together.
 */
#include "core/TempFolder.h"

#include "core/FileRoutines.h"
#include "core/ProcessRoutines.h"
#include "core/TextItems.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
const QString prefix = QStringLiteral("~Lumetra-");
}

QString GetTempDirName(const QString& Base, const QDateTime& Now)
{
    const QString base = AddBackslash(Base);
    const QString name = base + prefix + Now.toString(QStringLiteral("ddHHmmsszzz-")) +
                         QString::number(QCoreApplication::applicationPid()) + QLatin1Char('/');
    QStringList folders;
    ListSubFolders(base, folders);
    for (const QString& folder : folders) {
        if (!folder.startsWith(prefix))
            continue;
        // "~Lumetra-15093012123-4567" splits at "-" into three items, and item 2 is the id 4567. A
        // missing or unreadable id gives 0, which skips the running check and lets the folder go.
        const int pid = StrToIntRoundDef(GetStrItem(folder, QStringLiteral("-"), 2), 0);
        if (pid > 0 && InstanceRunning(quint32(pid)))
            continue;
        const QString path = base + folder;
        if (QFileInfo(path).isSymLink())
            QFile::remove(path); // the link only, never what it points at
        else
            QDir(path).removeRecursively(); // what cannot go stays

    }
    return name;
}

void ListSubFolders(const QString& Folder, QStringList& List)
{
    List = QDir(Folder).entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Expects a bare name, compared case-sensitively: with a path in front nothing matches.
bool IsUndoFileName(const QString& Name)
{
    return Name.startsWith(kUndoFilePrefix) || Name == kUndoStackFile || Name == kRedoStackFile ||
           Name == kPartRedoStackFile;
}
