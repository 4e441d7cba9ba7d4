// Window-less parts of the window, screen and action routines: the on-video
// position record, colour brightness, rectangle and scale arithmetic, fitting
// a window into a work area, and looking actions up by their hint texts
// (command lists name commands by hint).
#pragma once

#include <QRect>
#include <QString>

#include <type_traits>

// The state of an on-video position tool.
struct TCoordinate {
    float X = 0;
    float Y = 0;
    float MarginR = 0;
    float MarginB = 0;
    bool SetCursor = false;
    bool Enabled = false;
    bool LineX = false;
    bool LineY = false;
};

// Positions and margins to 0, the tool and its guide lines off; SetCursor stays.
void ClearCoordinate(TCoordinate& C);

// (299 red + 587 green + 114 blue) div 1000 of an 0xAARRGGBB colour: 0..255.
int ColorBrightness(quint32 Rgb);

bool SameRect(const QRect& A, const QRect& B);

// Display scale in percent for a screen of Dpi pixels per inch (Dpi / 96 * 100,
// rounded half to even): 120 gives 125.
int ScreenScaleFromDpi(int Dpi);

// Width * Numerator / Dpi rounded half away from zero (multiply, then divide).
int ScaleWidth(int Width, int Numerator, int Dpi);

// Where a window of geometry Form goes inside WorkArea: shrunk to the work
// area where larger; a window exactly as large as the work area is to be
// maximised instead (Maximise set, Form's size returned at WorkArea's place).
// Otherwise moved back over the right/bottom edge, then the left/top edge,
// both tested on the position before the move.
QRect FitRectToWorkArea(const QRect& Form, const QRect& WorkArea, bool& Maximise);

// A command-list line's head and rest: with "...", head is the text before
// the first "..." plus "..." and rest the text up to the second "..." (or the
// end); without, head is the line and rest empty.
void SplitHintLine(const QString& Line, QString& Head, QString& Rest);

// Lookups over an action list: any container of action records (or of
// pointers to them) with the text members Name and Hint. Names and hints
// compare with letter case.
namespace actionlookup {
template <class T>
const auto& deref(const T& a)
{
    if constexpr (std::is_pointer_v<T>)
        return *a;
    else
        return a;
}
} // namespace actionlookup

// The first action whose hint equals Hint; nullptr when none.
template <class ActionList>
auto FindActionByHint(const ActionList& Actions, const QString& Hint)
{
    using Action = std::remove_reference_t<decltype(actionlookup::deref(*std::begin(Actions)))>;
    const Action* found = nullptr;
    for (const auto& a : Actions)
        if (actionlookup::deref(a).Hint == Hint) {
            found = &actionlookup::deref(a);
            break;
        }
    return found;
}

// The hint of the first action named Name; empty when none.
template <class ActionList>
QString ActionNameToHint(const ActionList& Actions, const QString& Name)
{
    for (const auto& a : Actions)
        if (actionlookup::deref(a).Name == Name)
            return actionlookup::deref(a).Hint;
    return QString();
}

// A command-list line back to an action name: the name of the action whose
// hint equals the line's head, followed by the rest; empty when none.
template <class ActionList>
QString HintToActionName(const ActionList& Actions, const QString& Line)
{
    QString head, rest;
    SplitHintLine(Line, head, rest);
    const auto* action = FindActionByHint(Actions, head);
    return action ? action->Name + rest : QString();
}
