// Finding the film beside a subtitle file by the mask, in mask order, and the
// working copy's name after the media played.
#include "player/MediaFileSearch.h"

#include "common/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(MediaFileSearch, FirstExistingFileInMaskOrder)
{
    QTemporaryDir dir;
    const QString sub = dir.filePath(QStringLiteral("Film.en.srt"));
    ASSERT_TRUE(testsupport::WriteBytes(sub, "1\r\n"));
    ASSERT_TRUE(testsupport::WriteBytes(dir.filePath(QStringLiteral("Film.en.mp4")), "x"));
    ASSERT_TRUE(testsupport::WriteBytes(dir.filePath(QStringLiteral("Film.en.mkv")), "x"));
    ASSERT_TRUE(testsupport::WriteBytes(dir.filePath(QStringLiteral("Film.avi")), "x"));

    struct Case { const char* Mask; const char* Found; };
    const Case cases[] = {
        {"*.avi;*.mkv;*.mp4", "Film.en.mkv"}, // Film.avi is another name
        {"*.mp4;*.mkv", "Film.en.mp4"},
        {"*.mkv;*.mp4", "Film.en.mkv"},
        {"*.wmv;*.webm", ""},
        {"", ""},
        {"*.*;mkv;*.mp4", "Film.en.mp4"}, // items that are no extension are passed over
    };
    for (const Case& c : cases) {
        const QString found = SearchFileName(sub, QString::fromLatin1(c.Mask));
        const QString want = *c.Found ? dir.filePath(QString::fromLatin1(c.Found)) : QString();
        EXPECT_EQ(found, want) << c.Mask;
    }
    EXPECT_EQ(SearchFileName(QString(), QStringLiteral("*.mkv")), QString());
}

TEST(MediaFileSearch, LetterCaseAndNamesWithoutExtension)
{
    QTemporaryDir dir;
    ASSERT_TRUE(testsupport::WriteBytes(dir.filePath(QStringLiteral("Clip.MKV")), "x"));
    ASSERT_TRUE(testsupport::WriteBytes(dir.filePath(QStringLiteral("notes.mp4")), "x"));
    EXPECT_EQ(SearchFileName(dir.filePath(QStringLiteral("Clip.srt")), QStringLiteral("*.mp4;*.mkv")),
              dir.filePath(QStringLiteral("Clip.MKV")));
    EXPECT_EQ(SearchFileName(dir.filePath(QStringLiteral("notes")), QStringLiteral("*.mkv;*.mp4")),
              dir.filePath(QStringLiteral("notes.mp4")));
    // A folder named like the film is no film.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Show.mkv")));
    EXPECT_EQ(SearchFileName(dir.filePath(QStringLiteral("Show.ass")), QStringLiteral("*.mkv")), QString());
}

TEST(MediaFileSearch, WorkingCopyIsNamedAfterTheMedia)
{
    const QString temp = QStringLiteral("/tmp/lumetra/t1/");
    struct Case { const char* Media; const char* Copy; const char* Want; };
    const Case cases[] = {
        {"/films/Film.mkv", "/tmp/lumetra/t1/x.srt", "/tmp/lumetra/t1/Film.srt"},
        {"/films/a.b.mp4", "/tmp/lumetra/t1/x.ass", "/tmp/lumetra/t1/a.b.ass"},
        {"/films/noext", "/tmp/lumetra/t1/x.srt", "/tmp/lumetra/t1/noext.srt"},
        {"/media/disc/DVD_BD", "/tmp/lumetra/t1/x.srt", "/tmp/lumetra/t1/DVD_BD.srt"},
        {"/films/Film.mkv", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WorkingCopyNameFor(temp, QString::fromUtf8(c.Media), QString::fromUtf8(c.Copy)),
                  QString::fromUtf8(c.Want)) << c.Media;
    EXPECT_EQ(WorkingCopyNameFor(QString(), QStringLiteral("/f/a.mkv"), QStringLiteral("/t/x.srt")), QString());
    EXPECT_EQ(WorkingCopyNameFor(QStringLiteral("/tmp/t"), QStringLiteral("/f/a.mkv"), QStringLiteral("/t/x.srt")),
              QStringLiteral("/tmp/t/a.srt"));
}

TEST(MediaFileSearch, DiscFolderNames)
{
    EXPECT_EQ(DiscFolderName(QStringLiteral("/media/disc")), QStringLiteral("/media/disc/DVD_BD"));
    EXPECT_EQ(DiscFolderName(QStringLiteral("/media/disc/")), QStringLiteral("/media/disc/DVD_BD"));
    EXPECT_TRUE(IsDiscFolderName(QStringLiteral("/media/disc/DVD_BD")));
    EXPECT_FALSE(IsDiscFolderName(QStringLiteral("/media/disc/DVD_BD.mkv")));
    EXPECT_EQ(DiscFolder(QStringLiteral("/media/disc/DVD_BD")), QStringLiteral("/media/disc/"));
}

} // namespace
