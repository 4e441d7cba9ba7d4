/*
 * Offers helpers for paths, folders and files: standard folders, shortened paths for messages,
 * free file names, lock tests, file times and sizes. Paths are split and joined at "/", and a
 * folder from GetSpecialFolder ends in one, so a name can be appended directly. Failures come back
 * as false or an empty string, while MakeFolder and IsFileLocked also hand out the reason as text.
 * Names pass through QFile::encodeName before they reach the system calls.
 */
#include "core/FileRoutines.h"

#include "BuildConfig.h"
#include "platform/ReplacingFile.h"
#include "platform/SystemError.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/file.h>
#include <unistd.h>

TBuldInfo MakeBuildInfo(quint16 A, quint16 B, quint16 C, quint16 D)
{
    TBuldInfo info;
    info.MajorVersion = QString::number(A);
    info.MinotVersion = QString::number(B);
    info.Release = QString::number(C);
    info.Build = QString::number(D);
    info.Version = QStringLiteral("%1.%2.%3.%4").arg(A).arg(B).arg(C).arg(D);
    QString padded = info.Build;
    // The month-day number has lost its leading zero: 305 with Release 2024 is padded to "0305"
    // and gives "2024-03-05". One zero is enough, as such a number has at least three digits.
    if (padded.size() < 4)
        padded.prepend(QLatin1Char('0'));
    info.BuildDate = info.Release + QLatin1Char('-') + padded.mid(0, 2) + QLatin1Char('-') +
                     padded.mid(2, 2);
    return info;
}

TBuldInfo GetBuildInfo()
{
    const QDate date = QDate::fromString(QStringLiteral(LUMETRA_BUILD_DATE), Qt::ISODate);
    if (!date.isValid())
        return MakeBuildInfo(LUMETRA_VERSION_MAJOR, LUMETRA_VERSION_MINOR, 0, 0);
    // Month and day share one number, at most 1231, which MakeBuildInfo takes apart again for
    // BuildDate.
    return MakeBuildInfo(LUMETRA_VERSION_MAJOR, LUMETRA_VERSION_MINOR, quint16(date.year()),
                         quint16(date.month() * 100 + date.day()));
}

bool GetWideFileInfo(const QString& FileName, TWideFileInfo& Info, const QString& UserKey)
{
    // No version resources on this system: the same answer as for a file
    // without one.
    return false;
}

QString GetUserAppDataDir()
{
    return GetSpecialFolder(sfAppData) + QStringLiteral(LUMETRA_PRODUCT_VERSION "/");
}

QString GetKeptCopiesDir()
{
    return DefaultKeepFolder();
}

QString GetSpecialFolder(SpecialFolder Folder)
{
    QStandardPaths::StandardLocation location;
    switch (Folder) {
    case sfDesktop:
    case sfDesktopDirectory:
        location = QStandardPaths::DesktopLocation;
        break;
    case sfPersonal:
    case sfMyDocuments:
        location = QStandardPaths::DocumentsLocation;
        break;
    case sfMyMusic:
        location = QStandardPaths::MusicLocation;
        break;
    case sfMyVideo:
        location = QStandardPaths::MoviesLocation;
        break;
    case sfMyPictures:
        location = QStandardPaths::PicturesLocation;
        break;
    case sfFonts:
        location = QStandardPaths::FontsLocation;
        break;
    case sfAppData:
    case sfLocalAppData:
        location = QStandardPaths::GenericDataLocation;
        break;
    case sfInternetCache:
        location = QStandardPaths::GenericCacheLocation;
        break;
    case sfProfile:
        location = QStandardPaths::HomeLocation;
        break;
    default:
        return QString();
    }
    const QString path = QStandardPaths::writableLocation(location);
    // An unknown folder must stay empty, because AddBackslash would turn it into "/", the root.
    return path.isEmpty() ? QString() : AddBackslash(path);
}

QString ShortenPath(const QString& Path)
{
    QStringList parts = Path.split(QLatin1Char('/'));
    // The first and last parts stay whole; a longer one between them is cut to eight characters,
    // so "/home/documents/a.srt" becomes "/home/docum.../a.srt". The result is for display and no
    // longer names the file.
    if (parts.size() >= 3)
        for (int i = 1; i < parts.size() - 1; ++i)
            if (parts[i].size() > 8)
                parts[i] = parts[i].left(5) + QStringLiteral("...");
    QString result = parts.join(QLatin1Char('/'));
    while (!result.isEmpty() && result.back() <= QLatin1Char(' '))
        result.chop(1);
    if (result.endsWith(QLatin1Char('/')))
        result.chop(1);
    return result;
}

