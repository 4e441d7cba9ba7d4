/*
 * Runs a modal dialog that ends with one colour number. Whatever the source (the sampling timer,
 * the hex field or the colour dialog), a new colour goes through ShowColorInfo, which stores it in
 * RetColor and refreshes the controls. The running timer doubles as the "sampling" state:
 * ShowColorInfo, the key handler and stopGetColor test it. Every close ends in done(), which reads
 * Ret to choose between the hex field's colour and the opening one, so Ret must be set first.
 */
#include "ui/common/ColorPicker.h"

#include "commands/script/ColorPick.h"
#include "core/MsgBox.h"
#include "ui/common/ColorSwatch.h"
#include "ui/common/InsertedTextAsKeys.h"
#include "ui/common/SettingLook.h"
#include "ui/common/WindowRoutinesUi.h"

#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

void PaintColorPanel(ColorSwatch* Panel, int Color)
{
    Panel->setProperty("color", Color);
    Panel->SetColors(SettingColor(Color, QColor()));
}

TfrmGetColor::TfrmGetColor(QWidget* Parent) : QDialog(Parent)
{
    setWindowTitle(InterfaceText(QStringLiteral("颜色")));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // The order matters: connectControls wires both the controls and the timer, so they have to
    // exist by then.
    buildControls();
    timer_ = new QTimer(this);
    timer_->setInterval(10);
    connectControls();
    // Where the screen cannot be read (no X11 grab), say so; the rest works.
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || screen->grabWindow(0, 0, 0, 1, 1).isNull()) {
        ReGetButton->setEnabled(false);
        GetColorLabel->setText(InterfaceText(QStringLiteral("无法读取屏幕，不能从屏幕取色；请输入色值或打开颜色对话框。")));
        GetColorLabel->show();
    }
}

void TfrmGetColor::buildControls()
{
    auto* grid = new QGridLayout(this);
    GetColorImage = new QLabel(this);
    GetColorImage->setFixedSize(120, 120);
    GetColorImage->setFrameShape(QFrame::Panel);
    GetColorImage->setFrameShadow(QFrame::Sunken);
    grid->addWidget(GetColorImage, 0, 0, 6, 1);
    ColorPanel = new ColorSwatch(this);
    ColorPanel->setCursor(Qt::PointingHandCursor);
    ColorPanel->setToolTip(InterfaceText(QStringLiteral("打开颜色对话框")));
    grid->addWidget(ColorPanel, 0, 1, 1, 2);
    RedEdit = new QLineEdit(this);
    GreenEdit = new QLineEdit(this);
    BuleEdit = new QLineEdit(this);
    const char* names[] = {"红 ", "绿 ", "蓝 "};
    QLineEdit* edits[] = {RedEdit, GreenEdit, BuleEdit};
    const char* tints[] = {"red", "green", "blue"};
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(InterfaceText(QString::fromUtf8(names[i])), this);
        label->setStyleSheet(QStringLiteral("font-weight: bold; color: %1").arg(QLatin1String(tints[i])));
        grid->addWidget(label, 1 + i, 1);
        // These three only show the decimal parts of the colour; input goes through the hex field.
        edits[i]->setEnabled(false);
        grid->addWidget(edits[i], 1 + i, 2);
    }
    grid->addWidget(new QLabel(InterfaceText(QStringLiteral("色值: &H")), this), 4, 1);
    HexMaskEdit = new QLineEdit(this);
    HexMaskEdit->setMaxLength(6);
    HexMaskEdit->setToolTip(InterfaceText(QStringLiteral("双击或回车应用色值")));
    grid->addWidget(HexMaskEdit, 4, 2);
    HexMaskEdit->installEventFilter(this);
    // Pasted text then arrives as single keys, so the hex digit check in eventFilter sees each
    // character of it.
    PassInsertedTextAsKeys(HexMaskEdit);
    grid->addWidget(new QLabel(InterfaceText(QStringLiteral("屏幕缩放比：")) + QString::number(GetScreenScale()) +
                                   QStringLiteral(" %"),
                               this),
                    5, 1, 1, 2);
    ReGetButton = new QPushButton(InterfaceText(QStringLiteral("点此开始从屏幕取色")), this);
    grid->addWidget(ReGetButton, 6, 0);
    GetColorLabel = new QLabel(InterfaceText(QStringLiteral("按 ESC 或鼠标左键取色")), this);
    GetColorLabel->hide();
    grid->addWidget(GetColorLabel, 7, 0, 1, 3);
    OKButton = new QPushButton(InterfaceText(QStringLiteral("确定(&O)")), this);
    CancelButton = new QPushButton(InterfaceText(QStringLiteral("取消(&C)")), this);
    grid->addWidget(OKButton, 6, 1);
    grid->addWidget(CancelButton, 6, 2);
}

