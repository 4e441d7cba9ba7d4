#include "platform/MediaInfoFile.h"

#include <MediaInfo/MediaInfo.h>

#include <locale.h>

namespace {

// The library turns a wide file name into bytes with the C library's
// character set of the calling thread, which a locale such as "C" or a
// Latin-1 one cannot spell a Chinese name in. Names are UTF-8 on the disk
// (as Qt spells them) whatever the locale: for the span of one call the
// thread's character set is UTF-8, its other categories as they were.
class Utf8FileNames {
public:
    Utf8FileNames()
    {
        const locale_t current = ::duplocale(LC_GLOBAL_LOCALE);
        if (current == locale_t(0))
            return;
        utf8_ = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", current);
        if (utf8_ == locale_t(0)) {
            ::freelocale(current);
            return;
        }
        old_ = ::uselocale(utf8_);
    }
    ~Utf8FileNames()
    {
        if (utf8_ == locale_t(0))
            return;
        ::uselocale(old_);
        ::freelocale(utf8_);
    }
    Utf8FileNames(const Utf8FileNames&) = delete;
    Utf8FileNames& operator=(const Utf8FileNames&) = delete;

private:
    locale_t utf8_ = locale_t(0);
    locale_t old_ = locale_t(0);
};

} // namespace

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
    const Utf8FileNames names;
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
