// Installed fonts through fontconfig: font files, families, glyph coverage,
// the user-interface font, and the system's default language id.
#pragma once

#include <QString>
#include <QStringList>

// Font files of the installed fonts: system-wide ones, and those installed
// for the user only (below the home folder). Each list sorted, files once.
QStringList SystemFontFiles();
QStringList UserFontFiles();
// Family names of every installed font (all languages), sorted, each once.
QStringList InstalledFontFamilies();
// Family of the user-interface font.
QString MessageFontName();
// Whether the installed family FontName has a glyph for CodePoint; false for
// a family that is not installed.
bool FontHasGlyph(const QString& FontName, char32_t CodePoint);
// Glyphs for Chinese characters (the common block or an extension block).
bool FontHasCJKGlyphs(const QString& FontName);

// Windows-style language id of the system's locale (2052 zh-CN, 1033 en-US
// ...); 1033 for the C locale. SetSystemDefaultLcid overrides it (0 restores).
int SystemDefaultLcid();
void SetSystemDefaultLcid(int Lcid);
