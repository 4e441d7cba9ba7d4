#include "commands/batch/BatchRunner.h"

#include "batch/CommandList.h"
#include "commands/batch/BatchSteps.h"
#include "core/EditLock.h"
#include "core/FileRoutines.h"
#include "core/MsgBox.h"
#include "editor/BatchToolHost.h"
#include "editor/Editor.h"
#include "editor/FileCommands.h"
#include "editor/ShellCommands.h"
#include "formats/FileDetect.h"
#include "platform/ProgramError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>

namespace {


const QString kRule = QString(40, QLatin1Char('='));
const QString kDashRule = QString(40, QLatin1Char('-'));

// A log that keeps nothing (a run without a window).
class NoLog : public BatchLog {
public:
    void AddLine(const QString&) override {}
};

// The batch switched on for one run, and off again however it ends.
class RunScope {
public:
    explicit RunScope(Editor& Ed, bool OnlyBatchCmd)
        : ed_(Ed)
    {
        ed_.SetBatch(true);
        ed_.BatchCtx.OnlyBatchCmd = OnlyBatchCmd;
        ed_.BatchCtx.BatchBreak = false;
        ed_.BatchCtx.BatchBreakButton = false;
        ed_.BatchCtx.SaveBatchCmd = false;
    }
    ~RunScope()
    {
        ed_.BatchCtx.OnlyBatchCmd = false;
        ed_.BatchCtx.SupFileName.clear();
        ed_.SetBatch(false);
    }
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

private:
    Editor& ed_;
};

// Asks whether to stop, with the boxes shown for the one question.
bool AskAbort(Editor& Ed, QObject* Owner, const QString& Caption, const QString& Text)
{
    Ed.SetBatch(false);
    const int answer = MsgBox(Owner, Caption, MB_YESNO | MB_ICONQUESTION, Text);
    Ed.SetBatch(true);
    Ed.BatchCtx.BatchBreakButton = false;
    return answer == IDYES;
}

// The logged boxes of a step, one line each ("\r\n" in a text breaks it).
void AddBoxLines(Editor& Ed, BatchLog& Log)
{
    for (const QString& entry : std::as_const(Ed.BatchCtx.MsgBoxList)) {
        QString text = entry;
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        for (const QString& line : text.split(QLatin1Char('\n')))
            Log.AddLine(line);
    }
    Ed.BatchCtx.MsgBoxList.clear();
}

// Where the open document waits while a file run lasts: beside the
// per-instance temporary folder, not in it, since a crash leaves that
// folder to be swept by the next start.
QString KeepFileName(const Editor& Ed)
{
    QString dir = Ed.Paths.UserAppDataDir;
    if (dir.trimmed().isEmpty() && !Ed.TempDir().trimmed().isEmpty())
        dir = QFileInfo(QDir::cleanPath(Ed.TempDir())).absolutePath();
    if (dir.trimmed().isEmpty())
        return QString();
    return GetUniqueFileName(AddBackslash(dir) + QStringLiteral("BatchKeep.tmp"));
}

// The SUP export of the document as it now stands, by the SUP command in
// its batch mode. False with Reason unless the command says it wrote Target.
bool ExportSup(Editor& Ed, const QString& Target, QString& Reason)
{
    const QString name = ActionName(ActionId::Action_Spp2Pgs);
    const Action* a = Ed.Actions.Find(name);
    if (!a || !a->Bound()) {
        Reason = InterfaceText(QStringLiteral("本程序中没有可用的 SUP 字幕导出命令。"));
        return false;
    }
    BatchContext& c = Ed.BatchCtx;
    c.SupFileName = Target;
    c.SupExported = false;
    QString error;
    const BatchStepOutcome outcome = RunBatchStep(Ed, name, QString(), false, {}, error);
    const bool exported = outcome == BatchStepOutcome::Done && c.SupExported && QFileInfo::exists(Target);
    c.SupFileName.clear();
    c.SupExported = false;
    if (!exported)
        Reason = error.isEmpty() ? InterfaceText(QStringLiteral("SUP 字幕导出失败。")) : error;
    return exported;
}

// The open document while a file run lasts: kept whole in memory for the
// put-back, and in a file where a crash cannot take it (UTF-8, nothing lost
// to a code page). Put back when the run ends, however it ends.
class KeptDocument {
public:
    explicit KeptDocument(Editor& Ed)
        : ed_(Ed)
        , caption_(Ed.Caption)
        , selection_(Ed.Doc.Selection.SelectedIndexes())
        , item_(Ed.Doc.Selection.ItemIndex())
        , top_(Ed.Doc.Selection.TopIndex())
        , file_(KeepFileName(Ed))
    {
        doc_.AssignFrom(Ed.Doc);
        Ed.BatchCtx.KeptFile = doc_.SourceFileName;
        if (file_.isEmpty() || Ed.Doc.Count() == 0)
            return;
        TFileProperties props = Ed.Doc.SubTitleFileProperties;
        if (!IsTimedKind(props.Subtitles))
            props = GetFileProperties(TFilePropertieName::Subtitles, TFileProperties{SubtitleKind::Ass});
        props.Encoding = TextEncoding::Utf8Bom;
        props = GetFileProperties(TFilePropertieName::Encoding, props);
        RunScope quiet(Ed, false);
        // A file that cannot be written leaves the copy in memory. It holds
        // the user's text outside the temporary folder: the user's alone.
        SaveObjectFile(Ed, file_, props, false, {.OwnCopy = true});
    }
    ~KeptDocument() { PutBack(); }
    KeptDocument(const KeptDocument&) = delete;
    KeptDocument& operator=(const KeptDocument&) = delete;

