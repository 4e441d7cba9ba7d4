// Script head: reading the "[Script Info]" record, canonical head text and
// the "Style:" lines of SSA and ASS.
#include "script/ScriptHead.h"

#include "core/CodePages.h"
#include "core/FileRoutines.h"
#include "core/TextItems.h"
#include "platform/FontEnumerator.h"
#include "script/FontNameTable.h"
#include "script/StyleValues.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// Fallback resolution: it stands in for a PlayRes value that is missing, unreadable, zero or
// negative, and for documents whose kind carries no resolution of its own.
constexpr int kStandardPlayResX = 384;
constexpr int kStandardPlayResY = 288;

// Only SType is trimmed and lower-cased here, so the match holds only as long as kSsaScriptType
// itself is written in lower case. IsAssType depends on kAssScriptType in the same way.
bool IsSsaType(const QString& SType)
{
    return SType.trimmed().toLower() == kSsaScriptType;
}

bool IsAssType(const QString& SType)
{
    return SType.trimmed().toLower() == kAssScriptType;
}

// Reads one numeric style column, or throws for the callers of GetScriptStyle to handle. Empty
// text counts as invalid. QString::toFloat accepts "inf" and "nan" as numbers, so the finiteness
// test is what keeps them out of the style.
float StrictFloat(const QString& S)
{
    bool ok = false;
    const float v = S.toFloat(&ok);
    if (!ok || !std::isfinite(v))
        throw StyleConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(S));
    return v;
}

// The boolean counterpart of StrictFloat: text that StrToBoolStrict rejects throws
// StyleConvertError instead of quietly becoming false.
bool StrictBool(const QString& S)
{
    bool ok = false;
    const bool v = StrToBoolStrict(S, &ok);
    if (!ok)
        throw StyleConvertError(QStringLiteral("'%1' is not a valid boolean value").arg(S));
    return v;
}

// The mask keeps the low 24 bits, so a negative Color or one with a set high byte still fits the
// six digits. No alpha is written, because SSA style lines carry it in a separate AlphaLevel
// column.
QString SsaColorCode(int Color)
{
    return QStringLiteral("&H") + UpperHex(Color & 0xFFFFFF, 6);
}

// Alpha goes in front of the colour, and each part is masked to its own width so that neither can
// spill into the digits of the other.
QString AssColorCode(int Alpha, int Color)
{
    return QStringLiteral("&H") + UpperHex(Alpha & 0xFF, 2) + UpperHex(Color & 0xFFFFFF, 6);
}

// The Encoding value written: Charset when the font offers it, else the
// default character set. A font that is not installed here keeps its
// Charset: what it offers can't be known, and the file must not change with
// the machine it is saved on.
int WrittenCharset(const TStyle& Style)
{
    if (!FontInstalled(Style.FontName))
        return Style.Charset;
    // The font is installed from here on, so its own list decides. The order of the list matters:
    // its first entry becomes the replacement when Style.Charset is not among them.
    const QStringList charsets = GetFontCharsets(Style.FontName, GetFontLcids(Style.FontName));
    for (const QString& ident : charsets) {
        if (IdentToCharsetDef(ident) == Style.Charset)
            return Style.Charset;
    }
    return charsets.isEmpty() ? 1 : IdentToCharsetDef(charsets.first());
}

// Our own comment lines: rewritten in place, added only with a value
// other than a new document's.
const QString kOwnComments[] = {QStringLiteral(";MusicBeat:"), QStringLiteral(";ManualBilingual:")};

// Compares what two sets of lines mean, not how they are spelled. Index -1 keeps style lines out
// of it, and an empty list reads as the defaults. "PlayResX: 0" and "PlayResX: 384" therefore
// count as the same reading, since FitPlayRes turns the first into the second.
bool SameReading(const QStringList& A, const QStringList& B)
{
    return GetScriptStyleRecord(A, -1) == GetScriptStyleRecord(B, -1);
}

