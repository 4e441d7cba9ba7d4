// The media-information library behind one small class: open a file, read
// one named value of one stream as text. Nothing here interprets the values.
#pragma once

#include <QString>

#include <memory>

class MediaInfoFile {
public:
    enum StreamKind { General, Video, Audio, Text, Other, Image, Menu };

    MediaInfoFile();
    ~MediaInfoFile();
    MediaInfoFile(const MediaInfoFile&) = delete;
    MediaInfoFile& operator=(const MediaInfoFile&) = delete;

    // False when the library could not open FileName; values then read ''.
    bool Open(const QString& FileName);
    void Close();
    // The value Parameter of stream N of Kind as the library words it ('' when
    // there is none).
    QString Get(StreamKind Kind, int N, const QString& Parameter) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// True when the library recognises FileName as a picture, a video or a sound
// file (it has an image, video or audio stream).
bool IsMediaFile(const QString& FileName);