    void PutBack();

private:
    Editor& ed_;
    Document doc_;
    QString caption_;
    QList<int> selection_;
    int item_;
    int top_;
    QString file_;
    bool back_ = false;
};

void KeptDocument::PutBack()
{
    if (back_)
        return;
    back_ = true;
    ed_.BatchCtx.KeptFile.clear();
    const QString current = ed_.Doc.SourceFileName;
    if (current != doc_.SourceFileName) {
        WindowHandle holder = 0;
        if (doc_.SourceFileName.isEmpty())
            UnregisterOpenedFile(current);
        else
            ReplaceOpenedFile(current, doc_.SourceFileName, holder);
    }
    PutBackDocument(ed_, doc_);
    EntrySelection& selection = ed_.Doc.Selection;
    selection.BrowBoxBeginUpdate();
    selection.ClearListBoxSelect();
    for (const int index : selection_)
        selection.SetSelected(index, true);
    selection.SetTopIndex(top_);
    selection.SetItemIndex(item_);
    selection.BrowBoxEndUpdate();
    ed_.Caption = caption_;
    if (!file_.isEmpty())
        QFile::remove(file_);
    Q_EMIT ed_.SubtitleFileRead(0);
}

// True when the user stopped the run (the log says so).
bool RunStopped(Editor& Ed, BatchLog& Log)
{
    Log.ProcessEvents();
    BatchContext& c = Ed.BatchCtx;
    QString line;
    if (c.BatchBreak)
        line = QStringLiteral("对已打开字幕文件的批量操作被取消");
    else if (c.BatchBreakButton && AskAbort(Ed, Log.Owner(), QStringLiteral("批量处理文件"),
                                            QStringLiteral("是否中止对源文件列表中文件的批量处理？")))
        line = QStringLiteral("对源文件列表中文件的批量处理被取消");
    if (line.isEmpty())
        return false;
    Log.AddLine(kRule);
    Log.AddLine(InterfaceText(line));
    return true;
}

// The head of file N of Count in the log, and the status line.
void LogFileHead(BatchLog& Log, const BatchRunOptions& Options, int N, int Count, const QString& OpenPath)
{
    const QString kind = Options.ExecuteScript ? QStringLiteral("转换及批量操作") : QStringLiteral("转换处理");
    const QString title =
        InterfaceText(QStringLiteral(" 第 ") + QString::number(N) + QStringLiteral(" 个文件") + kind + QStringLiteral(" "));
    const int width = Log.RuleCount(title);
    const int left = 20 - width / 2;
    const int right = 40 - width - left;
    Log.AddLine(QString());
    Log.AddLine(QString(qMax(0, left), QLatin1Char('=')) + title + QString(qMax(0, right), QLatin1Char('=')));
    Log.AddLine(QStringLiteral("------------- 格式编码转换 -------------"));
    Log.AddLine(InterfaceText(QStringLiteral("源文件文件夹：")) + OpenPath);
    Log.SetStatus(InterfaceText(QStringLiteral("正在处理第") + QString::number(N) + QStringLiteral("个字幕文件(共") +
                    QString::number(Count) + QStringLiteral("个)，请稍候...")));
}

// Opens File as the document; its properties in Target. False (and the
// reader's message in Reason) when it is no timed subtitle file or cannot be read.
bool OpenBatchFile(Editor& Ed, const QString& File, const BatchRunOptions& Options, TFileProperties& Target,
                   QString& Reason)
{
    // A file that cannot be read is this file's failure: the run goes on.
    try {
        Target = CheckOpenFile(File, Ed.CheckCount, Ed.OpenFileList);
        if (Options.SourceCodePage != -1)
            Target.CodePage = Options.SourceCodePage;
        return IsTimedKind(Target.Subtitles) && OpenSourceFile(Ed, File, 0, 0, Target.CodePage);
    } catch (const ProgramError& e) {
        Reason = e.Message();
        return false;
    }
}

// The properties of the target as the run's type and encoding choices make them.
TFileProperties BatchTarget(TFileProperties Target, const BatchRunOptions& Options)
{
    const QStringList types = BatchTypeItems();
    const QStringList encodings = BatchEncodingItems();
    if (Options.TypeIndex >= 1 && Options.TypeIndex <= 4) {
        Target.SubtitleName = types.at(Options.TypeIndex);
        Target = GetFileProperties(TFilePropertieName::SubtitleName, Target);
    }
    if (Options.EncodingIndex >= 1 && Options.EncodingIndex < encodings.size()) {
        Target.EncodingName = encodings.at(Options.EncodingIndex);
        if (Options.EncodingIndex == 1)
            Target.CodePage = Options.TargetCodePage;
        Target = GetFileProperties(TFilePropertieName::EncodingName, Target);
    }
    return Target;
}

// Writes the document to TargetPath (the SUP export for a SUP target).
TSaveFileState SaveBatchFile(Editor& Ed, const QString& TargetPath, TFileProperties Target, bool Sup,
                             BatchLog& Log, QString& Reason)
{
    TSaveFileState state;
    if (Sup) {
        Log.AddLine(InterfaceText(QStringLiteral("正在导出 SUP 字幕，请稍候...")));
        Log.ProcessEvents();
        state.Saved = ExportSup(Ed, TargetPath, Reason);
        AddBoxLines(Ed, Log); // what the SUP command had to say
        return state;
    }
    // A file that cannot be converted is this file's failure: the run goes on.
    try {
        state = SaveObjectFile(Ed, TargetPath, Target, false);
    } catch (const ProgramError& e) {
        state.Saved = false;
        Reason = e.Message();
    }
    Ed.BatchCtx.MsgBoxList.clear();
    return state;
}

void LogFileResult(BatchLog& Log, const TSaveFileState& State, const QString& TargetPath, const QString& Reason,
                   BatchRunResult& Result)
{
    if (!State.Saved) {
        Log.AddLine(InterfaceText(QStringLiteral("目标文件 ")) + u'"' + QFileInfo(TargetPath).fileName() + u'"' +
                    InterfaceText(QStringLiteral(" 保存失败!")));
        if (!Reason.isEmpty())
            Log.AddLine(Reason);
        return;
    }
    const QString text = State.Warning
                             ? QStringLiteral("处理完成，因含有目标文件代码页中不存在的 Unicode 字符，已被强制保存为 UTF-8 编码。")
                             : QStringLiteral("处理成功!");
    if (State.Warning)
        ++Result.Forced;
    Log.AddLine(kDashRule);
    Log.AddLine(InterfaceText(QStringLiteral("本文件处理结果：") + text));
    ++Result.Written;
}

// File N of the run: opened, the command list run on it, written; each step logged.
void RunBatchFile(Editor& Ed, const BatchRunOptions& Options, BatchLog& Log, int N, BatchRunResult& Result)
{
    const QString& file = Options.Files.at(N - 1);
    const QString openPath = AddBackslash(QFileInfo(file).absolutePath());
    const QString savePath = Options.SameFolder ? openPath : AddBackslash(Options.SavePath);
    if (Options.SameFolder)
        Result.SavePath = savePath;
    LogFileHead(Log, Options, N, int(Options.Files.size()), openPath);
    const QString fileName = QFileInfo(file).fileName();
    TFileProperties target;
    QString reason;
    Ed.BatchCtx.MsgBoxList.clear();
    if (!OpenBatchFile(Ed, file, Options, target, reason)) {
        Log.AddLine(InterfaceText(QStringLiteral("字幕文件 ")) + u'"' + fileName + u'"' + InterfaceText(QStringLiteral(" 打开失败!")));
        if (!reason.isEmpty())
            Log.AddLine(reason);
        return;
    }
    target = BatchTarget(target, Options);
    const bool sup = Options.TypeIndex == kSupTypeIndex;
    QString extension = sup ? QStringLiteral(".sup") : target.ExtName;
    extension.remove(QLatin1Char('*'));
    const QString targetPath = BatchTargetName(Options, savePath, file, extension);
    Log.AddLine(InterfaceText(QStringLiteral("源文件：")) + fileName);
    Log.AddLine(InterfaceText(QStringLiteral("目标文件文件夹：")) + savePath);
    Log.AddLine(InterfaceText(QStringLiteral("目标文件：")) + QFileInfo(targetPath).fileName());
    AddBoxLines(Ed, Log); // what the read had to say (bytes its code page cannot decode)
    if (Options.ExecuteScript) {
        Log.AddLine(QStringLiteral("------------- 执行批量操作 -------------"));
        BatchExecute(Ed, Options.CmdActionList, Log);
    }
    const TSaveFileState state = SaveBatchFile(Ed, targetPath, target, sup, Log, reason);
    LogFileResult(Log, state, targetPath, reason, Result);
}

void LogSummary(BatchLog& Log, const BatchRunResult& Result)
{
    QString summary = QStringLiteral("您选择了") + QString::number(Result.Chosen) + QStringLiteral("个字幕文件进行处理。有") +
                      QString::number(Result.Written) + QStringLiteral("个处理成功。");
    if (Result.Forced > 0)
        summary += QStringLiteral("有") + QString::number(Result.Forced) + QStringLiteral("个被强制保存为 UTF-8 编码。");
    summary = InterfaceText(summary);
    Log.SetStatus(summary);
    Log.AddLine(QString());
    Log.AddLine(kRule);
    Log.AddLine(summary);
    Log.Finished();
}

} // namespace

