// The shape a film is shown in: the stored size stretched to the display
// aspect ratio, from numbers and from a small clip with non-square pixels.
#include "player/FilmShape.h"

#include "common/MediaClip.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(FilmShape, StoredSizeStretchedToTheDisplayAspect)
{
    struct {
        QSize Stored;
        double Aspect;
        QSize Shown;
    } const cases[] = {
        {{720, 576}, 16.0 / 9, {1024, 576}},  // widescreen DVD picture
        {{720, 576}, 4.0 / 3, {768, 576}},
        {{1440, 1080}, 1.778, {1920, 1080}},
        {{1920, 1080}, 1.778, {1920, 1080}},  // square pixels, rounded aspect
        {{1920, 800}, 2.4, {1920, 800}},
        {{640, 480}, 0, {640, 480}},          // no aspect known
        {{0, 0}, 1.5, {0, 0}},                // no size known
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilmDisplaySize(c.Stored.width(), c.Stored.height(), c.Aspect), c.Shown) << c.Aspect;
}

TEST(FilmShape, ReadFromAFilmWithNonSquarePixels)
{
    QTemporaryDir dir;
    QString why;
    // 64 x 48 stored, pixels twice as wide as high: shown 128 x 48.
    const QString clip = testsupport::MakeMediaFile(
        dir.path(), QStringLiteral("wide.mp4"),
        {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
         QStringLiteral("color=c=red:s=64x48:d=1:r=10"), QStringLiteral("-vf"), QStringLiteral("setsar=2"),
         QStringLiteral("-c:v"), QStringLiteral("mpeg4")},
        &why);
    if (clip.isEmpty())
        GTEST_SKIP() << why.toStdString();
    EXPECT_EQ(FilmDisplaySizeOf(clip, 64, 48), QSize(128, 48));
    EXPECT_EQ(FilmDisplaySizeOf(dir.filePath(QStringLiteral("missing.mp4")), 64, 48), QSize(64, 48));
}

} // namespace
