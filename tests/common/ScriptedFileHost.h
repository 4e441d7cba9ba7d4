// A window stand-in for the file and clipboard commands: the open and save
// dialogs answer from what the test queued, the clipboard is a byte array,
// the time dialog and the source view are recorded.
#pragma once

#include "common/ScriptedHost.h"
#include "editor/FileCommandHost.h"
#include "editor/ShellHost.h"

#include <QFile>
#include <QList>

#include <functional>

namespace testsupport {

class ScriptedFileHost : public ScriptedHost, public ShellHost, public FileCommandHost {
public:
    // ---- EditorHost ----
    bool AddTimeDialog(AddTimeQuery& Query) override
    {
        ++AddTimeDialogs;
        LastAddTime = Query;
        if (!AddTimeAnswer)
            return false;
        return AddTimeAnswer(Query);
    }
    bool PlayMediaFile(const QString& FileName) override
    {
        PlayedMedia << FileName;
        return true;
    }

    // ---- dialogs ----
    // Each open dialog takes the next queued answer (cancelled when none):
    // the chosen file, and the file and code page of the encoding row.
    struct OpenAnswer {
        QString FileName;
        QString SelectFileName;
        int SelecteCodePage = 0;
    };
    QList<OpenAnswer> OpenAnswers;
    QList<OpenDialogQuery> OpenQueries;
    bool OpenDialogExecute(OpenDialogQuery& Query) override
    {
        OpenQueries << Query;
        if (OpenAnswers.isEmpty())
            return false;
        const OpenAnswer a = OpenAnswers.takeFirst();
        Query.FileName = a.FileName;
        Query.Files = {a.FileName};
        Query.SelectFileName = a.SelectFileName;
        Query.SelecteCodePage = a.SelecteCodePage;
        return !a.FileName.isEmpty();
    }
    QString NextOpenDialogFile;
    void SetOpenDialogFile(const QString& FileName) override { NextOpenDialogFile = FileName; }

    // The save dialog: SaveAsName ('' cancels); SaveAsKind, when set, is
    // the kind chosen (the encoding stays as given).
    QString SaveAsName;
    int SaveAsKind = 0;
    QStringList SaveTitles;
    bool SaveDialogInit(const QString& Title, TFileProperties& Props, QString& FileName) override
    {
        SaveTitles << Title;
        if (SaveAsKind != 0) {
            Props.Subtitles = SubtitleKind(SaveAsKind);
            Props = GetFileProperties(TFilePropertieName::Subtitles, Props);
        }
        FileName = SaveAsName;
        return !SaveAsName.isEmpty();
    }

    // ---- clipboard ----
    QByteArray Clipboard;
    bool ClipboardHolds = false;
    bool ClipboardRefuses = false;
    bool SetClipboardPayload(const QByteArray& Bytes) override
    {
        if (ClipboardRefuses)
            return false;
        Clipboard = Bytes;
        ClipboardHolds = true;
        return true;
    }
    bool ClipboardPayload(QByteArray& Bytes) override
    {
        if (!ClipboardHolds)
            return false;
        Bytes = Clipboard;
        return true;
    }
    bool ClipboardHasPayload() const override { return ClipboardHolds; }

    // ---- the rest ----
    QStringList SourceViews; // caption + "|" + file
    QStringList SourceTexts; // the file's text as the view read it
    void ShowSourceView(const QString& Caption, const QString& FileName) override
    {
        SourceViews << Caption + u'|' + FileName;
        QFile file(FileName);
        SourceTexts << (file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString());
    }

    // ---- ShellHost ----
    // Text typed into the entry editor that has not reached its entry.
    bool TypingWaits = false;
    bool EntryEditorModified() const override { return TypingWaits; }

    int AddTimeDialogs = 0;
    AddTimeQuery LastAddTime;
    std::function<bool(AddTimeQuery&)> AddTimeAnswer;
    QStringList PlayedMedia;
};

} // namespace testsupport