// Merges the canonical "[Script Info]" lines Canonical into the section of
// HeadList that starts at Info: a line that reads as its canonical value
// stays as written, one that reads otherwise takes the canonical line, and a
// missing value is added only when its absence would read otherwise (the
// script type always). Every other line stays in its place. Returns the
// merged section without its trailing blank lines.
QStringList MergeScriptInfo(const QStringList& HeadList, int Info, const QStringList& Canonical)
{
    // The section runs up to the next line that opens with "[", or to the end of the list.
    // Trailing blank lines are dropped so that added values follow the last real line; the size
    // test keeps the section's own header.
    int end = Info + 1;
    while (end < HeadList.size() && !HeadList.at(end).trimmed().startsWith(QLatin1Char('[')))
        ++end;
    QStringList section = HeadList.mid(Info, end - Info);
    while (section.size() > 1 && section.last().trimmed().isEmpty())
        section.removeLast();
    // The comment lines of a new document, which a head need not hold.
    QStringList freshHead;
    // freshHead is empty and so not the format marker, which makes this a complete new head. It is
    // only used to look up whether a comment line equals that of a new document.
    CreateScriptHead(freshHead, TScriptHead(), HeadComments());
    QString key, value, own, ownValue;
    for (const QString& line : Canonical.mid(1)) {
        int at = -1;
        if (line.startsWith(QLatin1Char(';'))) {
            const QString* prefix = std::find_if(std::begin(kOwnComments), std::end(kOwnComments),
                                                 [&](const QString& P) { return line.startsWith(P); });
            // Other canonical comments, such as the version line, are not carried into an existing
            // section.
            if (prefix == std::end(kOwnComments))
                continue;
            // The search starts at 1 to skip the section header and stops at the first match.
            // Unlike the key lookup below, it compares the raw start of the line, so case and
            // leading spaces count.
            for (int i = 1; i < section.size() && at < 0; ++i)
                if (section.at(i).startsWith(*prefix))
                    at = i;
            if (at >= 0)
                section[at] = line;
            else if (!freshHead.contains(line))
                section << line;
            continue;
        }
        // This also drops the blank separator lines of the canonical head, which SplitHeadLine
        // rejects.
        if (!SplitHeadLine(line, key, value))
            continue;
        for (int i = 1; i < section.size() && at < 0; ++i)
            if (SplitHeadLine(section.at(i), own, ownValue) && own == key)
                at = i;
        if (at >= 0) {
            // Both lines are read on their own, so only a difference in meaning replaces the
            // file's spelling. A key that ReadInfoLine does not know, such as "Timer", reads the
            // same whatever its value: the file's own line stays, and a missing one is not added.
            if (!SameReading({section.at(at)}, {line}))
                section[at] = line;
        } else if (key == QLatin1String("scripttype") || !SameReading({}, {line})) {
            section << line;
        }
    }
    return section;
}

} // namespace

// Normalises the key so that "PlayResX : 640" gives "playresx" and "640". Only the first colon
// splits, so a value may hold further colons. A section header without a colon comes back as a key
// with an empty value. False means a blank or comment line, but Key and Value have been
// overwritten by then too.
bool SplitHeadLine(const QString& Line, QString& Key, QString& Value)
{
    const int colon = Line.indexOf(QLatin1Char(':'));
    Key = DelSpaces(colon < 0 ? Line : Line.left(colon)).toLower();
    Value = colon < 0 ? QString() : Line.mid(colon + 1).trimmed();
    if (Key.isEmpty() && Value.isEmpty())
        return false;
    return !Key.startsWith(QLatin1Char(';'));
}

QStringList FormatLineColumns(const QString& FormatLine)
{
    // Without a colon indexOf gives -1, so mid(0) takes the whole text: a bare column list works
    // as well as a full "Format:" line.
    QStringList columns = FormatLine.mid(FormatLine.indexOf(QLatin1Char(':')) + 1)
                              .split(QLatin1Char(','));
    for (QString& c : columns)
        c = c.trimmed().toLower();
    return columns;
}

