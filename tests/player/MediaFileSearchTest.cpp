// Finding the film beside a subtitle file by the mask, in mask order, what
// opening media asks for, why a file cannot be played, and the working
// copy's name after the media played.
#include "player/MediaFileSearch.h"

#include "common/MediaClip.h"
#include "common/TestSupport.h"
#include "player/MediaProperties.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The order of the mask decides which film wins, not the order of the folder: with both an mp4 and
// an mkv present, swapping those two items in the mask swaps the result.
TEST(MediaFileSearch, FirstExistingFileInMaskOrder)
{
    QTemporaryDir dir;
    // Only the last suffix is cut, so the base name is Film.en. The item *.avi therefore looks for
    // Film.en.avi, finds none, and the search goes on to the next item.
    const QString sub = dir.filePath(QStringLiteral("Film.en.srt"));
    ASSERT_TRUE(testsupport::WriteBytes(sub, "1\r\n"));
    ASSERT_TRUE(testsupport::WriteBytes(dir.filePath(QStringLiteral("Film.en.mp4")), "x"));
    ASSERT_TRUE(testsupport::WriteBytes(dir.filePath(QStringLiteral("Film.en.mkv")), "x"));
    ASSERT_TRUE(testsupport::WriteBytes(dir.filePath(QStringLiteral("Film.avi")), "x"));

    // Found is relative to the temporary folder, and "" stands for no match. The loop turns ""
    // into an empty string itself, because dir.filePath("") would give the folder's own path.
    struct Case { const char* Mask; const char* Found; };
    const Case cases[] = {
        {"*.avi;*.mkv;*.mp4", "Film.en.mkv"}, // Film.avi is another name
        {"*.mp4;*.mkv", "Film.en.mp4"},
        {"*.mkv;*.mp4", "Film.en.mkv"},
        {"*.wmv;*.webm", ""},
        {"", ""},
        {"*.*;mkv;*.mp4", "Film.en.mp4"}, // items that are no extension are passed over
    };
    // In the last case Film.en.mkv exists, yet neither "*.*" nor the bare "mkv" picks it up. Only
    // a "*.ext" item counts, so *.mp4 decides.
    for (const Case& c : cases) {
        const QString found = SearchFileName(sub, QString::fromLatin1(c.Mask));
        const QString want = *c.Found ? dir.filePath(QString::fromLatin1(c.Found)) : QString();
        EXPECT_EQ(found, want) << c.Mask;
    }
    // With no subtitle name there is no base name or folder to search, and the answer is empty
    // even for a valid mask.
    EXPECT_EQ(SearchFileName(QString(), QStringLiteral("*.mkv")), QString());
}

TEST(MediaFileSearch, LetterCaseAndNamesWithoutExtension)
{
    QTemporaryDir dir;
    ASSERT_TRUE(testsupport::WriteBytes(dir.filePath(QStringLiteral("Clip.MKV")), "x"));
    ASSERT_TRUE(testsupport::WriteBytes(dir.filePath(QStringLiteral("notes.mp4")), "x"));
    // The lower-case mask item matches Clip.MKV, and the path returned keeps the spelling found on
    // disk. A path built from the mask would not open on a file system that tells case apart.
    EXPECT_EQ(SearchFileName(dir.filePath(QStringLiteral("Clip.srt")), QStringLiteral("*.mp4;*.mkv")),
              dir.filePath(QStringLiteral("Clip.MKV")));
    // A name without a suffix is used whole as the base: "notes" gives notes.mkv, which is
    // missing, then notes.mp4.
    EXPECT_EQ(SearchFileName(dir.filePath(QStringLiteral("notes")), QStringLiteral("*.mkv;*.mp4")),
              dir.filePath(QStringLiteral("notes.mp4")));
    // A folder named like the film is no film.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Show.mkv")));
    // A bare existence check would accept this folder, so the search has to insist on a file.
    EXPECT_EQ(SearchFileName(dir.filePath(QStringLiteral("Show.ass")), QStringLiteral("*.mkv")), QString());
}

// The new name takes its folder from the temporary path, its base from the media and its suffix
// from the working copy. Only the media's last suffix goes, so a.b.mp4 with x.ass gives a.b.ass.
// None of these paths is created, so the result rests on the strings alone.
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
    // Without a temporary folder the result is empty, not a path relative to the current folder.
    EXPECT_EQ(WorkingCopyNameFor(QString(), QStringLiteral("/f/a.mkv"), QStringLiteral("/t/x.srt")), QString());
    // The folder may come with or without its closing slash; the separator is added when it is
    // missing.
    EXPECT_EQ(WorkingCopyNameFor(QStringLiteral("/tmp/t"), QStringLiteral("/f/a.mkv"), QStringLiteral("/t/x.srt")),
              QStringLiteral("/tmp/t/a.srt"));
}

