// Reading SRT, LRC and plain-text subtitles: decoding a file's bytes into
// lines, the parsers (pure: lines in, entries out), the placing of parsed
// entries into the document by open mode, the LRC finishing steps, and the
// conversion between enhanced-LRC word times and karaoke tags.
#pragma once

#include "core/FileProperties.h"
#include "platform/ProgramError.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>

class Document;

// Open modes of the reader.
enum OpenModeCode : int {
    omOpen = 0,       // the file becomes the document
    omBilingual = 1,  // second file of a bilingual merge
    omAppend = 2,     // entries appended, times moved by an offset
    omTimeAxis = 3,   // entry k takes the time line of the file's entry k
    omText = 4,       // entry k takes the text of the file's entry k
};

// A failure while a file is decoded or parsed; the command that started the
// read reports it.
class SubtitleReadError : public ProgramError {
public:
    using ProgramError::ProgramError;
};

// One parsed entry: its 29-character time line and its text (lines joined
// by "\N").
struct SubEntry {
    QString TimeLine;
    QString Text;
    bool operator==(const SubEntry&) const = default;
};

// A typed time line normalised into the 29-character form; fields too long
// for it are clamped (hours to 23, minutes and seconds to 59, fractions cut
// to milliseconds).
QString SafeTimeLine(const QString& Raw);

// The text lines of a file's bytes: with CodePage when it is not 0; else as
// UTF-8 when Encoding is UTF-8 (no mark); else by the byte-order mark, or
// without one as UTF-16 when Encoding is UTF-16 (detected so), else in the
// ANSI code page. Throws SubtitleReadError when the code page has no
// converter.
QStringList LoadSubtitleLines(const QByteArray& Bytes, int CodePage, TextEncoding Encoding);
// The text that LoadSubtitleLines splits into lines (byte-order marks inside
// it removed), and the code page it decodes Bytes with.
QString LoadSubtitleText(const QByteArray& Bytes, int CodePage, TextEncoding Encoding);
int SubtitleCodePage(const QByteArray& Bytes, int CodePage, TextEncoding Encoding);

// SRT: blank lines dropped, an index line dropped when a time line follows
// it, text before the first time line ignored; every time line starts an
// entry whose text is the lines up to the next time line. File order kept.
QList<SubEntry> ParseSrtLines(const QStringList& Lines);
// The same for the lines of a whole text (split as by SplitTextLines).
QList<SubEntry> ParseSrtText(QStringView Text);
// PutEntries of ParseSrtText(Text); in modes 0 to 2 the entries read are
// appended as one range. Expected: the number of entries the text likely
// holds.
void PutSrtText(Document& Doc, QStringView Text, int OpenMode, const QString& Dialog, int Expected);
// Plain text: every non-blank line, trimmed, is one entry of zero length at
// the start.
QList<SubEntry> ParseTextLines(const QStringList& Lines);
// LRC: ID tags go into IDtags (SetLrcIDtags); a line with several time tags
// gives one entry per tag; ends come from the next later line (100 ms
// before it) or 5 s after the start. LrcBlankLine: an empty lyric line ends
// the line before it. A file without time tags gives one blank entry.
// Entries come in the order of their lines and tags.
QList<SubEntry> ParseLrcLines(const QStringList& Lines, bool LrcBlankLine, QStringList& IDtags);

// Puts parsed entries into Doc inside the reader's bulk change (texts into
// Doc.SubTitleTextList, which must be parallel to the time lines): modes 0,
// 1 and 2 append them with Dialog as prefix; mode 3 sets the time line and
// mode 4 the text of entry k, appending blank entries when the file has
// more. Returns the indexes of the entries that received a line.
QList<int> PutEntries(Document& Doc, const QList<SubEntry>& Entries, int OpenMode,
                      const QString& Dialog);

// The LRC steps after the entries are placed: the Received entries' word
// times become karaoke tags and their times move by MoveMs (an append's
// offset, applied before sorting so that only the appended entries move),
// blank entries are deleted (when more than one entry is left), the entries
// are sorted by time, and a title tag named TitleName is added when the ID
// tags have none. Leaves the texts in both the entries and
// Doc.SubTitleTextList.
void FinishLrcEntries(Document& Doc, const QList<int>& Received, const QString& TitleName,
                      int MoveMs = 0);

// Enhanced-LRC word times of one entry text ("<mm:ss.xx>" before each
// syllable) to karaoke tags ("{\K<centiseconds>}"); the last syllable lasts
// until the closing word time, else until EndTime. Text without word times
// comes back unchanged.
QString LrcWordTimesToKaraoke(const QString& Text, const QString& EndTime);
// Karaoke tags of one entry text to enhanced-LRC word times counted from
// StartTime, which moves by the lead-in. Syllables stay text even when they
// are numbers. EndTime is not used.
QString KaraokeToLrcWordTimes(QString& StartTime, const QString& EndTime, const QString& Text);
