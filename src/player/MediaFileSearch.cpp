/*
 * Finds the film that belongs to a subtitle file, turns a requested media name into the next step
 * to take, and checks whether a file can be played. The choice tests the marker words first, then
 * a real file name, and last searches beside the subtitle file by the extension mask. Once a film
 * is known, the working copy can be moved to a name built from it. State is kept only in the file
 * system, so results reflect the folder at the time of the call.
 */
#include "player/MediaFileSearch.h"

#include "core/FileRoutines.h"
#include "platform/MediaInfoFile.h"
#include "platform/ReplacingFile.h"
#include "player/MediaProperties.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

// FileName with its extension (from the last "." of the file name part)
// replaced by Ext (".mkv").
QString ChangeExt(const QString& FileName, const QString& Ext)
{
    const QFileInfo fi(FileName);
    const QString name = fi.fileName();
    // A dot in first place starts a name rather than an extension: ".film" with ".mkv" becomes
    // ".film.mkv".
    const int dot = name.lastIndexOf(u'.');
    const QString base = dot > 0 ? name.left(dot) : name;
    // The folder is cut from the text as given, so a relative path stays relative in the result.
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
        // "*.mkv" becomes ".mkv". What is still not a plain extension, such as ".*", is skipped
        // below, since it would name no single file.
        if (ext.startsWith(u'*'))
            ext.remove(0, 1);
        // Only a plain extension: no wildcard, no folder.
        if (ext.size() < 2 || !ext.startsWith(u'.') || ext.contains(u'*') || ext.contains(u'?') || ext.contains(u'/'))
            continue;
        const QString candidate = ChangeExt(FileName, ext);
        if (QFileInfo(candidate).isFile())
            return candidate;
        // Kept for the second pass, which runs only after every extension has failed by exact
        // name; an exact ".mp4" therefore wins over a "Film.MKV" even when ".mkv" comes first in
        // the mask.
        names << QFileInfo(candidate).fileName();
    }
    // Letter case differs: one look at the folder, still in mask order.
    const QFileInfo fi(FileName);
    const QDir dir = fi.absoluteDir();
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden);
    // Mask order outside, folder order inside: the earlier extension wins whatever order the
    // folder lists its files in.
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
    // The whole last part of the path must be the marker, in the same letter case; a name that
    // merely ends with it does not count.
    return QFileInfo(FileName).fileName() == kDiscMarker;
}

QString DiscFolderName(const QString& Folder)
{
    return AddBackslash(Folder) + kDiscMarker;
}

QString DiscFolder(const QString& FileName)
{
    // Cuts the marker's length off without looking at the text, so call it only with a name
    // IsDiscFolderName accepts.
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
    const QString ext = ExtOf(ModifyFileName);
    return AddBackslash(TempDir) + NameWithin(base, ext) + ext;
}

MediaChoice ChooseMediaFile(const QString& MediaFileName, const QString& SourceFileName, const QString& FileExts)
{
    MediaChoice r;
    if (MediaFileName == kDiscMarker) {
        r.Step = MediaStep::ChooseDisc;
        r.Title = QStringLiteral("选择 DVD/BD 的路径：");
        return r;
    }
    if (MediaFileName == QLatin1String(kAskMarker)) {
        r.Step = MediaStep::ChooseFile;
        r.Title = QStringLiteral("指定视频文件");
        return r;
    }
    const bool preview = MediaFileName == QLatin1String(kPreviewMarker);
    // A named file that does not exist is not an error here: the search by SourceFileName takes
    // over, as it does for an empty name.
    r.FileName = !preview && !MediaFileName.isEmpty() && QFileInfo(MediaFileName).isFile()
                     ? MediaFileName
                     : SearchFileName(SourceFileName, FileExts);
    if (!r.FileName.isEmpty())
        return r;
    if (preview) {
        r.Step = MediaStep::PreviewFilm;
        return r;
    }
    r.Step = MediaStep::ChooseFile;
    r.Title = QStringLiteral("打开相关视频");
    return r;
}

QString MoveWorkingCopyFor(const QString& TempDir, const QString& MediaFile, const QString& ModifyFileName)
{
    const QString moved = WorkingCopyNameFor(TempDir, MediaFile, ModifyFileName);
    if (moved.isEmpty() || moved == ModifyFileName)
        return ModifyFileName;
    // QFile::rename does not overwrite, so the target name has to be free first. This also clears
    // an old file there when the working copy itself is not yet written.
    QFile::remove(moved);
    if (!QFileInfo::exists(ModifyFileName) || QFile::rename(ModifyFileName, moved))
        return moved;
    return ModifyFileName;
}

QString MediaRefusal(const QString& FileName, TMediaProperties* Props)
{
    const QFileInfo fi(FileName);
    if (FileName.isEmpty() || !fi.isFile() || !fi.isReadable())
        return QStringLiteral(" 不能读取，不能播放！");
    // The media-information library tells what a file holds; when it cannot
    // read the file at all, the message says so rather than calling the file
    // no media.
    {
        // The block closes the probe before GetVideoProperties opens the same file with its own
        // object.
        MediaInfoFile probe;
        if (!probe.Open(FileName))
            return QStringLiteral(" 媒体信息库不能读取此文件，不能播放！");
    }
    const TMediaProperties props = GetVideoProperties(FileName);
    // 2 is set for a file with video and 3 for one with sound only; a picture, 1, is refused here
    // too.
    if (props.MediaType != 2 && props.MediaType != 3)
        return QStringLiteral(" 不是音视频媒体文件，不能播放！");
    if (Props)
        *Props = props;
    return QString();
}
