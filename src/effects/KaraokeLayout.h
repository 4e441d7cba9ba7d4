// The two-row karaoke layout as data: karaoke lines alternate between an
// upper row (style KalaOkUpLine, layer 1) and a lower row (KalaOkDownLine,
// layer 2), each shown some time before it is sung by one of four rules.
// Pure functions: the defaults of a new layout, the pass that lays out the
// entry lists, and the parameters read back from a laid-out document.
#pragma once

#include <QString>
#include <QStringList>

struct TKalaOKMargin {
    int MarginL = 0;
    int MarginR = 0;
    int MarginV = 0;
    int Alignment = 0; // 3 x 3 grid index, column by column from the top left
    bool operator==(const TKalaOKMargin&) const = default;
};

struct TKalaOKSubtitleStyle {
    int BeforTime = 0;    // ms, the amount of the rule
    int FirstTime = 0;    // ms, lead-in of a first line
    int MaxBeforTime = 0; // s, longest lead-in; 0 no limit
    // 0 BeforTime after the previous line starts to be sung, 1 BeforTime
    // before the previous line ends, 2 BeforTime before its own singing,
    // 3 as soon as the previous line of its own row ends.
    int BeforType = 0;
    TKalaOKMargin UpMargin;
    TKalaOKMargin DownMargin;
    bool operator==(const TKalaOKSubtitleStyle&) const = default;
};

inline const QString kKalaOkUpLine = QStringLiteral("KalaOkUpLine");
inline const QString kKalaOkDownLine = QStringLiteral("KalaOkDownLine");

// A new layout at PlayResX x PlayResY for a style of FontSize pixels: 20
// pixels margins scaled by PlayResX div 384 and PlayResY div 288; the lower
// row bottom-right, the upper row a line above it, bottom-left. The times
// are the stored ones.
TKalaOKSubtitleStyle NewKalaOKSubtitleStyle(int PlayResX, int PlayResY, int FontSize, int BeforTime, int FirstTime,
                                            int MaxBeforTime, int BeforType);

// The entry lists a layout works on.
struct KaraokeEntries {
    QStringList Texts;
    QStringList Times;
    QStringList Dialogs;
};

// Lays out E (whose old layout was taken back silently: starts at the
// singing, lead-in tags kept) by S: every karaoke line gets its row (for a
// new layout by alternation, else its own SavedStyles entry) and layer by
// alternation, and a lead-in by the rule, written as its lead-in tag;
// count-down lines of Symbol go to layer 1, other entries get their saved
// style back. A lead-in is never negative and always whole centiseconds, so
// taking the layout back restores the starts exactly.
void ApplyKaraokeLayout(KaraokeEntries& E, const QStringList& SavedStyles, const TKalaOKSubtitleStyle& S,
                        bool NewLayout, const QString& Symbol);

// The rule, amount and first-line lead-in of a laid-out document, read from
// its lines (the margins are the row styles' and are not read here);
// MaxBeforTime as given.
TKalaOKSubtitleStyle ReadKaraokeLayout(const KaraokeEntries& E, const QString& Symbol, int MaxBeforTime);
