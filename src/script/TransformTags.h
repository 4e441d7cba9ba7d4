// Transform tags "\t(t1,t2,accel,\tags)": found by parenthesis balance because
// their inner tags hold backslashes. Plain functions that never throw.
// Positions count from 1.
#pragma once

#include <QString>

struct TtCmdParam {
    bool InTCmd = false;    // a transform was found
    int Time1 = 0;          // start, ms from the entry's start
    int Time2 = 0;          // end, ms
    float AccSpeed = 1.0f;  // acceleration; 1 is linear
    QString ScriptCode;     // inner tags, without the closing parenthesis
};

// Finds the first balanced transform at or after position From: Start (from 1)
// of its "\t(" and Length up to its closing parenthesis. False when there is
// none or it never closes. Blanks inside do not matter.
bool FindTransform(const QString& S, int From, int& Start, int& Length);
// The first balanced transform at or after position From, blanks removed;
// '' when there is none or it never closes.
QString GetTransform(const QString& S, int From = 1);
// S without the first transform at or after position From. An unclosed
// transform ends before the next "\t", else at the end of its block.
QString DeleteTransform(const QString& S, int From = 1);
// The first transform of S parsed; defaults (InTCmd false) when there is none.
TtCmdParam ParseTransform(const QString& S);
// "\t(Time1,Time2,[AccSpeed,]ScriptCode)"; the acceleration only when not 1.
QString TransformToStr(const TtCmdParam& P);
