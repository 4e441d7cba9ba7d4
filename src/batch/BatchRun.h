// What a batch run takes from the batch dialog, the log it writes to, the
// names of its targets and its report file: the parts of a run that need no
// editor.
#pragma once

#include <QString>
#include <QStringList>

class QObject;

// What a run takes from the batch dialog.
struct BatchRunOptions {
    QStringList Files;          // full paths, in list order
    QString SavePath;           // target folder, ending in "/"
    bool SameFolder = false;    // targets beside their sources
    bool Rename = false;        // FromStr -> ToStr in the base name
    QString FromStr;            // trimmed; empty: ToStr is appended
    QString ToStr;
    int TypeIndex = 0;          // 0 as the source, 1..4 SRT SSA ASS LRC, 5 SUP
    int EncodingIndex = 0;      // 0 as the source, 1..5 ANSI .. UTF-8
    int TargetCodePage = 0;     // for an ANSI target
    int SourceCodePage = -1;    // -1 detected
    bool Overwrite = false;
    bool ExecuteScript = false; // run CmdActionList on each file
    QStringList CmdActionList;  // hint form, one step a line
};

// The type and encoding lists of the dialog, in choice order.
QStringList BatchTypeItems();
QStringList BatchEncodingItems();
inline constexpr int kSupTypeIndex = 5;

// The log window as a run sees it.
class BatchLog {
public:
    virtual ~BatchLog() = default;
    virtual void AddLine(const QString& Line) = 0;
    // The one-line status above the log.
    virtual void SetStatus(const QString& Text) {}
    // Lets pending input in (the log's cancel button sets BatchBreakButton).
    virtual void ProcessEvents() {}
    // How many "=" the title's width takes.
    virtual int RuleCount(const QString& Title) const;
    // The run is over: the log becomes closable and, in a window, stays
    // until the user closes it.
    virtual void Finished() {}
    // Owner of the file run's abort question.
    virtual QObject* Owner() const { return nullptr; }
};

// Counters of a file run.
struct BatchRunResult {
    int Chosen = 0;
    int Written = 0;
    int Forced = 0;
    bool Aborted = false;
    // The target folder as the run leaves it: with SameFolder the folder of
    // the last source file it came to, else Options.SavePath. The dialog
    // keeps it and stores it.
    QString SavePath;
};

// The target of Source: SavePath + base name (renamed as Options say, kept
// inside SavePath whatever the rename texts hold) + Extension (".srt" ...);
// made unique unless Overwrite.
QString BatchTargetName(const BatchRunOptions& Options, const QString& SavePath, const QString& Source,
                        const QString& Extension);

// The report file of a log: the header line goes first into Lines (the log
// keeps it too) and all lines are written UTF-8 with mark, CR LF. False
// with Error when the file cannot be written.
QString BatchReportHeader();
bool WriteBatchReport(const QString& FileName, const QStringList& Lines, QString& Error);

