// The ready-made pieces of regular expressions the picker offers beside the
// find and replace boxes: each a piece and its explanation, the last row of
// each list opening a help page instead of giving a piece.
#pragma once

#include <QList>
#include <QString>
#include <QUrl>

struct RegexPiece {
    QString Piece;
    QString Explanation;
};

// The pieces for the find text (30 rows) and for the replacement text (6).
const QList<RegexPiece>& RegexFindPieces();
const QList<RegexPiece>& RegexReplacePieces();

// The page the last row opens: the syntax of the patterns the program uses.
QString RegexHelpAddress();

// What choosing row Row of Pieces gives: the piece with "&&" read as "&", or
// for the last row the help page's address.
QString RegexPieceChoice(const QList<RegexPiece>& Pieces, int Row);
// True when a choice is an address to open rather than text to insert.
bool IsWebAddress(const QString& Choice);
// The address a choice may open: a parsed http or https URL with a host;
// an empty URL for anything else.
QUrl RegexPieceAddress(const QString& Choice);
