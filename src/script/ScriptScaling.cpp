// Script resolution scaling of style lines, style records and tags.
#include "script/ScriptScaling.h"

#include "core/Document.h"
#include "core/EntryText.h"
#include "core/TextItems.h"
#include "script/DialogFields.h"
#include "script/OverrideTags.h"
#include "script/ScriptHead.h"
#include "script/TextPosition.h"

#include <cmath>

namespace {

// Rescales a script by a width and a height factor at three levels: the style lines of a head,
// single style records, and the tags and drawings of entry texts. The string and record routines
// do the arithmetic. The Document overloads fetch the head or its ScaledBorderAndShadow flag, pass
// it on and store a changed head back. Styles and entries are scaled by separate calls, so a full
// rescale needs both, with the same factors.
const QString kScaleComma = QStringLiteral(",");

// A factor a rescale can use: above 0 and finite.
bool UsableFactor(float F)
{
    // A ratio made from an old resolution of 0 is infinite (720 / 0) or NaN (0 / 0). The test for
    // F > 0 alone would let infinity through.
    return std::isfinite(F) && F > 0;
}

bool UsableFactors(float X, float Y)
{
    return UsableFactor(X) && UsableFactor(Y);
}

// Size follows the height factor like Y, but is kept apart because font sizes are rounded to whole
// numbers while the other values keep decimals.
enum class Scaled { X, Y, Size };

// Column is the 0-based position in the type's canonical Format line, which is also the position
// among the comma-separated values of a style line.
struct ScaledColumn {
    int Column;
    Scaled By;
};

} // namespace

bool ScaledBorderAndShadowOf(const QStringList& HeadList)
{
    return GetScriptStyleRecord(HeadList, 0).ScaledBorderAndShadow;
}

// Positions come from the canonical Format line and not from the head, so StyleLine must hold its
// values in that order. With yScale 1.5, "Style: Default,Arial,20,..." has "20" at position 2 and
// gets "30".
QString StyleLineScale(float xScale, float yScale, const QString& ScriptType,
                       const QString& StyleLine, bool ScaledBorderAndShadow)
{
    if (!UsableFactors(xScale, yScale))
        return StyleLine;
    // Both type constants are lower case, so "V4.00+ " matches only after this. Comparing whole
    // strings keeps "v4.00" and "v4.00+" apart.
    const QString type = ScriptType.trimmed().toLower();
    QList<ScaledColumn> columns;
    if (type == kSsaScriptType) {
        static const TSsaStyleFormat f = GetSsaStyleFormat(kSsaStyleFormatLine);
        columns << ScaledColumn{f.FontSize, Scaled::Size};
        if (ScaledBorderAndShadow)
            columns << ScaledColumn{f.Outline, Scaled::Y} << ScaledColumn{f.Shadow, Scaled::Y};
        columns << ScaledColumn{f.MarginL, Scaled::X} << ScaledColumn{f.MarginR, Scaled::X}
                << ScaledColumn{f.MarginV, Scaled::Y};
    } else if (type == kAssScriptType) {
        static const TAssStyleFormat f = GetAssStyleFormat(kAssStyleFormatLine);
        columns << ScaledColumn{f.FontSize, Scaled::Size} << ScaledColumn{f.Spacing, Scaled::X};
        if (ScaledBorderAndShadow)
            columns << ScaledColumn{f.Outline, Scaled::Y} << ScaledColumn{f.Shadow, Scaled::Y};
        columns << ScaledColumn{f.MarginL, Scaled::X} << ScaledColumn{f.MarginR, Scaled::X}
                << ScaledColumn{f.MarginV, Scaled::Y};
    } else {
        return StyleLine;
    }
    // Item 0 of the whole line is "Style: " and the name, so the positions of
    // the values after the ":" and of the line agree.
    const QString values = StyleLine.mid(StyleLine.indexOf(u':') + 1);
    QString result = StyleLine;
    for (const ScaledColumn& c : std::as_const(columns)) {
        // Passes over a column the format lacks (negative) or a short line does not reach, so
        // SetStrItem is not asked for a position beyond the values.
        if (c.Column < 0 || c.Column >= StrItemCount(values, kScaleComma))
            continue;
        const QString value = GetStrItem(values, kScaleComma, c.Column);
        const QString scaled = c.By == Scaled::Size ? ScaleNumStr(value, yScale, true)
                               : ScaleNumStr(value, c.By == Scaled::X ? xScale : yScale, false);
        if (scaled != value)
            result = SetStrItem(result, scaled, kScaleComma, c.Column);
    }
    return result;
}

void ScaleScriptHeadStyles(QStringList& HeadList, float xScale, float yScale,
                           const QString& ScriptType, const QString& sName)
{
    // The limit is higher than the 50 of ScriptCmdScale: a factor of 60 is accepted here for
    // styles but refused there for entries.
    if ((xScale == 1 && yScale == 1) || xScale > 100 || yScale > 100 || !UsableFactors(xScale, yScale))
        return;
    const bool scaledBorder = ScaledBorderAndShadowOf(HeadList);
    for (QString& line : HeadList) {
        const QString name = GetStyleNameOfLine(line);
        // An empty sName switches the name test off. With a name given, several lines of that name
        // are all rescaled.
        if (name.isEmpty() || (!sName.isEmpty() && name != sName))
            continue;
        line = StyleLineScale(xScale, yScale, ScriptType, line, scaledBorder);
    }
}

void ScaleScriptHeadStyles(Document& Doc, float xScale, float yScale, const QString& ScriptType,
                           const QString& sName)
{
    QStringList head = Doc.ScriptHeadList();
    ScaleScriptHeadStyles(head, xScale, yScale, ScriptType, sName);
    Doc.SetScriptHeadList(head);
}

