// Reading subtitle files into the editor's document: claim the file, detect
// its kind, read it into a scratch copy of the document, take the copy over,
// and tidy the entry texts.
#include "editor/FileCommands.h"

#include "core/CodePages.h"
#include "core/EntryText.h"
#include "core/FileRoutines.h"
#include "core/MsgBox.h"
#include "core/Progress.h"
#include "core/TextFile.h"
#include "core/TextItems.h"
#include "core/TimeCode.h"
#include "editing/UndoRecord.h"
#include "effects/Stereo3dLine.h"
#include "formats/FileDetect.h"
#include "formats/ScriptReader.h"
#include "formats/SubtitleReader.h"
#include "formats/WriterChoices.h"
#include "script/DashDialog.h"
#include "script/DialogFields.h"
#include "script/OverrideTags.h"
#include "script/ScriptHead.h"
#include "script/TextPosition.h"
#include "editor/Editor.h"
#include "editor/PlayerControl.h"
#include "editor/RecentFiles.h"
#include "editor/ShellCommands.h"
#include "editor/TimeCommands.h"
#include "editor/UnfinishedSaves.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Runs on every way out of a read, also when a failure is thrown: hides the
// progress, ends the list lock, gives up a claim that did not become the
// document's file, and notes the moment of the read.
struct ReadScope {
    Editor& E;
    QString Claimed;     // file claimed for this instance by this read
    bool Success = false;

    explicit ReadScope(Editor& Ed)
        : E(Ed)
    {
        if (ProgressDisplay* p = E.Host().Progress())
            p->ShowProgressBar();
    }
    ~ReadScope()
    {
        if (!Success && !Claimed.isEmpty())
            UnregisterOpenedFile(Claimed);
        E.Doc.Selection.BrowBoxEndUpdate();
        if (ProgressDisplay* p = E.Host().Progress())
            p->HideProgressBar();
        E.Doc.LoadSubTitleTime = QTime::currentTime();
    }
    void Position(int Percent) const
    {
        if (ProgressDisplay* p = E.Host().Progress())
            p->SetPosition(Percent);
    }
};

// The number of the first "playresx:" line of the file: 0 without such a
// line, 384 when it holds no number.
int FilePlayResX(const QString& Text)
{
    int resX = 0;
    bool found = false;
    ForEachTextLine(Text, [&](QStringView line) {
        if (found || !line.contains(u':'))
            return;
        const QString compact = DelSpaces(line.toString()).toLower();
        if (compact.startsWith(QLatin1String("playresx:"))) {
            resX = StrToIntRoundDef(compact.mid(9), 384);
            found = true;
        }
    });
    return resX;
}

QString Num(double V)
{
    return FloatToStrTrim(V, 3);
}

// Whether File is the document a file run keeps aside, whose claim the
// run's reads leave alone.
bool KeptForRun(const Editor& Ed, const QString& File)
{
    return !Ed.BatchCtx.KeptFile.isEmpty() && File == Ed.BatchCtx.KeptFile;
}

// Step 1: the file another instance edits is refused; the file open here
// keeps its claim until the new one has been read.
bool ClaimFile(Editor& Ed, ReadScope& Scope, const QString& FileName, int OpenMode)
{
    if (OpenMode != omOpen)
        return true;
    const QString oldFile = Ed.Doc.SourceFileName;
    QObject* owner = oldFile.isEmpty() ? nullptr : Ed.Host().MessageOwner();
    const WindowHandle holder = RegisterOpenedFile(FileName);
    if (holder != OwnMainWindowHandle()) {
        MsgBox(owner, QStringLiteral("错误"), MB_ICONERROR,
               QStringLiteral("不能打开字幕文件: \n") + FileName +
                   QStringLiteral("\n该文件正在被其它的 Lumetra 例程打开编辑。"));
        if (holder != 0)
            Ed.Host().ForceForegroundWindow(holder);
        if (oldFile.isEmpty())
            Ed.Host().CloseMainWindow();
        return false;
    }
    if (FileName != oldFile && !KeptForRun(Ed, FileName))
        Scope.Claimed = FileName;
    return true;
}

