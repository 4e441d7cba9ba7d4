// The karaoke timing recorder without its window: one line's stamps taken
// from the playing film, the caret that steps through the line, the start
// and end adjustments with their lock, writing the line back as karaoke
// tags, moving from line to line, and the play-line calibration that the
// same window serves with fewer controls. Stamps are the player's position
// carried forward from its last report (PlayerControl::TimeString), so a
// key press stamps the moment it was pressed.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class Editor;
class QTimer;

inline constexpr const char* KaraokeStypeKey = "Software\\Lumetra\\DialogsParameter\\KaraokeStype";

class KaraokeRecorder : public QObject {
    Q_OBJECT
public:
    // IsKalaOK: karaoke mode, else play-line calibration. The check boxes
    // start from the settings. FilmOpenedHere: the opening command started
    // the film, so finishing closes it.
    KaraokeRecorder(Editor& Ed, bool IsKalaOK, bool FilmOpenedHere);
    ~KaraokeRecorder() override;

    const bool IsKalaOK;
    const bool FilmOpenedHere;

    // The stamps of the line: Plain().size() + 1 items (see LoadKaraokeStamps).
    QStringList TimeMaskList;
    int mTime = 150;
    int KalaOkIndex = 0;
    int LastIndex = 0;
    int Index = 0; // characters before the stamping caret

    // "以单词为单位标记", "字幕持续时间不变", "仅播放本条字幕"; the fill style.
    bool WordStep = false;
    bool LockTime = false;
    bool OnlyThis = true;
    int SecTimeStyle = 0;

    // The start and end adjustments in ms; the lock box's enabled state (in
    // calibration mode it follows the main window's end field).
    int From() const { return from_; }
    int To() const { return to_; }
    bool LockTimeEnabled = true;
    // A change of the start adjustment (the end one follows with the lock,
    // unless the end one has the focus); the same the other way round.
    void SetFrom(int Ms, bool ToFocused = false);
    void SetTo(int Ms, bool FromFocused = false);
    // Dragging an adjustment: the film seeks to the adjusted start, or two
    // seconds before the adjusted end.
    void DragFrom();
    void DragTo();
    // Calibration mode: the adjustments changed or another entry was loaded.
    bool ExecEnabled = false;

    // The line's plain text.
    const QString& Plain() const { return plain_; }

    // Loads entry ItemIndex: its plain text and its stamps. While the
    // recorder is open the line follows its entry: another text (typed in
    // the entry editor, an undo) is shown with the stamps kept on the
    // characters that stayed, and KalaOkIndex keeps to its entry when
    // entries are inserted or removed before it.
    void GetKalaOkSubTitle(int ItemIndex);
    // Applies the adjustments to the line's time line (one undo step) and,
    // in karaoke mode, writes the stamps as karaoke tags (another).
    void SetKalaOkSubTitle(int ItemIndex);

    // The keys of the window.
    void Action_Start();    // Home
    void Action_Last();     // Left
    void Action_Next();     // Right
    void Action_LastLine(); // Page Up
    void Action_NextLine(); // Page Down
    void Action_Mask();     // Insert
    void Action_Save();     // Enter
    void Action_ClMask();   // Delete
    // A click put the caret at Caret; a double click clears its stamp.
    void TextEditClick(int Caret);
    void TextEditDblClick();
    // Calibration mode: the adjustments go into the main window's fields
    // and its calibration applies them in its scope.
    void ExecButtonClick();

    // The "仅播放本条字幕" watch: on, the film pauses at the line's adjusted end.
    void SetOnlyThis(bool On);
    void OnlyThisLineTimerTimer();

    // The window closes: settings written, the list follows the film again,
    // the film closed when this recorder opened it (else played on), the
    // tool window mark and the undo bound released. Runs once.
    void Finish();
    bool Finished() const { return finished_; }

    void Play();
    void Pause();

Q_SIGNALS:
    // The line, its stamps or the caret changed: the window redraws.
    void Changed();
    // The window selects the characters before the caret (the sung part).
    void SelectionRequested(int Length);
    // The adjustments changed.
    void AdjustmentsChanged();

private:
    // Makes the line Step away the recorded one, from its start.
    void stepLine(int Step);
    // The only-this-line check runs while it is on and the film plays.
    void watchLine();
    // The entry's text changed: the line takes it, keeping its stamps.
    void followText();
    // The entries were replaced or the recorded one removed: the line at
    // Index (kept within the document), loaded afresh.
    void reloadAt(int ItemIndex);
    QString startTime() const;
    QString endTime() const;
    Editor& ed_;
    QString plain_;
    int from_ = 0;
    int to_ = 0;
    bool finished_ = false;
    QTimer* onlyThisTimer_;
};
