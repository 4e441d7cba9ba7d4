#include "platform/MediaInfoFile.h"

#include <MediaInfo/MediaInfo.h>

struct MediaInfoFile::Impl {
    MediaInfoLib::MediaInfo mi;
};

MediaInfoFile::MediaInfoFile()
    : impl_(std::make_unique<Impl>())
{
}

MediaInfoFile::~MediaInfoFile() = default;

bool MediaInfoFile::Open(const QString& FileName)
{
    return impl_->mi.Open(FileName.toStdWString()) != 0;
}

void MediaInfoFile::Close()
{
    impl_->mi.Close();
}

QString MediaInfoFile::Get(StreamKind Kind, int N, const QString& Parameter) const
{
    return QString::fromStdWString(impl_->mi.Get(MediaInfoLib::stream_t(Kind), size_t(N),
                                                 Parameter.toStdWString(),
                                                 MediaInfoLib::Info_Text, MediaInfoLib::Info_Name));
}

bool IsMediaFile(const QString& FileName)
{
    MediaInfoFile mi;
    if (!mi.Open(FileName))
        return false;
    for (const char* count : {"VideoCount", "AudioCount", "ImageCount"}) {
        if (mi.Get(MediaInfoFile::General, 0, QString::fromLatin1(count)).trimmed().toInt() >= 1)
            return true;
    }
    return false;
}
