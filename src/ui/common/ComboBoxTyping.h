// Watching what is typed into an editable combo box.
#pragma once

#include <functional>

class QComboBox;
class QObject;
class QWidget;

// Installs Filter where the typing of the editable Box arrives. The box
// keeps the focus and hands its keys and focus changes to its line edit's
// event() directly, past the line edit's filters, so the box is watched; the
// line edit as well, for events sent to it. Text that comes in one piece
// (pasted by keys, menu or middle button, dropped, or committed by an input
// method) reaches the line edit as typed keys, one character at a time,
// through the same filters.
void WatchComboBoxTyping(QComboBox* Box, QObject* Filter);

// Calls Left with the control that took the focus when it leaves the editable
// Box for another control of its window, once the focus has moved (To may
// be null); its own drop-down, a menu and another window leave it where it is.
void WatchComboBoxLeft(QComboBox* Box, std::function<void(QWidget* To)> Left);

// True when Watched is Box or Box's line edit.
bool IsComboBoxTyping(const QObject* Watched, const QComboBox* Box);
