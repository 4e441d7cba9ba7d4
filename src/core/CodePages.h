// Code pages and character sets: byte strings <-> text by Windows code page,
// GBK <-> Big5 with simplified/traditional mapping, the system's language and
// ANSI code page, display names of code pages, the languages that use a code
// page, the list of ANSI code pages offered for saving, and the GDI character
// sets offered for a font. Byte strings are QByteArray without their own
// code-page tag. A code page of 0 means GetAnsiCodePage().
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>


// S, up to its first zero byte, decoded from CodePage ('' for an unknown page).
QString AnsiToUnicode(const QByteArray& S, int CodePage);
// S, up to its first U+0000, encoded in CodePage. A character the page cannot
// hold is written as "?" and its 0-based index goes to *Unmappable; an unknown
// code page gives an empty result.
QByteArray UnicodeToAnsi(const QString& S, int CodePage, QList<qsizetype>* Unmappable = nullptr);
// The same, with 0 meaning GetAnsiCodePage().
QString AnsiToUnicodeCP(const QByteArray& S, int CodePage);
QByteArray UnicodeToAnsiCP(const QString& S, int CodePage, QList<qsizetype>* Unmappable = nullptr);

// Looks one two-byte GBK character up in the program's own simplified/
// traditional table and returns the paired Big5 character, or "?".
using GbToBig5Lookup = std::function<QByteArray(const QByteArray& GbChar)>;

// GBK (simplified) bytes to Big5 (traditional) bytes. A character that Big5
// lacks is taken from GbToBig5 when given, else it stays "?"; a "?" already
// in S stays "?".
QByteArray GbToBig5Str(const QByteArray& S, const GbToBig5Lookup& GbToBig5 = {});
// Big5 (traditional) bytes to GBK (simplified) bytes; characters that GBK
// lacks are "?".
QByteArray Big5ToGbStr(const QByteArray& S);

// Number of bytes of S equal to Ch / characters of S equal to Ch.
int CountCharA(char Ch, const QByteArray& S);
int CountChar(QChar Ch, const QString& S);


// The system's default locale (LCID): a setting of this program, 2052
// (zh-CN) by default, so that it agrees with the default ANSI code page.
int GetSystemDefaultLCID();
void SetSystemDefaultLCID(int Lcid);
// The system's default language id, zh-SG given as zh-CN (0x0804) and zh-HK
// as zh-TW (0x0404). Its low byte is 4 on every Chinese system.
int GetUILangID();
// (Sub << 10) | (Primary & 255); MakeLangID(4, 2) is 0x0804.
int MakeLangID(int Primary, int Sub);

// The system's ANSI code page: a setting of this program, 936 by default.
int GetAnsiCodePage();
void SetAnsiCodePage(int CodePage);

// Display name of a code page: 简体中文 GBK for 936, "UTF-16 LE" for 1200,
// "UTF-8 BOM" for 65001, '' for a page the system does not know.
QString GetCodePageName(int CodePage);

// Locale information types understood by GetLocaleInfoStr.
enum LocaleInfoType {
    LOCALE_SLANGUAGE = 0x0002,             // localised language name, e.g. 中文(中华人民共和国)
    LOCALE_SISO639LANGNAME = 0x0059,       // e.g. zh
    LOCALE_SISO3166CTRYNAME = 0x005A,      // e.g. CN
    LOCALE_SENGLANGUAGE = 0x1001,          // e.g. Chinese
    LOCALE_IDEFAULTANSICODEPAGE = 0x1004,  // e.g. 936; 0 for Unicode-only locales
};
// One locale information text of a locale (LCID), '' when unknown.
QString GetLocaleInfoStr(int Lcid, int LCType);
// Comma list of the languages whose ANSI code page is CodePage, each once.
QString GetCodePageLanguages(int CodePage);


// The code pages offered for saving as ANSI: one line each of display name,
// TAB, "$" and the code page as four upper-case hex digits (简体中文 GBK\t$03A8),
// in the order of first use by the locales sorted by primary language id.
QStringList MakeCodePageList();
// The code page of one line of that list (its "$" part), 0 when none.
int CodePageOfListLine(const QString& Line);
// Hint of the menu item of a code page: "【" + name + "】" + its languages.
QString CodePageItemHint(int CodePage);
// Index of the line of List whose code page is CodePage, -1 when none.
int CodePageListIndex(const QStringList& List, int CodePage);


// Character-set number of an identifier ("GB2312_CHARSET" -> 134), 1 when unknown.
int IdentToCharsetDef(const QString& Ident);
// Identifier of a character-set number, "DEFAULT_CHARSET" when unknown.
QString CharsetToIdentDef(int Charset);
// The character-set identifier of a code page from the program's own table
// (1252 -> "ANSI_CHARSET", 936 -> "GB2312_CHARSET" ...), '' when not in it.
QString CodePageToCharsetIdent(int CodePage);
// The character-set identifier of a locale's ANSI code page, '' when none.
QString LcidToCharsetIdent(int Lcid);
// Character-set identifiers offered for a font: "DEFAULT_CHARSET" first, then
// those of its installed faces, then those of the languages in FontLcids (the
// font's comma list of localised-name LCIDs, GetFontLcids; an empty item
// stands for the system's default locale); each once.
QStringList GetFontCharsets(const QString& FontName, const QString& FontLcids);