void TfrmGetColor::connectControls()
{
    connect(timer_, &QTimer::timeout, this, &TfrmGetColor::sample);
    // OK and Cancel are off while sampling, and the mouse grab sends the next press to this dialog
    // even when it falls outside the window; mousePressEvent ends the sampling there. stopGetColor
    // undoes each of these steps.
    connect(ReGetButton, &QPushButton::clicked, this, [this] {
        ReGetButton->hide();
        OKButton->setEnabled(false);
        CancelButton->setEnabled(false);
        GetColorLabel->show();
        grabMouse(Qt::CrossCursor);
        timer_->start();
    });
    // This signal also comes when the field loses the focus, so a typed value is applied without
    // Enter.
    connect(HexMaskEdit, &QLineEdit::editingFinished, this, &TfrmGetColor::applyHex);
    connect(ColorPanel, &QPushButton::clicked, this, [this] {
        stopGetColor();
        // Cancelling the colour dialog gives an invalid colour and leaves the picker open. A valid
        // one closes it at once; ShowColorInfo has to come first, because done() reads the colour
        // back from the hex field.
        const QColor c = QColorDialog::getColor(SettingColor(RetColor, QColor()), this);
        if (c.isValid()) {
            ShowColorInfo(ColorSetting(c));
            Ret = 1;
            done(Accepted);
        }
    });
    connect(OKButton, &QPushButton::clicked, this, [this] {
        Ret = 1;
        done(Accepted);
    });
    connect(CancelButton, &QPushButton::clicked, this, [this] {
        Ret = 2;
        done(Rejected);
    });
}

// Needs timer_, so it can run only after the constructor has made it.
void TfrmGetColor::ShowColorInfo(int Color)
{
    // Keeps the 24 colour bits, red lowest: 0x0000FF fills the red field with 255 and the other
    // two with 0.
    RetColor = Color & 0xFFFFFF;
    PaintColorPanel(ColorPanel, RetColor);
    HexMaskEdit->setText(ColorHexText(RetColor));
    RedEdit->setText(QString::number(ColorRed(RetColor)));
    GreenEdit->setText(QString::number(ColorGreen(RetColor)));
    BuleEdit->setText(QString::number(ColorBlue(RetColor)));
    // While sampling, the image belongs to the magnifier view that sample() draws; otherwise it is
    // filled with the plain colour.
    if (!timer_->isActive()) {
        QPixmap p(GetColorImage->size());
        p.fill(SettingColor(RetColor, QColor()));
        GetColorImage->setPixmap(p);
    }
}

void TfrmGetColor::applyHex()
{
    // Once the picker is closing its result stands: the field losing the
    // focus as the window hides does not bring its text back.
    if (closing_)
        return;
    // The field has six places: those left empty are blanks, which count as
    // zero digits ("FF" is FF0000, blue).
    ShowColorInfo(ColorFromHexText(HexMaskEdit->text().leftJustified(6, u' '), RetColor));
}

