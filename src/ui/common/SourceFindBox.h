// The find box of the windows that show a file's text as written (the source
// view, the batch log): the script's section and line marks to pick from,
// and the text last looked for, kept between uses and shared by both.
#pragma once

class QComboBox;
class QWidget;

// A new editable box ("FindComboBox") holding the marks and showing the text
// stored last ("[Script Info]" the first time).
QComboBox* NewSourceFindBox(QWidget* Parent);
// Keeps Box's text for the next box.
void StoreSourceFindText(const QComboBox* Box);
