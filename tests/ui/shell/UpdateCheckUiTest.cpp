// The update check over HTTP against a server of the test on 127.0.0.1: the
// same version, a newer one (opened or not), malformed lines refused, the
// fallback after a primary that is down, the mirror prefix, the date renewed
// only after an answer, and closing while the server keeps silent.
#include "ui/shell/UpdateCheckUi.h"

#include "common/MainFormSupport.h"
#include "common/TestSupport.h"
#include "common/TestText.h"
#include "core/FileRoutines.h"
#include "core/MsgBox.h"
#include "core/RegistryRoutines.h"
#include "platform/Registry.h"
#include "editor/ActionTable.h"
#include "editor/Editor.h"
#include "shell/Composition.h"
#include "shell/Settings.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QNetworkProxy>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A small HTTP server: each path answers with a status and a body, or not
// at all ("hang"); every requested path is recorded.
class LocalServer : public QObject {
public:
    // An aggregate, so a test can write {200, body} or {200, "", true}; a bare {} means status 200
    // with an empty body.
    struct Answer {
        int Status = 200;
        QByteArray Body;
        bool Hang = false;
    };
    LocalServer()
    {
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                // The sockets live as long as this object, so a pointer used as a key in buffers_
                // cannot come back for a later connection.
                s->setParent(this);
                connect(s, &QTcpSocket::readyRead, s, [this, s] { Serve(s); });
            }
        });
        // No port is given, so the system picks a free one; Url reads it back from the server,
        // which is why addresses are built at run time.
        server_.listen(QHostAddress::LocalHost);
    }
    QString Url(const char* Path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(QLatin1String(Path));
    }
    // Keyed by the exact path of the request line, leading slash included; a path without an entry
    // gets a 404.
    QHash<QByteArray, Answer> Answers;
    QList<QByteArray> Requested;

private:
    // A request may arrive in pieces, each with its own readyRead, so the bytes are gathered per
    // socket and nothing is answered before the blank line that ends the headers.
    void Serve(QTcpSocket* S)
    {
        QByteArray& buffer = buffers_[S];
        buffer += S->readAll();
        if (!buffer.contains("\r\n\r\n"))
            return;
        // "GET /main/version.txt HTTP/1.1" split at the spaces gives "/main/version.txt" as its
        // second part.
        const QByteArray path = buffer.split(' ').value(1);
        // Recorded before the answer is looked up, so requests that end in a 404 or in silence are
        // counted too.
        Requested.append(path);
        if (!Answers.contains(path)) {
            Reply(S, 404, "not found");
            return;
        }
        const Answer a = Answers.value(path);
        // With Hang the connection stays open and no byte is sent, so the client sees neither an
        // answer nor an error.
        if (!a.Hang)
            Reply(S, a.Status, a.Body);
    }
    static void Reply(QTcpSocket* S, int Status, const QByteArray& Body)
    {
        S->write("HTTP/1.1 " + QByteArray::number(Status) + " X\r\nContent-Type: text/plain\r\nContent-Length: " +
                 QByteArray::number(Body.size()) + "\r\nConnection: close\r\n\r\n" + Body);
        // Closes only after the bytes still waiting have been written, so the client gets the
        // whole body.
        S->disconnectFromHost();
    }
    QTcpServer server_;
    QHash<QTcpSocket*, QByteArray> buffers_;
};

// The real network, with the mirror choice, the reports and the browser
// scripted.
class ScriptedServices : public NetworkUpdateServices {
public:
    ScriptedServices()
        : NetworkUpdateServices(nullptr)
    {
    }
    struct Shown {
        QString Caption;
        int Flags;
        QString Text;
    };
    std::function<void(SelProxyChoice&)> Choose = [](SelProxyChoice&) {};
    // What Report returns as the pressed button. The default accepts an offered version, so a test
    // that leaves it alone also sees the download address opened.
    int Answer = IDOK;
    std::vector<Shown> Reports;
    QStringList Opened;
    int Notices = 0;

    // The choice is confirmed each time; a cancelled one is covered by UpdateCheckWindowTest with
    // the real dialog.
    bool SelectProxy(SelProxyChoice& Choice) override
    {
        Choose(Choice);
        return true;
    }
    int Report(const QString& Caption, int Flags, const QString& Text) override
    {
        Reports.push_back({Caption, Flags, Text});
        return Answer;
    }
    void OpenUrl(const QString& Url) override { Opened.append(Url); }
    void ShowWaitNotice(const QString&) override { ++Notices; }
};

class UpdateCheckUiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Keeps a proxy configured on the machine from catching the requests to 127.0.0.1.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        Registry reg;
        reg.DeleteKey(kSelProxyKey);
        ASSERT_TRUE(reg.OpenKey(kUpdateCheckKey, true));
        reg.WriteString(U("PrimaryURL"), server.Url("/main/version.txt"));
        reg.WriteString(U("FallbackURL"), server.Url("/cdn/version.txt"));
        reg.WriteString(U("DownloadURL"), server.Url("/releases/"));
        ASSERT_TRUE(reg.OpenKey(kSettingsKey, true));
        // Day 5 lies far in the past, so a stored 5 after a check means that nothing was renewed,
        // and today's number means that it was.
        reg.WriteInteger(U("CheckUpdateDate"), 5);
        // The editor is a member and was composed before SetUp ran, so its copy in memory has to
        // be set besides the stored value.
        ed.Settings.CheckUpdateDate = 5;
        // No mirror unless a test chooses one.
        services.Choose = [](SelProxyChoice& C) { C.UseProxy = false; };
        // The record bound to this check, as the session's registration does.
        ed.Actions.Bind(ActionId::Action_CheckUpdate, [this] { check.Action_CheckUpdateExecute(); },
                        [this](Action& A) { check.Action_CheckUpdateUpdate(A); });
    }
    void TearDown() override
    {
        Registry reg;
        reg.DeleteKey(kUpdateCheckKey);
        reg.DeleteKey(kSelProxyKey);
    }
    // Runs the command and waits until the check has ended.
    void Run()
    {
        // The spy must exist before the command runs, or an early Finished would be missed. A
        // failing ASSERT in here leaves only Run; the calling test goes on.
        QSignalSpy finished(&check, &UpdateCheck::Finished);
        ASSERT_TRUE(ed.Actions.Execute(U("Action_CheckUpdate")));
        // A check that ended inside Execute has already sent its signal, and waiting for another
        // one would use up the ten seconds and fail.
        if (check.ChkVerRuning() != 0) {
            ASSERT_TRUE(finished.wait(10000));
        }
        EXPECT_EQ(check.ChkVerRuning(), 0);
    }
    // Reads the registry and not ed.Settings, so it shows what a later start would find.
    int StoredDate() const { return RegReadInt(kSettingsKey, U("CheckUpdateDate"), 0); }

    LocalServer server;
    ComposedEditor ed;
    ScriptedServices services;
    // Built from ed and services, so it must stay declared after them; it is then also destroyed
    // before them.
    UpdateCheck check{ed, services};
};

TEST_F(UpdateCheckUiTest, TheSameVersionIsReportedAndTheDateRenewed)
{
    const QString current = GetBuildInfo().Version;
    // The second line must not disturb the comparison: only the version before the line break
    // counts.
    server.Answers["/main/version.txt"] = {200, current.toLatin1() + "\r\nrelease notes\r\n"};
    Run();
    ASSERT_EQ(services.Reports.size(), 1u);
    EXPECT_EQ(services.Reports[0].Caption, U("检查更新"));
    EXPECT_EQ(services.Reports[0].Flags, MB_OK | MB_ICONINFORMATION);
    EXPECT_EQ(services.Reports[0].Text, U("当前 Lumetra 是最新版本：") + current);
    EXPECT_TRUE(services.Opened.isEmpty());
    // Comparing the whole list also proves that the fallback was not asked and the primary was
    // asked only once.
    EXPECT_EQ(server.Requested, QList<QByteArray>{"/main/version.txt"});
    EXPECT_EQ(StoredDate(), TodayDayNumber());
    EXPECT_EQ(ed.Settings.CheckUpdateDate, TodayDayNumber());
}

TEST_F(UpdateCheckUiTest, AnotherVersionIsOfferedAndOpenedOnlyOnOk)
{
    const QString current = GetBuildInfo().Version;
    // A lower version counts as another one as well.
    for (const char* version : {"9.9.2030.101", "1.0.0.1"}) {
        // Cancel comes first on purpose of the date check below: that pass starts from day 5, so
        // it shows that a declined offer renews the date as well.
        for (int answer : {IDCANCEL, IDOK}) {
            SCOPED_TRACE(std::string(version) + (answer == IDOK ? " OK" : " Cancel"));
            services.Reports.clear();
            services.Opened.clear();
            services.Answer = answer;
            server.Answers["/main/version.txt"] = {200, QByteArray(version) + "\n"};
            Run();
            ASSERT_EQ(services.Reports.size(), 1u);
            EXPECT_EQ(services.Reports[0].Flags, MB_OKCANCEL | MB_ICONINFORMATION);
            EXPECT_EQ(services.Reports[0].Text,
                      U("有 Lumetra 新版本：") + U(version) + U("（当前版本：") + current +
                          U("）\r\n\n按 “确定” 将打开默认浏览器下载 64 位版本 Lumetra 软件压缩包"));
            if (answer == IDOK) {
                // For 9.9.2030.101 the address ends in
                // /releases/9.9.2030.101/Lumetra9.9.2030.101.x64.zip, with the version both as
                // folder and in the file name.
                EXPECT_EQ(services.Opened, QStringList{server.Url("/releases/") + U(version) + U("/Lumetra") +
                                                       U(version) + U(".x64.zip")});
            } else {
                EXPECT_TRUE(services.Opened.isEmpty());
            }
            EXPECT_EQ(StoredDate(), TodayDayNumber());
        }
    }
}