// A disc is passed around as an ordinary path whose last part is DVD_BD. The whole last part must
// match, so DVD_BD.mkv is still a film. DiscFolder gives the folder back with a closing slash,
// which DiscFolderName accepts without doubling it.
TEST(MediaFileSearch, DiscFolderNames)
{
    EXPECT_EQ(DiscFolderName(QStringLiteral("/media/disc")), QStringLiteral("/media/disc/DVD_BD"));
    EXPECT_EQ(DiscFolderName(QStringLiteral("/media/disc/")), QStringLiteral("/media/disc/DVD_BD"));
    EXPECT_TRUE(IsDiscFolderName(QStringLiteral("/media/disc/DVD_BD")));
    EXPECT_FALSE(IsDiscFolderName(QStringLiteral("/media/disc/DVD_BD.mkv")));
    EXPECT_EQ(DiscFolder(QStringLiteral("/media/disc/DVD_BD")), QStringLiteral("/media/disc/"));
}

TEST(MediaFileSearch, WhatOpeningMediaAsksFor)
{
    QTemporaryDir dir;
    // The subtitle file itself is never written here: the search needs only its name, while the
    // film beside it must exist.
    const QString sub = dir.filePath(QStringLiteral("Film.srt"));
    const QString lone = dir.filePath(QStringLiteral("Lone.srt")); // no film beside it
    const QString film = dir.filePath(QStringLiteral("Film.mkv"));
    const QString other = dir.filePath(QStringLiteral("Other.mp4"));
    ASSERT_TRUE(testsupport::WriteBytes(film, "x"));
    ASSERT_TRUE(testsupport::WriteBytes(other, "x"));
    const QString mask = QStringLiteral("*.avi;*.mkv;*.mp4");
    const QString missing = dir.filePath(QStringLiteral("gone.mp4"));

    // File is filled only for Play, and Title only for the two steps that ask the user, ChooseFile
    // and ChooseDisc. PreviewFilm leaves both empty.
    struct Case {
        QString Media;
        QString Source;
        MediaStep Step;
        QString File;
        QString Title;
    };
    // "*.*" and "DVD_BD" ask the user even though Film.mkv lies beside sub, whereas "PREVIEW"
    // takes that film first and previews only when there is none. The two ChooseFile titles tell a
    // search that failed from a choice asked for outright.
    const Case cases[] = {
        {QString(), sub, MediaStep::Play, film, QString()},
        {QString(), lone, MediaStep::ChooseFile, QString(), QStringLiteral("打开相关视频")},
        {other, lone, MediaStep::Play, other, QString()},   // a named file is played
        {missing, sub, MediaStep::Play, film, QString()},  // a missing one: the document's film
        {missing, lone, MediaStep::ChooseFile, QString(), QStringLiteral("打开相关视频")},
        {dir.path(), lone, MediaStep::ChooseFile, QString(), QStringLiteral("打开相关视频")}, // a folder is no film
        {QStringLiteral("PREVIEW"), sub, MediaStep::Play, film, QString()},
        {QStringLiteral("PREVIEW"), lone, MediaStep::PreviewFilm, QString(), QString()},
        {QStringLiteral("PREVIEW"), QString(), MediaStep::PreviewFilm, QString(), QString()},
        {QStringLiteral("*.*"), sub, MediaStep::ChooseFile, QString(), QStringLiteral("指定视频文件")},
        {QStringLiteral("DVD_BD"), sub, MediaStep::ChooseDisc, QString(), QStringLiteral("选择 DVD/BD 的路径：")},
    };
    for (const Case& c : cases) {
        const MediaChoice r = ChooseMediaFile(c.Media, c.Source, mask);
        EXPECT_EQ(int(r.Step), int(c.Step)) << c.Media.toStdString() << " / " << c.Source.toStdString();
        EXPECT_EQ(r.FileName, c.File) << c.Media.toStdString() << " / " << c.Source.toStdString();
        EXPECT_EQ(r.Title, c.Title) << c.Media.toStdString() << " / " << c.Source.toStdString();
    }
}

