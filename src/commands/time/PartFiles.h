// Splitting the document into one subtitle file per film part and joining
// one subtitle file per part into a new document: the part table's rows as
// the dialog fills them, the checks of the output names, and the two runs.
#pragma once

#include "core/FileProperties.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class Editor;

// The length shown in the last row of the part table: never needed.
inline const QString kLastPartLength = QStringLiteral("--:--:--,---");

// One row of the part table.
struct FilmPart {
    QString Length = QStringLiteral("00:00:00,000"); // "hh:mm:ss,zzz"; kLastPartLength in the last row
    QString Video;   // the part's video file, or a prompt
    QString SubFile; // splitting: output name (see PartOutputName); joining: the part's subtitle file
};

// What the dialog returns. Splitting: the output kind and encoding and the
// cut box; joining: whether each part's encoding is detected.
struct ExcludeQuery {
    bool IsExclude = true;
    QString SubTitleFileName; // splitting: the document's file ("" for a document never saved)
    TFileProperties FileProperties;
    QList<FilmPart> Parts;
    bool Cut = false;
    bool AutoEncoding = true;
    QString MediaFileExts; // the films the video column offers ("*.mp4;*.mkv...")
};

// The dialog is the editor's TimeTools().ExcludeDialog (editor/TimeToolHost.h).

// Path without its extension (the folder kept): "/x/film.mkv" -> "/x/film".
QString WithoutExtension(const QString& Path);

// ---- the part table's rules ----
// The dialog keeps the rows; these say what picking films makes of them and
// when the table is ready. SubPrompt is what a row without a subtitle file
// shows in that column (joining: the prompt to open one; splitting: "").

// The number of rows after Files films were picked in a table of Rows: a
// choice of several films makes one row each (2 .. 999); one film keeps the
// table as it is.
int PartCountForFilms(int Files, int Rows);
// The rows after the films Files (sorted here by name) were picked on row
// Row (0-based); Parts already has PartCountForFilms rows. One film fills
// Row, several fill the rows from the first on (those past the table are
// dropped). Every row but the last takes the film's length from LengthOf
// (kBlankTime when it gives "", the video column then reading
// "不能播放文件:" + path, else the path). Splitting: the video column is the
// path and the output name the path without its extension; joining: the
// subtitle file is the first of .srt, .ssa, .ass, .lrc beside the film that
// exists (none: the row keeps its own).
QList<FilmPart> PartsWithFilms(QList<FilmPart> Parts, int Row, QStringList Files, bool IsExclude,
                               const std::function<QString(const QString& Film)>& LengthOf);

// What a row misses: the first row whose length is still kBlankTime, else
// the first whose subtitle file is still SubPrompt; Gap None when none does.
struct MissingPart {
    enum Kind { None, Length, SubFile } Gap = None;
    int Row = -1; // 0-based
    QString Text; // the message for it
};
inline const QString kMissingPartCaption = QStringLiteral("缺少合并或分割条件");
MissingPart FirstMissingPart(const QList<FilmPart>& Parts, const QString& SubPrompt);

// The table's readiness as shown: the suffix of the title (" (分割条件已经具备)"
// / " (合并条件尚未具备)" ...) and the OK button's text ("开始分割" when ready,
// else "确定(&O)").
struct PartTableState {
    bool Ready = false;
    QString TitleSuffix;
    QString OkText;
};
PartTableState PartTableReadiness(const QList<FilmPart>& Parts, bool IsExclude, const QString& SubPrompt);

// The default output name of part N (1-based) of a split of FileName: the
// file's path without its extension + "-" + N in three digits. Empty for a
// document never saved: its names are chosen in the dialog.
QString DefaultPartName(const QString& FileName, int N);
// Output names after row 1's name was chosen as Chosen (with extension or
// without): a new name renames every row to it + "-" + n in three digits
// (the chosen extension kept); only a new folder moves every row's own name
// there. Names are compared as the files they stand for with the kind's
// Extension (PartOutputName).
QStringList RenamePartsFromFirst(const QStringList& Names, const QString& Chosen, const QString& Extension);
// The extension of the kind of Props (".srt" ...).
QString PartExtension(const TFileProperties& Props);
// The file a row's output name stands for, named as the cell shows it: Name
// with Extension added, unless Name ends with it already (a name chosen in
// the save dialog keeps the extension typed; case is not compared).
QString PartOutputName(const QString& Name, const QString& Extension);

// The output-name check of the split, on the files PartOutputName names.
// 0 every name usable; 1 two rows share a file (Rows: both); 2 an output
// file is read-only; 4 one cannot be opened for writing (Rows: that one);
// 3 some output files exist (Rows: those); 5 a row has no name or a name
// without a folder (Rows: that one).
// ErrorMessage receives the text to show.
int CheckFileNames(const QStringList& Names, const QString& Extension, QString& ErrorMessage, QList<int>* Rows = nullptr);

// Splits the document by Parts into files of kind and encoding Props. The
// document is sorted by time first when it is out of order (one undo step,
// the document then counts as changed). Written: the files written, those
// of the first rows; Failed: the first output that could not be written (the
// run stops there; the save has told the user which and why).
struct SplitResult {
    int Written = 0;
    QString Failed;
};
SplitResult SplitByParts(Editor& Ed, const QList<FilmPart>& Parts, TFileProperties Props, bool Cut);
// Reads the part files into the (new, empty) document: each part moved by
// the lengths of the parts before it, entries past a part's end dropped, a
// line repeated across a seam merged. Stops at the first part that cannot
// be read; the number of parts read.
int JoinParts(Editor& Ed, const QList<FilmPart>& Parts, bool AutoEncoding);

void Action_ExcludeExecute(Editor& Ed);
void Action_JoinExecute(Editor& Ed);
void RegisterPartFileCommands(Editor& Ed);
