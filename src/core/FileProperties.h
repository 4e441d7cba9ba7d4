// The kind, text encoding and code page of a subtitle file or of the open
// document, and the completion of the record from one of its key fields.
#pragma once

#include <QString>

struct TFileProperties {
    // 1 SRT, 2 SSA, 3 ASS, 4 LRC, 5 plain text; detection also gives 253 (no
    // subtitle file), 254 (media file), 255 (missing file) and -1 (unreadable).
    int Subtitles = 0;
    // 0 ANSI, 1 UTF-16 LE, 2 UTF-16 BE, 3 UTF-8 with byte-order mark, 4 UTF-8.
    int Encoding = 0;
    int CodePage = 0;
    int SubTitleLines = 0;
    QString SubtitleName; // "SubRip(SRT)" ...
    QString EncodingName; // "ANSI" ...
    QString ExtName;      // "*.srt" ...

    bool operator==(const TFileProperties&) const = default;
};

// The key field from which GetFileProperties completes the others.
enum class TFilePropertieName { Subtitles, SubtitleName, Encoding, EncodingName };

// A copy of FileProperties completed from its key field: Subtitles sets
// SubtitleName and ExtName, SubtitleName sets Subtitles and ExtName, Encoding
// sets EncodingName, EncodingName sets Encoding. Unknown codes or names
// (compared exactly) change nothing; CodePage and SubTitleLines are untouched.
TFileProperties GetFileProperties(TFilePropertieName PropertiesName, TFileProperties FileProperties);
