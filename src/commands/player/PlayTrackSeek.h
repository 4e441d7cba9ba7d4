// The play track bar under the video without its widget: the position under
// the cursor, the seek while the thumb is dragged (from the film's duration
// with its milliseconds, with the time hint) and the seek at the release
// (from the duration cut to whole seconds), and the three mouse flags that
// tell a press from a drag. The widget feeds its mouse messages in and
// shows what comes out.
#pragma once

#include <QString>

class Editor;

class PlayTrackSeek {
public:
    explicit PlayTrackSeek(Editor& Ed);

    static constexpr int kMaximum = 1000;

    // The bar position under X (bar client pixels); BarLeft is the bar's
    // left edge inside its panel: Round((X - BarLeft - 6) / (BarWidth - 15)
    // x Maximum), kept inside 0..Maximum.
    static int PositionAt(double X, int BarLeft, int BarWidth, int Maximum = kMaximum);
    // The seek time while dragging: the duration in milliseconds x
    // Position / Maximum, rounded; '' when Duration is empty.
    static QString DragTime(const QString& Duration, int Position, int Maximum = kMaximum);
    // The seek time at the release: the duration's "hh:nn:ss" only (whole
    // seconds) x Position / Maximum, rounded; '' when that part is empty.
    static QString ReleaseTime(const QString& Duration, int Position, int Maximum = kMaximum);
    // The time hint of a seek time: its first 8 characters ("hh:nn:ss").
    static QString HintText(const QString& Time) { return Time.left(8); }

    // Mouse messages of the bar, each followed by AfterMessage (before the
    // bar's own handling). Position is the bar's position; a press and a
    // release outside a drag move it to UnderCursor.
    // Press: true when the time is to be shown (and sought) at once: only
    // when no mouse move was seen since the last release.
    bool LeftButtonDown(int UnderCursor, int& Position);
    void MouseMove() { OnMove = true; }
    // Where the thumb stands once the button comes up at UnderCursor:
    // there, unless a drag ends (where the drag left it, Position) or the
    // film's length is unknown (nothing is sought).
    int ReleasePosition(int UnderCursor, int Position) const;
    // Release: seeks (at the duration cut to seconds) and clears the flags;
    // returns the time sought, '' for none.
    QString LeftButtonUp(int UnderCursor, int& Position);
    // After every message: a drag is a press with a move.
    void AfterMessage();
    // The bar's position changed: while dragging, seek there at once and
    // return the time (its first 8 characters are the hint), else ''.
    QString PositionChanged(int Position);
    // Seeks to the drag time of Position; '' (and no seek) without a
    // duration.
    QString ShowPlayTrackBarTime(int Position);

    bool OnMove = false;
    bool OnDown = false;
    // The user drags the thumb (the state tick leaves the bar alone).
    bool OnDrop() const;

private:
    Editor& ed_;
};
