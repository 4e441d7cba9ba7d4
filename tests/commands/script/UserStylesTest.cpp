// The user style library in the store, the ".style" file bytes, and reading
// such a file back against a library.
#include "core/MsgBox.h"
#include "platform/Registry.h"
#include "player/PlayerDefaultStyle.h"
#include "script/FontNameTable.h"
#include "script/Style.h"
#include "editor/Editor.h"
#include "shell/Composition.h"
#include "commands/script/UserStyles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "common/TestSupport.h"

namespace {

// Saves style lists into a registry store, turns them into the bytes of a style file, and merges
// such bytes back into a library, checking order, names and counts. The fixture points the store
// into a temporary folder of its own, so one test's library is not seen by the next. styleLine
// makes rows that differ in name and font size alone. The last test runs the import command itself
// with scripted answers.
QString styleLine(const QString& Name, int FontSize)
{
    TStyle s = BuiltInDefaultStyle();
    s.Name = Name;
    s.FontName = QStringLiteral("Arial");
    s.FontSize = FontSize;
    s.PlayResX = 640;
    s.PlayResY = 480;
    return StyleToStr(s, 0);
}

class UserStylesTest : public ::testing::Test {
protected:
    QTemporaryDir config;
    // Takes the folder's path while it is constructed, so it has to stay declared after config.
    RegistryFolderScope store{config.path()};
};

TEST_F(UserStylesTest, LibrarySortsOnSaveAndReadsBackUpToTheFirstGap)
{
    QStringList lib{styleLine("C", 20), styleLine("b", 21), styleLine("A", 22)};
    ASSERT_TRUE(SaveUserStyles(lib));
    // Saving sorts the caller's list itself, ignoring case: by plain character codes b would come
    // after C. The load below is therefore compared with the sorted list.
    EXPECT_EQ(UserStyleNames(lib), (QStringList{"A", "b", "C"}));
    EXPECT_EQ(LoadUserStyles(), lib);

    // A shorter library leaves no old value behind.
    QStringList shorter{styleLine("Z", 30)};
    ASSERT_TRUE(SaveUserStyles(shorter));
    EXPECT_EQ(LoadUserStyles(), shorter);
    Registry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly(QString::fromLatin1(UserStylesKey)));
    // The raw value names are read because LoadUserStyles stops at a gap, so a leftover Style2
    // behind a missing Style1 would not show there.
    EXPECT_EQ(reg.GetValueNames(), QStringList{"Style0"});

    // A gap ends the library.
    Registry w;
    ASSERT_TRUE(w.OpenKey(QString::fromLatin1(UserStylesKey), true));
    ASSERT_TRUE(w.WriteString("Style2", styleLine("Late", 10)));
    EXPECT_EQ(LoadUserStyles().size(), 1);
}

TEST_F(UserStylesTest, ExportBytesHaveBomHeaderDefaultLineAndLibrary)
{
    const QStringList lib{styleLine("A", 22), styleLine("B", 23)};
    TStyle def = BuiltInDefaultStyle();
    const QByteArray bytes = StyleFileBytes(lib, def, 0);
    // Set only after the export, for the expected line: the bytes were made from the style under
    // its built-in name.
    def.Name = "default";
    const QByteArray want = QByteArray("\xEF\xBB\xBF") + "Lumetra 9.1 User Default Styles\r\n" +
                            StyleToStr(def, 0).toUtf8() + "\r\n" + lib[0].toUtf8() + "\r\n" +
                            lib[1].toUtf8() + "\r\n";
    EXPECT_EQ(bytes, want);
    EXPECT_TRUE(bytes.split('\n')[1].startsWith("default,"));
}

TEST_F(UserStylesTest, ExportWritesFontNamesInTheChosenLanguage)
{
    // The assignment below goes into the shared table, so a copy is kept to be put back for the
    // tests that follow.
    const QStringList savedTable = TtfNameTable();
    TtfNameTable() = {QStringLiteral("1033,Alpha;2052,阿尔法;")};
    SetFontNameDefaultLcid(2052);
    TStyle def = BuiltInDefaultStyle();
    def.FontName = QStringLiteral("阿尔法");
    TStyle lib = def;
    lib.Name = QStringLiteral("A");
    const QStringList library{StyleToStr(lib, 0)};
    const struct {
        int Lcid;
        // Both styles carry the Chinese name. Language 1033 turns it into Alpha, while 0 gives
        // 阿尔法, the name under the default language 2052 set above.
        const char* Font;
    } cases[] = {{1033, "Alpha"}, {0, "阿尔法"}};
    for (const auto& c : cases) {
        const QList<QByteArray> lines = StyleFileBytes(library, def, c.Lcid).split('\n');
        ASSERT_GE(lines.size(), 3) << c.Lcid;
        EXPECT_TRUE(lines[1].startsWith("default," + QByteArray(c.Font) + ",")) << c.Lcid;
        EXPECT_TRUE(lines[2].startsWith("A," + QByteArray(c.Font) + ",")) << c.Lcid;
    }
    TtfNameTable() = savedTable;
    SetFontNameDefaultLcid(0);
}

