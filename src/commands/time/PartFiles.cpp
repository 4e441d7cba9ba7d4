/*
 * Splits the open document into one subtitle file per film part, and joins several subtitle files
 * into a new document. Both commands fill an ExcludeQuery, let the dialog edit its list of parts
 * and then hand that list to SplitByParts or JoinParts. The functions before them work on file
 * names and table rows and do not touch the document. Times are compared as fixed-width text,
 * which orders them like the times themselves, and a part's place on the common time line is the
 * sum of the lengths before it.
 */
#include "commands/time/PartFiles.h"

#include "core/EditLock.h"
#include "core/FileRoutines.h"
#include "core/MsgBox.h"
#include "core/TextItems.h"
#include "core/TimeCode.h"
#include "formats/FileDetect.h"
#include "platform/ProgramError.h"
#include "editor/Editor.h"
#include "editor/FileCommands.h"
#include "editor/TimeToolHost.h"
#include "editor/ShellCommands.h"
#include "commands/time/TimelineChecks.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

QObject* Owner(Editor& Ed)
{
    return Ed.Host().MessageOwner();
}

// Pads with zeros to three digits, so 7 gives "007" and names up to 999 sort in number order.
QString Three(int N)
{
    return QString::asprintf("%.3d", N);
}

} // namespace

// Removes only the last suffix and its dot: "film.cd1.srt" gives "film.cd1". A dot in a folder
// name is left alone because QFileInfo looks for the suffix in the file name.
QString WithoutExtension(const QString& Path)
{
    const QFileInfo fi(Path);
    if (fi.suffix().isEmpty())
        return Path;
    return Path.left(Path.size() - fi.suffix().size() - 1);
}

// A single chosen film fills one row and leaves the table's size alone. Several films set the
// number of rows, up to 999, the largest number that fits the three digits of a part name: 1500
// films give 999 rows.
int PartCountForFilms(int Files, int Rows)
{
    if (Files > 1 && Files != Rows)
        return std::clamp(Files, 2, 999);
    return Rows;
}

// One file goes to Row; several fill the table from its first row, and files beyond the last row
// are dropped. Parts is a copy, so the caller's table changes only through the returned list.
QList<FilmPart> PartsWithFilms(QList<FilmPart> Parts, int Row, QStringList Files, bool IsExclude,
                               const std::function<QString(const QString& Film)>& LengthOf)
{
    // Plain text order, so "cd10" comes before "cd2"; numbered names need leading zeros to land in
    // the right rows.
    Files.sort();
    const int N = int(Parts.size());
    for (int i = 0; i < Files.size(); ++i) {
        const int r = Files.size() == 1 ? Row : i;
        if (r < 0 || r >= N)
            break;
        const QString& path = Files[i];
        FilmPart& part = Parts[r];
        // The last row is not measured: splitting and joining both let the last part run to the
        // end, whatever its length.
        if (r < N - 1) {
            const QString length = LengthOf ? LengthOf(path) : QString();
            part.Length = length.isEmpty() ? kBlankTime : length;
            part.Video = part.Length == kBlankTime ? InterfaceText(QStringLiteral("不能播放文件:")) + path : path;
        }
        // When splitting, the film's name supplies the output name, and PartOutputName adds the
        // extension later. When joining, the subtitle must already exist beside the film: the
        // first match in the order of the list wins, and with no match the cell keeps its text.
        if (IsExclude) {
            part.Video = path;
            part.SubFile = WithoutExtension(path);
        } else {
            for (const char* ext : {".srt", ".ssa", ".ass", ".lrc"}) {
                const QString sub = WithoutExtension(path) + QString::fromLatin1(ext);
                if (QFileInfo::exists(sub)) {
                    part.SubFile = sub;
                    break;
                }
            }
        }
    }
    return Parts;
}

