// Time-code subtitles for camcorder videos: one cue per second showing the
// recording date and time, derived from the video file's last-write time
// less its duration (with a correction for a camera clock set wrong). The
// stored choices, the clock patterns, the cue generator, the search of a
// folder for videos, and the writing of one video's subtitle file.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

// The dialog's stored choices ("Software\Lumetra\DialogsParameter\DVTimeSubTitle").
struct DVTimeParams {
    bool EqualPath = false;
    int DateType = 0;
    int TimeType = 0;
    bool DoubleLine = false;
    bool CoverWrite = false;
    bool ApplyCmd = false;
    bool ApplyStyle = false;
    QString SearchExt = QStringLiteral("*.MP4");
    int Type = 0; // 0 SRT, 1 ASS

    void Load();
    void Save() const;
};
inline const QString kDVTimeKey = QStringLiteral("Software\\Lumetra\\DialogsParameter\\DVTimeSubTitle");

// The ten date and eight time patterns, in list order.
const QStringList& DVDatePatterns();
const QStringList& DVTimePatterns();

// The words and separator a pattern takes from the user's locale.
struct ClockWords {
    QString Am = QStringLiteral("AM");
    QString Pm = QStringLiteral("PM");
    QString DateSeparator = QStringLiteral("/");
};
// The system locale's.
ClockWords SystemClockWords();

// At formatted by Pattern: letters in any case; Y, M, D year, month, day (in
// a date pattern), h, m, s hour, minute, second (in a time pattern),
// doubled with a leading zero ("YY": two-digit year, "YYYY" four digits);
// "ampm" the before- or after-noon word, with the hour counted 1 to 12; "/"
// the date separator; every other character as it stands.
QString FormatDVClock(const QDateTime& At, const QString& Pattern, bool DatePattern, const ClockWords& Words);

// How the cues of one video read.
struct DVCueOptions {
    QString DatePattern;
    QString TimePattern;
    ClockWords Words;
    bool DoubleLine = false;
    // The correction: the camera showed Shown ("hh:mm:ss") when the true
    // time was Corrected.
    QString Shown = QStringLiteral("00:00:00");
    QString Corrected = QStringLiteral("00:00:00");
    // Put in front of every date text (an override block).
    QString Prefix;
    // ASS: 0 SRT; 1 "Dialogue:" lines of the Default style; 2 lines on
    // DialogPrefix (a "Dialogue:" prefix whose times are replaced).
    int AssMode = 0;
    QString DialogPrefix;
};

// The cue lines of a video written at Written (local time) and DurationMs
// long: one cue per second from the recording start, up to the first one
// that starts after the video ended (DurationMs div 1000 + 2 cues). SRT:
// number, time line, text (two lines with DoubleLine), empty line; ASS: one
// "Dialogue:" line per cue. The clock runs on across midnight into the next
// day, and back into the day before.
QStringList DVTimeCueLines(const QDateTime& Written, int DurationMs, const DVCueOptions& Options);

// The files below Dir (sub-folders too, depth first) whose extension in any
// case is Ext (".MTS"). Linked folders are not entered, so a link cycle
// cannot keep the search going. KeepGoing is asked after every entry; false
// ends the search (Stopped set) with what was found so far.
QStringList FindVideoFiles(const QString& Dir, const QString& Ext, const std::function<bool()>& KeepGoing,
                           bool* Stopped = nullptr);
// List with Added: sorted without regard to case, each path once.
QStringList MergeFileLists(const QStringList& List, const QStringList& Added);

// One video's subtitle file: where, what head, which encoding.
struct DVTimeFileOptions {
    DVCueOptions Cues;
    QString Folder;          // '' : the video's own folder
    QStringList AssHead;     // the script head of an ASS file (AssMode 1 or 2)
    int EncodingIndex = 0;   // 0 ANSI, 1 UTF-16 LE, 2 UTF-16 BE, 3 UTF-8 BOM, 4 UTF-8
    bool Overwrite = false;  // else a free name "name(1).srt"
};
// Writes Video's time-code subtitle file; its path, or '' when Video is
// missing, is no video, or the file could not be written.
QString WriteDVTimeFile(const QString& Video, const DVTimeFileOptions& Options);
