/*
 * Turns the values held by the editor's controls into a style, and that style into the prefix code
 * that separates it from a baseline look. One field table drives both directions:
 * TagEditorValuesOf writes style fields out as texts, and GetStyle reads them back with a fallback
 * for each. SetCmdStr runs the whole path, from GetStyle through Baseline to the finished code,
 * and stores the outcome in the model. The remaining functions work out anchor points and the font
 * and size lists without touching the model.
 */
#include "effects/TagEditorModel.h"

#include "core/TextItems.h"
#include "script/Attachments.h"
#include "script/EffectiveStyle.h"
#include "script/FontNameTable.h"
#include "script/ScriptHead.h"
#include "script/StyleValues.h"
#include "script/TransformTags.h"

#include <algorithm>

namespace {

using V = TagEditorValues;
using F = TagEditFilter;

float ReadFloat(const QString& Text, float Default)
{
    bool ok = false;
    const double v = Text.trimmed().toDouble(&ok);
    return ok ? float(v) : Default;
}

} // namespace

// Each row sets exactly one of FloatField and IntField; users test FloatField alone and then
// follow the other pointer unchecked, so a row with neither would dereference null. Two rows may
// share a tag, as X and Y do with \pos and the two fade times with \fad.
const std::vector<TagEditorField>& TagEditorFields()
{
    static const std::vector<TagEditorField> fields = {
        {"SizeComboBox", &V::FontSize, nullptr, &TStyle::FontSize, "\\fs", F::None},
        {"ScaleXEdit", &V::ScaleX, &TStyle::ScaleX, nullptr, "\\fscx", F::Unsigned},
        {"ScaleYEdit", &V::ScaleY, &TStyle::ScaleY, nullptr, "\\fscy", F::Unsigned},
        {"DisEdit", &V::Spacing, &TStyle::Spacing, nullptr, "\\fsp", F::Unsigned},
        {"faxEdit", &V::fax, &TStyle::fax, nullptr, "\\fax", F::Signed},
        {"fayEdit", &V::fay, &TStyle::fay, nullptr, "\\fay", F::Signed},
        {"AllPelAdvTrackBarDropDown", &V::AlphaLevel, nullptr, &TStyle::AlphaLevel, "\\alpha", F::None},
        {"MainPelAdvTrackBarDropDown", &V::PrimaryAlpha, nullptr, &TStyle::PrimaryAlpha, "\\1a", F::None},
        {"SubPelAdvTrackBarDropDown", &V::SecondaryAlpha, nullptr, &TStyle::SecondaryAlpha, "\\2a", F::None},
        {"SideLineWidthEdit", &V::Outline, &TStyle::Outline, nullptr, "\\bord", F::Unsigned},
        {"xbordEdit", &V::xbord, &TStyle::xbord, nullptr, "\\xbord", F::Unsigned},
        {"ybordEdit", &V::ybord, &TStyle::ybord, nullptr, "\\ybord", F::Unsigned},
        {"SidePelAdvTrackBarDropDown", &V::OutlineAlpha, nullptr, &TStyle::OutlineAlpha, "\\3a", F::Unsigned},
        {"ShadowEdit", &V::Shadow, &TStyle::Shadow, nullptr, "\\shad", F::Unsigned},
        {"xshadEdit", &V::xshad, &TStyle::xshad, nullptr, "\\xshad", F::Signed},
        {"yshadEdit", &V::yshad, &TStyle::yshad, nullptr, "\\yshad", F::Signed},
        {"ShadowPelAdvTrackBarDropDown", &V::ShadowAlpha, nullptr, &TStyle::ShadowAlpha, "\\4a", F::None},
        {"BlurAdvTrackBarDropDown", &V::be, nullptr, &TStyle::be, "\\be", F::None},
        {"BlurEdit", &V::blur, &TStyle::blur, nullptr, "\\blur", F::Unsigned},
        {"XEdit", &V::X, &TStyle::Col, nullptr, "\\pos", F::Signed},
        {"YEdit", &V::Y, &TStyle::Row, nullptr, "\\pos", F::Signed},
        {"AngleXEdit", &V::AngleX, &TStyle::AngleX, nullptr, "\\frx", F::Signed},
        {"AngleYEdit", &V::AngleY, &TStyle::AngleY, nullptr, "\\fry", F::Signed},
        {"AngleZEdit", &V::AngleZ, &TStyle::AngleZ, nullptr, "\\frz", F::Signed},
        {"ShowTimeAdvTrackBarDropDown", &V::FadeinTime, nullptr, &TStyle::FadeinTime, "\\fad", F::None},
        {"HideTimeAdvTrackBarDropDown", &V::FadeoutTime, nullptr, &TStyle::FadeoutTime, "\\fad", F::None},
        {"KalaOkAdvTrackBarDropDown", &V::KalaOK, nullptr, &TStyle::KalaOK, "\\K", F::None},
    };
    return fields;
}

bool TagEditKeyAccepted(TagEditFilter Filter, QChar C)
{
    if (Filter == F::None || StyleNumberKeyAccepted(C))
        return true;
    // Characters are judged singly, so "1-2" can still be typed; GetStyle then falls back to the
    // default style's value.
    return Filter == F::Signed && C == u'-';
}