// Lengths are checked for the whole table before subtitle files, so a missing length in row 3 is
// reported ahead of a missing file in row 1. Row counts from 0, the message from 1. A subtitle
// cell counts as missing when it still holds SubPrompt.
MissingPart FirstMissingPart(const QList<FilmPart>& Parts, const QString& SubPrompt)
{
    MissingPart m;
    for (int r = 0; r < Parts.size(); ++r)
        if (Parts[r].Length == kBlankTime) {
            m.Gap = MissingPart::Length;
            m.Row = r;
            m.Text = QStringLiteral("缺少第") + QString::number(r + 1) +
                     QStringLiteral("段影片文件播放时间。\r\r\n请按“确定”打开本段影片(如果影片文件名是有序的,"
                                    "可用多选方式一次性打开影片的全部分段);\r\n"
                                    "如无该段影片文件,  可按“取消”, 人工输入该段影片的时间长度。");
            return m;
        }
    for (int r = 0; r < Parts.size(); ++r)
        if (Parts[r].SubFile == SubPrompt) {
            m.Gap = MissingPart::SubFile;
            m.Row = r;
            m.Text = QStringLiteral("缺少第") + QString::number(r + 1) +
                     QStringLiteral("段影片对应的字幕文件。\r\r\n请按“确定”打开(如果各段字幕文件名是有序的,"
                                    "可用多选方式一次性打开)。");
            return m;
        }
    return m;
}

// Uses the same test as the prompts, so the title and the button cannot disagree with them. The
// button offers to start only when FirstMissingPart finds no gap.
PartTableState PartTableReadiness(const QList<FilmPart>& Parts, bool IsExclude, const QString& SubPrompt)
{
    const QString word = IsExclude ? QStringLiteral("分割") : QStringLiteral("合并");
    PartTableState s;
    s.Ready = FirstMissingPart(Parts, SubPrompt).Gap == MissingPart::None;
    s.TitleSuffix =
        QStringLiteral(" (") + word + (s.Ready ? QStringLiteral("条件已经具备)") : QStringLiteral("条件尚未具备)"));
    s.OkText = s.Ready ? QStringLiteral("开始") + word : QStringLiteral("确定(&O)");
    return s;
}

// "D:/a/film.srt" with N = 2 gives "D:/a/film-002"; the extension is left for PartOutputName. A
// name without a full path gives an empty cell, which CheckFileNames refuses until it is filled.
QString DefaultPartName(const QString& FileName, int N)
{
    if (FileName.isEmpty() || QFileInfo(FileName).isRelative())
        return QString();
    return WithoutExtension(FileName) + QLatin1Char('-') + Three(N);
}

// Carries the choice made for the first row over to the others. If only the folder changed, each
// row keeps its file name and moves there. Otherwise the rows are numbered after the chosen name:
// "E:/b/x.srt" gives "E:/b/x-001.srt", "E:/b/x-002.srt" and so on, the first row included.
QStringList RenamePartsFromFirst(const QStringList& Names, const QString& Chosen, const QString& Extension)
{
    QStringList r = Names;
    if (r.isEmpty())
        return r;
    const QFileInfo chosen(Chosen);
    // The cell and the chosen name may each show the kind's extension or
    // not: the same file chosen in another folder moves the rows.
    const bool sameName = PartOutputName(QFileInfo(r[0]).fileName(), Extension) ==
                          PartOutputName(chosen.fileName(), Extension);
    if (!sameName || r[0].isEmpty()) {
        const QString ext = chosen.suffix().isEmpty() ? QString() : QLatin1Char('.') + chosen.suffix();
        for (int n = 0; n < r.size(); ++n)
            r[n] = WithoutExtension(Chosen) + QLatin1Char('-') + Three(n + 1) + ext;
        return r;
    }
    const QString folder = chosen.absolutePath();
    for (QString& name : r)
        name = QDir(folder).filePath(QFileInfo(name).fileName());
    return r;
}

// Turns a file pattern into a plain extension: "*.srt" becomes ".srt".
QString PartExtension(const TFileProperties& Props)
{
    return QString(Props.ExtName).remove(QLatin1Char('*'));
}

// CheckFileNames and SplitByParts both use this, so the names checked are the names written.
// "A.SRT" stays as it is, while "film.v2" becomes "film.v2.srt".
QString PartOutputName(const QString& Name, const QString& Extension)
{
    return Name.endsWith(Extension, Qt::CaseInsensitive) ? Name : Name + Extension;
}

