#include "commands/file/FileMenuCommands.h"

#include "core/EditLock.h"
#include "core/EntryText.h"
#include "core/FileRoutines.h"
#include "core/MsgBox.h"
#include "core/TimeCode.h"
#include "formats/FileDetect.h"
#include "formats/SubtitleReader.h"
#include "formats/WriterChoices.h"
#include "editing/TimeShift.h"
#include "editor/DialogFieldPanel.h"
#include "editor/Editor.h"
#include "editor/FileCommandHost.h"
#include "editor/FileCommands.h"
#include "editor/PlayerControl.h"
#include "editor/RecentFiles.h"
#include "editor/ShellCommands.h"
#include "editor/ShellHost.h"
#include "commands/file/LrcCommands.h"

namespace {

// The state of a document that has just been read from its file, which
// holds it as FileHolds says.
void MarkOpened(Editor& Ed, const WriterChoices& FileHolds)
{
    // The stacks start at the file's state.
    MarkDocumentRead(Ed, FileHolds);
    Ed.Undo.InitUndoState();
}

bool RunOpenDialog(Editor& Ed, const QString& Title, const QString& Filter, OpenDialogMode Mode,
                   OpenDialogQuery& Query)
{
    Query.Title = InterfaceText(Title);
    Query.Filter = InterfaceText(Filter);
    Query.Mode = Mode;
    return Ed.Files().OpenDialogExecute(Query) && !Query.FileName.isEmpty();
}

// The code page the dialog's row chose, when it chose it for the file
// opened; a typed name had no row of its own: its code page is detected
// (-1), not taken to be the ANSI page, which may not decode it.
int RowCodePage(const OpenDialogQuery& Query)
{
    return Query.FileName == Query.SelectFileName ? Query.SelecteCodePage : -1;
}

} // namespace

QString SubtitleOpenFilter()
{
    return QStringLiteral("字幕文件|*.srt;*.ssa;*.ass;*.lrc|SRT 字幕文件|*.srt|SSA 字幕文件|*.ssa|"
                          "ASS 字幕文件|*.ass|LRC 歌词文件|*.lrc|所有文件|*.*");
}

QString SubtitleAndTextOpenFilter()
{
    return QStringLiteral("字幕文件,文本文件|*.srt;*.ssa;*.ass;*.lrc;*.txt|SRT 字幕文件|*.srt|SSA 字幕文件|*.ssa|"
                          "ASS 字幕文件|*.ass|LRC 歌词文件|*.lrc|文本文件|*.txt|所有文件|*.*");
}

bool AskSaveBeforeOpen(Editor& Ed)
{
    if (!ChangeShown(Ed))
        return true;
    const int answer = MsgBox(Ed.Host().MessageOwner(), QStringLiteral("打开新文件"), MB_YESNOCANCEL | MB_ICONQUESTION,
                              QStringLiteral("文件 ") + QuotedPath(Ed.Doc.SourceFileName) +
                                  QStringLiteral(" 已被改变，要保存吗？"),
                              IDYES);
    if (answer == IDCANCEL)
        return false;
    // Work the user wanted saved is not dropped when the save did not happen.
    return answer != IDYES || SaveModifyFile(Ed, true);
}

bool Action_OpenExecute(Editor& Ed)
{
    if (!AskSaveBeforeOpen(Ed))
        return false;
    OpenDialogQuery query;
    if (!RunOpenDialog(Ed, QStringLiteral("打开字幕文件"), SubtitleOpenFilter(), OpenDialogMode::Encoding, query))
        return false;
    DeleteWorkingCopy(Ed);
    WriterChoices held;
    if (!OpenFileCommand(Ed, FullFilePath(query.FileName), 0, 0, RowCodePage(query), &held))
        return false;
    InsertOpenFileItem(Ed);
    MarkOpened(Ed, held);
    return true;
}

void Action_AddFileExecute(Editor& Ed)
{
    OpenDialogQuery query;
    if (!RunOpenDialog(Ed, QStringLiteral("追加字幕文件"), SubtitleOpenFilter(), OpenDialogMode::Encoding, query))
        return;
    AddObjectFile(Ed, query.FileName, RowCodePage(query));
}

void LoadTimesOrTexts(Editor& Ed, bool Times)
{
    OpenDialogQuery query;
    // The time lines are read whatever their text's code page: no row.
    const bool chosen = Times ? RunOpenDialog(Ed, QStringLiteral("打开字幕文件时间轴"), SubtitleOpenFilter(),
                                              OpenDialogMode::SingleFile, query)
                              : RunOpenDialog(Ed, QStringLiteral("打开字幕文件文本"), SubtitleAndTextOpenFilter(),
                                              OpenDialogMode::Encoding, query);
    if (!chosen)
        return;
    const int codePage = Times ? 0 : RowCodePage(query);
    Document& doc = Ed.Doc;
    doc.Selection.BrowBoxBeginUpdate();
    if (OpenFileCommand(Ed, query.FileName, 0, Times ? omTimeAxis : omText, codePage)) {
        // The imported lines are a change of the document, to be saved.
        doc.ModifySaved = false;
        SaveModifyFile(Ed, false);
    }
    doc.Selection.SelectOnly(0);
    doc.Selection.BrowBoxEndUpdate();
}

