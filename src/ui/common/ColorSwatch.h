// A button that shows a colour: filled with it inside a grey frame, its
// caption (if any) in a text colour. It paints itself, so a new colour only
// repaints it: no style sheet is replaced while the button may be busy (a
// colour is chosen from its own click).
#pragma once

#include <QColor>
#include <QPushButton>

class ColorSwatch : public QPushButton {
    Q_OBJECT
public:
    explicit ColorSwatch(QWidget* parent = nullptr);
    explicit ColorSwatch(const QString& Text, QWidget* parent = nullptr);

    // The fill, and the caption's colour (invalid: the button's own).
    void SetColors(const QColor& Back, const QColor& Text = QColor());
    QColor Back() const { return back_; }

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    QColor back_;
    QColor text_;
};
