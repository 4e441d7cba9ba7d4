/*
 * Turns one semicolon-separated settings text into a TStyle and back, and translates that style
 * into mpv options. Reading goes field by field through StyleStrToInt and StyleStrToFloat, so a
 * damaged field falls back singly instead of spoiling the whole text. SetSPDefaultStyle patches
 * the text already stored and hands it to WriteDefaultStyle, which also refreshes the style kept
 * in Source(). The editor's default style is served from that kept style once
 * InstallSPDefaultStyleSource has run, while GetSPDefaultStyle reads the store on each call.
 */
#include "player/PlayerDefaultStyle.h"

#include "core/RegistryRoutines.h"
#include "core/TextItems.h"
#include "platform/FontEnumerator.h"

#include <cmath>

namespace {

const QString kSep = QStringLiteral(";");
const QString kValueName = QStringLiteral("SPDefaultStyle");

QString Item(const QString& S, int Index)
{
    return GetStrItem(S, kSep, Index);
}

// The six decimals put a "." into the text, so StyleStrToInt reads such a field through its
// rounding branch: 18 is written "18.000000" and read back as 18.
QString Fixed6(double V)
{
    return QString::asprintf("%.6f", V);
}

// The player's settings write numbers as "0x" and upper-case hexadecimal.
QString Hex(int V, int Digits)
{
    return QStringLiteral("0x") + UpperHex(V, Digits);
}

// The float field at Index, or the built-in default text's value when it
// cannot be read.
float FloatField(const QString& S, int Index)
{
    bool ok = false;
    const float v = StyleStrToFloat(Item(S, Index), &ok);
    return ok ? v : StyleStrToFloat(Item(DefaultSPStyleString(), Index));
}

int IntField(const QString& S, int Index)
{
    return StyleStrToInt(Item(S, Index));
}

// mpv's color text "#AARRGGBB" (AA the opacity) of a 0xBBGGRR color and a
// transparency 0 (opaque) to 255.
QString MpvColorCode(int Color, int Alpha)
{
    // Red sits in the lowest byte, so the bytes change order: color 0x00FFFF with transparency 0
    // gives "#FFFFFF00", and color 0 with transparency 0x80 gives "#7F000000".
    const int r = Color & 0xFF, g = (Color >> 8) & 0xFF, b = (Color >> 16) & 0xFF;
    // Stored values can lie outside a byte; without the clamp the opacity would no longer fit its
    // two digits.
    const int a = 255 - qBound(0, Alpha, 255);
    return QStringLiteral("#%1%2%3%4")
        .arg(a, 2, 16, QLatin1Char('0'))
        .arg(r, 2, 16, QLatin1Char('0'))
        .arg(g, 2, 16, QLatin1Char('0'))
        .arg(b, 2, 16, QLatin1Char('0'))
        .toUpper();
}

QString Number(double V)
{
    return FloatToStrTrim(V, 3);
}

} // namespace

// Fields count from 0. FloatField falls back to this text without a further check, so the fields
// it is used for (0, 1, 3, 6, 8 and 23) must stay readable numbers here.
const QString& DefaultSPStyleString()
{
    static const QString s = QStringLiteral(
        "20;20;20;20;2;0;2.000000;2.000000;3.000000;3.000000;0xffffff;0x00ffff;0x000000;0x000000;"
        "0x00;0x00;0x00;0x80;1;Calibri;18.000000;100.000000;100.000000;0.000000;700;0;0;0;0;"
        "0.000000;0.000000;0.000000;0.000000;1");
    return s;
}

