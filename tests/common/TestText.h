#pragma once
// Texts most test files build their cases from.
#include "core/TimeCode.h"

#include <QString>
#include <QStringList>

// A QString from a UTF-8 literal (the cases' Chinese texts).
inline QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The start of a plain ASS dialogue line: layer 0, no times, style Default.
inline const QString kDialoguePrefix =
    QStringLiteral("Dialogue: 0,0:00:00.00,0:00:00.00,Default,,0000,0000,0000,");

// Lines of a UTF-8 text, split at '\n'.
inline QStringList TextLines(const char* utf8)
{
    return QString::fromUtf8(utf8).split(u'\n');
}

// An entry's time line from StartMs to EndMs.
inline QString TimeLine(int StartMs, int EndMs)
{
    return MsToTimeStr(StartMs) + kTimeLineArrow + MsToTimeStr(EndMs);
}

// A time line of two written times ("00:00:01,000").
inline QString TimeLine(const char* Start, const char* End)
{
    return QString::fromLatin1(Start) + kTimeLineArrow + QString::fromLatin1(End);
}

// A 0.9-s time line from StartMs.
inline QString ShortTimeLine(int StartMs)
{
    return TimeLine(StartMs, StartMs + 900);
}
