// The preview video the player shows with media that has no picture: the
// check of a video the user picks for it, the blank video made with ffmpeg,
// and the player program's version texts.
#pragma once

#include <QString>

class QObject;

// A picked preview video: FileName when it is a video (a video shorter than
// half an hour is accepted after a notice); '' with an error box when it is
// no video.
QString CheckPreviewFile(QObject* Owner, const QString& FileName);

// The blank video's parameters: Length in half hours, Pixel "1920x1080",
// Fps "25.000", Color a colour number 0x00BBGGRR.
struct BlankVideo {
    int Length = 6;
    QString Pixel;
    QString Fps;
    int Color = 0;
};
// Makes FileName with the program Ffmpeg: one colour, no sound, as long,
// large and fast as Video says. The old file is replaced only by a complete
// new one. False, after the warning "生成空白预览视频失败！…", when it could
// not be made (no ffmpeg, parameters that are no size or rate, ffmpeg failed).
bool MakeBlankPreviewVideo(QObject* Owner, const QString& Ffmpeg, const QString& FileName, const BlankVideo& Video);