bool Action_SaveToExecute(Editor& Ed)
{
    Document& doc = Ed.Doc;
    const QList<int> selected = doc.Selection.SelectedIndexes();
    // Only the selected entries are copied: with none there is nothing to do.
    if (doc.Count() == 0 || selected.isEmpty() || selected.first() >= doc.Count())
        return false;
    TFileProperties copy = doc.SubTitleFileProperties;
    QString name;
    if (!Ed.Files().SaveDialogInit(InterfaceText(QStringLiteral("复制到")), copy, name) || name.isEmpty())
        return false;
    AddTimeQuery query;
    query.Caption = InterfaceText(QStringLiteral("复制字幕"));
    query.Label = InterfaceText(QStringLiteral("　　请输入所要复制部分的第一条字幕起始时间："));
    query.TimeStr = kBlankTime;
    if (!Ed.Host().AddTimeDialog(query))
        return false;
    const int offset =
        query.KeepTimes ? 0 : TimeStrDiff(query.TimeStr, GetStartTime(doc.TimeList().at(selected.first())));
    // A time moved past the end of the day would wrap to the day's start:
    // nothing is written.
    if (SelectedShiftPassesDayEnd(doc, offset)) {
        MsgBox(Ed.Host().MessageOwner(), Ed.Actions.HintOf(ActionId::Action_SaveTo), MB_OK | MB_ICONWARNING,
               QStringLiteral("复制后的时间将超过 24 小时，字幕未作复制。"), IDYES);
        return false;
    }
    QStringList times;
    times.reserve(doc.Count());
    for (int i = 0; i < doc.Count(); ++i) {
        const QString& t = doc.TimeList().at(i);
        times << (doc.Selection.Selected(i) ? IncTimeLine(t, offset) : t);
    }
    doc.SecTimeList = times;
    return SaveObjectFile(Ed, name, copy, true).Saved;
}

bool Action_SaveTextExecute(Editor& Ed)
{
    Document& doc = Ed.Doc;
    WriteMode mode{.OutTextCmd = true};
    if (HasTags(doc.Items().join(QString()))) {
        mode.OutTextCmd = MsgBox(Ed.Host().MessageOwner(), QStringLiteral("导出字幕文本"), MB_YESNO | MB_ICONQUESTION,
                               QStringLiteral("是否保留字幕文本中的风格覆盖代码?"), IDYES) == IDYES;
    }
    TFileProperties text = doc.SubTitleFileProperties;
    text.SubtitleName = QStringLiteral("Text");
    text = GetFileProperties(TFilePropertieName::SubtitleName, text);
    return SaveAsNew(Ed, QStringLiteral("导出字幕文本到"), text, mode);
}

void Action_NotBlankUpdate(const Editor& Ed, Action& A)
{
    A.Enabled = !Ed.IsBlankDocument();
}

namespace {

void OpenDroppedFile(Editor& Ed, const QString& FileName)
{
    const QString name = FullFilePath(FileName);
    TFileProperties props;
    try {
        props = CheckOpenFile(name, Ed.CheckCount, Ed.OpenFileList);
    } catch (const std::exception&) {
        // The reader meets the same failure and reports it.
        props.Subtitles = SubtitleKind::Unreadable;
        props.CodePage = 0;
    }
    if (props.Subtitles == SubtitleKind::NotSubtitleFile) {
        MsgBox(Ed.Host().MessageOwner(), QStringLiteral("警告"), MB_ICONERROR,
               QuotedPath(name) + QStringLiteral(" 不是Lumetra能处理的字幕或视频文件!"), IDYES);
    } else if (props.Subtitles == SubtitleKind::MediaFile) {
        Ed.Host().PlayMediaFile(name);
    } else if (Ed.IsBlankDocument()) {
        // A blank document may still hold a change (its styles, its head).
        if (!AskSaveBeforeOpen(Ed))
            return;
        WriterChoices held;
        if (OpenFileCommand(Ed, name, 0, omOpen, props.CodePage, &held))
            MarkOpened(Ed, held);
        else
            Ed.Undo.InitUndoState();
    } else {
        AddObjectFile(Ed, name, props.CodePage);
    }
}

bool OpenRecentFile(Editor& Ed, int Index)
{
    if (!AskSaveBeforeOpen(Ed))
        return false;
    DeleteWorkingCopy(Ed);
    // The list may change while the file is read.
    const QString path = RecentFilePath(Ed.OpenFileList.at(Index));
    Ed.Files().SetOpenDialogFile(path);
    WriterChoices held;
    const bool opened = OpenFileCommand(Ed, path, 0, omOpen, -1, &held);
    if (opened) {
        MarkOpened(Ed, held);
    } else {
        // Asks who holds the file without claiming it for this copy.
        const WindowHandle holder = OpenedFileHolder(path);
        if (holder == 0 || holder == OwnMainWindowHandle())
            RemoveRecentFile(Ed, path);
    }
    WriteRecentFileList(Ed);
    return opened;
}

// The caption a failure of a file read from outside the menus is told under.
const QString kOpenCaption = QStringLiteral("打开字幕文件");

} // namespace

