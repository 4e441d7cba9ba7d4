// The style record of SSA/ASS scripts and of the player's default look, its
// one-line text form (style library, clipboard) and the alignment maps.
#pragma once

#include <QString>

#include <functional>

// One style, or the effective look of a line at one point of its text.
// Plain value record; every field starts at zero, empty or false.
struct TStyle {
    QString Name;
    QString FontName;  // in the system's default language inside the document
    QString rStyle;    // effective look only: style of the "\r" in force
    QString OtherCmd;  // effective look only: tag names no field holds, each + ","
    int PlayResX = 0;  // 1 x 1: bound to no resolution, never rescaled
    int PlayResY = 0;
    int FontSize = 0;
    int StyleCount = 0;  // in a head record: number of "Style:" lines
    int Charset = 0;
    int ScriptBorderStyle = 0;  // SSA/ASS BorderStyle column
    int KalaOK = 0;
    int early = 0;
    int duration = 0;
    int BorderStyle = 0;  // the player's own numbering
    int be = 0;
    int AlphaLevel = 0;
    int PrimaryAlpha = 0;
    int SecondaryAlpha = 0;
    int OutlineAlpha = 0;
    int ShadowAlpha = 0;
    int Alignment = 0;  // 3 x 3 grid index, column by column from the top left
    int FadeinTime = 0;
    int FadeoutTime = 0;
    float blur = 0;
    float AngleX = 0;
    float AngleY = 0;
    float AngleZ = 0;
    float ScaleX = 0;
    float ScaleY = 0;
    float Outline = 0;
    float Shadow = 0;
    float Spacing = 0;
    float xbord = 0;
    float ybord = 0;
    float xshad = 0;
    float yshad = 0;
    float fax = 0;
    float fay = 0;
    float Row = 0;  // "\pos" y
    float Col = 0;  // "\pos" x
    float MarginL = 0;
    float MarginR = 0;
    float MarginV = 0;
    int PrimaryColour = 0;  // 0xBBGGRR (red in the low byte)
    int SecondaryColour = 0;
    int OutlineColour = 0;
    int BackColour = 0;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strikeout = false;

    bool operator==(const TStyle&) const = default;
};

// Alignment maps between the grid index and the SSA/ASS numbers; anything
// that cannot be mapped falls back to bottom centre.
int GetAssAlignment(int RadioGroupItemIndex);
int GetAssRadioGroupItemIndex(int Alignment);
int GetSsaAlignment(int RadioGroupItemIndex);
int GetSsaRadioGroupItemIndex(int Alignment);

// The player's default subtitle style, the start of every parsed style. The
// player side installs its source at start-up; until then the built-in look
// of a player without stored settings is used.
using DefaultStyleSource = std::function<TStyle()>;
void SetDefaultStyleSource(DefaultStyleSource Source);
TStyle DefaultStyle();
// The player's built-in default look (no stored settings).
TStyle BuiltInDefaultStyle();

// The 39-value text form. The font name is written in the language FontLcid
// (1033 English, 0 the system's default language).
QString StyleToStr(const TStyle& Style, int FontLcid);
// The reverse; never fails: missing or bad values keep the default style's
// values, the resolution defaults to 1 x 1. The font name is translated into
// the system's default language.
TStyle StrToStyle(const QString& Str);

// Value texts of style lines: booleans as -1 / 0, reals with at most three
// decimals and no trailing zeros.
QString StyleBoolText(bool B);
QString StyleFloatText(float V);

// Boolean reading of style text: 0 false, any other number true, the words
// True/False in any letter case; Ok false for anything else.
bool StrToBoolStrict(const QString& S, bool* Ok);
