#include "editor/ShellCommands.h"

#include "core/ChineseText.h"
#include "core/EditLock.h"
#include "core/FileRoutines.h"
#include "core/MsgBox.h"
#include "core/TextItems.h"
#include "formats/FileDetect.h"
#include "script/DialogFields.h"
#include "script/ScriptHead.h"
#include "editor/Editor.h"
#include "editor/EntryEditorHost.h"
#include "editor/FileCommands.h"
#include "editor/PlayerControl.h"
#include "editor/RecentFiles.h"
#include "editor/FileCommandHost.h"
#include "editor/ShellHost.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString WindowCaption(const QString& FileName)
{
    return FileName + QStringLiteral(" - Lumetra ") + GetBuildInfo().Version;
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
    if (ChangeShown(Ed)) {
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
    DeleteWorkingCopy(Ed);

    doc.Selection.BrowBoxBeginUpdate();
    doc.ClearFileWideLists();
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
    Ed.Actions.Execute(ActionId::Action_ThisSubtext);
    // The new document is typed into.
    Ed.EntryEditor().FocusEditor();

    const SubtitleKind kind = NewFileProperties.Subtitles;
    TScriptHead scriptHead = GetDefaultScriptHead(kind == SubtitleKind::Ssa ? kSsaScriptType : kAssScriptType, kind,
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
    // One empty entry as the append command makes it: no duration, the
    // blank time line.
    doc.InsertNullRow(0, 0, QString(), false, DefaultScriptDialog(doc));
    doc.Selection.BrowBoxEndUpdate();

    // Nothing to save, also while a failed working copy's message is open
    // (a close that comes meanwhile asks nothing), and the stacks start there.
    MarkDocumentSaved(Ed);
    SaveModifyFile(Ed, false);
    MarkDocumentSaved(Ed);
    Ed.Undo.InitUndoState();
    if (Ed.Host().PlayerWindowOpen())
        Ed.Host().PlayExecute();
    return answer;
}

int NewDocumentOfKind(Editor& Ed, SubtitleKind Kind)
{
    return NewFile(Ed, QStringLiteral("新建字幕文件"),
                   InitFileProperties(Kind, Ed.Settings.EnableDefaultEncode, Ed.Settings.DefaultEncodeIndex));
}

int Action_NewDefExecute(Editor& Ed)
{
    const int type = Ed.Settings.DefaultType;
    if (type < 0 || type > 3)
        return IDNO;
    // The setting counts the kinds from 0.
    return NewDocumentOfKind(Ed, SubtitleKind(type + 1));
}

void DeleteWorkingCopy(Editor& Ed)
{
    PlayerControlOf(Ed).WaitForWorkingCopy();
    if (!Ed.Doc.ModifyFileName.isEmpty())
        QFile::remove(Ed.Doc.ModifyFileName);
}

bool SaveModifyFile(Editor& Ed, bool SaveSourceFile, const WriteMode& Mode)
{
    Document& doc = Ed.Doc;
    if (SaveSourceFile && IsNewDocument(Ed))
        return SaveAsNew(Ed, QStringLiteral("保存"), doc.SubTitleFileProperties);
    // A copy being written elsewhere would land over this one.
    PlayerControlOf(Ed).WaitForWorkingCopy();
    // The working copy is the player's, the source file the user's: a change
    // not yet in the working copy is not in the file either, and bringing
    // the working copy up to date does not save the file (unless undone
    // back to what the file holds).
    if (!doc.ModifySaved && !Ed.Undo.Saved().AtSavedPoint())
        doc.SourceSaved = false;
    const TFileProperties kept = doc.SubTitleFileProperties;
    TFileProperties props = kept;
    // The player reads override codes only from scripts: SRT, LRC and text
    // documents get an ASS working copy with the document's head and styles.
    const bool converted = !IsScriptKind(props.Subtitles) && !Mode.ViewEditingFile;
    WriteMode copyMode = Mode;
    if (converted) {
        props.Subtitles = SubtitleKind::Ass;
        props = GetFileProperties(TFilePropertieName::Subtitles, props);
        copyMode.LrcToSrt = kept.Subtitles == SubtitleKind::Lrc;
    }
    {
        // Its message opens inside the write: no other write starts meanwhile.
        const PlayerControl::CopyWriting writing(PlayerControlOf(Ed));
        // A preview of some entries: the copy holds only the selected ones,
        // at their own times.
        const bool selectOnly = PlayerControlOf(Ed).ModifySelect;
        if (selectOnly)
            doc.SecTimeList = doc.TimeList();
        doc.ModifySaved = SaveObjectFile(Ed, doc.ModifyFileName, props, selectOnly, copyMode).Saved;
    }
    const bool copySaved = doc.ModifySaved;
    // Its message was shown; the idle pass tries again after the next change.
    if (!copySaved)
        PlayerControlOf(Ed).WorkingCopyFailed();
    if (!SaveSourceFile)
        return copySaved;
    // The user's file does not depend on the player's copy: a copy that
    // cannot be written (its folder gone or locked) stays pending.
    const TSaveFileState state = SaveObjectFile(Ed, doc.SourceFileName, doc.SubTitleFileProperties, false);
    doc.SourceSaved = state.Saved;
    doc.ModifySaved = state.Saved && copySaved;
    if (state.Saved) {
        MarkDocumentSaved(Ed);
        doc.ModifySaved = copySaved;
    }
    return state.Saved;
}

bool SaveAsNew(Editor& Ed, const QString& Title, const TFileProperties& FileProperties, const WriteMode& Mode)
{
    TFileProperties fp = FileProperties;
    QString name;
    if (!Ed.Files().SaveDialogInit(InterfaceText(Title), fp, name) || name.isEmpty())
        return false;
    // The full name: a link becomes the file it leads to, which the document
    // then names. What is no regular file becomes no document's file (the
    // save refuses it): it keeps the name it was given, which the refusal
    // names, not that of a device at the end of a link.
    const QFileInfo full(FullFilePath(name));
    name = full.exists() && !full.isFile() ? QDir::cleanPath(QFileInfo(name).absoluteFilePath()) : full.filePath();
    Document& doc = Ed.Doc;
    const WindowHandle holder = RegisterOpenedFile(name);
    if (holder != OwnMainWindowHandle()) {
        MsgBox(Ed.Host().MessageOwner(), QStringLiteral("错误"), MB_ICONERROR,
               QStringLiteral("不能保存字幕文件: \r\n") + ShortenPath(name) +
                   QStringLiteral("\r\n该文件正在被其它的 Lumetra 例程打开编辑。"),
               IDYES);
        return false;
    }
    // A text export is a copy of the texts; any other kind becomes the document's file.
    WriteMode mode = Mode;
    mode.BecomesDocument = FileProperties.Subtitles != SubtitleKind::Text;
    const TSaveFileState state = SaveObjectFile(Ed, name, fp, false, mode);
    if (!state.Saved) {
        if (name != doc.SourceFileName)
            UnregisterOpenedFile(name);
        return false;
    }
    if (Ed.Host().PlayerWindowOpen())
        Ed.Host().PlayExecute();
    if (FileProperties.Subtitles == SubtitleKind::Text)
        return true;
    if (doc.SourceFileName != name)
        UnregisterOpenedFile(doc.SourceFileName);
    doc.SourceFileName = name;
    DeleteWorkingCopy(Ed);
    doc.ModifyFileName = Ed.ModifyName(name);
    // A script is the player's as it is; other kinds are converted.
    if (IsScriptKind(fp.Subtitles))
        CopyToUTF8BOM(Ed, doc.SourceFileName, doc.ModifyFileName);
    else
        SaveModifyFile(Ed, false);
    InsertOpenFileItem(Ed);
    MarkDocumentSaved(Ed);
    Ed.Caption = WindowCaption(QFileInfo(name).fileName());
    return true;
}

void MarkDocumentSaved(Editor& Ed)
{
    Ed.Doc.ModifySaved = true;
    Ed.Doc.SourceSaved = true;
    Ed.Undo.Saved().MarkSaved(int(Ed.Undo.UndoStackList.size()));
}

void MarkDocumentRead(Editor& Ed, const WriterChoices& FileHolds)
{
    Ed.Doc.ModifySaved = true;
    Ed.Doc.SourceSaved = true;
    Ed.Undo.Saved().MarkRead(int(Ed.Undo.UndoStackList.size()), FileHolds);
}

void PutBackDocument(Editor& Ed, const Document& Kept)
{
    Ed.Doc.AssignFrom(Kept);
    Ed.Undo.Saved().LookAgain();
}

bool DocumentChanged(const Editor& Ed)
{
    // A working copy still to be written after undoing back to the saved
    // state is no change of the file.
    return (!Ed.Doc.ModifySaved && !Ed.Undo.Saved().AtSavedPoint()) || !Ed.Doc.SourceSaved;
}

bool ChangeShown(const Editor& Ed)
{
    return DocumentChanged(Ed) || Ed.Shell().EntryEditorModified();
}

void Action_SaveUpdate(const Editor& Ed, Action& A)
{
    A.Enabled = ChangeShown(Ed) && Ed.DoNotClose == 0;
}

void RegisterShellCommands(Editor& Ed)
{
    ActionTable& t = Ed.Actions;
    t.Bind(ActionId::Action_About, [&Ed] { Ed.Shell().ShowAbout(); });
    static const struct {
        ActionId Id;
        SubtitleKind Kind;
    } kinds[] = {{ActionId::Action_NewSrt, SubtitleKind::Srt},
                 {ActionId::Action_NewSsa, SubtitleKind::Ssa},
                 {ActionId::Action_NewAss, SubtitleKind::Ass},
                 {ActionId::Action_NewLrc, SubtitleKind::Lrc}};
    for (const auto& k : kinds) {
        const SubtitleKind kind = k.Kind;
        t.Bind(k.Id, [&Ed, kind] { NewDocumentOfKind(Ed, kind); });
    }
    t.Bind(ActionId::Action_NewDef, [&Ed] { Action_NewDefExecute(Ed); }, [&Ed](Action& A) {
        A.Enabled = Ed.DoNotClose == 0;
        const int type = Ed.Settings.DefaultType;
        if (type >= 0 && type <= 3)
            if (const Action* source = Ed.Actions.Find(kinds[type].Id))
                A.Hint = source->Hint;
    });
    t.Bind(ActionId::Action_Save, [&Ed] { SaveModifyFile(Ed, true); },
           [&Ed](Action& A) { Action_SaveUpdate(Ed, A); });
    t.Bind(ActionId::Action_SaveAs,
           [&Ed] { SaveAsNew(Ed, QStringLiteral("另存为"), Ed.Doc.SubTitleFileProperties); },
           [&Ed](Action& A) { A.Enabled = Ed.DoNotClose == 0; });
    t.Bind(ActionId::Action_Exit, [&Ed] { Ed.Host().CloseMainWindow(); });
    t.Bind(ActionId::Action_ViewStatusBar, [&Ed] {
        if (Action* a = Ed.Actions.Find(ActionId::Action_ViewStatusBar))
            a->Checked = !a->Checked;
    });
    // The Chinese-text tests read the option from core, which cannot see the
    // table: the check mark is handed down when it turns and at every update
    // (the settings set it directly).
    t.Bind(ActionId::Action_IgnoreFullWidth, [&Ed] {
        if (Action* a = Ed.Actions.Find(ActionId::Action_IgnoreFullWidth)) {
            a->Checked = CheckOptionState(Ed.BatchCtx, a->Checked);
            SetIgnoreFullWidth(a->Checked);
        }
    }, [](Action& A) { SetIgnoreFullWidth(A.Checked); });
}