TEST(MediaFileSearch, WorkingCopyMovesToTheChosenFilmsName)
{
    QTemporaryDir temp;
    const QString copy = temp.filePath(QStringLiteral("x.srt"));
    const QString named = temp.filePath(QStringLiteral("Film.srt"));

    // Written: moved, an older file of that name replaced.
    ASSERT_TRUE(testsupport::WriteBytes(copy, "current"));
    // The target exists on purpose: QFile::rename refuses to overwrite a file, so a move relying
    // on it alone would fail here.
    ASSERT_TRUE(testsupport::WriteBytes(named, "older"));
    // The caller must go on with the returned name, since the old path is gone after the move.
    EXPECT_EQ(MoveWorkingCopyFor(temp.path(), QStringLiteral("/films/Film.mkv"), copy), named);
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_EQ(testsupport::ReadBytes(named), QByteArray("current"));
    // Already named so: stays.
    EXPECT_EQ(MoveWorkingCopyFor(temp.path(), QStringLiteral("/other/Film.mp4"), named), named);
    // Film.mp4 also leads to Film.srt, so source and target are one path. Clearing the target
    // before the move would destroy the only copy, which the content check would reveal.
    EXPECT_EQ(testsupport::ReadBytes(named), QByteArray("current"));
    // Not written yet: only the name changes.
    const QString unwritten = temp.filePath(QStringLiteral("y.ass"));
    EXPECT_EQ(MoveWorkingCopyFor(temp.path(), QStringLiteral("/media/disc/DVD_BD"), unwritten),
              temp.filePath(QStringLiteral("DVD_BD.ass")));
    // A name change alone must not leave an empty file behind.
    EXPECT_FALSE(QFileInfo::exists(temp.filePath(QStringLiteral("DVD_BD.ass"))));
    // No working copy or no temporary folder: nothing changes.
    EXPECT_EQ(MoveWorkingCopyFor(temp.path(), QStringLiteral("/films/Film.mkv"), QString()), QString());
    // Unlike WorkingCopyNameFor, which gives an empty string without a temporary folder, the move
    // hands back the name it was given, so the caller keeps a usable copy.
    EXPECT_EQ(MoveWorkingCopyFor(QString(), QStringLiteral("/films/Film.mkv"), named), named);
    EXPECT_TRUE(QFileInfo::exists(named));
}

// An empty message means the file can be played. A missing file, a folder and an empty name share
// one refusal; a readable file without media gets the other. Content decides, not the suffix:
// notes.mp4 holds subtitle text and is refused.
TEST(MediaFileSearch, WhyAFileCannotBePlayed)
{
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("notes.mp4"));
    ASSERT_TRUE(testsupport::WriteBytes(text, "1\r\n00:00:01,000 --> 00:00:02,000\r\nno film\r\n"));
    const QString empty = dir.filePath(QStringLiteral("empty.mkv"));
    ASSERT_TRUE(testsupport::WriteBytes(empty, ""));
    const struct {
        QString File;
        const char* Says;
    } cases[] = {
        {dir.filePath(QStringLiteral("gone.mp4")), " 不能读取，不能播放！"},
        {dir.path(), " 不能读取，不能播放！"},
        {QString(), " 不能读取，不能播放！"},
        {empty, " 不是音视频媒体文件，不能播放！"},
        {text, " 不是音视频媒体文件，不能播放！"},
    };
    for (const auto& c : cases) {
        TMediaProperties props;
        // No reading in these tests gives 7, so a stray write shows up, including the 0 that a
        // file without media would yield.
        props.MediaType = 7; // untouched on a refusal
        EXPECT_EQ(MediaRefusal(c.File, &props), QString::fromUtf8(c.Says)) << c.File.toStdString();
        EXPECT_EQ(props.MediaType, 7);
    }

    // The refusals above need no ffmpeg and have already run by now, so a skip loses only the
    // accepted case.
    QString why;
    const QString clip = testsupport::MakeMediaFile(dir.path(), QStringLiteral("clip.mp4"), testsupport::kClipInputs, &why);
    if (clip.isEmpty())
        GTEST_SKIP() << why.toStdString();
    TMediaProperties props;
    EXPECT_EQ(MediaRefusal(clip, &props), QString());
    EXPECT_EQ(props.MediaType, 2);
    // The properties argument may be left out when only the verdict matters.
    EXPECT_EQ(MediaRefusal(clip), QString());
}

} // namespace
