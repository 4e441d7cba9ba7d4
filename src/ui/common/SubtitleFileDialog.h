// The open and save dialogs: Qt file dialogs (not the desktop's own, so that
// they can be extended) with one more row under the file-type box. In the
// save dialog the row chooses the encoding of the file; in the open dialog
// (encoding mode) it shows the encoding of the selected file, or lets the
// user choose the ANSI code page it is read in, and a preview pane shows the
// file's beginning decoded that way.
#pragma once

#include "core/FileProperties.h"
#include "editor/FileCommandHost.h"
#include "commands/file/FileDialogChoices.h"

#include <QFileDialog>

class QComboBox;
class QLabel;
class QPlainTextEdit;

class OpenFileDialog : public QFileDialog {
    Q_OBJECT
public:
    // Query: title, filter and mode. CodePageList: the code pages offered
    // (display name, TAB, "$" and four hex digits). Preview: add the preview
    // pane (encoding mode only). CheckCount and OpenFileList serve the
    // detection of the selected file.
    OpenFileDialog(QWidget* Parent, const OpenDialogQuery& Query, const QStringList& CodePageList, bool Preview,
                    int CheckCount, const QStringList& OpenFileList);

    bool EncodingMode() const { return encodingMode_; }

    // The row: its panel with the label, and the list of code pages.
    QWidget* ExtAdvPanel = nullptr;
    QLabel* ExtLabel = nullptr;
    QComboBox* ExtComboBox = nullptr;
    // The decoded beginning of the selected file; nullptr without preview.
    QPlainTextEdit* PreviewPane = nullptr;

    // The code page chosen or detected (the ANSI code page at first), and
    // the file it was chosen for.
    int SelecteCodePage = 0;
    QString OpenDialogSelectFileName;

    // A file was selected: it is detected, the row shows its encoding (a
    // Unicode file) or the list its code page (an ANSI file), or hides (a
    // media, missing or unreadable file); the preview follows.
    void FileSelectionChanged(const QString& FileName);
    // A code page was chosen in the list: the preview is decoded again.
    void ExtComboBoxSelect();

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void refreshPreview();

    bool encodingMode_ = false;
    int checkCount_ = 0;
    QStringList openFileList_;
    TextEncoding encoding_ = TextEncoding::Ansi;
    bool shown_ = false;
};

class SaveFileDialog : public QFileDialog {
    Q_OBJECT
public:
    // Setup: what MakeSaveDialogSetup made of the file's properties Props.
    SaveFileDialog(QWidget* Parent, const SaveDialogSetup& Setup, const TFileProperties& Props,
                    const QString& InitialDir);

    QWidget* ExtAdvPanel = nullptr;
    QLabel* ExtLabel = nullptr;
    QComboBox* ExtComboBox = nullptr;

    // The properties the encoding list edits.
    TFileProperties SaveFileProperties;

    // The chosen file (with the chosen kind's extension when typed without
    // one), the one the dialog shows when cancelled.
    QString ChosenFileName() const;
    // The chosen kind and encoding.
    TFileProperties ChosenProperties() const;

    void accept() override;

private:
    int filterIndex() const;

    SaveDialogSetup setup_;
};

// Adds a row (Panel holding the label, and List) under the file-type box of a
// Qt file dialog; false when the dialog's layout is not the expected grid.
bool AddDialogRow(QFileDialog* Dialog, QWidget* Panel, QWidget* List);
