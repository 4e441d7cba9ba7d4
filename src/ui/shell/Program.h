// The one place where the program is put together, top to bottom: the
// services the window provides to the logic (message boxes, text measured in
// screen fonts, the update check's network), the editor with every area's
// commands (in the program's session), the main window, the window's parts of
// the commands, the hosts handed to the editor, then the stored settings
// applied (they reach the real parts), then the window shown. main() and the
// window tests both start the program here; a test replaces only the outside
// world.
#pragma once

#include <memory>

class TMainForm;

// What of a run is not ours to test.
struct OutsideWorld {
    // Qt's message boxes answer the program's questions; false keeps the
    // handler the caller installed (a scripted one).
    bool MessageBoxes = true;
    // The update check may reach the network.
    bool Network = true;
    // Help pages may go to the desktop's browser (else our own help window).
    bool Browser = true;
};

std::unique_ptr<TMainForm> ComposeProgram(const OutsideWorld& World = {});
