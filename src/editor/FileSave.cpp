// Saving: the one routine that writes subtitle files, and the line-break
// output mode it applies.
#include "editor/FileCommands.h"

#include "editor/Editor.h"
#include "editor/PlayerControl.h"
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

bool PrepareScriptHead(Editor& Ed, const QString& FileName, SubtitleKind Subtitles, TScriptHead& Head,
                       QStringList& HeadLines)
{
    const Document& Doc = Ed.Doc;
    const HeadComments comments{Doc.MusicBeat, Doc.ManualBilingual};
    try {
        Head = GetScriptStyleRecord(Doc.ScriptHeadList(), 0, Doc.SubTitleFileProperties.Subtitles, Ed.Batch());
        Head.ScriptType = Subtitles == SubtitleKind::Ssa ? kSsaScriptType : kAssScriptType;
        HeadLines = Doc.ScriptHeadList();
        if (HeadLines.isEmpty())
            CreateScriptHead(HeadLines, Head, comments);
        FormatScriptHead(HeadLines, Head, Ed.UseEnFontName, comments);
    } catch (const StyleConvertError& e) {
        MsgBox(Ed.Host().MessageOwner(), kSaveErrorCaption, MB_ICONERROR,
               ShortenPath(FileName) + QLatin1Char(':') + e.Message(), IDYES);
        return false;
    }
    return true;
}

ScriptWriterOptions ScriptWriterOptionsOf(const Editor& Ed, const QString& FileName, SubtitleKind Subtitles,
                                          const TScriptHead& Head, const QStringList& HeadLines, bool SelectOnly,
                                          const WriteMode& Mode)
{
    ScriptWriterOptions o;
    o.Subtitles = Subtitles;
    o.SelectOnly = SelectOnly;
    o.Head = Head;
    o.HeadLines = HeadLines;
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

// What a file is made of besides its entries, as the writer puts it in the
// file's form: its properties, the entry texts the SRT writer rewrites, the
// LRC ID tags and the script head as written. Held apart from the document,
// which takes them only once its own file was written whole.
struct FileForm {
    TFileProperties Properties;
    QList<QPair<int, QString>> Texts;
    std::optional<QStringList> IdTags;
    std::optional<QStringList> Head;
};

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
                         QList<QPair<int, QString>>& Changed)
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

