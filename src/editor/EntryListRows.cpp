/*
 * Turns entries into rows ready to draw: number, time, and text in coloured pieces.
 * ComposeEntryRow shortens the text first, then shows it as one plain piece or cuts it at its
 * codes and colours each segment. Overlap marks compare a row's time line with the current
 * entry's, and depend on a flag in the context as well as on the option.
 */
#include "editor/EntryListRows.h"

#include "core/Document.h"
#include "core/EntryText.h"
#include "core/TextItems.h"
#include "core/TimeCode.h"
#include "editor/ActionTable.h"

#include <QStringView>

namespace {

const QString kRowBreak = QStringLiteral("║");
const QString kDrawingOff = QStringLiteral("\\p0");

// The first character is enough because CodeSegments starts a new segment at each brace or angle
// bracket; drawing commands left joined to their code count as code too.
bool StartsCode(const QString& Segment)
{
    return Segment.startsWith(u'{') || Segment.startsWith(u'<');
}

} // namespace

EntryListOptions ReadEntryListOptions(const ActionTable& Actions, EntryListOptions Base)
{
    const struct {
        ActionId Id;
        bool EntryListOptions::*Field;
    } checks[] = {
        {ActionId::Action_ViewLineNum, &EntryListOptions::ViewLineNum},
        {ActionId::Action_ViewTimes, &EntryListOptions::ViewTimes},
        {ActionId::Action_ViewNullTime, &EntryListOptions::ViewNullTime},
        {ActionId::Action_ViewOverlap, &EntryListOptions::ViewOverlap},
        {ActionId::Action_ViewScriptCmd, &EntryListOptions::ViewScriptCmd},
        {ActionId::Action_IndexBold, &EntryListOptions::IndexBold},
        {ActionId::Action_ViewListLines, &EntryListOptions::ViewListLines},
        {ActionId::Action_Scroll, &EntryListOptions::Scroll},
        {ActionId::Action_StatusBarHint, &EntryListOptions::StatusBarHint},
    };
    // An action missing from the table leaves the value that Base came with.
    for (const auto& c : checks) {
        if (const Action* a = Actions.Find(c.Id))
            Base.*c.Field = a->Checked;
    }
    return Base;
}

bool TimeLinesOverlap(const QString& A, const QString& B)
{
    if (A != B) {
        // Lines that lie apart by their text need no reading of times.
        const QStringView a(A), b(B);
        // Compares the first and last 12 characters as text, which works because fixed-width times
        // sort like their values. A line ending at 00:00:03,000 and one starting there only touch,
        // so they do not overlap.
        if (b.left(12).compare(a.right(12)) >= 0 || a.left(12).compare(b.right(12)) >= 0)
            return false;
    }
    return TimeLineOverlapMs(A, B) > 0;
}

bool GetItemIndexOverlap(const Document& Doc)
{
    const int current = Doc.Selection.ItemIndex();
    const QStringList& times = Doc.TimeList();
    if (current < 0 || current >= times.size())
        return false;
    const QString& line = times[current];
    // The current entry is skipped by index, not by its text, so another entry with the same time
    // line can still count.
    for (int i = 0; i < times.size(); ++i) {
        if (i != current && TimeLinesOverlap(times[i], line))
            return true;
    }
    return false;
}

QString EntryNumberText(int Index, int Count)
{
    // Pads to the width of the largest number so that the column lines up: Index 6 of 120 entries
    // gives 7 behind two padding blanks, plus the outer blanks.
    const int digits = int(QString::number(qMax(Count, 0)).size());
    return QLatin1Char(' ') + QStringLiteral("%1").arg(Index + 1, digits) + QLatin1Char(' ');
}

QString RowText(const QString& Item)
{
    // Neither cut shows half of a character outside the basic plane.
    QString s = Item.size() > kRowTextCut
                    ? Item.left(WholeCharPos(Item, kRowTextCut, false)) + QStringLiteral("...") +
                          Item.mid(WholeCharPos(Item, Item.size() - 5, true))
                    : Item;
    // Breaks are replaced after the cut, so the limit and the five closing characters are counted
    // in the entry's own text.
    return s.replace(kHardBreak, kRowBreak);
}

