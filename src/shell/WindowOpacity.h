// Opacity of the main window and the dialogs, without a window: the five
// opacity items and their values, which item shows the check mark, what
// choosing one changes, and the fade that makes a see-through main window
// opaque while the mouse is over it. The fade runs as an animation of
// about a quarter of a second that the window drives; these rules say when
// it starts, in which direction, and the value at each moment.
#pragma once

struct ProgramSettings;

// Alpha of the opacity items 0..4 ("20%" .. "100%"): 51, 102, 153, 204, 255.
int PelItemValue(int Item);
// The item that carries the check mark for alpha Pel: Pel div 51 - 1, kept
// within 0..4 (51 checks "20%", 255 "100%", a stored 100 "20%").
int PelCheckedItem(int Pel);
// Alpha blending of the main window is on exactly while its alpha is below 255.
bool PelBlending(int Pel);

// Choosing opacity item Item: with the main window active MainFormPel takes
// the value, else SubFormPel (the active dialog's). Returns the value.
int PelItemClick(ProgramSettings& S, int Item, bool MainWindowActive);

// One tick of the fade timer.
struct PelState {
    bool Blending = false;      // the main window's alpha blending is on
    bool MenuPopUp = false;     // a menu of the main window is open
    bool DialogShow = false;    // a dialog is open
    bool PointerInside = false; // over the main window, a child or an own floating toolbar
    int Alpha = 255;            // the main window's alpha now
    int MainFormPel = 255;
    bool PlayerOpen = false;    // the player window is open
};
enum class PelFade { None, In, Out };
struct PelTick {
    PelFade Fade = PelFade::None;
    int From = 255;
    int To = 255;
    // After a fade-out the timer keeps running only while the player is open.
    bool TimerStays = true;
};
PelTick PelTimerTick(const PelState& S);

// The length of one fade.
inline constexpr int kPelFadeMs = 250;
// The alpha Elapsed milliseconds into a fade from From to To that lasts
// Duration: a straight line, From at 0, To from Duration on.
int PelFadeValue(int From, int To, int Elapsed, int Duration = kPelFadeMs);
