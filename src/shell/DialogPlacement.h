// Where dialogs open: centred over the main window the first time, then
// where the user last left them in this run. The memory is a list of lines
// "component name,Left,Top,Width,Height", kept in memory only.
#pragma once

#include <QMargins>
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

// Where a dialog opens on WorkArea. Place: its frame's top-left and its
// client size (where it was left, or centred), grown to its least size
// MinSize (a place left by another layout of the same window may be
// smaller); with its window frame Frame around it, the dialog is shrunk to
// the work area where larger (never below MinSize) and moved inside it.
// The result in Place's terms. (The main window's frame is fitted so too.)
QRect FitDialogInside(const QRect& Place, const QSize& MinSize, const QMargins& Frame, const QRect& WorkArea);