namespace {

// One "key: value" line of the info section into the head; other keys
// leave it as it is.
void ReadInfoLine(TScriptHead& head, const QString& key, const QString& value)
{
    // Keys arrive lower-cased and without spaces, so the literals here must be written that way.
    // When a key is repeated, the later line overwrites the earlier one.
    if (key == QLatin1String("title"))
        head.SubTitle = value;
    else if (key == QLatin1String("originalscript"))
        head.SubScript = value;
    else if (key == QLatin1String("originaltranslation"))
        head.Translation = value;
    else if (key == QLatin1String("originaltiming"))
        head.Timing = value;
    else if (key == QLatin1String("scripttype"))
        head.ScriptType = value;
    else if (key == QLatin1String("originalediting"))
        head.Editing = value;
    else if (key == QLatin1String("synchpoint"))
        head.SynchPoint = value;
    else if (key == QLatin1String("scriptupdatedby"))
        head.ScriptUpdated = value;
    else if (key == QLatin1String("updatedetails"))
        head.UpdateDetails = value;
    else if (key == QLatin1String("collisions"))
        head.Collisions = value.toUpper() == QLatin1String("NORMAL");
    else if (key == QLatin1String("scaledborderandshadow"))
        head.ScaledBorderAndShadow = value.toLower() != QLatin1String("no");
    else if (key == QLatin1String("wrapstyle")) {
        // Values above 3 fall back to 0, the same value that is handed over as the default for
        // unreadable text.
        head.WrapStyle = StrToIntRoundDef(value, 0);
        if (head.WrapStyle > 3)
            head.WrapStyle = 0;
    } else if (key == QLatin1String("playresx"))
        head.PlayResX = StrToIntRoundDef(value, kStandardPlayResX);
    else if (key == QLatin1String("playresy"))
        head.PlayResY = StrToIntRoundDef(value, kStandardPlayResY);
}

// A missing or zero resolution (as in a head with no line read) would make
// scale factors of zero or infinity later. A small one a file states is
// kept: its positions and drawings are measured in it.
void FitPlayRes(TScriptHead& head, SubtitleKind Kind, bool Batch)
{
    if (head.PlayResX <= 0)
        head.PlayResX = kStandardPlayResX;
    if (head.PlayResY <= 0)
        head.PlayResY = kStandardPlayResY;
    // A single Srt or Lrc document gets the standard resolution even when the head states another
    // one; in a batch the stated one is kept. This must come after the two checks above only in
    // the sense that it overrides them.
    if ((Kind == SubtitleKind::Srt || Kind == SubtitleKind::Lrc) && !Batch) {
        head.PlayResX = kStandardPlayResX;
        head.PlayResY = kStandardPlayResY;
    }
}

} // namespace

// Reads the head in one pass that ends at the first other section after the styles. The script
// type is settled by the latest evidence: first the ScriptType line, then the styles header, then
// the number of Format columns. A head that says "v4.00+" but lists 18 columns thus reads as SSA.
TScriptHead GetScriptStyleRecord(const QStringList& HeadList, int Index, SubtitleKind Kind,
                                 bool Batch)
{
    TScriptHead head;
    head.Style = DefaultStyle();
    int sections = 0;
    QStringList styleValues;
    QString key, value;
    for (const QString& line : HeadList) {
        if (!SplitHeadLine(line, key, value))
            continue;
        ReadInfoLine(head, key, value);
        if (key == QLatin1String("[v4styles]")) {
            ++sections;
            head.ScriptType = kSsaScriptType;
        } else if (key == QLatin1String("[v4+styles]")) {
            ++sections;
            head.ScriptType = kAssScriptType;
        } else if (sections > 0) {
            // Style headers are caught by the branches above, so a second styles section directly
            // after the first is still counted, while any other section such as "[Events]" ends
            // the reading.
            if (key.startsWith(QLatin1Char('[')))
                break;
            if (key == QLatin1String("format")) {
                const int columns = StrItemCount(value, QStringLiteral(","));
                if (columns == 18)
                    head.ScriptType = kSsaScriptType;
                else if (columns == 23)
                    head.ScriptType = kAssScriptType;
            } else if (key == QLatin1String("style")) {
                styleValues << value;
            }
        }
    }
    FitPlayRes(head, Kind, Batch);
    // With two styles sections it is unclear which one Index refers to, so the default style
    // stays. An Index past the end takes the last line: Index 9 with three style lines reads the
    // third. A negative Index asks for the head values without any style.
    if (sections == 1 && !styleValues.isEmpty() && Index >= 0) {
        try {
            head.Style = GetScriptStyle(styleValues.at(std::min<qsizetype>(Index, styleValues.size() - 1)));
        } catch (const StyleConvertError&) {
            // Reading the head never fails: an unreadable line reads as the default style.
            head.Style = DefaultStyle();
        }
    }
    // These are set after the style was read, because GetScriptStyle returns a whole new style.
    // StyleCount is the number of style lines found, even when none of them was read or the chosen
    // one was unreadable.
    head.Style.StyleCount = int(styleValues.size());
    head.Style.PlayResX = head.PlayResX;
    head.Style.PlayResY = head.PlayResY;
    return head;
}

