// The preview video from the window: the chooser of a video for it, and the
// making of the blank one with ffmpeg while the main window shows how far it
// has come and stays responsive.
#pragma once

#include <QString>

#include <functional>

class Editor;
class QWidget;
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
// owned by Owner. The progress display of Ed's window and the busy cursor
// show the work; meanwhile the windows repaint but take no clicks or keys,
// so no command starts in the middle of it, and Escape cancels it (it then
// fails like any failed making).
bool MakePreviewVideo(Editor& Ed, QWidget* Owner, const QString& FileName, const TPreViewVideo& Video);
