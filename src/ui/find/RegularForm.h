// The picker of ready-made regular-expression pieces beside the find and
// replace boxes: a borderless two-column list (piece, explanation); the row
// under the mouse is highlighted, a press on a row chooses it, a press
// anywhere else closes the picker without a choice.
#pragma once

#include "editing/RegexPieces.h"

#include <QWidget>

class QTableWidget;

class TRegularForm : public QWidget {
    Q_OBJECT
public:
    explicit TRegularForm(QWidget* Parent = nullptr);

    // Fills the list with Pieces (in the interface language) and sizes the
    // picker to its widest piece and explanation.
    void InitRegularList(const QList<RegexPiece>& Pieces);

    QTableWidget* RegularStringGrid;
    // -1 while open, 1 chosen, 2 closed without a choice.
    int Ret = -1;
    // The chosen piece ("&&" read as "&"), or the help page's address.
    QString Regular;

Q_SIGNALS:
    // Sent once, when the picker closes.
    void Finished(int Ret, const QString& Regular);

protected:
    void hideEvent(QHideEvent* Event) override;

private:
    void choose(int Row);

    QList<RegexPiece> pieces_;
    bool finished_ = false;
};
