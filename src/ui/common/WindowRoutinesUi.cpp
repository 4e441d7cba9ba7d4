/*
 * Answers questions about widgets, the screen and text widths, and adjusts forms and tool buttons.
 * The routines keep no state: they read Qt's current widgets and primary screen at each call and
 * leave the arithmetic to the core routines.
 */
#include "ui/common/WindowRoutinesUi.h"

#include <QApplication>
#include <QCursor>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QToolButton>
#include <QWidget>

bool IsChildControl(const QWidget* Parent, const QObject* Control)
{
    if (!Parent || !Control || Parent == Control)
        return false;
    const QWidget* w = qobject_cast<const QWidget*>(Control);
    if (!w)
        return false;
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (p == Parent)
            return true;
    return false;
}

bool IsMouseOverWindow(const QWidget* Wnd)
{
    if (!Wnd)
        return false;
    // Walks up from the innermost widget under the cursor; widgetAt gives null over other
    // programs' windows, so the loop then ends at once with false.
    for (const QWidget* w = QApplication::widgetAt(QCursor::pos()); w; w = w->parentWidget())
        if (w == Wnd)
            return true;
    return false;
}

int ColorBrightness(const QColor& Color)
{
    return ColorBrightness(quint32(Color.rgb()));
}

int GetScreenScale()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // 144 pixels per inch give 150 percent; without a screen 96 is used, which gives 100.
    return ScreenScaleFromDpi(screen ? qRound(screen->logicalDotsPerInch()) : 96);
}

int GetFontTextWidth(const QString& Text, const QString& FontName, int Size)
{
    QFont font(FontName);
    font.setPixelSize(Size);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return QFontMetrics(font).horizontalAdvance(Text);
}

int ScaledTextWidth(const QFontMetrics& Metrics, const QString& Text, int Numerator)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int dpi = screen ? qRound(screen->logicalDotsPerInch()) : 96;
    return ScaleWidth(Metrics.horizontalAdvance(Text), Numerator, dpi);
}

void FitFormToMonitor(QWidget* Form, QScreen* Monitor)
{
    if (!Form)
        return;
    QScreen* screen = Monitor ? Monitor : Form->screen();
    if (!screen)
        return;
    bool maximise = false;
    const QRect fitted = FitRectToWorkArea(Form->geometry(), screen->availableGeometry(), maximise);
    if (maximise) {
        // The fitted size is set first, so that the form has it when the user later leaves the
        // maximised state.
        Form->resize(fitted.size());
        Form->showMaximized();
        return;
    }
    Form->setGeometry(fitted);
}

void SetSpeedButtonsFlat(QWidget* Parent, bool Flat)
{
    if (!Parent)
        return;
    // Buttons nested in inner panels are not reached; each such panel needs its own call.
    for (QToolButton* b : Parent->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        b->setAutoRaise(Flat);
}

void ClearSpeedButtonsCaption(QWidget* Parent)
{
    if (!Parent)
        return;
    for (QToolButton* b : Parent->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
        b->setText(QString());
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
}
