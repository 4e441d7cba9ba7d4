// The update check's rules without a network: which first lines are
// versions, how the first line is read, the download address, the mirror
// choice and the addresses kept in the settings, and the due rule.
#include "shell/UpdateCheck.h"

#include "common/TestSupport.h"
#include "common/TestText.h"
#include "core/EventDepth.h"
#include "core/FileRoutines.h"
#include "core/RegistryRoutines.h"
#include "platform/Registry.h"
#include "editor/Editor.h"
#include "shell/Composition.h"
#include "shell/Settings.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

// Checks the rules of the update check through its plain functions, then drives a whole
// UpdateCheck against a composed editor. A body's first line is read, judged as a version and
// built into a download address, while the addresses, the mirror choice and the date of the last
// check live in the registry. Because the tests share those registry keys, the ones that write
// addresses or a mirror choice clear them again. The last two tests replace the services behind
// the check, so the reply is missing or comes exactly when the test calls for it.
void ClearKey(const QString& Key)
{
    Registry reg;
    reg.DeleteKey(Key);
}

TEST(UpdateCheckRules, OnlyFourNumbersJoinedByDotsAreAVersion)
{
    struct Case {
        const char* line;
        bool version;
    };
    // The limit of a part lies between 65535 and 65536, the most sixteen bits hold. The bad rows
    // keep close to a good line, so a check that trims, skips an empty part or accepts a sign
    // would fail here.
    const Case cases[] = {
        {"9.1.2025.612", true},
        {"0.0.0.0", true},
        {"65535.1.1.1", true},
        {"65536.1.1.1", false},      // more than a version part holds
        {"9.1.2025", false},         // three parts
        {"9.1.2025.612.1", false},   // five parts
        {"9.1.2025.612 ", false},    // a stray blank counts
        {" 9.1.2025.612", false},
        {"9.1..612", false},
        {"9.1.2025.61a", false},
        {"9.1.2025.+12", false},
        {"9.1.2025.١٢", false},      // digits of another script
        {"9.1.2025.612/../../x", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsVersionLine(U(c.line)), c.version) << c.line;
}

TEST(UpdateCheckRules, TheFirstLineIsReadByItsByteOrderMark)
{
    struct Case {
        QByteArray body;
        const char* line;
    };
    // The two-byte rows give QByteArray a length because their zero bytes would end a plain C
    // string: 2 mark bytes and 5 characters of 2 bytes make 12, and 2 plus 3 characters make 8.
    // The literals are split so that a digit is not read as part of the escape before it.
    const Case cases[] = {
        {"9.1.2025.612\r\nnotes", "9.1.2025.612"},
        {"9.1.2025.612\nnotes", "9.1.2025.612"},
        {"9.1.2025.612", "9.1.2025.612"},
        {"\xEF\xBB\xBF" "9.1.2025.612\r\n", "9.1.2025.612"},
        {QByteArray("\xFF\xFE" "9\0.\0" "1\0\r\0\n\0", 12), "9.1"},
        {QByteArray("\xFE\xFF\0" "9\0.\0" "1", 8), "9.1"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FirstLineOf(c.body), U(c.line)) << c.line;
}

TEST(UpdateCheckRules, TheDownloadAddressIsBuiltOnlyFromAVersion)
{
    UpdateAddresses a;
    a.DownloadBase = U("https://example.org/releases/");
    EXPECT_EQ(UpdateDownloadURL(a, QString(), U("9.2.2026.101"), false),
              U("https://example.org/releases/9.2.2026.101/Lumetra9.2.2026.101.x64.zip"));
    // The mirror goes in front of the whole address, scheme included, and with the last argument
    // true the name ends in .exe instead of .zip.
    EXPECT_EQ(UpdateDownloadURL(a, U("https://mirror.example/"), U("9.2.2026.101"), true),
              U("https://mirror.example/https://example.org/releases/9.2.2026.101/Lumetra9.2.2026.101.x64.exe"));
    // The version goes into both the folder and the file name, so anything that is not a version,
    // such as a web page sent as the answer, gives an empty address.
    EXPECT_TRUE(UpdateDownloadURL(a, QString(), U("9.2/../../evil"), false).isEmpty());
    EXPECT_TRUE(UpdateDownloadURL(a, QString(), U("<html>"), false).isEmpty());
}

TEST(UpdateCheckRules, AddressesAndTheMirrorChoiceComeFromTheSettings)
{
    // Values left in the registry would break the checks for empty addresses below.
    ClearKey(kUpdateCheckKey);
    ClearKey(kSelProxyKey);
    // Nothing is asked of an address nobody set.
    EXPECT_TRUE(ReadUpdateAddresses().Primary.isEmpty());
    EXPECT_TRUE(ReadUpdateAddresses().DownloadBase.isEmpty());
    {
        Registry reg;
        ASSERT_TRUE(reg.OpenKey(kUpdateCheckKey, true));
        reg.WriteString(U("PrimaryURL"), U("http://127.0.0.1:1/v.txt"));
        // One mirror stands on each line: the empty line is dropped and the blanks around the
        // second address are trimmed, so two remain.
        reg.WriteString(U("ProxyURLList"), U("https://m1.example/\n\n https://m2.example/ \n"));
    }
    const UpdateAddresses a = ReadUpdateAddresses();
    EXPECT_EQ(a.Primary, U("http://127.0.0.1:1/v.txt"));
    // Nothing was written for the fallback, so its built-in address stands.
    EXPECT_EQ(a.Fallback, DefaultUpdateAddresses().Fallback);
    EXPECT_EQ(a.Mirrors, (QStringList{U("https://m1.example/"), U("https://m2.example/")}));

    // First run: the box is ticked and the first mirror shown.
    SelProxyChoice c = LoadSelProxyChoice(a.Mirrors);
    EXPECT_TRUE(c.UseProxy);
    EXPECT_EQ(c.ProxyURLIndex, 0);
    EXPECT_EQ(c.ProxyURL, U("https://m1.example/"));
    // A typed prefix and the unticked box are found again.
    c.UseProxy = false;
    // An index of -1 marks a prefix that is not one of the listed mirrors; the text then carries
    // the choice.
    c.ProxyURLIndex = -1;
    c.ProxyURL = U("https://typed.example/");
    SaveSelProxyChoice(c);
    const SelProxyChoice again = LoadSelProxyChoice(a.Mirrors);
    EXPECT_FALSE(again.UseProxy);
    EXPECT_EQ(again.ProxyURLIndex, -1);
    EXPECT_EQ(again.ProxyURL, U("https://typed.example/"));
    ClearKey(kUpdateCheckKey);
    ClearKey(kSelProxyKey);
}

TEST(UpdateCheckRules, TheCheckIsDueWhenMoreDaysThanTheSettingHavePassed)
{
    ProgramSettings s;
    s.CheckUpdateDays = 7;
    s.CheckUpdateDate = 0;
    EXPECT_TRUE(UpdateCheckDue(s, TodayDayNumber())); // never checked
    // The new date goes into the settings object and into the registry, and both are read back.
    RenewCheckUpdateDate(s, 1000);
    EXPECT_EQ(s.CheckUpdateDate, 1000);
    EXPECT_EQ(RegReadInt(kSettingsKey, U("CheckUpdateDate"), 0), 1000);
    // With 7 days set, 1007 - 1000 = 7 is not yet more than the setting, while 1008 gives 8 and is
    // due.
    EXPECT_FALSE(UpdateCheckDue(s, 1007));
    EXPECT_TRUE(UpdateCheckDue(s, 1008));
    // The switch wins over the date: 4000 days have passed and still no check is due.
    s.AutoChkUpdate = false;
    EXPECT_FALSE(UpdateCheckDue(s, 5000));
}

TEST(UpdateCheckRules, WithoutANetworkTheCheckEndsAtOnceAndTheDateStays)
{
    ComposedEditor ed;
    UpdateCheckServices none;
    UpdateCheck check(ed, none);
    // The date is set in memory and in the registry, so a renewal in either place would show.
    ed.Settings.CheckUpdateDate = 3;
    Registry reg;
    ASSERT_TRUE(reg.OpenKey(kSettingsKey, true));
    reg.WriteInteger(U("CheckUpdateDate"), 3);
    check.Action_CheckUpdateExecute();
    EXPECT_EQ(check.ChkVerRuning(), 0);
    EXPECT_EQ(ed.Settings.CheckUpdateDate, 3);
    EXPECT_EQ(RegReadInt(kSettingsKey, U("CheckUpdateDate"), 0), 3);
    Action a;
    check.Action_CheckUpdateUpdate(a);
    EXPECT_TRUE(a.Enabled);
    EXPECT_EQ(a.Caption, U("检查更新(&U)"));
}

// The answer comes when it comes: one that a long command's progress step
// lets in is told after the command, not in a box over its work.
TEST(UpdateCheckRules, AnAnswerThatComesDuringACommandIsToldAfterIt)
{
    struct Answering : UpdateCheckServices {
        FetchDone done;
        QStringList reports;
        // The callback is kept and not called, so the test decides when the answer arrives.
        void Fetch(const QString&, FetchDone Done) override { done = std::move(Done); }
        int Report(const QString&, int, const QString& Text) override
        {
            reports << Text;
            return 2;
        }
    };
    ClearKey(kUpdateCheckKey);
    {
        Registry reg;
        ASSERT_TRUE(reg.OpenKey(kUpdateCheckKey, true));
        reg.WriteString(U("PrimaryURL"), U("http://127.0.0.1:1/v.txt"));
    }
    for (const bool duringACommand : {false, true}) {
        SCOPED_TRACE(duringACommand ? "during a command" : "at rest");
        ComposedEditor ed;
        Answering services;
        UpdateCheck check(ed, services);
        check.Action_CheckUpdateExecute();
        ASSERT_TRUE(services.done);
        // The answer is the running program's own version, which leads to the single report that
        // it is the latest.
        const auto answer = [&] { services.done(true, GetBuildInfo().Version.toUtf8()); };
        if (duringACommand) {
            // Run makes the lambda a command, and HandlingEvents marks an event turn inside it, as
            // when a progress step lets events in.
            ed.Actions.Run([&] {
                const HandlingEvents turn;
                answer();
                EXPECT_TRUE(services.reports.isEmpty());
            });
        } else {
            answer();
        }
        // A report held back during the command comes out here; the exact list below shows it was
        // neither lost nor told twice.
        QCoreApplication::processEvents();
        EXPECT_EQ(services.reports, QStringList{U("当前 Lumetra 是最新版本：") + GetBuildInfo().Version});
        EXPECT_EQ(check.ChkVerRuning(), 0);
    }
    ClearKey(kUpdateCheckKey);
    ClearKey(kSelProxyKey);
}

} // namespace