int StyleStrToInt(const QString& S, bool* Ok)
{
    bool ok = false;
    int v = 0;
    const QString t = S.trimmed();
    if (t.startsWith(QLatin1String("0x"))) {
        // Read unsigned because a pattern such as FFFFFFFE exceeds the int range and a signed
        // reading would refuse it; the cast then makes it -2.
        const quint32 u = t.mid(2).toUInt(&ok, 16);
        v = ok ? int(u) : 0;
    } else if (t.contains(u'.')) {
        const double d = t.toDouble(&ok);
        // The range is checked before rounding so that the result fits an int: "3000000000.0"
        // counts as unreadable and gives 0.
        ok = ok && std::isfinite(d) && std::fabs(d) < 2147483647.0;
        v = ok ? RoundEven(d) : 0;
    } else {
        v = t.toInt(&ok);
        if (!ok)
            v = 0;
    }
    if (Ok)
        *Ok = ok;
    return v;
}

float StyleStrToFloat(const QString& S, bool* Ok)
{
    bool ok = false;
    QString t = S.trimmed();
    // The integer is turned back into decimal text for the common path below: "0xFFFFFFFE" becomes
    // "-2", then -2.0. An unreadable one leaves an empty text, which the float conversion refuses.
    if (t.contains(QLatin1String("0x"))) {
        bool intOk = false;
        t = QString::number(StyleStrToInt(t, &intOk));
        if (!intOk)
            t.clear();
    }
    float v = t.toFloat(&ok);
    // The conversion also accepts words such as "inf" and "nan"; they are rejected here so that
    // they never reach sizes or margins.
    if (!ok || !std::isfinite(v)) {
        ok = false;
        v = 0;
    }
    if (Ok)
        *Ok = ok;
    return v;
}

// Fields 2, 7, 9, 29 and 33 are not read. SPStyleToString writes the outline to both 6 and 7 and
// the shadow to both 8 and 9, so one of each pair is enough.
TStyle SPStyleFromString(const QString& StyleStr)
{
    const QString& s = StyleStr;
    TStyle r;
    r.Name = QStringLiteral("default");
    r.PlayResX = 384;
    r.PlayResY = 288;
    r.MarginL = FloatField(s, 0);
    r.MarginR = FloatField(s, 1);
    r.MarginV = FloatField(s, 3);
    r.Alignment = GetAssRadioGroupItemIndex(IntField(s, 4));
    r.BorderStyle = IntField(s, 5);
    r.Outline = FloatField(s, 6);
    r.Shadow = FloatField(s, 8);
    r.PrimaryColour = IntField(s, 10);
    r.SecondaryColour = IntField(s, 11);
    r.OutlineColour = IntField(s, 12);
    r.BackColour = IntField(s, 13);
    r.PrimaryAlpha = IntField(s, 14);
    r.SecondaryAlpha = IntField(s, 15);
    r.OutlineAlpha = IntField(s, 16);
    r.ShadowAlpha = IntField(s, 17);
    // The flag tells a readable 0, which is kept, from an unreadable field, which gives 1.
    bool charsetOk = false;
    r.Charset = StyleStrToInt(Item(s, 18), &charsetOk);
    if (!charsetOk)
        r.Charset = 1;
    r.FontName = Item(s, 19);
    // Read as a whole number, half to even, although written with decimals: a size of 18.5 is
    // stored as "18.500000" and comes back as 18. The scales and angles below are read the same
    // way.
    r.FontSize = IntField(s, 20);
    r.ScaleX = float(IntField(s, 21));
    r.ScaleY = float(IntField(s, 22));
    // The float reading takes both forms this field occurs in: "0.000000" from the built-in text
    // and the hexadecimal that SPStyleToString writes.
    r.Spacing = FloatField(s, 23);
    // Bold needs exactly "700", while the three flags after it count any text but "0" as on, which
    // includes the "-1" that SPStyleToString writes.
    r.Bold = Item(s, 24) == QLatin1String("700");
    r.Italic = Item(s, 25) != QLatin1String("0");
    r.Underline = Item(s, 26) != QLatin1String("0");
    r.Strikeout = Item(s, 27) != QLatin1String("0");
    r.be = IntField(s, 28);
    r.AngleX = float(IntField(s, 30));
    r.AngleY = float(IntField(s, 31));
    r.AngleZ = float(IntField(s, 32));
    return r;
}

