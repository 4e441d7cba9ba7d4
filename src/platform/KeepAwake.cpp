/*
 * Holds two independent locks for the lifetime of an object: a cookie from the session's
 * screen-saver service and a file descriptor from the login manager. The constructor asks for
 * both, one after the other, and the destructor gives back whichever was granted. A refusal or
 * timeout leaves the member at its "not held" value, 0 or -1, which the destructor tests.
 */
#include "platform/KeepAwake.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>

#include <unistd.h>

namespace {

const QString kScreenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kScreenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
// A service that does not answer soon is taken as absent.
constexpr int kCallTimeoutMs = 2000;

// Returns the first value of the reply, or an invalid QVariant when the bus is not connected, the
// call fails or the reply is empty.
QVariant CallFirst(QDBusConnection& Bus, const QDBusMessage& Call)
{
    if (!Bus.isConnected())
        return {};
    const QDBusMessage reply = Bus.call(Call, QDBus::Block, kCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return reply.arguments().first();
}

} // namespace

KeepAwake::KeepAwake(const QString& Why)
{
    const QString who = QCoreApplication::applicationName().isEmpty() ? QStringLiteral("Lumetra")
                                                                       : QCoreApplication::applicationName();
    QDBusConnection session = QDBusConnection::sessionBus();
    QDBusMessage inhibit = QDBusMessage::createMethodCall(kScreenSaverService, kScreenSaverPath, kScreenSaverService,
                                                          QStringLiteral("Inhibit"));
    inhibit << who << Why;
    // An invalid QVariant converts to 0, which the class reads as "no cookie".
    cookie_ = CallFirst(session, inhibit).toUInt();

    QDBusConnection system = QDBusConnection::systemBus();
    QDBusMessage block = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
    block << QStringLiteral("sleep:idle") << who << Why << QStringLiteral("block");
    const QVariant fd = CallFirst(system, block);
    // The lock holds while we keep a descriptor of it open.
    if (fd.canConvert<QDBusUnixFileDescriptor>()) {
        // The QDBusUnixFileDescriptor closes its descriptor when it goes out of scope, so a
        // duplicate is kept for the lock to outlast this block.
        const QDBusUnixFileDescriptor d = fd.value<QDBusUnixFileDescriptor>();
        if (d.isValid())
            lockFd_ = ::dup(d.fileDescriptor());
    }
}

KeepAwake::~KeepAwake()
{
    if (cookie_ != 0) {
        QDBusConnection session = QDBusConnection::sessionBus();
        QDBusMessage release = QDBusMessage::createMethodCall(kScreenSaverService, kScreenSaverPath,
                                                              kScreenSaverService, QStringLiteral("UnInhibit"));
        release << cookie_;
        // Sent without waiting for an answer, so that a slow service cannot hold up the
        // destructor.
        if (session.isConnected())
            session.call(release, QDBus::NoBlock);
    }
    if (lockFd_ >= 0)
        ::close(lockFd_);
}
