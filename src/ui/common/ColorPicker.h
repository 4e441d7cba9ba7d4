// The screen color picker ("颜色"): a color from a screen pixel, six hex
// digits or the color dialog. It only gathers input; the logic is
// commands/script/ColorPick.h.
#pragma once

#include "ui/common/ColorSwatch.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

class TfrmGetColor : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGetColor(QWidget* Parent = nullptr);
    void ShowColorInfo(int Color);
    int RetColor = 0;
    int SColor = 0;
    int Ret = 2;

    QLabel* GetColorImage;
    ColorSwatch* ColorPanel;
    QLineEdit* RedEdit;
    QLineEdit* GreenEdit;
    QLineEdit* BuleEdit;
    QLineEdit* HexMaskEdit;
    QPushButton* ReGetButton;
    QLabel* GetColorLabel;
    QPushButton* OKButton;
    QPushButton* CancelButton;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void done(int R) override;

private:
    void buildControls();
    void connectControls();
    void sample();
    void stopGetColor();
    void applyHex();
    QTimer* timer_;
    bool closing_ = false;
};

// Opens the picker on Color; the chosen color, or Color when cancelled.
int SelectColor(QWidget* Parent, int Color);
// Shows Color (0x00BBGGRR) on Panel, which keeps it as its "color" property.
void PaintColorPanel(ColorSwatch* Panel, int Color);
