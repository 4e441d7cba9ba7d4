// Count-down lines.
#include "effects/KaraokeCountDown.h"

#include "core/EntryText.h"
#include "core/TextItems.h"
#include "core/TimeCode.h"
#include "script/KaraokeTags.h"
#include "script/OverrideTags.h"
#include "script/Style.h"

#include <cmath>

// Entries "**", "*", "{\K50}la" give "*": the first is two characters long and is passed over, the
// second is one and the joined text holds "**". A lone character that meets neither condition is
// skipped and the search goes on.
QString GetSymbol(const QStringList& Items, const QString& Stored)
{
    const QString all = Items.join(QString());
    for (int i = 0; i < Items.size(); ++i) {
        const QString plain = StripTags(Items[i]);
        // One character: one unit, or the two of a surrogate pair.
        if (plain.isEmpty() || WholeCharPos(plain, 1, true) != plain.size()
            || IndexOfInBlocks(Items[i], u"\\k", 0, Qt::CaseInsensitive) >= 0)
            continue;
        // A run of one symbol stands right before its sung line.
        if (all.contains(plain + plain)
            || (i + 1 < Items.size() && IndexOfInBlocks(Items[i + 1], u"\\k", 0, Qt::CaseInsensitive) >= 0))
            return plain;
    }
    return Stored;
}

QString CountDownSymbol(const QString& Typed)
{
    const QString t = Typed.trimmed();
    // Position 1 moves up to 2 inside a surrogate pair. Blank input gives an empty symbol, for
    // which IsCountDownLine is false.
    return t.left(WholeCharPos(t, 1, true));
}

bool IsCountDownLine(const QString& Text, const QString& Symbol)
{
    const QString plain = StripTags(Text);
    return !plain.isEmpty() && !Symbol.isEmpty() && IsAllChar(Symbol, plain);
}

bool IsFirstLine(const QStringList& Items, int Index, const QString& Symbol)
{
    // A negative Index and an empty list also stop here, before Items[Index + 1] is read.
    if (Index < 0 || Index >= Items.size() - 1)
        return false;
    const QString next = Items[Index + 1];
    return next.contains(Symbol) && IndexOfInBlocks(next, u"\\k", 0, Qt::CaseInsensitive) < 0;
}

QString CountDownBlock(const TStyle& Style, int PlayResY, int Scale)
{
    const long x = std::lround(Style.MarginL);
    // The sum is rounded once: PlayResY 288 with margin 10, size 20, outline 2 and shadow 1 gives
    // 288 - 33 = 255.
    const long y = PlayResY - std::lround(Style.MarginV + Style.FontSize + Style.Outline + Style.Shadow);
    QString b = QStringLiteral("{\\pos(%1,%2)").arg(x).arg(y);
    if (Scale != 100)
        b += QStringLiteral("\\fscx%1\\fscy%1").arg(Scale);
    return b + u'}';
}

CountDownLyric PlanCountDown(const KaraokeLine& Line, int Count, int BeatMs, int LeadMs)
{
    // Centiseconds to ms. A line from 0:00:10.00 with a lead-in of 100 is sung at 0:00:11.00; 3
    // beats of 1000 ms start at 0:00:08.00, and LeadMs 500 shows the line from 0:00:10.50 with a
    // lead-in of 50.
    const int ready = GetReadyTime(MarkKtTag(Line.Text)) * 10;
    // It stops at the end of the day, where it would wrap to its start.
    const QString sung = IncTimeStrInDay(GetStartTime(Line.TimeLine), ready);
    CountDownLyric r;
    r.FirstStart = IncTimeStr(sung, -Count * BeatMs);
    r.Line.TimeLine = IncTimeStr(sung, -LeadMs) + kTimeLineArrow + GetEndTime(Line.TimeLine);
    r.Line.Text = TidyTagBlocks(SetReadyTime(TidyTagBlocks(Line.Text, false), LeadMs / 10), false);
    return r;
}
