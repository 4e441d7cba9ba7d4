// The program's own locale: Chinese, simplified or traditional as the
// interface is, whatever the shell's LANG says. Qt's widgets and file
// dialogs then show numbers, sizes, dates and file types in Chinese, and
// fontconfig picks Chinese glyph forms for Han text, in this process and in
// the programs it starts (the player, ffmpeg).
#pragma once

class QLocale;

// The locale of an interface in traditional (or simplified) Chinese.
QLocale ChineseLocale(bool Traditional);

// Run first in main(), before the application object: Qt reads the system
// locale, and fontconfig its language, once, while the application starts.
// The interface language is the stored "Language" setting. The environment
// the programs we start inherit keeps the user's LANG.
void UseChineseLocale();
