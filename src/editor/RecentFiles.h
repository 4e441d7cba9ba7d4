// The list of recently opened files: one line per file, "path*code
// page*encoding name*format name", most recent first, kept in the settings
// under "Software\Lumetra\OpenFiles" as the values SubTitleFile0, 1, 2 ...
// and shown in two menus.
#pragma once

#include <QString>

class Editor;

// Start-up: reads the capacity and the list (up to the first missing or
// empty value), then drops every entry whose file no longer exists; the
// store follows in one save (values beyond the capacity deleted too).
void LoadRecentFiles(Editor& Ed);
// Exit: the configured capacity and one value per entry (values beyond the
// list's end are left as they are).
void SaveRecentFiles(const Editor& Ed);
// Puts the document's file at the top of the list (once), cut to the
// capacity; the menus follow the editor's OpenFileListChanged signal.
void InsertOpenFileItem(Editor& Ed);

// The path of an entry (the text before its first "*").
QString RecentFilePath(const QString& Entry);
// Drops the entries of FileName from the list; the menus follow.
void RemoveRecentFile(Editor& Ed, const QString& FileName);
// Writes the list back to the store in one save: the values SubTitleFile0
// .. up to the capacity are deleted, then one value per entry is written.
void WriteRecentFileList(const Editor& Ed);

// Menu caption of entry Index: "&" + Index + "." + the shortened path.
QString RecentFileCaption(int Index, const QString& Entry);
// Menu hint of an entry: "该文件为 " + encoding + " 编码的 " + format + " 字幕文件。",
// an ANSI entry named by its code page.
QString RecentFileHint(const QString& Entry);
