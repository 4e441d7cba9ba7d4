// Shared by the embedded-player tests: why no display could be had ('' when
// the tests run on their own Xvfb).
#pragma once

#include "common/TestSupport.h"
#include "common/WidgetSupport.h"
#include "ui/player/PlayTab.h"

#include <QDeadlineTimer>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTest>

const QString& NoDisplayReason();

// Opens a test that needs the display, mpv and ffmpeg: skips with the reason
// when one is missing, else leaves `mpv` and `ffmpeg` holding their paths.
#define NEED_PLAYER()                                                                  \
    if (!NoDisplayReason().isEmpty())                                                  \
        GTEST_SKIP() << NoDisplayReason().toStdString();                               \
    const QString mpv = QStandardPaths::findExecutable(QStringLiteral("mpv"));         \
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));   \
    if (mpv.isEmpty() || ffmpeg.isEmpty())                                             \
        GTEST_SKIP() << "mpv or ffmpeg is not installed";

// Share of the pixels of Image within Tolerance of Color in every channel.
inline double ShareOf(const QImage& Image, QRgb Color, int Tolerance)
{
    qint64 hits = 0;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x) {
            const QRgb p = Image.pixel(x, y);
            if (qAbs(qRed(p) - qRed(Color)) <= Tolerance && qAbs(qGreen(p) - qGreen(Color)) <= Tolerance &&
                qAbs(qBlue(p) - qBlue(Color)) <= Tolerance)
                ++hits;
        }
    return Image.isNull() ? 0 : double(hits) / (qint64(Image.width()) * Image.height());
}

// Makes a 320x240 clip of one color, Seconds long, at Path.
inline bool MakeClip(const QString& Ffmpeg, const QString& Path, int Seconds = 4)
{
    QProcess make;
    make.start(Ffmpeg, {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                        QStringLiteral("-i"),
                        QStringLiteral("color=c=0x204080:s=320x240:d=%1:r=10").arg(Seconds),
                        QStringLiteral("-c:v"), QStringLiteral("mpeg4"), Path});
    return make.waitForFinished(testsupport::kPatientWaitMs) && make.exitCode() == 0;
}

// The film opens after the start returned (and after a player that was still
// closing has gone): waits while the playback is on its way (the session
// gives up on a film after its own open wait), true when the film is open.
inline bool WaitForFilmOpen(PlayTab& Tab)
{
    using State = PlayerSession::State;
    for (QDeadlineTimer until(testsupport::kPatientWaitMs); !until.hasExpired();) {
        const State s = Tab.Session().state();
        if (s != State::Starting && s != State::Closing)
            break;
        QTest::qWait(20);
    }
    return Tab.PlayerWindowOpen();
}

// A player told to exit closes once its process has ended: waits for that
// (the session ends it after its exit wait); true when no player is left.
inline bool WaitForPlayerGone(PlayTab& Tab)
{
    for (QDeadlineTimer until(testsupport::kPatientWaitMs);
         Tab.Session().state() == PlayerSession::State::Closing && !until.hasExpired();)
        QTest::qWait(20);
    return Tab.Session().state() == PlayerSession::State::Idle;
}