// Neither a drop nor a recent-file item is an action of its own: each starts
// through the executor as one does, so that text typed in the entry editor
// goes into its entry first and the save question counts it.
void DropFiles(Editor& Ed, const QStringList& FileNames)
{
    if (FileNames.isEmpty() || FileNames.first().trimmed().isEmpty() || !TakesDroppedFile(Ed))
        return;
    Ed.Actions.Run([&] { OpenDroppedFile(Ed, FileNames.first()); }, kOpenCaption);
}

bool TakesDroppedFile(const Editor& Ed)
{
    // The File menu's rule (the open command's own): a tool window that is
    // open forbids opening and adding alike.
    return Ed.DoNotClose == 0 && !Ed.Actions.HeldOff();
}

bool OnOpenFileItemsClick(Editor& Ed, int Index)
{
    if (Index < 0 || Index >= Ed.OpenFileList.size())
        return false;
    bool opened = false;
    Ed.Actions.Run([&] { opened = OpenRecentFile(Ed, Index); }, kOpenCaption);
    return opened;
}

void Action_ShowSubtitleFileExecute(Editor& Ed)
{
    Document& doc = Ed.Doc;
    if (doc.ModifyFileName.isEmpty())
        return;
    const bool sourceSaved = doc.SourceSaved;
    const bool modifySaved = doc.ModifySaved;
    SaveModifyFile(Ed, false, {.ViewEditingFile = true});
    Ed.Files().ShowSourceView(Ed.Actions.CaptionOf(ActionId::Action_ShowSubtitleFile), doc.ModifyFileName);
    doc.SourceSaved = sourceSaved;
    doc.ModifySaved = modifySaved;
    // The view has read the document in its own kind; the player's copy is
    // the ASS working copy again: a running player gets it written on
    // another thread and reloads it, a player started later rewrites it.
    if (!IsScriptKind(doc.SubTitleFileProperties.Subtitles) && Ed.Player().Runs())
        Ed.Player().LoadOSD(Ed.Actions.IsChecked(ActionId::Action_ShowOSD));
}

void DashLineOptionClick(Editor& Ed, bool LeftAlign)
{
    bool& own = LeftAlign ? Ed.Action_LeftAlignChecked : Ed.Action_MergeDialogChecked;
    bool& other = LeftAlign ? Ed.Action_MergeDialogChecked : Ed.Action_LeftAlignChecked;
    own = CheckOptionState(Ed.BatchCtx, own);
    if (own)
        other = false;
    Ed.Doc.ModifySaved = false;
}

void RegisterFileMenuCommands(Editor& Ed)
{
    ActionTable& t = Ed.Actions;
    const auto noToolWindow = [&Ed](Action& A) { A.Enabled = Ed.DoNotClose == 0; };
    const auto notBlank = [&Ed](Action& A) { Action_NotBlankUpdate(Ed, A); };
    t.Bind(ActionId::Action_Open, [&Ed] { Action_OpenExecute(Ed); }, noToolWindow);
    t.Bind(
        ActionId::Action_LrcIDtags,
        [&Ed] {
            LrcIDtagsFields fields = LrcIDtagsDialogFields(Ed);
            if (Ed.Shell().EditLrcIDtags(fields))
                SetLrcIDtagsFromDialog(Ed, fields);
        },
        [&Ed](Action& A) { Action_LrcIDtagsUpdate(Ed, A); });
    t.Bind(ActionId::Action_AddFile, [&Ed] { Action_AddFileExecute(Ed); }, notBlank);
    t.Bind(ActionId::Action_SaveTo, [&Ed] { Action_SaveToExecute(Ed); }, notBlank);
    t.Bind(ActionId::Action_LoadTimeList, [&Ed] { LoadTimesOrTexts(Ed, true); });
    t.Bind(ActionId::Action_LoadText, [&Ed] { LoadTimesOrTexts(Ed, false); });
    t.Bind(ActionId::Action_SaveText, [&Ed] { Action_SaveTextExecute(Ed); }, notBlank);
    t.Bind(ActionId::Action_ShowSubtitleFile, [&Ed] { Action_ShowSubtitleFileExecute(Ed); });
    const auto dashUpdate = [&Ed](bool LeftAlign) {
        return [&Ed, LeftAlign](Action& A) {
            // As the dialogue-line box: only a script document has the fields.
            A.Enabled = DialogGroupEnabled(Ed.Doc);
            A.Checked = LeftAlign ? Ed.Action_LeftAlignChecked : Ed.Action_MergeDialogChecked;
        };
    };
    t.Bind(ActionId::Action_LeftAlign, [&Ed] { DashLineOptionClick(Ed, true); }, dashUpdate(true));
    t.Bind(ActionId::Action_MergeDialog, [&Ed] { DashLineOptionClick(Ed, false); }, dashUpdate(false));
}
