// Finding the film of a subtitle file and naming the player's working copy
// after the film that is played.
#pragma once

#include <QString>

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
