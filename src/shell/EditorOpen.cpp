// Reading subtitle files into the editor's document: the frame of a read
// (edit lock, detection, refusals, decoding), the parsers by kind, and the
// finishing steps that tidy the entry texts.
#include "shell/Editor.h"

#include "core/FileDetect.h"
#include "core/FileRoutines.h"
#include "core/MsgBox.h"
#include "core/RegEx.h"
#include "core/EntryText.h"
#include "core/ScriptReader.h"
#include "core/SubtitleReader.h"
#include "core/TextItems.h"
#include "core/TimeCode.h"
#include "effects/Stereo3dLine.h"
#include "script/DashDialog.h"
#include "script/DialogFields.h"
#include "script/ScriptHead.h"
#include "script/TextPosition.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Runs on every way out of a read, also when a failure is thrown: hides the
// progress, ends the list lock, gives up a claim that did not become the
// document's file, and notes the moment of the read.
struct ReadScope {
    Editor& E;
    QString OldFile;     // the document's file before the read
    QString Claimed;     // file claimed for this instance by this read
    // Starts false, so an early return or an exception counts as a failed read until the code sets
    // it.
    bool Success = false;

    ~ReadScope()
    {
        // A read that failed after the document took the new file's name
        // keeps that claim and gives up the old one.
        if (!Success && !Claimed.isEmpty()) {
            // With a.srt open and b.srt being read, a refusal at detection releases b.srt. A parse
            // error comes after SourceFileName has become b.srt, so a.srt is released instead.
            if (Claimed != E.Doc.SourceFileName)
                UnregisterOpenedFile(Claimed);
            else if (!OldFile.isEmpty())
                UnregisterOpenedFile(OldFile);
        }
        E.Doc.BrowBoxEndUpdate();
        if (E.Progress)
            E.Progress->HideProgressBar();
        E.Doc.LoadSubTitleTime = QTime::currentTime();
    }
};

QString Quoted(const QString& FileName)
{
    return u'"' + ShortenPath(FileName) + u'"';
}

// The number of the first "playresx:" line of the file: 0 without such a
// line, 384 when it holds no number.
int FilePlayResX(const QStringList& Lines)
{
    // Spaces and letter case are ignored: "PlayResX: 640" becomes "playresx:640", and the text
    // from position 9 on gives 640. The first matching line decides, even if its value is
    // unusable.
    for (const QString& line : Lines) {
        const QString compact = DelSpaces(line).toLower();
        if (compact.startsWith(QLatin1String("playresx:")))
            return StrToIntRoundDef(compact.mid(9), 384);
    }
    return 0;
}

QString Num(double V)
{
    return FloatToStrTrim(V, 3);
}

} // namespace

QString Editor::OpenModeTitle(int OpenMode)
{
    switch (OpenMode) {
    case omBilingual: return QStringLiteral("双语字幕合成");
    case omAppend: return QStringLiteral("追加字幕文件");
    case omTimeAxis: return QStringLiteral("载入时间轴");
    case omText: return QStringLiteral("载入字幕文本");
    default: return QStringLiteral("打开字幕文件");
    }
}

QString Editor::ModifyName(const QString& FileName) const
{
    // Without a temporary folder there is no working copy.
    if (TempDir().trimmed().isEmpty() || FileName.isEmpty())
        return QString();
    return AddBackslash(TempDir()) + QFileInfo(FileName).fileName();
}

bool Editor::CopyToUTF8BOM(const QString& SourceFile, const QString& ObjectFile) const
{
    if (SourceFile.isEmpty() || ObjectFile.isEmpty())
        return false;
    QFile in(SourceFile);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = in.readAll();
    const TFileProperties& fp = Doc.SubTitleFileProperties;
    QStringList lines;
    try {
        // Encoding 4 is passed with code page 0, so the document's own code page plays no part in
        // decoding such a file.
        lines = LoadSubtitleLines(bytes, fp.Encoding == 4 ? 0 : fp.CodePage, fp.Encoding);
    } catch (const SubtitleReadError&) {
        return false;
    }
    QByteArray data;
    QString error;
    // The target is touched only if encoding succeeded, as the && stops before the write.
    return EncodeSubtitleLines(lines, 3, 0, data) && WriteFileReplacing(ObjectFile, data, error);
}