QString SPStyleToString(const TStyle& Style, const QString& StyleStr)
{
    // Starting from the existing text lets the fields that TStyle does not supply (2, 29 and 33)
    // survive a save.
    QString s = StyleStr.isEmpty() ? DefaultSPStyleString() : StyleStr;
    // Each call replaces one field in s and leaves the separators' count to SetStrItem, so the
    // indexes must match those in SPStyleFromString.
    const auto set = [&s](int Index, const QString& Text) { s = SetStrItem(s, Text, kSep, Index); };
    const auto flag = [](bool B) { return B ? QStringLiteral("-1") : QStringLiteral("0"); };
    set(0, FloatToStrTrim(Style.MarginL, 3));
    set(1, FloatToStrTrim(Style.MarginR, 3));
    set(3, FloatToStrTrim(Style.MarginV, 3));
    set(4, QString::number(GetAssAlignment(Style.Alignment)));
    set(5, QString::number(Style.BorderStyle));
    set(6, Fixed6(Style.Outline));
    set(7, Fixed6(Style.Outline));
    set(8, Fixed6(Style.Shadow));
    set(9, Fixed6(Style.Shadow));
    set(10, Hex(Style.PrimaryColour, 6));
    set(11, Hex(Style.SecondaryColour, 6));
    set(12, Hex(Style.OutlineColour, 6));
    set(13, Hex(Style.BackColour, 6));
    set(14, Hex(Style.PrimaryAlpha, 2));
    set(15, Hex(Style.SecondaryAlpha, 2));
    set(16, Hex(Style.OutlineAlpha, 2));
    set(17, Hex(Style.ShadowAlpha, 2));
    set(18, QString::number(Style.Charset));
    set(19, Style.FontName);
    set(20, Fixed6(Style.FontSize));
    set(21, Fixed6(Style.ScaleX));
    set(22, Fixed6(Style.ScaleY));
    // A negative spacing is written as its 32-bit pattern ("0xFFFFFFFE"),
    // which the integer reading turns back into the negative number.
    set(23, Hex(RoundEven(Style.Spacing), 2));
    set(24, Style.Bold ? QStringLiteral("700") : QStringLiteral("400"));
    set(25, flag(Style.Italic));
    set(26, flag(Style.Underline));
    set(27, flag(Style.Strikeout));
    set(28, QString::number(Style.be));
    set(30, Fixed6(Style.AngleX));
    set(31, Fixed6(Style.AngleY));
    set(32, Fixed6(Style.AngleZ));
    return s;
}

namespace {

// The style handed to the editor, kept in memory; Style is meaningful once Installed is true.
struct InstalledSource {
    bool Installed = false;
    TStyle Style;
};

InstalledSource& Source()
{
    static InstalledSource source;
    return source;
}

} // namespace

static QString StoredStyleString()
{
    return RegReadStr(kPlayerSettingsKey, kValueName, DefaultSPStyleString());
}

TStyle GetSPDefaultStyle()
{
    return SPStyleFromString(StoredStyleString());
}

// The stored text is read again first, so the fields it holds beyond the style are carried over
// into the new text.
bool SetSPDefaultStyle(const TStyle& Style)
{
    return WriteDefaultStyle(SPStyleToString(Style, StoredStyleString()));
}

bool WriteDefaultStyle(const QString& StyleStr)
{
    Registry reg;
    if (!reg.OpenKey(kPlayerSettingsKey, true))
        return false;
    if (!reg.WriteString(kValueName, StyleStr))
        return false;
    // Reached after the store took the text, so a failed write leaves the kept style as it was.
    // The text is parsed again instead of taking the caller's style, so the editor sees the same
    // rounded values as a later read would give.
    if (Source().Installed)
        Source().Style = SPStyleFromString(StyleStr);
    return true;
}

void InstallSPDefaultStyleSource()
{
    Source().Installed = true;
    // Filled before the source is registered, so its first call already finds the stored style.
    // The callback returns a copy of the kept style and does not touch the store.
    Source().Style = GetSPDefaultStyle();
    SetDefaultStyleSource([] { return Source().Style; });
}