// Step 2: what detection found decides whether the file is read at all (a
// media file goes to the player). Kind becomes the reader's kind (plain
// text read as texts).
bool AcceptKind(Editor& Ed, const QString& FileName, int OpenMode, const TFileProperties& Props,
                SubtitleKind& Kind)
{
    QObject* owner = Ed.Host().MessageOwner();
    const QString title = OpenModeTitle(Ed, OpenMode);
    Kind = Props.Subtitles;
    switch (Kind) {
    case SubtitleKind::MediaFile:
        if (Ed.Host().PlayerWindowOpen())
            return false;
        if (OpenMode == omBilingual) {
            MsgBox(owner, title, MB_ICONERROR,
                   QStringLiteral("不能合成视频文件 ") + QuotedPath(FileName) + QStringLiteral(" !"));
        } else if (Ed.Host().VideoAdvMenuEnabled()) {
            if (Ed.IsBlankDocument())
                Ed.Host().NewSrtDocument();
            Ed.Host().PlayMediaFile(FileName);
        } else {
            MsgBox(owner, QStringLiteral("播放影片"), MB_ICONWARNING,
                   QStringLiteral("需安装 Build for Lumetra 9.1 后才能播放影片!"));
        }
        return false;
    case SubtitleKind::MissingFile:
        // Bytes of a name that are no text in the system's encoding reach
        // the program as U+FFFD, which leads to no file: it may be there. A
        // folder is there too.
        if (FileName.contains(QChar::ReplacementCharacter))
            MsgBox(owner, title, MB_ICONERROR,
                   QStringLiteral("文件 ") + QuotedPath(FileName) +
                       QStringLiteral(" 的名字无法读取（它的路径中有不是系统编码的字节），不能按这个名字打开!"));
        else if (QFileInfo(FileName).isDir())
            MsgBox(owner, title, MB_ICONERROR, QuotedPath(FileName) + QStringLiteral(" 是文件夹，不是普通文件!"));
        else
            MsgBox(owner, title, MB_ICONERROR, QStringLiteral("文件 ") + QuotedPath(FileName) + QStringLiteral(" 不存在!"));
        return false;
    case SubtitleKind::NotSubtitleFile:
        // Any other regular file gives texts; a pipe, a socket or a device
        // is refused as the time-line import refuses it.
        if (OpenMode == omText && QFileInfo(FileName).isFile()) {
            Kind = SubtitleKind::Text;
            return true;
        }
        MsgBox(owner, title, MB_ICONERROR,
               QuotedPath(FileName) + QStringLiteral(" 不是Lumetra能处理的字幕或视频文件!"));
        if (Ed.IsBlankDocument())
            Ed.Host().NewSrtDocument();
        return false;
    case SubtitleKind::Srt:
    case SubtitleKind::Ssa:
    case SubtitleKind::Ass:
    case SubtitleKind::Lrc:
        return true;
    default:
        MsgBox(owner, title, MB_ICONERROR,
               QStringLiteral("不能打开 ") + QuotedPath(FileName) + QStringLiteral(" 文件!"));
        return false;
    }
}

// Step 3: the decoded file. Text is decoded again only when the reader needs
// another code page than detection used; Lines are filled for every kind but
// SRT, which is read from the text. Throws SubtitleReadError.
struct ReadText {
    QString Text;
    QStringList Lines;
    int CodePage = 0;
    int Expected = 0; // entries detection counted
    // Bytes the page could not decode were read as U+FFFD (a save loses them).
    bool Undecodable = false;
};

// Whether decoding Bytes in CodePage into Text left bytes undecoded (read
// as U+FFFD). UTF-16 is taken as it reads.
bool HasUndecodableBytes(const QByteArray& Bytes, const QString& Text, int CodePage)
{
    if (CodePage == EncodingCodePage(TextEncoding::Utf16Le) || CodePage == EncodingCodePage(TextEncoding::Utf16Be))
        return false;
    // A UTF-8 text may hold U+FFFD of its own.
    if (CodePage == EncodingCodePage(TextEncoding::Utf8)) {
        const qsizetype mark = Bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
        return !QByteArrayView(Bytes).sliced(mark).isValidUtf8();
    }
    return Text.contains(QChar::ReplacementCharacter);
}

