// The window's side of the file commands: the open and save dialogs with
// their encoding row (and what they remember between uses), the clipboard
// under the program's own format, the source view, files dropped on the
// window (and the refusal of every drag while a command's work lets events
// in), and the recent-file items of the File menu, of the pop-up menu and of
// the tool bar button that pops it up.
#pragma once

#include "editor/FileCommandHost.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QDialog;
class QAction;
class QMenu;
class QToolButton;
class QWidget;
class TMainForm;
#include "ui/shell/SourceViewForm.h"

class FileCommandsUi : public QObject, public FileCommandHost {
    Q_OBJECT
public:
    explicit FileCommandsUi(TMainForm& Form);
    ~FileCommandsUi() override;

    bool SaveDialogInit(const QString& Title, TFileProperties& Props, QString& FileName) override;
    bool OpenDialogExecute(OpenDialogQuery& Query) override;
    void SetOpenDialogFile(const QString& FileName) override;
    bool SetClipboardPayload(const QByteArray& Bytes) override;
    bool ClipboardPayload(QByteArray& Bytes) override;
    bool ClipboardHasPayload() const override { return clipboardHasPayload_; }
    void ShowSourceView(const QString& Caption, const QString& FileName) override;

    // The folder the dialogs start in, updated after each use.
    QString OpenDialogInitStr;
    // The open dialog's code page and the file it was chosen for.
    int SelecteCodePage = 0;
    QString OpenDialogSelectFileName;

    // Runs a dialog modally and returns its result; tests replace it.
    std::function<int(QDialog& Dialog)> RunDialog;
    // Colors the override codes of the source view (the editor pane's
    // coloring); tests may replace it.
    SourceViewForm::Coloring SourceColoring;

    QMenu* ReOpenAdvPopupMenu = nullptr;
    QToolButton* ReOpenSpeedButton = nullptr;
    // The open source view, if any.
    SourceViewForm* SourceView() const { return sourceView_; }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void buildRecentFiles();
    // Opens the recent file of Item, an item of Menu (either recent-file list).
    void reopenItem(QMenu* Menu, QAction* Item);
    void connectMenus();
    QWidget* dialogParent() const;
    int run(QDialog& Dialog);
    void SetOpenFileItem();
    void updateClipboardState();

    TMainForm& form_;
    QString nextOpenFile_; // name and folder of the next open dialog
    bool clipboardHasPayload_ = false;
    QPointer<SourceViewForm> sourceView_;
};

// Wires the file commands into the main window; the window owns the result.
FileCommandsUi* InstallFileCommandsUi(TMainForm& Form);
