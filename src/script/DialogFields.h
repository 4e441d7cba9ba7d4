// Dialogue prefixes (the nine fields in front of an entry's text in an
// SSA/ASS "Dialogue:" line) and the column indexes of Format lines.
#pragma once

#include <QString>
#include <QStringList>

class Document;

// Field numbers of a dialogue prefix.
enum DialogField {
    dfLayer = 0,  // also the SSA Marked value
    dfStart = 1,
    dfEnd = 2,
    dfStyle = 3,
    dfName = 4,
    dfMarginL = 5,
    dfMarginR = 6,
    dfMarginV = 7,
    dfEffect = 8,
    dfText = 9,
};

inline const QString kAssDefaultDialog =
    QStringLiteral("Dialogue: 0,0:00:00.00,0:00:00.00,Default,,0000,0000,0000,");
inline const QString kSsaDefaultDialog =
    QStringLiteral("Dialogue: Marked=0,0:00:00.00,0:00:00.00,Default,NTP,0,0,0,!Effect");

// Column of each events field in a Format line, -1 when absent.
struct TDialogFormat {
    int Layer = -1;
    int Start = -1;
    int Stop = -1;
    int Style = -1;
    int Name = -1;
    int MarginL = -1;
    int MarginR = -1;
    int MarginV = -1;
    int Effect = -1;
    int Text = -1;

    bool operator==(const TDialogFormat&) const = default;
};
// The program's own column order.
inline constexpr TDialogFormat kSystemDialogFormat{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

struct TSsaStyleFormat {
    int Name = -1;
    int FontName = -1;
    int FontSize = -1;
    int PrimaryColour = -1;
    int SecondaryColour = -1;
    int TertiaryColour = -1;
    int BackColour = -1;
    int Bold = -1;
    int Italic = -1;
    int BorderStyle = -1;
    int Outline = -1;
    int Shadow = -1;
    int Alignment = -1;
    int MarginL = -1;
    int MarginR = -1;
    int MarginV = -1;
    int AlphaLevel = -1;
    int Encoding = -1;

    bool operator==(const TSsaStyleFormat&) const = default;
};

struct TAssStyleFormat {
    int Name = -1;
    int FontName = -1;
    int FontSize = -1;
    int PrimaryColour = -1;
    int SecondaryColour = -1;
    int OutlineColour = -1;
    int BackColour = -1;
    int Bold = -1;
    int Italic = -1;
    int Underline = -1;
    int Strikeout = -1;
    int ScaleX = -1;
    int ScaleY = -1;
    int Spacing = -1;
    int Angle = -1;
    int BorderStyle = -1;
    int Outline = -1;
    int Shadow = -1;
    int Alignment = -1;
    int MarginL = -1;
    int MarginR = -1;
    int MarginV = -1;
    int Encoding = -1;

    bool operator==(const TAssStyleFormat&) const = default;
};

// Trimmed comma item FiledNum (0-based) of the text after the first ":"; ''
// beyond the last item.
QString GetScriptDialogFiled(const QString& DialogStr, int FiledNum);
// "Dialogue: " + the items with item FiledNum replaced by Value (nothing
// replaced when FiledNum is beyond the last item).
QString SetScriptDialogFiled(const QString& DialogStr, const QString& Value, int FiledNum);
// The prefix with its Name and Effect fields trimmed.
QString SetScriptDialogLine(const QString& DialogStr);
// The fields of a dialogue prefix as the two routines above see them: the
// text after its first ":", trimmed, split at every comma; and the prefix of
// a list of fields ("Dialogue: " and the fields joined by commas).
QStringList GetScriptDialogFileds(const QString& DialogStr);
QString JoinScriptDialogFileds(const QStringList& Fileds);
// The two setters above on the fields of a prefix split once, for a prefix
// that gets several steps: SetScriptDialogFiled's replacement and
// SetScriptDialogLine's trimming.
void SetDialogFiled(QStringList& Fileds, const QString& Value, int FiledNum);
void TrimDialogNameAndEffect(QStringList& Fileds);
// Fileds as they read once joined into a prefix and split again (values
// without commas): a blank at the start of the first field or at the end of
// the last goes. Called before each step on fields split once, the steps
// give what each would give on the prefix the step before returned.
void ReadBackDialogFileds(QStringList& Fileds);
// Prefix of a new entry: the SSA form when IsSsa; its Style field is the
// head's "Default" style, else the head's first style (the default style's
// name without any).
QString GetDefaultScriptDialog(const QStringList& HeadList, bool IsSsa);
// The prefix a new entry of Doc gets (SSA form for an SSA document).
QString DefaultScriptDialog(const Document& Doc);
// A loaded "Dialogue:" line rewritten into the program's column order (text
// included); other lines come back unchanged.
QString FormatScriptDialog(const QString& ScriptDialog, const TDialogFormat& DialogFormat);
// A loaded event line other than "Dialogue:" (Comment, Picture, Sound, Movie,
// Command) with its columns in the program's order, as a "Dialogue:" line
// gets them, its values and its whole text kept as they are (written under
// the program's Format line, it must read the same). A line short of the
// Format line's columns, and any other line, comes back unchanged.
QString FormatScriptEvent(const QString& Line, const TDialogFormat& DialogFormat);
// Columns of the first "Format" line after "[Events]" of the head.
TDialogFormat GetDialogFormat(const QStringList& HeadList);
TSsaStyleFormat GetSsaStyleFormat(const QString& SsaStyleFormat);
TAssStyleFormat GetAssStyleFormat(const QString& AssStyleFormat);
