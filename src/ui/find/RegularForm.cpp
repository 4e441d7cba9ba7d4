/*
 * Shows the pieces as a popup table and reports the outcome through Finished. InitRegularList has
 * to run before the picker is shown, as it fills the rows and fixes the size. A press on a row and
 * a press outside both end in hideEvent, the one place that emits the result.
 */
#include "ui/find/RegularForm.h"

#include "core/MsgBox.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int kRowHeight = 22;

} // namespace

TRegularForm::TRegularForm(QWidget* Parent)
    : QWidget(Parent, Qt::Popup)
{
    setObjectName(QStringLiteral("RegularForm"));
    // The picker deletes itself once closed, so an owner should hold it by a guarded pointer and
    // take the result from Finished.
    setAttribute(Qt::WA_DeleteOnClose);
    RegularStringGrid = new QTableWidget(this);
    RegularStringGrid->setObjectName(QStringLiteral("RegularStringGrid"));
    RegularStringGrid->setColumnCount(2);
    RegularStringGrid->horizontalHeader()->hide();
    RegularStringGrid->verticalHeader()->hide();
    RegularStringGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    RegularStringGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    RegularStringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    RegularStringGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RegularStringGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RegularStringGrid->setShowGrid(false);
    // Without tracking, cellEntered would come only while a mouse button is held down.
    RegularStringGrid->setMouseTracking(true);
    RegularStringGrid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(RegularStringGrid);

    // The row under the mouse is the current row.
    connect(RegularStringGrid, &QTableWidget::cellEntered, this,
            [this](int Row, int) { RegularStringGrid->selectRow(Row); });
    connect(RegularStringGrid, &QTableWidget::cellPressed, this, [this](int Row, int) { choose(Row); });
}

void TRegularForm::InitRegularList(const QList<RegexPiece>& Pieces)
{
    // Row r shows piece r; choose relies on this order to look up the pressed row.
    pieces_ = Pieces;
    RegularStringGrid->setRowCount(int(Pieces.size()));
    const QFontMetrics fm(RegularStringGrid->font());
    // Four full-width dots serve as padding: they are measured with each text but never shown.
    const QString dots = QStringLiteral("\uFF0E\uFF0E\uFF0E\uFF0E");
    int pieceWidth = 0;
    int explanationWidth = 0;
    for (int r = 0; r < Pieces.size(); ++r) {
        const QString piece = InterfaceText(Pieces[r].Piece);
        const QString explanation = InterfaceText(Pieces[r].Explanation);
        RegularStringGrid->setItem(r, 0, new QTableWidgetItem(piece));
        RegularStringGrid->setItem(r, 1, new QTableWidgetItem(explanation));
        RegularStringGrid->setRowHeight(r, kRowHeight);
        pieceWidth = qMax(pieceWidth, fm.horizontalAdvance(piece + dots));
        explanationWidth = qMax(explanationWidth, fm.horizontalAdvance(explanation + dots));
    }
    RegularStringGrid->setColumnWidth(0, pieceWidth);
    // With pieces 80 wide and explanations 200, width is 295 and the second column gets 215, the
    // spare 15 included.
    const int width = pieceWidth + explanationWidth + 15;
    RegularStringGrid->setColumnWidth(1, width - pieceWidth);
    const QMargins m = layout()->contentsMargins();
    // Both scroll bars are off, so the fixed size has to hold every row: ten pieces take 220
    // pixels plus margins and frame.
    setFixedSize(width + m.left() + m.right() + 2 * RegularStringGrid->frameWidth(),
                 kRowHeight * int(Pieces.size()) + m.top() + m.bottom() + 2 * RegularStringGrid->frameWidth());
}

void TRegularForm::choose(int Row)
{
    // Once a choice is made, further presses are ignored.
    if (Ret != -1)
        return;
    // Both results must be set before close(), which hides the window at once and so runs
    // hideEvent.
    Regular = RegexPieceChoice(pieces_, Row);
    Ret = 1;
    close();
}

void TRegularForm::hideEvent(QHideEvent* Event)
{
    QWidget::hideEvent(Event);
    if (Ret == -1)
        Ret = 2;
    if (!finished_) {
        // Set before the signal goes out, so a hide caused by a receiver cannot send it again.
        finished_ = true;
        Q_EMIT Finished(Ret, Regular);
    }
}

#include "moc_RegularForm.cpp"
