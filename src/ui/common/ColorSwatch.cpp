/*
 * Stores two colours and paints the whole button from them, without the style's button drawing.
 */
#include "ui/common/ColorSwatch.h"

#include <QPainter>

ColorSwatch::ColorSwatch(QWidget* parent) : QPushButton(parent) {}

ColorSwatch::ColorSwatch(const QString& Text, QWidget* parent) : QPushButton(Text, parent) {}

void ColorSwatch::SetColors(const QColor& Back, const QColor& Text)
{
    // Setting the same colours again costs no repaint.
    if (back_ == Back && text_ == Text)
        return;
    back_ = Back;
    text_ = Text;
    update();
}

void ColorSwatch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, back_.isValid() ? back_ : palette().color(QPalette::Button));
    p.setPen(QColor(0x80, 0x80, 0x80));
    // One pixel less each way, because the outline is drawn on the right and bottom edges of the
    // rectangle given.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    if (text().isEmpty())
        return;
    // A disabled button ignores the text colour it was given, so its caption still looks disabled.
    const bool own = !text_.isValid() || !isEnabled();
    p.setPen(own ? palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText) : text_);
    p.setFont(font());
    p.drawText(r, Qt::AlignCenter | Qt::TextShowMnemonic, text());
}

#include "moc_ColorSwatch.cpp"