TStyle ScaleStyle(const TStyle& S, int PlayResX, int PlayResY, bool ScaledBorderAndShadow)
{
    // A 1 in either field marks a style bound to no resolution. Going on would treat it as a real
    // size and multiply by 720 for a target height of 720.
    if (S.PlayResX == 1 || S.PlayResY == 1 || (S.PlayResX == PlayResX && S.PlayResY == PlayResY))
        return S;
    // No ratio can be made from or to a resolution of 0.
    if (S.PlayResX <= 0 || S.PlayResY <= 0 || PlayResX <= 0 || PlayResY <= 0)
        return S;
    // Both operands are cast first, since integer division would turn 720 / 1080 into 0 instead of
    // about 0.667.
    const float yR = float(PlayResY) / float(S.PlayResY);
    const float xR = float(PlayResX) / float(S.PlayResX);
    TStyle r = S;
    // In the default rounding mode halves go to even: size 45 at ratio 0.5 gives 22.5 and becomes
    // 22.
    r.FontSize = int(std::nearbyint(float(S.FontSize) * yR));
    if (ScaledBorderAndShadow) {
        r.Outline = S.Outline * yR;
        r.Shadow = S.Shadow * yR;
    }
    r.Spacing = S.Spacing * xR;
    r.MarginL = S.MarginL * xR;
    r.MarginR = S.MarginR * xR;
    r.MarginV = S.MarginV * yR;
    // The record now belongs to the target resolution. Without this, a second call with the same
    // target would scale its values again.
    r.PlayResX = PlayResX;
    r.PlayResY = PlayResY;
    return r;
}

TStyle ScaleStyle(const Document& Doc, const TStyle& S, int PlayResX, int PlayResY)
{
    return ScaleStyle(S, PlayResX, PlayResY, ScaledBorderAndShadowOf(Doc.ScriptHeadList()));
}

QString ScriptCmdScaleSubTitle(const QString& SubTitle, float xScale, float yScale,
                               bool AgainCheck, bool ScaledBorderAndShadow)
{
    if (!UsableFactors(xScale, yScale))
        return SubTitle;
    // Callers that pass AgainCheck as false make these tests themselves where they want them.
    // Unusable factors are refused either way.
    if (AgainCheck && ((xScale == 1 && yScale == 1) || xScale > 50 || yScale > 50 || !HasTags(SubTitle)))
        return SubTitle;
    // Tags are scaled in the blocks only: a "\pos(" or "\fs" of the visible
    // text is text.
    const QString s = MapTagBlocks(SubTitle, [&](const QString& Block) {
        QString b = Block;
        if (ScaledBorderAndShadow) {
            // \xbord and \xshad take the height factor too, although they are horizontal, so both
            // directions keep their proportion.
            for (const char* name : {"\\bord", "\\xbord", "\\ybord", "\\blur", "\\shad", "\\xshad", "\\yshad"})
                b = ScaleTagValue(b, QLatin1String(name), yScale, false);
        }
        b = ScaleTagValue(b, QStringLiteral("\\fs"), yScale, true);
        b = ScaleTagValue(b, QStringLiteral("\\fsp"), xScale, false);
        b = ScaleTagValue(b, QStringLiteral("\\pbo"), yScale, false);
        b = ScaleTagParams(b, QStringLiteral("\\pos"), xScale, yScale, 0);
        b = ScaleTagParams(b, QStringLiteral("\\org"), xScale, yScale, 0);
        b = ScaleTagParams(b, QStringLiteral("\\clip"), xScale, yScale, 0);
        // The 4 limits scaling to the two points. With factors 2 and 1.5,
        // \move(100,50,200,100,0,500) becomes \move(200,75,400,150,0,500).
        return ScaleTagParams(b, QStringLiteral("\\move"), xScale, yScale, 4);
    });
    // Drawing commands stand after a \p tag outside the blocks, so they need a pass of their own
    // over the whole text.
    return ScaleDrawing(s, xScale, yScale);
}

QString ScriptCmdScaleSubTitle(const Document& Doc, const QString& SubTitle, float xScale,
                               float yScale, bool AgainCheck)
{
    return ScriptCmdScaleSubTitle(SubTitle, xScale, yScale, AgainCheck,
                                  ScaledBorderAndShadowOf(Doc.ScriptHeadList()));
}

int ScriptCmdScale(Document& Doc, float xScale, float yScale)
{
    if ((xScale == 1 && yScale == 1) || xScale > 50 || yScale > 50 || !UsableFactors(xScale, yScale))
        return 0;
    const bool scaledBorder = ScaledBorderAndShadowOf(Doc.ScriptHeadList());
    EntrySelection& sel = Doc.Selection;
    const int top = sel.TopIndex();
    const bool wasUpdating = sel.BrowBoxUpdating();
    sel.BrowBoxBeginUpdate();
    int count = 0;
    for (int i = 0; i < Doc.Count(); ++i) {
        const QString& text = Doc.Items().at(i);
        if (!HasTags(text))
            continue;
        const QString scaled = ScriptCmdScaleSubTitle(text, xScale, yScale, false, scaledBorder);
        if (scaled == text)
            continue;
        // Clearing before the loop would lose the selection when nothing changes, and clearing at
        // a later change would drop entries selected here.
        if (count == 0)
            sel.ClearListBoxSelect();
        Doc.SetItem(i, scaled);
        sel.SetSelected(i, true);
        ++count;
    }
    // Restored before the update ends, and that end call is made only when no update was running
    // on entry, so a caller's own update stays open.
    sel.SetTopIndex(top);
    if (!wasUpdating)
        sel.BrowBoxEndUpdate();
    return count;
}
