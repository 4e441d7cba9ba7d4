#include "ui/common/SettingLook.h"

#include <QAbstractScrollArea>
#include <QFontDialog>
#include <QPalette>
#include <QWidget>

QColor SettingColor(int Value, const QColor& System)
{
    if (Value == kSystemWindowColor)
        return System;
    const quint32 v = quint32(Value);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

int ColorSetting(const QColor& Color)
{
    return Color.red() | (Color.green() << 8) | (Color.blue() << 16);
}

QFont SettingFont(const FontSetting& Font, const QFont& Base)
{
    QFont font = Base;
    if (!Font.Name.isEmpty())
        font.setFamily(Font.Name);
    if (Font.Size > 0)
        font.setPointSize(Font.Size);
    return font;
}

void ApplyFont(QWidget* W, const FontSetting& F, int BackColor)
{
    W->setFont(SettingFont(F, W->font()));
    QPalette p = W->palette();
    p.setColor(QPalette::Text, SettingColor(F.Color, p.color(QPalette::Text)));
    p.setColor(QPalette::Base, SettingColor(BackColor, p.color(QPalette::Base)));
    SetPanePalette(W, p);
}

void SetPanePalette(QWidget* W, const QPalette& P)
{
    W->setPalette(P);
    // A style sheet (the bold title of the box of a focused pane) fixes a
    // copy of the palette on every widget under it, kept after the sheet is
    // gone: the viewport, which fills the room below the rows or the text,
    // would no longer follow its view and keep the colour it had.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(W))
        area->viewport()->setPalette(P);
}

bool RunFontDialog(QWidget* Parent, const QFont& Font, const QString& Title, QFont& Opened, QFont& Chosen)
{
    QFontDialog dialog(Font, Parent);
    if (!Title.isEmpty())
        dialog.setWindowTitle(Title);
    Opened = dialog.currentFont();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    Chosen = dialog.selectedFont();
    return true;
}

bool ChooseFontSetting(QWidget* Parent, FontSetting& Font, const QString& Title)
{
    QFont opened, chosen;
    if (!RunFontDialog(Parent, SettingFont(Font, Parent ? Parent->font() : QFont()), Title, opened, chosen))
        return false;
    if (chosen.family() != opened.family())
        Font.Name = chosen.family();
    if (chosen.pointSize() > 0 && chosen.pointSize() != opened.pointSize())
        Font.Size = chosen.pointSize();
    return true;
}
