// Style record: alignment maps, default look and the 39-value text form.
#include "script/Style.h"

#include "core/TextItems.h"
#include "script/FontNameTable.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

// Grid index -> ASS / SSA number.
constexpr int kAssNumbers[9] = {7, 4, 1, 8, 5, 2, 9, 6, 3};
// Counted down each column from the top left: the bottom row is 1 to 3, the top row adds 4 and the
// middle row adds 8, so the centre cell, index 4, is 2 + 8 = 10.
constexpr int kSsaNumbers[9] = {5, 9, 1, 6, 10, 2, 7, 11, 3};
// A grid index, not a script number: column 1, row 2 gives 1 * 3 + 2 = 5, where both tables hold
// 2.
constexpr int kBottomCentre = 5;

// The fallback 2 is bottom centre in both numberings, so one helper serves both tables.
int GridToNumber(const int (&Numbers)[9], int Index)
{
    return Index >= 0 && Index < 9 ? Numbers[Index] : 2;
}

// Inverse of GridToNumber by linear search; the numbers in each table are distinct, so an index
// from 0 to 8 survives the round trip. With the ASS table 4 gives index 1, while the SSA table has
// no 4 and gives 5.
int NumberToGrid(const int (&Numbers)[9], int Number)
{
    for (int i = 0; i < 9; ++i) {
        if (Numbers[i] == Number)
            return i;
    }
    return kBottomCentre;
}

// The one slot shared by SetDefaultStyleSource and DefaultStyle. As a function-local static it is
// built on first use, so it also works during the start-up of other static objects.
DefaultStyleSource& Source()
{
    static DefaultStyleSource source;
    return source;
}

// Value is written only on success, so a caller's previous number survives bad text.
bool StrToFloatChecked(const QString& S, float* Value)
{
    bool ok = false;
    const float v = S.trimmed().toFloat(&ok);
    // toFloat also reads "inf" and "nan" as numbers; they must not reach a style field.
    if (!ok || !std::isfinite(v))
        return false;
    *Value = v;
    return true;
}

} // namespace

int GetAssAlignment(int RadioGroupItemIndex)
{
    return GridToNumber(kAssNumbers, RadioGroupItemIndex);
}

int GetAssRadioGroupItemIndex(int Alignment)
{
    return NumberToGrid(kAssNumbers, Alignment);
}

int GetSsaAlignment(int RadioGroupItemIndex)
{
    return GridToNumber(kSsaNumbers, RadioGroupItemIndex);
}

int GetSsaRadioGroupItemIndex(int Alignment)
{
    return NumberToGrid(kSsaNumbers, Alignment);
}

// An empty function brings the built-in look back.
void SetDefaultStyleSource(DefaultStyleSource NewSource)
{
    Source() = std::move(NewSource);
}

// The source is called afresh each time and nothing is cached here. The test is needed because
// calling an empty std::function throws.
TStyle DefaultStyle()
{
    return Source() ? Source()() : BuiltInDefaultStyle();
}

TStyle BuiltInDefaultStyle()
{
    TStyle s;
    s.Name = QStringLiteral("default");
    s.FontName = QStringLiteral("Calibri");
    s.FontSize = 18;
    s.MarginL = s.MarginR = s.MarginV = 20;
    // Alignment holds the grid index, so ASS number 2 is stored as 5.
    s.Alignment = GetAssRadioGroupItemIndex(2);
    s.BorderStyle = 0;
    s.Outline = 2;
    s.Shadow = 3;
    s.PrimaryColour = 0xFFFFFF;
    // Yellow: blue 00, green FF, red FF.
    s.SecondaryColour = 0x00FFFF;
    s.OutlineColour = 0;
    s.BackColour = 0;
    s.ShadowAlpha = 0x80;
    s.Charset = 1;
    s.ScaleX = s.ScaleY = 100;
    s.Bold = true;
    s.PlayResX = 384;
    s.PlayResY = 288;
    return s;
}

QString StyleBoolText(bool B)
{
    return B ? QStringLiteral("-1") : QStringLiteral("0");
}

// Three decimals also hide the noise of widening to double: 0.1f is about 0.100000001 and is
// written as 0.1.
QString StyleFloatText(float V)
{
    return FloatToStrTrim(double(V), 3);
}

