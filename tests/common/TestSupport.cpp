/*
 * Makes files for tests, reads and writes them as raw bytes, and answers message boxes in place of
 * a user. A ScriptedMsgBox swaps the message box handler when built and puts the previous one back
 * when destroyed, so nested ones must end in reverse order. The file helpers report failure
 * through their results, as an empty path, false or empty bytes.
 */
#include "TestSupport.h"

#include "core/MsgBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace testsupport {

std::vector<PickedFile> FilesNotToRead(const QString& Folder, qint64 TooLarge)
{
    const QDir dir(Folder);
    QString pipe = dir.filePath(QStringLiteral("pipe"));
    // Fails if the name exists, as bind does below, so a second call on the same folder returns
    // empty paths for both.
    if (::mkfifo(QFile::encodeName(pipe).constData(), 0600) != 0)
        pipe.clear();
    QString socket = dir.filePath(QStringLiteral("socket"));
    const QByteArray socketName = QFile::encodeName(socket);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    bool bound = false;
    // Strictly less leaves room for a closing zero: with a 108-byte sun_path the name may have 107
    // bytes.
    if (fd >= 0 && socketName.size() < qsizetype(sizeof address.sun_path)) {
        std::memcpy(address.sun_path, socketName.constData(), size_t(socketName.size()));
        bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    // The socket file stays once its socket is closed.
    if (fd >= 0)
        ::close(fd);
    if (!bound)
        socket.clear();
    QString large = dir.filePath(QStringLiteral("large"));
    QFile sparse(large);
    if (!sparse.open(QIODevice::WriteOnly) || !sparse.resize(TooLarge))
        large.clear();
    return {{"named pipe", pipe}, {"socket", socket}, {"endless device", QStringLiteral("/dev/zero")},
            {"too large", large}};
}

QString FixturePath(const QString& name)
{
    return QStringLiteral(LUMETRA_FIXTURES_DIR) + QLatin1Char('/') + name;
}

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    // An unreadable file and an empty one give equal results.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

ScriptedMsgBox::ScriptedMsgBox(std::vector<int> answers)
    : answers_(std::move(answers))
{
    // The handler captures this, so the object must stay at its address while installed.
    previous_ = SetMsgBoxHandler([this](QObject*, const QString& caption, int flags,
                                        const QString& text) {
        shown_.push_back({caption, text, flags});
        // With IDNO as the one answer, two MB_YESNO boxes get IDNO and then IDYES; shown_ records
        // both.
        if (next_ < answers_.size())
            return answers_[next_++];
        // Unscripted: the first button of the set.
        switch (flags & 15) {
        case MB_YESNO:
        case MB_YESNOCANCEL:
            return int(IDYES);
        case MB_RETRYCANCEL:
            return int(IDRETRY);
        case MB_ABORTRETRYIGNORE:
            return int(IDABORT);
        default:
            return int(IDOK);
        }
    });
}

ScriptedMsgBox::~ScriptedMsgBox()
{
    SetMsgBoxHandler(std::move(previous_));
}

} // namespace testsupport
