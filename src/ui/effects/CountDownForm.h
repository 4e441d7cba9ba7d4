// The karaoke count-down window; the command is commands/effects/KaraokeLayoutCommands.h.
#pragma once

#include "ui/common/DialogFrame.h"

class Editor;
class BeatTapper;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
struct CountDownQuery;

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
    QGroupBox* buildSymbolGroup();
    QGroupBox* buildBeatGroup();
    void showTapper();
    BeatTapper* tapper_;
};
