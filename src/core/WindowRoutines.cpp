/*
 * Small calculations on plain values: resetting a position record, brightness, display scale,
 * window placement and the split of a hint line. The functions keep no state and do not call one
 * another; results beyond a return value leave through reference parameters. SplitHintLine feeds
 * the lookup by hint in the header's HintToActionName.
 */
#include "core/WindowRoutines.h"

#include "core/TextItems.h"

void ClearCoordinate(TCoordinate& C)
{
    C.X = 0;
    C.Y = 0;
    C.MarginR = 0;
    C.MarginB = 0;
    C.Enabled = false;
    C.LineX = false;
    C.LineY = false;
}

int ColorBrightness(quint32 Rgb)
{
    const int red = int((Rgb >> 16) & 0xFF);
    const int green = int((Rgb >> 8) & 0xFF);
    const int blue = int(Rgb & 0xFF);
    // The weights add up to 1000, so white gives 255.
    return (299 * red + 587 * green + 114 * blue) / 1000;
}

bool SameRect(const QRect& A, const QRect& B)
{
    return A.left() == B.left() && A.top() == B.top() && A.right() == B.right() &&
           A.bottom() == B.bottom();
}

int ScreenScaleFromDpi(int Dpi)
{
    const int n = Dpi * 100;
    int q = n / 96;
    const int r = n % 96;
    // r counts 96ths, so 48 is an exact half: 36 dpi gives 37.5 and rounds to 38, 12 dpi gives
    // 12.5 and stays at 12.
    if (r * 2 > 96 || (r * 2 == 96 && (q & 1)))
        ++q;
    return q;
}

int ScaleWidth(int Width, int Numerator, int Dpi)
{
    if (Dpi == 0)
        return -1;
    // Rounds the magnitude and restores the sign afterwards: -5 / 2 gives -3.
    const qint64 n = qint64(Width) * Numerator;
    const qint64 half = qAbs(qint64(Dpi)) / 2;
    const qint64 q = (qAbs(n) + half) / qAbs(qint64(Dpi));
    return int(((n < 0) != (Dpi < 0)) ? -q : q);
}

QRect FitRectToWorkArea(const QRect& Form, const QRect& WorkArea, bool& Maximise)
{
    int width = qMin(Form.width(), WorkArea.width());
    int height = qMin(Form.height(), WorkArea.height());
    Maximise = width == WorkArea.width() && height == WorkArea.height();
    if (Maximise)
        return QRect(WorkArea.topLeft(), QSize(width, height));
    int left = Form.left();
    // The edges are left + width, because QRect::right() is one less.
    if (Form.left() + width > WorkArea.left() + WorkArea.width())
        left = WorkArea.left() + WorkArea.width() - width;
    if (Form.left() < WorkArea.left())
        left = WorkArea.left();
    int top = Form.top();
    if (Form.top() + height > WorkArea.top() + WorkArea.height())
        top = WorkArea.top() + WorkArea.height() - height;
    if (Form.top() < WorkArea.top())
        top = WorkArea.top();
    return QRect(left, top, width, height);
}

void SplitHintLine(const QString& Line, QString& Head, QString& Rest)
{
    const QString dots = QStringLiteral("...");
    if (Line.contains(dots)) {
        Head = GetStrItem(Line, dots, 0) + dots;
        Rest = GetStrItem(Line, dots, 1);
    } else {
        Head = Line;
        Rest.clear();
    }
}