bool Editor::IsBlankDocument() const
{
    return Doc.Count() == 0 || (Doc.Count() == 1 && Doc.Items().value(0).isEmpty());
}

bool Editor::OpenFileCommand(const QString& FileName, int mill, int OpenMode, int OpenCodePage)
{
    QString reason;
    // A throw unwinds OpenSourceFile first, so ReadScope has hidden the progress bar and settled
    // the file claims before the message box below appears.
    try {
        return OpenSourceFile(FileName, mill, OpenMode, OpenCodePage);
    } catch (const SubtitleReadError& e) {
        reason = e.Message();
    } catch (const FileDetectError& e) {
        reason = QString::fromStdString(e.what());
    } catch (const std::exception& e) {
        reason = QString::fromStdString(e.what());
    } catch (const RegExError& e) {
        reason = e.message;
    } catch (const ConvertError& e) {
        reason = e.message;
    } catch (const StyleConvertError& e) {
        reason = e.message;
    } catch (...) {
        reason = QStringLiteral("未知错误");
    }
    MsgBox(this, OpenModeTitle(OpenMode), MB_ICONERROR,
           QStringLiteral("读取 ") + Quoted(FileName) + QStringLiteral(" 时出错: ") + reason);
    return false;
}

void Editor::AddObjectFile(const QString& FileName, int CodePage)
{
    TAddTimeQuery query;
    query.Caption = InterfaceText(QStringLiteral("追加字幕"));
    query.Label = InterfaceText(QStringLiteral("　　请输入追加文件的第一条字幕起始时间："));
    const QString lastEnd = Doc.Count() > 0 ? GetEndTime(Doc.TimeList().last()) : kBlankTime;
    // Suggests a start one second after the last entry ends: an end at 60 s offers 61 s. An empty
    // document starts from kBlankTime instead.
    query.TimeStr = IncTimeStr(lastEnd, 1000);
    // A missing dialog service counts as a cancel, so a headless editor appends nothing through
    // this command.
    if (!OpenServices.AddTimeDialog || !OpenServices.AddTimeDialog(query))
        return;
    // The offset is added to the start and end of each appended entry; 0 leaves the file's own
    // times alone.
    const int offset = query.KeepTimes ? 0 : TimeStrToMs(query.TimeStr);
    // Must follow the read, which ends by setting ModifySaved to true. The appended entries are
    // not in the working copy yet, so the flag is taken back.
    if (OpenFileCommand(FileName, offset, omAppend, CodePage))
        Doc.ModifySaved = false;
}

