// Positions of lines (\pos, \move, \clip), rewriting of coordinate
// parameters, scaling of tag values and drawing coordinates, and the style
// name of a "Style:" line. Numbers are written with "." and at most three
// decimals. Positions count from 1.
#pragma once

#include <QString>

struct TSinglePoint {
    float X = 0;
    float Y = 0;
};

// The first two parameters inside the first parentheses of Tag; 0 for a
// missing one or one that is no number.
TSinglePoint GetTagPoint(const QString& Tag);
// The \pos of the line, else the start of its \move, else the first point of
// its \clip, each taken from inside a block; (0, 0) when none.
TSinglePoint GetTextPos(const QString& S);
// S whose first \pos in a block reads \pos(X,Y); S unchanged without one.
QString SetTextPos(const QString& S, const QString& X, const QString& Y);
// The style name of a "Style:" line (any case, leading blanks allowed), else ''.
QString GetStyleNameOfLine(const QString& S);

// TransformTagCoords, ScaleTagValue and ScaleTagParams rewrite every
// occurrence in S, wherever it stands: callers hand them one block at a
// time (MapTagBlocks), so that the visible text is never written into.

// Maps the parameters of every Name(...): even ones X*XScale+XOffset, odd
// ones Y*YScale+YOffset; from index MaxParams on (MaxParams not 0) and
// parameters that are no number are kept as they are.
QString TransformTagCoords(const QString& S, const QString& Name, float XScale, float YScale,
                           float XOffset, float YOffset, int MaxParams);
// \move, \clip and \org of the blocks mapped into one eye's half of a 3D
// frame, and back.
QString Coords2DTo3D(const QString& S, bool SideBySide, float HalfOffset, int Depth);
QString Coords3DTo2D(const QString& S, bool SideBySide, float HalfOffset, int Depth);

// The number S times Factor (single precision), with up to three decimals or,
// AsInteger, rounded half to even; S unchanged when it is no number.
QString ScaleNumStr(const QString& S, float Factor, bool AsInteger);
// The longest prefix of S made of "-", "." and digits.
QString LeadingNumber(const QString& S);
// The number right after every Name (anywhere in S) scaled by Factor; a Name
// followed by no number (\fs in \fscx120) is skipped.
QString ScaleTagValue(const QString& S, const QString& Name, float Factor, bool AsInteger);
// The parameters of every Name(...) scaled: even ones by XScale, odd ones by
// YScale, from index MaxParams on (MaxParams not 0) kept.
QString ScaleTagParams(const QString& S, const QString& Name, float XScale, float YScale,
                       int MaxParams);
// True when S reads as a finite number ("." as decimal point).
bool IsFloatStr(const QString& S);
// The coordinates of the drawing of S (text between a drawing block and the
// next block; a block of S must hold "\p0") scaled by XScale and YScale.
QString ScaleDrawing(const QString& S, float XScale, float YScale);
