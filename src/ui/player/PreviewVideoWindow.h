// The preview video from the window: the chooser of a video for it, and the
// making of the blank one with ffmpeg while the main window shows how far it
// has come and stays responsive.
#pragma once

#include "player/PreviewVideo.h"

#include <QString>

#include <functional>

class Editor;
class QWidget;
struct TMediaProperties;
struct TPreViewVideo;

// A file dialog: (title, filter, folder) -> the chosen path, '' when cancelled.
using PreviewFileChooser = std::function<QString(const QString&, const QString&, const QString&)>;

// Asks for the preview video ("指定预览影片", media files of the mask
// MediaFileExts, in Current's folder) and checks it with CheckPreviewFile:
// the chosen video, or '' when cancelled or no video. Choose stands in for
// the file dialog when given.
QString PickPreviewFile(QWidget* Owner, const QString& MediaFileExts, const QString& Current,
                        const PreviewFileChooser& Choose = {});

// Makes the blank preview video FileName with Ed's ffmpeg, its messages
// owned by Owner. The wait panel (with its cancel button), the progress
// display of Ed's window and the busy cursor show the work; meanwhile the
// other windows repaint but take no clicks or keys, so no command starts in
// the middle of it, and Escape cancels it (it then fails like any failed
// making, and says so in the same words).
PreviewMade MakePreviewVideo(Editor& Ed, QWidget* Owner, const QString& FileName, const TPreViewVideo& Video);

// The blank preview video's path, made when missing ('' when there is
// none); Cancelled is set when the user stopped its making (already told).
using BlankVideoSource = std::function<QString(bool& Cancelled)>;

// The file the player is to open for the audio file AudioFile: a video of
// its picture or of the blank preview video (BlankVideo gives it) with its
// sound, made once per run (MakeAudioVideo) while the wait panel shows.
// AskSeconds asks for the length when Media does not tell it. AudioFile
// itself without ffmpeg, after the warning "为音频文件生成空白视频失败！" when
// the video could not be made, and at once when the user stopped the making
// of the blank video (that has been told).
QString VideoForAudio(Editor& Ed, QWidget* Owner, const QString& AudioFile, const TMediaProperties& Media,
                      const BlankVideoSource& BlankVideo, const std::function<int()>& AskSeconds);