// Works in two steps: the Index-th style line is replaced in place, in the format of the section
// it stands in, then FormatScriptHead reads all style lines again and rewrites the head. An Index
// beyond the last style replaces no line, but the head is still rewritten.
void SetScriptStyleRecord(QStringList& HeadList, const TScriptHead& ScriptHead, int Index,
                          const HeadComments& Comments)
{
    if (Index < 0)
        return;
    QString type, key, value;
    // Starts at -1 because the count is raised before it is compared, which gives the first style
    // line the number 0. The raise stands behind the key test, so other lines don't count.
    int counter = -1;
    for (QString& line : HeadList) {
        if (!SplitHeadLine(line, key, value))
            continue;
        if (key == QLatin1String("[v4styles]"))
            type = kSsaScriptType;
        else if (key == QLatin1String("[v4+styles]"))
            type = kAssScriptType;
        else if (key == QLatin1String("style") && ++counter == Index) {
            const QString styleLine = GetScriptStyleStr(ScriptHead.Style, type, 0);
            // A style line outside any styles section has no column order to write.
            if (!styleLine.isEmpty())
                line = styleLine;
            break;
        }
    }
    FormatScriptHead(HeadList, ScriptHead, 0, Comments);
}

void CreateScriptHead(QStringList& HeadList, const TScriptHead& ScriptHead,
                      const HeadComments& Comments)
{
    // HeadList is an input here as well: a single kFormatHeadMarker line asks for a head without a
    // style line, which is how FormatScriptHead makes room for its own. Its former content is
    // otherwise discarded.
    const bool withStyle = !(HeadList.size() == 1 && HeadList.first() == kFormatHeadMarker);
    const TScriptHead& h = ScriptHead;
    QStringList l;
    l << QStringLiteral("[Script Info]")
      << QStringLiteral(";Lumetra ") + GetBuildInfo().Version
      << QStringLiteral(";Lines starting with ';' are comments; players skip them.")
      << QStringLiteral(";MusicBeat: ") + QString::number(Comments.MusicBeat)
      << QStringLiteral(";ManualBilingual: ") + Comments.ManualBilingual
      << QString()
      << QStringLiteral("Title: ") + h.SubTitle
      << QStringLiteral("Original Script: ") + h.SubScript
      << QStringLiteral("Original Translation: ") + h.Translation
      << QStringLiteral("Original Timing: ") + h.Timing
      << QStringLiteral("Original Editing: ") + h.Editing
      << QStringLiteral("Script Updated By: ") + h.ScriptUpdated
      << QStringLiteral("Update Details: ") + h.UpdateDetails
      << QStringLiteral("ScriptType: ") + h.ScriptType
      << (h.Collisions ? QStringLiteral("Collisions: Normal") : QStringLiteral("Collisions: Reverse"))
      << QStringLiteral("PlayResX: ") + QString::number(h.PlayResX)
      << QStringLiteral("PlayResY: ") + QString::number(h.PlayResY)
      << QStringLiteral("Timer: 100.0000")
      << QStringLiteral("Synch Point: ") + h.SynchPoint
      << QStringLiteral("WrapStyle: ") + QString::number(h.WrapStyle)
      << (h.ScaledBorderAndShadow ? QStringLiteral("ScaledBorderAndShadow: yes")
                                  : QStringLiteral("ScaledBorderAndShadow: no"))
      << QString();
    // The type is compared exactly, without trimming or lower-casing. Any other spelling yields
    // the info section alone, so FormatScriptHead sets the type to one of the two constants before
    // it calls this.
    const bool ssa = h.ScriptType == kSsaScriptType;
    const bool ass = h.ScriptType == kAssScriptType;
    if (ssa || ass) {
        l << (ssa ? QStringLiteral("[V4 Styles]") : QStringLiteral("[V4+ Styles]"))
          << (ssa ? kSsaStyleFormatLine : kAssStyleFormatLine);
        if (withStyle)
            l << GetScriptStyleStr(h.Style, h.ScriptType, 0);
        // FormatScriptHead inserts style lines three places before the end and so relies on
        // exactly these three lines closing the head. A line added here needs the offset there
        // changed too.
        l << QString() << QStringLiteral("[Events]")
          << (ssa ? kSsaEventsFormatLine : kAssEventsFormatLine);
    }
    HeadList = l;
}