// Step 2: the lines of the file in the kind Form.Properties names, and
// the rest of its form. False when nothing is to be written (a script head
// that does not read, an unknown kind).
bool BuildFileLines(Editor& Ed, const QString& SrtFileName, bool SelectOnly, const WriteMode& Mode, FileLines& Out,
                    FileForm& Form)
{
    QStringList& Lines = Out.List;
    Document& Doc = Ed.Doc;
    const QList<int> entries = EntriesToWrite(Doc, SelectOnly);
    const SubtitleKind kind = Form.Properties.Subtitles;
    switch (kind) {
    case SubtitleKind::Text:
        for (int i : entries)
            Lines << TextFileLine(Doc.Items().at(i), Doc.CRType, Mode.OutTextCmd);
        return true;
    case SubtitleKind::Srt:
        Lines = SrtFileLines(Ed, SrtFileName, entries, Mode.LrcToSrt, Form.Texts);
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
        Form.IdTags = std::move(tags);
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
        TScriptHead head;
        QStringList headLines;
        if (!PrepareScriptHead(Ed, SrtFileName, kind, head, headLines))
            return false;
        Out.Stream = [&Doc, options = ScriptWriterOptionsOf(Ed, SrtFileName, kind, head, headLines, SelectOnly,
                                                            Mode)](const std::function<void(QStringView)>& Put) {
            ForEachScriptLine(Doc, options, Put);
        };
        Form.Head = std::move(headLines);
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
bool WriteLines(Editor& Ed, const QString& SrtFileName, const FileLines& Lines, TextEncoding Encoding, int CodePage,
                const WriteMode& Mode)
{
    QString error;
    // The working copy lives in the temporary folder: it need not wait for
    // the disk. It and the program's other copies are the user's alone.
    const ReplacingFile::Kind kind = SrtFileName == Ed.Doc.ModifyFileName ? ReplacingFile::Kind::Scratch
                                     : Mode.OwnCopy                       ? ReplacingFile::Kind::OwnCopy
                                                                          : ReplacingFile::Kind::UserFile;
    WriteResult written = WriteResult::NotWritten;
    if (Encoding == TextEncoding::Ansi && Lines.AnsiBytes)
        written = WriteFileReplacing(SrtFileName, *Lines.AnsiBytes, error, kind) ? WriteResult::Written
                                                                                  : WriteResult::NotWritten;
    else if (Lines.Stream)
        written = WriteSubtitleLines(SrtFileName, Lines.Stream, Encoding, CodePage, error, kind);
    else
        written = WriteSubtitleLines(SrtFileName, Lines.List, Encoding, CodePage, error, kind);
    if (written == WriteResult::Written)
        return true;
    if (written == WriteResult::NotEncoded)
        error = QStringLiteral("代码页 %1 无法使用。").arg(CodePage);
    MsgBox(Ed.Host().MessageOwner(), kSaveErrorCaption, MB_ICONERROR,
           ShortenPath(SrtFileName) + QLatin1Char(':') + WriteFailureReason(Ed, SrtFileName, error), IDYES);
    return false;
}

// Step 5: the document takes the form its own file was written in: the
// rewritten texts, the ID tags, the properties, and the head, its font
// names back in the system's language. Kind: the document's kind before.
void TakeFileForm(Editor& Ed, const FileForm& Form, SubtitleKind Kind)
{
    Document& Doc = Ed.Doc;
    for (const auto& [i, text] : Form.Texts)
        Doc.SetItem(i, text);
    if (Form.IdTags && *Form.IdTags != Doc.LrcIDtagsList())
        Doc.SetLrcIDtagsList(*Form.IdTags);
    Doc.SubTitleFileProperties = Form.Properties;
    try {
        QStringList headList = Form.Head ? *Form.Head : Doc.ScriptHeadList();
        FormatScriptHead(headList, GetScriptStyleRecord(headList, 0, Kind, Ed.Batch()), 0,
                         HeadComments{Doc.MusicBeat, Doc.ManualBilingual});
        if (headList != Doc.ScriptHeadList())
            Doc.SetScriptHeadList(headList);
    } catch (const StyleConvertError&) {
        // A style line that does not read keeps the head as it was.
    }
}

// Step 6: the first recent file, when it is the file written, names the
// properties it was written in.
void RecordSaved(Editor& Ed, const QString& SrtFileName, const TFileProperties& FileProperties)
{
    if (Ed.Batch() || Ed.OpenFileList.isEmpty() ||
        Ed.OpenFileList.first().section(QLatin1Char('*'), 0, 0) != SrtFileName)
        return;
    const QString entry = SrtFileName + QLatin1Char('*') + QString::number(FileProperties.CodePage) +
                          QLatin1Char('*') + FileProperties.EncodingName + QLatin1Char('*') +
                          FileProperties.SubtitleName;
    if (Ed.OpenFileList.first() == entry)
        return;
    Ed.OpenFileList.first() = entry;
    Q_EMIT Ed.OpenFileListChanged();
    Registry reg;
    if (reg.OpenKey(kOpenFilesKey, true))
        reg.WriteString(QStringLiteral("SubTitleFile0"), entry);
}

} // namespace

TSaveFileState SaveObjectFile(Editor& Ed, const QString& SrtFileName, TFileProperties& FileProperties,
                              bool SelectOnly, const WriteMode& Mode)
{
    Document& Doc = Ed.Doc;
    TSaveFileState state;
    if (Doc.Count() == 0 || !TargetWritable(Ed, SrtFileName))
        return state;

    // Previewed entries are hidden and shown again: the caller sets the
    // saved flags from what was written.
    const SavedPoint::RoundTrip lists(Ed.Undo.Saved());
    // A file gets the real values of entries a tool previews something on;
    // the player's working copy shows the preview.
    const TemporaryValuesHidden real(Ed, SrtFileName != Doc.ModifyFileName);
    const SubtitleKind kind = Doc.SubTitleFileProperties.Subtitles;
    // Only the document's own file, or the one a save under a new name makes
    // its own, changes what the document is, and only once it was written
    // whole; a copy of its entries in any other file leaves it as it is.
    const bool ownFile = !SelectOnly && SrtFileName != Doc.ModifyFileName &&
                         (SrtFileName == Doc.SourceFileName || Mode.BecomesDocument);
    if (!SelectOnly)
        Doc.SecTimeList = Doc.TimeList();
    FileLines lines;
    FileForm form;
    form.Properties = FileProperties;
    if (!BuildFileLines(Ed, SrtFileName, SelectOnly, Mode, lines, form))
        return state;
    TextEncoding encoding = TextEncoding::Ansi;
    if (!ChooseEncoding(Ed, SrtFileName, lines, form.Properties, encoding, state))
        return state;
    state.Saved = WriteLines(Ed, SrtFileName, lines, encoding, form.Properties.CodePage, Mode);
    if (!state.Saved)
        return state;
    FileProperties = form.Properties;
    if (ownFile)
        TakeFileForm(Ed, form, kind);
    RecordSaved(Ed, SrtFileName, form.Properties);
    return state;
}

bool TakeWorkingCopy(Editor& Ed, WorkingCopyJob& Job, bool OtherThread)
{
    Document& Doc = Ed.Doc;
    const QString& file = Doc.ModifyFileName;
    if (Doc.Count() == 0 || file.isEmpty() || (OtherThread && Ed.Action_LeftAlignChecked) || IsReadOnlyFile(file))
        return false;
    // As SaveModifyFile writes it: a script as it is, other kinds as ASS.
    const SubtitleKind own = Doc.SubTitleFileProperties.Subtitles;
    const SubtitleKind kind = IsScriptKind(own) ? own : SubtitleKind::Ass;
    TScriptHead head;
    QStringList headLines;
    if (!PrepareScriptHead(Ed, file, kind, head, headLines))
        return false;
    // A preview of some entries: the copy holds only the selected ones.
    const bool selectOnly = PlayerControlOf(Ed).ModifySelect;
    Job.Options = ScriptWriterOptionsOf(Ed, file, kind, head, headLines, selectOnly,
                                        {.LrcToSrt = own == SubtitleKind::Lrc});
    // Without the left-aligned layout neither service changes a line; with
    // it they measure on the screen, on the window's thread.
    if (OtherThread) {
        Job.Options.Services.CheckDialog = nullptr;
        Job.Options.Services.IsDoubleLanguageLineD = nullptr;
    }
    Job.Doc = std::make_shared<Document>();
    Job.Doc->AssignFrom(Doc);
    Job.Doc->SecTimeList = Doc.TimeList();
    if (selectOnly) {
        QList<bool> selected(Doc.Count(), false);
        for (int i : Doc.Selection.SelectedIndexes())
            selected[i] = true;
        Job.Doc->Selection.SetSelectedFlags(selected);
    }
    Job.FileName = file;
    // Undone back to the saved state, the file holds what the copy gets.
    if (!Doc.ModifySaved && !Ed.Undo.Saved().AtSavedPoint())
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
    if (WriteSubtitleLines(Job.FileName, lines, TextEncoding::Utf8Bom, 0, Error, ReplacingFile::Kind::Scratch) ==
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