QString QuotedPath(const QString& Path)
{
    return u'"' + ShortenPath(Path) + u'"';
}

QString FileFailureText(const QString& Failure, const QString& FileName, const QString& Reason)
{
    return Failure + QLatin1Char(' ') + ShortenPath(FileName) + QStringLiteral(": ") + Reason;
}

QString AddBackslash(const QString& S)
{
    QString result = S.trimmed();
    // An empty S becomes "/". GetUniqueFileName relies on this for a file directly under the root,
    // where the part before the slash is empty.
    if (!result.endsWith(QLatin1Char('/')))
        result += QLatin1Char('/');
    return result;
}

QString FullFilePath(const QString& FileName)
{
    const QFileInfo info(FileName);
    const QString canonical = info.canonicalFilePath();
    // The canonical path is empty for a file that does not exist. Then only the links in its
    // folder are resolved and the name is added, so a file about to be created is named through
    // its real folder; where the folder is missing too, the cleaned absolute path has to do.
    if (!canonical.isEmpty())
        return canonical;
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : QDir(folder).filePath(info.fileName());
}

bool SameFileOnDisk(const QString& A, const QString& B)
{
    struct stat a {};
    struct stat b {};
    // Device and inode together identify a file, so hard links and symbolic links to it match. A
    // name that cannot be queried matches nothing, not even itself.
    return ::stat(QFile::encodeName(A).constData(), &a) == 0 &&
           ::stat(QFile::encodeName(B).constData(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

QString ExpandProgramPath(const QString& FileName)
{
    // Without a slash this is -1, which leaves folder empty and name whole, so a bare name comes
    // back unchanged.
    const int slash = FileName.lastIndexOf(QLatin1Char('/'));
    QString folder = FileName.left(slash + 1);
    const QString name = FileName.mid(slash + 1);
    const QString programDir = AddBackslash(QCoreApplication::applicationDirPath());
    // Only a whole "./" component: "../" keeps its meaning.
    for (int i = folder.indexOf(QLatin1String("./")); i >= 0;
         i = folder.indexOf(QLatin1String("./"), i)) {
        if (i == 0 || folder[i - 1] == QLatin1Char('/')) {
            folder.replace(i, 2, programDir);
            // The search goes on behind the inserted folder, so the program's own path is not
            // searched for "./".
            i += int(programDir.size());
        } else {
            i += 2;
        }
    }
    return folder + name;
}

QString GetUniqueFileName(const QString& FileName)
{
    // Any entry takes its name, a link that leads nowhere too (asked of the
    // name itself, not of where it leads).
    return GetUniqueFileName(FileName, [](const QString& Name) {
        struct stat st {};
        return ::lstat(QFile::encodeName(Name).constData(), &st) == 0;
    });
}

QString GetUniqueFileName(const QString& FileName, const std::function<bool(const QString&)>& Taken)
{
    if (!Taken(FileName))
        return FileName;
    const int slash = FileName.lastIndexOf(QLatin1Char('/'));
    // A bare name stays in the current folder: no separator in front of it.
    const QString folder = slash < 0 ? QString() : AddBackslash(FileName.left(slash));
    const QString name = FileName.mid(slash + 1);
    // The number goes before the last dot: with "film.srt" and "film(1).srt" taken the result is
    // "film(2).srt", and "a.tar.gz" gives "a.tar(1).gz". The loop ends only when Taken answers
    // false.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? name : name.left(dot);
    const QString ext = dot < 0 ? QString() : name.mid(dot);
    for (int n = 1;; ++n) {
        const QString candidate = QStringLiteral("%1%2(%3)%4").arg(folder, base).arg(n).arg(ext);
        if (!Taken(candidate))
            return candidate;
    }
}

void DeleteFiles(const QString& Dir, const QString& Mask)
{
    const QDir dir(Dir);
    const QStringList names = dir.entryList(
        QStringList{Mask}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        // The name is appended as it stands, so Dir must end in "/". A link to a folder reads as a
        // folder, hence the second test below; removing it takes the link and leaves the folder.
        const QString path = Dir + name;
        // Files and links only: a folder stays, as its delete would fail.
        if (!QFileInfo(path).isDir() || QFileInfo(path).isSymLink())
            QFile::remove(path);
    }
}

bool IsReadOnlyFile(const QString& FileName)
{
    const QFileInfo info(FileName);
    // Looks at the owner's write permission, not at whether this process may write. A missing file
    // is not read-only.
    return info.exists() && !(info.permissions() & QFileDevice::WriteOwner);
}

bool MakeFolder(const QString& Folder, QString& Error, bool Private)
{
    // The cleaned path has no trailing slash or "..", so each step of the climb really goes to the
    // folder above.
    const QFileInfo info(QDir::cleanPath(QDir(Folder).absolutePath()));
    if (info.isDir())
        return true;
    const QString above = info.absolutePath();
    // The root, its own folder, ends the climb.
    if (above != info.absoluteFilePath() && !MakeFolder(above, Error))
        return false;
    // Private is not passed on to the call for the folder above, so it applies here only to the
    // last folder. The process's umask still narrows either mode.
    const int made = ::mkdir(QFile::encodeName(info.absoluteFilePath()).constData(), Private ? 0700 : 0777);
    // Kept at once, because the folder test that follows may overwrite errno.
    const int reason = made == 0 ? 0 : errno;
    // The folder's presence decides, not the result of mkdir, so another process making it at the
    // same moment counts as success.
    if (QFileInfo(info.absoluteFilePath()).isDir())
        return true;
    // Something other than a folder may have its name.
    Error = SystemErrorText(reason == 0 || reason == EEXIST ? ENOTDIR : reason);
    return false;
}

bool IsFileLocked(QString& FileName)
{
    // FileName goes in as the path and comes out as the reason whenever the answer is true, so a
    // caller that still needs the path must keep a copy. A missing file is not locked and leaves
    // it unchanged.
    if (!QFileInfo::exists(FileName))
        return false;
    const QByteArray path = QFile::encodeName(FileName);
    // What is no regular file (at the end of any links) is not opened:
    // opening a device may set it going, and a socket cannot be opened, which
    // would read as a reason of its own. The writer refuses it, and so does
    // this, with the writer's reason.
    struct stat st {};
    if (::stat(path.constData(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
        FileName = QStringLiteral("不是普通文件");
        return true;
    }
    // Opening for reading and writing also finds missing permissions. Folders were let through
    // above because they fail here with the system's own reason.
    const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        FileName = SystemErrorText(errno);
        return true;
    }
    bool locked = false;
    // Asks for an exclusive lock without waiting and releases it at once. Such locks are advisory:
    // only programs that take them with flock show up, and the answer holds just for this moment.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        FileName = SystemErrorText(errno);
        locked = true;
    } else {
        ::flock(fd, LOCK_UN);
    }
    ::close(fd);
    return locked;
}

namespace {

// Local time at the two-second resolution of DOS date/time; invalid outside
// the years that format covers.
QDateTime dosTime(const QDateTime& t)
{
    if (!t.isValid())
        return QDateTime();
    const QDateTime local = t.toLocalTime();
    const QDate d = local.date();
    // The format keeps the year in seven bits counted from 1980, so 1980 + 127 = 2107 is the last
    // one.
    if (d.year() < 1980 || d.year() > 2107)
        return QDateTime();
    const QTime tm = local.time();
    // Clearing the lowest bit rounds down to even seconds: 12:30:45 becomes 12:30:44. Milliseconds
    // are dropped.
    return QDateTime(d, QTime(tm.hour(), tm.minute(), tm.second() & ~1));
}

} // namespace

bool GetFileTimes(const QString& FileName, QDateTime& Created, QDateTime& Accessed,
                  QDateTime& Written)
{
    // Non-blocking: a pipe with no writer would otherwise hold the caller forever.
    const int fd = ::open(QFile::encodeName(FileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // The open only tests that the file can be read; the times are queried by name afterwards.
    if (fd < 0)
        return false;
    ::close(fd);
    const QFileInfo info(FileName);
    QDateTime born = info.birthTime();
    // Not every file system records a birth time; the last metadata change then stands in.
    if (!born.isValid())
        born = info.metadataChangeTime();
    const QDateTime c = dosTime(born);
    const QDateTime a = dosTime(info.lastRead());
    const QDateTime w = dosTime(info.lastModified());
    // All three are checked before any is handed out, so on false the caller's values are
    // unchanged.
    if (!c.isValid() || !a.isValid() || !w.isValid())
        return false;
    Created = c;
    Accessed = a;
    Written = w;
    return true;
}

QString FormatFileSize(qint64 Bytes, int Digits)
{
    static const char* const units[] = {"KiB", "MiB", "GiB"};
    float size = float(Bytes) / 1024.0f;
    for (const char* unit : units) {
        // Moves to the next unit at 1000, not 1024, to keep at most three digits before the point
        // in the cut value: 1024000 bytes are 1000 KiB and give "0.98MiB" with two digits.
        if (qint64(size) < 1000)
            return QString::asprintf("%.*f", Digits, double(size)) + QLatin1String(unit);
        size /= 1024.0f;
    }
    // Reached from 1000 GiB on: no larger unit is offered and the text is empty.
    return QString();
}