bool BatchExecute(Editor& Ed, const QStringList& Lines, BatchLog& Log)
{
    BatchContext& c = Ed.BatchCtx;
    c.BatchBreakButton = false;
    Ed.Actions.SetChecked(ActionId::Action_FindInSelected, false);
    for (QString line : Lines) {
        c.MsgBoxList.clear();
        Log.ProcessEvents();
        if (c.BatchBreakButton &&
            AskAbort(Ed, Ed.Actions.MessageOwner(), QStringLiteral("执行批量操作"),
                     QStringLiteral("是否中止对当前打开的文件执行的批量操作？"))) {
            c.BatchBreak = true;
            return false;
        }
        QString number, status;
        bool checked = false;
        const qsizetype dots = line.indexOf(kParamMark);
        if (dots >= 0) {
            number = line.mid(dots + kParamMark.size());
            line = line.left(dots) + kParamMark;
        } else if (line.startsWith(kCheckMark)) {
            checked = line.endsWith(kTickMark);
            if (checked)
                line.chop(kTickMark.size());
            status = checked ? QStringLiteral("勾选选项") : QStringLiteral("取消勾选");
        }
        const QString name = HintToActionName(Ed.Actions.Actions(), line);
        const Action* a = name.isEmpty() ? nullptr : Ed.Actions.Find(name);
        if (!a)
            continue;
        const QString hint = a->Hint;
        QString error;
        const BatchStepOutcome outcome = RunBatchStep(Ed, name, number, checked, [&] {
            Log.AddLine(InterfaceText(QStringLiteral("操作：") + status) + hint + number);
            Log.AddLine(InterfaceText(QStringLiteral("信息：操作正在进行...")));
        }, error);
        switch (outcome) {
        case BatchStepOutcome::Done:
            MsgBox(nullptr, hint, MB_OK, QStringLiteral("操作结束。\r\n"));
            break;
        case BatchStepOutcome::Failed:
            MsgBox(nullptr, hint, MB_OK, QStringLiteral("操作错误：") + error);
            break;
        case BatchStepOutcome::Disabled:
        case BatchStepOutcome::Unknown:
            MsgBox(nullptr, hint, MB_OK, QStringLiteral("不能执行此操作。\r\n"));
            break;
        }
        AddBoxLines(Ed, Log);
    }
    return true;
}

