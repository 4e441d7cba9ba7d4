#include "player/MediaProperties.h"

#include "core/TextItems.h"
#include "core/TimeCode.h"

#include <MediaInfo/MediaInfo.h>

#include <QFileInfo>

#include <algorithm>
#include <array>
#include <exception>
#include <limits>

namespace {

using MediaInfoLib::MediaInfo;

const QString kCrLf = QStringLiteral("\r\n");

QString Get(MediaInfo& mi, MediaInfoLib::stream_t kind, int n, const wchar_t* param)
{
    return QString::fromStdWString(
        mi.Get(kind, size_t(n), MediaInfoLib::String(param), MediaInfoLib::Info_Text,
               MediaInfoLib::Info_Name));
}

int GetInt(MediaInfo& mi, MediaInfoLib::stream_t kind, int n, const wchar_t* param)
{
    return StrToIntRound(Get(mi, kind, n, param));  // may throw ConvertError
}

qint64 GetInt64(MediaInfo& mi, MediaInfoLib::stream_t kind, int n, const wchar_t* param)
{
    bool ok = false;
    const qint64 v = Get(mi, kind, n, param).trimmed().toLongLong(&ok);
    return ok ? v : 0;
}

// The library writes decimals with "." whatever the user's locale, so the
// frame rate is read that way too (a locale reading would give 0 in
// countries that write a decimal comma).
float GetFloat(MediaInfo& mi, MediaInfoLib::stream_t kind, int n, const wchar_t* param)
{
    bool ok = false;
    const double v = Get(mi, kind, n, param).trimmed().toDouble(&ok);
    return ok ? float(v) : 0.0f;
}

int BitsPerSecond(qint64 Bytes, int DurationMs)
{
    return DurationMs == 0 ? 0 : int(Bytes * 8000 / DurationMs);
}

int AudioBitRate(MediaInfo& mi, int n, int DurationMs)
{
    const int rate = GetInt(mi, MediaInfoLib::Stream_Audio, n, L"BitRate");
    if (rate != 0)
        return rate;
    const qint64 size = GetInt64(mi, MediaInfoLib::Stream_Audio, n, L"StreamSize");
    if (size > 0)
        return BitsPerSecond(size, DurationMs);
    const QString channels = Get(mi, MediaInfoLib::Stream_Audio, n, L"Channel(s)");
    const QString depth = Get(mi, MediaInfoLib::Stream_Audio, n, L"BitDepth");
    return EstimateAudioBitRate(Get(mi, MediaInfoLib::Stream_Audio, n, L"Format_Commercial"),
                                channels.isEmpty() ? 6 : StrToIntRound(channels),
                                depth.isEmpty() ? 6 : StrToIntRound(depth));
}

}  // namespace

int EstimateAudioBitRate(const QString& FormatCommercial, int Channels, int BitDepth)
{
    struct Row {
        const char* name;
        // 2 ch, 6 ch, 6 ch 24 bit, 8 ch, 8 ch 24 bit, other
        std::array<int, 6> rates;
    };
    static constexpr std::array<Row, 4> kRows{{
        {"DTS-HD", {640000, 3000000, 4500000, 4200000, 6500000, 640000}},
        {"DTS", {255000, 750000, 1509000, 640000, 640000, 640000}},
        {"Dolby TrueHD", {3500000, 3500000, 3500000, 7000000, 7000000, 3500000}},
        {"Dolby Digital", {255000, 448000, 640000, 640000, 640000, 640000}},
    }};
    for (const Row& row : kRows) {
        if (!FormatCommercial.contains(QLatin1String(row.name), Qt::CaseSensitive))
            continue;
        switch (Channels) {
        case 2: return row.rates[0];
        case 6: return BitDepth == 24 ? row.rates[2] : row.rates[1];
        case 8: return BitDepth == 24 ? row.rates[4] : row.rates[3];
        default: return row.rates[5];
        }
    }
    return 640000;
}

