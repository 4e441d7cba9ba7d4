#include "player/MediaFileSearch.h"

#include "core/FileRoutines.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

// FileName with its extension (from the last "." of the file name part)
// replaced by Ext (".mkv").
QString ChangeExt(const QString& FileName, const QString& Ext)
{
    const QFileInfo fi(FileName);
    const QString name = fi.fileName();
    const int dot = name.lastIndexOf(u'.');
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString folder = FileName.left(FileName.size() - name.size());
    return folder + base + Ext;
}

QString ExtOf(const QString& FileName)
{
    const QString name = QFileInfo(FileName).fileName();
    const int dot = name.lastIndexOf(u'.');
    return dot > 0 ? name.mid(dot) : QString();
}

} // namespace

QString SearchFileName(const QString& FileName, const QString& FileExts)
{
    if (FileName.trimmed().isEmpty())
        return QString();
    QStringList names;
    for (const QString& item : FileExts.split(u';', Qt::SkipEmptyParts)) {
        QString ext = item.trimmed();
        if (ext.startsWith(u'*'))
            ext.remove(0, 1);
        // Only a plain extension: no wildcard, no folder.
        if (ext.size() < 2 || !ext.startsWith(u'.') || ext.contains(u'*') || ext.contains(u'?') || ext.contains(u'/'))
            continue;
        const QString candidate = ChangeExt(FileName, ext);
        if (QFileInfo(candidate).isFile())
            return candidate;
        names << QFileInfo(candidate).fileName();
    }
    // Letter case differs: one look at the folder, still in mask order.
    const QFileInfo fi(FileName);
    const QDir dir = fi.absoluteDir();
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString& wanted : names) {
        for (const QString& f : files) {
            if (f.compare(wanted, Qt::CaseInsensitive) == 0)
                return FileName.left(FileName.size() - fi.fileName().size()) + f;
        }
    }
    return QString();
}

bool IsDiscFolderName(const QString& FileName)
{
    return QFileInfo(FileName).fileName() == kDiscMarker;
}

QString DiscFolderName(const QString& Folder)
{
    return AddBackslash(Folder) + kDiscMarker;
}

QString DiscFolder(const QString& FileName)
{
    return FileName.left(FileName.size() - kDiscMarker.size());
}

QString WorkingCopyNameFor(const QString& TempDir, const QString& MediaFile, const QString& ModifyFileName)
{
    if (TempDir.trimmed().isEmpty() || ModifyFileName.isEmpty() || MediaFile.isEmpty())
        return QString();
    QString base = QFileInfo(MediaFile).fileName();
    const int dot = base.lastIndexOf(u'.');
    if (dot > 0)
        base = base.left(dot);
    return AddBackslash(TempDir) + base + ExtOf(ModifyFileName);
}
