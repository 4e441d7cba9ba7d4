// The editor's side of a running film player: the play position and state
// (from the player's reports, carried forward between them), the time panel,
// tracing of the entry being shown and the track bar (shown at each change of
// the play state and, while playing, at each tick of the window's frame timer),
// seeking to entries and by steps, playing one entry or a selection and
// pausing at its end, the working copy with its information line and its
// hand-over to the player, and the player command actions.
//
// One PlayerControl belongs to each Editor (PlayerControlOf); the window
// attaches the player it starts (SetPlayer), follows PlayStateChanged and
// runs its timers only while the film plays. Tests attach a stand-in player.
#pragma once

#include "core/VideoPick.h"
#include "editor/ActionIds.h"
#include "player/PlayPosition.h"
#include "player/PlayerBackend.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <future>
#include <memory>
#include <utility>

class Editor;
struct Action;
struct TMediaProperties;
struct TStyle;
struct WorkingCopyJob;

class PlayerControl : public QObject {
    Q_OBJECT
public:
    explicit PlayerControl(Editor& Ed);
    // A working copy still being written is waited for.
    ~PlayerControl() override;

    // The running player (nullptr: none). A new player starts untraced and
    // unloaded: its subtitles reach it by its start arguments.
    void SetPlayer(PlayerBackend* Player, bool SubTitleLoaded = true);
    PlayerBackend* Player() const { return player_; }
    // A film is open in the player.
    bool Runs() const;

    // The play position as "hh:mm:ss,zzz", at once; '' without a player.
    QString TimeString();
    // Seeks to TimeStr moved by SkipTime ms (not below 0). A TimeStr beyond
    // the film gives the range message and no seek.
    void MPCGoToTime(const QString& TimeStr, int SkipTime);
    // 0 show the current entry's first frame, 1 play the current entry,
    // 2 play the span of the selected entries; 1 and 2 pause at the end.
    void MPCPlayThis(int PlayType);
    // A double-click on an entry: seek to its start less GoToBeforeDelay.
    void SubTitleBrowListBoxDblClick();
    // The previous (-1) / next (+1) entry becomes current; seek to its start.
    void SkipEntry(int Direction);

    // What the window shows of the playback: the time panel text and width,
    // tracing of the entry being shown, the track bar position (TrackMax
    // steps).
    struct VideoState {
        bool Valid = false;
        QString PanelText;
        int PanelWidth = 0;
        int TrackPosition = -1; // -1: leave the track bar alone
    };
    VideoState GetVideoStateTimerTimer(int ScreenScale = 100, int TrackMax = 1000);
    // While the film plays: the milliseconds until what that shows changes
    // next (the time panel's last shown digit, the track bar's next step,
    // the start of the next entry to trace), so the window looks again only
    // then; kFrameMs while milliseconds are shown, at most a second; 0 when
    // nothing can change before the player's next report (the position
    // stands at the film's length).
    int NextVideoStateChangeMs(int TrackMax = 1000);
    static constexpr int kFrameMs = 50;
    // The time panel without a player.
    QString ClearPlayTime() const;
    // The play-this tick: pauses once the stop time less 150 ms is reached.
    void PlayThisTimerTimer();
    bool PlayThisRunning() const { return playThis_; }
    QString PlayThisStopTime = QStringLiteral("00:00:00,000");

    // Last traced entry (-1 after each start), and the states that hold
    // tracing or the track bar back (EditorFocused: the entry text editor
    // has the focus, the list stays on the entry being typed).
    int TraceTag = -1;
    bool ModifyShow = false;
    bool EditorFocused = false;
    bool PlayTrackBarOnDrop = false;

    // The information line's text.
    QString GetOSD() const;
    // Rewrites the working copy, with the information line when ShowOSD.
    // True when written; a failed write leaves ModifySaved false so the
    // idle pass tries again (after the document's next change).
    bool ReSaveModifiedFile(bool ShowOSD);
    // The working copy holds only the selected entries (a preview of the
    // override-code editor): every write of it honours this.
    bool ModifySelect = false;
    // While a player runs: the working copy written again now, from the
    // document and its selection as they stand at this call, whether or not
    // the document changed (ModifySelect may have), and reloaded by the
    // player once written. A write under way is finished first.
    void ReWriteWorkingCopy();
    // Rewrites the working copy and asks for a reload, leaving the saved
    // flags as they were. While a player runs the copy is written on another
    // thread and the reload asked for once it is written.
    void LoadOSD(bool ShowOSD);
    // A working copy being written on another thread is finished: written,
    // its reload asked for (ReLoadSubTitles), or a failure reported and left
    // pending. Anything else that writes or removes the working copy waits
    // for it first.
    void WaitForWorkingCopy();
    // The working copy brought up to date for a player about to start: one
    // that exists is rewritten on another thread (the player adds it once
    // the film is open and reloads it when the write ends later), a missing
    // one here.
    void WriteWorkingCopyForStart();
    // The ASS working copy of a document just read, written on another
    // thread (on this one with left-aligned dash lines, which measure on the
    // screen). The text editor still holds the last document: its text is
    // not applied; the saved flags stay as they are.
    void WriteWorkingCopyLater();
    // Hands the working copy's name to the player, at most once in 5 s.
    bool LoadSubTitle();
    // The idle pass while a player runs: pending name hand-over, rewrite of a
    // changed document and the reload command. EndFieldEditing: the end
    // time field has the focus (and no skip is pending), which holds the
    // rewrite back. The rewrite runs on another thread, one at a time:
    // changes made meanwhile go into the next one. A rewrite that failed
    // (its message was shown) is tried again after the document's next
    // change, and none starts while such a message is open.
    void IdleHandOver(bool EndFieldEditing = false);
    // A write of the working copy failed and was reported: the idle pass
    // does not try again before the document changes.
    void WorkingCopyFailed() { copyFailed_ = true; }
    // Held over every write of the working copy on the window's thread and
    // over the message of a failed one, whichever road started it: the idle
    // passes run inside a message's event loop start no other write.
    class CopyWriting {
    public:
        explicit CopyWriting(PlayerControl& Control)
            : control_(Control), was_(std::exchange(Control.handingOver_, true)) {}
        ~CopyWriting() { control_.handingOver_ = was_; }
        CopyWriting(const CopyWriting&) = delete;
        CopyWriting& operator=(const CopyWriting&) = delete;