ReadText DecodeFile(FileText& File, SubtitleKind Kind, int CodePage, TextEncoding Encoding)
{
    ReadText r;
    r.CodePage = SubtitleCodePage(File.Bytes, CodePage, Encoding);
    if (File.CodePage != 0 && File.CodePage == r.CodePage) {
        r.Text = std::move(File.Text);
        // Only UTF-8 that decoded without a fault is read as it streams in.
        r.Undecodable = File.Whole && HasUndecodableBytes(File.Bytes, r.Text, r.CodePage);
        // As LoadSubtitleText leaves it.
        r.Text.remove(QChar(0xFEFF));
    } else {
        if (!File.Whole) {
            // Detection kept the text of this well-formed UTF-8, which gives
            // back its very bytes; the file is not read again by name, which
            // may lead to a pipe or a device by now.
            QByteArray bytes = File.Bytes.startsWith("\xEF\xBB\xBF") ? QByteArray("\xEF\xBB\xBF") : QByteArray();
            bytes += File.Text.toUtf8();
            File.Bytes = std::move(bytes);
            File.Whole = true;
        }
        File.Text.clear();
        r.Text = LoadSubtitleText(File.Bytes, CodePage, Encoding);
        r.Undecodable = HasUndecodableBytes(File.Bytes, r.Text, r.CodePage);
    }
    if (Kind != SubtitleKind::Srt)
        r.Lines = SplitTextLines(r.Text);
    return r;
}

// Step 4: the document as the read starts from, in Scratch: a copy of the
// editor's document, emptied of entries when the file replaces them, with the
// new file's properties and names when it becomes the document.
void PrepareScratch(const Editor& Ed, Document& Scratch, const QString& FileName, int OpenMode,
                    const TFileProperties& Props, int CodePage)
{
    Scratch.AssignFrom(Ed.Doc);
    if (OpenMode == omOpen || OpenMode == omBilingual) {
        const TFileProperties props = GetFileProperties(TFilePropertieName::Subtitles, Props);
        if (OpenMode == omOpen) {
            Scratch.SubTitleFileProperties = props;
            Scratch.SetScriptHeadList({});
            Scratch.SourceFileName = FileName;
            if (!Ed.Batch())
                Scratch.ModifyFileName = Ed.ModifyName(FileName);
        }
        Scratch.ClearEntries();
    }
    // Attachments, ID tags and the other event lines belong to the document
    // as a whole: only a file that becomes the document replaces them (the
    // script reader sets a script's own; any other kind has none).
    if (OpenMode == omOpen)
        Scratch.ClearFileWideLists();
    Scratch.SubTitleFileProperties.CodePage = CodePage;
    Scratch.SubTitleTextList = Scratch.Items();
}

// An append that would move a time of the file past the end of the day,
// where it would wrap to the day's start, is refused: nothing is appended.
bool RefuseAppendPastDayEnd(const Editor& Ed, const Document& Scratch, const QList<int>& Appended,
                            const QString& FileName, int mill)
{
    for (int k : Appended) {
        if (TimeLinePassesDayEnd(SafeTimeLine(Scratch.TimeList()[k]), mill)) {
            MsgBox(Ed.Host().MessageOwner(), OpenModeTitle(Ed, omAppend), MB_OK | MB_ICONWARNING,
                   QStringLiteral("追加后的时间将超过 24 小时，") + QuotedPath(FileName) +
                       QStringLiteral(" 未作追加。"),
                   IDYES);
            return true;
        }
    }
    return false;
}