BatchRunResult RunBatchFiles(Editor& Ed, const BatchRunOptions& Options, BatchLog& Log)
{
    BatchRunResult result;
    result.Chosen = int(Options.Files.size());
    result.SavePath = Options.SavePath;
    // Held until the user's document is back (kept is put back first).
    RunHold hold(Ed.Actions);
    KeptDocument kept(Ed);
    {
        RunScope run(Ed, false);
        for (int n = 1; n <= result.Chosen; ++n) {
            if (RunStopped(Ed, Log)) {
                result.Aborted = true;
                break;
            }
            RunBatchFile(Ed, Options, Log, n, result);
        }
    }
    LogSummary(Log, result);
    kept.PutBack();
    return result;
}

bool RunBatchDocument(Editor& Ed, const QStringList& Lines, BatchLog& Log)
{
    RunHold hold(Ed.Actions);
    const QString title = InterfaceText(QStringLiteral("当前字幕文件批量操作"));
    Log.SetStatus(title);
    Log.AddLine(InterfaceText(QStringLiteral("正在对当前字幕文件批量操作...")));
    Log.AddLine(QString());
    Ed.UndoCommand(title, kUndoSnapshot, UndoItemKind::Snapshot);
    bool finished = false;
    {
        RunScope run(Ed, true);
        finished = BatchExecute(Ed, Lines, Log);
        const QString end = InterfaceText(Ed.BatchCtx.BatchBreak ? QStringLiteral("对当前字幕文件的批量操作被取消")
                                                     : QStringLiteral("对当前字幕文件的批量操作完成"));
        Log.SetStatus(end);
        Log.AddLine(kRule);
        Log.AddLine(end);
    }
    Log.Finished();
    return finished;
}