void FormatScriptHead(QStringList& HeadList, const TScriptHead& ScriptHead, int FontLcid,
                      const HeadComments& Comments)
{
    if (HeadList.isEmpty())
        return;
    // A copy, because the script type is normalised below while the caller's record must stay as
    // it is.
    TScriptHead head = ScriptHead;
    QString key, value;
    int header = -1;
    for (int i = 0; i < HeadList.size(); ++i) {
        if (!SplitHeadLine(HeadList.at(i), key, value))
            continue;
        if (key == QLatin1String("[v4styles]") || key == QLatin1String("[v4+styles]")) {
            header = i;
            // An empty type is taken from the styles header found. A type the record does state
            // wins over the header, and this is what converts a head from one kind to the other.
            if (head.ScriptType.isEmpty())
                head.ScriptType = key == QLatin1String("[v4styles]") ? kSsaScriptType : kAssScriptType;
            break;
        }
    }
    // The head is rewritten as the standard head of one of the two types;
    // without one the writer would find no events section to follow.
    if (IsSsaType(head.ScriptType))
        head.ScriptType = kSsaScriptType;
    else
        head.ScriptType = kAssScriptType;
    // Stays 0 when there is no styles section or no Format line in it; the search for style lines
    // then begins at the second line of the head.
    int formatLine = 0;
    if (header >= 0) {
        for (int i = header; i < HeadList.size(); ++i) {
            if (SplitHeadLine(HeadList.at(i), key, value) && key == QLatin1String("format")) {
                formatLine = i;
                break;
            }
        }
    }
    // Everything is built aside first: a style line that cannot be read
    // throws and must leave the head as it was.
    QStringList styleLines;
    // Each line is read by its own column count and written for head.ScriptType, so an 18-column
    // SSA line becomes a 23-column ASS line when the type asks for it. FontLcid chooses the
    // language of the font names written.
    for (int i = formatLine + 1; i < HeadList.size(); ++i) {
        if (SplitHeadLine(HeadList.at(i), key, value) && key == QLatin1String("style"))
            styleLines << GetScriptStyleStr(GetScriptStyle(value), head.ScriptType, FontLcid);
    }
    QStringList result{kFormatHeadMarker};
    CreateScriptHead(result, head, Comments);
    // The insertion point moves along with the growing list, always just before the blank line,
    // "[Events]" and its Format line. With 25 lines the first style goes in at 22 and the next at
    // 23, so the order of the styles is kept.
    for (int i = 0; i < styleLines.size(); ++i)
        result.insert(result.size() - 3, styleLines.at(i));
    // The file's own "[Script Info]" stays as it was but for the values the
    // record changes.
    const int info = HeadList.indexOf(QRegularExpression(QStringLiteral("^\\s*\\[script info\\]\\s*$"),
                                                         QRegularExpression::CaseInsensitiveOption));
    // An info section that stands after the styles header is not merged; the canonical one is used
    // as it was built.
    if (info >= 0 && (header < 0 || info < header)) {
        // The type is one of the two constants by now, so one of the two headers is present and
        // the index is valid as a split point.
        const int styles = int(result.indexOf(QRegularExpression(QStringLiteral("^\\[V4\\+? Styles\\]$"))));
        // Merging strips the trailing blank lines, so one is put back to separate the info section
        // from the styles.
        result = MergeScriptInfo(HeadList, info, result.mid(0, styles)) + QStringList{QString()} + result.mid(styles);
    }
    HeadList = result;
}

