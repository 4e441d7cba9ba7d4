/*
 * Converts opacity items to alpha values and back, picks a fade from the window's state in
 * PelTimerTick, and gives the alpha along that fade in PelFadeValue.
 */
#include "shell/WindowOpacity.h"

#include "editor/Settings.h"

#include <QtGlobal>

int PelItemValue(int Item)
{
    return (qBound(0, Item, 4) + 1) * 51;
}

int PelCheckedItem(int Pel)
{
    return qBound(0, Pel / 51 - 1, 4);
}

bool PelBlending(int Pel)
{
    return Pel < 255;
}

int PelItemClick(ProgramSettings& S, int Item, bool MainWindowActive)
{
    const int v = PelItemValue(Item);
    if (MainWindowActive)
        S.MainFormPel = v;
    else
        S.SubFormPel = v;
    return v;
}

PelTick PelTimerTick(const PelState& S)
{
    PelTick t;
    if (!S.Blending || S.MenuPopUp || S.DialogShow)
        return t;
    if (S.PointerInside) {
        if (S.Alpha == 255)
            return t;
        t.Fade = PelFade::In;
        t.From = S.MainFormPel;
        t.To = 255;
        return t;
    }
    if (S.Alpha == S.MainFormPel)
        return t;
    t.Fade = PelFade::Out;
    t.From = 255;
    t.To = S.MainFormPel;
    t.TimerStays = S.PlayerOpen;
    return t;
}

int PelFadeValue(int From, int To, int Elapsed, int Duration)
{
    if (Duration <= 0 || Elapsed >= Duration)
        return To;
    if (Elapsed <= 0)
        return From;
    // Multiplies before dividing, since Elapsed / Duration alone would be 0 here: from 51 to 255
    // at 125 of 250 gives 51 + 204 * 125 / 250 = 153.
    return From + (To - From) * Elapsed / Duration;
}