void Action_BatchExecute(Editor& Ed)
{
    BatchToolHost& host = Ed.BatchTools();
    bool modifySaved = Ed.Doc.ModifySaved;
    BatchRunOptions options;
    Ed.BatchCtx.CloseHeld = false;
    struct End {
        Editor& ed;
        BatchToolHost& host;
        bool& modifySaved;
        ~End()
        {
            host.CloseBatchDialog();
            ed.SetBatch(false);
            ed.Doc.ModifySaved = modifySaved;
            if (std::exchange(ed.BatchCtx.CloseHeld, false))
                Q_EMIT ed.HeldCloseDue();
        }
    } end{Ed, host, modifySaved};
    // A close asked for during a run ends the command after it.
    while (!Ed.BatchCtx.CloseHeld) {
        Ed.SetBatch(false);
        Ed.BatchCtx.OnlyBatchCmd = false;
        Ed.BatchCtx.SaveBatchCmd = false;
        const bool savedBefore = Ed.Doc.ModifySaved;
        const bool run = host.ShowBatchDialog(options);
        // A change made while the dialog showed (through its attachments
        // button) stays a change of the document.
        if (savedBefore && !Ed.Doc.ModifySaved)
            modifySaved = false;
        if (!run)
            break;
        if (options.Files.isEmpty() && !options.ExecuteScript)
            continue;
        NoLog none;
        BatchLog* window = host.OpenBatchLog(!options.Files.isEmpty());
        BatchLog& log = window ? *window : static_cast<BatchLog&>(none);
        struct Close {
            BatchToolHost& host;
            bool open;
            ~Close()
            {
                if (open)
                    host.CloseBatchLog();
            }
        } close{host, window != nullptr};
        if (!options.Files.isEmpty()) {
            host.KeepBatchSavePath(RunBatchFiles(Ed, options, log).SavePath);
        } else {
            RunBatchDocument(Ed, options.CmdActionList, log);
            modifySaved = Ed.Doc.ModifySaved;
        }
    }
}

void RegisterBatchRunCommands(Editor& Ed)
{
    Ed.Actions.Bind(ActionId::Action_Batch, [&Ed] { Action_BatchExecute(Ed); });
}
