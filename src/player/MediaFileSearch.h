// Finding the film of a subtitle file, deciding what opening media asks of
// the user, telling why a file cannot be played, and naming the player's
// working copy after the film that is played.
#pragma once

#include <QString>

struct TMediaProperties;

// The media name that opens the document's film, else the preview video.
inline constexpr char kPreviewMarker[] = "PREVIEW";
// The media name that always asks for a film.
inline constexpr char kAskMarker[] = "*.*";

// The name that stands for a DVD or Blu-ray folder: the folder (with "/")
// followed by this word.
inline const QString kDiscMarker = QStringLiteral("DVD_BD");

// The first existing file named like FileName with one of the extensions of
// the ";"-separated mask FileExts ("*.mkv;*.mp4"), tried in mask order; ""
// when none exists. The extension replaces that of FileName (or is added
// when it has none). An exact name is tried first; failing that, a file of
// the folder whose name differs only in letter case ("Film.MKV").
QString SearchFileName(const QString& FileName, const QString& FileExts);

// True when FileName names a disc folder (it ends in kDiscMarker).
bool IsDiscFolderName(const QString& FileName);
// A chosen disc folder as the name that stands for it: the folder, "/"
// appended when missing, then kDiscMarker.
QString DiscFolderName(const QString& Folder);
// The folder part of a disc folder name, with its trailing "/".
QString DiscFolder(const QString& FileName);

// The working copy's name after the media chosen: the media's base name with
// the working copy's extension, in TempDir ("Film.mkv" and ".../x.srt" give
// TempDir + "Film.srt"; a disc folder gives TempDir + "DVD_BD.srt"). "" when
// TempDir or the working copy is empty.
QString WorkingCopyNameFor(const QString& TempDir, const QString& MediaFile, const QString& ModifyFileName);

// What opening the media named MediaFileName needs next.
enum class MediaStep {
    Play,        // play FileName
    PreviewFilm, // the document has no film: play the preview video
    ChooseFile,  // ask for a film with the file dialog titled Title
    ChooseDisc,  // ask for a disc folder with the folder dialog titled Title
};
struct MediaChoice {
    MediaStep Step = MediaStep::Play;
    QString FileName; // with Play
    QString Title;    // with ChooseFile and ChooseDisc (untranslated)
};
// MediaFileName is a file name (played when it is a file), "" (the film
// named like SourceFileName, by the mask FileExts), kPreviewMarker (that
// film, else the preview video), kAskMarker (always ask for a film) or
// kDiscMarker (ask for a disc folder). Where no film is found the user is
// asked for one: "打开相关视频" ("指定视频文件" with kAskMarker, "选择 DVD/BD
// 的路径：" for a disc folder).
MediaChoice ChooseMediaFile(const QString& MediaFileName, const QString& SourceFileName, const QString& FileExts);

// Moves the working copy ModifyFileName to its name after the media the user
// chose (WorkingCopyNameFor; a file already there is replaced) and returns
// its name afterwards: ModifyFileName itself when there is no other name or
// the move failed. A working copy not yet written just takes the new name.
QString MoveWorkingCopyFor(const QString& TempDir, const QString& MediaFile, const QString& ModifyFileName);

// Why FileName cannot be played, as the text that follows its quoted name
// (untranslated): " 不能读取，不能播放！" (no readable file), " 媒体信息库不能读取
// 此文件，不能播放！" (the media-information library cannot open it), " 不是音视频
// 媒体文件，不能播放！" (neither video nor sound); '' when it can be played,
// and then Props, when given, receives what the file holds.
QString MediaRefusal(const QString& FileName, TMediaProperties* Props = nullptr);
