// Two-speaker lines: texts whose speakers each start a line with a dash.
#pragma once

#include <QString>

// True when S, without its override tags, trimmed and without leading and
// trailing format and control characters, starts with one dash ("—", "－"
// or "-") that is not followed by another.
bool IsDialog(const QString& S);
