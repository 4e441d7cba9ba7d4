#include "core/EntryText.h"

#include "core/RegEx.h"
#include "core/TextItems.h"

#include <QStringList>

#include <algorithm>

namespace {

bool IsBlank(QChar c)
{
    return c.unicode() <= 0x20 || c.unicode() == 0x3000;
}

QString TrimBlanks(const QString& s)
{
    qsizetype from = 0;
    qsizetype to = s.size();
    while (from < to && IsBlank(s[from]))
        ++from;
    while (to > from && IsBlank(s[to - 1]))
        --to;
    return s.mid(from, to - from);
}

// Text without the blocks from each Open to the first Close after it, trimmed
// of characters <= ' '.
QString CutBlocks(const QString& Text, QChar Open, QChar Close)
{
    qsizetype open = Text.indexOf(Open);
    if (open < 0 || Text.indexOf(Close, open + 1) < 0)
        return TrimCtl(Text);
    QString out;
    out.reserve(Text.size());
    qsizetype from = 0;
    while (open >= 0) {
        const qsizetype close = Text.indexOf(Close, open + 1);
        if (close < 0)
            break;
        out += QStringView(Text).mid(from, open - from);
        from = close + 1;
        open = Text.indexOf(Open, from);
    }
    out += QStringView(Text).mid(from);
    return TrimCtl(out);
}

// S without its drawings: a drawing goes together with the "{\p0}" block
// that ends it; the "}" before the drawing stays. Trimmed.
QString CutDrawings(const QString& S)
{
    if (!S.contains(QLatin1String("{\\p0}")))
        return TrimCtl(S);
    // RegExReplace trims its result.
    return RegExReplace(S, QStringLiteral("\\}[^}]*?\\{\\\\p0\\}"), QStringLiteral("}"), RegExOption::SingleLine);
}

} // namespace

QString DeleteNullLine(const QString& SubText, bool Enter)
{
    // Lines that are neither empty nor begin or end with a blank come back
    // as they are.
    bool tidy = !SubText.isEmpty();
    for (qsizetype from = 0; tidy;) {
        const qsizetype hit = SubText.indexOf(kHardBreak, from);
        const QStringView line = QStringView(SubText).mid(from, (hit < 0 ? SubText.size() : hit) - from);
        tidy = !line.isEmpty() && !IsBlank(line.front()) && !IsBlank(line.back());
        if (hit < 0)
            break;
        from = hit + kHardBreak.size();
    }
    if (tidy)
        return SubText;
    QString joined;
    for (const QString& line : SubText.split(kHardBreak)) {
        const QString t = TrimBlanks(line);
        if (Enter && t.isEmpty())
            continue;
        joined += t + kHardBreak;
    }
    // Runs of breaks and blanks at both ends go.
    qsizetype from = 0;
    qsizetype to = joined.size();
    for (;;) {
        if (from < to && IsBlank(joined[from]))
            ++from;
        else if (to - from >= 2 && QStringView(joined).mid(from, 2) == kHardBreak)
            from += 2;
        else
            break;
    }
    for (;;) {
        if (to > from && IsBlank(joined[to - 1]))
            --to;
        else if (to - from >= 2 && QStringView(joined).mid(to - 2, 2) == kHardBreak)
            to -= 2;
        else
            break;
    }
    return joined.mid(from, to - from);
}

bool IsScriptDialogLine(const QString& S)
{
    return S.left(9).toLower() == QLatin1String("dialogue:") && S.count(QLatin1Char(',')) >= 8;
}

bool IsSrtTimeLine(const QString& S)
{
    return S.indexOf(QLatin1String(" --> ")) == 12;
}

bool IsScriptHeadText(const QString& S)
{
    return S.startsWith(QLatin1String("[Script Info]"));
}

bool IsLrcIDtagLine(const QString& S)
{
    return RegExIsMatch(S, QStringLiteral("\\[.*:.*\\]"));
}

bool HasTags(const QString& S)
{
    const qsizetype open = S.indexOf(u'{');
    if (open >= 0 && S.indexOf(u'}', open + 1) >= 0)
        return true;
    const qsizetype angle = S.indexOf(u'<');
    return angle >= 0 && S.indexOf(u'>', angle + 1) >= 0;
}

QString StripTags(const QString& S)
{
    if (!HasTags(S))
        return S;
    // Each step is RegExReplace's (which trims its result); a step that
    // cannot match only trims, and the two block patterns are cut by hand
    // from text that is whole UTF-16, where the pattern takes the same
    // blocks: from each opening character to the first closing one after it.
    QString text = CutDrawings(S);
    const bool wholeUtf16 = std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSurrogate(); });
    if (wholeUtf16) {
        text = CutBlocks(text, u'{', u'}');
        text = CutBlocks(text, u'<', u'>');
    } else {
        text = RegExReplace(text, QStringLiteral("\\{.*?\\}"), QString(), RegExOption::SingleLine);
        text = RegExReplace(text, QStringLiteral("<.*?>"), QString(), RegExOption::SingleLine);
    }
    return TrimCtl(text);
}

QString StripHiddenText(const QString& S)
{
    if (!HasTags(S))
        return S;
    const QString text = CutDrawings(S);
    // The characters outside blocks, as cutting the blocks leaves them (a
    // "{" with no "}" after it is text), and where each stands.
    QString outside;
    QList<qsizetype> at;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'{') {
            const qsizetype close = text.indexOf(u'}', i + 1);
            if (close >= 0) {
                i = close;
                continue;
            }
        }
        outside += text[i];
        at << i;
    }
    // The angle tags among them, each from a "<" to the first ">" after it,
    // blocks inside it or not: what StripTags cuts after the blocks.
    QList<bool> hidden(outside.size(), false);
    for (qsizetype open = outside.indexOf(u'<'); open >= 0; open = outside.indexOf(u'<', open)) {
        const qsizetype close = outside.indexOf(u'>', open + 1);
        if (close < 0)
            break;
        std::fill(hidden.begin() + open, hidden.begin() + close + 1, true);
        open = close + 1;
    }
    QString result;
    result.reserve(text.size());
    qsizetype k = 0; // the next character outside blocks
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool isOutside = k < at.size() && at[k] == i;
        if (!isOutside || !hidden[k])
            result += text[i];
        if (isOutside)
            ++k;
    }
    return result;
}
