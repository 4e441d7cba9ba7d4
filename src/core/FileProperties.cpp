/*
 * Completes a file's property record from one key field by searching two small fixed tables. The
 * record comes in by value, so the caller's own stays as it was and only the returned copy is
 * completed.
 */
#include "core/FileProperties.h"

#include <array>

namespace {

struct KindName {
    SubtitleKind code;
    const char* name;
    const char* ext;
};

constexpr std::array<KindName, 5> kKinds{{
    {SubtitleKind::Srt, "SubRip(SRT)", "*.srt"},
    {SubtitleKind::Ssa, "SubStation Alpha(SSA)", "*.ssa"},
    {SubtitleKind::Ass, "Advanced SubStation Alpha(ASS)", "*.ass"},
    {SubtitleKind::Lrc, "Lyric SubTitle(LRC)", "*.lrc"},
    {SubtitleKind::Text, "Text", "*.txt"},
}};

// The position in the table is the TextEncoding number, and both directions convert between the
// two without a check of the order: "UTF-8 BOM" at position 3 is Utf8Bom. A new encoding must take
// the same place here as in the enum.
constexpr std::array<const char*, 5> kEncodings{{"ANSI", "UTF-16 LE", "UTF-16 BE", "UTF-8 BOM", "UTF-8"}};

} // namespace

TFileProperties GetFileProperties(TFilePropertieName PropertiesName, TFileProperties FileProperties)
{
    TFileProperties& fp = FileProperties;
    switch (PropertiesName) {
    case TFilePropertieName::Subtitles:
        for (const KindName& k : kKinds) {
            if (k.code == fp.Subtitles) {
                fp.SubtitleName = QString::fromLatin1(k.name);
                fp.ExtName = QString::fromLatin1(k.ext);
            }
        }
        break;
    case TFilePropertieName::SubtitleName:
        for (const KindName& k : kKinds) {
            if (fp.SubtitleName == QLatin1String(k.name)) {
                fp.Subtitles = k.code;
                fp.ExtName = QString::fromLatin1(k.ext);
            }
        }
        break;
    case TFilePropertieName::Encoding:
        // The number may come from stored data, so it is checked before it indexes the table.
        if (const int e = int(fp.Encoding); e >= 0 && e < int(kEncodings.size()))
            fp.EncodingName = QString::fromLatin1(kEncodings[e]);
        break;
    case TFilePropertieName::EncodingName:
        for (int i = 0; i < int(kEncodings.size()); ++i) {
            if (fp.EncodingName == QLatin1String(kEncodings[i]))
                fp.Encoding = TextEncoding(i);
        }
        break;
    }
    return FileProperties;
}
