#include "ui/script/FontChoiceDialog.h"

#include "script/FontNameTable.h"
#include "ui/common/SettingLook.h"

#include <QFont>
#include <QFontDatabase>

bool ChooseFontDialog(QWidget* Parent, StyleFontChoice& F)
{
    // The dialog lists each font under one of its names, not always the one
    // given (a Chinese font by its Chinese names).
    QFont font(ListedFontName(F.Name, QFontDatabase::families()));
    if (F.Size > 0)
        font.setPointSize(F.Size);
    font.setBold(F.Bold);
    font.setItalic(F.Italic);
    font.setUnderline(F.Underline);
    font.setStrikeOut(F.Strikeout);
    QFont opened, chosen;
    if (!RunFontDialog(Parent, font, QString(), opened, chosen))
        return false;
    // Only what the user changed in the dialog changes the choice: a font
    // left as the dialog opened keeps the name given (the dialog may show it
    // by another of its names, or show another font for one this system
    // lacks), and a face or effect left alone keeps the style's own.
    if (chosen.family() != opened.family())
        F.Name = chosen.family();
    if (chosen.pointSize() > 0 && chosen.pointSize() != opened.pointSize())
        F.Size = chosen.pointSize();
    if (chosen.bold() != opened.bold())
        F.Bold = chosen.bold();
    if (chosen.italic() != opened.italic())
        F.Italic = chosen.italic();
    if (chosen.underline() != opened.underline())
        F.Underline = chosen.underline();
    if (chosen.strikeOut() != opened.strikeOut())
        F.Strikeout = chosen.strikeOut();
    return true;
}