QStringList MpvSubtitleOptions(const TStyle& Style)
{
    // For 288 lines the factor is 2.5, so font size 18 becomes 45, outline 2 becomes 5 and a
    // margin of 20 becomes 50. A height of 0 or less is taken as 288, which also avoids dividing
    // by zero.
    const double scale = 720.0 / (Style.PlayResY > 0 ? Style.PlayResY : 288);
    // The value must be 1 to 9, since (an - 1) % 3 indexes xs below: 2 gives "center" and
    // "bottom", 9 gives "right" and "top".
    const int an = GetAssAlignment(Style.Alignment); // 1-3 bottom, 4-6 middle, 7-9 top
    static const char* const xs[] = {"left", "center", "right"};
    const char* y = an >= 7 ? "top" : an >= 4 ? "center" : "bottom";
    const auto yesNo = [](bool B) { return B ? QStringLiteral("yes") : QStringLiteral("no"); };
    // A font this desktop lacks ("Calibri") shows in the one it stands for.
    const QString font = DisplayFontFamily(Style.FontName);
    QStringList r;
    // When no display family is found, the style's own font name is passed on, so the option does
    // not end up empty.
    r << QStringLiteral("--sub-font=") + (font.isEmpty() ? Style.FontName : font)
      << QStringLiteral("--sub-font-size=") + Number(Style.FontSize * scale)
      << QStringLiteral("--sub-color=") + MpvColorCode(Style.PrimaryColour, Style.PrimaryAlpha)
      << QStringLiteral("--sub-border-color=") + MpvColorCode(Style.OutlineColour, Style.OutlineAlpha)
      << QStringLiteral("--sub-border-size=") + Number(Style.Outline * scale)
      << QStringLiteral("--sub-shadow-color=") + MpvColorCode(Style.BackColour, Style.ShadowAlpha)
      << QStringLiteral("--sub-shadow-offset=") + Number(Style.Shadow * scale)
      // mpv has one side margin: the larger of the two keeps both clear.
      << QStringLiteral("--sub-margin-x=") + Number(qMax(Style.MarginL, Style.MarginR) * scale)
      << QStringLiteral("--sub-margin-y=") + Number(Style.MarginV * scale)
      << QStringLiteral("--sub-align-x=") + QLatin1String(xs[(an - 1) % 3])
      << QStringLiteral("--sub-align-y=") + QLatin1String(y)
      << QStringLiteral("--sub-bold=") + yesNo(Style.Bold)
      << QStringLiteral("--sub-italic=") + yesNo(Style.Italic)
      << QStringLiteral("--sub-spacing=") + Number(Style.Spacing * scale);
    // Border style 1: an opaque box in the back color instead of the outline.
    if (Style.BorderStyle == 1)
        r << QStringLiteral("--sub-back-color=") + MpvColorCode(Style.BackColour, Style.ShadowAlpha);
    return r;
}

QStringList HeadWithDefaultStyle(const QStringList& Head, SubtitleKind Kind, bool Batch,
                                 const HeadComments& Comments)
{
    const int index = GetScriptStyleRecordIndex(Head, QStringLiteral("Default"));
    if (index < 0)
        return Head;
    // Edits go to a copy, so when a conversion throws halfway the untouched Head can still be
    // returned.
    QStringList head = Head;
    try {
        // The record is read first because its ScriptType selects the default head; afterwards
        // just its Style is replaced and the rest of the record is written back as read.
        TScriptHead record = GetScriptStyleRecord(head, index, Kind, Batch);
        // As the head of a document of this kind is made when it is opened.
        record.Style = GetDefaultScriptHead(record.ScriptType, Kind, 384, 288).Style;
        SetScriptStyleRecord(head, record, index, Comments);
    } catch (const StyleConvertError&) {
        // A style line that does not read stays as it is.
        return Head;
    }
    return head;
}