    private:
        PlayerControl& control_;
        bool was_;
    };
    // The player's default subtitle style was replaced (see
    // SetPlayerDefaultStyle): a document without styles of its own takes it
    // as its Default style, as it would when opened again, and a playing
    // film is given the working copy written again.
    void DefaultStyleChanged();
    bool ReLoadSubTitles = false;
    bool SubTitleLoaded = true;
    // Milliseconds of a monotonic clock (tests replace it).
    std::function<qint64()> Clock;

    // What the mouse wheel over the video changes: 0 volume, 1 brightness,
    // 2 contrast, 3 hue, 4 saturation.
    int MouseWheeCtrl = 0;
    // The point picked on the video and the flags shared with the tools
    // that take it (the video overlay writes it, see VideoOverlay).
    TVideoPick Pick;

    PlayPosition Position;
    // Sets the state a command changed at once (see observeLocal).
    void CommandChangedState(quint32 State, qint64 PositionMs) { observeLocal(State, PositionMs); }

Q_SIGNALS:
    // A player was attached or taken away (SetPlayer): Player() tells which.
    void PlayerChanged();
    // The play state changed, or the position moved other than by playing
    // on (a seek, a step): Position tells the new state.
    void PlayStateChanged();
    // A written working copy waits to be handed over (IdleHandOver).
    void HandOverDue();

private:
    // Sets what a command just did to the play state at once; the player's
    // report follows.
    void observeLocal(quint32 State, qint64 PositionMs);
    void observed(quint32 State, qint64 PositionMs);
    // The entry being shown is selected as the film plays.
    bool tracing() const;
    void mediaInfo(const QString& Data);
    void showEntry(int Index, int Unselect);
    // Starts writing the working copy on another thread; false when it has
    // to be written here.
    bool startHandOver(bool ShowOSD);
    void collectHandOver();

    Editor& ed_;
    QPointer<PlayerBackend> player_;
    bool playThis_ = false;
    qint64 loadSubTitleTime_ = 0;
    bool loadedOnce_ = false;
    TraceIndex traceIndex_;
    // The working copy being written, and the write's outcome (error text,
    // empty when written).
    std::shared_ptr<WorkingCopyJob> handOverJob_;
    std::future<QString> handOver_;
    bool rewriteAgain_ = false; // asked for while a write was under way
    bool copyFailed_ = false;   // see WorkingCopyFailed
    // A write of the working copy or its failure message is under way (see
    // CopyWriting).
    bool handingOver_ = false;
};

// A song (audio only, Media's MediaType 3) played with an LRC document puts
// its length, in whole seconds, into the document's "[length: ...]" tag.
// True when the tags changed (the document then needs saving).
// The film a preview plays on: true when a player window is open, else its
// film is asked for (OpenPreviewVideo). Opening is set while that runs: a
// second press meanwhile, or one while a player starts, opens nothing again.
// Waiting: the film is on its way and the preview runs once it is open.
bool OpenPreviewFilm(Editor& Ed, bool& Opening, bool& Waiting);

bool SetLrcLengthTag(Editor& Ed, const TMediaProperties& Media);

// Store the player's default subtitle style (SetSPDefaultStyle,
// WriteDefaultStyle) and let the film show it: the next start, and a film
// playing now at once. The result is the store's.
bool SetPlayerDefaultStyle(Editor& Ed, const TStyle& Style);
bool WritePlayerDefaultStyle(Editor& Ed, const QString& StyleStr);

// The player position less DelayMs as a time string ('' without a player).
QString PlayerTimeString(Editor& Ed, int DelayMs = 0);

// Each player command action with its rule: what it sends, and when it is
// enabled and visible. Kept as data so the window, the tests and the
// shortcut pages agree.
struct PlayerActionRule {
    ActionId Id;
    quint32 CommandId;      // sent with the action; 0: the action does more
    bool NeedsPlayer;       // enabled only while a player runs
};
const QList<PlayerActionRule>& PlayerActionRules();

// Pictures of the play commands' states (Action::ImageIndex).
constexpr int kImagePlay = 7;
constexpr int kImagePause = 9;
constexpr int kImageClose = 19;

// The state rule of the commands that open a film (Action_Play,
// Action_PlayHere, Action_LoadVideo, Action_LoadDVDBD, Action_Preview): the
// play command closes a running player and says so in its caption; the
// others act only while no player runs. All need the film menu.
void MediaOpenActionUpdate(Editor& Ed, Action& A);

// Binds the position, seeking, working-copy and player command actions.
void RegisterPlayerCommands(Editor& Ed);