// Returns 0 when the names can be used, 5 for an empty or relative name, 1 for two equal names, 2
// for a read-only file, 4 for a locked one and 3 when files would be overwritten. Code 3 is a
// question rather than an error and comes last, so it is asked only after the other checks have
// passed. Rows may be null; otherwise it receives the rows to mark.
int CheckFileNames(const QStringList& Names, const QString& Extension, QString& ErrorMessage, QList<int>* Rows)
{
    auto mark = [Rows](QList<int> R) {
        if (Rows)
            *Rows = R;
    };
    ErrorMessage.clear();
    mark({});
    for (int i = 0; i < Names.size(); ++i) {
        const QString name = Names[i].trimmed();
        if (name.isEmpty() || QFileInfo(name).isRelative()) {
            ErrorMessage = InterfaceText(QStringLiteral("请为第") + QString::number(i + 1) +
                                         QStringLiteral("部分指定包含文件夹的字幕文件名"));
            mark({i});
            return 5;
        }
    }
    QStringList files;
    for (const QString& name : Names)
        files << PartOutputName(name, Extension);
    // Compares the completed names, so "film" and "film.srt" count as the same file.
    for (int i = 0; i < Names.size(); ++i)
        for (int j = i + 1; j < Names.size(); ++j)
            if (files[i] == files[j]) {
                ErrorMessage = InterfaceText(QStringLiteral("第") + QString::number(i + 1) +
                                             QStringLiteral("部分与第") + QString::number(j + 1) +
                                             QStringLiteral("部分字幕文件名相同，请予更正"));
                mark({i, j});
                return 1;
            }
    for (int i = 0; i < Names.size(); ++i)
        if (IsReadOnlyFile(files[i])) {
            ErrorMessage = InterfaceText(QStringLiteral("标记为红色的字幕文件已存在，而且具有只读属性。请使用其它文件名。"));
            mark({i});
            return 2;
        }
    for (int i = 0; i < Names.size(); ++i) {
        QString reason = files[i];
        if (QFileInfo::exists(reason) && IsFileLocked(reason)) {
            ErrorMessage = InterfaceText(QStringLiteral("标记为红色的字幕文件已存在，而且不能访问：")) + reason;
            mark({i});
            return 4;
        }
    }
    // Unlike the checks above, which stop at the first offender, this gathers every existing file
    // so that one question covers them all.
    QList<int> existing;
    for (int i = 0; i < Names.size(); ++i)
        if (QFileInfo::exists(files[i]))
            existing.append(i);
    if (existing.isEmpty())
        return 0;
    ErrorMessage = InterfaceText(QStringLiteral("标记为蓝色的字幕文件已存在，要覆盖它们吗？"));
    mark(existing);
    return 3;
}

namespace {

// Where a part of Length that begins at Start ends. Past the end of the day,
// where the time would wrap to the day's start, it is a text after every
// time: no entry starts or ends there.
QString PartEndTime(const QString& Start, int Length)
{
    static const QString pastDayEnd = QStringLiteral("24:00:00,000");
    // Once the day's end is reached, later parts stay there; adding their lengths could not give a
    // valid time.
    if (Start == pastDayEnd || PassesDayEnd(Start, Length))
        return pastDayEnd;
    return IncTimeStr(Start, Length);
}

} // namespace

// For each part, SecTimeList is filled in step with the document, entry j at index j, and the
// selection marks the entries that belong to the part; then the file is saved. An entry that
// crosses a boundary goes into both parts: with a first part of 00:30:00,000, one from
// 00:29:59,000 to 00:30:02,000 starts before the end of part 1 and ends after the start of part 2.
SplitResult SplitByParts(Editor& Ed, const QList<FilmPart>& Parts, TFileProperties Props, bool Cut)
{
    Document& doc = Ed.Doc;
    SplitResult result;
    // Out of order: the sort is a change of the document like any other.
    if (!IsListSorted(doc.TimeList()))
        Action_SortForTimeExecute(Ed);
    EntrySelection& sel = doc.Selection;
    // Read after the sort, so the rows restored at the end refer to the order the document now
    // has.
    const int current = sel.ItemIndex();
    const int top = sel.TopIndex();
    const QString ext = PartExtension(Props);
    QString partStart = kBlankTime;
    const int N = int(Parts.size());
    for (int n = 0; n < N; ++n) {
        const QString out = PartOutputName(Parts[n].SubFile, ext);
        doc.SecTimeList.clear();
        sel.ClearListBoxSelect();
        int k = 0;
        // Entries that ended before this part are added unshifted and unselected; they only keep
        // the indexes of the two lists aligned.
        while (k < doc.Count() && GetEndTime(doc.TimeList()[k]) < partStart) {
            doc.SecTimeList.append(doc.TimeList()[k]);
            ++k;
        }
        // No entry reaches this part, so no file is written for it. partStart stays where it is,
        // and the later parts end here in the same way.
        if (k >= doc.Count())
            continue;
        // Must be taken before partStart moves on to the end of this part. A part that begins at
        // 00:30:00,000 gets a shift of -1800000 ms, so its times count from its own film's start.
        const int shift = -TimeStrToMs(partStart);
        partStart = PartEndTime(partStart, TimeStrToMs(Parts[n].Length));
        for (int j = k; j < doc.Count(); ++j) {
            const QString& line = doc.TimeList()[j];
            // Stopping at the first entry past the end relies on the sort above. Without Cut, and
            // for the last part, the entries run on to the document's end.
            if (n != N - 1 && Cut && !(GetStartTime(line) < partStart))
                break;
            sel.SetSelected(j, true);
            doc.SecTimeList.append(IncTimeLine(line, shift));
        }
        // A failed save ends the split. Files already written stay on disk and are counted in
        // Written, which the caller reports.
        const TSaveFileState state = SaveObjectFile(Ed, out, Props, true);
        if (!state.Saved) {
            result.Failed = out;
            break;
        }
        ++result.Written;
    }
    doc.SecTimeList.clear();
    sel.ClearListBoxSelect();
    sel.SetItemIndex(current);
    sel.SetTopIndex(top);
    if (current >= 0 && current < doc.Count())
        sel.SetSelected(current, true);
    return result;
}

