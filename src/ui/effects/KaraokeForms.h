// The karaoke windows: the timing recorder (also the play-line calibration
// window), the fill-style window and the lead-in prompt. They only gather
// input; the logic is commands/effects/KaraokeRecorder.h and
// commands/effects/KaraokeCommands.h.
#pragma once

#include "ui/common/DialogFrame.h"

#include <memory>

class Editor;
class KaraokeRecorder;
class BeatTapper;
class KaraokeLayoutSession;
class QAction;
class QComboBox;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;
struct CountDownQuery;
struct FillStyleQuery;

// The strip under the line on which the stamps are marked.
class KaraokeMaskStrip : public QWidget {
    Q_OBJECT
public:
    KaraokeMaskStrip(const KaraokeRecorder& Recorder, QLineEdit* Text, QWidget* Parent);
    QSize sizeHint() const override;
    // The x of the boundary after character I (from the text's left edge).
    int MarkX(int I) const;

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    const KaraokeRecorder& recorder_;
    QLineEdit* text_;
};

// "Karaoke演唱进度编辑", or the play-line calibration window.
class TKalaOkForm : public DialogForm {
    Q_OBJECT
public:
    TKalaOkForm(Editor& Ed, std::unique_ptr<KaraokeRecorder> Recorder, QWidget* Parent = nullptr);
    ~TKalaOkForm() override;

    KaraokeRecorder& Recorder() { return *recorder_; }

    QLabel* ExplainPanel;
    QLineEdit* TextEdit;
    KaraokeMaskStrip* MaskLabel;
    QToolButton* StartButton;
    QToolButton* LastMaskButton;
    QToolButton* NextMaskButton;
    QToolButton* LastButton;
    QToolButton* NextButton;
    QSpinBox* FromAdvTrackBarDropDown;
    QSpinBox* ToAdvTrackBarDropDown;
    QToolButton* MaskButton;
    QToolButton* ClearMaskButton;
    QToolButton* UndoButton;
    QToolButton* RedoButton;
    QCheckBox* WordCheckBox;
    QCheckBox* LockTimeCheckBox;
    QCheckBox* OnlyThisLineCheckBox;
    QToolButton* OkButton;
    QPushButton* CloseButton;
    QLabel* ExeStutasLabel;
    QPushButton* ExecButton;
    QGroupBox* SecTimeStyleRadioGroup;
    QButtonGroup* SecTimeStyleButtons;

    // The window's own actions by name ("Start", "Last", "Next", "LastLine",
    // "NextLine", "Mask", "Save", "ClMask").
    QAction* KaraokeAction(const QString& Name) const;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;

private:
    void showAdjustments();
    void followTimePanel();
    void followUndo();

    Editor& ed_;
    std::unique_ptr<KaraokeRecorder> recorder_;
    QList<QAction*> actions_;
    bool shown_ = false;
};

// "演唱进度填充方式": the fill style and whether it applies to the selected
// entries only. Modeless, stays on top.
class TKalaOKSecStyleForm : public DialogForm {
    Q_OBJECT
public:
    TKalaOKSecStyleForm(const FillStyleQuery& Query, QWidget* Parent = nullptr);
    FillStyleQuery Choice() const;

    QGroupBox* SecTimeStyleRadioGroup;
    QButtonGroup* SecTimeStyleButtons;
    QCheckBox* SelCheckBox;
    QPushButton* OKButton;
    QPushButton* CancelButton;
};

// "所选行背景(次)字幕提前显示时间": a number of 10 ms units.
class TBeforTimeForm : public DialogForm {
    Q_OBJECT
public:
    explicit TBeforTimeForm(QWidget* Parent = nullptr);

    QLabel* ShowLabel;
    QSpinBox* ShowAdvTrackBarDropDown;
    QLabel* Label1;
    QPushButton* OkButton;
    QPushButton* CancelButton;
};

// "所选字幕条入演唱倒计时提示": the count-down symbol, count and size, the
// song's tempo (typed, or measured by tapping along with the film) and how
// long a sung line shows before its singing. Modeless, stays on top.
class TCountDownForm : public DialogForm {
    Q_OBJECT
public:
    TCountDownForm(Editor& Ed, const CountDownQuery& Query, QWidget* Parent = nullptr);
    ~TCountDownForm() override;
    CountDownQuery Choice() const;
    BeatTapper& Tapper() { return *tapper_; }

    QComboBox* SymbolNumComboBox;
    QComboBox* SymbolComboBox;
    QSpinBox* fscAdvTrackBarDropDown;
    QLabel* BeatLabel;
    QSpinBox* BeatAdvTrackBarDropDown;
    QSpinBox* TestBeatNumAdvTrackBarDropDown;
    QPushButton* TestPanel;
    QSpinBox* FirstBarDropDown;
    QPushButton* OKButton;
    QPushButton* CancelButton;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void showTapper();
    BeatTapper* tapper_;
};

// "Karaoke字幕整体布局方式": the lead-in rule and times, the margins and
// alignment of each row, applying (as often as wanted), stepping back
// through the applications, preview. Modeless, stays on top.
class TKalaOkStyleForm : public DialogForm {
    Q_OBJECT
public:
    TKalaOkStyleForm(Editor& Ed, std::unique_ptr<KaraokeLayoutSession> Session, QWidget* Parent = nullptr);
    ~TKalaOkStyleForm() override;
    KaraokeLayoutSession& Session() { return *session_; }

    QButtonGroup* ShowTimeRadioGroup;
    QSpinBox* ShowBarDropDown;
    QSpinBox* MaxBarDropDown;
    QSpinBox* FirstBarDropDown;
    QRadioButton* UpLineRadioButton;
    QRadioButton* DownLineRadioButton;
    QSpinBox* MarginLBarDropDown;
    QSpinBox* MarginRBarDropDown;
    QSpinBox* MarginVBarDropDown;
    QSpinBox* LineSpaceBarDropDown;
    QCheckBox* LockLineSpaceCheckBox;
    QButtonGroup* AlignmenTRadioGroup;
    QCheckBox* AutoMarginCheckBox;
    QPushButton* DisplayButton;
    QCheckBox* PlayThisCheckBox;
    QPushButton* AppllyButton;
    QToolButton* UndoButton;
    QToolButton* RedoButton;
    QPushButton* OkButton;
    QPushButton* CancelButton;

    // Record to controls, and controls to record (Sender: the control that changed).
    void SetKaLaOKStyle();
    void GetKaLaOKStyle(QObject* Sender);

protected:
    void closeEvent(QCloseEvent* Event) override;

private:
    void showState();
    // The shown row's anchor goes to the overlay marker; a point picked on
    // the video sets the shown row's margins and applies them.
    void marginChanged();
    void takePick();
    Editor& ed_;
    std::unique_ptr<KaraokeLayoutSession> session_;
    bool isSeting_ = true;
};
