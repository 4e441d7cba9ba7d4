#include "effects/Stereo3dConvert.h"

#include "core/ChineseText.h"
#include "core/Document.h"
#include "core/EntrySelection.h"
#include "core/TextItems.h"
#include "script/DialogFields.h"
#include "script/OverrideTags.h"
#include "script/ResetTags.h"
#include "script/ScriptHead.h"
#include "script/Style.h"
#include "script/TextPosition.h"

#include <QList>

namespace {

const QString kBreak = QStringLiteral("\\N");

// A flat point placed in one half of the frame.
struct HalfPoint {
    double X = 0;
    double Y = 0;
};

HalfPoint IntoHalf(double x, double y, int W, int H, int d, bool LR, bool LT)
{
    if (LR)
        return LT ? HalfPoint{(x + d) / 2, y} : HalfPoint{(W + x - d) / 2, y};
    return LT ? HalfPoint{x + double(d) / 2, y / 2} : HalfPoint{x - double(d) / 2, (H + y) / 2};
}

QString PointText(double x, double y)
{
    return u'(' + FloatToStrTrim(x, 3) + u',' + FloatToStrTrim(y, 3) + u')';
}

QString ScaleTag(bool Frame)
{
    return Frame ? QStringLiteral("\\fscx") : QStringLiteral("\\fscy");
}

// Grid index of the "\an" digit 1..9: column * 3 + row from the top left.
int GridOfAn(int Digit)
{
    static const int grid[] = {2, 5, 8, 1, 4, 7, 0, 3, 6};
    return grid[Digit - 1];
}

// The entry's margin field (of its dialogue fields) when it reads as a
// non-zero number.
bool EntryMargin(const QStringList& Fields, int Field, float& Value)
{
    bool ok = false;
    const double v = Fields.value(Field).trimmed().toDouble(&ok);
    if (!ok || v == 0)
        return false;
    Value = float(v);
    return true;
}

// The style a style line describes; an unreadable line places the entry as
// the default style. The entries of a document mostly share one style, so
// the last line read is kept: a whole-document pass reads it once.
const TStyle& StyleOfLine(const QString& Line)
{
    thread_local QString lastLine;
    thread_local TStyle last = DefaultStyle();
    thread_local bool read = false;
    if (read && Line == lastLine)
        return last;
    last = DefaultStyle();
    if (!Line.isEmpty()) {
        try {
            last = GetScriptStyle(Line.mid(Line.indexOf(u':') + 1));
        } catch (const StyleConvertError&) {
            last = DefaultStyle();
        }
    }
    lastLine = Line;
    read = true;
    return last;
}

} // namespace

QString Coordinate(const Document& Doc, int Index, int PlayResX, int PlayResY, int depth, bool LR, bool LT)
{
    const QString dialog = Doc.ScriptDialogList().value(Index);
    const QString text = Doc.Items().value(Index);
    // Split once: each field as GetScriptDialogFiled reads it.
    const QStringList fields = GetScriptDialogFileds(dialog);
    TStyle style = StyleOfLine(GetStyleStr(Doc.ScriptHeadList(), fields.value(dfStyle).trimmed()));
    EntryMargin(fields, dfMarginL, style.MarginL);
    EntryMargin(fields, dfMarginR, style.MarginR);
    EntryMargin(fields, dfMarginV, style.MarginV);
    int grid = style.Alignment;
    const qsizetype an = text.indexOf(QLatin1String("\\an"));
    if (an >= 0 && an + 3 < text.size() && text[an + 3] >= u'1' && text[an + 3] <= u'9')
        grid = GridOfAn(text[an + 3].unicode() - u'0');
    if (grid < 0 || grid > 8)
        return QStringLiteral("(0,0)");
    const int column = grid / 3;
    const int row = grid % 3;
    const double W = PlayResX;
    const double H = PlayResY;
    const double x = column == 0 ? style.MarginL : column == 1 ? W / 2 : W - style.MarginR;
    const double y = row == 0 ? style.MarginV : row == 1 ? H / 2 : H - style.MarginV;
    const HalfPoint p = IntoHalf(x, y, PlayResX, PlayResY, depth, LR, LT);
    return PointText(p.X, p.Y);
}

QString PosCoordinate(const QString& PosCmd, int PlayResX, int PlayResY, int depth, bool LR, bool LT)
{
    const TSinglePoint flat = GetTagPoint(PosCmd);
    const HalfPoint p = IntoHalf(flat.X, flat.Y, PlayResX, PlayResY, depth, LR, LT);
    return PointText(p.X, p.Y);
}

