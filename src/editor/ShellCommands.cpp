#include "editor/ShellCommands.h"

#include "core/EditLock.h"
#include "core/FileRoutines.h"
#include "core/MsgBox.h"
#include "core/TextItems.h"
#include "formats/FileDetect.h"
#include "script/DialogFields.h"
#include "script/ScriptHead.h"
#include "editor/Editor.h"
#include "editor/FileCommands.h"
#include "editor/RecentFiles.h"
#include "editor/ShellHost.h"

#include <QFile>
#include <QFileInfo>

QString WindowCaption(const QString& FileName)
{
    return FileName + QStringLiteral(" - Lumetra ") + GetBuildInfo().Version;
}

bool SaveEnabled(Editor& Ed)
{
    Ed.Actions.Update(QStringLiteral("Action_Save"));
    const Action* save = Ed.Actions.Find(QStringLiteral("Action_Save"));
    return save && save->Enabled;
}

ShellHost* ShellHostOf(const Editor& Ed)
{
    return dynamic_cast<ShellHost*>(&Ed.Host());
}

QString NewDocumentBaseName()
{
    return InterfaceText(QStringLiteral("新字幕文件"));
}

bool IsNewDocument(const Editor& Ed)
{
    return QFileInfo(Ed.Doc.SourceFileName).completeBaseName() == NewDocumentBaseName();
}

int NewFile(Editor& Ed, const QString& MsgBoxCaption, const TFileProperties& NewFileProperties)
{
    Document& doc = Ed.Doc;
    Ed.Action_LeftAlignChecked = false;
    int answer = IDNO;
    if (SaveEnabled(Ed)) {
        answer = MsgBox(Ed.Host().MessageOwner(), MsgBoxCaption, MB_YESNOCANCEL | MB_ICONQUESTION,
                        QStringLiteral("当前正在编辑的文件 \"") + ShortenPath(doc.SourceFileName) +
                            QStringLiteral("\" 已被改变，要保存吗？"),
                        IDYES);
        if (answer == IDCANCEL)
            return IDCANCEL;
        // A save the user asked for that did not happen keeps the document.
        if (answer == IDYES && !SaveModifyFile(Ed, true))
            return IDCANCEL;
    }
    if (!doc.ModifyFileName.isEmpty())
        QFile::remove(doc.ModifyFileName);

    doc.Selection.BrowBoxBeginUpdate();
    doc.SetAnnexList({});
    doc.SetFontsList({});
    doc.SetGraphicsList({});
    doc.SetLrcIDtagsList({});
    Ed.Action_LeftAlignChecked = false;
    Ed.Action_MergeDialogChecked = false;
    Q_EMIT Ed.FirstPageRequested();
    doc.ClearEntries();
    doc.SetScriptHeadList({});
    doc.SearchList.clear();
    Action_HardCrExecute(Ed);
    doc.SubTitleFileProperties = NewFileProperties;

    // The file the document came from is no longer edited here.
    const QString oldFile = doc.SourceFileName;
    doc.SourceFileName = NewDocumentBaseName() + GetStrItem(NewFileProperties.ExtName, QStringLiteral("*"), 1);
    if (!oldFile.isEmpty() && oldFile != doc.SourceFileName)
        UnregisterOpenedFile(oldFile);
    doc.ModifyFileName = Ed.ModifyName(doc.SourceFileName);
    Ed.Caption = WindowCaption(NewDocumentBaseName());
    Ed.Actions.Execute(QStringLiteral("Action_ThisSubtext"));

    const int kind = NewFileProperties.Subtitles;
    TScriptHead scriptHead = GetDefaultScriptHead(kind == 2 ? kSsaScriptType : kAssScriptType, kind,
                                                  Ed.Settings.DefaultPlayResX, Ed.Settings.DefaultPlayResY);
    // The default style is made for 384 x 288; it is scaled to the head's
    // resolution by the style services.
    if (Ed.ScriptServices.ScaleStyle && (scriptHead.PlayResX != 384 || scriptHead.PlayResY != 288)) {
        TStyle base = scriptHead.Style;
        base.PlayResX = 384;
        base.PlayResY = 288;
        scriptHead.Style = Ed.ScriptServices.ScaleStyle(doc, base, scriptHead.PlayResX, scriptHead.PlayResY);
    }
    QStringList head;
    CreateScriptHead(head, scriptHead, HeadComments{doc.MusicBeat, doc.ManualBilingual});
    doc.SetScriptHeadList(head);
    doc.InsertNullRow(0, -1, QString(), false, DefaultScriptDialog(doc));
    doc.Selection.BrowBoxEndUpdate();
    doc.RequestCurrentEntryRefresh();

    SaveModifyFile(Ed, false);
    doc.ModifySaved = true;
    doc.SourceSaved = true;
    Ed.Undo.InitUndoState();
    if (Ed.Host().PlayerWindowOpen())
        Ed.Host().PlayExecute();
    return answer;
}

int NewDocumentOfKind(Editor& Ed, int Kind)
{
    return NewFile(Ed, QStringLiteral("新建字幕文件"),
                   InitFileProperties(Kind, Ed.Settings.EnableDefaultEncode, Ed.Settings.DefaultEncodeIndex));
}

int Action_NewDefExecute(Editor& Ed)
{
    const int type = Ed.Settings.DefaultType;
    if (type < 0 || type > 3)
        return IDNO;
    return NewDocumentOfKind(Ed, type + 1);
}

