// The style editor window. It only gathers input; the logic is in
// commands/script/StyleEditor.h.
#pragma once

#include "commands/script/StyleEditor.h"
#include "commands/script/StylePreview.h"
#include "ui/common/ColorSwatch.h"
#include "ui/common/DialogFrame.h"
#include "ui/script/FontChoiceDialog.h"

#include <QPoint>

#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QDoubleSpinBox;
class QTimer;
class DialogHost;
class EntryPanes;

class TStyleEditForm : public DialogForm {
    Q_OBJECT
public:
    TStyleEditForm(Editor& Ed, QWidget* Parent = nullptr);
    ~TStyleEditForm() override;

    StyleEditController& Controller() { return *ctl_; }
    // The preview on the document and the film while the editor is open.
    StylePreview& Preview() { return *preview_; }
    // Fills the controls from the shown style.
    void SetStyles(const TStyle& Style);
    // Which part of the entry the shown style applies to (0 or 1).
    int StyleChangedIndex() const;
    // Opens the font dialog on the shown font (double click on the font group).
    void FontDialogOpen();
    // Shows the font dialog; false when cancelled. Tests replace it.
    std::function<bool(QWidget* Parent, StyleFontChoice& Font)> RunFontDialog;

    QGroupBox* FontStylesGroupBox;
    QComboBox* NameListComboBox;
    QLineEdit* StyleNameEdit;
    QPushButton* AddButton;
    QPushButton* DeleteButton;
    QPushButton* ReNameButton;
    QGroupBox* StyleChangedRadioGroup;
    QButtonGroup* StyleChangedRadioButtons;
    // 1 while the program sets the radio group: its click is ignored then.
    int StyleChangedRadioTag = 0;
    QGroupBox* FonTGroupBox;
    QComboBox* FontNameComboBox;
    QCheckBox* UseEnFontNameCheckBox;
    QComboBox* FontsizeComboBox;
    QComboBox* CharsetComboBox;
    QCheckBox* BoldCheckBox;
    QCheckBox* ItalicCheckBox;
    QCheckBox* UnderlineCheckBox;
    QCheckBox* StrikeOuTCheckBox;
    QGroupBox* SideBoxGroupBox;
    QLineEdit* OutlineWidthEdit;
    QLineEdit* ShadowEdit;
    QLineEdit* SpacingEdit;
    QComboBox* BorderStyleComboBox;
    QLineEdit* ScaleXEdit;
    QLineEdit* ScaleYEdit;
    QSpinBox* AlphaLevel;
    QSpinBox* PrimaryAlpha;
    QSpinBox* SecondaryAlpha;
    QSpinBox* OutlineAlpha;
    QSpinBox* ShadowAlpha;
    ColorSwatch* PrimaryColourPanel;
    ColorSwatch* SecondaryColourPanel;
    QLabel* OutlineColorLabel;
    ColorSwatch* OutlineColorPanel;
    QLabel* BackColourLabel;
    ColorSwatch* BackColourPanel;
    QGroupBox* SideGroupBox;
    QLineEdit* MarginLEdit;
    QLineEdit* MarginREdit;
    QLineEdit* MarginVEdit;
    QDoubleSpinBox* AngleEdit;
    QCheckBox* AutoMarginCheckBox;
    QGroupBox* AlignmentGroupBox;
    QButtonGroup* AlignmenTRadioGroup;
    QGroupBox* UserStyleGroupBox;
    QComboBox* UserStyleComboBox;
    QPushButton* SaveUserButton;
    QPushButton* DeleteUserButton;
    QPushButton* UseButton;
    QCheckBox* PlaythisCheckBox;
    QPushButton* DisplayButton;
    QPushButton* UndoButton;
    QPushButton* RedoButton;
    QPushButton* AppllyButton;
    QPushButton* OkButton;
    QPushButton* CancelButton;

Q_SIGNALS:
    // The user chose a style in the name list (after it is shown).
    void NameListComboBoxSelected(int Index, const QString& Name);

public Q_SLOTS:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;

private:
    QGroupBox* buildStylesGroup();
    QGroupBox* buildFontGroup();
    QGroupBox* buildDecorationGroup();
    QGroupBox* buildPositionGroup();
    QGroupBox* buildLibraryGroup();
    QHBoxLayout* buildButtonRow();
    void setLaidOutTabOrder();
    void installInputFilters();
    void connectValueFields();
    void connectStyleCommands();
    void connectNaming();
    // The user style library's buttons.
    void connectLibrary();
    // The controller, the undo stacks, the player and the video overlay.
    void connectLogic();
    void refresh();
    void refreshButtons();
    // A player window is open (not one being closed).
    bool playerShown() const;
    // A player came or went: the pick option shows with it.
    void playerChanged();
    // The shown style's anchor point to the video overlay.
    void showAnchor();
    // A point picked on the video becomes the margins when the option
    // shows and is checked.
    void takePick();
    void edited();
    void syncUserStyles(const QString& Select);
    void pickColor(ColorSwatch* Panel);
    void beginNaming(bool IsNew);
    void endNaming();
    void nameConfirmed();
    bool dragFrom(QMouseEvent* Event);

    Editor& ed_;
    std::unique_ptr<StylePreview> preview_;
    std::unique_ptr<StyleEditController> ctl_;
    bool filling_ = false;
    // The user changed the angle since the style was shown.
    bool angleTouched_ = false;
    static constexpr int kAngleLimit = 999999;
    static constexpr const char* kStylesCaption = " 风格样式[Styles] ";
    static constexpr const char* kAppliesCaption = " 样式名应用于 ";
    static constexpr const char* kUnusedCaption = " 样式名未被使用,按“应用修改”可暂借本条字幕以下部分预览效果 ";
    bool editing_ = false;
    bool naming_ = false;
    bool isNew_ = false;
    QPoint dragStart_;
    bool dragArmed_ = false;
};

// Opens the style editor over Host's window as its one tool window. While
// it is open the text pane of Panes is read-only and the list does not
// follow the film.
void OpenStyleEditor(Editor& Ed, DialogHost& Host, EntryPanes& Panes);
