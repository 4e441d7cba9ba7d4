// Scaling and moving whole lines: their size through the width and height
// tags and every coordinate they carry (position, move, clip, origin) by one
// rule about the script's top left corner, for the override-code editor's
// scale-and-move range and the drags on the film that feed it.
#pragma once

#include "script/TextPosition.h"

#include <QPoint>
#include <QString>

class Document;
class UndoRecorder;

// The scale factors (percent / 100) and distances (script pixels) of one apply.
struct LineScaleMove {
    float ScaleX = 1;
    float ScaleY = 1;
    float OffsetX = 0;
    float OffsetY = 0;
};

// The four edits of the range as typed: horizontal and vertical percent,
// horizontal and vertical distance.
struct LineScaleMoveTexts {
    QString XScale = QStringLiteral("100");
    QString YScale = QStringLiteral("100");
    QString XMove = QStringLiteral("0");
    QString YMove = QStringLiteral("0");
};

// Reads the four texts into M. Returns -1 when all are numbers, else the
// first that is not (0 XScale, 1 YScale, 2 XMove, 3 YMove; M untouched), so
// that an apply stops before it changes anything.
int ReadLineScaleMove(const LineScaleMoveTexts& Texts, LineScaleMove& M);
// The caption of the edit ReadLineScaleMove named (as the dialog labels it).
QString LineScaleMoveField(int Index);

// One entry text scaled and moved. Width and height tags are multiplied (or
// added after every reset when the line has none) and dropped where they
// come to 100 %; positions, move points, clip rectangles and origins map as
// x * ScaleX + OffsetX, y * ScaleY + OffsetY. A line that neither scales nor
// has a position or move gets a position at DefaultPos moved by the offset.
// A clip drawn as a drawing keeps its parameters. Runs of blocks before a
// hard break are moved behind it first.
QString ScaleMoveLine(const QString& Text, const LineScaleMove& M, TSinglePoint DefaultPos);

// The distance a drag on the film moves the lines: release minus press, a
// locked axis 0.
QPoint DragDistance(QPoint Down, QPoint Up, bool XLocked, bool YLocked);

// Scales and moves every selected entry of Doc after one whole-document undo
// step titled Title (none when Undo is null). In a 3D document an entry of the
// other half than the current entry is left to its partner, which follows
// each change. False with Error naming the bad field, and nothing recorded
// or changed, when one of the texts is no number.
bool ScaleMoveSelectedLines(Document& Doc, UndoRecorder* Undo, const QString& Title, const LineScaleMoveTexts& Texts,
                            TSinglePoint DefaultPos, QString& Error, bool Batch = false);