QString SubTitle2DTo3D(const Document& Doc, int Index, int X, int Y, const T3dSubtitle& Sub3D, int ByPos)
{
    QString s = MoveTagsAfterBreak(Doc.Items().value(Index));
    if (TrimStr(s).isEmpty())
        return MergeTagBlocks(s);
    const QString tag = ScaleTag(Sub3D.Frame);
    const QStringList lines = s.split(kBreak);
    QString chinese, foreign;
    for (const QString& line : lines) {
        if (TrimStr(line).isEmpty())
            continue;
        (IsChineseText(line) ? chinese : foreign) += line + kBreak;
    }
    const bool foreignFirst = !TrimStr(lines.first()).isEmpty() && !IsChineseText(lines.first());
    QString addedScale;
    auto halve = [&](QString& part, bool comesFirst) {
        if (part.isEmpty())
            return;
        if (part.contains(tag)) {
            part = ScaleTagValue(part, tag, 0.5f, false);
            addedScale.clear();
        } else if (comesFirst) {
            addedScale = QStringLiteral("50");
            part = SetTag(part, tag, addedScale);
        }
    };
    halve(chinese, !foreignFirst);
    halve(foreign, foreignFirst);
    s = TrimStr(foreignFirst ? foreign + chinese : chinese + foreign, kBreak);

    int byPos = ByPos;
    if (byPos == 0)
        byPos = Index < Doc.Count() / 2 ? 1 : 2;
    const bool lt = byPos == 1;
    const QString pos = ExtractTag(s, QStringLiteral("\\pos"));
    const QString c = !pos.isEmpty() ? PosCoordinate(pos, X, Y, Sub3D.Depth, Sub3D.Frame, lt)
                                     : Coordinate(Doc, Index, X, Y, Sub3D.Depth, Sub3D.Frame, lt);
    if (!s.contains(QLatin1String("\\move(")))
        s = SetTag(s, QStringLiteral("\\pos"), c);
    const float offset = lt ? 0.0f : float(Sub3D.Frame ? X : Y) / 2;
    s = Coords2DTo3D(s, Sub3D.Frame, offset, lt ? Sub3D.Depth : -Sub3D.Depth);
    if (addedScale == QLatin1String("50"))
        s = RestoreCmd(s, tag + addedScale);
    return MergeTagBlocks(s);
}

QString SubTitle3DTo2D(const Document& Doc, int Index, int X, int Y, const T3dSubtitle& Sub3D)
{
    const QString tag = ScaleTag(Sub3D.Frame);
    const bool lt = Sub3D.LeftTop;
    const int d = Sub3D.Depth;
    QString s = Doc.Items().value(Index);
    if (s.contains(tag)) {
        s = ScaleTagValue(s, tag, 2, false);
        s = SetTag(s, tag + QStringLiteral("100"), QString());
    }
    const QString pos = ExtractTag(s, QStringLiteral("\\pos"));
    if (!pos.isEmpty()) {
        const TSinglePoint p = GetTagPoint(pos);
        // The line's own anchor in its half, at the pair's depth: a \pos that
        // only differs from it across the frame was moved and stays.
        const TSinglePoint q = GetTagPoint(Coordinate(Doc, Index, X, Y, d, Sub3D.Frame, lt));
        if (FloatToStrTrim(p.X, 3) == FloatToStrTrim(q.X, 3) && FloatToStrTrim(p.Y, 3) == FloatToStrTrim(q.Y, 3)) {
            s = SetTag(s, QStringLiteral("\\pos"), QString());
        } else {
            double x, y;
            if (Sub3D.Frame) {
                x = lt ? 2.0 * p.X - d : 2.0 * p.X - X + d;
                y = p.Y;
            } else {
                x = lt ? p.X - double(d) / 2 : p.X + double(d) / 2;
                y = lt ? 2.0 * p.Y : 2.0 * p.Y - Y;
            }
            s = SetTag(s, QStringLiteral("\\pos"), PointText(x, y));
        }
    }
    const float offset = lt ? 0.0f : float(Sub3D.Frame ? X : Y) / 2;
    return Coords3DTo2D(s, Sub3D.Frame, offset, lt ? -d : d);
}

void ShiftTagDepth(const QString& Tag, QString& Text, int Delta, bool LeftTop)
{
    if (!Text.contains(Tag))
        return;
    const float half = float(Delta) / 2;
    Text = TransformTagCoords(Text, Tag, 1, 1, LeftTop ? half : -half, 0, 4);
}

void Set3DSubTitleDepth(Document& Doc, int Depth, bool Batch)
{
    const int d0 = Get3dSubtitleStatus(Doc, Batch).Depth;
    if (d0 == Depth)
        return;
    const int delta = Depth - d0;
    EntryListLock lock(Doc.Selection);
    const int current = Doc.Selection.ItemIndex();
    QList<bool> done(Doc.Count(), false);
    static const char* const tags[] = {"\\pos", "\\move", "\\clip", "\\org"};
    for (int i = 0; i < Doc.Count(); ++i) {
        if (done[i])
            continue;
        int p = i;
        const T3dSubtitle r = Is3dLine(Doc, p, Batch);
        if (!r.Is3D)
            continue;
        QString own = Doc.Items()[i];
        QString other = Doc.Items()[p];
        for (const char* tag : tags) {
            ShiftTagDepth(QString::fromLatin1(tag), own, delta, r.LeftTop);
            ShiftTagDepth(QString::fromLatin1(tag), other, delta, !r.LeftTop);
        }
        Doc.SetItem(i, own);
        Doc.SetItem(p, other);
        done[p] = true;
    }
    Doc.Selection.ClearListBoxSelect();
    Doc.Selection.SetItemIndex(current);
    Doc.Selection.SetSelected(current, true);
}
