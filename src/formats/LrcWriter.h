// The lines of a lyric (LRC) file: the ID tag lines, then one lyric line per
// timed entry with its time tags, optionally with empty lyrics in the gaps
// and with equal lyrics merged into one line of several tags.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// "[mm:ss.xx]" of a time string "hh:mm:ss,zzz": minutes are hours * 60 +
// minutes (at least two digits), hundredths the first two millisecond digits
// (cut, not rounded). 00:01:02,345 gives [01:02.34].
QString TimeStrToLrcTag(const QString& TimeStr);

// One entry to write: its index in the document, its start and end time
// strings and its text (karaoke tags become word times).
struct LrcEntry {
    int Index = 0;
    QString StartTime;
    QString EndTime;
    QString Text;
};

struct LrcOptions {
    // Empty lyric lines in the gaps of more than 200 ms and after the last entry.
    bool LrcBlankLine = false;
    // Lines with the same lyric merged into one line with several time tags.
    bool LrcMultiTags = false;
};

// The lines of the file: IDtags (the document's ID tag lines; its "re" tag
// is set to the program's own first, so the caller's list changes) and the
// sorted lyric lines, or "[00:00.00]" when no lyric line is written. An entry
// whose (lead-in moved) start is not before its end is written at its start;
// only such an entry with an empty lyric is not written, and its index goes
// to Skipped.
QStringList BuildLrcLines(const QList<LrcEntry>& Entries, const LrcOptions& Options,
                          QStringList& IDtags, QList<int>* Skipped = nullptr);

// The "re" ID tag every written file carries.
inline const QString kLrcReTag = QStringLiteral("[re: Lumetra 9.1]");
