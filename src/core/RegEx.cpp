// Regular-expression wrappers over QRegularExpression and literal replacement.
#include "core/RegEx.h"

#include "core/MsgBox.h"
#include "core/TextItems.h"

#include <QRegularExpression>
#include <QRegularExpressionMatch>

#include <unordered_map>

namespace {

// Compiled and NotEmpty have no counterpart among Qt's options: Compiled changes nothing here, and
// NotEmpty is applied while the matches are walked, in ForEachMatch.
QRegularExpression::PatternOptions PatternOptionsOf(RegExOptions options)
{
    QRegularExpression::PatternOptions o = QRegularExpression::NoPatternOption;
    if (options & RegExOption::IgnoreCase)
        o |= QRegularExpression::CaseInsensitiveOption;
    if (options & RegExOption::MultiLine)
        o |= QRegularExpression::MultilineOption;
    if (options & RegExOption::ExplicitCapture)
        o |= QRegularExpression::DontCaptureOption;
    if (options & RegExOption::SingleLine)
        o |= QRegularExpression::DotMatchesEverythingOption;
    if (options & RegExOption::IgnorePatternSpace)
        o |= QRegularExpression::ExtendedPatternSyntaxOption;
    return o;
}

// Compiles Pattern; a pattern that does not compile is shown to the user once
// and thrown to the caller. Compiled patterns are kept (per thread, a bounded
// number) so that a pattern run on every entry is compiled once; a failed one
// is not kept, so it is reported on every use.
QRegularExpression Compile(const QString& pattern, RegExOptions options)
{
    struct Key {
        QString Pattern;
        int Options;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& K) const noexcept { return qHash(K.Pattern, size_t(K.Options)); }
    };
    constexpr qsizetype kKept = 128;
    // Each thread has its own map, so lookups and the clearing below need no lock.
    thread_local std::unordered_map<Key, QRegularExpression, KeyHash> compiled;
    const Key key{pattern, int(options.toInt())};
    if (const auto it = compiled.find(key); it != compiled.end())
        return it->second;

    QRegularExpression re(pattern, PatternOptionsOf(options));
    if (!re.isValid()) {
        const QString message = QStringLiteral("%1 at offset %2")
                                    .arg(re.errorString(), QString::number(re.patternErrorOffset()));
        MsgBox(nullptr, QStringLiteral("正则表达式错误"), MB_ICONERROR, message, IDYES);
        throw RegExError(message);
    }
    // Compiled (and JIT-compiled) now: every copy shares that code.
    re.optimize();
    // A full cache is emptied as a whole: the 129th distinct key drops the 128 kept ones and
    // starts again with itself. Callers hold copies returned by value, so an expression in use
    // outlives the clearing.
    if (qsizetype(compiled.size()) >= kKept)
        compiled.clear();
    compiled.emplace(key, re);
    return re;
}

// Calls f for every match of re in s, in order. NotEmpty skips empty matches.
template <typename F>
void ForEachMatch(const QRegularExpression& re, const QString& s, RegExOptions options, F f)
{
    QRegularExpressionMatchIterator it = re.globalMatch(s);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if ((options & RegExOption::NotEmpty) && m.capturedLength(0) == 0)
            continue;
        f(m);
    }
}

// Copies the text between matches and puts the expanded replacement in place of each match: "a1b2"
// with pattern "\d" and replacement "<$0>" gives "a<1>b<2>". An empty match skipped under NotEmpty
// leaves last where it was, so the text around it is copied with the next piece.
QString ReplaceAllMatches(const QRegularExpression& re, const QString& s, const QString& replacement,
                          RegExOptions options)
{
    QString result;
    qsizetype last = 0;
    ForEachMatch(re, s, options, [&](const QRegularExpressionMatch& m) {
        result += QStringView(s).mid(last, m.capturedStart(0) - last);
        result += ExpandReplacement(replacement, m);
        last = m.capturedEnd(0);
    });
    result += QStringView(s).mid(last);
    return result;
}

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

} // namespace

// Works in one pass from left to right. Inserted group text is not scanned again, so a "$1" inside
// a capture stays literal. Each branch leaves i on the last character it used, because the loop
// itself adds 1.
QString ExpandReplacement(const QString& Replacement, const QRegularExpressionMatch& Match)
{
    const int groups = Match.regularExpression().captureCount();
    QString out;
    const qsizetype n = Replacement.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = Replacement[i];
        if (c != u'$' || i + 1 >= n) {
            out += c;
            continue;
        }
        const QChar next = Replacement[i + 1];
        if (next == u'$') { // "$$" is one dollar sign
            out += u'$';
            ++i;
        } else if (next == u'&') { // the whole match
            out += Match.captured(0);
            ++i;
        } else if (next == u'+') {
            // The last group that took part in the match; with no group at
            // all, group 0 (the whole match) is the last one.
            int last = groups;
            // capturedStart is -1 for a group that took no part, whereas a group that matched
            // empty text has a real position and ends the search. "(a)|(b)" on "a" goes from 2
            // down to 1 and gives "a".
            while (last > 0 && Match.capturedStart(last) < 0)
                --last;
            if (last > 0 || groups == 0)
                out += Match.captured(last);
            ++i;
        } else if (IsDigit(next)) {
            // $0..$99: two digits when they name an existing group, else one.
            int number = next.unicode() - u'0';
            qsizetype used = 1;
            // "$12" with 12 groups is group 12; with 3 groups it is group 1 followed by a literal
            // "2".
            if (i + 2 < n && IsDigit(Replacement[i + 2])) {
                const int two = number * 10 + (Replacement[i + 2].unicode() - u'0');
                if (two <= groups) {
                    number = two;
                    used = 2;
                }
            }
            if (number <= groups)
                out += Match.captured(number);
            else
                out += QStringView(Replacement).mid(i, 1 + used); // no such group: literal
            i += used;
        } else if (next == u'{') {
            const qsizetype close = Replacement.indexOf(u'}', i + 2);
            const QString name = close < 0 ? QString() : Replacement.mid(i + 2, close - i - 2);
            bool isNumber = !name.isEmpty();
            for (QChar d : name)
                isNumber = isNumber && IsDigit(d);
            bool known = false;
            QString value;
            if (isNumber) {
                // At most three digits are converted, which keeps toInt from overflowing; a longer
                // number becomes groups + 1 and so counts as unknown.
                const int number = name.size() <= 3 ? name.toInt() : groups + 1;
                known = number <= groups;
                if (known)
                    value = Match.captured(number);
            } else if (!name.isEmpty()) {
                known = Match.regularExpression().namedCaptureGroups().contains(name);
                if (known)
                    value = Match.captured(name);
            }
            if (known) {
                out += value;
                i = close;
            } else {
                // Also reached when the closing brace is missing, as name is then empty. Only the
                // dollar sign is written and i stays on it, so the following passes copy the brace
                // and the name as ordinary text.
                out += c; // not a reference: the text stays as typed
            }
        } else {
            out += c;
        }
    }
    return out;
}

