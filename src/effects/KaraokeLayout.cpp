// The two-row karaoke layout.
#include "effects/KaraokeLayout.h"

#include "core/EntryText.h"
#include "core/RegEx.h"
#include "core/TextItems.h"
#include "core/TimeCode.h"
#include "effects/KaraokeCountDown.h"
#include "script/DialogFields.h"
#include "script/KaraokeTags.h"
#include "script/OverrideTags.h"

TKalaOKSubtitleStyle NewKalaOKSubtitleStyle(int PlayResX, int PlayResY, int FontSize, int BeforTime, int FirstTime,
                                            int MaxBeforTime, int BeforType)
{
    // Whole-number division: 1280 x 720 gives factors 3 and 2, so side margins of 60 and a lower
    // margin of 40. A FontSize of 48 lifts the upper row by 64 to 104. Below 384 x 288 the factors
    // are 0.
    const int fx = PlayResX / 384;
    const int fy = PlayResY / 288;
    TKalaOKSubtitleStyle s;
    s.BeforTime = BeforTime;
    s.FirstTime = FirstTime;
    s.MaxBeforTime = MaxBeforTime;
    s.BeforType = BeforType;
    s.UpMargin = {fx * 20, fx * 20, fy * 20 + FontSize * 4 / 3, 2};
    s.DownMargin = {fx * 20, fx * 20, fy * 20, 8};
    return s;
}

// The first loop handles karaoke lines in order, as each lead-in depends on earlier lines; the
// second handles the other entries. Times and Dialogs are indexed by the positions of Texts, so
// they must be at least as long.
void ApplyKaraokeLayout(KaraokeEntries& E, const QStringList& SavedStyles, const TKalaOKSubtitleStyle& S,
                        bool NewLayout, const QString& Symbol)
{
    const int count = int(E.Texts.size());
    // Counts karaoke lines only, so entries between them do not disturb the alternation: even is
    // the upper row, odd the lower.
    int k = 0;
    int prev = 0;
    QString upEnd = kBlankTime;
    QString downEnd = kBlankTime;
    auto start = [&](int i) { return GetStartTime(E.Times[i]); };
    auto end = [&](int i) { return GetEndTime(E.Times[i]); };
    for (int i = 0; i < count; ++i) {
        if (!RegExIsMatch(TagBlocksOf(E.Texts[i]), QStringLiteral("{.*?\\\\K.?\\d.*?}"), RegExOption::IgnoreCase))
            continue;
        const bool lower = k % 2 == 1;
        const QString style =
            NewLayout ? (lower ? kKalaOkDownLine : kKalaOkUpLine) : SavedStyles.value(i);
        E.Dialogs[i] = SetScriptDialogFiled(SetScriptDialogFiled(E.Dialogs[i], style, 3),
                                            lower ? QStringLiteral("2") : QStringLiteral("1"), 0);
        // How long the row has been free when this line's singing starts. The first karaoke line
        // sets both row ends, and the lower row counts as free from that line's singing.
        int gap = 0;
        if (lower) {
            gap = TimeStrDiff(start(i), downEnd);
            downEnd = end(i);
        } else {
            if (k == 0)
                downEnd = start(i);
            else
                gap = TimeStrDiff(start(i), upEnd);
            upEnd = end(i);
        }
        int lead = 0;
        if (k == 0 || IsFirstLine(E.Texts, i, Symbol)) {
            lead = S.FirstTime;
        } else {
            lead = S.BeforTime;
            // The previous start was already moved forward by its lead-in, so that is added back
            // to find its singing. Shown from 0:00:08.00 with 200, it is sung at 0:00:10.00; with
            // BeforTime 1000 a line sung at 0:00:14.00 gets 14 - 11 = 3 seconds.
            if (S.BeforType == 0)
                lead = TimeStrDiff(start(i), IncTimeStr(start(prev), S.BeforTime + GetReadyTime(E.Texts[prev]) * 10));
            else if (S.BeforType == 1)
                lead = TimeStrDiff(start(i), IncTimeStr(end(prev), -S.BeforTime));
            // A longer lead-in would show the line while the previous one of its row still stands
            // there.
            if (gap < lead || S.BeforType == 3)
                lead = gap;
            // The rule's moment can fall at or after the line's own singing; the line then takes
            // all the free time of its row.
            if (lead < 1)
                lead = gap;
        }
        // The limit is in seconds, the lead-in in ms. A lead-in over the limit falls back to
        // FirstTime, not to the limit: with 10 and 3000, a lead-in of 12000 becomes 3000.
        if (S.MaxBeforTime != 0 && S.MaxBeforTime * 1000 < lead)
            lead = S.FirstTime;
        // Lines that overlap the previous one of their row give a negative
        // gap: such a line is shown from its singing. A line is shown from
        // 0:00 at the earliest. The tag holds whole centiseconds, and the
        // start moves by exactly as much.
        lead = qBound(0, lead, TimeStrToMs(start(i))) / 10 * 10;
        // A lead-in of 1234 was cut to 1230: sung at 0:00:12.00, the line shows from 0:00:10.77
        // and its tag holds 123.
        E.Times[i] = IncTimeStr(start(i), -lead) + kTimeLineArrow + end(i);
        E.Texts[i] = TidyTagBlocks(SetReadyTime(E.Texts[i], lead / 10), false);
        ++k;
        prev = i;
    }
    for (int i = 0; i < count; ++i) {
        if (RegExIsMatch(TagBlocksOf(E.Texts[i]), QStringLiteral("{.*?\\\\K.?\\d.*?}"), RegExOption::IgnoreCase))
            continue;
        const QString plain = StripTags(E.Texts[i]);
        // Count-down lines change their layer only and keep the style they have.
        if (!plain.isEmpty() && IsAllChar(Symbol, plain))
            E.Dialogs[i] = SetScriptDialogFiled(E.Dialogs[i], QStringLiteral("1"), 0);
        else if (i < SavedStyles.size())
            E.Dialogs[i] = SetScriptDialogFiled(E.Dialogs[i], SavedStyles[i], 3);
    }
    // Runs last, because the first loop still reads the lead-in of the line before.
    for (QString& t : E.Texts) {
        t = MapTagBlocks(t, [](QString Block) {
            return Block.replace(QLatin1String("\\kt"), QLatin1String("\\K"), Qt::CaseInsensitive);
        });
    }
}

