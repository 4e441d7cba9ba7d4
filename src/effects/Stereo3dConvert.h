// Lines of a flat subtitle turned into the copies of a 3D pair (one per
// half of a side-by-side or top-and-bottom frame) and back, and the depth of
// every pair of a document changed. Positions are script pixels of a W x H
// script; numbers are written with up to three decimals.
#pragma once

#include "effects/Stereo3dLine.h"

#include <QList>
#include <QString>
#include <QStringList>

class Document;

// Where lines without \pos stand, for many lines of one script: each style
// named is read once.
class LineAnchors {
public:
    explicit LineAnchors(const QStringList& ScriptHead);
    // The flat anchor of a line with this text and dialogue prefix in a W x H
    // script: its style's alignment and margins, the entry's own non-zero
    // margins and the text's "\an" taking precedence. False for an alignment
    // outside the 3 x 3 grid.
    bool Flat(const QString& Text, const QString& Dialog, double W, double H, double& X, double& Y);

private:
    struct Placed {
        QString Name;
        int Alignment = 0;
        float MarginL = 0, MarginR = 0, MarginV = 0;
    };
    const Placed& styleNamed(QStringView Name);
    QStringList head_;
    QList<Placed> styles_;
};

// Both copies of flat lines of one script, for a pass over many of them:
// what the two copies of a line share (its lines regrouped and halved, its
// anchor) is worked out once.
class Stereo3dCopies {
public:
    // Sub3D: only Frame and Depth count.
    Stereo3dCopies(const QStringList& ScriptHead, int X, int Y, const T3dSubtitle& Sub3D);
    // The left/top and the right/bottom copy of a line with this text and
    // dialogue prefix.
    void Make(const QString& Text, const QString& Dialog, QString& LeftTop, QString& RightBottom);
    QString Copy(const QString& Text, const QString& Dialog, bool LeftTop);

private:
    struct Shared;
    Shared regroup(const QString& Text, const QString& Dialog);
    QString finish(const Shared& R, bool LeftTop) const;
    LineAnchors anchors_;
    int x_, y_;
    bool frame_;
    int depth_;
    QString tag_;
};

// "(x,y)": the anchor of entry Index when it has no \pos (its style's
// alignment and margins, the entry's own margins and "\an" taking
// precedence) mapped into the half chosen by LR (side-by-side) and LT
// (left or top copy) with the given depth; "(0,0)" for an alignment outside
// the 3 x 3 grid.
QString Coordinate(const Document& Doc, int Index, int PlayResX, int PlayResY, int depth, bool LR, bool LT);
// The same for the point between the first "(" and ")" of PosCmd.
QString PosCoordinate(const QString& PosCmd, int PlayResX, int PlayResY, int depth, bool LR, bool LT);

// The text of entry Index as the copy for one half (Sub3D: only Frame and
// Depth count). ByPos 0: the left/top copy for the first half of the
// entries, 1: left/top, other values: right/bottom. The glyphs are halved
// across the split (\fscx or \fscy), the lines regrouped by language.
QString SubTitle2DTo3D(const Document& Doc, int Index, int X, int Y, const T3dSubtitle& Sub3D, int ByPos);
// The flat text of entry Index, a copy described by Sub3D (Is3dLine). A
// \pos that is the line's default anchor in its half goes.
QString SubTitle3DTo2D(const Document& Doc, int Index, int X, int Y, const T3dSubtitle& Sub3D);

// Text whose every occurrence of Tag in a block has the x of its coordinate
// pairs (the first four parameters) moved by Delta / 2, to the right for the
// left/top copy and to the left for the other.
void ShiftTagDepth(const QString& Tag, QString& Text, int Delta, bool LeftTop);
// Moves both copies of every pair to the new depth; nothing when the
// document's depth is that already. Ends with only the current entry
// selected; records no undo step.
void Set3DSubTitleDepth(Document& Doc, int Depth, bool Batch = false);
