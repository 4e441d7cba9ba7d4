// How the style-file commands ask for a file: the window installs a chooser
// (save or open dialog for ".style" files); without one the commands do nothing.
#pragma once

#include <QString>

#include <functional>

// Returns the chosen file, empty when cancelled.
using StyleFileChooser = std::function<QString(bool Save)>;
void SetStyleFileChooser(StyleFileChooser Chooser);
