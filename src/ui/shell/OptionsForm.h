// "选项": the options dialog. A tree of eight pages on the left, the page
// with its caption on the right, and the buttons "恢复默认参数", "确定",
// "取消" and "应用(&A)". The controls show OptionsModel's values and report
// every change to it; the model decides what is stored when. The three
// shortcut pages are grids with a drop-down for the modifiers and one for the
// key over the selected cell, and a box explaining the selected command.
#pragma once

#include "editor/ActionTable.h"
#include "shell/OptionsModel.h"
#include "shell/OptionsPages.h"
#include "ui/common/DialogFrame.h"

#include <QHash>
#include <QList>

#include <functional>
#include <memory>
#include <optional>

class Editor;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTableWidget;
class QTextEdit;
class QTreeWidget;

class TOptionsForm : public DialogForm {
    Q_OBJECT
public:
    // The dialog over the options of Ed, with the preview-video and
    // association services of the window.
    TOptionsForm(Editor& Ed, const OptionsServices& Services, QWidget* Parent = nullptr);
    ~TOptionsForm() override;

    OptionsModel& model() { return *model_; }
    // The player's two version texts shown on the film page.
    void SetPlayerVersion(const QString& Version, const QString& ExtVersion);
    // Shows page Index (0..7) by selecting its tree node.
    void SelectPage(int Index);
    int CurrentPage() const;

    void done(int Result) override;

    // Frame.
    QTreeWidget* OptionsTreeView;
    QLabel* CaptionPanel;
    QStackedWidget* PageControl;
    QPushButton* InitButton;
    QPushButton* OkButton;
    QPushButton* CancelButton;
    QPushButton* ApplyButton;
    // The table's controls reached by name (shell/OptionsPages: the others
    // are found by their object names).
    QCheckBox* AssociatedCheckBox[4] = {}; // SrtCheckBox, SsaCheckBox, AssCheckBox, LrcCheckBox
    QCheckBox* LrcBlankLineCheckBox = nullptr;
    QSpinBox* AutoCheckUpdateAdvTrackBarDropDown = nullptr;
    QComboBox* DefaultEncodeComboBox = nullptr;
    QComboBox* MenuComboBox = nullptr;
    QComboBox* ToolbarComboBox = nullptr;
    QCheckBox* SyncMenuCheckBox = nullptr;
    QComboBox* LineSpaceComboBox = nullptr;
    QPushButton* PreviewColorPanel = nullptr;
    QSpinBox* goSkipAdvTrackBarDropDown = nullptr;
    // "窗口风格"
    QGroupBox* MainRadioGroup;
    QGroupBox* SubRadioGroup;
    QComboBox* WindowStyleComboBox;
    // "主窗口字体"
    QPushButton* ViewFontPanel;
    QPushButton* EditFontPanel;
    // "预览视频及指定"
    QLabel* VersionLabel;
    QLabel* ExtVersionLabel;
    QLineEdit* PreviewEdit;
    QPushButton* PreviewButton;
    QPushButton* ReSetButton;
    QComboBox* PreviewPixelComboBox = nullptr;
    QComboBox* FpsComboBox;
    QPushButton* ReGetButton;
    QPushButton* ReSetDefButton;

    // One shortcut page.
    struct HotKeyPage {
        ActionList List;
        QTableWidget* Grid = nullptr;
        QComboBox* CtrlComboBox = nullptr;
        QComboBox* KeyComboBox = nullptr;
        QTextEdit* Explanation = nullptr;
    };
    HotKeyPage HotKeyPages[3]; // General, Editor, Movie

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void BuildTree();
    void BuildCaption();
    void BuildButtons();
    void ConnectFrame();
    // The pages of the options table, with what the table cannot say.
    QWidget* BuildTablePage(int Page, const char* Name);
    void BuildFields(int Group, QWidget* Parent, QGridLayout* Grid);
    QWidget* FieldControl(const OptionPageField& Field);
    QGridLayout* GridOf(const char* Name) const;
    void FindTableControls();
    QWidget* BuildFilePage();
    QWidget* BuildWindowPage();
    QWidget* BuildFontPage();
    QWidget* BuildMoviePage();
    void BuildPreviewControls(QGridLayout* Grid);
    void ConnectPreviewControls();
    QWidget* BuildTimePage();
    QWidget* BuildHotKeyPage(HotKeyPage& Page, ActionList List);
    QSpinBox* SpinBox(const char* Name, int Min, int Max, int Step, int* Value, OptionControl Control);
    QCheckBox* CheckBox(const char* Name, const char* Caption, bool* Value, OptionControl Control);
    QComboBox* ListBox(const char* Name, const QStringList& Items, int* Index, std::optional<OptionControl> Control);
    QPushButton* ColorPanel(const char* Name, const char* Hint, int* Value, OptionControl Control);
    QGroupBox* PelGroup(QWidget* Page, const char* Name, const char* Caption, QButtonGroup*& Group, int* Value,
                        OptionControl Control);
    QPushButton* FontPanel(QWidget* Parent, const char* Name, const char* Caption, const char* Hint,
                           FontSetting* Font, int* Back, OptionControl Control);

    // Shows the model's values and states.
    void ShowValues();
    void ShowState();
    void Changed(OptionControl Control);
    void PickFont(FontSetting& Font, OptionControl Control);
    void ApplyClick();
    void OkClick();
    void InitClick();
    // Shortcut pages.
    void FillGrid(HotKeyPage& Page);
    void FitColumns(HotKeyPage& Page);
    void ShowGridRow(HotKeyPage& Page, int Row);
    void PlaceDropDowns(HotKeyPage& Page);
    void ExplainRow(HotKeyPage& Page);
    void DropDownPicked(HotKeyPage& Page, int Column);
    // True when the resolution box holds a size the blank video may have;
    // else the box is shown with the focus, a beep sounds and the message
    // says why.
    bool CheckPreviewPixel();

    Editor& ed_;
    std::unique_ptr<OptionsModel> model_;
    // Each control's way of showing its value.
    QList<std::function<void()>> shows_;
    // The grid of each group of the table's pages.
    QHash<int, QGridLayout*> fieldGrids_;
    QButtonGroup* mainPelGroup_ = nullptr;
    QButtonGroup* subPelGroup_ = nullptr;
    bool showing_ = false;      // the controls are being filled by the program
    bool pixelChecking_ = false;
    bool closed_ = false;
};
