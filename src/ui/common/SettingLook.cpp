#include "ui/common/SettingLook.h"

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
    W->setPalette(p);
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
