// The player's default subtitle style: one 34-field text kept in the settings
// store ("Software\Lumetra\MPC-HC\Settings", value "SPDefaultStyle"). The
// editor takes it as its own default style (the start of every parsed style
// and the look of unstyled entries); every player start translates it to
// mpv's subtitle options.
#pragma once

#include "core/FileProperties.h"
#include "script/ScriptHead.h"
#include "script/Style.h"

#include <QString>
#include <QStringList>

inline const QString kPlayerSettingsKey = QStringLiteral("Software\\Lumetra\\MPC-HC\\Settings");

// The text used when none is stored.
const QString& DefaultSPStyleString();

// Integer reading of one field: "0x" + hexadecimal digits (32 bits, so
// "0xFFFFFFFE" is -2), else a number with "." rounded half to even, else a
// decimal integer. Ok false (result 0) for anything unreadable.
int StyleStrToInt(const QString& S, bool* Ok = nullptr);
// Float reading: a field with "0x" is read as an integer first. Ok false
// (result 0) for anything unreadable.
float StyleStrToFloat(const QString& S, bool* Ok = nullptr);

// The style a stored text describes (name "default", 384 x 288). A float
// field that cannot be read keeps the built-in default's value; a missing or
// unreadable integer field gives 0 (the charset 1).
TStyle SPStyleFromString(const QString& StyleStr);
// StyleStr (the default text when empty) with fields 0, 1, 3-28 and 30-32
// replaced by the forms of Style; the others keep their text.
QString SPStyleToString(const TStyle& Style, const QString& StyleStr);

// The stored text (or the default) read into a style.
TStyle GetSPDefaultStyle();
// Writes Style into the stored text (or the default). The running player
// keeps the look it started with: the change shows from its next start.
bool SetSPDefaultStyle(const TStyle& Style);
// Stores StyleStr as the default style text. False when the store cannot be
// written.
bool WriteDefaultStyle(const QString& StyleStr);

// Makes the stored style the editor's default style (DefaultStyle()): read
// now and again after each WriteDefaultStyle.
void InstallSPDefaultStyleSource();

// Head, the head of a document of Kind that is no script, with its
// "Default" style made again as a new document of that kind gets it (from
// the default style, which changed); Head as it is where it has no such
// style or the style does not read.
QStringList HeadWithDefaultStyle(const QStringList& Head, SubtitleKind Kind, bool Batch,
                                 const HeadComments& Comments);

// mpv's subtitle options for Style: font (the one the desktop shows a font
// it lacks in, DisplayFontFamily), size, colours and alphas, outline,
// shadow, box, margins, alignment, bold, italic and spacing. mpv measures its
// subtitle sizes on a 720-line frame; the style's are on PlayResY lines (288
// for the default).
QStringList MpvSubtitleOptions(const TStyle& Style);