// Step 5: the parser of Kind puts the file's entries into Scratch, merged by
// OpenMode. False when a script could not be read (reported) or an append
// is refused.
bool ReadInto(const Editor& Ed, Document& Scratch, const QString& FileName, const ReadText& File,
              SubtitleKind Kind, int OpenMode, int mill, int OldCount, int& FileFontLcid)
{
    if (OpenMode == omOpen && !IsScriptKind(Kind)) {
        QStringList head = Scratch.ScriptHeadList();
        CreateScriptHead(head, GetDefaultScriptHead(kSsaScriptType, Kind, 384, 288),
                         HeadComments{Scratch.MusicBeat, Scratch.ManualBilingual});
        Scratch.SetScriptHeadList(head);
    }
    const QString dialog = DefaultScriptDialog(Scratch);
    const QStringList& Lines = File.Lines;
    if (Kind == SubtitleKind::Srt) {
        PutSrtText(Scratch, File.Text, OpenMode, dialog, File.Expected);
    } else if (Kind == SubtitleKind::Text) {
        PutEntries(Scratch, ParseTextLines(Lines), OpenMode, dialog);
    } else if (Kind == SubtitleKind::Lrc) {
        QStringList tags = Scratch.LrcIDtagsList();
        const QList<SubEntry> entries = ParseLrcLines(Lines, Ed.LrcBlankLine, tags);
        // Another file's tags (its offset above all) would change the document's.
        if (OpenMode == omOpen)
            Scratch.SetLrcIDtagsList(tags);
        const QList<int> received =
            OpenMode == omBilingual ? QList<int>() : PutEntries(Scratch, entries, OpenMode, dialog);
        if (OpenMode == omAppend) {
            // Lines without text are dropped below: their times do not count.
            QList<int> kept;
            for (int k : received)
                if (!TrimCtl(Scratch.SubTitleTextList.value(k)).isEmpty())
                    kept.append(k);
            if (RefuseAppendPastDayEnd(Ed, Scratch, kept, FileName, mill))
                return false;
        }
        // An append moves its lines before the document is sorted by time.
        FinishLrcEntries(Scratch, received, QFileInfo(Scratch.SourceFileName).completeBaseName(),
                         OpenMode == omAppend ? mill : 0);
    } else {
        ScriptReadContext context;
        context.FileName = FileName;
        context.OpenMode = OpenMode;
        context.OldCount = OldCount;
        context.OpenCheckStyle = Ed.OpenCheckStyle;
        context.OpenCheckAnnex = Ed.OpenCheckAnnex;
        context.Batch = Ed.Batch();
        context.Kind = Kind;
        context.TempDir = Ed.TempDir();
        context.Services = Ed.ScriptServices;
        if (!ReadScriptFile(Scratch, Lines, context, &FileFontLcid)) {
            MsgBox(Ed.Host().MessageOwner(), OpenModeTitle(Ed, OpenMode), MB_ICONERROR,
                   QStringLiteral("不能打开 ") + QuotedPath(FileName) + QStringLiteral(" 文件!"));
            return false;
        }
    }
    // Entries are put in by parallel lists; the texts join them here.
    Scratch.AssignSubTitleTextList();
    // A file without entries (a script of styles only) still gives one empty
    // entry, as an LRC file of ID tags does: a document of none could be
    // neither edited nor written.
    if (Scratch.Count() == 0)
        Scratch.InsertEntry(0, QString(), kBlankTimeLine, DefaultScriptDialog(Scratch));
    if (OpenMode == omAppend && Kind != SubtitleKind::Lrc) {
        QList<int> appended;
        for (int k = OldCount; k < Scratch.Count(); ++k)
            appended.append(k);
        if (RefuseAppendPastDayEnd(Ed, Scratch, appended, FileName, mill))
            return false;
        for (int k = OldCount; k < Scratch.Count(); ++k) {
            const QString t = SafeTimeLine(Scratch.TimeList()[k]);
            Scratch.SetTimeLine(k, IncTimeLine(t, mill));
        }
    }
    return true;
}

// A dash line's text without the "\a1" of its layout; the visible text keeps
// what it spells.
QString WithoutLeftAlign(const QString& S)
{
    return MapTagBlocks(S, [](QString Block) { return Block.remove(QLatin1String("\\a1")); })
        .remove(QLatin1String("{}"));
}

