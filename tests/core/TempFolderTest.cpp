// The per-instance temporary folder name and the sweep of folders left by
// instances that no longer run.
#include "core/TempFolder.h"

#include "common/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString ownPid()
{
    return QString::number(QCoreApplication::applicationPid());
}

TEST(TempFolderTest, NameCarriesStartTimeAndProcessId)
{
    QTemporaryDir base;
    const QDateTime now(QDate(2025, 6, 3), QTime(7, 8, 9, 45));
    EXPECT_EQ(GetTempDirName(base.path(), now),
              base.path() + "/~Lumetra-03070809045-" + ownPid() + "/");
    EXPECT_EQ(GetTempDirName(base.path() + "/", now),
              base.path() + "/~Lumetra-03070809045-" + ownPid() + "/");
    EXPECT_FALSE(QFileInfo::exists(GetTempDirName(base.path(), now))); // not created
}

TEST(TempFolderTest, SweepRemovesFoldersOfEndedInstancesOnly)
{
    QTemporaryDir base;
    QProcess ended;
    ended.start("/bin/true", {});
    ASSERT_TRUE(ended.waitForFinished());
    QProcess other; // alive, but not this program
    other.start("/bin/sleep", {"5"});
    ASSERT_TRUE(other.waitForStarted());

    const QString live = "~Lumetra-01000000000-" + ownPid();
    const QString dead = "~Lumetra-01000000000-" + QString::number(ended.processId());
    const QString foreign = "~Lumetra-01000000000-" + QString::number(other.processId());
    const QString damaged = "~Lumetra-01000000000-abc";
    const QString unrelated = "Lumetra-01000000000-1";
    for (const QString& name : {live, dead, foreign, damaged, unrelated})
        ASSERT_TRUE(testsupport::WriteBytes(base.path() + "/" + name + "/sub/undo.txt", "x"));
    // A link named like a dead folder goes, what it points at stays.
    QTemporaryDir outside;
    ASSERT_TRUE(testsupport::WriteBytes(outside.path() + "/precious.txt", "x"));
    ASSERT_TRUE(QFile::link(outside.path(), base.path() + "/~Lumetra-1-0"));

    GetTempDirName(base.path());
    other.kill();
    other.waitForFinished();

    QStringList left;
    ListSubFolders(base.path(), left);
    left.sort();
    EXPECT_EQ(left, (QStringList{unrelated, live}));
    EXPECT_TRUE(QFileInfo::exists(base.path() + "/" + live + "/sub/undo.txt"));
    EXPECT_TRUE(QFileInfo::exists(outside.path() + "/precious.txt"));
}

} // namespace
