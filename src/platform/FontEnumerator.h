// Installed fonts through fontconfig: font files, families, glyph coverage,
// and the user-interface font.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

// Font files of the installed fonts: system-wide ones, and those installed
// for the user only (below the home folder). Each list sorted, files once.
QStringList SystemFontFiles();
QStringList UserFontFiles();
// Family names of every installed font (all languages), sorted, each once.
QStringList InstalledFontFamilies();
// One family name per installed font, for lists the user picks from: its
// Chinese name in the interface's script (traditional or simplified), else
// its name in the other script, else its first name. Sorted, each once.
QStringList InstalledFontList(bool Traditional);
// The name of a font with family names Families in the languages Languages
// (fontconfig's "zh-cn", "en" ...) that InstalledFontList shows.
QString FamilyInLanguage(const QStringList& Families, const QStringList& Languages, bool Traditional);
// The name InstalledFontList shows for the installed font that has a family
// named FontName in any language; FontName itself when none has.
QString FontListName(const QString& FontName, bool Traditional);
// Family of the user-interface font.
QString MessageFontName();
// Whether a family of that name is installed.
bool FontInstalled(const QString& FontName);
// Every family name (in every language) of the installed font that
// FontName names; empty when none is installed.
QStringList FontFamilyNames(const QString& FontName);
// Whether the installed family FontName has a glyph for CodePoint; false for
// a family that is not installed.
bool FontHasGlyph(const QString& FontName, char32_t CodePoint);
// Glyphs for Chinese characters (the common block or an extension block).
bool FontHasCJKGlyphs(const QString& FontName);


// The family text of FontName is shown in: FontName when it is installed,
// else the family fontconfig resolves the name to for text in Locale's
// language (for Chinese, a font with Chinese glyphs in Chinese forms), so
// that a font named for another system ("Calibri") shows as the desktop
// would show it. '' when fontconfig finds nothing.
QString DisplayFontFamily(const QString& FontName, const QLocale& Locale = QLocale());
