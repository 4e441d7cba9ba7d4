/*
 * Keeps a bold flag and applies it only while painting: the style draws the frame and title from
 * an option whose font metrics, like the painter's font, are swapped for bold ones. The widget's
 * font property is never changed.
 */
#include "ui/common/CueGroupBox.h"

#include <QStyleOptionGroupBox>
#include <QStylePainter>

CueGroupBox::CueGroupBox(QWidget* parent) : QGroupBox(parent) {}

CueGroupBox::CueGroupBox(const QString& Title, QWidget* parent) : QGroupBox(Title, parent) {}

void CueGroupBox::SetTitleBold(bool Bold)
{
    if (titleBold_ == Bold)
        return;
    titleBold_ = Bold;
    update();
}

void CueGroupBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    if (titleBold_) {
        // The title's place is measured in the font it is drawn in.
        QFont bold = font();
        bold.setBold(true);
        painter.setFont(bold);
        option.fontMetrics = QFontMetrics(bold);
    }
    painter.drawComplexControl(QStyle::CC_GroupBox, option);
}

#include "moc_CueGroupBox.cpp"
