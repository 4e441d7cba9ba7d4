// The user style library: style lines (StyleToStr form) kept under
// "Software\Lumetra\Styles" as "Style0", "Style1", ..., and the ".style"
// files that carry the library and the player's default style.
#pragma once

#include "script/Style.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class Editor;

inline constexpr const char* UserStylesKey = "Software\\Lumetra\\Styles";
inline constexpr const char* UserStylesHeader = "Lumetra 9.1 User Default Styles";

// The library from the store: "Style0", "Style1", ... up to the first
// missing or empty value.
QStringList LoadUserStyles();
// Sorts List (case-insensitive, locale-aware) and writes it. The values are
// overwritten in place and the surplus ones removed afterwards, so the stored
// library is never empty on the way. False when the key cannot be written.
bool SaveUserStyles(QStringList& List);
void SortUserStyles(QStringList& List);

// Names (first comma items) of library lines.
QStringList UserStyleNames(const QStringList& Library);

// The bytes of a ".style" file: BOM, header, the default style named
// "default", the library lines, their font names in the language FontLcid
// (GetFontName); every line ends with CR LF.
QByteArray StyleFileBytes(const QStringList& Library, const TStyle& PlayerDefault, int FontLcid);

// The outcome of reading a ".style" file into a library.
struct StyleImport {
    bool HeaderOk = false;
    QStringList Library;  // the old library with the imported lines appended
    int Identical = 0;
    int Renamed = 0;
    int Added = 0;
    std::optional<TStyle> PlayerDefault;  // the file's "default" line
};
// Reads FileBytes (encoding by byte-order mark, ANSI without one) against
// Library. Lines equal in values to a library line are skipped; lines whose
// name the library has (before this import) get a "[n]" name; every name
// added is unique within the result, also among the imported lines.
StyleImport ImportStyleFile(const QByteArray& FileBytes, const QStringList& Library);
// The closing notice of an import.
QString StyleImportReport(const StyleImport& Result);

// Export and import commands of the main window.
bool SaveStylesUpdate(Editor& Ed);
void SaveStylesToFile(Editor& Ed, const QString& FileName);
void LoadStylesFromFile(Editor& Ed, const QString& FileName);
void RegisterUserStyleCommands(Editor& Ed);