QStringList CodeSegments(const QString& S)
{
    QStringList segments;
    if (S.isEmpty())
        return segments;
    // A closing brace ends a segment only when no drawing-off code follows it, which keeps drawing
    // commands with their code: "{\p1}m 0 0{\p0}Hi" gives "{\p1}m 0 0", "{\p0}" and "Hi". Without
    // such a code the position is -1 and every closing brace cuts.
    const qsizetype lastDrawingOff = S.lastIndexOf(kDrawingOff);
    qsizetype start = 0;
    // Starting at 1 keeps a leading bracket from producing an empty segment; the segments joined
    // together give S again.
    for (qsizetype q = 1; q < S.size(); ++q) {
        const QChar c = S[q], prev = S[q - 1];
        const bool cut = c == u'{' || c == u'<' || prev == u'>' ||
                         (prev == u'}' && lastDrawingOff < q - 1);
        if (cut) {
            segments << S.mid(start, q - start);
            start = q;
        }
    }
    segments << S.mid(start);
    return segments;
}

EntryRow ComposeEntryRow(const Document& Doc, int Index, const EntryListOptions& Options,
                         const EntryRowContext& Context)
{
    EntryRow row;
    const QStringList& times = Doc.TimeList();
    const int count = int(times.size());

    QString line = times.value(Index);
    if (Options.ViewNullTime && IsNullTimeLine(line))
        line = kNullTimePattern;
    if (Options.ViewLineNum)
        row.Number = EntryNumberText(Index, count);
    if (Options.ViewTimes)
        row.Time = QLatin1Char(' ') + line + QLatin1Char(' ');

    row.NumberTimeColor = Context.Selected ? Context.SelectedTextColor : Context.FontColor;
    // The current row is compared with itself here and would match by its own duration, so
    // ItemIndexOverlap has to say that another entry really overlaps it.
    if (Context.Current >= 0 && Context.Current < count && Options.ViewOverlap &&
        Context.ItemIndexOverlap && TimeLinesOverlap(line, times[Context.Current])) {
        row.OverlapMarked = true;
        row.NumberTimeColor = Context.FontColor | Options.ViewScriptColor;
    }

    const bool current = Options.IndexBold && Index == Context.Current;
    // Entry texts may run short of the time lines inside a bulk change.
    const QString text = RowText(Doc.Items().value(Index));
    // StripTags changes exactly the texts that HasTags finds codes in; the
    // regular expressions run only for a text drawn without its codes.
    const bool codes = HasTags(text);
    if (!Options.ViewScriptCmd || !codes) {
        row.Plain = true;
        row.Pieces << EntryRowPiece{codes ? StripTags(text) : text,
                                    Context.Selected ? Context.SelectedTextColor : Context.FontColor,
                                    false};
        // The current row takes the opposite weight of the list font, so it stands out in a bold
        // list too; rows drawn in pieces below only ever gain bold.
        row.Bold = current ? !Context.ListFontBold : Context.ListFontBold;
        return row;
    }

    row.Plain = false;
    for (const QString& segment : CodeSegments(text)) {
        const bool code = StartsCode(segment);
        quint32 color = code ? Context.FontColor | Options.ViewScriptColor : Context.FontColor;
        // Sets all 24 colour bits, so code and text pieces both turn white on a selected row,
        // whatever SelectedTextColor is.
        if (Context.Selected)
            color |= 0xFFFFFF;
        row.Pieces << EntryRowPiece{segment, color, code};
    }
    row.Bold = current || Context.ListFontBold;
    return row;
}

// Works on the whole entry text, without the cut that RowText makes.
QString RowOverflowHint(const QString& Item)
{
    return StripTags(Item).replace(kHardBreak, kRowBreak);
}
