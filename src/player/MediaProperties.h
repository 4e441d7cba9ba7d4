// Properties of one media file (streams, format, bit rates, frame rate,
// picture size, size on disk, duration) read through the MediaInfo library.
#pragma once

#include <QString>
#include <QTime>
#include <QtGlobal>

struct TMediaProperties {
    // One line per stream, each ending in CR LF: "0:v:0\tVideo: AVC.[title]",
    // "0:a:0\tAudio: AAC.English.[title]", "0:s:0\tSubtitle: English.title".
    QString VideoList;
    QString AudioList;
    QString TextList;
    QString FullFileName;  // the name passed in
    QString FileName;      // without its folder
    QString BitRateMode;   // of the first video stream, as the library words it
    QString Format;        // of the first video stream
    QString StopTimeStr;   // duration "hh:mm:ss,zzz"; '' only when nothing was read
    float Fps = 0;         // of the first video stream
    int VideoCount = 0;
    int AudioCount = 0;
    int TextCount = 0;
    int ImageCount = 0;
    int OtherCount = 0;
    int MenuCount = 0;
    // Video bit rates in bits per second, 0 when the library gives none.
    // BitRate, when the library has none, is estimated from the stream size
    // or from the file size less the audio streams, never below 0.
    int BitRate = 0;
    int NominalBitRate = 0;
    int MinimumBitRate = 0;
    int MaximumBitRate = 0;
    // 0 nothing recognised, 1 still picture, 2 video, 3 audio only.
    int MediaType = 0;
    int PlayResX = 0;
    int PlayResY = 0;
    qint64 FileSize = 0;
    // The duration as a time of day (24 hours and more wrap).
    QTime ShowTime{0, 0};
};

// The properties of VideoFileName. A file that cannot be read or is no media
// gives zero counts, MediaType 0 and StopTimeStr "00:00:00,000"; a value the
// conversions cannot hold ends the reading with what was read so far. Never
// throws. A caller with a window shows the busy cursor around the call.
TMediaProperties GetVideoProperties(const QString& VideoFileName);

// Bits per second assumed for an audio stream that reports neither bit rate
// nor size, from its commercial format name, channel count and bit depth.
int EstimateAudioBitRate(const QString& FormatCommercial, int Channels, int BitDepth);
