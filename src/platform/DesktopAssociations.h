// File associations of the user's desktop, our stand-in for the classes
// root of the registry: a file type is opened by the application that the
// user's mimeapps.list names as the default for its media type, and this
// program takes a type over by writing, in the user's data folder, a
// desktop file of its own for the type, a shared-mime-info package that
// ties the extension to the media type, and the default in the user's
// mimeapps.list. Releasing a type removes exactly those files and entries.
//
// The open command of an application is the Exec line of its desktop file
// (string escapes undone, argument quoting kept). Desktop files, packages
// and mimeapps.list end their lines with LF: the desktop reads them so.
#pragma once

#include <QString>
#include <QStringList>

// The folders of the XDG base-directory rules, without trailing "/".
struct XdgFolders {
    QString DataHome;        // $XDG_DATA_HOME, else ~/.local/share
    QString ConfigHome;      // $XDG_CONFIG_HOME, else ~/.config
    QStringList DataDirs;    // $XDG_DATA_DIRS, else /usr/local/share, /usr/share
    QStringList ConfigDirs;  // $XDG_CONFIG_DIRS, else /etc/xdg
    QStringList Desktops;    // $XDG_CURRENT_DESKTOP, lower case

    static XdgFolders FromEnvironment();
};

// One file type as this program associates it.
struct DesktopFileType {
    QString Extension;   // ".srt"
    QString DesktopId;   // "Lumetra_Srt.desktop": the name of our desktop file
    QString MimeType;    // the media type the extension is given
    QString Description; // the type's name ("SubRip")
    QString SubClassOf;  // the media type it specialises, may be empty
    QString IconFile;    // an icon file for our desktop file, may be empty
};

// One argument of an Exec line, quoted ("...", with " ` $ \ escaped and %
// doubled).
QString DesktopExecArgument(const QString& Argument);
// The open command of a desktop file that runs Program on one file.
QString DesktopOpenCommand(const QString& Program);

// The open command of the application that the mimeapps.list files name
// first as the default for MimeType and that is installed; empty when none
// is. DesktopId, when given, receives that application's id.
QString DefaultApplicationCommand(const XdgFolders& Folders, const QString& MimeType,
                                  QString* DesktopId = nullptr);
// The open command of the installed desktop file DesktopId (data home first,
// then the data folders); empty for an unknown or malformed id.
QString DesktopFileCommand(const XdgFolders& Folders, const QString& DesktopId);
// The open command of our own desktop file of Type in the data home, empty
// when there is none.
QString OwnDesktopFileCommand(const XdgFolders& Folders, const DesktopFileType& Type);

// Writes our desktop file and package of Type and makes our desktop file the
// default for its media type (ahead of the defaults named there before).
// False when a file could not be written.
bool WriteDesktopAssociation(const XdgFolders& Folders, const DesktopFileType& Type,
                             const QString& OpenCommand);
// Removes our desktop file and package of Type and takes our desktop id and
// the ids in AlsoDrop out of the default for its media type in the user's
// mimeapps.list; other entries stay. False when a file could not be changed.
bool RemoveDesktopAssociation(const XdgFolders& Folders, const DesktopFileType& Type,
                              const QStringList& AlsoDrop = {});

// Tells the desktop that associations changed: rebuilds the user's media-type
// cache (and desktop-file cache) with the system's tools, where they exist.
void RefreshDesktopDatabases(const XdgFolders& Folders);
