// What the File-menu and clipboard commands ask of the main window: the open
// and save dialogs with their encoding row, the clipboard, the source view,
// and the state of the dialogue-line box. The window's file-command part
// implements it; a window-less editor has none (dialogs cancel, the
// clipboard is empty, nothing is shown).
#pragma once

#include "core/FileProperties.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The three ways the open dialog is shown. Only the encoding mode shows the
// row that chooses the ANSI code page of the file to open.
enum class OpenDialogMode { Encoding, SingleFile, MultiFile };

// What the open dialog shows and returns.
struct OpenDialogQuery {
    QString Title;
    // Pairs of description and masks, all joined by "|":
    // "SRT 字幕文件|*.srt|所有文件|*.*".
    QString Filter;
    OpenDialogMode Mode = OpenDialogMode::Encoding;
    // Out: the chosen file (the first one in the multi-file mode) and all of them.
    QString FileName;
    QStringList Files;
    // Out, encoding mode: the code page chosen or detected in the row, and
    // the file it was chosen for (the file last selected in the dialog).
    int SelecteCodePage = 0;
    QString SelectFileName;
};

class FileCommandHost {
public:
    virtual ~FileCommandHost() = default;

    // The save dialog titled Title with the choice of kind and encoding:
    // FileName holds the suggested name (empty: the document's name without
    // its extension) and returns the chosen file, Props the kind and
    // encoding chosen (the code page stays). False when cancelled.
    virtual bool SaveDialogInit(const QString& Title, TFileProperties& Props, QString& FileName) { return false; }
    // The open dialog; false when cancelled.
    virtual bool OpenDialogExecute(OpenDialogQuery& Query) { return false; }
    // The next open dialog starts in the folder of FileName with its name.
    virtual void SetOpenDialogFile(const QString& FileName) {}

    // The clipboard under the program's own format: put Bytes there as its
    // only content; read them back; whether it holds them now.
    virtual bool SetClipboardPayload(const QByteArray& Bytes) { return false; }
    virtual bool ClipboardPayload(QByteArray& Bytes) { return false; }
    virtual bool ClipboardHasPayload() const { return false; }

    // Shows FileName (the working copy as it would be written) read-only in a
    // window of its own titled Caption; the main window stays usable.
    virtual void ShowSourceView(const QString& Caption, const QString& FileName) {}
};
