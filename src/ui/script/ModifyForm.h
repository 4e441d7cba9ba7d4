// The override-code editor ("风格覆盖代码编辑器"): a tool window beside the
// film that edits the override codes of the text selected in the entry
// editor, of the selected entries (Chinese part, foreign part, whole entry)
// or scales and moves the selected lines. Its panels (TagEditorPanels.h,
// TagPropertyPanel.h) only gather values; the loading, the modes and the
// applies are commands/effects/TagEditorSession.h, the prefix is built by
// effects/TagEditorModel.h.
#pragma once

#include "commands/effects/TagEditorSession.h"
#include "commands/script/StyleEditor.h"
#include "ui/common/DialogFrame.h"
#include "ui/script/TagEditorPanels.h"
#include "ui/script/TagPropertyPanel.h"

#include <QPointer>

#include <functional>

class QTextEdit;
class QWidget;
class DialogHost;
class Editor;
class TagControlWatch;

class TModifyForm : public DialogForm {
    Q_OBJECT
public:
    using Mode = TagEditorSession::Mode;

    TModifyForm(Editor& Ed, QTextEdit* EntryEditor, QWidget* Parent = nullptr);
    ~TModifyForm() override;

    // Loads the dialog from the entry editor's selection or the selected
    // entries (the range kept), as the command does whenever they change.
    void Reload();
    // The range of the whole-entry mode: 0 Chinese, 1 foreign, 2 whole, 3
    // scale and move.
    void SetRange(int Index);
    Mode CurrentMode() const { return session_.CurrentMode(); }
    // Tag-code mode: edits a code of its own (Code) titled Title; OK hands
    // it back in Result. DefaultCode is what "恢复默认风格" puts in.
    void SetTagCodeMode(const QString& Title, const QString& Code, const QString& DefaultCode);
    QString Result;
    // The karaoke count-down lines, selected by their command: they stay the
    // selection while the dialog is open; a click elsewhere in the list
    // makes the nearest of them current.
    void SetCountDownMode();
    // SelectedList := the selected entries; only the current entry (and its
    // 3D partner) stays selected. The former selection count.
    int SaveSelected();
    // SelectedList selected again; with ItemIndexInSel a current entry not
    // among them moves to the nearest one.
    void LoadSelected(bool ItemIndexInSel);

    // The fields a test or the command reads.
    const TagEditorModel& Model() const { return session_.Model; }
    TagEditorSession& Session() { return session_; }
    TagEditorValues Values() const;
    // Rebuilds the prefix from the controls.
    void SetCmdStr();
    // Fills every property control from the look of Code on the current entry.
    void SetSubTitleView(const QString& Code);
    // Binds the slider to the control named Control (its focus-in does so).
    void TrackBarApplly(QWidget* Control);
    QWidget* BoundControl() const { return d_MPCPanel->BoundControl(); }
    // Applies the code now (the Apply button).
    void Applly();
    // With "在文本编辑框中自动选择…" checked, the entry editor's selection
    // takes in the codes that belong to it (run after each mouse selection).
    void AutoSelCheckBoxClick();
    // The font dialog on the font controls (a double click on the font group).
    void FontDialogOpen();
    // Shows the font dialog; false when cancelled. Tests replace it.
    std::function<bool(QWidget* Parent, StyleFontChoice& Font)> RunFontDialog;

    // The panels, top to bottom; the form shows those of its mode.
    TagMovePanel* a_MovingPanel;
    TagPropertyPanel* b_ParPanel;
    TagTransformPanel* c_AutoSelPanel;
    TagSliderPanel* d_MPCPanel;
    TagRangePanel* e_RanPanel;
    TagCodePanel* f_CodePanel;
    TagButtonsPanel* g_ButtonsPanel;

Q_SIGNALS:
    // Tag-code mode: Apply or OK handed back Code.
    void CodeApplied(const QString& Code);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;

private:
    void buildPanels();
    void connectEditor();
    void connectPanels();
    void connectButtons();
    void askEnglishFontName(bool Checked);

    void showMode(Mode M);
    void loadTextSelection();
    void loadTransform();
    void loadScaleMove();
    void loadWholeEntries();
    void fill(const TagEditorValues& V);
    QString editorText() const;
    void refreshButtons();
    void styleEdited();
    void pressApply();
    void sliderMoved(int Position);
    void pickTaken();
    void posChanged();
    void positionEdited();
    void applyNow();
    TagEditorSession::ApplyInput applyInput() const;
    TextSelection editorSelection() const;
    void selectInEditor(TextSelection Sel);
    void documentChanged();
    void display();
    // While the film shows: another current entry or selection is previewed
    // again, once the list's change is done.
    void queuePreviewFollow();
    void moveSelCode(bool Back);
    void toggleTransform();
    void transformEditing(bool On);
    void saveDefaultStyle();
    void followCountDown();
    void resetDefaultStyle();

    Editor& ed_;
    TagEditorSession session_;
    QPointer<QTextEdit> editor_;
    QPointer<QObject> editorViewport_;
    TagControlWatch* watch_;
    QString defaultCode_;
    int lastIndex_ = -1;
    bool loading_ = false;
    bool editorGone_ = false;
    bool posChangedByUser_ = false;
    // A change of the document outside the editor's own applies (an undo)
    // reloads it once the change is done.
    bool applying_ = false;
    bool reloadPending_ = false;
    // Count-down mode: the selection count the lines were kept with.
    int countDownCount_ = 0;
    bool followPending_ = false;
    bool previewFollowPending_ = false;
    TSinglePoint defPos_;
};
