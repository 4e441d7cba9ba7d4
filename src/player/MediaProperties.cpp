/*
 * Reads what a media file holds into one TMediaProperties: the stream counts, the size and rates,
 * one text line per stream, and the length. GetVideoProperties does the work in a fixed order,
 * because later steps use earlier values: the counts pick the kind of file, the duration feeds the
 * bit-rate sums, and the audio total is needed to estimate the video's rate. Small helpers fetch
 * single values as text, whole numbers or decimals. A failed conversion ends the reading, and what
 * was gathered so far is returned.
 */
#include "player/MediaProperties.h"

#include "core/TextItems.h"
#include "core/TimeCode.h"
#include "platform/MediaInfoFile.h"

#include <QFileInfo>

#include <algorithm>
#include <array>
#include <exception>
#include <limits>

namespace {

using Stream = MediaInfoFile::StreamKind;

const QString kCrLf = QStringLiteral("\r\n");

// One stream line: its stream map, a tab, the kind and the known pieces
// joined by "." and the title in brackets; what the file does not name is
// left out rather than shown as an empty "." or "[]".
QString StreamLine(const QString& Map, const QString& Kind, const QStringList& Pieces, const QString& Title)
{
    // The title is joined like the other pieces: "0:a:1", "Audio", {"DTS", "English"} and the
    // title "Notes" give "0:a:1", a tab, then "Audio: DTS.English.[Notes]" and the line end.
    QStringList known;
    for (const QString& p : Pieces)
        if (!p.trimmed().isEmpty())
            known << p;
    if (!Title.trimmed().isEmpty())
        known << u'[' + Title + u']';
    return Map + u'\t' + Kind + QStringLiteral(": ") + known.join(u'.') + kCrLf;
}

QString Get(const MediaInfoFile& mi, Stream kind, int n, const char* param)
{
    return mi.Get(kind, n, QString::fromLatin1(param));
}

// A ConvertError from here passes through the callers up to the catch in GetVideoProperties, so
// one bad value ends the whole reading, not just its own field.
int GetInt(const MediaInfoFile& mi, Stream kind, int n, const char* param)
{
    return StrToIntRound(Get(mi, kind, n, param));  // may throw ConvertError
}

// Unlike GetInt this does not throw: text that is empty or no whole number counts as 0, which
// callers take as "size not known".
qint64 GetInt64(const MediaInfoFile& mi, Stream kind, int n, const char* param)
{
    bool ok = false;
    const qint64 v = Get(mi, kind, n, param).trimmed().toLongLong(&ok);
    return ok ? v : 0;
}

// The library writes decimals with "." whatever the user's locale, so the
// frame rate is read that way too (a locale reading would give 0 in
// countries that write a decimal comma).
float GetFloat(const MediaInfoFile& mi, Stream kind, int n, const char* param)
{
    bool ok = false;
    const double v = Get(mi, kind, n, param).trimmed().toDouble(&ok);
    return ok ? float(v) : 0.0f;
}

int BitsPerSecond(qint64 Bytes, int DurationMs)
{
    if (DurationMs == 0)
        return 0;
    // 8 bits per byte and 1000 ms per second make the 8000: 1,000,000 bytes in 4000 ms are
    // 2,000,000 bit/s. The limits keep the result from overflowing an int.
    return int(std::clamp<qint64>(Bytes * 8000 / DurationMs, 0, std::numeric_limits<int>::max()));
}

// Takes the best figure there is: the stated rate, else stream size over duration, else an assumed
// rate by format. DurationMs must be in milliseconds; 0 makes the second way give 0 rather than
// fall through to the third.
int AudioBitRate(const MediaInfoFile& mi, int n, int DurationMs)
{
    const int rate = GetInt(mi, MediaInfoFile::Audio, n, "BitRate");
    if (rate != 0)
        return rate;
    const qint64 size = GetInt64(mi, MediaInfoFile::Audio, n, "StreamSize");
    if (size > 0)
        return BitsPerSecond(size, DurationMs);
    const QString channels = Get(mi, MediaInfoFile::Audio, n, "Channel(s)");
    const QString depth = Get(mi, MediaInfoFile::Audio, n, "BitDepth");
    // Missing channels count as 6. The depth's default only has to differ from 24, the one value
    // the table tells apart.
    return EstimateAudioBitRate(Get(mi, MediaInfoFile::Audio, n, "Format_Commercial"),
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
    // The first row whose name occurs in the format wins, so "DTS-HD" has to stand before "DTS",
    // which it contains. "DTS-HD Master Audio" with 6 channels at 24 bit gives 4500000.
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
    TMediaProperties m;
    m.FullFileName = VideoFileName;
    m.FileName = QFileInfo(VideoFileName).fileName();
    // Declared outside the try block so that the times at the end can still be set after a failed
    // conversion.
    int duration = 0;

    MediaInfoFile mi;
    mi.Open(VideoFileName);  // an unreadable file just gives empty values
    try {
        m.BitRateMode = Get(mi, MediaInfoFile::Video, 0, "BitRate_Mode");
        m.Format = Get(mi, MediaInfoFile::Video, 0, "Format");
        m.Fps = GetFloat(mi, MediaInfoFile::Video, 0, "FrameRate");
        m.BitRate = GetInt(mi, MediaInfoFile::Video, 0, "BitRate");
        m.NominalBitRate = GetInt(mi, MediaInfoFile::Video, 0, "BitRate_Nominal");
        m.MinimumBitRate = GetInt(mi, MediaInfoFile::Video, 0, "BitRate_Minimum");
        m.MaximumBitRate = GetInt(mi, MediaInfoFile::Video, 0, "BitRate_Maximum");

        m.FileSize = GetInt64(mi, MediaInfoFile::General, 0, "FileSize");
        m.VideoCount = GetInt(mi, MediaInfoFile::General, 0, "VideoCount");
        m.AudioCount = GetInt(mi, MediaInfoFile::General, 0, "AudioCount");
        m.TextCount = GetInt(mi, MediaInfoFile::General, 0, "TextCount");
        m.OtherCount = GetInt(mi, MediaInfoFile::General, 0, "OtherCount");
        m.ImageCount = GetInt(mi, MediaInfoFile::General, 0, "ImageCount");
        m.MenuCount = GetInt(mi, MediaInfoFile::General, 0, "MenuCount");

        // Video goes before sound and sound before pictures, so a song with a cover image counts
        // as sound. MediaType is set after the size and duration are read; if one of those throws,
        // it keeps its initial value.
        if (m.VideoCount >= 1) {
            m.PlayResX = GetInt(mi, MediaInfoFile::Video, 0, "Width");
            m.PlayResY = GetInt(mi, MediaInfoFile::Video, 0, "Height");
            duration = GetInt(mi, MediaInfoFile::Video, 0, "Duration");
            m.MediaType = 2;
            for (int n = 0; n < m.VideoCount; ++n) {
                m.VideoList += StreamLine(QStringLiteral("0:v:%1").arg(n), QStringLiteral("Video"),
                                          {Get(mi, MediaInfoFile::Video, n, "Format_Commercial")},
                                          Get(mi, MediaInfoFile::Video, n, "Title"));
            }
            qint64 audioTotal = 0;
            for (int n = 0; n < m.AudioCount; ++n) {
                m.AudioList += StreamLine(QStringLiteral("0:a:%1").arg(n), QStringLiteral("Audio"),
                                          {Get(mi, MediaInfoFile::Audio, n, "Format_Commercial"),
                                           Get(mi, MediaInfoFile::Audio, n, "Language/String")},
                                          Get(mi, MediaInfoFile::Audio, n, "Title"));
                // The video's duration stands in for the audio stream's own when a rate has to be
                // worked out from its size.
                audioTotal += AudioBitRate(mi, n, duration);
            }
            for (int n = 0; n < m.TextCount; ++n) {
                m.TextList += StreamLine(QStringLiteral("0:s:%1").arg(n), QStringLiteral("Subtitle"),
                                         {Get(mi, MediaInfoFile::Text, n, "Language/String"),
                                          Get(mi, MediaInfoFile::Text, n, "Title")},
                                         QString());
            }
            // Only for a file that states no video rate, and only after the loop above has summed
            // the audio. 100,000,000 bytes in 400,000 ms are 2,000,000 bit/s; less 448,000 of
            // audio that leaves 1,552,000. A known video stream size is used instead of this
            // remainder.
            if (m.BitRate == 0 && duration != 0) {
                const qint64 size = GetInt64(mi, MediaInfoFile::Video, 0, "StreamSize");
                // The file's rate less the audio's: the audio rates may be
                // assumed ones, larger than what a short file holds, so the
                // estimate stops at 0.
                const qint64 rest = m.FileSize * 8000 / duration - audioTotal;
                m.BitRate = size > 0 ? BitsPerSecond(size, duration)
                                     : int(std::clamp<qint64>(rest, 0, std::numeric_limits<int>::max()));
            }
        } else if (m.AudioCount >= 1) {
            // For sound alone only the length and the type are set; the stream lists are filled
            // for files with video only.
            duration = GetInt(mi, MediaInfoFile::Audio, 0, "Duration");
            m.MediaType = 3;
        } else if (m.ImageCount >= 1) {
            m.PlayResX = GetInt(mi, MediaInfoFile::Image, 0, "Width");
            m.PlayResY = GetInt(mi, MediaInfoFile::Image, 0, "Height");
            m.MediaType = 1;
        }
    } catch (const ConvertError&) {
        // A value the conversions cannot hold: keep what was read.
    } catch (const std::exception&) {
    }
    // Reached after a failed conversion as well. The duration is then whatever had been read, and
    // 0 for a picture.
    mi.Close();
    m.ShowTime = MsToDateTime(duration).time();
    m.StopTimeStr = MsToTimeStr(duration);
    return m;
}
