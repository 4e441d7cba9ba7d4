// The script head of SSA/ASS documents: "[Script Info]" record, canonical
// head text for SSA ("v4.00") and ASS ("v4.00+"), and the "Style:" lines.
// Routines work on the head list passed in (the document's ScriptHeadList).
#pragma once

#include "core/FileProperties.h"
#include "platform/ProgramError.h"

#include "script/Style.h"

#include <QString>
#include <QStringList>

inline const QString kSsaScriptType = QStringLiteral("v4.00");
inline const QString kAssScriptType = QStringLiteral("v4.00+");
inline const QString kSsaStyleFormatLine = QStringLiteral(
    "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, TertiaryColour, "
    "BackColour, Bold, Italic, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, "
    "MarginV, AlphaLevel, Encoding");
inline const QString kAssStyleFormatLine = QStringLiteral(
    "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, "
    "BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, "
    "BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding");
inline const QString kSsaEventsFormatLine = QStringLiteral(
    "Format: Marked, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text");
inline const QString kAssEventsFormatLine = QStringLiteral(
    "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text");
// Marker line: CreateScriptHead writes no style line into a list holding only it.
inline const QString kFormatHeadMarker = QStringLiteral("FormatHead");

// Plain value record of the "[Script Info]" values and one style.
struct TScriptHead {
    QString SubTitle;
    QString SubScript;
    QString Translation;
    QString Timing;
    QString ScriptType;
    QString Editing;
    QString SynchPoint;
    QString ScriptUpdated;
    QString UpdateDetails;
    bool Collisions = false;
    bool ScaledBorderAndShadow = false;
    int WrapStyle = 0;
    int PlayResX = 0;
    int PlayResY = 0;
    TStyle Style;

    bool operator==(const TScriptHead&) const = default;
};

// What the head writer needs of the main window: the comment values kept in
// "[Script Info]".
struct HeadComments {
    int MusicBeat = 60;
    QString ManualBilingual;
};

// A head line cut into key (text before the first ":", lower-cased, blanks
// removed) and value (the rest, trimmed). False for lines to skip: key and
// value both empty, or a key starting with ";".
bool SplitHeadLine(const QString& Line, QString& Key, QString& Value);
// The column names of a "Format:" line: the text after its first ":" (the
// whole line without one) cut at ",", each trimmed and lower-cased.
QStringList FormatLineColumns(const QString& FormatLine);

// The head with the Index-th style (0-based; clamped to the last; negative:
// none). Kind is the document kind: SRT and LRC
// outside a batch run read as 384 x 288. The resolution is never below
// 320 x 240.
TScriptHead GetScriptStyleRecord(const QStringList& HeadList, int Index, SubtitleKind Kind = SubtitleKind::Ass,
                                 bool Batch = false);

// Writes ScriptHead.Style over the Index-th style line, then rewrites the head
// from the record (font names in the system's default language).
void SetScriptStyleRecord(QStringList& HeadList, const TScriptHead& ScriptHead, int Index,
                          const HeadComments& Comments);

// Replaces HeadList by the canonical head of ScriptHead (one style line unless
// HeadList holds only kFormatHeadMarker).
void CreateScriptHead(QStringList& HeadList, const TScriptHead& ScriptHead,
                      const HeadComments& Comments);

// Rebuilds HeadList in canonical form for ScriptHead.ScriptType, keeping every
// style line re-written in that type's columns with font names in FontLcid.
// An empty list is left alone.
void FormatScriptHead(QStringList& HeadList, const TScriptHead& ScriptHead, int FontLcid,
                      const HeadComments& Comments);

// The language the style lines of HeadList name their fonts in, as
// FormatScriptHead writes them: 0 (the system's) or 1033 (English).
// kAnyFontLcid when both write them so (no font has another name in the
// other), or neither does (names of both languages, or of a third).
constexpr int kAnyFontLcid = -1;
int StyleFontNamesLcid(const QStringList& HeadList);

// The smallest script resolution: a head is never read or made below it, and
// the resolution boxes accept nothing smaller.
constexpr int kMinPlayResX = 320;
constexpr int kMinPlayResY = 240;
bool ResolutionAllowed(int X, int Y);
// "WxH": the rounded numbers before and after the first "x" (0 when not a number).
void ReadResolutionText(const QString& Text, int& X, int& Y);
QString ResolutionText(int X, int Y);
// A resolution box accepts C typed after Current: digits, backspace, and one
// "x" that does not come first.
bool ResolutionKeyAccepted(const QString& Current, QChar C);

// Head of a new script of SType. DocumentKind is the open document's kind: for
// SSA/ASS the resolution is DefaultPlayResX x DefaultPlayResY (clamped
// to at least 320 x 240), else 384 x 288. ScreenCharset is the style's charset.
TScriptHead GetDefaultScriptHead(const QString& SType, SubtitleKind DocumentKind, int DefaultPlayResX,
                                 int DefaultPlayResY, int ScreenCharset = 1,
                                 const TScriptHead& Base = TScriptHead());

// Thrown by GetScriptStyle for a value the strict conversions cannot read.
class StyleConvertError : public ProgramError {
public:
    using ProgramError::ProgramError;
};

// One style from the text after "Style:" (18 values: SSA columns, 23: ASS,
// otherwise the default style). Throws StyleConvertError.
TStyle GetScriptStyle(const QString& StyleStr);
// The complete "Style:" line of Style for SType ("v4.00"/"v4.00+"; otherwise
// empty), the font name in language FontLcid.
QString GetScriptStyleStr(const TStyle& Style, const QString& SType, int FontLcid);
// The "Style:" line named sName ('' when none), searched from the last line.
QString GetStyleStr(const QStringList& HeadList, const QString& sName);
// 0-based position of the style named sName among the style lines, -1 when absent.
int GetScriptStyleRecordIndex(const QStringList& HeadList, const QString& sName);