bool Editor::OpenSourceFile(const QString& FileName, int mill, int OpenMode, int OpenCodePage)
{
    // Unknown modes leave before the progress bar is shown or a claim is made, so there is nothing
    // to clean up.
    if (OpenMode < omOpen || OpenMode > omText)
        return false;
    if (Progress)
        Progress->ShowProgressBar();
    const QString oldFile = Doc.SourceFileName;
    // From here on each return or throw runs the cleanup. oldFile is copied first because
    // SourceFileName is overwritten during an open.
    ReadScope scope{*this, oldFile, QString(), false};
    const QString title = OpenModeTitle(OpenMode);

    // The file another instance edits is refused; the file open here keeps
    // its claim until the new one has been read.
    if (OpenMode == omOpen) {
        // With no file open yet the box gets no owner; in that case the main window is asked to
        // close below.
        QObject* owner = oldFile.isEmpty() ? nullptr : this;
        const WindowHandle holder = RegisterOpenedFile(FileName);
        // RegisterOpenedFile returns the window that holds the file, so our own handle means the
        // claim is ours. A holder of 0 is refused as well, but there is no window to bring
        // forward.
        if (holder != OwnMainWindowHandle()) {
            MsgBox(owner, QStringLiteral("错误"), MB_ICONERROR,
                   QStringLiteral("不能打开字幕文件: \n") + FileName +
                       QStringLiteral("\n该文件正在被其它的 Lumetra 例程打开编辑。"));
            if (holder != 0 && OpenServices.ForceForegroundWindow)
                OpenServices.ForceForegroundWindow(holder);
            if (oldFile.isEmpty() && OpenServices.CloseMainWindow)
                OpenServices.CloseMainWindow();
            return false;
        }
        // Reopening the current file leaves Claimed empty. Otherwise a failed read would give up
        // the claim on the file still being edited.
        if (FileName != oldFile)
            scope.Claimed = FileName;
    }

    if (Progress)
        Progress->SetPosition(30);
    TFileProperties props = CheckOpenFile(FileName, CheckCount, OpenFileList);
    if (Progress)
        Progress->SetPosition(60);
    if (OpenCodePage == -1)
        OpenCodePage = props.CodePage;

    auto playerOpen = [this] { return OpenServices.PlayerWindowOpen && OpenServices.PlayerWindowOpen(); };
    int kind = props.Subtitles;
    // Kinds 1 to 4 go on to the parsers as detected. Kind 5 is set here for an unrecognised file
    // whose texts alone are wanted; the other kinds end the read.
    switch (kind) {
    case kMediaFile:
        if (playerOpen())
            return false;
        if (OpenMode == omBilingual) {
            MsgBox(this, title, MB_ICONERROR,
                   QStringLiteral("不能合成视频文件 ") + Quoted(FileName) + QStringLiteral(" !"));
        } else if (OpenServices.VideoAdvMenuEnabled && OpenServices.VideoAdvMenuEnabled()) {
            // A new document is started only in place of a blank one, so playing a video does not
            // discard existing entries.
            if (IsBlankDocument() && OpenServices.NewSrtDocument)
                OpenServices.NewSrtDocument();
            if (OpenServices.PlayMediaFile)
                OpenServices.PlayMediaFile(FileName);
        } else {
            MsgBox(this, QStringLiteral("播放影片"), MB_ICONWARNING,
                   QStringLiteral("需安装 Build for Lumetra 9.1 后才能播放影片!"));
        }
        // Even a video that starts playing returns false: no document was read, and ReadScope then
        // gives up the claim made on the media file.
        return false;
    case kMissingFile:
        MsgBox(this, title, MB_ICONERROR,
               QStringLiteral("文件 ") + Quoted(FileName) + QStringLiteral(" 不存在!"));
        return false;
    case kNotSubtitleFile:
        if (OpenMode == omText) {
            kind = 5;
            break;
        }
        MsgBox(this, title, MB_ICONERROR,
               Quoted(FileName) + QStringLiteral(" 不是Lumetra能处理的字幕或视频文件!"));
        if (IsBlankDocument() && OpenServices.NewSrtDocument)
            OpenServices.NewSrtDocument();
        return false;
    case 1:
    case 2:
    case 3:
    case 4:
        break;
    default:
        MsgBox(this, title, MB_ICONERROR,
               QStringLiteral("不能打开 ") + Quoted(FileName) + QStringLiteral(" 文件!"));
        return false;
    }

    Q_EMIT FirstPageRequested();
    if (Progress)
        Progress->SetPosition(90);

    Doc.BrowBoxBeginUpdate();
    if (OpenMode == omOpen || OpenMode == omBilingual) {
        props = GetFileProperties(TFilePropertieName::Subtitles, props);
        if (OpenMode == omOpen) {
            // Has to be set before CopyToUTF8BOM, which takes its code page and encoding from the
            // document rather than from its arguments.
            Doc.SubTitleFileProperties = props;
            Doc.ScriptHeadList.clear();
            // From here the document goes by the new name, which is what ReadScope tests to decide
            // which claim a failure releases.
            Doc.SourceFileName = FileName;
            if (!Batch) {
                Doc.ModifyFileName = ModifyName(FileName);
                CopyToUTF8BOM(FileName, Doc.ModifyFileName);
            }
        }
        Doc.ClearEntries();
    } else {
        UndoCommand(title, kUndoSnapshot);
    }
    // Taken after the clearing above, so an append knows where its own entries begin. The time
    // shift, the script reader and the final selection all rely on it.
    const int oldCount = Doc.Count();

    // These two modes load only one half of the entries, so a differing count suggests the wrong
    // file: 120 entries here and 118 in the file bring up the question.
    if ((OpenMode == omTimeAxis || OpenMode == omText) && oldCount != props.SubTitleLines) {
        const int answer = MsgBox(this, title, MB_YESNO | MB_ICONQUESTION,
                                  QStringLiteral("文件") + ShortenPath(FileName) +
                                      QStringLiteral("与当前编辑的字幕条数不匹配, 你是否继续?"));
        if (answer != IDYES)
            return false;
    }

    // Emptied only once the file has been accepted (and after the undo
    // snapshot of an append): a refused read leaves the document whole.
    Doc.AnnexList.clear();
    Doc.FontsList.clear();
    Doc.GraphicsList.clear();
    Doc.LrcIDtagsList.clear();

    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw SubtitleReadError(QStringLiteral("文件不能读取"));
    const QByteArray bytes = file.readAll();
    file.close();
    const QStringList lines = LoadSubtitleLines(bytes, OpenCodePage, props.Encoding);
    // A decoding failure throws in the line above, so the page is noted only once the text has
    // been decoded with it.
    Doc.SubTitleFileProperties.CodePage = OpenCodePage;

    // The texts are worked on in this separate list and reach the entries through
    // AssignSubTitleTextList, either in the finishing part or after a failed script read.
    Doc.SubTitleTextList = Doc.Items();
    // The head list was emptied only for an open, so the other modes keep the one the document
    // has. Kinds 2 and 3 are left to ReadScriptFile.
    if (OpenMode == omOpen && (kind == 1 || kind == 4 || kind == 5)) {
        CreateScriptHead(Doc.ScriptHeadList, GetDefaultScriptHead(kSsaScriptType, kind, 384, 288),
                         THeadComments{Doc.MusicBeat, Doc.ManualBilingual});
    }
    const QString dialog = Doc.DefaultScriptDialog();
    if (kind == 1 || kind == 5) {
        PutEntries(Doc, kind == 5 ? ParseTextLines(lines) : ParseSrtLines(lines), OpenMode, dialog);
    } else if (kind == 4) {
        const QList<TSubEntry> entries = ParseLrcLines(lines, LrcBlankLine, Doc.LrcIDtagsList);
        const QList<int> received =
            OpenMode == omBilingual ? QList<int>() : PutEntries(Doc, entries, OpenMode, dialog);
        // An append moves its lines before the document is sorted by time.
        FinishLrcEntries(Doc, received, QFileInfo(Doc.SourceFileName).completeBaseName(),
                         OpenMode == omAppend ? mill : 0);
    } else {
        TScriptReadContext context;
        context.FileName = FileName;
        context.OpenMode = OpenMode;
        context.OldCount = oldCount;
        context.OpenCheckStyle = OpenCheckStyle;
        context.OpenCheckAnnex = OpenCheckAnnex;
        context.Batch = Batch;
        context.Kind = kind;
        context.TempDir = TempDir();
        context.Services = ScriptServices;
        if (!ReadScriptFile(Doc, lines, context)) {
            MsgBox(this, title, MB_ICONERROR,
                   QStringLiteral("不能打开 ") + Quoted(FileName) + QStringLiteral(" 文件!"));
            // A script read that stopped halfway can leave lists of different lengths. The texts
            // are taken over only if there is one for each time line.
            if (Doc.SubTitleTextList.size() == Doc.TimeList().size())
                Doc.AssignSubTitleTextList();
            return false;
        }
    }
    if (Progress)
        Progress->SetPosition(100);

    // LRC is left out because FinishLrcEntries has already moved its lines, and a second pass
    // would shift them twice. With 10 old entries, 4 new ones and mill 61000, entries 10 to 13
    // move, and a start at 2 s becomes 63 s.
    if (OpenMode == omAppend && kind != 4) {
        for (int k = oldCount; k < Doc.Count(); ++k) {
            const QString t = SafeTimeLine(Doc.TimeList()[k]);
            Doc.SetTimeLine(k, IncTimeStr(GetStartTime(t), mill) + kTimeLineArrow +
                                   IncTimeStr(GetEndTime(t), mill));
        }
    }

    if (OpenMode == omOpen) {
        // The new file is ours now; the file open before is given up.
        WindowHandle holder = 0;
        // Waits until parsing has succeeded, so a failed read never costs the old file its claim
        // through this call.
        ReplaceOpenedFile(oldFile, FileName, holder);
        // Set as soon as the claims have changed hands, so that a throw in the steps below does
        // not make ReadScope release one of them.
        scope.Success = true;
        if (!Batch) {
            Doc.SourceFileName = FileName;
            Doc.ModifyFileName = ModifyName(FileName);
            // Written a second time because CodePage now holds the page the read really used. If
            // 936 was detected but the caller asked for 950, the first copy was decoded with 936.
            CopyToUTF8BOM(FileName, Doc.ModifyFileName);
            if (OpenServices.InsertOpenFileItem)
                OpenServices.InsertOpenFileItem();
        }
    }
    scope.Success = true;
    if (playerOpen() && OpenServices.PlayExecute)
        OpenServices.PlayExecute();

    // Finishing: the working copy becomes the entry texts, which are tidied.
    Action_LeftAlignChecked = false;
    Action_MergeDialogChecked = false;
    // A second lock inside the first: this one ends before the caption is set, the outer one when
    // ReadScope goes.
    Doc.BrowBoxBeginUpdate();
    Doc.AssignSubTitleTextList();
    // Marks the partner of a 3D pair that was rewritten along with its mate, so the loop does not
    // process it again.
    QList<bool> handled(Doc.Count(), false);
    static const QRegularExpression leftAligned(QStringLiteral("^\\{\\\\a1"));
    const int resX = FilePlayResX(lines);
    for (int i = 0; i < Doc.Count(); ++i) {
        if (handled[i])
            continue;
        QString s = Doc.Items()[i];
        if (IsDialog(s)) {
            // A soft break takes precedence: a dash line that has one sets the merge mark and is
            // not checked for left alignment.
            if (s.contains(QLatin1String("\\n"))) {
                Action_MergeDialogChecked = true;
            } else if (leftAligned.match(s).hasMatch()) {
                Action_LeftAlignChecked = true;
                Doc.SetScriptDialog(i, SetScriptDialogFiled(Doc.ScriptDialogList()[i],
                                                            QStringLiteral("0"), dfMarginL));
                // Is3dLine moves partner to the other entry of the pair; if it still equals i,
                // there is no second entry to adjust.
                int partner = i;
                const T3dSubtitle pair = Is3dLine(Doc, partner, Batch);
                // Taking out the code can leave an empty block, hence the second removal: "{\a1}-
                // Hi" becomes "{}- Hi" and then "- Hi", while "{\a1\b1}" keeps "{\b1}".
                s.remove(QLatin1String("\\a1"));
                s.remove(QLatin1String("{}"));
                if (pair.Is3D && partner != i) {
                    QString ps = Doc.Items()[partner];
                    ps.remove(QLatin1String("\\a1"));
                    ps.remove(QLatin1String("{}"));
                    const double x = resX;
                    const double d = pair.Depth;
                    const double y = GetTextPos(s).Y;
                    const double y2 = GetTextPos(ps).Y;
                    double ex, px, ey = y, py = y;
                    // With x 384, depth 8 and LeftTop set, Frame puts this line at 96 + 4 = 100
                    // and its partner at 288 - 4 = 284, both at this line's height. Otherwise they
                    // sit at 196 and 188 and keep their own heights. Without LeftTop the two x
                    // values change places.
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
                    Doc.SetItem(partner, DeleteNullLine(ps, false));
                    handled[partner] = true;
                }
            }
        } else if (s.contains(QLatin1String("\\n"))) {
            Action_SoftCrExecute();
        }
        Doc.SetItem(i, DeleteNullLine(s, false));
    }
    // Runs after the loop, which needs the soft breaks to set the marks and the mode. Afterwards
    // "One\nTwo" is held as "One\NTwo", and the output mode remembers that it was soft.
    QStringList texts = Doc.Items();
    for (QString& t : texts)
        t.replace(QLatin1String("\\n"), QLatin1String("\\N"));
    Doc.SetItems(texts);
    Doc.SubTitleTextList = texts;
    // Comes after the loop because switching the break mode there can mark the working copy out of
    // date.
    Doc.ModifySaved = true;

    // Appending to 10 SRT entries selects index 10, the first new one, and an open selects 0. A
    // read that adds no entries selects the last one, and an empty document gives -1.
    const int current = oldCount < Doc.Count() ? oldCount : Doc.Count() - 1;
    Doc.SetItemIndex(current);
    Doc.ClearListBoxSelect();
    Doc.SetSelected(current, true);
    Doc.BrowBoxEndUpdate();
    // Built from the document's own file, so an append or a partial load keeps the name of the
    // file being edited.
    Caption = QFileInfo(Doc.SourceFileName).fileName() + QStringLiteral(" - Lumetra ") +
              GetBuildInfo().Version;
    Doc.SearchList.clear();
    Q_EMIT SubtitleFileRead(OpenMode);
    return true;
}
