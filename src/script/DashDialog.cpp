#include "script/DashDialog.h"

#include "core/ChineseText.h"
#include "core/EntryText.h"
#include "core/TextItems.h"
#include "script/EffectiveStyle.h"
#include "script/FontNameTable.h"
#include "script/OverrideTags.h"
#include "script/TextMetrics.h"
#include "script/TextPosition.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

bool IsDash(QChar C)
{
    return C == QChar(0x2014) || C == QChar(0xFF0D) || C == u'-';
}

} // namespace

bool IsDialog(const QString& S)
{
    // What follows only takes characters away: without a dash there is none.
    if (std::none_of(S.cbegin(), S.cend(), IsDash))
        return false;
    static const QRegularExpression edges(QStringLiteral("^[\\p{C}]+|[\\p{C}]+$"));
    QString t = TrimCtl(StripTags(S));
    // Only other characters (controls, formats, unassigned ...) go from the
    // ends; a printable ASCII letter or a common ideograph in front is kept,
    // and what goes from the end cannot change the answer (no dash is one).
    const char16_t first = t.isEmpty() ? 0 : t.front().unicode();
    if ((first > 0x20 && first < 0x7F) || (first >= 0x4E00 && first <= 0x9FA5))
        return IsDash(t[0]) && (t.size() < 2 || !IsDash(t[1]));
    t.remove(edges);
    return !t.isEmpty() && IsDash(t[0]) && (t.size() < 2 || !IsDash(t[1]));
}

namespace {

bool IsAsciiAlnum(QChar C)
{
    const char16_t u = C.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9');
}

// The first "\fscx" value of S, rounded; false when S has none.
bool FirstScaleX(const QString& S, int& Value)
{
    static const QRegularExpression fscx(QStringLiteral("\\\\fscx([0-9.+-]*)"));
    const QRegularExpressionMatch m = fscx.match(TagBlocksOf(S));
    if (!m.hasMatch())
        return false;
    Value = StrToIntRoundDef(m.captured(1), 0);
    return true;
}

// Width of the widest line of Group as the screen shows it (96 pixels per
// inch), scaled by Scale percent.
int GroupWidth(const QStringList& Lines, const TStyle& View, int Scale, const TextMetrics& Metrics)
{
    const QString font = UseFontName(View.FontName);
    const int size = View.FontSize + int(std::lround(View.Spacing));
    int widest = 0;
    for (const QString& line : Lines) {
        const QString plain = StripTags(line);
        const int h = Metrics.TextHeight(plain, font, size);
        // A line without extent (nothing left once tags go) has no width.
        if (plain.isEmpty() || h <= 0)
            continue;
        const int w = Metrics.TextWidth96(plain, font, size, View.Bold);
        int width = int(std::lround(double(w) * 1.68 * Scale / 100.0));
        width = int(qint64(width) * size / h);
        widest = qMax(widest, width);
    }
    return widest;
}

// The text cut into speaker lines: one "- " line per speaker, a hyphen
// inside a word kept, blanks collapsed, joined by "\N".
QString SpeakerLines(const QString& Text)
{
    static const QRegularExpression leftAlign(QStringLiteral("\\\\a1(?![0-9])"));
    QString s = Text.trimmed();
    // A line laid out before (and read back) holds the "\a1" this adds, in
    // a block.
    s = MapTagBlocks(s, [](QString Block) { return Block.remove(leftAlign); });
    s.remove(QStringLiteral("{}"));
    s.replace(QStringLiteral("\\N"), QString(QChar(1)));
    for (qsizetype k = 1; k < s.size(); ++k) {
        if (s[k] == u'-' && IsAsciiAlnum(s[k - 1]))
            s[k] = QChar(2);
    }
    s.replace(QChar(1), QStringLiteral("\\N"));
    s = FormatDialog(s);
    s.replace(u'-', QStringLiteral("\\N- "));

    const QStringList cut = s.replace(QStringLiteral("\\N"), QStringLiteral("\n")).trimmed().split(u'\n');
    QString joined;
    for (const QString& line : cut) {
        joined += line;
        if (!(StripTags(line).trimmed().isEmpty() && !line.trimmed().isEmpty()))
            joined += QStringLiteral("\\N");
    }
    joined.replace(QChar(2), u'-');
    joined = CollapseSpaces(joined);
    // No blank ends a speaker's line: reading the file back drops it, and the
    // next save would measure another width.
    joined.replace(QStringLiteral(" \\N"), QStringLiteral("\\N"));
    return MoveTagsAfterBreak(TrimStr(joined, QStringLiteral("\\N")));
}

// The speaker lines by language, and which came first.
struct LanguageLines {
    QStringList Chinese, Foreign;
    bool ForeignFirst = false;
};

LanguageLines SplitByLanguage(const QString& Joined)
{
    LanguageLines r;
    bool first = true;
    for (const QString& line : Joined.split(QStringLiteral("\\N"))) {
        if (line.trimmed().isEmpty())
            continue;
        const bool isChinese = IsChineseText(line);
        if (first)
            r.ForeignFirst = !isChinese;
        first = false;
        (isChinese ? r.Chinese : r.Foreign) << line;
    }
    return r;
}

// The widest line of either language as shown, each group in its own look
// and horizontal scale.
int WidestLine(const ViewState& State, const LanguageLines& Lines, int Index, const Dash3d& D3,
               const TextMetrics& Metrics)
{
    const TStyle def = DefaultStyle();
    int widest = 0;
    int lastScale = -1;
    for (const QStringList* group : {&Lines.Chinese, &Lines.Foreign}) {
        if (group->isEmpty())
            continue;
        const QString groupText = TrimStr(group->join(QStringLiteral("\\N")), QStringLiteral("\\N"));
        const TStyle view = GetSubTitleView(State, groupText, Index);
        int scale = -1;
        if (!FirstScaleX(groupText, scale)) {
            if (!(D3.Is3D && D3.SideBySide)) {
                if (!FirstScaleX(GetViewCmdStr(view, def, 0), scale))
                    scale = -1;
            } else {
                scale = lastScale;
            }
        }
        lastScale = scale;
        if (scale < 0)
            scale = 100;
        if (D3.Is3D && D3.SideBySide)
            scale *= 2;
        widest = qMax(widest, GroupWidth(*group, view, scale, Metrics));
    }
    return widest;
}

} // namespace

