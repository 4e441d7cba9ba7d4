// Line positions, coordinate mapping and scaling of tag values and drawings.
#include "script/TextPosition.h"

#include <cmath>
#include <functional>
#include <limits>

#include "core/TextItems.h"
#include "script/OverrideTags.h"

namespace {

// S read as a number a float holds ("." as decimal point, blanks around
// allowed); one beyond a float's range is malformed like any other text.
bool ReadFloat(const QString& S, double& Value)
{
    bool ok = false;
    const double v = TrimCtl(S).toDouble(&ok);
    if (!ok || !std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
        return false;
    Value = v;
    return true;
}

double FloatOrZero(const QString& S)
{
    double v = 0;
    return ReadFloat(S, v) ? v : 0;
}

// Calls Edit at every occurrence of Name in Text, from left to right. Edit
// gets the occurrence's index, may change Text after it and returns where
// the search goes on, or -1 to stop. An empty Name has no occurrence.
void ForEachOccurrence(QString& Text, const QString& Name,
                       const std::function<qsizetype(qsizetype)>& Edit)
{
    if (Name.isEmpty())
        return;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = Text.indexOf(Name, from);
        if (at < 0)
            return;
        from = Edit(at);
        if (from < 0)
            return;
    }
}

// Rewrites the parameters of every Name(...) of S: Map gets each parameter's
// index (from 0) and text and returns its new text; parameters from index
// MaxParams on (MaxParams not 0) are copied.
QString MapTagParams(const QString& S, const QString& Name, int MaxParams,
                     const std::function<QString(int, const QString&)>& Map)
{
    QString text = S;
    ForEachOccurrence(text, Name, [&](qsizetype at) -> qsizetype {
        const qsizetype open = text.indexOf(u'(', at);
        if (open < 0)
            return -1;
        const qsizetype close = text.indexOf(u')', open + 1);
        if (close < 0)
            return -1;
        QStringList params = text.mid(open + 1, close - open - 1).split(u',');
        for (int i = 0; i < params.size(); ++i) {
            if (MaxParams != 0 && i >= MaxParams)
                continue;
            params[i] = Map(i, params[i]);
        }
        const QString joined = params.join(u',');
        text.replace(open + 1, close - open - 1, joined);
        return open + 1 + joined.size();
    });
    return text;
}

bool IsDrawingCommand(const QString& Token)
{
    return Token.size() == 1 && QStringLiteral("blmnps").contains(Token[0]);
}

// Where the drawing of S begins: the first "m " after the first block that
// switches drawing on (so words before the drawing are never taken for it),
// or the first "m " of S when no such block is found; -1 when none.
qsizetype DrawingStart(const QString& S)
{
    qsizetype open = S.indexOf(u'{');
    while (open >= 0) {
        const qsizetype close = S.indexOf(u'}', open + 1);
        if (close < 0)
            break;
        for (qsizetype p = S.indexOf(QStringLiteral("\\p"), open); p >= 0 && p + 2 < close;
             p = S.indexOf(QStringLiteral("\\p"), p + 1)) {
            if (S[p + 2] >= u'1' && S[p + 2] <= u'9')
                return S.indexOf(QStringLiteral("m "), close + 1);
        }
        open = S.indexOf(u'{', close + 1);
    }
    return S.indexOf(QStringLiteral("m "));
}

}  // namespace

TSinglePoint GetTagPoint(const QString& Tag)
{
    TSinglePoint p;
    const qsizetype open = Tag.indexOf(u'(');
    if (open < 0)
        return p;
    qsizetype close = Tag.indexOf(u')', open + 1);
    if (close < 0)
        close = Tag.size();
    const QString inner = Tag.mid(open + 1, close - open - 1);
    p.X = float(FloatOrZero(GetStrItem(inner, QStringLiteral(","), 0)));
    p.Y = float(FloatOrZero(GetStrItem(inner, QStringLiteral(","), 1)));
    return p;
}

TSinglePoint GetTextPos(const QString& S)
{
    for (const char* name : {"\\pos", "\\move", "\\clip"}) {
        const QString tag = ExtractTag(S, QString::fromLatin1(name));
        if (!tag.isEmpty())
            return GetTagPoint(tag);
    }
    return TSinglePoint();
}

QString SetTextPos(const QString& S, const QString& X, const QString& Y)
{
    static const QString kPos = QStringLiteral("\\pos");
    const qsizetype at = IndexOfInBlocks(S, kPos);
    if (at < 0)
        return S;
    // The old parameters end at the ")"; a \pos without one ends with its tag,
    // so that no later tag is swallowed.
    qsizetype tagEnd = S.size();
    for (qsizetype i = at + 1; i < S.size(); ++i) {
        if (S[i] == u'\\' || S[i] == u'}') {
            tagEnd = i;
            break;
        }
    }
    const qsizetype close = S.indexOf(u')', at);
    const QString tail = close >= 0 && close < tagEnd ? S.mid(close) : u')' + S.mid(tagEnd);
    return S.left(at + kPos.size()) + u'(' + X + u',' + Y + tail;
}

QString GetStyleNameOfLine(const QString& S)
{
    if (!TrimCtl(S).toLower().startsWith(QLatin1String("style:")))
        return QString();
    const QString fields = GetStrItem(S, QStringLiteral(":"), 1);
    return TrimCtl(GetStrItem(fields, QStringLiteral(","), 0));
}

