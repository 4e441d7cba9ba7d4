// The program's version, special folders, and small path and file routines.
// Paths use "/" as their folder separator; "folder with separator appended"
// means a trailing "/".
#pragma once

#include "platform/UserFile.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

class QByteArray;
class QFile;

// The program's version: Version is "a.b.c.d"; c is the build year and d is
// month * 100 + day, so BuildDate reads "c-MM-DD".
struct TBuldInfo {
    QString Version;
    QString BuildDate;
    QString MajorVersion;
    QString MinotVersion;
    QString Release;
    QString Build;
};

// Record of the four version parts (BuildDate from c and d).
TBuldInfo MakeBuildInfo(quint16 A, quint16 B, quint16 C, quint16 D);
// This program's version, made by the build from the project version and the
// build date.
TBuldInfo GetBuildInfo();

// A file's version resource. Executables on this system carry none, so
// GetWideFileInfo reports false and leaves Info alone; the record keeps its
// shape for callers that fill it from elsewhere.
struct TWideFileInfo {
    QString CommpanyName;
    QString FileDescription;
    QString FileVersion;
    QString InternalName;
    QString LegalCopyright;
    QString LegalTrademarks;
    QString OriginalFileName;
    QString ProductName;
    QString ProductVersion;
    QString Comments;
    std::array<quint32, 13> VsFixedFileInfo{};
    QString UserDefineValue;
    quint16 LanguageLocaleID = 0;
};
bool GetWideFileInfo(const QString& FileName, TWideFileInfo& Info, const QString& UserKey);

// Special-folder kinds, in the order of the classic shell folder numbers
// 0-14, 16-49, 53-59 and 61 (so sfPersonal is member 5, sfFonts member 19,
// sfAppData member 25).
enum SpecialFolder {
    sfDesktop, sfInternet, sfPrograms, sfControls, sfPrinters, sfPersonal, sfFavorites,
    sfStartup, sfRecent, sfSendTo, sfBitBucket, sfStartMenu, sfMyDocuments, sfMyMusic,
    sfMyVideo,
    sfDesktopDirectory, sfDrives, sfNetwork, sfNetHood, sfFonts, sfTemplates,
    sfCommonStartMenu, sfCommonPrograms, sfCommonStartup, sfCommonDesktopDirectory, sfAppData,
    sfPrintHood, sfLocalAppData, sfAltStartup, sfCommonAltStartup, sfCommonFavorites,
    sfInternetCache, sfCookies, sfHistory, sfCommonAppData, sfWindows, sfSystem, sfProgramFiles,
    sfMyPictures, sfProfile, sfSystemX86, sfProgramFilesX86, sfProgramFilesCommon,
    sfProgramFilesCommonX86, sfCommonTemplates, sfCommonDocuments, sfCommonAdminTools,
    sfAdminTools, sfConnections,
    sfCommonMusic, sfCommonPictures, sfCommonVideo, sfResources, sfResourcesLocalized,
    sfCommonOemLinks, sfCdBurnArea,
    sfComputersNearMe,
};

// The folder with "/" appended, mapped to the user's XDG folders (application
// data is the XDG data home; documents, pictures, music, videos, desktop,
// fonts, cache and home likewise). Kinds with no such folder give "".
QString GetSpecialFolder(SpecialFolder Folder);

// The per-user data folder: the application-data folder followed by the
// product word and the major and minor version ("Lumetra 9.1/"), with "/"
// appended. Not created here.
QString GetUserAppDataDir();
// The folder below it that keeps the old bytes of a file being saved into
// itself (see platform/KeptCopy.h), without a trailing "/": the one every
// save into a file itself uses (DefaultKeepFolder).
QString GetKeptCopiesDir();

// Shortens long middle folder names ("Progr...") for messages; drops a
// trailing separator and trailing blanks/control characters.
QString ShortenPath(const QString& Path);
// The shortened path in double quotes, as messages name a file.
QString QuotedPath(const QString& Path);
// What failed on a file, as messages say it: Failure ("无法写入"), the
// shortened path, ": " and the Reason.
QString FileFailureText(const QString& Failure, const QString& FileName, const QString& Reason);
// Trimmed S with "/" appended unless it ends with one ("" gives "/").
QString AddBackslash(const QString& S);
// FileName as one spelling however it was named: absolute, without "." or
// ".." parts, links resolved (those of its folder when the file does not
// exist yet). Names that come from outside go through here first, so the
// document, the recent files and the edit lock see one spelling.
QString FullFilePath(const QString& FileName);
// True when A and B both exist and are one file on the disk, whatever
// their names: another hard link, a symbolic link or another spelling.
bool SameFileOnDisk(const QString& A, const QString& B);
// Replaces "./" in the folder part of FileName by the program's folder.
QString ExpandProgramPath(const QString& FileName);
// FileName when free, else "name(1).ext", "name(2).ext" ... in its folder;
// a name is free where nothing, not even a link, is there.
QString GetUniqueFileName(const QString& FileName);
// The same, with the names Taken answers true for counted as in use instead
// of those on the disk.
QString GetUniqueFileName(const QString& FileName, const std::function<bool(const QString&)>& Taken);
// Deletes the files in Dir (ending in "/") matching Mask; folders and
// failures are left alone.
void DeleteFiles(const QString& Dir, const QString& Mask);
// True when the file exists and its owner may not write it.
bool IsReadOnlyFile(const QString& FileName);
// Makes Folder and the folders above it that are missing; true when it
// stands. False with the system's reason for the folder that could not be
// made in Error. Private: Folder itself, made now, is the user's alone (the
// folders above as the file-mode mask gives).
bool MakeFolder(const QString& Folder, QString& Error, bool Private = false);
// True when the file exists and cannot be opened for writing, is no regular
// file (a device, a pipe or a socket, which it does not open: "不是普通文件",
// as the writer refuses it), or another process holds a lock on it;
// FileName then becomes the reason.
bool IsFileLocked(QString& FileName);
// Creation (birth time, else status-change time), access and write times in
// local time at two-second resolution; false when the file cannot be read or
// a time lies outside 1980-2107.
bool GetFileTimes(const QString& FileName, QDateTime& Created, QDateTime& Accessed,
                  QDateTime& Written);
// "1.5KiB", "2.0MiB", "1.2GiB"; "" from 1000 GiB up.
QString FormatFileSize(qint64 Bytes, int Digits);