bool SaveModifyFile(Editor& Ed, bool SaveSourceFile)
{
    Document& doc = Ed.Doc;
    if (SaveSourceFile && IsNewDocument(Ed))
        return SaveAsNew(Ed, QStringLiteral("保存"), doc.SubTitleFileProperties);
    const TFileProperties kept = doc.SubTitleFileProperties;
    TFileProperties props = kept;
    if (props.Subtitles == 4 && !Ed.ViewEditingFile) {
        // The player is given an SRT working copy of an LRC document.
        props.Subtitles = 1;
        props = GetFileProperties(TFilePropertieName::Subtitles, props);
        Ed.LrcToSrt = true;
    }
    doc.ModifySaved = SaveObjectFile(Ed, doc.ModifyFileName, props, false).Saved;
    doc.SubTitleFileProperties = kept;
    Ed.LrcToSrt = false;
    if (!SaveSourceFile)
        return doc.ModifySaved;
    if (!doc.ModifySaved)
        return false;
    const TSaveFileState state = SaveObjectFile(Ed, doc.SourceFileName, doc.SubTitleFileProperties, false);
    doc.SourceSaved = state.Saved;
    doc.ModifySaved = state.Saved;
    return state.Saved;
}

bool SaveAsNew(Editor& Ed, const QString& Title, const TFileProperties& FileProperties)
{
    ShellHost* host = ShellHostOf(Ed);
    TFileProperties fp = FileProperties;
    QString name;
    if (!host || !host->SaveDialogInit(InterfaceText(Title), fp, name) || name.isEmpty())
        return false;
    name = FullFilePath(name);
    Document& doc = Ed.Doc;
    const WindowHandle holder = RegisterOpenedFile(name);
    if (holder != OwnMainWindowHandle()) {
        MsgBox(Ed.Host().MessageOwner(), QStringLiteral("错误"), MB_ICONERROR,
               QStringLiteral("不能保存字幕文件: \r\n") + ShortenPath(name) +
                   QStringLiteral("\r\n该文件正在被其它的 Lumetra 例程打开编辑。"),
               IDYES);
        return false;
    }
    const TSaveFileState state = SaveObjectFile(Ed, name, fp, false);
    if (!state.Saved) {
        doc.SubTitleFileProperties = FileProperties;
        if (name != doc.SourceFileName)
            UnregisterOpenedFile(name);
        return false;
    }
    if (Ed.Host().PlayerWindowOpen())
        Ed.Host().PlayExecute();
    if (FileProperties.Subtitles == 5)
        return true;
    if (doc.SourceFileName != name)
        UnregisterOpenedFile(doc.SourceFileName);
    doc.SourceFileName = name;
    if (!doc.ModifyFileName.isEmpty())
        QFile::remove(doc.ModifyFileName);
    doc.ModifyFileName = Ed.ModifyName(name);
    CopyToUTF8BOM(Ed, doc.SourceFileName, doc.ModifyFileName);
    doc.SubTitleFileProperties = fp;
    InsertOpenFileItem(Ed);
    doc.ModifySaved = true;
    doc.SourceSaved = true;
    Ed.Caption = WindowCaption(QFileInfo(name).fileName());
    return true;
}

void Action_SaveUpdate(const Editor& Ed, Action& A)
{
    const ShellHost* host = ShellHostOf(Ed);
    const bool changed = !Ed.Doc.ModifySaved || !Ed.Doc.SourceSaved || (host && host->EntryEditorModified());
    A.Enabled = changed && Ed.DoNotClose == 0;
}

void RegisterShellCommands(Editor& Ed)
{
    ActionTable& t = Ed.Actions;
    static const char* const kinds[] = {"Action_NewSrt", "Action_NewSsa", "Action_NewAss", "Action_NewLrc"};
    for (int k = 0; k < 4; ++k) {
        const int kind = k + 1;
        t.Bind(QString::fromLatin1(kinds[k]), [&Ed, kind] { NewDocumentOfKind(Ed, kind); });
    }
    t.Bind(QStringLiteral("Action_NewDef"), [&Ed] { Action_NewDefExecute(Ed); }, [&Ed](Action& A) {
        A.Enabled = Ed.DoNotClose == 0;
        const int type = Ed.Settings.DefaultType;
        if (type >= 0 && type <= 3)
            if (const Action* source = Ed.Actions.Find(QString::fromLatin1(kinds[type])))
                A.Hint = source->Hint;
    });
    t.Bind(QStringLiteral("Action_Save"), [&Ed] { SaveModifyFile(Ed, true); },
           [&Ed](Action& A) { Action_SaveUpdate(Ed, A); });
    t.Bind(QStringLiteral("Action_SaveAs"),
           [&Ed] { SaveAsNew(Ed, QStringLiteral("另存为"), Ed.Doc.SubTitleFileProperties); },
           [&Ed](Action& A) { A.Enabled = Ed.DoNotClose == 0; });
    t.Bind(QStringLiteral("Action_Exit"), [&Ed] { Ed.Host().CloseMainWindow(); });
    t.Bind(QStringLiteral("Action_ViewStatusBar"), [&Ed] {
        if (Action* a = Ed.Actions.Find(QStringLiteral("Action_ViewStatusBar")))
            a->Checked = !a->Checked;
    });
}
