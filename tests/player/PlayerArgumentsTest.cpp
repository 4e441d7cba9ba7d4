// The player's argument list: the film always last after "--" (a name that
// looks like an option stays a file), paths absolute, the window and the
// working copy, and the settings every start hands over.
#include "player/PlayerArguments.h"

#include "player/PlayerDefaultStyle.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

TEST(PlayerArguments, StartListKeepsTheFilmAfterTheOptionEnd)
{
    PlayerStartInfo p;
    p.MediaFile = QStringLiteral("--script=evil.lua");
    p.SubtitleFile = QStringLiteral("/tmp/work/a b;c.srt");
    p.WindowId = 4242;
    p.Paused = true;
    p.ExtraArguments = {QStringLiteral("--vo=null")};
    const QStringList a = MpvArguments(p, QStringLiteral("/tmp/work/mpv-ipc-1.sock"));
    ASSERT_GE(a.size(), 4);
    EXPECT_EQ(a.first(), QStringLiteral("--no-config"));
    EXPECT_TRUE(a.contains(QStringLiteral("--input-ipc-server=/tmp/work/mpv-ipc-1.sock")));
    EXPECT_TRUE(a.contains(QStringLiteral("--wid=4242")));
    EXPECT_TRUE(a.contains(QStringLiteral("--pause")));
    // The working copy is added once the film is open, never named here.
    for (const QString& x : a)
        EXPECT_FALSE(x.contains(QLatin1String("a b;c.srt"))) << x.toStdString();
    EXPECT_LT(a.indexOf(QStringLiteral("--vo=null")), a.indexOf(QStringLiteral("--")));
    EXPECT_EQ(a.at(a.size() - 2), QStringLiteral("--"));
    EXPECT_EQ(a.last(), QDir::current().absoluteFilePath(QStringLiteral("--script=evil.lua")));
    EXPECT_EQ(a.count(QStringLiteral("--")), 1);
}

TEST(PlayerArguments, WithoutWindowOrSubtitleNeitherIsNamed)
{
    PlayerStartInfo p;
    p.MediaFile = QStringLiteral("/films/a.mkv");
    const QStringList a = MpvArguments(p, QStringLiteral("/s"));
    for (const QString& x : a) {
        EXPECT_FALSE(x.startsWith(QLatin1String("--wid"))) << x.toStdString();
        EXPECT_FALSE(x.startsWith(QLatin1String("--sub-file"))) << x.toStdString();
        EXPECT_NE(x, QStringLiteral("--pause"));
    }
    EXPECT_EQ(a.last(), QStringLiteral("/films/a.mkv"));
}

// With the film's own subtitles off no track is chosen at the start (mpv
// would fall back to the film's default track when the working copy cannot
// be read); the player adds the working copy once the film is open, in
// every case.
TEST(PlayerArguments, TheFilmsOwnSubtitlesStayOffWhenAskedFor)
{
    const struct {
        bool Off;
        const char* Subtitle;
        bool SidNo;
    } cases[] = {{false, "/w/a.srt", false}, {true, "/w/a.srt", true}, {true, "", true}, {false, "", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Subtitle) + (c.Off ? " off" : " on"));
        PlayerStartInfo p;
        p.MediaFile = QStringLiteral("/films/a.mkv");
        p.SubtitleFile = QString::fromLatin1(c.Subtitle);
        p.FilmSubtitlesOff = c.Off;
        const QStringList a = MpvArguments(p, QStringLiteral("/s"));
        EXPECT_EQ(a.contains(QStringLiteral("--sid=no")), c.SidNo);
        for (const QString& x : a)
            EXPECT_FALSE(x.contains(QLatin1String("a.srt"))) << x.toStdString();
        EXPECT_LT(a.indexOf(QStringLiteral("--sid=no")), a.indexOf(QStringLiteral("--")));
    }
}

TEST(PlayerArguments, SettingsCarryTheDefaultStyleAndTheOutput)
{
    TPlayerSettings s;
    s.DefaultStyle.FontName = QStringLiteral("Noto Sans CJK SC");
    QStringList a = PlayerSettingsArguments(s);
    EXPECT_TRUE(a.contains(QStringLiteral("--sub-visibility=yes")));
    EXPECT_TRUE(a.contains(QStringLiteral("--sub-auto=no")));
    EXPECT_TRUE(a.contains(QStringLiteral("--sub-font=Noto Sans CJK SC")));
    EXPECT_FALSE(a.contains(QStringLiteral("--vo=x11")));
    for (const QString& o : MpvSubtitleOptions(s.DefaultStyle))
        EXPECT_TRUE(a.contains(o)) << o.toStdString();
    s.Embedded = true;
    a = PlayerSettingsArguments(s);
    EXPECT_TRUE(a.contains(QStringLiteral("--vo=x11")));
    // The video window's mouse and keys stay with the editor.
    EXPECT_TRUE(a.contains(QStringLiteral("--input-cursor=no")));
    EXPECT_TRUE(a.contains(QStringLiteral("--input-vo-keyboard=no")));
}

} // namespace