TMediaProperties GetVideoProperties(const QString& VideoFileName)
{
    using namespace MediaInfoLib;
    TMediaProperties m;
    m.FullFileName = VideoFileName;
    m.FileName = QFileInfo(VideoFileName).fileName();
    int duration = 0;

    MediaInfo mi;
    mi.Open(VideoFileName.toStdWString());  // an unreadable file just gives empty values
    try {
        m.BitRateMode = Get(mi, Stream_Video, 0, L"BitRate_Mode");
        m.Format = Get(mi, Stream_Video, 0, L"Format");
        m.Fps = GetFloat(mi, Stream_Video, 0, L"FrameRate");
        m.BitRate = GetInt(mi, Stream_Video, 0, L"BitRate");
        m.NominalBitRate = GetInt(mi, Stream_Video, 0, L"BitRate_Nominal");
        m.MinimumBitRate = GetInt(mi, Stream_Video, 0, L"BitRate_Minimum");
        m.MaximumBitRate = GetInt(mi, Stream_Video, 0, L"BitRate_Maximum");

        m.FileSize = GetInt64(mi, Stream_General, 0, L"FileSize");
        m.VideoCount = GetInt(mi, Stream_General, 0, L"VideoCount");
        m.AudioCount = GetInt(mi, Stream_General, 0, L"AudioCount");
        m.TextCount = GetInt(mi, Stream_General, 0, L"TextCount");
        m.OtherCount = GetInt(mi, Stream_General, 0, L"OtherCount");
        m.ImageCount = GetInt(mi, Stream_General, 0, L"ImageCount");
        m.MenuCount = GetInt(mi, Stream_General, 0, L"MenuCount");

        if (m.VideoCount >= 1) {
            m.PlayResX = GetInt(mi, Stream_Video, 0, L"Width");
            m.PlayResY = GetInt(mi, Stream_Video, 0, L"Height");
            duration = GetInt(mi, Stream_Video, 0, L"Duration");
            m.MediaType = 2;
            for (int n = 0; n < m.VideoCount; ++n) {
                m.VideoList += QStringLiteral("0:v:%1\tVideo: %2.[%3]")
                                   .arg(n)
                                   .arg(Get(mi, Stream_Video, n, L"Format_Commercial"),
                                        Get(mi, Stream_Video, n, L"Title"))
                               + kCrLf;
            }
            qint64 audioTotal = 0;
            for (int n = 0; n < m.AudioCount; ++n) {
                m.AudioList += QStringLiteral("0:a:%1\tAudio: %2.%3.[%4]")
                                   .arg(n)
                                   .arg(Get(mi, Stream_Audio, n, L"Format_Commercial"),
                                        Get(mi, Stream_Audio, n, L"Language/String"),
                                        Get(mi, Stream_Audio, n, L"Title"))
                               + kCrLf;
                audioTotal += AudioBitRate(mi, n, duration);
            }
            for (int n = 0; n < m.TextCount; ++n) {
                m.TextList += QStringLiteral("0:s:%1\tSubtitle: %2.%3")
                                  .arg(n)
                                  .arg(Get(mi, Stream_Text, n, L"Language/String"),
                                       Get(mi, Stream_Text, n, L"Title"))
                              + kCrLf;
            }
            if (m.BitRate == 0 && duration != 0) {
                const qint64 size = GetInt64(mi, Stream_Video, 0, L"StreamSize");
                // The file's rate less the audio's: the audio rates may be
                // assumed ones, larger than what a short file holds, so the
                // estimate stops at 0.
                const qint64 rest = m.FileSize * 8000 / duration - audioTotal;
                m.BitRate = size > 0 ? BitsPerSecond(size, duration)
                                     : int(std::clamp<qint64>(rest, 0, std::numeric_limits<int>::max()));
            }
        } else if (m.AudioCount >= 1) {
            duration = GetInt(mi, Stream_Audio, 0, L"Duration");
            m.MediaType = 3;
        } else if (m.ImageCount >= 1) {
            m.PlayResX = GetInt(mi, Stream_Image, 0, L"Width");
            m.PlayResY = GetInt(mi, Stream_Image, 0, L"Height");
            m.MediaType = 1;
        }
    } catch (const ConvertError&) {
        // A value the conversions cannot hold: keep what was read.
    } catch (const std::exception&) {
    }
    mi.Close();
    m.ShowTime = MsToDateTime(duration).time();
    m.StopTimeStr = MsToTimeStr(duration);
    return m;
}
