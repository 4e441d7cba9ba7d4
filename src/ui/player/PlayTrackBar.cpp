/*
 * Draws a film position slider and turns mouse input into seeks, with a floating time hint beside
 * the cursor. The mouse handlers replace QSlider's own: they record the cursor, let seek_ decide
 * the position, then set the value. Each value change comes back through changed, which shows the
 * hint while seek_ reports a drop in progress. Painting and hit testing must agree on where a
 * position lies.
 */
#include "ui/player/PlayTrackBar.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

PlayTrackBar::PlayTrackBar(Editor& Ed, QWidget* Parent) : QSlider(Qt::Horizontal, Parent), seek_(Ed)
{
    setObjectName(QStringLiteral("PlayTrackBar"));
    setRange(0, PlayTrackSeek::kMaximum);
    setTickPosition(QSlider::NoTicks);
    setFocusPolicy(Qt::NoFocus);
    // Moves without a button count: a press after one does not seek at once.
    setMouseTracking(true);
    // The tooltip flag makes the hint a top-level window, so showTime places it in global
    // coordinates; the window it is created in still owns it.
    hint_ = new QLabel(window(), Qt::ToolTip | Qt::FramelessWindowHint);
    hint_->setObjectName(QStringLiteral("DropHinTPanel"));
    hint_->setText(QStringLiteral("00:00:00"));
    hint_->setStyleSheet(QStringLiteral("QLabel { background: #ffffe1; color: black; border: 1px solid #404040; "
                                        "padding: 1px 3px; }"));
    hint_->adjustSize();
    hint_->hide();
    connect(this, &QSlider::valueChanged, this, &PlayTrackBar::changed);
}

int PlayTrackBar::underCursor(const QMouseEvent* Event) const
{
    return PlayTrackSeek::PositionAt(Event->position().x(), x(), width(), maximum());
}

void PlayTrackBar::mousePressEvent(QMouseEvent* Event)
{
    // Stored first, because setValue below can reach showTime, which places the hint by it.
    cursorX_ = int(Event->position().x());
    if (Event->button() != Qt::LeftButton) {
        Event->accept();
        return;
    }
    int position = value();
    const bool showNow = seek_.LeftButtonDown(underCursor(Event), position);
    setValue(position);
    // Needed apart from changed: setValue emits valueChanged only when the value really differs.
    if (showNow)
        showTime(value());
    seek_.AfterMessage();
    Event->accept();
}

void PlayTrackBar::mouseMoveEvent(QMouseEvent* Event)
{
    cursorX_ = int(Event->position().x());
    seek_.MouseMove();
    seek_.AfterMessage();
    // The thumb follows a held button.
    if (seek_.OnDown)
        setValue(underCursor(Event));
    Event->accept();
}

void PlayTrackBar::mouseReleaseEvent(QMouseEvent* Event)
{
    cursorX_ = int(Event->position().x());
    if (Event->button() != Qt::LeftButton) {
        Event->accept();
        return;
    }
    // The thumb goes first: the seek then shows where the film landed.
    int position = seek_.ReleasePosition(underCursor(Event), value());
    setValue(position);
    seek_.LeftButtonUp(underCursor(Event), position);
    // Hidden after setValue, which may have shown it again through changed.
    hint_->hide();
    seek_.AfterMessage();
    Q_EMIT Released();
    Event->accept();
}

void PlayTrackBar::changed(int Position)
{
    update();
    if (seek_.OnDrop())
        showTime(Position);
}

void PlayTrackBar::showTime(int Position)
{
    const QString t = seek_.ShowPlayTrackBarTime(Position);
    if (t.isEmpty())
        return;
    hint_->setText(PlayTrackSeek::HintText(t));
    // Resized before the placement below, which uses the new height.
    hint_->adjustSize();
    QWidget* panel = HintPanel ? HintPanel : parentWidget();
    const int timeHeight = TimePanel ? TimePanel->height() : height();
    QWidget* main = window();
    // Width of one side border: a frame of 816 around a window of 800 gives 8.
    const int frame = (main->frameGeometry().width() - main->width()) / 2;
    const int top = panel->height() - timeHeight - hint_->height() - frame - 2;
    // mapTo requires panel to be an ancestor of this slider, so HintPanel must be one.
    const int left = mapTo(panel, QPoint(cursorX_, 0)).x() - 2;
    hint_->move(panel->mapToGlobal(QPoint(left, top)));
    hint_->show();
    hint_->raise();
}

void PlayTrackBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int w = width();
    const int h = height();
    const QPalette& pal = palette();
    // The groove, the played part (up to the thumb) and the thumb, 15 wide,
    // centred where PositionAt puts that position.
    const int grooveTop = h / 2 - 2;
    const QRect groove(6, grooveTop, qMax(0, w - 12), 5);
    p.fillRect(groove, pal.color(QPalette::Base));
    p.setPen(pal.color(QPalette::Mid));
    // One pixel less each way, since a one-pixel outline is drawn past the rectangle's right and
    // bottom edges.
    p.drawRect(groove.adjusted(0, 0, -1, -1));
    const double span = qMax(0, w - 15);
    // The centre runs from 7 to w - 8, so the thumb never leaves the widget. With a width of 215
    // the span is 200; a value at a quarter of the maximum gives 7 + 50 = 57, and the thumb starts
    // at 50.
    const int centre = 7 + int(span * value() / qMax(1, maximum()) + 0.5);
    if (value() > 0)
        p.fillRect(QRect(7, grooveTop + 1, qMax(0, centre - 7), 3), pal.color(QPalette::Highlight));
    const QRect thumb(centre - 7, 2, 15, qMax(6, h - 4));
    p.setPen(pal.color(QPalette::Dark));
    p.setBrush(pal.color(QPalette::Button));
    p.drawRoundedRect(thumb.adjusted(0, 0, -1, -1), 2, 2);
}

#include "moc_PlayTrackBar.cpp"