// Reads the parts one after another into the document, each moved by the summed length of those
// before it. The first part that cannot be read ends the join; what was read before stays, and the
// result is the number of parts read.
int JoinParts(Editor& Ed, const QList<FilmPart>& Parts, bool AutoEncoding)
{
    Document& doc = Ed.Doc;
    // Each part is read as if opened: the document keeps its own name and caption.
    const QString keptName = doc.SourceFileName;
    const QString keptCaption = Ed.Caption;
    int offset = 0;
    int count = 0;
    int read = 0;
    QString partEnd = kBlankTime;
    const int N = int(Parts.size());
    for (int n = 0; n < N; ++n) {
        const QString& file = Parts[n].SubFile;
        int codePage = 0;
        bool ok = false;
        try {
            // A ProgramError from the encoding check or the open is shown and then treated like a
            // failed read, so the name and caption are still restored below.
            if (AutoEncoding)
                codePage = CheckOpenFile(file, kDefaultCheckCount, Ed.OpenFileList).CodePage;
            ok = OpenSourceFile(Ed, file, offset, n == 0 ? 0 : 2, codePage);
        } catch (const ProgramError& e) {
            MsgBox(Owner(Ed), QStringLiteral("合并字幕"), MB_OK | MB_ICONERROR, e.Message(), IDOK);
            ok = false;
        }
        if (!ok)
            break;
        UnregisterOpenedFile(file);
        ++read;
        if (count > 0) {
            // Repairs entries that a split put into both parts. Among the two entries before the
            // seam and the three from it on, a pair with equal text and overlapping times becomes
            // one: 00:29:59,000 to 00:30:00,500 and 00:30:00,000 to 00:30:02,000 give 00:29:59,000
            // to 00:30:02,000.
            const int hi = count + 2;
            for (int a = count - 2; a <= hi; ++a)
                for (int b = a + 1; b <= hi; ++b) {
                    if (a < 0 || b >= doc.Count() || a >= doc.Count())
                        continue;
                    const QString& la = doc.TimeList()[a];
                    const QString& lb = doc.TimeList()[b];
                    if (doc.Items()[a] != doc.Items()[b] || IntersectTimeLine(lb, la) == kBlankTimeLine)
                        continue;
                    doc.SetTimeLine(a, GetStartTime(la) + kTimeLineArrow + GetEndTime(lb));
                    doc.DeleteEntry(b);
                    --count;
                }
        }
        const int length = TimeStrToMs(Parts[n].Length);
        // A file split without Cut also holds the entries of later parts. Those starting at or
        // after this part's end are removed, since the next file brings them again; the last part
        // is kept whole. The rows are collected first and deleted in one call, so their indexes
        // stay valid.
        if (n != N - 1) {
            partEnd = PartEndTime(partEnd, length);
            QList<int> past;
            for (int i = 0; i < doc.Count(); ++i)
                if (!(GetStartTime(doc.TimeList()[i]) < partEnd))
                    past.append(i);
            if (!past.isEmpty())
                doc.DeleteEntriesAt(past);
        }
        // In milliseconds: after parts of 30 and 20 minutes the third is read with an offset of
        // 3000000.
        offset += length;
        count = doc.Count();
    }
    doc.SourceFileName = keptName;
    Ed.Caption = keptCaption;
    Ed.Undo.InitUndoState();
    return read;
}