QString TransformTagCoords(const QString& S, const QString& Name, float XScale, float YScale,
                           float XOffset, float YOffset, int MaxParams)
{
    return MapTagParams(S, Name, MaxParams, [&](int i, const QString& param) {
        double v = 0;
        if (!ReadFloat(param, v))
            return param;  // a drawing inside \clip, or no number at all
        const double mapped = i % 2 == 0 ? v * XScale + XOffset : v * YScale + YOffset;
        return FloatToStrTrim(mapped, 3);
    });
}

namespace {

struct CoordMap {
    float XScale, YScale, XOffset, YOffset;
};

QString MapBlockCoords3D(const QString& Block, const CoordMap& M)
{
    QString text = TransformTagCoords(Block, QStringLiteral("\\move"), M.XScale, M.YScale, M.XOffset,
                                      M.YOffset, 4);
    text = TransformTagCoords(text, QStringLiteral("\\clip"), M.XScale, M.YScale, M.XOffset,
                              M.YOffset, 4);
    return TransformTagCoords(text, QStringLiteral("\\org"), M.XScale, M.YScale, M.XOffset,
                              M.YOffset, 0);
}

// Only the codes inside "{...}" blocks move: the visible text (an unclosed
// "{" included) is shown as written, whatever it spells.
QString MapCoords3D(const QString& S, const CoordMap& M)
{
    if (!S.contains(QLatin1String("\\move")) && !S.contains(QLatin1String("\\clip")) &&
        !S.contains(QLatin1String("\\org")))
        return S;
    return MapTagBlocks(S, [&M](const QString& Block) { return MapBlockCoords3D(Block, M); });
}

}  // namespace

QString Coords2DTo3D(const QString& S, bool SideBySide, float HalfOffset, int Depth)
{
    const float half = float(Depth) / 2;
    return MapCoords3D(S, SideBySide ? CoordMap{0.5f, 1, HalfOffset + half, 0}
                                     : CoordMap{1, 0.5f, half, HalfOffset});
}

QString Coords3DTo2D(const QString& S, bool SideBySide, float HalfOffset, int Depth)
{
    return MapCoords3D(S, SideBySide ? CoordMap{2, 1, float(Depth) - 2 * HalfOffset, 0}
                                     : CoordMap{1, 2, float(Depth) / 2, -2 * HalfOffset});
}

QString ScaleNumStr(const QString& S, float Factor, bool AsInteger)
{
    double v = 0;
    if (!ReadFloat(S, v))
        return S;
    const float product = float(v) * Factor;
    if (!std::isfinite(product))
        return S;
    if (!AsInteger)
        return FloatToStrTrim(product, 3);
    const double rounded = std::rint(double(product));  // halves to even
    if (std::fabs(rounded) < 9e15)
        return QString::number(qint64(rounded));
    return FloatToStrTrim(rounded, 0);
}

QString LeadingNumber(const QString& S)
{
    qsizetype n = 0;
    while (n < S.size() && (S[n] == u'-' || S[n] == u'.' || (S[n] >= u'0' && S[n] <= u'9')))
        ++n;
    return S.left(n);
}

QString ScaleTagValue(const QString& S, const QString& Name, float Factor, bool AsInteger)
{
    QString text = S;
    ForEachOccurrence(text, Name, [&](qsizetype at) {
        const qsizetype numStart = at + Name.size();
        const QString number = LeadingNumber(text.mid(numStart));
        if (number.isEmpty())
            return numStart;
        text.replace(numStart, number.size(), ScaleNumStr(number, Factor, AsInteger));
        return numStart + 1;
    });
    return text;
}

QString ScaleTagParams(const QString& S, const QString& Name, float XScale, float YScale,
                       int MaxParams)
{
    return MapTagParams(S, Name, MaxParams, [&](int i, const QString& param) {
        return ScaleNumStr(param, i % 2 == 0 ? XScale : YScale, false);
    });
}

bool IsFloatStr(const QString& S)
{
    double v = 0;
    return ReadFloat(S, v);
}

QString ScaleDrawing(const QString& S, float XScale, float YScale)
{
    // A drawing ends with a block that switches drawing off.
    if (IndexOfInBlocks(S, u"\\p0") < 0)
        return S;
    const qsizetype start = DrawingStart(S);
    if (start < 0)
        return S;
    qsizetype end = S.indexOf(u'{', start);
    if (end < 0)
        end = S.size();  // a drawing that ends the text
    QString drawing;
    int coords = 0;
    for (const QString& raw : S.mid(start, end - start).split(u' ')) {
        const QString token = TrimCtl(raw);
        if (token.isEmpty())
            continue;
        if (IsDrawingCommand(token)) {
            drawing += token + u' ';
            coords = 0;
        } else if (IsFloatStr(token)) {
            drawing += ScaleNumStr(token, coords % 2 == 0 ? XScale : YScale, false) + u' ';
            ++coords;
        } else {
            // Other tokens (the spline closer "c") are kept as they are.
            drawing += token + u' ';
        }
    }
    return S.left(start) + TrimCtl(drawing) + S.mid(end);
}