TEST_F(UpdateCheckUiTest, FailedAndMalformedAnswersFallBackAndRenewNothing)
{
    struct Case {
        const char* name;
        LocalServer::Answer primary;
        // The primary address then points at a closed port and the primary answer above is
        // ignored; this is a failed connection, unlike a 404, which is an answer.
        bool primaryDown;
        LocalServer::Answer fallback;
        bool answered; // the fallback's version reached the user
    };
    // The 404 and 500 rows carry a well-formed version in the body, so only the status can be the
    // reason to refuse it. In the rows with a refused text both servers answer 200, so there the
    // content decides.
    const Case cases[] = {
        {"primary down, fallback answers", {}, true, {200, "9.9.2030.101\r\n"}, true},
        {"primary 404, fallback answers", {404, "9.9.2030.101"}, false, {200, "9.9.2030.101"}, true},
        {"a command after the version is refused",
         {200, "9.9.2030.101; rm -rf ~\n"}, false, {200, "9.9.2030.101/../../x\n"}, false},
        {"a web page is refused", {200, "<html><body>portal</body></html>"}, false, {200, ""}, false},
        {"an oversized answer is refused", {200, QByteArray(200000, '9')}, false, {500, "9.9.2030.101"}, false},
        {"nothing answers", {}, true, {404, ""}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services.Reports.clear();
        services.Opened.clear();
        server.Requested.clear();
        // The server is shared by all rows; an answer left from the row before could satisfy a
        // request that should fail.
        server.Answers.clear();
        if (!c.primaryDown)
            server.Answers["/main/version.txt"] = c.primary;
        server.Answers["/cdn/version.txt"] = c.fallback;
        Registry reg;
        ASSERT_TRUE(reg.OpenKey(kUpdateCheckKey, true));
        // A port where nobody listens.
        QTcpServer closed;
        // Listening for a moment yields a port number that was free; once closed, a connection to
        // it is refused.
        closed.listen(QHostAddress::LocalHost);
        const QString down = QStringLiteral("http://127.0.0.1:%1/main/version.txt").arg(closed.serverPort());
        closed.close();
        reg.WriteString(U("PrimaryURL"), c.primaryDown ? down : server.Url("/main/version.txt"));
        ASSERT_TRUE(reg.OpenKey(kSettingsKey, true));
        // Rows that were answered renew the date, so each row has to start from 5 again.
        reg.WriteInteger(U("CheckUpdateDate"), 5);

        Run();
        EXPECT_TRUE(server.Requested.contains("/cdn/version.txt"));
        // One report for the whole check: a failing primary is passed over silently and the user
        // hears only the final result.
        ASSERT_EQ(services.Reports.size(), 1u);
        if (c.answered) {
            EXPECT_EQ(services.Reports[0].Flags, MB_OKCANCEL | MB_ICONINFORMATION);
            EXPECT_EQ(StoredDate(), TodayDayNumber());
        } else {
            EXPECT_EQ(services.Reports[0].Flags, MB_OK | MB_ICONERROR);
            EXPECT_EQ(services.Reports[0].Text, U("不能连接 Lumetra 更新网站，请检查网络连接或稍候再试。"));
            EXPECT_TRUE(services.Opened.isEmpty());
            EXPECT_EQ(StoredDate(), 5);
        }
    }
}

TEST_F(UpdateCheckUiTest, TheMirrorPrefixGoesBeforeThePrimaryAndTheDownload)
{
    const QString mirror = server.Url("/mirror/");
    services.Choose = [mirror](SelProxyChoice& C) {
        C.UseProxy = true;
        C.ProxyURL = mirror;
        C.ProxyURLIndex = -1;
    };
    const QByteArray proxied = "/mirror/" + server.Url("/main/version.txt").toLatin1();
    server.Answers[proxied] = {200, "9.9.2030.101\n"};
    Run();
    // The direct address must not be asked as well once the mirror has answered.
    EXPECT_EQ(server.Requested, QList<QByteArray>{proxied});
    EXPECT_EQ(services.Opened,
              QStringList{mirror + server.Url("/releases/") + U("9.9.2030.101/Lumetra9.9.2030.101.x64.zip")});
    // The choice is kept for the next check.
    EXPECT_EQ(RegReadStr(kSelProxyKey, U("ProxyURL"), QString()), mirror);
    EXPECT_TRUE(RegReadBool(kSelProxyKey, U("UseProxy"), false));
}

TEST_F(UpdateCheckUiTest, ClosingWhileTheServerIsSilentEndsTheCheckWithoutAReport)
{
    server.Answers["/main/version.txt"] = {200, "", true};
    // Not through Run, which would wait for an end that the silent server never brings about.
    ASSERT_TRUE(ed.Actions.Execute(U("Action_CheckUpdate")));
    // The server runs in this same thread and can take the request only while events are
    // processed; the loop gives up after at most about a second.
    for (int i = 0; i < 50 && server.Requested.isEmpty(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(check.ChkVerRuning(), 1);
    // While it runs the command is disabled and says so.
    ed.Actions.Update(U("Action_CheckUpdate"));
    const Action* a = ed.Actions.Find(U("Action_CheckUpdate"));
    EXPECT_FALSE(a->Enabled);
    EXPECT_EQ(a->Caption, U("正在检查更新..."));

    QElapsedTimer t;
    t.start();
    // No answer will come, so this can return in time only if the check gives up its pending
    // request.
    check.WaitForEnd();
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_EQ(check.ChkVerRuning(), 0);
    EXPECT_TRUE(services.Reports.empty());
    // Closing must not be taken for a failed primary, which would start a second request to the
    // fallback.
    EXPECT_FALSE(server.Requested.contains("/cdn/version.txt"));
    EXPECT_EQ(StoredDate(), 5);
    ed.Actions.Update(U("Action_CheckUpdate"));
    EXPECT_TRUE(a->Enabled);
}

// The command as the window runs it, its dialogs and message boxes real
// (only their answers scripted): with no address to ask it says so before
// anything else; Escape in the mirror choice ends the check unstarted.
TEST(UpdateCheckWindowTest, NoAddressIsSaidSoAndEscapeCancels)
{
    OutsideWorld world = testsupport::TestWorld();
    world.Network = true;
    auto w = testsupport::StartMainForm({QStringLiteral("lumetra")}, world);
    QAction* command = w->action(U("Action_CheckUpdate"));
    ASSERT_NE(command, nullptr);
    // Escape to whatever dialog the command shows.
    int choicesShown = 0;
    // Queued before the command is triggered, because a modal dialog blocks the trigger call; the
    // timer then fires inside the dialog's own event loop. With no modal widget open it does
    // nothing and the count stays as it was.
    const auto escapeTheChoice = [&choicesShown] {
        QTimer::singleShot(0, [&choicesShown] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                ++choicesShown;
                QTest::keyClick(modal, Qt::Key_Escape);
            }
        });
    };

    {
        testsupport::ScriptedMsgBox boxes;
        escapeTheChoice();
        command->trigger();
        // Lets the queued Escape run, so a count of 0 means that it found no dialog.
        testsupport::Settle();
        EXPECT_EQ(choicesShown, 0);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].caption, U("检查更新"));
        EXPECT_TRUE(boxes.shown()[0].text.startsWith(U("没有设置更新网址"))) << boxes.shown()[0].text.toStdString();
        EXPECT_FALSE(boxes.shown()[0].text.contains(U("网络"))) << "the network is not to blame";
    }

    LocalServer server;
    server.Answers["/main/version.txt"] = {200, "9.9.2030.101\n"};
    Registry reg;
    ASSERT_TRUE(reg.OpenKey(kUpdateCheckKey, true));
    // Written while the window is already open: the command has to read its addresses when it
    // runs. The primary alone is enough to reach the mirror choice.
    reg.WriteString(U("PrimaryURL"), server.Url("/main/version.txt"));
    {
        testsupport::ScriptedMsgBox boxes;
        escapeTheChoice();
        command->trigger();
        w->IdlePass();
        EXPECT_EQ(choicesShown, 1);
        EXPECT_TRUE(command->isEnabled()) << "no check runs after Escape";
        // Gives a check started by mistake time to reach the server or show its box before both
        // are found empty.
        testsupport::Settle();
        EXPECT_TRUE(server.Requested.isEmpty());
        EXPECT_TRUE(boxes.shown().empty());
    }
    reg.DeleteKey(kUpdateCheckKey);
}

} // namespace
