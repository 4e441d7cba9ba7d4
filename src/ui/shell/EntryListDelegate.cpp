/*
 * Turns an entry's composed row into pixels and, from the same composition, decides whether its
 * text needs a hint. Painting and hints both go through Compose, which reads the document, the
 * options and the palette afresh, and both measure with the same width helpers, so a hint is
 * judged by the widths that are drawn. Selection and current entry come from the document, while
 * the focus frame follows the item view's state. Painting also reports the row's full width to the
 * view, because the size hint carries only the height.
 */
#include "ui/shell/EntryListDelegate.h"

#include "core/Document.h"
#include "core/MsgBox.h"
#include "core/TimeCode.h"
#include "editor/Editor.h"
#include "editor/EntryListRows.h"
#include "ui/shell/EntryListView.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QToolTip>

namespace {

quint32 Rgb(const QColor& Color)
{
    return Color.rgb() & 0xFFFFFF;
}

// Colors travel through the row composition as 0xRRGGBB without alpha; this makes them opaque
// again for the painter.
QColor Color(quint32 Rgb)
{
    return QColor::fromRgb(Rgb | 0xFF000000u);
}

// Width of the row's text as drawn: the text without codes, or all segments.
int TextWidth(const EntryRow& Row, const QFontMetrics& Metrics)
{
    int width = 0;
    for (const EntryRowPiece& p : Row.Pieces)
        width += Metrics.horizontalAdvance(p.Text);
    return width;
}

QFont TextFont(const QFont& ListFont, const EntryRow& Row)
{
    QFont f = ListFont;
    f.setBold(Row.Bold);
    return f;
}

// Column widths measured on the digit form of the column ("%3d" as " 000 ",
// a time line as its blank value), so that rows line up in fonts whose
// blanks are narrower than their digits.
int NumberWidth(const QFontMetrics& Metrics, const EntryRow& Row)
{
    if (Row.Number.isEmpty())
        return 0;
    // The two end blanks are taken off the count before the zeros are filled in: a Number of 5
    // characters measures as " 000 ".
    return Metrics.horizontalAdvance(QLatin1Char(' ') + QString(Row.Number.size() - 2, u'0') +
                                     QLatin1Char(' '));
}

int TimeWidth(const QFontMetrics& Metrics, const EntryRow& Row)
{
    if (Row.Time.isEmpty())
        return 0;
    // The width doesn't depend on the row's own time, so rows that show one share the same column
    // edge.
    return Metrics.horizontalAdvance(QLatin1Char(' ') + kBlankTimeLine + QLatin1Char(' '));
}

// Draws a column's text: each character other than a blank where it would
// stand in Reference, so that blanked digits keep their room.
void DrawOnReference(QPainter* Painter, int X, int Baseline, const QString& Text,
                     const QString& Reference, const QFontMetrics& Metrics)
{
    // Without equal lengths a character has no counterpart in Reference, so the text is drawn in
    // one go.
    if (Text.size() != Reference.size()) {
        Painter->drawText(X, Baseline, Text);
        return;
    }
    int run = -1; // start of a run of characters drawn as one piece
    // Runs one step past the end so that a run reaching the last character is drawn too. With Text
    // " 12 4" and Reference " 0000", "12" is drawn after the width of " " and "4" after the width
    // of " 000".
    for (int i = 0; i <= Text.size(); ++i) {
        const bool blank = i == Text.size() || Text[i] == u' ';
        if (!blank && run < 0)
            run = i;
        if (blank && run >= 0) {
            Painter->drawText(X + Metrics.horizontalAdvance(Reference.left(run)), Baseline,
                              Text.mid(run, i - run));
            run = -1;
        }
    }
}

} // namespace

EntryListDelegate::EntryListDelegate(EntryListView* View)
    : QAbstractItemDelegate(View)
    , view_(View)
{
}

EntryRow EntryListDelegate::Compose(int Row) const
{
    const Document& doc = view_->editor().Doc;
    const QPalette& pal = view_->palette();
    EntryRowContext ctx;
    ctx.Current = doc.Selection.ItemIndex();
    ctx.ItemIndexOverlap = view_->ItemIndexOverlap();
    ctx.Selected = doc.Selection.Selected(Row);
    ctx.ListFontBold = view_->font().bold();
    ctx.FontColor = Rgb(pal.color(QPalette::Text));
    ctx.SelectedTextColor = Rgb(pal.color(QPalette::HighlightedText));
    return ComposeEntryRow(doc, Row, view_->Options(), ctx);
}

void EntryListDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option,
                              const QModelIndex& Index) const
{
    const int row = Index.row();
    view_->NotePainted(row);
    const Document& doc = view_->editor().Doc;
    const EntryListOptions& o = view_->Options();
    const QPalette& pal = view_->palette();
    const bool selected = doc.Selection.Selected(row);
    const EntryRow r = Compose(row);
    const QRect rect = Option.rect;

    Painter->save();
    Painter->fillRect(rect, pal.brush(selected ? QPalette::Highlight : QPalette::Base));

    const QFont font = view_->font();
    const QFontMetrics fm(font);
    // The list font's ascent sets the baseline for the whole row, so bold text stands level with
    // its number and time.
    const int baseline = rect.top() + o.LineOffset + fm.ascent();
    const int numberWidth = NumberWidth(fm, r);
    const int timeWidth = TimeWidth(fm, r);
    int x = rect.left();
    Painter->setFont(font);
    Painter->setPen(Color(r.NumberTimeColor));
    if (!r.Number.isEmpty()) {
        // Right-aligned in its column, a blank after it.
        const QString digits = r.Number.trimmed();
        // With a column 40 wide and digits plus blank taking 14, the digits start 26 from the left
        // edge.
        Painter->drawText(x + numberWidth - fm.horizontalAdvance(digits + QLatin1Char(' ')), baseline,
                          digits);
    }
    if (!r.Time.isEmpty()) {
        DrawOnReference(Painter, x + numberWidth, baseline, r.Time,
                        QLatin1Char(' ') + kBlankTimeLine + QLatin1Char(' '), fm);
    }
    // A column that isn't shown has width 0, so the text moves left into its place.
    x += numberWidth + timeWidth;

    const QFont textFont = TextFont(font, r);
    const QFontMetrics tfm(textFont);
    Painter->setFont(textFont);
    if (r.Plain) {
        if (!r.Pieces.isEmpty()) {
            Painter->setPen(Color(r.Pieces[0].Color));
            Painter->drawText(x + tfm.horizontalAdvance(QLatin1Char(' ')), baseline, r.Pieces[0].Text);
        }
    } else {
        int px = x;
        for (const EntryRowPiece& p : r.Pieces) {
            Painter->setPen(Color(p.Color));
            Painter->drawText(px, baseline, p.Text);
            px += tfm.horizontalAdvance(p.Text);
        }
    }

    if (o.ViewListLines) {
        // Lines follow the columns when the list is scrolled sideways.
        Painter->setPen(Color(o.TabLineColor));
        Painter->drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
        // The last entry gets a second line just below its own rectangle: a row with top 20 and
        // height 18 has its lines at 37 and 38.
        if (row == doc.Count() - 1)
            Painter->drawLine(rect.left(), rect.bottom() + 1, rect.right(), rect.bottom() + 1);
        if (!r.Number.isEmpty())
            Painter->drawLine(rect.left() + numberWidth, rect.top(), rect.left() + numberWidth,
                              rect.bottom());
        if (!r.Time.isEmpty())
            Painter->drawLine(rect.left() + numberWidth + timeWidth, rect.top(),
                              rect.left() + numberWidth + timeWidth, rect.bottom());
    }

    if (Option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.initFrom(view_);
        focus.rect = rect;
        // Some styles, the Windows one among them, leave the focus frame out unless this flag is
        // set.
        focus.state |= QStyle::State_KeyboardFocusChange;
        focus.backgroundColor = pal.color(selected ? QPalette::Highlight : QPalette::Base);
        view_->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, Painter, view_);
    }
    Painter->restore();

    view_->NoteRowWidth(numberWidth + timeWidth + TextWidth(r, tfm));
}

QSize EntryListDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return QSize(1, view_->RowHeight());
}

QString EntryListDelegate::RowHint(int Row) const
{
    Editor& ed = view_->editor();
    // Asked before the range check, so while the player window is open the answer is the same for
    // any Row, even an invalid one.
    if (ed.Host().PlayerWindowOpen())
        return InterfaceText(QStringLiteral("双击鼠标左键可跳至该处播放"));
    if (!view_->Options().StatusBarHint || Row < 0 || Row >= ed.Doc.Count())
        return QString();
    const EntryRow r = Compose(Row);
    const QFontMetrics fm(view_->font());
    // In a viewport 500 wide with columns of 40 and 180 and a blank of 5, the room is 275: a text
    // 275 wide gets no hint, one of 276 does.
    const int room = view_->viewport()->width() - NumberWidth(fm, r) - TimeWidth(fm, r) -
                     fm.horizontalAdvance(QLatin1Char(' '));
    // Measured in the row's own weight, since bold text can overflow where normal text fits.
    const int width = TextWidth(r, QFontMetrics(TextFont(view_->font(), r)));
    if (room >= width)
        return QString();
    return RowOverflowHint(ed.Doc.Items().value(Row));
}

bool EntryListDelegate::helpEvent(QHelpEvent* Event, QAbstractItemView* View,
                                  const QStyleOptionViewItem&, const QModelIndex& Index)
{
    if (Event->type() != QEvent::ToolTip || !Index.isValid())
        return false;
    const QString hint = RowHint(Index.row());
    if (hint.isEmpty()) {
        // Takes down a hint still showing from another row; the event then counts as handled.
        QToolTip::hideText();
        Event->ignore();
        return true;
    }
    QToolTip::showText(Event->globalPos(), hint, View);
    return true;
}

#include "moc_EntryListDelegate.cpp"