QRegularExpression CompileRegEx(const QString& Pattern, RegExOptions Options)
{
    return Compile(Pattern, Options);
}

QString RegExReplace(const QString& Input, const QString& Pattern, const QString& Replacement,
                     RegExOptions Options)
{
    const QRegularExpression re = Compile(Pattern, Options);
    if (!(Options & RegExOption::MultiLine))
        return TrimCtl(ReplaceAllMatches(re, Input, Replacement, Options));
    // CR LF comes first among the alternatives so that it counts as one break, not as two with an
    // empty line between.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = Input.split(lineBreak);
    // The pattern sees one line at a time and cannot match across a break. If nothing is replaced,
    // "a\nb\r\n" splits into "a", "b" and "", is joined as "a\r\nb\r\n" and ends as "a\r\nb" after
    // TrimCtl.
    for (QString& line : lines)
        line = ReplaceAllMatches(re, line, Replacement, Options);
    return TrimCtl(lines.join(QLatin1String("\r\n")));
}

bool RegExIsMatch(const QString& Input, const QString& Pattern, RegExOptions Options)
{
    const QRegularExpression re = Compile(Pattern, Options);
    const qsizetype nul = Input.indexOf(QChar(0));
    const QString subject = nul < 0 ? Input : Input.left(nul);
    bool found = false;
    // The first match may be empty and a later one not, so a single match() would not do: "\d*" on
    // "ab1" matches empty text at 0 and 1 before it finds "1".
    if (Options & RegExOption::NotEmpty) {
        ForEachMatch(re, subject, Options, [&](const QRegularExpressionMatch&) { found = true; });
        return found;
    }
    return re.match(subject).hasMatch();
}

QString RegExMatchList(const QString& Input, const QString& Pattern, RegExOptions Options,
                       bool KeepHardBreaks)
{
    const QRegularExpression re = Compile(Pattern, Options);
    QString subject = Input;
    // Done before matching, so the reported positions count each "\N" as one character: "cd" in
    // "ab\Ncd" is listed at 4, not 5.
    if (!KeepHardBreaks)
        subject.replace(QLatin1String("\\N"), QString(QChar(0x0001)));
    QString out;
    ForEachMatch(re, subject, Options, [&](const QRegularExpressionMatch& m) {
        out += m.captured(0);
        out += u'\t';
        out += QString::number(m.capturedStart(0) + 1);
        out += QLatin1String("\r\n");
    });
    return out;
}

QString ReplaceTextCount(const QString& S, const QString& OldPattern, const QString& NewPattern,
                         ReplaceFlags Flags, int& Count)
{
    Count = 0;
    // An empty pattern would be found at from without moving it on, so the loop would not end
    // under ReplaceAll.
    if (OldPattern.isEmpty())
        return S;
    // Case folding character by character keeps positions in step with S
    // (an upper-cased copy may change length, for instance with "ß").
    const Qt::CaseSensitivity cs =
        (Flags & ReplaceFlag::IgnoreCase) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    QString result;
    qsizetype from = 0;
    while (from < S.size()) {
        // The search runs over S, not over the result, and resumes behind the hit, so replaced
        // text is not searched again: "aa" to "a" in "aaaa" gives "aa" with Count 2.
        const qsizetype hit = S.indexOf(OldPattern, from, cs);
        if (hit < 0)
            break;
        result += QStringView(S).mid(from, hit - from);
        result += NewPattern;
        from = hit + OldPattern.size();
        ++Count;
        if (!(Flags & ReplaceFlag::ReplaceAll))
            break;
    }
    result += QStringView(S).mid(from);
    return result;
}

QString ReplaceFromPos(const QString& S, const QString& OldPattern, const QString& NewPattern,
                       ReplaceFlags Flags, int StartPos)
{
    int count = 0;
    if (Flags & ReplaceFlag::ReplaceAll)
        return ReplaceTextCount(S, OldPattern, NewPattern, Flags, count);
    // The text before StartPos is set aside and joined on again unchanged. For "abcabc", StartPos
    // 3 and "a" to "X", keep is 2, "cabc" becomes "cXbc" and the result is "abcXbc". A StartPos
    // below 1 counts as 1; one past the end replaces nothing.
    const qsizetype keep = qBound<qsizetype>(0, qsizetype(StartPos) - 1, S.size());
    return S.left(keep) + ReplaceTextCount(S.mid(keep), OldPattern, NewPattern, Flags, count);
}
