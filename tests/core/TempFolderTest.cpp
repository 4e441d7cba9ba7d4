// The per-instance temporary folder name and the sweep of folders left by
// instances that no longer run.
#include "core/TempFolder.h"

#include "core/ProcessRoutines.h"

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

// Counts the programs named as this program's instances while it lives.
class InstanceNames {
public:
    explicit InstanceNames(const QStringList& Names) : saved_(InstanceProgramNames())
    {
        SetInstanceProgramNames(Names);
    }
    ~InstanceNames() { SetInstanceProgramNames(saved_); }

private:
    QStringList saved_;
};

// Starts Program with Args; ends it again when the test is over.
struct Running {
    Running(const QString& Program, const QStringList& Args) { process.start(Program, Args); }
    ~Running()
    {
        process.kill();
        process.waitForFinished();
    }
    QString pid() const { return QString::number(process.processId()); }
    QProcess process;
};

TEST(TempFolderTest, SweepRemovesFoldersOfEndedInstancesOnly)
{
    QTemporaryDir base;
    // "sleep" counts as another copy of this program, "cat" is some other
    // program; both are alive during the sweep.
    const InstanceNames names({QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
                               QStringLiteral("sleep")});
    Running twin("/bin/sleep", {"30"});
    Running other("/bin/cat", {});
    ASSERT_TRUE(twin.process.waitForStarted() && other.process.waitForStarted());
    // A copy that ended: its id is taken while it runs (an ended QProcess
    // reports 0, which no check of liveness would be needed for).
    QString endedPid;
    {
        Running ended("/bin/sleep", {"30"});
        ASSERT_TRUE(ended.process.waitForStarted());
        endedPid = ended.pid();
    }
    ASSERT_NE(endedPid, "0");

    const QString live = "~Lumetra-01000000000-" + ownPid();
    const QString running = "~Lumetra-01000000000-" + twin.pid();
    const QString dead = "~Lumetra-01000000000-" + endedPid;
    const QString foreign = "~Lumetra-01000000000-" + other.pid();
    const QString damaged = "~Lumetra-01000000000-abc";
    const QString unrelated = "Lumetra-01000000000-1";
    for (const QString& name : {live, running, dead, foreign, damaged, unrelated})
        ASSERT_TRUE(testsupport::WriteBytes(base.path() + "/" + name + "/sub/undo.txt", "x"));
    // A link named like a dead folder goes, what it points at stays.
    QTemporaryDir outside;
    ASSERT_TRUE(testsupport::WriteBytes(outside.path() + "/precious.txt", "x"));
    ASSERT_TRUE(QFile::link(outside.path(), base.path() + "/~Lumetra-1-0"));

    GetTempDirName(base.path());

    QStringList left;
    ListSubFolders(base.path(), left);
    left.sort();
    QStringList kept{unrelated, live, running};
    kept.sort();
    EXPECT_EQ(left, kept);
    EXPECT_TRUE(QFileInfo::exists(base.path() + "/" + live + "/sub/undo.txt"));
    EXPECT_TRUE(QFileInfo::exists(base.path() + "/" + running + "/sub/undo.txt"));
    EXPECT_TRUE(QFileInfo::exists(outside.path() + "/precious.txt"));
}

} // namespace
