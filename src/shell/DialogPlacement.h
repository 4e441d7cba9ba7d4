// Where dialogs open: centred over the main window the first time, then
// where the user last left them in this run. The memory is a list of lines
// "component name,Left,Top,Width,Height", kept in memory only.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

// The top-left corner of a dialog of size Dialog centred over Main (halves
// truncated toward zero).
QPoint DialogCenterPos(const QRect& Main, const QSize& Dialog);

// The rectangle of the first line of List whose name equals Name (letter
// case counts); a damaged item reads as 0. False when there is none.
bool FindDialogPlacement(const QStringList& List, const QString& Name, QRect& Rect);
// Replaces the first line of Name, or appends one.
void StoreDialogPlacement(QStringList& List, const QString& Name, const QRect& Rect);

// Rect moved, if need be, to lie inside WorkArea (its size kept; a rect
// larger than the work area is put at its left or top edge).
QRect MoveRectInside(const QRect& Rect, const QRect& WorkArea);