// One timer tick: reads the pixel under the cursor, shows its colour and draws the enlarged
// surroundings. Sampling ends by itself if there is no screen or the pixel cannot be read.
void TfrmGetColor::sample()
{
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return stopGetColor();
    // The grab counts from the screen's own corner: with a second screen starting at x 1920, a
    // cursor at 2000 reads column 80.
    const QPoint p = QCursor::pos() - screen->geometry().topLeft();
    const QRect src = MagnifierSource(p, GetColorImage->size());
    const QPixmap block = screen->grabWindow(0, src.x(), src.y(), src.width(), src.height());
    const QPixmap pixel = screen->grabWindow(0, p.x(), p.y(), 1, 1);
    if (pixel.isNull())
        return stopGetColor();
    ShowColorInfo(ColorSetting(pixel.toImage().pixelColor(0, 0)));
    QPixmap view(GetColorImage->size());
    // Black stays visible wherever the grabbed block, drawn at three times its size, does not
    // cover the view.
    view.fill(Qt::black);
    QPainter painter(&view);
    painter.drawPixmap(QRect(QPoint(0, 0), src.size() * 3), block);
    // For the 120 pixel view this gives 61, so the cross runs from 51 to 72 in both directions.
    const int cx = (view.width() + 3) / 2, cy = (view.height() + 3) / 2;
    // The cross takes the complement of the sampled colour to stand out from it: over red
    // (0x0000FF) it is 0xFFFF00, cyan. RetColor must already hold the new sample.
    painter.setPen(QPen(SettingColor(0xFFFFFF - RetColor, QColor()), 3));
    painter.drawLine(cx - 10, cy, cx + 11, cy);
    painter.drawLine(cx, cy - 10, cx, cy + 11);
    painter.end();
    GetColorImage->setPixmap(view);
}

// Does nothing when no sampling runs, so every way out can call it without asking first. The last
// sampled colour stays in RetColor.
void TfrmGetColor::stopGetColor()
{
    if (!timer_->isActive())
        return;
    timer_->stop();
    releaseMouse();
    OKButton->setEnabled(true);
    CancelButton->setEnabled(true);
    ReGetButton->show();
    GetColorLabel->hide();
}

void TfrmGetColor::keyPressEvent(QKeyEvent* Event)
{
    // While sampling, Esc only ends the sampling and keeps the colour; passed on to QDialog it
    // would reject the whole picker.
    if (timer_->isActive() && Event->key() == Qt::Key_Escape) {
        stopGetColor();
        return;
    }
    QDialog::keyPressEvent(Event);
}

bool TfrmGetColor::eventFilter(QObject* Watched, QEvent* Event)
{
    // A double click on the hex field applies it.
    if (Watched == HexMaskEdit && Event->type() == QEvent::MouseButtonDblClick)
        applyHex();
    // The field's own keys: Enter applies, typed characters other than hex
    // digits are dropped; Esc and the rest go on to the window.
    if (Watched == HexMaskEdit && Event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(Event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            applyHex();
            // Enter stops here, otherwise the dialog could press its default button and close.
            return true;
        }
        const QString typed = key->text();
        // Backspace and Ctrl combinations carry no printable text, so they pass.
        if (!typed.isEmpty() && typed.at(0).isPrint() && !HexKeyAccepted(typed.at(0)))
            return true;
    }
    return QDialog::eventFilter(Watched, Event);
}

// Any button ends the sampling, not just the left one.
void TfrmGetColor::mousePressEvent(QMouseEvent* Event)
{
    stopGetColor();
    QDialog::mousePressEvent(Event);
}

void TfrmGetColor::done(int R)
{
    // Releases the mouse grab before the window goes, and stops the timer so that ShowColorInfo
    // fills the image again.
    stopGetColor();
    // OK takes what the hex field holds, typed or not yet applied; every
    // other way out gives back the colour the picker was opened with.
    if (Ret == 2)
        RetColor = SColor;
    else
        applyHex();
    closing_ = true;
    QDialog::done(R);
    closing_ = false;
}

int SelectColor(QWidget* Parent, int Color)
{
    TfrmGetColor form(Parent);
    // Also fills the hex field, which OK reads back even if the user changes nothing.
    form.ShowColorInfo(Color);
    // Kept unmasked, so a cancelled picker returns exactly the number it was given. The result of
    // exec() is not needed, since done() has settled RetColor.
    form.SColor = Color;
    form.move(QCursor::pos());
    form.exec();
    return form.RetColor;
}