// Step 7: the entry texts are tidied; dash lines set the two toggle commands,
// left-aligned 3D pairs get their positions back. True when another text
// had a soft break (the line-break mode became soft).
bool FinishEntries(Editor& Ed, const QString& Text, int OldCount)
{
    Document& Doc = Ed.Doc;
    Ed.Action_LeftAlignChecked = false;
    Ed.Action_MergeDialogChecked = false;
    Doc.Selection.BrowBoxBeginUpdate();
    QList<bool> handled(Doc.Count(), false);
    static const QRegularExpression leftAligned(QStringLiteral("^\\{\\\\a1"));
    int resX = -1; // read from the file when first needed
    // The texts are tidied in a copy that becomes the entry texts in one
    // step; a 3D pair looks at the document, which then gets the texts
    // tidied so far first.
    QStringList texts = Doc.Items();
    QList<int> pending;
    bool tidied = false;
    bool softBreaks = false;
    const auto flush = [&] {
        for (const int k : std::as_const(pending))
            Doc.SetItem(k, texts.at(k));
        pending.clear();
    };
    const auto put = [&](int Index, const QString& Text) {
        if (Text == texts.at(Index))
            return;
        texts[Index] = Text;
        pending.append(Index);
        tidied = true;
    };
    for (int i = 0; i < Doc.Count(); ++i) {
        if (handled[i])
            continue;
        QString s = texts.at(i);
        if (IsDialog(s)) {
            if (s.contains(QLatin1String("\\n"))) {
                Ed.Action_MergeDialogChecked = true;
            } else if (leftAligned.match(s).hasMatch()) {
                Ed.Action_LeftAlignChecked = true;
                flush();
                Doc.SetScriptDialog(i, SetScriptDialogFiled(Doc.ScriptDialogList()[i],
                                                            QStringLiteral("0"), dfMarginL));
                int partner = i;
                const T3dSubtitle pair = Is3dLine(Doc, partner, Ed.Batch());
                s = WithoutLeftAlign(s);
                if (pair.Is3D && partner != i) {
                    QString ps = Doc.Items()[partner];
                    ps = WithoutLeftAlign(ps);
                    if (resX < 0)
                        resX = FilePlayResX(Text);
                    const double x = resX;
                    const double d = pair.Depth;
                    const double y = GetTextPos(s).Y;
                    const double y2 = GetTextPos(ps).Y;
                    double ex, px, ey = y, py = y;
                    if (pair.Frame) {
                        ex = pair.LeftTop ? x / 4 + d / 2 : 3 * x / 4 - d / 2;
                        px = pair.LeftTop ? 3 * x / 4 - d / 2 : x / 4 + d / 2;
                    } else {
                        // Each line stays in its own half.
                        ex = pair.LeftTop ? (x + d) / 2 : (x - d) / 2;
                        px = pair.LeftTop ? (x - d) / 2 : (x + d) / 2;
                        py = y2;
                    }
                    s = SetTextPos(s, Num(ex), Num(ey));
                    ps = SetTextPos(ps, Num(px), Num(py));
                    put(partner, DeleteNullLine(ps, false));
                    handled[partner] = true;
                }
            }
        } else if (s.contains(QLatin1String("\\n"))) {
            Action_SoftCrExecute(Ed);
            softBreaks = true;
        }
        put(i, DeleteNullLine(s, false));
    }
    pending.clear();
    for (qsizetype k = 0; k < texts.size(); ++k) {
        if (texts.at(k).contains(QLatin1String("\\n"))) {
            texts[k].replace(QLatin1String("\\n"), QLatin1String("\\N"));
            tidied = true;
        }
    }
    // Entry texts that are tidy already leave the views alone.
    if (tidied)
        Doc.SetItems(texts);
    Doc.SubTitleTextList = texts;
    Doc.ModifySaved = true;

    const int current = OldCount < Doc.Count() ? OldCount : Doc.Count() - 1;
    Doc.Selection.SelectOnly(current);
    Doc.Selection.BrowBoxEndUpdate();
    Ed.Caption = WindowCaption(QFileInfo(Doc.SourceFileName).fileName());
    Action_SubsequentSubtextExecute(Ed);
    Doc.SearchList.clear();
    return softBreaks;
}

} // namespace

QString OpenModeTitle(const Editor& Ed, int OpenMode)
{
    // The reads that are commands of their own carry their hints.
    switch (OpenMode) {
    case omBilingual: return QStringLiteral("双语字幕合成");
    case omAppend: return Ed.Actions.HintOf(ActionId::Action_AddFile);
    case omTimeAxis: return Ed.Actions.HintOf(ActionId::Action_LoadTimeList);
    case omText: return Ed.Actions.HintOf(ActionId::Action_LoadText);
    default: return QStringLiteral("打开字幕文件");
    }
}

namespace {

bool WriteUTF8BOMCopy(const QString& Text, const QString& ObjectFile)
{
    QString error;
    // The copy lives in the temporary folder: it need not wait for the disk.
    return WriteSubtitleText(ObjectFile, Text, TextEncoding::Utf8Bom, 0, error, ReplacingFile::Kind::Scratch) ==
           WriteResult::Written;
}

// CopyToUTF8BOM's copy of the file's Bytes.
bool WriteUTF8BOMCopyOf(const Editor& Ed, const QByteArray& Bytes, const QString& ObjectFile)
{
    const TFileProperties& fp = Ed.Doc.SubTitleFileProperties;
    QString text;
    try {
        text = LoadSubtitleText(Bytes, fp.Encoding == TextEncoding::Utf8 ? 0 : fp.CodePage, fp.Encoding);
    } catch (const SubtitleReadError&) {
        return false;
    }
    return WriteUTF8BOMCopy(text, ObjectFile);
}

} // namespace

