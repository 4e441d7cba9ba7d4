#include "ui/script/FontChoiceDialog.h"

#include "script/FontNameTable.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontDialog>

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
    QFontDialog dialog(font, Parent);
    const QString opened = dialog.currentFont().family();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QFont chosen = dialog.selectedFont();
    // A font left as the dialog opened keeps the name given: the dialog may
    // show it by another of its names, or show another font for one this
    // system lacks.
    if (chosen.family() != opened)
        F.Name = chosen.family();
    if (chosen.pointSize() > 0)
        F.Size = chosen.pointSize();
    F.Bold = chosen.bold();
    F.Italic = chosen.italic();
    F.Underline = chosen.underline();
    F.Strikeout = chosen.strikeOut();
    return true;
}
