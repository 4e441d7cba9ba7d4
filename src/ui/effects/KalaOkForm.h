// The karaoke timing recorder (also the play-line calibration window). It
// only gathers input; the logic is commands/effects/KaraokeRecorder.h.
#pragma once

#include "ui/common/DialogFrame.h"

#include <memory>

class Editor;
class KaraokeRecorder;
class QAction;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;
class QVBoxLayout;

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
    void buildTextRows(QVBoxLayout* Main);
    void buildActions();
    void connectActions();
    QToolButton* actionButton(const char* Name, const QString& Action);
    void buildJumpGroups(QVBoxLayout* Main);
    QGroupBox* buildWorkGroup();
    void loadRecorder();
    void connectRecorder();
    void showKind();
    void showAdjustments();
    void followTimePanel();
    void followUndo();

    Editor& ed_;
    std::unique_ptr<KaraokeRecorder> recorder_;
    QList<QAction*> actions_;
    bool shown_ = false;
};
