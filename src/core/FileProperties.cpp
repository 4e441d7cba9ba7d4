#include "core/FileProperties.h"

#include <array>

namespace {

struct KindName {
    int code;
    const char* name;
    const char* ext;
};

constexpr std::array<KindName, 5> kKinds{{
    {1, "SubRip(SRT)", "*.srt"},
    {2, "SubStation Alpha(SSA)", "*.ssa"},
    {3, "Advanced SubStation Alpha(ASS)", "*.ass"},
    {4, "Lyric SubTitle(LRC)", "*.lrc"},
    {5, "Text", "*.txt"},
}};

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
        if (fp.Encoding >= 0 && fp.Encoding < int(kEncodings.size()))
            fp.EncodingName = QString::fromLatin1(kEncodings[fp.Encoding]);
        break;
    case TFilePropertieName::EncodingName:
        for (int i = 0; i < int(kEncodings.size()); ++i) {
            if (fp.EncodingName == QLatin1String(kEncodings[i]))
                fp.Encoding = i;
        }
        break;
    }
    return FileProperties;
}