bool CheckDialog(const ViewState& State, QString& Text, int& MarginL, const TScriptHead& ScriptHead, int Index,
                 const Dash3d& D3, const TextMetrics& Metrics)
{
    if (!IsDialog(Text))
        return false;
    const LanguageLines lines = SplitByLanguage(SpeakerLines(Text));
    const QStringList& chinese = lines.Chinese;
    const QStringList& foreign = lines.Foreign;
    const bool foreignFirst = lines.ForeignFirst;
    const int widest = WidestLine(State, lines, Index, D3, Metrics);
    const int resX = ScriptHead.PlayResX;
    const int resY = qMax(1, ScriptHead.PlayResY);
    const int a = int(qint64(widest) * resX / resY / 4);

    const QString c = chinese.join(QStringLiteral("\\N"));
    const QString f = foreign.join(QStringLiteral("\\N"));
    QString out = foreignFirst ? f + QStringLiteral("\\N") + c : c + QStringLiteral("\\N") + f;
    out = TrimStr(out, QStringLiteral("\\N"));
    if (D3.Is3D) {
        const TSinglePoint p = GetTextPos(out);
        const double x = D3.SideBySide ? (resX - a) / 4.0 + p.X - resX / 4.0 : (resX - a) / 2.0 + p.X - resX / 2.0;
        out = SetTextPos(out, FloatToStrTrim(x, 3), FloatToStrTrim(p.Y, 3));
        MarginL = 0;
    } else {
        MarginL = (resX - a) / 2;
    }
    Text = QStringLiteral("{\\a1}") + out;
    return true;
}