// Tells in which language the style lines name their fonts, by testing whether every name equals
// its system form (LCID 0) or its English form.
int StyleFontNamesLcid(const QStringList& HeadList)
{
    bool system = true;
    bool english = true;
    QString key, value;
    for (const QString& line : HeadList) {
        if (!SplitHeadLine(line, key, value) || key != QLatin1String("style"))
            continue;
        // The font is the second column of both kinds' style lines; a line
        // of another length is read as the default style (GetScriptStyle).
        const int count = StrItemCount(value, QStringLiteral(","));
        if (count != 18 && count != 23)
            continue;
        const QString font = GetStrItem(value, QStringLiteral(","), 1).trimmed();
        system = system && GetFontName(font, 0) == font;
        english = english && GetFontName(font, kEnglishLcid) == font;
    }
    // Equal flags decide nothing: either all names fit both forms, as they also do when there are
    // no style lines, or neither form fits them all. Otherwise the single form that fits is
    // returned.
    return system == english ? kAnyFontLcid : system ? 0 : kEnglishLcid;
}

// Base supplies the fields not set here, such as the title and the credits. The style, type,
// collisions, border scaling and resolution are replaced whatever Base holds.
TScriptHead GetDefaultScriptHead(const QString& SType, SubtitleKind DocumentKind, int DefaultPlayResX,
                                 int DefaultPlayResY, int ScreenCharset, const TScriptHead& Base)
{
    TScriptHead head = Base;
    head.Style = DefaultStyle();
    head.Style.Name = QStringLiteral("Default");
    head.Style.ScriptBorderStyle = 1;
    head.Style.Charset = ScreenCharset;
    head.Collisions = true;
    head.ScaledBorderAndShadow = false;
    head.ScriptType = SType;
    // Width and height are checked separately, so one that is too small is replaced by the
    // standard value while the other is kept.
    if (IsScriptKind(DocumentKind)) {
        // Settings hold what the user typed: keep them within what a read head allows.
        head.PlayResX = DefaultPlayResX < kMinPlayResX ? kStandardPlayResX : DefaultPlayResX;
        head.PlayResY = DefaultPlayResY < kMinPlayResY ? kStandardPlayResY : DefaultPlayResY;
    } else {
        head.PlayResX = kStandardPlayResX;
        head.PlayResY = kStandardPlayResY;
    }
    return head;
}

namespace {

// Column c (its lower-case Format name) of a style line, value v, into s.
void SetStyleColumn(TStyle& s, const QString& c, const QString& v, bool ssa)
{
    // Columns that match no name are ignored. Numeric and boolean columns read through StrictFloat
    // and StrictBool can throw, which leaves s partly filled; GetScriptStyle works on a local
    // style, so a caller never sees that state.
    if (c == QLatin1String("name"))
        s.Name = v;
    else if (c == QLatin1String("fontname"))
        s.FontName = v;
    else if (c == QLatin1String("fontsize"))
        s.FontSize = IntPart(v);
    else if (c == QLatin1String("primarycolour")) {
        const AssColor a = AssColorToColor(v);
        s.PrimaryColour = a.Color;
        s.PrimaryAlpha = a.Alpha;
    } else if (c == QLatin1String("secondarycolour")) {
        const AssColor a = AssColorToColor(v);
        s.SecondaryColour = a.Color;
        s.SecondaryAlpha = a.Alpha;
    } else if (c == QLatin1String("outlinecolour") || c == QLatin1String("tertiarycolour")) {
        const AssColor a = AssColorToColor(v);
        s.OutlineColour = a.Color;
        s.OutlineAlpha = a.Alpha;
    } else if (c == QLatin1String("backcolour")) {
        // The alpha of the back colour is kept as ShadowAlpha, and GetScriptStyleStr writes the
        // two back together as one column.
        const AssColor a = AssColorToColor(v);
        s.BackColour = a.Color;
        s.ShadowAlpha = a.Alpha;
    } else if (c == QLatin1String("bold"))
        s.Bold = StrictBool(v);
    else if (c == QLatin1String("italic"))
        s.Italic = StrictBool(v);
    else if (c == QLatin1String("underline"))
        s.Underline = StrictBool(v);
    else if (c == QLatin1String("strikeout"))
        s.Strikeout = StrictBool(v);
    else if (c == QLatin1String("scalex"))
        s.ScaleX = StrictFloat(v);
    else if (c == QLatin1String("scaley"))
        s.ScaleY = StrictFloat(v);
    else if (c == QLatin1String("spacing"))
        s.Spacing = StrictFloat(v);
    else if (c == QLatin1String("outline"))
        s.Outline = StrictFloat(v);
    else if (c == QLatin1String("shadow"))
        s.Shadow = StrictFloat(v);
    else if (c == QLatin1String("marginl"))
        s.MarginL = StrictFloat(v);
    else if (c == QLatin1String("marginr"))
        s.MarginR = StrictFloat(v);
    else if (c == QLatin1String("marginv"))
        s.MarginV = StrictFloat(v);
    else if (c == QLatin1String("angle")) {
        // The angle as written; text that is no number reads as before.
        bool ok = false;
        // Unlike the other float columns this one does not throw: "12.5" is kept as 12.5, while
        // text that is no finite number goes through IntPart.
        const float angle = v.trimmed().toFloat(&ok);
        s.AngleZ = ok && std::isfinite(angle) ? angle : float(IntPart(v));
    } else if (c == QLatin1String("borderstyle"))
        s.ScriptBorderStyle = IntPart(v);
    else if (c == QLatin1String("alignment"))
        s.Alignment = ssa ? GetSsaRadioGroupItemIndex(IntPart(v))
                          : GetAssRadioGroupItemIndex(IntPart(v));
    else if (c == QLatin1String("alphalevel"))
        s.AlphaLevel = IntPart(v);
    else if (c == QLatin1String("encoding"))
        s.Charset = IntPart(v);
}

} // namespace

