// What a file is before it is read: subtitle kind (SRT, SSA, ASS, LRC),
// media file, something else or nothing readable; its text encoding, the
// ANSI code page of an 8-bit file and its number of entries. Also the line
// recognisers that detection shares with the readers, the code-page guess,
// the test whether a text fits a code page, the properties of a new
// document and the header test of style and template files.
#pragma once

#include "platform/ProgramError.h"

#include "core/FileProperties.h"
#include "formats/Utf8Scan.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <stdexcept>

// Subtitle lines sampled per kind for the code-page guess, by default.
inline constexpr int kDefaultCheckCount = 125;

// A detected code page and the family code page of its script (1200 for
// the Unicode forms 1200, 1201 and 65001).
struct TLangCodePage {
    int CodePage = 0;
    int FamilyCodePage = 0;
};

// The leading bracket of an LRC line.
struct TLrcLine {
    bool IsLrc = false;
    bool IsTag = false;
    QString TimeStr;
    QString SubTitleText;
};

// Thrown by CheckOpenFile when an existing file cannot be opened or read.
class FileDetectError : public ProgramError {
public:
    using ProgramError::ProgramError;
};

// A line longer than this many bytes is no subtitle line: a file with one is
// refused before it is read whole.
inline constexpr qsizetype kMaxLineBytes = 1024 * 1024;

// What detection read of a text file, for the read that follows, so that the
// file is read and decoded once: its bytes, and their text as LoadText
// decodes them in the detected encoding, in CodePage (0: no text). Of a
// UTF-8 file decoded as it was read only the first bytes are kept (Whole
// false): enough for its mark; another decoding reads the file again.
struct FileText {
    QByteArray Bytes;
    QString Text;
    int CodePage = 0;
    bool Whole = true;
};

// Kind, encoding, code page and entry count of FileName (see the codes
// above). What looks binary is asked about as media first; text only when
// no subtitle is found in it. A file with a line longer than kMaxLineBytes
// throws FileDetectError (unless it is media). Text (when given) receives
// what was read of a file that is not media. CheckCount bounds the entries of each kind sampled for the
// code-page guess; OpenFileList is the recent-file list ("path*codepage*..."
// lines), whose code page wins for an 8-bit file listed there. An existing
// file that cannot be read as bytes throws FileDetectError; a failure after
// that gives Subtitles -1 with what was found so far.
TFileProperties CheckOpenFile(const QString& FileName, int CheckCount = kDefaultCheckCount,
                              const QStringList& OpenFileList = {}, FileText* Text = nullptr);

// The code page of 8-bit text (up to its first zero byte): 1200 or 1201
// (family 1200) for UTF-16 text without a mark, read whole. When the
// detectors are not sure, both fields are the ANSI code page setting.
TLangCodePage DetectCP(const QByteArray& p);

// Position (from 1) of the first character of S that CodePage (0: the ANSI
// code page) cannot hold, 0 when all fit; S becomes that character and the
// unfit characters that directly follow it. "\N" counts as one character.
int StrCodePage(QString& S, int CodePage);

// The properties of a new document of kind SubTitle (SRT, SSA, ASS, LRC) in
// the default encoding DefaultEncodeIndex (the setting: an Encoding number),
// which becomes UTF-8 when EnableDefaultEncode is false. Another SubTitle keeps Base's kind fields;
// SubTitleLines is Base's.
TFileProperties InitFileProperties(SubtitleKind SubTitle, bool EnableDefaultEncode, int& DefaultEncodeIndex,
                                   const TFileProperties& Base = {});

// Can the line be an SRT time line: an arrow "-->", 15 characters or more,
// nothing but digits, blanks, ":", ",", ".", "-" and ">".
bool CheckTimeLine(const QString& SourceString);
bool CheckTimeLine(QStringView SourceString);
// Is the line an SRT index line: digits only, not blank.
bool CheckNumber(const QString& SourceString);
bool CheckNumber(QStringView SourceString);
// The leading bracket of an LRC line: a time tag ([mm:ss.xx], TimeStr
// "hh:mm:ss,zzz" when SrtTimeStr, else the raw tag with its brackets, text
// after it in SubTitleText) or an ID tag (IsTag, the tag in SubTitleText).
TLrcLine CheckLrcLine(const QString& SourceString, bool SrtTimeStr);

// Is Line the header Header of a style or template file, whatever the minor
// version digit (the 11th character): both trimmed, same length, same first
// 10 and last L - 11 characters.
bool SameFileHeader(const QString& Line, const QString& Header);

