// The kind, text encoding and code page of a subtitle file or of the open
// document, and the completion of the record from one of its key fields.
#pragma once

#include <QString>

// The kind of a subtitle file. The numbers are the ones stored (settings,
// recent-file lists, the clipboard, batch parameters) and never change;
// detection adds the codes from NotSubtitleFile on.
enum class SubtitleKind : int {
    None = 0,
    Srt = 1,
    Ssa = 2,
    Ass = 3,
    Lrc = 4,
    Text = 5,
    NotSubtitleFile = 253,
    MediaFile = 254,
    MissingFile = 255,
    Unreadable = -1,
};

// The text encoding of a file, by its stored number.
enum class TextEncoding : int {
    Ansi = 0,
    Utf16Le = 1,
    Utf16Be = 2,
    Utf8Bom = 3, // UTF-8 with byte-order mark
    Utf8 = 4,
};

// SSA or ASS: the kinds with a script head and "Dialogue:" lines.
constexpr bool IsScriptKind(SubtitleKind Kind)
{
    return Kind == SubtitleKind::Ssa || Kind == SubtitleKind::Ass;
}

// SRT, SSA, ASS or LRC: the kinds detection finds and a new document takes.
constexpr bool IsTimedKind(SubtitleKind Kind)
{
    return Kind == SubtitleKind::Srt || IsScriptKind(Kind) || Kind == SubtitleKind::Lrc;
}

struct TFileProperties {
    SubtitleKind Subtitles = SubtitleKind::None;
    TextEncoding Encoding = TextEncoding::Ansi;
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
