// Two-speaker lines: texts whose speakers each start a line with a dash.
#pragma once

#include "script/ScriptHead.h"

#include <QString>

// True when S, without its override tags, trimmed and without leading and
// trailing format and control characters, starts with one dash ("—", "－"
// or "-") that is not followed by another.
bool IsDialog(const QString& S);

struct ViewState;
class TextMetrics;

// The 3D pairing of the entry being laid out.
struct Dash3d {
    bool Is3D = false;
    bool SideBySide = false;  // false: top and bottom
};

// Re-lays the two-speaker Text of entry Index: every speaker on a line of its
// own starting with "- ", Chinese and foreign lines grouped (the first line's
// group first), left-aligned with "{\a1}" and moved so that the widest line,
// measured by Metrics, is centred on PlayResX (a 3D line by its "\pos", else
// by MarginL). False, nothing changed, for a text that is no dash line. An
// "\a1" the text already holds is replaced, not repeated.
bool CheckDialog(const ViewState& State, QString& Text, int& MarginL, const TScriptHead& ScriptHead, int Index,
                 const Dash3d& D3, const TextMetrics& Metrics);