TEST_F(UserStylesTest, ImportCountsIdenticalRenamesTakenNamesAndReadsTheDefault)
{
    const QStringList lib{styleLine("Title", 30), styleLine("Body", 20)};
    QStringList fileLib{
        styleLine("Title", 30),   // identical
        styleLine("Title", 40),   // same name, other values
        styleLine("Title", 41),   // again: must not collide with Title[1]
        styleLine("Fresh", 18),   // new
        QString(),                // blank lines are skipped
    };
    TStyle def = BuiltInDefaultStyle();
    def.FontSize = 33;
    // Traced against the library: Title 30 equals the stored line and is skipped, Title 40 becomes
    // Title[1], Title 41 finds that taken and becomes Title[2], and Fresh comes in as it is. The
    // three added thus include the two renamed, and they follow the library's own rows in file
    // order.
    const StyleImport r = ImportStyleFile(StyleFileBytes(fileLib, def, 0), lib);
    ASSERT_TRUE(r.HeaderOk);
    EXPECT_EQ(r.Identical, 1);
    EXPECT_EQ(r.Renamed, 2);
    EXPECT_EQ(r.Added, 3);
    EXPECT_EQ(UserStyleNames(r.Library), (QStringList{"Title", "Body", "Title[1]", "Title[2]", "Fresh"}));
    ASSERT_TRUE(r.PlayerDefault.has_value());
    EXPECT_EQ(r.PlayerDefault->FontSize, 33);
    EXPECT_EQ(StyleImportReport(r), QString::fromUtf8("有 1 条各参数相同的样式未被导入。\r\n"
                                                      "有 2 条样式名相同参数不同的样式被改名导入。\r\n"
                                                      "总计成功导入 3 条自定义样式。"));

    // The file just exported into the same library adds nothing.
    const StyleImport same = ImportStyleFile(StyleFileBytes(lib, def, 0), lib);
    EXPECT_EQ(same.Identical, 2);
    EXPECT_EQ(same.Added, 0);
    EXPECT_EQ(same.Library, lib);
}

TEST_F(UserStylesTest, HeaderCheck)
{
    const QString body = styleLine("A", 20);
    struct Case {
        QByteArray header;
        bool ok;
    } cases[] = {
        {"Lumetra 9.1 User Default Styles", true},
        {"Lumetra 9.2 User Default Styles", true},
        {"  Lumetra 9.1 User Default Styles  ", true},
        {"Lumetra 8.1 User Default Styles", false},
        {"Something else", false},
        {"", false},
    };
    for (const Case& c : cases) {
        // The bytes carry no byte order mark, so the header must be recognised without one. The
        // empty case passes no bytes at all, not a blank header over a valid body.
        const QByteArray bytes = c.header.isEmpty() ? QByteArray() : c.header + "\r\n" + body.toUtf8() + "\r\n";
        EXPECT_EQ(ImportStyleFile(bytes, {}).HeaderOk, c.ok) << c.header.constData();
    }
}

TEST_F(UserStylesTest, ImportCommandAsksBeforeChangingThePlayerDefault)
{
    QStringList lib{styleLine("A", 22)};
    ASSERT_TRUE(SaveUserStyles(lib));
    TStyle def = GetSPDefaultStyle();
    // Relative to the current size, so the file's default differs from the player's whatever that
    // is, and the command has something to ask about.
    def.FontSize += 7;
    const QString file = config.filePath("x.style");
    ASSERT_TRUE(testsupport::WriteBytes(file, StyleFileBytes({styleLine("B", 23)}, def, 0)));

    ComposedEditor ed;
    const int before = GetSPDefaultStyle().FontSize;
    {
        // Answers are used in order: No to the question about the player default, then OK to the
        // report. No holds back the default alone; style B is still added and saved.
        testsupport::ScriptedMsgBox box({IDNO, IDOK});
        LoadStylesFromFile(ed, file);
        ASSERT_EQ(box.shown().size(), 2u);
        EXPECT_EQ(box.shown()[1].text, QString::fromUtf8("总计成功导入 1 条自定义样式。"));
    }
    EXPECT_EQ(GetSPDefaultStyle().FontSize, before);
    EXPECT_EQ(UserStyleNames(LoadUserStyles()), (QStringList{"A", "B"}));
    {
        testsupport::ScriptedMsgBox box({IDYES, IDOK});
        LoadStylesFromFile(ed, file);
    }
    EXPECT_EQ(GetSPDefaultStyle().FontSize, before + 7);

    // A file that is not a style file changes nothing.
    const QString bad = config.filePath("bad.style");
    ASSERT_TRUE(testsupport::WriteBytes(bad, "hello\r\n"));
    testsupport::ScriptedMsgBox box({IDOK});
    LoadStylesFromFile(ed, bad);
    ASSERT_EQ(box.shown().size(), 1u);
    EXPECT_TRUE(box.shown()[0].text.contains(QString::fromUtf8("不是 Lumetra 用户自定义样式文件!")));
    EXPECT_EQ(LoadUserStyles().size(), 2);
}

}  // namespace
