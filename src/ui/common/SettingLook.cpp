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

bool ChooseFontSetting(QWidget* Parent, FontSetting& Font, const QString& Title)
{
    bool ok = false;
    const QFont base = Parent ? Parent->font() : QFont();
    const QFont chosen = Title.isEmpty() ? QFontDialog::getFont(&ok, SettingFont(Font, base), Parent)
                                         : QFontDialog::getFont(&ok, SettingFont(Font, base), Parent, Title);
    if (!ok)
        return false;
    Font.Name = chosen.family();
    if (chosen.pointSize() > 0)
        Font.Size = chosen.pointSize();
    return true;
}
