/*
 * Turns entry texts into the lines of subtitle files. SetSoftCr rewrites the breaks inside each
 * language, and TextFileLine builds on it for plain text. BuildSrtLines applies no mode: it
 * numbers the entries and splits their texts at hard breaks only.
 */
#include "formats/SubtitleWriter.h"

#include "core/DoubleLanguage.h"
#include "core/RegEx.h"
#include "core/TextItems.h"
#include "script/OverrideTags.h"

namespace {

const QString kSoftBreak = QStringLiteral("\\n");

} // namespace

QString SetSoftCr(const QString& SubTitleStr, bool MergeDialog, int CRType)
{
    const QString& s = SubTitleStr;
    // Hard breaks without merged dialogues leave every text as it is: the
    // usual case needs no look at the text.
    if ((!MergeDialog && CRType != 1 && CRType != 2) || s.contains(kBilingualSecondLineStyle))
        return s;
    int mode = CRType;
    const QString bare = TrimCtl(StripTags(s));
    const bool dash = bare.startsWith(u'-') && RegExIsMatch(bare, QStringLiteral("^-.*?-"));
    if (dash && !MergeDialog)
        return s;
    // Merging overrides CRType: even in mode 2 the speakers are joined by a soft break, not a
    // blank.
    if (dash)
        mode = 1;
    if (mode != 1 && mode != 2)
        return s;
    const QString sep = mode == 1 ? kSoftBreak : QStringLiteral(" ");
    const TDoubleLanguage dl = GetDoubleLanguageStatus(s);
    QString cn = TrimCtl(GetChineseSubtitle(s, dl));
    QString fo = TrimCtl(GetNotChineseSubtitle(s, dl));
    cn.replace(kHardBreak, sep);
    fo.replace(kHardBreak, sep);
    // With one language empty, a break here would leave a blank line.
    const QString mid = !cn.isEmpty() && !fo.isEmpty() ? kHardBreak : QString();
    return dl.IsChinese ? cn + mid + fo : fo + mid + cn;
}

QString TextFileLine(const QString& Text, int CRType, bool KeepTags)
{
    QString line = SetSoftCr(Text, false, CRType);
    if (CRType == 0) {
        line.replace(kSoftBreak, kHardBreak);
    } else if (CRType == 2) {
        // One line of blanks: the break between the languages too.
        line.replace(kSoftBreak, QStringLiteral(" "));
        // Also flattens texts SetSoftCr returned untouched: "-a\N-b" becomes "-a -b".
        line.replace(kHardBreak, QStringLiteral(" "));
    }
    // Stripping comes last because SetSoftCr recognises kBilingualSecondLineStyle by its tags.
    if (!KeepTags)
        line = StripTags(line);
    return line;
}

QStringList BuildSrtLines(const QList<SrtEntry>& Entries)
{
    QStringList lines;
    int number = 0;
    for (const SrtEntry& e : Entries) {
        lines << QString::number(++number) << e.TimeLine;
        lines << e.Text.split(kHardBreak);
        // The flag decides, not the list position, so a partial list can end with an empty line.
        if (!e.LastOfDocument)
            lines << QString();
    }
    return lines;
}


