/*
 * Prepares the open document for an ffmpeg run. FfmpegJobsEnabled gates the commands, and
 * SaveSubTitleToTempDir then saves the text into FfmpegWorkFolder, reads the file back and
 * rewrites it when its bytes need changing for ffmpeg. SubtitleVideoSize answers separately and
 * writes nothing.
 */
#include "commands/player/FfmpegCommands.h"

#include "core/FileRoutines.h"
#include "core/MsgBox.h"
#include "core/TextFile.h"
#include "editor/Editor.h"
#include "editor/FileCommands.h"
#include "player/FfmpegJobs.h"
#include "player/OutsideTools.h"
#include "script/ScriptHead.h"

#include <QFile>

bool FfmpegJobsEnabled(const Editor& Ed)
{
    const QString ext = Ed.Doc.SubTitleFileProperties.ExtName;
    // ExtName holds a filter pattern with its star, and the comparison is case-sensitive: "*.ass"
    // passes, "ass" or "*.ASS" does not.
    return OutsideProgramExists(Ed.Paths.ffmpegExe)
           && (ext == QStringLiteral("*.srt") || ext == QStringLiteral("*.ssa") || ext == QStringLiteral("*.ass"));
}

QString FfmpegWorkFolder(const Editor& Ed)
{
    return AddBackslash(Ed.Paths.TempDir.isEmpty() ? Ed.TempDir() : Ed.Paths.TempDir);
}

QString SaveSubTitleToTempDir(Editor& Ed, const QString& Name)
{
    Document& doc = Ed.Doc;
    const QString path = FfmpegWorkFolder(Ed) + Name;
    const TFileProperties kept = doc.SubTitleFileProperties;
    const QStringList keptTimes = doc.SecTimeList;
    TFileProperties utf8 = kept;
    // The encoding is changed in a copy, so the document's own properties keep theirs.
    utf8.Encoding = TextEncoding::Utf8Bom;
    TFileProperties props = GetFileProperties(TFilePropertieName::Encoding, utf8);
    // The user's text, whatever an earlier job left at the name: the user's alone.
    const bool saved = SaveObjectFile(Ed, path, props, false, {.OwnCopy = true}).Saved;
    // Put back before the result is tested, so a failed save restores the times too.
    doc.SecTimeList = keptTimes;
    if (!saved)
        return {};
    // The save told its own failure; one of what follows is told as it would.
    const auto failed = [&](const QString& Reason) {
        MsgBox(Ed.Host().MessageOwner(), QStringLiteral("文件保存错误"), MB_ICONERROR,
               ShortenPath(path) + QLatin1Char(':') + WriteFailureReason(Ed, path, Reason), IDYES);
        return QString();
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(file.errorString());
    // readAll also returns what it got before an error; without the test below, a cut text could
    // replace the complete file.
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return failed(file.errorString());
    file.close();
    QString error;
    // FfmpegSubtitleBytes works on bytes in place. When it returns false the second write is
    // skipped and the file stays as first saved.
    if (FfmpegSubtitleBytes(bytes) && !WriteFileReplacing(path, bytes, error, ReplacingFile::Kind::OwnCopy))
        return failed(error);
    return path;
}

QString SubtitleVideoSize(const Editor& Ed)
{
    if (Ed.Host().PlayerWindowOpen())
        return QString::number(Ed.PlayMedia.PlayResX) + QLatin1Char('x') + QString::number(Ed.PlayMedia.PlayResY);
    const TScriptHead head = GetScriptStyleRecord(Ed.Doc.ScriptHeadList(), 0, Ed.Doc.SubTitleFileProperties.Subtitles,
                                                  Ed.Batch());
    return QString::number(head.PlayResX) + QLatin1Char('x') + QString::number(head.PlayResY);
}
