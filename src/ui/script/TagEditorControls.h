// Small builders the override-code editor's panels share: number edits and
// drop-downs that refuse keys their value cannot take and report when they
// are entered, a color panel, and groups of captioned controls.
#pragma once

#include "ui/common/ColorSwatch.h"

#include <QObject>
#include <QString>

#include <initializer_list>
#include <utility>

class QComboBox;
class QGroupBox;
class QLayout;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;

// Watches the editor's input controls: a typed character the control's
// value cannot take is refused (pasted, dropped and composed text arrives
// as typed), and a control that gets the focus is reported (the slider
// binds to it).
class TagControlWatch : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void Watch(QWidget* Control);
    // A combo box is entered through its own edit too.
    void Watch(QComboBox* Control);

Q_SIGNALS:
    void Entered(QWidget* Control);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
};

// A narrow number edit named Name, watched by Watch.
QLineEdit* TagNumberEdit(QWidget* Parent, const char* Name, TagControlWatch& Watch);
// A drop-down number box named Name from 0 to Max, watched by Watch.
QSpinBox* TagDropDown(QWidget* Parent, const char* Name, int Max, TagControlWatch& Watch);
// A small button showing a color (see PaintColorPanel); its click is the caller's.
ColorSwatch* TagColorPanel(QWidget* Parent, const char* Name);
// The groups keep close margins: the editor must fit a small screen.
void CompactGroup(QLayout* Layout);
// A group of captioned controls, Columns pairs to a row: each caption left
// of its control.
QGroupBox* CaptionedGroup(QWidget* Parent, const QString& Title,
                          std::initializer_list<std::pair<QString, QWidget*>> Rows, int Columns = 1);