// Lines vote on the rule: the second counted line supplies the amount each rule would have had,
// and later lines vote for the rules whose amount they repeat exactly.
TKalaOKSubtitleStyle ReadKaraokeLayout(const KaraokeEntries& E, const QString& Symbol, int MaxBeforTime)
{
    TKalaOKSubtitleStyle s;
    s.MaxBeforTime = MaxBeforTime;
    int c[4] = {0, 0, 0, 0};
    int r[3] = {0, 0, 0};
    int n = 0;
    QString prevSung, prevEnd, prevPrevEnd;
    for (int m = 0; m < E.Texts.size(); ++m) {
        const QString& text = E.Texts[m];
        if (!RegExIsMatch(TagBlocksOf(text), QStringLiteral("\\\\K.?\\d+\\\\K.?\\d+"), RegExOption::IgnoreCase))
            continue;
        const int lead = GetKtValue(text) * 10;
        // Such a line follows FirstTime instead of the rule, so it does not vote. When there are
        // several, the last one's lead-in stays.
        if (IsFirstLine(E.Texts, m, Symbol) || s.FirstTime == 0) {
            s.FirstTime = lead;
            continue;
        }
        const QString st = GetStartTime(E.Times[m]);
        if (n == 1) {
            r[0] = TimeStrDiff(st, prevSung);
            r[1] = TimeStrDiff(prevEnd, st);
            r[2] = lead;
        } else if (n >= 2) {
            c[0] += TimeStrDiff(st, prevSung) == r[0];
            c[1] += TimeStrDiff(prevEnd, st) == r[1];
            c[2] += lead == r[2];
            // The end of the entry before the previous line, which under strict alternation is the
            // last line of this row. This rule needs no amount.
            c[3] += st == prevPrevEnd;
        }
        prevSung = IncTimeStr(st, lead);
        prevEnd = GetEndTime(E.Times[m]);
        if (m > 0)
            prevPrevEnd = GetEndTime(E.Times[m - 1]);
        ++n;
    }
    // The first two counted lines cast no vote, so n - 2 do, and a rule needs more than two
    // thirds: with 11 lines b is 6 and 7 of 9 votes win.
    const int b = 2 * (n - 2) / 3;
    s.BeforType = 0;
    s.BeforTime = 0;
    // Evenly timed lines can satisfy several rules; the later one wins, and rule 3, tested last,
    // wins over them all.
    for (int rule = 0; rule < 3; ++rule)
        if (c[rule] > b) {
            s.BeforType = rule;
            s.BeforTime = r[rule];
        }
    if (c[3] > b) {
        s.BeforType = 3;
        s.BeforTime = 0;
    }
    return s;
}
