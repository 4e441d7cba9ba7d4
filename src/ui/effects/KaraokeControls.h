// Small builders the karaoke windows share: the fill-style radio row and a
// named number box.
#pragma once

class QButtonGroup;
class QGroupBox;
class QSpinBox;
class QString;
class QWidget;

// Three radio buttons in a row in Box ("带边框流畅填充", "带边框逐字填充",
// "背景无边框逐字填充"), ids 0 to 2.
QButtonGroup* FillStyleRadios(QGroupBox* Box);
// A number box named Name from Min to Max holding Value.
QSpinBox* NumberBox(QWidget* Parent, const QString& Name, int Min, int Max, int Value);