// WholeLineKaraoke stays off, because the style's duration is not read back into the controls.
TagEditorValues TagEditorValuesOf(const TStyle& Style)
{
    TagEditorValues v;
    v.FontName = GetFontName(Style.FontName, 0);
    for (const TagEditorField& f : TagEditorFields())
        v.*f.Text = f.FloatField ? FloatToStrTrim(Style.*f.FloatField, 3) : QString::number(Style.*f.IntField);
    v.PrimaryColour = Style.PrimaryColour;
    v.SecondaryColour = Style.SecondaryColour;
    v.OutlineColour = Style.OutlineColour;
    v.BackColour = Style.BackColour;
    v.Bold = Style.Bold;
    v.Italic = Style.Italic;
    v.Underline = Style.Underline;
    v.Strikeout = Style.Strikeout;
    v.Alignment = Style.Alignment;
    return v;
}

TStyle GetStyle(const TagEditorValues& Values, const TStyle& DefStyle, int UseEnFontName, int EntryDurationMs)
{
    // Fields without a control, such as the margins, keep these defaults and do not come from
    // DefStyle.
    TStyle s = DefaultStyle();
    const QString name = Values.FontName.trimmed().isEmpty() ? DefStyle.FontName : Values.FontName;
    s.FontName = GetFontName(name, UseEnFontName);
    for (const TagEditorField& f : TagEditorFields()) {
        if (f.FloatField)
            s.*f.FloatField = ReadFloat(Values.*f.Text, DefStyle.*f.FloatField);
        else
            s.*f.IntField = StrToIntRoundDef(Values.*f.Text, DefStyle.*f.IntField);
    }
    // Colours, flags and alignment are not texts, so they are taken as they are, with no fallback.
    s.PrimaryColour = Values.PrimaryColour;
    s.SecondaryColour = Values.SecondaryColour;
    s.OutlineColour = Values.OutlineColour;
    s.BackColour = Values.BackColour;
    s.Bold = Values.Bold;
    s.Italic = Values.Italic;
    s.Underline = Values.Underline;
    s.Strikeout = Values.Strikeout;
    s.Alignment = Values.Alignment;
    // Milliseconds become centiseconds with the rest cut off: 2345 gives 234, and an entry under
    // 10 ms gives 0, for which SetCmdStr writes no karaoke block.
    s.duration = Values.WholeLineKaraoke ? EntryDurationMs / 10 : 0;
    return s;
}

// The order of the tests is the precedence: transform editing beats a named style, and a named
// style beats the choice made by OnlyPrefix.
TStyle TagEditorModel::Baseline(const PrefixContext& Context) const
{
    if (Context.TransformEditing)
        return T1Style;
    if (!ActiveStyleName.isEmpty()) {
        const int index = GetScriptStyleRecordIndex(Context.HeadList, ActiveStyleName);
        return GetScriptStyleRecord(Context.HeadList, index).Style;
    }
    return OnlyPrefix ? Context.EntryStyle : DefaultVobsubStyle;
}

bool TagEditorModel::SetCmdStr(const TagEditorValues& Values, const PrefixContext& Context)
{
    // Checked before anything is assigned, so a refusal leaves Prefix and StyleChanged as they
    // were.
    if (Context.TransformEditing && !ParseTransform(Context.EditorSelText).InTCmd)
        return false;
    // This style only fills in for unreadable texts; the code itself is measured against Baseline,
    // which may be another style.
    const TStyle& def = Context.TransformEditing ? T1Style : DefaultVobsubStyle;
    const TStyle style = GetStyle(Values, def, Context.UseEnFontName, Context.EntryDurationMs);
    QString prefix = GetViewCmdStr(style, Baseline(Context), Context.UseEnFontName);
    if (style.duration > 0)
        prefix += QStringLiteral("{\\K") + QString::number(style.duration) + u'}';
    // Must compare before Prefix is overwritten. The flag is only ever raised here, so returning
    // to the earlier code does not lower it.
    if (Prefix.trimmed() != prefix.trimmed())
        StyleChanged = true;
    Prefix = prefix;
    return true;
}

// Alignment 5 is column 1, row 2, the bottom centre: in a 1920 x 1080 script with MarginV 20 the
// point is (960, 1060). Values outside 0 to 8 are clamped to the nearest corner.
TSinglePoint GetDefaultPos(const TStyle& DefaultStyle, int W, int H)
{
    const int column = std::clamp(DefaultStyle.Alignment, 0, 8) / 3;
    const int row = std::clamp(DefaultStyle.Alignment, 0, 8) % 3;
    TSinglePoint p;
    p.X = column == 0 ? DefaultStyle.MarginL : column == 1 ? float(W) / 2 : float(W) - DefaultStyle.MarginR;
    p.Y = row == 0 ? DefaultStyle.MarginV : row == 1 ? float(H) / 2 : float(H) - DefaultStyle.MarginV;
    return p;
}

TSinglePoint EntryAnchor(const QString& Text, const TStyle& PrefixStyle, int W, int H)
{
    const TSinglePoint p = GetTextPos(Text);
    // The point (0,0) serves as the sign for "no position".
    if (p.X == 0 && p.Y == 0)
        return GetDefaultPos(PrefixStyle, W, H);
    return p;
}

QStringList TagEditorFontList(QStringList ScreenFonts, const QStringList& AnnexList)
{
    // Only the screen fonts are sorted; attached families follow in their own order, and one
    // already present is listed twice.
    ScreenFonts.sort(Qt::CaseInsensitive);
    for (const QString& line : AnnexList) {
        const QString family = AnnexRowOf(line).FontName.trimmed();
        if (!family.isEmpty())
            ScreenFonts << family;
    }
    return ScreenFonts;
}

QStringList TagEditorSizeList(int PlayResX)
{
    QStringList sizes;
    // Multiplying before the whole-number division keeps precision: size 20 becomes 100 at width
    // 1920 and 33 at width 640.
    for (int n : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        sizes << QString::number(n * PlayResX / 384);
    return sizes;
}