// The number of columns alone tells the kind: 18 is SSA, 23 is ASS. Any other count returns the
// default style without an error, whereas a bad value in a line of the right length throws
// StyleConvertError.
TStyle GetScriptStyle(const QString& StyleStr)
{
    TStyle s = DefaultStyle();
    const QString comma = QStringLiteral(",");
    const int count = StrItemCount(StyleStr, comma);
    bool ssa = false;
    QStringList columns;
    if (count == 18) {
        ssa = true;
        columns = FormatLineColumns(kSsaStyleFormatLine);
    } else if (count == 23) {
        columns = FormatLineColumns(kAssStyleFormatLine);
    } else {
        return s;
    }
    // The position of a value is matched to the standard Format line of its kind, so the column
    // order comes from those constants.
    for (int i = 0; i < columns.size(); ++i)
        SetStyleColumn(s, columns.at(i), GetStrItem(StyleStr, comma, i).trimmed(), ssa);
    return s;
}

// An unknown type gives an empty string, which SetScriptStyleRecord uses to leave a line alone.
// The order of the values must follow the standard Format lines, because GetScriptStyle reads them
// back by position.
QString GetScriptStyleStr(const TStyle& Style, const QString& SType, int FontLcid)
{
    const bool ssa = IsSsaType(SType);
    if (!ssa && !IsAssType(SType))
        return QString();
    QStringList v;
    v << Style.Name << GetFontName(Style.FontName, FontLcid)
      << FloatToStrTrim(Style.FontSize, 3);
    if (ssa) {
        // These 14 values with the three before and the charset after make the 18 columns by which
        // GetScriptStyle recognises SSA. The alphas of the single colours are not written, only
        // AlphaLevel.
        v << SsaColorCode(Style.PrimaryColour) << SsaColorCode(Style.SecondaryColour)
          << SsaColorCode(Style.OutlineColour) << SsaColorCode(Style.BackColour)
          << StyleBoolText(Style.Bold) << StyleBoolText(Style.Italic)
          << QString::number(Style.ScriptBorderStyle) << StyleFloatText(Style.Outline)
          << StyleFloatText(Style.Shadow) << QString::number(GetSsaAlignment(Style.Alignment))
          << StyleFloatText(Style.MarginL) << StyleFloatText(Style.MarginR)
          << StyleFloatText(Style.MarginV) << QString::number(Style.AlphaLevel);
    } else {
        // Here 19 values bring the line to the 23 columns of ASS. Alignment is held as an index in
        // the style and turned into the number of the kind being written, which differs from the
        // SSA branch.
        v << AssColorCode(Style.PrimaryAlpha, Style.PrimaryColour)
          << AssColorCode(Style.SecondaryAlpha, Style.SecondaryColour)
          << AssColorCode(Style.OutlineAlpha, Style.OutlineColour)
          << AssColorCode(Style.ShadowAlpha, Style.BackColour) << StyleBoolText(Style.Bold)
          << StyleBoolText(Style.Italic) << StyleBoolText(Style.Underline)
          << StyleBoolText(Style.Strikeout) << StyleFloatText(Style.ScaleX)
          << StyleFloatText(Style.ScaleY) << StyleFloatText(Style.Spacing)
          << StyleFloatText(Style.AngleZ) << QString::number(Style.ScriptBorderStyle)
          << StyleFloatText(Style.Outline) << StyleFloatText(Style.Shadow)
          << QString::number(GetAssAlignment(Style.Alignment)) << StyleFloatText(Style.MarginL)
          << StyleFloatText(Style.MarginR) << StyleFloatText(Style.MarginV);
    }
    v << QString::number(WrittenCharset(Style));
    return QStringLiteral("Style: ") + v.join(QLatin1Char(','));
}

