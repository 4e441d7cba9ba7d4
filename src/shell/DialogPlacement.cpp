/*
 * Keeps dialog rectangles as comma-separated lines in a list the caller owns, and works out where
 * a dialog fits on a work area. A stored size is the client size while the position is the frame's
 * corner, so fitting adds the frame first and takes it off at the end.
 */
#include "shell/DialogPlacement.h"

#include "core/TextItems.h"

namespace {

const QString kComma = QStringLiteral(",");

} // namespace

QPoint DialogCenterPos(const QRect& Main, const QSize& Dialog)
{
    // A dialog wider than Main starts left of it: 800 less 1001 is -201, halved to -100.
    return QPoint(Main.left() + (Main.width() - Dialog.width()) / 2,
                  Main.top() + (Main.height() - Dialog.height()) / 2);
}

bool FindDialogPlacement(const QStringList& List, const QString& Name, QRect& Rect)
{
    for (const QString& line : List) {
        // Only the part before the first comma is compared, so names must not contain one.
        if (GetStrItem(line, kComma, 0) != Name)
            continue;
        auto item = [&line](int i) { return StrToIntRoundDef(GetStrItem(line, kComma, i), 0); };
        Rect = QRect(item(1), item(2), item(3), item(4));
        return true;
    }
    return false;
}

void StoreDialogPlacement(QStringList& List, const QString& Name, const QRect& Rect)
{
    const QString line = QStringList{Name, QString::number(Rect.left()), QString::number(Rect.top()),
                                     QString::number(Rect.width()), QString::number(Rect.height())}
                             .join(kComma);
    for (QString& l : List) {
        if (GetStrItem(l, kComma, 0) == Name) {
            l = line;
            return;
        }
    }
    List.append(line);
}

QRect MoveRectInside(const QRect& Rect, const QRect& WorkArea)
{
    QRect r = Rect;
    if (r.right() > WorkArea.right())
        r.moveRight(WorkArea.right());
    if (r.bottom() > WorkArea.bottom())
        r.moveBottom(WorkArea.bottom());
    // Left and top come last so that they win for a rect too large: 1200 wide on 0 to 999 moves to
    // -200, then to 0.
    if (r.left() < WorkArea.left())
        r.moveLeft(WorkArea.left());
    if (r.top() < WorkArea.top())
        r.moveTop(WorkArea.top());
    return r;
}

QRect FitDialogInside(const QRect& Place, const QSize& MinSize, const QMargins& Frame, const QRect& WorkArea)
{
    const QSize frame(Frame.left() + Frame.right(), Frame.top() + Frame.bottom());
    QSize client = Place.size().expandedTo(MinSize);
    // A client width of 1200 with 16 of frame on a work area of 1000 becomes 984; a least width of
    // 1100 would win over that.
    client = ((client + frame).boundedTo(WorkArea.size()) - frame).expandedTo(MinSize);
    const QRect outer = MoveRectInside(QRect(Place.topLeft(), client + frame), WorkArea);
    return QRect(outer.topLeft(), client);
}
