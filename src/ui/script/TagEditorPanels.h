// The override-code editor's smaller panels, top to bottom: scale and move
// (a_MovingPanel), the transform (c_AutoSelPanel), the direct-adjust slider
// (d_MPCPanel), the range (e_RanPanel), the code (f_CodePanel) and the
// buttons (g_ButtonsPanel). Each builds its controls and keeps the ties
// among them; what an input means is the form's.
#pragma once

#include "effects/LineScaleMove.h"
#include "effects/TagEditorSlider.h"
#include "script/TransformTags.h"

#include <QPointer>
#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class TagControlWatch;

// Scales and moves the selected lines as a whole.
class TagMovePanel : public QWidget {
    Q_OBJECT
public:
    TagMovePanel(QWidget* Parent, TagControlWatch& Watch);
    // 100 %, 100 %, 0 and 0 again.
    void Reset();
    // A drag on the film from Down to Up: its distance, a locked axis 0.
    void TakeDrag(QPoint Down, QPoint Up);
    LineScaleMoveTexts Texts() const;

    QLineEdit* XScaleEdit;
    QLineEdit* YScaleEdit;
    QCheckBox* LockCheckBox;
    QLineEdit* XMoveEdit;
    QLineEdit* YMoveEdit;
    QCheckBox* XLockCheckBox;
    QCheckBox* YLockCheckBox;

Q_SIGNALS:
    // The user changed a percent or a distance.
    void Edited();
};

// Transform editing: its switch, its times and the code buttons.
class TagTransformPanel : public QWidget {
    Q_OBJECT
public:
    TagTransformPanel(QWidget* Parent, TagControlWatch& Watch);
    // The times and acceleration typed (an acceleration that is no number is 1).
    TtCmdParam Times() const;
    // Shows the times of the transform P, and whether the button takes it
    // apart or makes one.
    void ShowTransform(const TtCmdParam& P);

    QCheckBox* tCmdCheckBox;
    QGroupBox* TransformGroupBox;
    QSpinBox* Time1AdvTrackBarDropDown;
    QSpinBox* Time2AdvTrackBarDropDown;
    QLineEdit* AccSpeedEdit;
    QPushButton* tCmdButton;
    QPushButton* ForwardButton;
    QPushButton* DelSelButton;
    QPushButton* BackButton;

Q_SIGNALS:
    // The user changed a time or the acceleration.
    void Edited();
};

// The slider that drives whichever number control was entered last.
class TagSliderPanel : public QWidget {
    Q_OBJECT
public:
    explicit TagSliderPanel(QWidget* Parent);
    // Drives Control with the range of Slider from now on.
    void Bind(QWidget* Control, const TagEditorSlider& Slider);
    QWidget* BoundControl() const { return control_; }
    // Moves to the bound control's value without writing it back (a typed
    // 3.3 stays 3.3 on a slider of half steps).
    void Follow();
    // Writes Position into the bound control.
    void WriteBound(int Position);

    QLabel* PositionPanel;
    QSlider* AppllyAdvTrackBar;

Q_SIGNALS:
    // Moved by the user, not by Bind or Follow.
    void Moved(int Position);
    void Released();

private:
    void refreshTitle();

    QPointer<QWidget> control_;
    TagEditorSlider slider_;
    QString paraName_;
    bool following_ = false;
};

// What the code applies to: the selected text of the entry, or the range of
// the selected entries.
class TagRangePanel : public QWidget {
    Q_OBJECT
public:
    explicit TagRangePanel(QWidget* Parent);
    // The selected text without codes; not Valid: it cannot take codes.
    void ShowSelection(const QString& Label, bool Valid);
    // Range Index checked (0 Chinese, 1 foreign, 2 whole, 3 scale and move).
    void CheckRange(int Index);

    QGroupBox* SelGroupBox;
    QLabel* SelTexTLabel;
    QLabel* ErrLabel;
    QCheckBox* AutoSelCheckBox;
    QGroupBox* SetRadioGroup;
    QButtonGroup* SetRadioButtons;
};

// The prefix and suffix codes and the player's default style.
class TagCodePanel : public QWidget {
    Q_OBJECT
public:
    explicit TagCodePanel(QWidget* Parent);
    // Transform editing shows only the code after the transform.
    void SetTransformEditing(bool On);

    QGroupBox* CodeGroupBox;
    QLabel* PrefixLabel;
    QLabel* SuffixLabel;
    QLineEdit* PrefixEdit;
    QLineEdit* SuffixEdit;
    QPushButton* SaveUserButton;
    QPushButton* ReSetButton;

Q_SIGNALS:
    // The user typed in a code.
    void Edited();
};

// Preview, undo and redo, apply, OK and cancel.
class TagButtonsPanel : public QWidget {
    Q_OBJECT
public:
    explicit TagButtonsPanel(QWidget* Parent);

    QPushButton* DisplayButton;
    QGroupBox* PlayThisBox;
    QButtonGroup* PlayThisRadioGroup;
    QPushButton* UndoButton;
    QPushButton* RedoButton;
    QPushButton* DefaultButton;
    QPushButton* AppllyButton;
    QPushButton* OkButton;
    QPushButton* CancelButton;
};