QString GetStyleStr(const QStringList& HeadList, const QString& sName)
{
    // Walks from the end, so the last of several styles with the same name is returned, as the
    // complete line and not just its values. The name must match exactly, including case.
    for (qsizetype i = HeadList.size() - 1; i >= 0; --i) {
        const QString& line = HeadList.at(i);
        const int colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0 || line.left(colon).trimmed().toLower() != QLatin1String("style"))
            continue;
        if (GetStrItem(line.mid(colon + 1), QStringLiteral(","), 0).trimmed() == sName)
            return line;
    }
    return QString();
}

// Counts from 0 and returns the first style with the name. Style lines before the first Format
// line are neither compared nor counted, since the column that holds the name is not known yet.
int GetScriptStyleRecordIndex(const QStringList& HeadList, const QString& sName)
{
    QString key, value;
    int nameColumn = -1;
    bool haveFormat = false;
    int count = 0;
    for (const QString& line : HeadList) {
        if (!SplitHeadLine(line, key, value))
            continue;
        if (!haveFormat) {
            if (key != QLatin1String("format"))
                continue;
            haveFormat = true;
            const QStringList columns = FormatLineColumns(line);
            nameColumn = int(columns.indexOf(QStringLiteral("name")));
            if (nameColumn < 0)
                return -1;
        } else if (key == QLatin1String("style")) {
            if (GetStrItem(value, QStringLiteral(","), nameColumn).trimmed() == sName)
                return count;
            // Reached only by style lines that did not match, so count is the number of styles
            // before the one found.
            ++count;
        }
    }
    return -1;
}

bool ResolutionAllowed(int X, int Y)
{
    return X >= kMinPlayResX && Y >= kMinPlayResY;
}

// "640x360" gives 640 and 360. Without an "x" the whole text is the width and the height becomes
// 0. Only a lower-case "x" separates, the same one that ResolutionText writes and
// ResolutionKeyAccepted lets through.
void ReadResolutionText(const QString& Text, int& X, int& Y)
{
    const qsizetype at = Text.indexOf(QLatin1Char('x'));
    const QString w = at < 0 ? Text : Text.left(at);
    const QString h = at < 0 ? QString() : Text.mid(at + 1);
    X = StrToIntRoundDef(w.trimmed(), 0);
    Y = StrToIntRoundDef(h.trimmed(), 0);
}

QString ResolutionText(int X, int Y)
{
    return QString::number(X) + QLatin1Char('x') + QString::number(Y);
}

bool ResolutionKeyAccepted(const QString& Current, QChar C)
{
    // Character 8 is backspace, which has to pass or typed text could not be corrected.
    if (C == QChar(8) || (C >= QLatin1Char('0') && C <= QLatin1Char('9')))
        return true;
    // One "x" at most, and not as the first character, so that a width comes before it.
    if (C == QLatin1Char('x'))
        return !Current.isEmpty() && !Current.contains(QLatin1Char('x'));
    return false;
}