// Reads back what StyleBoolText writes, since -1 is a number other than 0. Ok is written on every
// path and must not be null.
bool StrToBoolStrict(const QString& S, bool* Ok)
{
    *Ok = true;
    if (S.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (S.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double v = S.toDouble(&ok);
    // Without the finite check "nan" would count as true, because NaN compares unequal to 0.
    if (!ok || !std::isfinite(v)) {
        *Ok = false;
        // Only a filler; callers must look at Ok to tell it from a real false.
        return false;
    }
    return v != 0;
}

QString StyleToStr(const TStyle& Style, int FontLcid)
{
    // The position is the only key to a value, so this order must match the reads in StrToStyle
    // one for one. Fields not listed, such as KalaOK, blur and the fade times, are lost in the
    // text form.
    const QStringList values = {
        Style.Name,
        GetFontName(Style.FontName, FontLcid),
        QString::number(Style.StyleCount),
        QString::number(Style.Charset),
        QString::number(Style.ScriptBorderStyle),
        QString::number(Style.early),
        QString::number(Style.duration),
        QString::number(Style.FontSize),
        StyleFloatText(Style.Outline),
        StyleFloatText(Style.Shadow),
        StyleFloatText(Style.Spacing),
        QString::number(Style.BorderStyle),
        QString::number(Style.AlphaLevel),
        QString::number(Style.PrimaryAlpha),
        QString::number(Style.SecondaryAlpha),
        QString::number(Style.OutlineAlpha),
        QString::number(Style.ShadowAlpha),
        StyleFloatText(Style.Row),
        StyleFloatText(Style.Col),
        QString::number(Style.Alignment),
        StyleFloatText(Style.MarginL),
        StyleFloatText(Style.MarginR),
        StyleFloatText(Style.MarginV),
        StyleFloatText(Style.AngleX),
        StyleFloatText(Style.AngleY),
        StyleFloatText(Style.AngleZ),
        StyleFloatText(Style.ScaleX),
        StyleFloatText(Style.ScaleY),
        QString::number(Style.PrimaryColour),
        QString::number(Style.SecondaryColour),
        QString::number(Style.OutlineColour),
        QString::number(Style.BackColour),
        StyleBoolText(Style.Bold),
        StyleBoolText(Style.Italic),
        StyleBoolText(Style.Underline),
        StyleBoolText(Style.Strikeout),
        QString::number(Style.be),
        QString::number(Style.PlayResX),
        QString::number(Style.PlayResY),
    };
    return values.join(QLatin1Char(','));
}

TStyle StrToStyle(const QString& Str)
{
    // Fields the text does not carry keep the default style's values too.
    TStyle s = DefaultStyle();
    const QString comma = QStringLiteral(",");
    int pos = 0;
    // Each call moves on by one item, even if the value then proves unreadable, so one bad value
    // does not shift the rest. Call it once per value, in text order.
    auto next = [&]() { return GetStrItem(Str, comma, pos++); };
    // The field's current value is passed as the fallback, which is how the default survives.
    auto readInt = [&](int& Field) { Field = StrToIntRoundDef(next(), Field); };
    auto readFloat = [&](float& Field) {
        float v = 0;
        if (StrToFloatChecked(next(), &v))
            Field = v;
    };
    auto readBool = [&](bool& Field) {
        bool ok = false;
        const bool v = StrToBoolStrict(next(), &ok);
        if (ok)
            Field = v;
    };

    s.Name = next();
    s.FontName = GetFontName(next(), 0);
    readInt(s.StyleCount);
    readInt(s.Charset);
    readInt(s.ScriptBorderStyle);
    readInt(s.early);
    readInt(s.duration);
    readInt(s.FontSize);
    readFloat(s.Outline);
    readFloat(s.Shadow);
    readFloat(s.Spacing);
    readInt(s.BorderStyle);
    readInt(s.AlphaLevel);
    readInt(s.PrimaryAlpha);
    readInt(s.SecondaryAlpha);
    readInt(s.OutlineAlpha);
    readInt(s.ShadowAlpha);
    readFloat(s.Row);
    readFloat(s.Col);
    // No range check here; GridToNumber later turns an index outside 0 to 8 into bottom centre.
    readInt(s.Alignment);
    readFloat(s.MarginL);
    readFloat(s.MarginR);
    readFloat(s.MarginV);
    readFloat(s.AngleX);
    readFloat(s.AngleY);
    readFloat(s.AngleZ);
    readFloat(s.ScaleX);
    readFloat(s.ScaleY);
    readInt(s.PrimaryColour);
    readInt(s.SecondaryColour);
    readInt(s.OutlineColour);
    readInt(s.BackColour);
    readBool(s.Bold);
    readBool(s.Italic);
    readBool(s.Underline);
    readBool(s.Strikeout);
    readInt(s.be);
    // A resolution that is missing, unreadable or below 1 means "bound to no
    // resolution": a 0 would turn into a division by zero when rescaling.
    s.PlayResX = std::max(1, StrToIntRoundDef(next(), 1));
    // The fallback is 1 and not the default style's value, so the built-in 384 x 288 never carries
    // over to a text without a resolution.
    s.PlayResY = std::max(1, StrToIntRoundDef(next(), 1));
    return s;
}
