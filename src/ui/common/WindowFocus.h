// Bringing one of this program's windows to the front, and drawing the
// user's eye to it when a long job has ended. (Windows of other programs
// are left alone: the window system decides about them.)
#pragma once

class QWidget;

// Shows Wnd (restored when minimised), raises it and asks the window system
// to make it the active window. Nothing for null.
void ForceForegroundWindow(QWidget* Wnd);

// Restores Wnd when minimised, beeps, makes its taskbar entry ask for
// attention, and gives it the focus. False when Wnd is null.
bool FlashWindowAndFocus(QWidget* Wnd);
