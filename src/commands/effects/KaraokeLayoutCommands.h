// The karaoke commands on laid-out documents: count-down lines in front of
// sung lines (inserted, deleted), the tempo measured by tapping along with
// the film, moving lines to the other row and taking a two-row layout back
// to plain karaoke lines.
#pragma once

#include "effects/KaraokeLayout.h"
#include "script/Style.h"

#include <QObject>
#include <QString>

class Editor;
struct Action;
struct CountDownQuery;

// The count-down symbol of Ed's document (the stored one when it has none).
QString GetSymbol(const Editor& Ed);

// Puts count-down lines in front of every selected sung line that has a
// lead-in and a left-aligned style, the last first: one snapshot step,
// none when no line qualifies. The number of lines handled; Skipped the
// selected lines that did not qualify.
int InsertCountDownLines(Editor& Ed, const CountDownQuery& Query, int& Skipped);
// The dialog first (refused for a document without lead-ins among its
// first entries and for 3D documents), then InsertCountDownLines and its
// report.
void Action_KalaOKCountDownExecute(Editor& Ed);
// Deletes every count-down line in one step; the sung lines in front of
// each run become the selection.
void Action_DelCountDownExecute(Editor& Ed);
// Selects every count-down line and makes the first current, for the
// override-code editor to edit them together; false (after saying so) when
// the document has none.
bool SelectCountDownLines(Editor& Ed);

// Moves every selected karaoke line to the other row after asking: one
// snapshot step, none when no selected line is in a row.
void Action_KalaOKSwitchUpDownExecute(Editor& Ed);
// Takes the two-row layout back: the row styles go, the lines take the base
// style and layer 0, starts move back to where the singing starts. With
// Interactive, one undo step, the lead-in tags removed and a message for a
// document that is not laid out; without (before a new layout), silent, no
// step, only lines with a lead-in touched (their tags kept, the lines
// selected).
void KalaOkCancel(Editor& Ed, bool Interactive);

// The two-row layout window's logic: the layout being edited (a new one
// from the stored times and the current entry's style, or one read back
// from the document), applying it (one undo step each), stepping back and
// forth through the applications only, and what closing leaves behind.
class KaraokeLayoutSession {
public:
    explicit KaraokeLayoutSession(Editor& Ed);
    ~KaraokeLayoutSession();
    KaraokeLayoutSession(const KaraokeLayoutSession&) = delete;
    KaraokeLayoutSession& operator=(const KaraokeLayoutSession&) = delete;

    bool NewLayout = true;
    TKalaOKSubtitleStyle Layout;
    TStyle UpLineStyle;
    TStyle DownLineStyle;
    QString Symbol;
    int PlayResX = 0;
    int PlayResY = 0;
    // A control changed since the last application.
    int ChangeID = 0;
    // "设置…" for a new layout, "编辑…" for an existing one.
    QString Caption() const;

    // Lays the document out as Layout says: one snapshot step.
    void Apply();
    // The main window's undo and redo, then the layout read back.
    void Undo();
    void Redo();
    // Layout read back from the document (an existing layout).
    void GetKalaOKSubtitleStyle();
    // The times stored, undo unbounded again. Runs once.
    void Finish();

private:
    Editor& ed_;
    int current_ = -1;
    bool finished_ = false;
};

// Refused for 3D documents, documents that are not SSA or ASS and fewer than
// two karaoke lines; otherwise the layout window opens.
void Action_KalaOkStyleExecute(Editor& Ed);

void RegisterKaraokeLayoutCommands(Editor& Ed);

// The tempo measured by tapping along with the film: the first tap opens
// the film (or goes to the current entry), the next starts the clock, and
// BeatMax taps after it give the beats a minute; a right tap cancels.
class BeatTapper : public QObject {
    Q_OBJECT
public:
    explicit BeatTapper(Editor& Ed, QObject* Parent = nullptr);

    int BeatCount = -1; // taps counted, -1: no measurement running
    int BeatMax = 10;
    bool Testing = false; // the film plays and taps count

    // A tap at NowMs (a monotonic clock). True when it ended a
    // measurement: Bpm then holds its tempo.
    bool Tap(bool RightButton, qint64 NowMs);
    int Bpm = 0;
    // What the tap area says now.
    QString Caption() const;

Q_SIGNALS:
    // The state or the caption changed.
    void Changed();

private:
    Editor& ed_;
    qint64 start_ = 0;
    QString result_;
};
