/*
 * Gathers notices from any thread in one process-wide list, guarded by a single mutex, until a
 * caller takes them all.
 */
#include "platform/RegistryNotices.h"

#include <QMutex>
#include <QSet>

#include <utility>

namespace {

// What the user is to be told; guarded by noticeMutex.
QMutex noticeMutex;
QStringList& notices()
{
    static QStringList list;
    return list;
}

} // namespace

void NoteRegistryNotice(const QString& Text)
{
    const QMutexLocker lock(&noticeMutex);
    notices() << Text;
}

void NoteRegistryNoticeOnce(const QString& Topic, const QString& Log, const QString& Text)
{
    // Taking the notices leaves this set alone, so a repeated Topic is neither logged nor queued
    // again.
    static QSet<QString> told;
    const QMutexLocker lock(&noticeMutex);
    if (told.contains(Topic))
        return;
    told.insert(Topic);
    qWarning("%s", qPrintable(Log));
    notices() << Text;
}

bool RegistryNoticesWaiting()
{
    const QMutexLocker lock(&noticeMutex);
    return !notices().isEmpty();
}

QStringList TakeRegistryNotices()
{
    const QMutexLocker lock(&noticeMutex);
    // Swapped out under the lock, so a notice added meanwhile waits for the next call.
    return std::exchange(notices(), {});
}
