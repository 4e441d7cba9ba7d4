// The script head dialog, the template dialog and the attachments dialog.
// They only gather input and show state; the commands (commands/script/ScriptEditCommand.h,
// commands/script/TemplateCommands.h, commands/script/AnnexCommands.h) do the work.
#pragma once

#include "commands/script/AnnexCommands.h"
#include "commands/script/ScriptEditCommand.h"
#include "commands/script/TemplateCommands.h"
#include "editor/ScriptToolHost.h"
#include "ui/common/DialogFrame.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class DialogFieldsPanel;
class DialogHost;
class Editor;
class EntryPanes;
class WindowCommands;

class TScriptEdiTForm : public DialogForm {
    Q_OBJECT
public:
    TScriptEdiTForm(QWidget* Parent, Editor& Ed);
    // Shows the form as the main window's tool window (through Host; modal
    // without one) and waits for OK or Cancel; true after OK.
    static bool Execute(QWidget* Parent, Editor& Ed, ScriptEditParams& Params, const QString& Caption,
                        DialogHost* Host = nullptr);

    QLineEdit* TitleEdit;
    QLineEdit* ScripTEdit;
    QLineEdit* TransEdit;
    QLineEdit* TimingEdit;
    QLineEdit* EditingEdit;
    QLineEdit* SynchPoinTEdit;
    QLineEdit* ScriptUpdatedEdit;
    QLineEdit* UpdateDetailsEdit;
    QComboBox* MeasurePixelComboBox;
    QPushButton* GetResButton;
    QCheckBox* DefaultCheckBox;
    QComboBox* WrapStyleComboBox;
    QComboBox* CollisionsComboBox;
    QCheckBox* ScaledCheckBox;
    QPushButton* OkButton;
    QPushButton* CancelButton;
    QString SourceFn;

    void CheckDefault();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void GetResButtonClick();
    void DefaultCheckBoxClick();
    void OkButtonClick();
    // The resolution box was left for To: a size below the smallest is
    // refused with a message and the focus back in the box.
    void MeasurePixelComboBoxExit(const QWidget* To);
    Editor& ed_;
    bool exitChecking_ = false;
};

class TSaveTemplateForm : public DialogForm {
    Q_OBJECT
public:
    TSaveTemplateForm(QWidget* Parent, TemplateDialogState& State);
    static bool Execute(QWidget* Parent, TemplateDialogState& State);

    QComboBox* CnStyleComboBox;
    QComboBox* EnStyleComboBox;
    QCheckBox* DelScriptCheckBox;
    QComboBox* CnLayerComboBox;
    QComboBox* EnLayerComboBox;
    QLabel* TitlePanel;
    QPlainTextEdit* TemplateRichEdit;
    QPushButton* OkButton;
    QPushButton* CancelButton;

    void Modifyed();

private:
    TemplateDialogState& state_;
};

class TAnnexForm : public DialogForm {
    Q_OBJECT
public:
    TAnnexForm(QWidget* Parent, Editor& Ed, AnnexSession& Session);

    QPushButton* FontsButton;
    QPushButton* GraphicsButton;
    QPushButton* ExtractButton;
    QPushButton* DeleteButton;
    QPushButton* CloseButton;
    QTableWidget* AnnexStringGrid;
    QCheckBox* BatchCheckBox;

    // Refills the grid from the document's list and selects its first row.
    void AnnexChanged();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // 提取 and 删除 act on the selected attachment: usable while one is.
    void selectionChanged();
    int selectedRow() const;
    void layoutColumns();
    Editor& ed_;
    AnnexSession& session_;
    QWidget* gridViewport_ = nullptr;
};

// The script commands' dialogs over Parent, for Ed's commands.
class ScriptToolWindows : public ScriptToolHost {
public:
    // Panes: the entry editor the override-code and style editors work on;
    // Commands and Fields: the window's commands and its dialogue-field
    // panel, which the field search and the effect dialog use.
    ScriptToolWindows(QWidget* Parent, Editor& Ed, DialogHost* Host = nullptr, EntryPanes* Panes = nullptr,
                      WindowCommands* Commands = nullptr, DialogFieldsPanel* Fields = nullptr)
        : parent_(Parent), ed_(Ed), host_(Host), panes_(Panes), commands_(Commands), fields_(Fields)
    {
    }
    bool ScriptEditDialog(ScriptEditParams& Params, const QString& Caption, bool SetDefaults) override;
    bool TemplateDialog(TemplateDialogState& State) override;
    QString OpenTemplateFile(const QString& Title, const QString& Filter) override;
    QString SaveTemplateFile(const QString& Title, const QString& Filter) override;
    void AnnexDialog(AnnexSession& Session) override;
    QString ChooseStyleFile(bool Save) override;
    void TagEditorWindow(ActionId Sender) override;
    void StyleEditWindow() override;
    void SearchScriptDialog() override;
    void EffectDialog() override;
    void TagCodeWindow(const QString& Title, const QString& Code, const QString& DefaultCode,
                       const std::function<void(const QString&)>& Applied) override;

private:
    QWidget* parent_;
    Editor& ed_;
    DialogHost* host_;
    EntryPanes* panes_;
    WindowCommands* commands_;
    DialogFieldsPanel* fields_;
};