bool CopyToUTF8BOM(const Editor& Ed, const QString& SourceFile, const QString& ObjectFile)
{
    if (SourceFile.isEmpty() || ObjectFile.isEmpty())
        return false;
    // Only a regular file is read: what is at the name by now may be a pipe
    // or a device.
    QFile in;
    QString error;
    if (OpenUserFile(SourceFile, in, error) != UserFileRead::Done)
        return false;
    return WriteUTF8BOMCopyOf(Ed, in.readAll(), ObjectFile);
}

namespace {

// The working copy of the script just read: CopyToUTF8BOM's file, written
// from the text the read decoded when the copy decodes the file's bytes the
// same way. It does not when the read was given a code page for a UTF-8
// file, which the copy reads as UTF-8: then it is decoded from Bytes, which
// are the file's whole bytes whenever the read decoded them in another code
// page than detection (at least their first bytes otherwise).
void WriteWorkingCopy(Editor& Ed, const QByteArray& Bytes, const QString& Text, int TextCodePage)
{
    const TFileProperties& fp = Ed.Doc.SubTitleFileProperties;
    const QString& copy = Ed.Doc.ModifyFileName;
    if (copy.isEmpty())
        return;
    // The last document's copy, still being written, would land over it.
    Ed.Player().WaitForWorkingCopy();
    // Other kinds get the ASS working copy once their entries are finished.
    if (!IsScriptKind(fp.Subtitles))
        return;
    if (SubtitleCodePage(Bytes, fp.Encoding == TextEncoding::Utf8 ? 0 : fp.CodePage, fp.Encoding) != TextCodePage)
        WriteUTF8BOMCopyOf(Ed, Bytes, copy);
    else
        WriteUTF8BOMCopy(Text, copy);
}

} // namespace

void AddObjectFile(Editor& Ed, const QString& FileName, int CodePage)
{
    AddTimeQuery query;
    query.Caption = InterfaceText(QStringLiteral("追加字幕"));
    query.Label = InterfaceText(QStringLiteral("　　请输入追加文件的第一条字幕起始时间："));
    const QString lastEnd = Ed.Doc.Count() > 0 ? GetEndTime(Ed.Doc.TimeList().last()) : kBlankTime;
    // The proposed start stops at the end of the day, where it would wrap.
    query.TimeStr = IncTimeStrInDay(lastEnd, 1000);
    if (!Ed.Host().AddTimeDialog(query))
        return;
    const int offset = query.KeepTimes ? 0 : TimeStrToMs(query.TimeStr);
    if (OpenFileCommand(Ed, FileName, offset, omAppend, CodePage))
        Ed.Doc.ModifySaved = false;
}

