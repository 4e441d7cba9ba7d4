// Font names per language: the table of every installed face's full names
// by language id, and translation of font names between languages.
// A table line reads "1033,Alpha;2052,X;" (language id, ",", name, ";").
#pragma once

#include <QIODevice>
#include <QString>
#include <QStringList>

inline constexpr int kEnglishLcid = 1033;

// The process-wide table, filled once at start-up (LoadTtfNameTable); lookups
// scan it in order.
QStringList& TtfNameTable();
// Builds the table from the installed fonts and keeps it in TtfNameTable().
void LoadTtfNameTable();

// The table text of all installed fonts: the system part, a line break, the
// user's part.
QString GetFontNameTable();
// The table text of a list of font files: lines sorted case-insensitively,
// equal lines once, joined by CR LF.
QString GetFontKeyNameTable(const QStringList& FontFiles);
// Name list of a font file; for a collection one list per face (at most 100),
// each followed by a CR. Empty for a missing or unreadable file.
QString GetFontNamesFromFile(const QString& FileName);
// Name list of the face whose table directory is at Offset.
QString GetFontNamesAtOffset(QIODevice& File, qint64 Offset);

// The language meant by Lcid 0: the language of the system's default locale
// (GetSystemDefaultLCID, Hong Kong staying Hong Kong), unless set
// (SetFontNameDefaultLcid(0) goes back to the system's).
int FontNameDefaultLcid();
void SetFontNameDefaultLcid(int Lcid);

// FontName ("@" vertical prefix kept) translated into language Lcid (0: the
// system's default language); FontName itself when the table has no such name.
QString GetFontName(const QString& FontName, int Lcid);
// Comma list of the language ids the table has names of FontName in.
QString GetFontLcids(const QString& FontName);
// The trimmed name for Lcid in one name list; the first item's when absent.
QString LCID_FontName(const QString& FontNames, int Lcid);

// The name under which a list of fonts (Listed: a font dialog's families)
// shows the font that FontName names: FontName when listed, else the first
// of the font's other names (its family names, then its names in the
// table) that is listed, as listed; FontName when none is.
QString ListedFontName(const QString& FontName, const QStringList& Listed);

// The font in which text of FontName is measured: FontName in the system's
// language when it is installed and has Chinese glyphs or a CJK name, else
// the user-interface font.
QString UseFontName(const QString& FontName);
