#include "platform/ReplacingFile.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

bool CommitReplacing(QSaveFile& File, QString& Error)
{
    if (!File.flush()) {
        Error = File.errorString();
        File.cancelWriting();
        return false;
    }
    // Some file systems (network, quota) learn that the disk is full only
    // here; QSaveFile::commit syncs too but ignores the answer. A file that
    // cannot be synced at all (EINVAL) is as written as it can be.
    if (::fsync(File.handle()) != 0 && errno != EINVAL) {
        Error = QString::fromLocal8Bit(std::strerror(errno));
        File.cancelWriting();
        return false;
    }
    if (!File.commit()) {
        Error = File.errorString();
        return false;
    }
    return true;
}

bool WriteFileReplacing(const QString& FileName, const QByteArray& Bytes, QString& Error)
{
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly)) {
        Error = file.errorString();
        return false;
    }
    if (file.write(Bytes) != Bytes.size()) {
        Error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return CommitReplacing(file, Error);
}