bool OpenSourceFile(Editor& Ed, const QString& FileName, int mill, int OpenMode, int OpenCodePage,
                    WriterChoices* FileHolds)
{
    if (OpenMode < omOpen || OpenMode > omText)
        return false;
    Document& Doc = Ed.Doc;
    const QString oldFile = Doc.SourceFileName;
    ReadScope scope(Ed);
    if (!ClaimFile(Ed, scope, FileName, OpenMode))
        return false;
    // A save into this file that did not end is told before it is read.
    OfferUnfinishedSaves(Ed, FileName);

    scope.Position(30);
    FileText file;
    const TFileProperties props = CheckOpenFile(FileName, Ed.CheckCount, Ed.OpenFileList, &file);
    scope.Position(60);
    if (OpenCodePage == -1)
        OpenCodePage = props.CodePage;
    SubtitleKind kind = SubtitleKind::None;
    if (!AcceptKind(Ed, FileName, OpenMode, props, kind))
        return false;

    Q_EMIT Ed.FirstPageRequested();
    scope.Position(90);
    const QString title = OpenModeTitle(Ed, OpenMode);
    const bool replaces = OpenMode == omOpen || OpenMode == omBilingual;
    const int oldCount = replaces ? 0 : Doc.Count();
    if ((OpenMode == omTimeAxis || OpenMode == omText) && oldCount != props.SubTitleLines) {
        const int answer = MsgBox(Ed.Host().MessageOwner(), title, MB_YESNO | MB_ICONQUESTION,
                                  QStringLiteral("文件") + ShortenPath(FileName) +
                                      QStringLiteral("与当前编辑的字幕条数不匹配, 你是否继续?"));
        if (answer != IDYES)
            return false;
    }

    ReadText text = DecodeFile(file, kind, OpenCodePage, props.Encoding);
    text.Expected = props.SubTitleLines;
    // The byte-order mark is all that is needed of the bytes from here on,
    // but for a script decoded in another code page than detection used: its
    // working copy may be decoded from them.
    const bool copyFromBytes =
        OpenMode == omOpen && !Ed.Batch() && IsScriptKind(kind) && file.CodePage != text.CodePage;
    const QByteArray bytes = copyFromBytes ? std::move(file.Bytes) : file.Bytes.left(4);
    file = FileText();
    // The language of the file's font names, when it is a script.
    int fileFontLcid = kAnyFontLcid;
    {
        Document scratch;
        PrepareScratch(Ed, scratch, FileName, OpenMode, props, OpenCodePage);
        if (!ReadInto(Ed, scratch, FileName, text, kind, OpenMode, mill, oldCount, fileFontLcid))
            return false;
        scope.Position(100);

        // Step 6: the read is complete and becomes the document; a merge into
        // the open document can be undone.
        if (!replaces)
            Ed.UndoCommand(title, kUndoKeepAll, UndoItemKind::Snapshot);
        Doc.Selection.BrowBoxBeginUpdate();
        Doc.AssignFrom(scratch);
    }
    text.Lines.clear();
    if (OpenMode == omOpen) {
        // The new file is ours now; the file open before is given up
        // (unless a file run keeps it).
        WindowHandle holder = 0;
        ReplaceOpenedFile(KeptForRun(Ed, oldFile) ? QString() : oldFile, FileName, holder);
        if (!Ed.Batch()) {
            WriteWorkingCopy(Ed, bytes, text.Text, text.CodePage);
            InsertOpenFileItem(Ed);
        }
    }
    scope.Success = true;
    if (Ed.Host().PlayerWindowOpen())
        Ed.Host().PlayExecute();

    const bool softBreaks = FinishEntries(Ed, text.Text, oldCount);
    if (FileHolds && OpenMode == omOpen) {
        // The file as read: soft breaks or hard ones whatever the mode
        // left from before, the dash options as its dash lines set them.
        FileHolds->CRType = softBreaks ? 1 : 0;
        FileHolds->FontLcid = fileFontLcid;
        FileHolds->MergeDialog = Ed.Action_MergeDialogChecked ? 1 : 0;
        FileHolds->LeftAlign = Ed.Action_LeftAlignChecked ? 1 : 0;
    }
    if (text.Undecodable) {
        const bool utf8 = text.CodePage == EncodingCodePage(TextEncoding::Utf8);
        const QString page = utf8 ? QStringLiteral(" UTF-8")
                                  : QStringLiteral("代码页 ") + QString::number(text.CodePage) + QStringLiteral(" (") +
                                        GetCodePageName(text.CodePage) + QStringLiteral(")");
        MsgBox(Ed.Host().MessageOwner(), title, MB_OK | MB_ICONWARNING,
               QStringLiteral("文件 ") + QuotedPath(FileName) + QStringLiteral(" 中有") + page +
                   QStringLiteral(" 不能解码的字节，已按此") + (utf8 ? QStringLiteral("编码") : QStringLiteral("代码页")) +
                   QStringLiteral("读入并显示为“\uFFFD”，保存时这些字节将丢失。可在打开文件时选择其它代码页。"));
    }
    // The player reads override codes only from scripts: a document of
    // another kind just read gets the ASS working copy a start writes.
    if (OpenMode == omOpen && !Ed.Batch() && !Ed.Doc.ModifyFileName.isEmpty() &&
        !IsScriptKind(Ed.Doc.SubTitleFileProperties.Subtitles))
        Ed.Player().WriteWorkingCopyLater();
    Q_EMIT Ed.SubtitleFileRead(OpenMode);
    return true;
}

bool OpenFileCommand(Editor& Ed, const QString& FileName, int mill, int OpenMode, int OpenCodePage,
                     WriterChoices* FileHolds)
{
    try {
        return OpenSourceFile(Ed, FileName, mill, OpenMode, OpenCodePage, FileHolds);
    } catch (...) {
        MsgBox(Ed.Host().MessageOwner(), OpenModeTitle(Ed, OpenMode), MB_ICONERROR,
               QStringLiteral("读取 ") + QuotedPath(FileName) + QStringLiteral(" 时出错: ") +
                   FailureMessage(std::current_exception()));
        return false;
    }
}
