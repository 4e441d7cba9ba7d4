// Pairs of 3D subtitle lines: the same text shown once in each half of a
// side-by-side or top-and-bottom frame. A pair shares its time line and its
// plain text and differs only in the position tags.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Document;
class UndoRecorder;

struct T3dSubtitle {
    bool Is3D = false;
    bool Frame = false;   // true: side-by-side halves; false: top and bottom
    bool LeftTop = false; // this line is the left or the top one
    int PlayResX = 0;
    int PlayResY = 0;
    int Depth = 0;        // horizontal parallax in script pixels
};

// The pair relation of two texts judged by their first position tag of the
// first kind both hold (\pos, \clip, \move, \org) in a script of W x H.
T3dSubtitle Compare3dPos(const QString& Text1, const QString& Text2, int PlayResX, int PlayResY);

// Whether entry Index of Doc has a 3D partner: its text holds "\fsc", its
// time line is not null, and another entry with the same time line has a
// different text with the same plain text (and, for a text of tags only,
// the same tags apart from positions) whose position pairs with it. When
// one does, Index becomes the partner's index (the first in entry order).
// Batch: a batch run reads the script resolution of SRT and LRC documents
// from the head.
T3dSubtitle Is3dLine(const Document& Doc, int& Index, bool Batch = false);
// The same judgement over lists that are not a document's: Same holds the
// entries whose time line is Index's (its time line not null), in entry
// order; the script is PlayResX x PlayResY.
T3dSubtitle Is3dLineAmong(const QStringList& Texts, const QList<int>& Same, int& Index, int PlayResX,
                          int PlayResY);

// The 3D state of the document: that of the first of the first ten entries
// that has a partner; all false / 0 when none has.
T3dSubtitle Get3dSubtitleStatus(const Document& Doc, bool Batch = false);
bool Is3DSubTitle(const Document& Doc, bool Batch = false);
// In a 3D document also selects the partner of every selected entry (the
// current entry and the top row kept); false and nothing changed otherwise.
bool Selecte3DLines(Document& Doc, bool Batch = false);

// Stores SubText (CR LF as "\N", leading blanks dropped) as the text of entry
// LineIndex. When the entry has a 3D partner (judged before the change) the
// partner takes the entry's dialogue prefix and the same text with every
// \pos, \move, \clip and \org point moved into its own half. With Undo, one
// step is recorded first: the old text (title "编辑本条字幕"; LineIndex must
// then be the current entry), or for a pair a whole-document snapshot
// ("编辑3D字幕"); a non-empty UndoTitle replaces either title. Returns the
// partner's index, -1 when there is none (nothing at all happens for an
// index outside the document: -2).
int Sync3DLine(Document& Doc, const QString& SubText, int LineIndex, UndoRecorder* Undo,
               bool Batch = false, const QString& UndoTitle = QString());
