// Saving: the one routine that writes subtitle files, and the line-break
// output mode it applies.
#include "editor/FileCommands.h"

#include "editor/Editor.h"
#include "editor/Settings.h"

#include "core/CodePages.h"
#include "formats/FileDetect.h"
#include "core/FileRoutines.h"
#include "formats/LrcWriter.h"
#include "formats/ScriptWriter.h"
#include "core/MsgBox.h"
#include "formats/SubtitleWriter.h"
#include "core/TextFile.h"
#include "core/TimeCode.h"
#include "platform/Registry.h"
#include "script/DialogFields.h"
#include "script/OverrideTags.h"
#include "script/ScriptHead.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace {

const QString kSaveCaption = QStringLiteral("保存文件");
const QString kSaveErrorCaption = QStringLiteral("文件保存错误");

// The entries a save writes, in document order.
QList<int> EntriesToWrite(const Document& Doc, bool SelectOnly)
{
    QList<int> r;
    for (int i = 0; i < Doc.Count(); ++i) {
        if (!SelectOnly || Doc.Selection.Selected(i))
            r << i;
    }
    return r;
}

// "U+" and at least four upper-case hex digits of the first character of
// Run (a whole code point, also beyond the basic plane).
QString UnicodeCodeText(const QString& Run)
{
    const QList<uint> codes = Run.left(2).toUcs4();
    const uint code = codes.isEmpty() ? 0 : codes.first();
    return QStringLiteral("U+") + QString::number(code, 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

QString CodePageMessage(const QString& SourceFileName, const QString& Where, int CodePage,
                        const QString& Run)
{
    return QStringLiteral("　　文件 “") + ShortenPath(SourceFileName) + Where
           + GetCodePageName(CodePage) + QStringLiteral("” 不存在的 Unicode 格式的字符 “") + Run
           + QStringLiteral("”(") + UnicodeCodeText(Run);
}

} // namespace

QString SetSoftCr(const Editor& Ed, const QString& SubTitleStr, bool MergeDialog)
{
    return SetSoftCr(SubTitleStr, MergeDialog, Ed.Doc.CRType);
}

void CrSubClick(Editor& Ed, int CrID)
{
    Document& Doc = Ed.Doc;
    Doc.ModifySaved = Doc.ModifySaved && CrID == Doc.CRType;
    Doc.CRType = CrID;
}

bool PrepareScriptHead(Editor& Ed, const QString& FileName, SubtitleKind Subtitles, TScriptHead& Head)
{
    Document& Doc = Ed.Doc;
    const HeadComments comments{Doc.MusicBeat, Doc.ManualBilingual};
    try {
        Head = GetScriptStyleRecord(Doc.ScriptHeadList(), 0, Doc.SubTitleFileProperties.Subtitles, Ed.Batch());
        Head.ScriptType = Subtitles == SubtitleKind::Ssa ? kSsaScriptType : kAssScriptType;
        QStringList headList = Doc.ScriptHeadList();
        if (headList.isEmpty())
            CreateScriptHead(headList, Head, comments);
        FormatScriptHead(headList, Head, Ed.UseEnFontName, comments);
        Doc.SetScriptHeadList(headList);
    } catch (const StyleConvertError& e) {
        MsgBox(Ed.Host().MessageOwner(), kSaveErrorCaption, MB_ICONERROR,
               ShortenPath(FileName) + QLatin1Char(':') + e.Message(), IDYES);
        return false;
    }
    return true;
}

ScriptWriterOptions ScriptWriterOptionsOf(const Editor& Ed, const QString& FileName, SubtitleKind Subtitles,
                                          const TScriptHead& Head, bool SelectOnly, const WriteMode& Mode)
{
    ScriptWriterOptions o;
    o.Subtitles = Subtitles;
    o.SelectOnly = SelectOnly;
    o.Head = Head;
    o.SaveCheckStyle = Ed.SaveCheckStyle;
    if (Ed.Batch() && Ed.BatchAnnex) {
        o.Attachments = Ed.BatchAnnexList;
    } else if (FileName == Ed.Doc.ModifyFileName && !Mode.ViewEditingFile) {
        // The player's working copy needs the fonts only.
        o.Graphics = false;
    } else if (Ed.SaveCheckAnnex && !Mode.ViewEditingFile) {
        o.Fonts = false;
        o.Graphics = false;
    }
    if (Mode.LrcToSrt && FileName == Ed.Doc.ModifyFileName) {
        o.LeadingCodes = Ed.LrcTagsCode;
        o.LeadingCodesExempt = InterfaceText(QStringLiteral("视频文件名称："));
    }
    o.MergeDialog = Ed.Action_MergeDialogChecked;
    o.LeftAlign = Ed.Action_LeftAlignChecked;
    o.Services = Ed.ScriptServices;
    return o;
}

namespace {

// Step 1: an existing file that is read-only or in use is not replaced.
bool TargetWritable(Editor& Ed, const QString& SrtFileName)
{
    if (!QFileInfo::exists(SrtFileName))
        return true;
    QObject* owner = Ed.Host().MessageOwner();
    if (IsReadOnlyFile(SrtFileName)) {
        MsgBox(owner, kSaveCaption, MB_ICONWARNING,
               QStringLiteral("文件 ") + ShortenPath(SrtFileName) + QStringLiteral(" 已存在，而且具有只读属性。"),
               IDYES);
        return false;
    }
    QString reason = SrtFileName;
    if (IsFileLocked(reason)) {
        MsgBox(owner, kSaveCaption, MB_ICONWARNING,
               QStringLiteral("文件 \"") + ShortenPath(SrtFileName) + QStringLiteral("\" 不能访问： \r\n\n") +
                   reason,
               IDYES);
        return false;
    }
    return true;
}

// Entry texts the SRT writer rewrites; they go into the document only once
// the whole document has been written.
using Rewritten = QList<QPair<int, QString>>;

// The lines of a file to write: a list, or, for a script, a routine that
// builds them one at a time as they are written, so that a large file's
// lines are never all held at once. An ANSI file's bytes are made once, when
// its characters are checked against the code page.
struct FileLines {
    QStringList List;
    LineSource Stream;
    std::optional<QByteArray> AnsiBytes;

    // The list, built from the routine when there is none.
    const QStringList& Listed()
    {
        if (Stream && List.isEmpty())
            Stream([this](QStringView Line) { List << Line.toString(); });
        return List;
    }
};

// The lines of a SubRip file: each text in the look its style gives (or
// plain, for another file than the source), scaled to SubRip's resolution;
// the texts that changed noted in Changed.
QStringList SrtFileLines(Editor& Ed, const QString& SrtFileName, const QList<int>& Entries, bool LrcToSrt,
                         Rewritten& Changed)
{
    Document& Doc = Ed.Doc;
    const bool workingCopy = SrtFileName == Doc.ModifyFileName;
    const TScriptHead head = GetScriptStyleRecord(Doc.ScriptHeadList(), 0, Doc.SubTitleFileProperties.Subtitles,
                                                  Ed.Batch());
    const float xScale = 384.0f / float(head.PlayResX);
    const float yScale = 288.0f / float(head.PlayResY);
    const bool otherFile = SrtFileName != Doc.SourceFileName && !workingCopy;
    const QString videoNameLine = InterfaceText(QStringLiteral("视频文件名称："));
    const DocumentServices& services = Ed.ScriptServices;
    QList<SrtEntry> srt;
    Doc.Selection.BrowBoxBeginUpdate();
    for (int i : Entries) {
        QString text = Doc.Items().at(i);
        if (Ed.EquivalentStyle) {
            if (!StripTags(text).isEmpty() && services.EquivalentStyleText)
                text = services.EquivalentStyleText(Doc, text, GetScriptDialogFiled(Doc.ScriptDialogList().at(i), dfStyle));
        } else if (otherFile) {
            text = StripTags(text);
        }
        if (services.ScaleSubTitleTags && !(xScale == 1.0f && yScale == 1.0f))
            text = services.ScaleSubTitleTags(Doc, text, xScale, yScale);
        if (text != Doc.Items().at(i))
            Changed.append({i, text});
        QString out = SetSoftCr(text, false, Doc.CRType);
        if (LrcToSrt && !out.contains(videoNameLine))
            out = Ed.LrcTagsCode + out;
        srt.append({Doc.WrittenTimeLine(i), out, i == Doc.Count() - 1});
    }
    Doc.Selection.BrowBoxEndUpdate();
    return BuildSrtLines(srt);
}

// Step 2: the lines of the file in the kind FileProperties names. False when
// nothing is to be written (a script head that does not read, an unknown
// kind).
bool BuildFileLines(Editor& Ed, const QString& SrtFileName, TFileProperties& FileProperties, bool SelectOnly,
                    const WriteMode& Mode, FileLines& Out, Rewritten& Changed)
{
    QStringList& Lines = Out.List;
    Document& Doc = Ed.Doc;
    const QList<int> entries = EntriesToWrite(Doc, SelectOnly);
    switch (FileProperties.Subtitles) {
    case SubtitleKind::Text:
        for (int i : entries)
            Lines << TextFileLine(Doc.Items().at(i), Doc.CRType, Mode.OutTextCmd);
        return true;
    case SubtitleKind::Srt:
        Lines = SrtFileLines(Ed, SrtFileName, entries, Mode.LrcToSrt, Changed);
        return true;
    case SubtitleKind::Lrc: {
        QList<LrcEntry> lrc;
        for (int i : entries) {
            const QString timeLine = Doc.WrittenTimeLine(i);
            lrc.append({i, GetStartTime(timeLine), GetEndTime(timeLine), Doc.Items().at(i)});
        }
        QList<int> skipped;
        LrcOptions options;
        options.LrcBlankLine = Ed.LrcBlankLine;
        options.LrcMultiTags = Ed.LrcMultiTags;
        Doc.Selection.BrowBoxBeginUpdate();
        QStringList tags = Doc.LrcIDtagsList();
        Lines = BuildLrcLines(lrc, options, tags, &skipped);
        Doc.SetLrcIDtagsList(tags);
        if (!skipped.isEmpty()) {
            Doc.Selection.ClearListBoxSelect();
            for (int i : std::as_const(skipped))
                Doc.Selection.SetSelected(i, true);
        }
        Doc.Selection.BrowBoxEndUpdate();
        return true;
    }
    case SubtitleKind::Ssa:
    case SubtitleKind::Ass: {
        // The writer takes the head as the document holds it: it is put in
        // the file's kind first, in the document itself.
        TScriptHead head;
        if (!PrepareScriptHead(Ed, SrtFileName, FileProperties.Subtitles, head))
            return false;
        Out.Stream = [&Doc, options = ScriptWriterOptionsOf(Ed, SrtFileName, FileProperties.Subtitles, head,
                                                            SelectOnly, Mode)](const std::function<void(QStringView)>& Put) {
            ForEachScriptLine(Doc, options, Put);
        };
        return true;
    }
    default:
        return false;
    }
}

// Step 3: the encoding the file is written in. A character the ANSI code
// page lacks is shown and the user asked, naming the file being written (a
// part of a split is not the document's file): OK writes UTF-8 instead,
// Cancel nothing (false).
bool ChooseEncoding(Editor& Ed, const QString& SrtFileName, FileLines& Lines, TFileProperties& FileProperties,
                    TextEncoding& Encoding, TSaveFileState& State)
{
    Document& Doc = Ed.Doc;
    Encoding = SrtFileName == Doc.ModifyFileName ? TextEncoding::Utf8Bom : FileProperties.Encoding;
    if (Encoding != TextEncoding::Ansi)
        return true;
    if (FileProperties.CodePage == 0)
        FileProperties.CodePage = GetAnsiCodePage();
    const int codePage = FileProperties.CodePage;
    // Usually every character fits: the bytes made for the check are the file's.
    {
        QByteArray bytes;
        bool allFit = false;
        const bool encoded =
            Lines.Stream ? EncodeSubtitleLines(Lines.Stream, Encoding, codePage, bytes, &allFit)
                         : EncodeSubtitleLines(
                               [&Lines](const std::function<void(QStringView)>& Put) {
                                   for (const QString& line : std::as_const(Lines.List))
                                       Put(QStringView(line));
                               },
                               Encoding, codePage, bytes, &allFit);
        // A code page without a converter is reported by the write.
        if (!encoded)
            return true;
        if (allFit) {
            Lines.AnsiBytes = std::move(bytes);
            return true;
        }
    }
    QString run = Lines.Listed().join(QStringLiteral("\r\n"));
    if (StrCodePage(run, codePage) <= 0)
        return true;
    QString msg = CodePageMessage(SrtFileName, QStringLiteral("” 的字体、样式名等项中含有代码页 “"), codePage, run);
    if (!Ed.Batch()) {
        QString run2 = Doc.Items().join(QStringLiteral("\r\n"));
        if (StrCodePage(run2, codePage) > 0) {
            msg = CodePageMessage(SrtFileName, QStringLiteral("” 的文本中含有代码页 “"), codePage, run2);
            for (int i = 0; i < Doc.Count(); ++i) {
                if (Doc.Items().at(i).contains(run2)) {
                    Doc.Selection.ClearListBoxSelect();
                    Doc.Selection.SetItemIndex(i);
                    Doc.Selection.SetSelected(i, true);
                    Q_EMIT Ed.TextPlaceRequested(i, run2);
                    break;
                }
            }
        }
    }
    State.Warning = true;
    const int answer = MsgBox(
        Ed.Host().MessageOwner(), QStringLiteral("保存为") + GetCodePageName(codePage), MB_OKCANCEL | MB_ICONWARNING,
        msg + QStringLiteral(")。当文件保存为该代码页的 ANSI 编码文件时，该字符将丢失，甚至会造成乱码。") +
            QStringLiteral("\r\n") + QStringLiteral("　　按“确定”将以 UTF-8 保存；按“取消”放弃保存。"),
        IDYES);
    if (answer != IDOK)
        return false;
    FileProperties.Encoding = TextEncoding::Utf8;
    FileProperties = GetFileProperties(TFilePropertieName::Encoding, FileProperties);
    Encoding = TextEncoding::Utf8;
    return true;
}

// Step 4: the bytes on disk; a failure is reported.
bool WriteLines(Editor& Ed, const QString& SrtFileName, const FileLines& Lines, TextEncoding Encoding, int CodePage)
{
    QString error;
    // The working copy lives in the temporary folder: it need not wait for the disk.
    const FileFlush flush = SrtFileName == Ed.Doc.ModifyFileName ? FileFlush::Scratch : FileFlush::ToDisk;
    WriteResult written = WriteResult::NotWritten;
    if (Encoding == TextEncoding::Ansi && Lines.AnsiBytes)
        written = WriteFileReplacing(SrtFileName, *Lines.AnsiBytes, error) ? WriteResult::Written
                                                                            : WriteResult::NotWritten;
    else if (Lines.Stream)
        written = WriteSubtitleLines(SrtFileName, Lines.Stream, Encoding, CodePage, error, flush);
    else
        written = WriteSubtitleLines(SrtFileName, Lines.List, Encoding, CodePage, error, flush);
    if (written == WriteResult::Written)
        return true;
    if (written == WriteResult::NotEncoded)
        error = QStringLiteral("代码页 %1 无法使用。").arg(CodePage);
    MsgBox(Ed.Host().MessageOwner(), kSaveErrorCaption, MB_ICONERROR,
           ShortenPath(SrtFileName) + QLatin1Char(':') + WriteFailureReason(Ed, SrtFileName, error), IDYES);
    return false;
}

// Step 5: after a written file, the recent-file list and, where the file
// is the document's (OwnFile), the rewritten texts and its properties.
void RecordSaved(Editor& Ed, const QString& SrtFileName, const TFileProperties& FileProperties, bool OwnFile,
                 const Rewritten& Changed)
{
    Document& Doc = Ed.Doc;
    if (OwnFile) {
        for (const auto& [i, text] : Changed)
            Doc.SetItem(i, text);
    }
    if (Ed.Batch() || Ed.OpenFileList.isEmpty())
        return;
    if (Ed.OpenFileList.first().section(QLatin1Char('*'), 0, 0) == SrtFileName)
        Ed.OpenFileList.first() = SrtFileName + QLatin1Char('*') + QString::number(FileProperties.CodePage) +
                                  QLatin1Char('*') + FileProperties.EncodingName + QLatin1Char('*') +
                                  FileProperties.SubtitleName;
    Q_EMIT Ed.OpenFileListChanged();
    Registry reg;
    if (reg.OpenKey(kOpenFilesKey, true))
        reg.WriteString(QStringLiteral("SubTitleFile0"), Ed.OpenFileList.first());
    if (OwnFile)
        Doc.SubTitleFileProperties = FileProperties;
}

// The lists a writer puts in the file's form (the script head, the LRC ID
// tags), put back as they were when the file is a copy of the entries,
// whichever way the save ends.
class ListsKept {
public:
    ListsKept(Document& Doc, bool PutBack)
        : doc_(Doc), putBack_(PutBack), head_(Doc.ScriptHeadList()), tags_(Doc.LrcIDtagsList())
    {
    }
    ~ListsKept()
    {
        if (!putBack_)
            return;
        if (doc_.ScriptHeadList() != head_)
            doc_.SetScriptHeadList(head_);
        if (doc_.LrcIDtagsList() != tags_)
            doc_.SetLrcIDtagsList(tags_);
    }
    ListsKept(const ListsKept&) = delete;
    ListsKept& operator=(const ListsKept&) = delete;

private:
    Document& doc_;
    bool putBack_;
    QStringList head_;
    QStringList tags_;
};

} // namespace

TSaveFileState SaveObjectFile(Editor& Ed, const QString& SrtFileName, TFileProperties& FileProperties,
                              bool SelectOnly, const WriteMode& Mode)
{
    Document& Doc = Ed.Doc;
    TSaveFileState state;
    if (Doc.Count() == 0 || !TargetWritable(Ed, SrtFileName))
        return state;

    // The lists go into the written form and back (the head, previewed
    // entries): the caller sets the saved flags from what was written.
    const SavedPoint::RoundTrip lists(Ed.Undo.Saved());
    // A file gets the real values of entries a tool previews something on;
    // the player's working copy shows the preview.
    const TemporaryValuesHidden real(Ed, SrtFileName != Doc.ModifyFileName);
    const SubtitleKind kind = Doc.SubTitleFileProperties.Subtitles;
    // Only the document's own file, or the one a save under a new name makes
    // its own, changes what the document is; a copy of its entries in any
    // other file leaves its kind, encoding, texts, head and tags as they are.
    const bool ownFile = !SelectOnly && SrtFileName != Doc.ModifyFileName &&
                         (SrtFileName == Doc.SourceFileName || Mode.BecomesDocument);
    const ListsKept kept(Doc, !ownFile);
    if (!SelectOnly)
        Doc.SecTimeList = Doc.TimeList();
    FileLines lines;
    Rewritten changed;
    if (!BuildFileLines(Ed, SrtFileName, FileProperties, SelectOnly, Mode, lines, changed))
        return state;
    TextEncoding encoding = TextEncoding::Ansi;
    if (!ChooseEncoding(Ed, SrtFileName, lines, FileProperties, encoding, state))
        return state;
    state.Saved = WriteLines(Ed, SrtFileName, lines, encoding, FileProperties.CodePage);
    if (state.Saved)
        RecordSaved(Ed, SrtFileName, FileProperties, ownFile, changed);
    if (!ownFile)
        return state;

    // Whatever became of the file, the head is normalised again: it keeps
    // the script type a script save gave it, its font names go back to the
    // system's language.
    try {
        QStringList headList = Doc.ScriptHeadList();
        FormatScriptHead(headList, GetScriptStyleRecord(headList, 0, kind, Ed.Batch()), 0,
                         HeadComments{Doc.MusicBeat, Doc.ManualBilingual});
        Doc.SetScriptHeadList(headList);
    } catch (const StyleConvertError&) {
        // A style line that does not read keeps the head as it was.
    }
    return state;
}

bool TakeWorkingCopy(Editor& Ed, WorkingCopyJob& Job, bool OtherThread)
{
    Document& Doc = Ed.Doc;
    const QString& file = Doc.ModifyFileName;
    if (Doc.Count() == 0 || file.isEmpty() || (OtherThread && Ed.Action_LeftAlignChecked) || IsReadOnlyFile(file))
        return false;
    // Undone back to the saved state, the file holds what the copy gets.
    const bool atSaved = Ed.Undo.Saved().AtSavedPoint();
    // The head goes into the copy's form and back: no change of the file's.
    const SavedPoint::RoundTrip headBack(Ed.Undo.Saved());
    const TFileProperties kept = Doc.SubTitleFileProperties;
    // As SaveModifyFile writes it: a script as it is, other kinds as ASS.
    const bool converted = !IsScriptKind(kept.Subtitles);
    const SubtitleKind kind = converted ? SubtitleKind::Ass : kept.Subtitles;
    const QStringList ownHead = Doc.ScriptHeadList();
    TScriptHead head;
    if (!PrepareScriptHead(Ed, file, kind, head))
        return false;
    Job.Options = ScriptWriterOptionsOf(Ed, file, kind, head, false,
                                        {.LrcToSrt = kept.Subtitles == SubtitleKind::Lrc});
    // Without the left-aligned layout neither service changes a line; with
    // it they measure on the screen, on the window's thread.
    if (OtherThread) {
        Job.Options.Services.CheckDialog = nullptr;
        Job.Options.Services.IsDoubleLanguageLineD = nullptr;
    }
    Job.Doc = std::make_shared<Document>();
    Job.Doc->AssignFrom(Doc);
    Job.Doc->SecTimeList = Doc.TimeList();
    Job.FileName = file;
    // The head goes back to the document's own kind, as after a save.
    try {
        QStringList headList = Doc.ScriptHeadList();
        FormatScriptHead(headList, GetScriptStyleRecord(headList, 0, kept.Subtitles, Ed.Batch()), 0,
                         HeadComments{Doc.MusicBeat, Doc.ManualBilingual});
        Doc.SetScriptHeadList(headList);
    } catch (const StyleConvertError&) {
    }
    if (converted && Doc.ScriptHeadList() != ownHead)
        Doc.SetScriptHeadList(ownHead);
    if (!Doc.ModifySaved && !atSaved)
        Doc.SourceSaved = false;
    Doc.ModifySaved = true;
    return true;
}

bool WriteTakenWorkingCopy(const WorkingCopyJob& Job, QString& Error)
{
    if (!Job.Doc) {
        Error = QStringLiteral("不能写入文件");
        return false;
    }
    const Document& doc = *Job.Doc;
    const LineSource lines = [&doc, &Job](const std::function<void(QStringView)>& Put) {
        ForEachScriptLine(doc, Job.Options, Put);
    };
    if (WriteSubtitleLines(Job.FileName, lines, TextEncoding::Utf8Bom, 0, Error, FileFlush::Scratch) ==
        WriteResult::Written)
        return true;
    if (Error.isEmpty())
        Error = QStringLiteral("不能写入文件");
    return false;
}

QString WriteFailureReason(const Editor& Ed, const QString& FileName, const QString& Error)
{
    const QString folder = Ed.TempDir();
    if (Ed.TempDirFailure.isEmpty() || folder.isEmpty() || QFileInfo(folder).isDir())
        return Error;
    const bool inFolder = QDir::cleanPath(QFileInfo(FileName).absolutePath()) == QDir::cleanPath(folder);
    return inFolder ? Ed.TempDirFailure : Error;
}

int CodePageSubClick(const Editor& Ed, const QStringList& CodePageList)
{
    return CodePageListIndex(CodePageList, Ed.Doc.SubTitleFileProperties.CodePage);
}

namespace {

// The document takes CodePage when every entry text fits it (see
// CodePageItemClick).
bool TakeCodePage(Editor& Ed, int CodePage)
{
    Document& Doc = Ed.Doc;
    for (int i = 0; i < Doc.Count(); ++i) {
        QString run = Doc.Items().at(i);
        const int pos = StrCodePage(run, CodePage);
        if (pos == 0)
            continue;
        Doc.Selection.SelectOnly(i);
        Q_EMIT Ed.TextPlaceRequested(i, run);
        const QString name = GetCodePageName(CodePage);
        MsgBox(Ed.Host().MessageOwner(), QStringLiteral("ANSI代码页：") + name, MB_ICONWARNING,
               ShortenPath(Doc.SourceFileName) + QStringLiteral("\r\n") + QStringLiteral("该文件含有 “") + name +
                   QStringLiteral("” 中不存在的 Unicode 格式的字符 “") + run + QStringLiteral("”(") +
                   UnicodeCodeText(run) + QStringLiteral(")。 不能指定为该代码页!"),
               IDYES);
        return false;
    }
    Doc.SubTitleFileProperties.CodePage = CodePage;
    return true;
}

} // namespace

bool CodePageItemClick(Editor& Ed, int CodePage)
{
    // A menu item of its own, not an action: it starts as one does, so that
    // text typed in the entry editor is among the texts that must fit.
    bool taken = false;
    Ed.Actions.Run([&] { taken = TakeCodePage(Ed, CodePage); }, QStringLiteral("ANSI代码页"));
    return taken;
}

void Action_HardCrExecute(Editor& Ed)
{
    CrSubClick(Ed, 0);
}

void Action_SoftCrExecute(Editor& Ed)
{
    CrSubClick(Ed, 1);
}

void RegisterFileCommands(Editor& Ed)
{
    // The three line-break output modes: one checked at a time.
    static const struct {
        ActionId Id;
        int CrID;
    } modes[] = {{ActionId::Action_HardCr, 0}, {ActionId::Action_SoftCr, 1}, {ActionId::Action_HardBar, 2}};
    for (const auto& m : modes) {
        const int id = m.CrID;
        Ed.Actions.Bind(m.Id, [&Ed, id] { CrSubClick(Ed, id); },
                        [&Ed, id](Action& A) { A.Checked = Ed.Doc.CRType == id; });
    }
}