void Action_ExcludeExecute(Editor& Ed)
{
    Document& doc = Ed.Doc;
    ExcludeQuery q;
    q.IsExclude = true;
    q.MediaFileExts = Ed.Settings.MediaFileExts;
    // A new document gives no name, so the part names start out empty for the user to fill in.
    q.SubTitleFileName = IsNewDocument(Ed) ? QString() : doc.SourceFileName;
    q.FileProperties = doc.SubTitleFileProperties;
    for (int n = 1; n <= 2; ++n) {
        FilmPart p;
        p.SubFile = DefaultPartName(q.SubTitleFileName, n);
        q.Parts.append(p);
    }
    // Preset because PartsWithFilms does not measure the last part.
    q.Parts.last().Length = kLastPartLength;
    if (!Ed.TimeTools().ExcludeDialog(q))
        return;
    const SplitResult r = SplitByParts(Ed, q.Parts, q.FileProperties, q.Cut);
    const QString first = q.Parts.isEmpty() ? QString() : q.Parts.first().SubFile;
    if (!r.Failed.isEmpty()) {
        // The save has reported the failed file with its reason; what is left
        // to say is what the parts before it put on disk.
        if (r.Written > 0)
            MsgBox(Owner(Ed), QStringLiteral("分割字幕"), MB_OK | MB_ICONWARNING,
                   QStringLiteral("分割未完成，已写入\"") + first + QStringLiteral("\"等 ") +
                       QString::number(r.Written) + QStringLiteral(" 个字幕文件。"),
                   IDOK);
        return;
    }
    // The count may be lower than the number of parts, as parts that no entry reaches produce no
    // file.
    MsgBox(Owner(Ed), QStringLiteral("分割字幕"), MB_OK | MB_ICONINFORMATION,
           QStringLiteral("已成功地将当前编辑的字幕分割为\"") + first + QStringLiteral("\"等 ") +
               QString::number(r.Written) + QStringLiteral(" 个字幕文件。"),
           IDYES);
}

// The new document is made before the dialog opens, because JoinParts reads into the current one.
// Cancelling NewFile stops here; cancelling the dialog later leaves the new document in place.
void Action_JoinExecute(Editor& Ed)
{
    int encoding = Ed.Settings.DefaultEncodeIndex;
    const TFileProperties props = InitFileProperties(SubtitleKind::Srt, Ed.Settings.EnableDefaultEncode, encoding);
    if (NewFile(Ed, QStringLiteral("合并字幕文件操作需要新建一个字幕文件"), props) == IDCANCEL)
        return;
    ExcludeQuery q;
    q.IsExclude = false;
    q.MediaFileExts = Ed.Settings.MediaFileExts;
    for (int n = 1; n <= 2; ++n)
        q.Parts.append(FilmPart{});
    q.Parts.last().Length = kLastPartLength;
    if (!Ed.TimeTools().ExcludeDialog(q))
        return;
    const int read = JoinParts(Ed, q.Parts, q.AutoEncoding);
    Document& doc = Ed.Doc;
    const QString first = q.Parts.isEmpty() ? QString() : q.Parts.first().SubFile;
    MsgBox(Owner(Ed), QStringLiteral("合并字幕"), MB_OK | MB_ICONINFORMATION,
           QStringLiteral("已成功地将\"") + first + QStringLiteral("\"等 ") + QString::number(read) +
               QStringLiteral(" 个字幕文件合并到当前新建的文件中, 请及时保存。"),
           IDYES);
    // As after an open: the first entry current and the only one selected
    // (the read of the last part left its first entry selected).
    doc.Selection.SelectOnly(0);
    doc.ModifySaved = false;
}

// Splitting needs entries to work on and is disabled for a blank document; joining makes its own
// document and has no such condition.
void RegisterPartFileCommands(Editor& Ed)
{
    ActionTable& t = Ed.Actions;
    t.Bind(ActionId::Action_Exclude, [&Ed] { Action_ExcludeExecute(Ed); },
           [&Ed](Action& A) { A.Enabled = !Ed.IsBlankDocument(); });
    t.Bind(ActionId::Action_Join, [&Ed] { Action_JoinExecute(Ed); });
}
