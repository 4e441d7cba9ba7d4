// The settings between two runs: what a first run starts with, what a
// normal exit writes and the next start reads back, the reset that deletes
// them, the recent-file list and the shortcut sets with their conflict rules.
#include "editor/Editor.h"
#include "editor/Options.h"
#include "shell/Composition.h"
#include "editor/RecentFiles.h"
#include "shell/Settings.h"
#include "editor/ShellCommands.h"
#include "shell/ShortCutSets.h"

#include "common/FileWrites.h"
#include "common/TestSupport.h"
#include "common/TestText.h"
#include "core/EditLock.h"
#include "core/ProcessRoutines.h"
#include "core/MsgBox.h"
#include "core/RegistryRoutines.h"
#include "platform/Registry.h"
#include "platform/RegistryNotices.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The window measures that ReadSettings turns into defaults. The first-run test's numbers follow
// from them: on a 1280 x 800 screen a 700 x 600 window gets left (1280 - 700) / 2 = 290 and top
// (800 - 600) / 2 = 100. Change a value here and those expectations change with it.
SettingsDefaults WindowDefaults()
{
    SettingsDefaults d;
    d.Width = 700;
    d.ScreenWidth = 1280;
    d.ScreenHeight = 800;
    d.UserPanelWidth = 680;
    d.UserPanelHeight = 500;
    d.TimeCheckPanelHeight = 100;
    d.PageControlWidth = 600;
    d.PageControlHeight = 240;
    d.EditFontName = QStringLiteral("Noto Sans CJK SC");
    d.ViewFontName = QStringLiteral("Noto Sans CJK SC");
    return d;
}

// Find's result is used without a check, so Name has to be an action of the editor's table; a
// misspelt name crashes the test instead of failing it. The same goes for SetChecked.
bool Checked(const Editor& Ed, const char* Name)
{
    return Ed.Actions.Find(QLatin1String(Name))->Checked;
}

void SetChecked(Editor& Ed, const char* Name, bool On)
{
    Ed.Actions.Find(QLatin1String(Name))->Checked = On;
}

// Gives an empty list both for a key that does not exist and for one without values. A test that
// has to tell these apart asks KeyExists as well.
QStringList ValueNames(const QString& Key)
{
    Registry reg;
    return reg.OpenKeyReadOnly(Key) ? reg.GetValueNames() : QStringList();
}

class SettingsTest : public ::testing::Test {
protected:
    // The order matters: store is built from config.path() and is destroyed before config, so the
    // folder exists as long as the scope does. The test library makes a new fixture for each test,
    // which is why each one starts with an empty store.
    QTemporaryDir config;
    RegistryFolderScope store{config.path()};
    QTemporaryDir temp;
};

TEST_F(SettingsTest, FirstRunStartsWithTheDefaults)
{
    // Nothing has been stored at this point, so whatever ReadSettings sets comes from the defaults
    // given to it or from the option table.
    ComposedEditor ed(temp.path());
    ReadSettings(ed, WindowDefaults());
    const ProgramSettings& s = ed.Settings;
    // A window of the minimum width, 600 high, centred on the screen.
    EXPECT_EQ(s.Width, 700);
    EXPECT_EQ(s.Height, 600);
    EXPECT_EQ(s.Top, 100);
    EXPECT_EQ(s.Left, 290);
    // Centred in the same way, with its own width of 800: (1280 - 800) / 2 = 240 from the left and
    // 100 from the top.
    EXPECT_EQ(s.VideoFormRect, QRect(240, 100, 800, 600));
    // 340 is half the user panel's width of 680, as 300 below is half the page control's 600.
    EXPECT_EQ(s.LastW.SplitterX, 340);
    EXPECT_EQ(s.LastW.SplitterY, 160); // the list above keeps the larger share
    EXPECT_EQ(s.LastW.MovieEditorSplitterX, 300);
    EXPECT_EQ(s.LastW.MovieEditorSplitterY, -1); // the film's own share until the user sets it
    EXPECT_FALSE(Checked(ed, "Action_SplitterV"));
    EXPECT_TRUE(Checked(ed, "Action_ViewStatusBar"));
    EXPECT_TRUE(Checked(ed, "Action_Scroll"));
    EXPECT_FALSE(Checked(ed, "Action_StatusBarHint"));
    EXPECT_TRUE(Checked(ed, "Action_EditorLeft"));
    EXPECT_FALSE(Checked(ed, "Action_EditorCenter"));
    EXPECT_TRUE(Checked(ed, "Action_ShowOSD"));
    EXPECT_EQ(s.DefaultEncodeIndex, 4); // UTF-8 for new files
    EXPECT_EQ(s.DefaultType, 0);        // SRT
    EXPECT_EQ(s.WindowStyle, QString());
    EXPECT_EQ(s.ReOpenListCount, 30);
    EXPECT_EQ(s.EditFont.Size, 13);
    EXPECT_EQ(s.ViewFont.Size, 10);
    EXPECT_EQ(s.EditFont.Name, QStringLiteral("Noto Sans CJK SC"));
    EXPECT_EQ(s.SubTitleBrowListLineOffset, 3);
    EXPECT_EQ(s.TimeStep, 500);
    // The extensions are one string divided by semicolons, so the number of entries is one more
    // than the number of separators.
    EXPECT_EQ(s.MediaFileExts.count(u';') + 1, 124);
    EXPECT_TRUE(ed.EquivalentStyle);
    EXPECT_TRUE(ed.LrcBlankLine);
    EXPECT_TRUE(ed.LrcMultiTags);
    EXPECT_EQ(ed.UseEnFontName, 1033);
    EXPECT_EQ(ed.CheckCount, 125);
    // The preview video falls back to the one in the data folder.
    EXPECT_EQ(s.PreviewFileName, ed.Paths.DefaultPreviewFileName);
}

TEST_F(SettingsTest, ExitWritesEveryValueAndTheNextStartReadsThemBack)
{
    ComposedEditor first(temp.path());
    ReadSettings(first, WindowDefaults());
    // The values set from here on differ from the defaults. If one were not written, or not read
    // back, the second editor would hold its default and the check would fail.
    ProgramSettings& s = first.Settings;
    s.Language = 0x0404;
    // In order: top, left, width, height, the two splitters, the two film editor splitters. The
    // second editor's Top, Left, Width and Height are expected to be these, so the exit saves the
    // window's place from LastW and not from the fields of the same meaning in Settings.
    s.LastW = {30, 40, 900, 650, 410, 260, 333, 180};
    s.VideoFormRect = QRect(5, 6, 640, 360);
    s.VideoFormShow = true;
    s.DefaultPlayResX = 1920;
    s.DefaultPlayResY = 1080;
    s.MainFormPel = 204;
    s.TimeStep = 250;
    s.DefaultType = 2;
    s.DefaultEncodeIndex = 1;
    s.ViewBackColor = 0x112233;
    s.EditFont = {134, 0x0000FF, 15, QStringLiteral("Noto Serif CJK SC")};
    s.SubTitleBrowListLineOffset = 5;
    s.SkipStep = 3000;
    s.WindowStyle = QStringLiteral("Glow");
    // The capacity for the next start. It is read back below as ReOpenListCount, the one the list
    // works with, so a new value set here takes effect with the next run.
    s.ReOpenIniCount = 12;
    first.EquivalentStyle = false;
    first.LrcTagsCode = QStringLiteral("{\\an8}");
    first.CheckCount = 60;
    SetChecked(first, "Action_SplitterV", true);
    SetChecked(first, "Action_Scroll", false);
    SetChecked(first, "Action_ViewStatusBar", false);
    SetChecked(first, "Action_ShowOSD", false);
    // 2 stands for the right-hand alignment, as the marks read back at the end show; the default,
    // 1, is the left-hand one.
    ApplyAlignmentSetting(first, 2);
    WriteSettings(first);

    // The exit writes the whole "Settings" key but the update check's day.
    const QStringList written = ValueNames(kSettingsKey);
    // Compared as a list, order included. An option added to this key has to be entered here at
    // the place where it is written, not just anywhere.
    const QStringList expected = {
        "Version", "Language", "TraceTime", "StatusBarHint", "ShowTimeSTring", "StatusBar", "ShowNumber",
        "ShowTimes", "ShowTabLine", "ShowCommand", "ViewOverlap", "ShowNullTime", "IgnoreFullWidth",
        "IndexBold", "hScrollBar", "LockFloatToolBar", "Alignment", "Top", "Left", "Width", "Height",
        "VideoFormTop", "VideoFormLeft", "VideoFormWidth", "VideoFormHeight", "VideoFormShow", "SplitterV",
        "MovieEditor", "DefaultPlayResX", "DefaultPlayResY", "SplitterX", "SplitterY", "MovieEditorSplitterX",
        "MovieEditorSplitterY", "TabLineColor", "ViewBackColor", "EditBackColor", "ViewScriptColor",
        "EditScriptColor", "BatchDepth", "BatchFrame", "TreeViewIndex", "CheckUpdateDays", "DefaultEncode",
        "DefaultType", "MainFormPel", "SubFormPel", "OpenCheckStyle", "SaveCheckStyle", "OpenCheckAnnex",
        "SaveCheckAnnex", "AutoChkUpdate", "EnableDefaultEncode", "OldOpenDialogBox", "TimeStep",
        "BatchAnnex", "EquivalentStyle", "UseEnFontName", "AutoSelCheck", "LrcTagsCode", "LrcBlankLine",
        "LrcMultiTags"};
    EXPECT_EQ(written, expected);
    EXPECT_EQ(ValueNames(QStringLiteral("Software\\Lumetra\\EditFont")),
              (QStringList{"Charset", "Color", "Size", "Name"}));
    EXPECT_EQ(ValueNames(QStringLiteral("Software\\Lumetra\\ViewFont")),
              (QStringList{"Charset", "Color", "Size", "Name", "LineSpacing"}));
    // For these keys the number of values is enough here: the names and defaults are listed one by
    // one in the option table's test.
    EXPECT_EQ(ValueNames(kMediaPlayerKey).size(), 14);
    EXPECT_EQ(ValueNames(QStringLiteral("Software\\Lumetra\\WindowStyle")).size(), 5);
    // The fallback "x" tells an empty value from a missing one. Getting an empty string back means
    // that MpcPID was written; without the value the call would return "x".
    EXPECT_EQ(RegReadStr(kMediaPlayerKey, QStringLiteral("MpcPID"), QStringLiteral("x")), QString());

    // A new editor on the same store. It shares no memory with the first, so every changed value
    // found in it has travelled through the store.
    ComposedEditor second(temp.path());
    SettingsDefaults d = WindowDefaults();
    ReadSettings(second, d);
    const ProgramSettings& r = second.Settings;
    EXPECT_EQ(r.Language, 0x0404);
    EXPECT_EQ(r.Top, 30);
    EXPECT_EQ(r.Left, 40);
    EXPECT_EQ(r.Width, 900);
    EXPECT_EQ(r.Height, 650);
    EXPECT_EQ(r.LastW.SplitterX, 410);
    EXPECT_EQ(r.LastW.SplitterY, 260);
    EXPECT_EQ(r.LastW.MovieEditorSplitterX, 333);
    EXPECT_EQ(r.LastW.MovieEditorSplitterY, 180);
    EXPECT_EQ(r.VideoFormRect, QRect(5, 6, 640, 360));
    EXPECT_TRUE(r.VideoFormShow);
    EXPECT_EQ(r.DefaultPlayResX, 1920);
    EXPECT_EQ(r.DefaultPlayResY, 1080);
    EXPECT_EQ(r.MainFormPel, 204);
    EXPECT_EQ(r.TimeStep, 250);
    EXPECT_EQ(r.DefaultType, 2);
    EXPECT_EQ(r.DefaultEncodeIndex, 1);
    EXPECT_EQ(r.ViewBackColor, 0x112233);
    // Not changed above, so this is the default, written out by the exit like the others and read
    // back unharmed.
    EXPECT_EQ(r.EditBackColor, kSystemWindowColor);
    EXPECT_EQ(r.EditFont.Charset, 134);
    EXPECT_EQ(r.EditFont.Color, 0x0000FF);
    EXPECT_EQ(r.EditFont.Size, 15);
    EXPECT_EQ(r.SubTitleBrowListLineOffset, 5);
    EXPECT_EQ(r.SkipStep, 3000);
    EXPECT_EQ(r.WindowStyle, QStringLiteral("Glow"));
    EXPECT_EQ(r.ReOpenListCount, 12);
    EXPECT_FALSE(second.EquivalentStyle);
    EXPECT_EQ(second.LrcTagsCode, QStringLiteral("{\\an8}"));
    EXPECT_EQ(second.CheckCount, 60);
    EXPECT_TRUE(Checked(second, "Action_SplitterV"));
    EXPECT_FALSE(Checked(second, "Action_Scroll"));
    EXPECT_FALSE(Checked(second, "Action_ViewStatusBar"));
    EXPECT_FALSE(Checked(second, "Action_ShowOSD"));
    // The stored 2 has to clear the designed mark on the left as well as set the one on the right;
    // checking just one of the two would miss a state with both marked.
    EXPECT_TRUE(Checked(second, "Action_EditorRight"));
    EXPECT_FALSE(Checked(second, "Action_EditorLeft"));
}

TEST_F(SettingsTest, AlignmentWithNoneCheckedIsWrittenAsMinusOneAndLeavesTheDesign)
{
    ComposedEditor ed(temp.path());
    // Clears all three marks, a state that no alignment number describes. AlignmentSetting reports
    // it as -1, and reading -1 changes no mark, so the next editor keeps the left-hand mark it was
    // built with.
    for (const char* a : {"Action_EditorLeft", "Action_EditorRight", "Action_EditorCenter"})
        SetChecked(ed, a, false);
    EXPECT_EQ(AlignmentSetting(ed), -1);
    WriteSettings(ed);
    ComposedEditor next(temp.path());
    ReadSettings(next, WindowDefaults());
    EXPECT_TRUE(Checked(next, "Action_EditorLeft")); // as designed
    EXPECT_FALSE(Checked(next, "Action_EditorRight"));
}

TEST_F(SettingsTest, ResetDeletesEverySettingAndTheNextStartUsesTheDefaults)
{
    ComposedEditor ed(temp.path());
    // Any value but the default of 500 will do: if the reset left it in the store, the next editor
    // would read 40.
    ed.Settings.TimeStep = 40;
    WriteSettings(ed);
    // Makes sure that there is something to delete. Without it the test would also pass if
    // WriteSettings had stored nothing.
    ASSERT_FALSE(ValueNames(kSettingsKey).isEmpty());
    ASSERT_TRUE(DeleteAllSettings());
    Registry reg;
    // The program's root key must be gone, not merely emptied. This holds because no file is
    // claimed by a running copy here; the test of the edit locks covers the other case.
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("Software\\Lumetra")));
    ComposedEditor next(temp.path());
    ReadSettings(next, WindowDefaults());
    EXPECT_EQ(next.Settings.TimeStep, 500);
}

// Told in Chinese, by the window once it has shown (no box opens here).
TEST_F(SettingsTest, ADamagedSettingsFileIsToldInChinese)
{
    // Written straight to the file behind the store, before any editor reads it, so ReadSettings
    // is the first to meet the damage.
    ASSERT_TRUE(testsupport::WriteBytes(Registry::StoreFileName(HKEY_CURRENT_USER), "{ not json"));
    testsupport::ScriptedMsgBox boxes({IDOK});
    ComposedEditor ed(temp.path());
    ReadSettings(ed, WindowDefaults());
    // An unreadable store counts as an empty one: the start goes on with the defaults.
    EXPECT_EQ(ed.Settings.TimeStep, 500);
    EXPECT_TRUE(boxes.shown().empty());
    // The notice is fetched here, as the window would do. ASSERT guards the index below.
    const QStringList told = TakeRegistryNotices();
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith(QString::fromUtf8("设置文件 "))) << told[0].toStdString();
    EXPECT_TRUE(told[0].contains(QString::fromUtf8("已损坏"))) << told[0].toStdString();
    // Told once: the next reading finds the store as the program left it.
    ReadSettings(ed, WindowDefaults());
    EXPECT_TRUE(TakeRegistryNotices().isEmpty());
}

// Another running copy's claims on its files outlive a reset; once no live
// copy holds a file, nothing of the program is left in the store.
TEST_F(SettingsTest, ResetKeepsTheEditLocksOfLiveCopiesOnly)
{
    // The names belong to the process, not to the fixture, so they are kept here and put back at
    // the end for the tests that follow. In between, the running test program's own file name is
    // listed, so that its own claim counts as that of a live copy.
    const QStringList names = InstanceProgramNames();
    SetInstanceProgramNames({QFileInfo(QCoreApplication::applicationFilePath()).fileName()});
    const QString file = temp.filePath(QStringLiteral("a.srt"));
    ComposedEditor ed(temp.path());
    ed.OpenFileList << file;
    ed.CheckCount = 300;
    WriteSettings(ed);
    // The key must hold more than one value before the reset. Otherwise the later check that just
    // the claims remain would prove nothing.
    ASSERT_GT(ValueNames(QStringLiteral("Software\\Lumetra\\OpenFiles")).size(), 1);
    // The call returns the window that holds the file; getting this process's own handle means
    // that the claim succeeded.
    ASSERT_EQ(RegisterOpenedFile(file), OwnMainWindowHandle());
    {
        // A line of a copy that ended goes with the reset.
        Registry reg;
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Lumetra\\OpenFiles"), true));
        // Appended to the claims already there, so the reset finds one live and one dead line in
        // the same value and has to separate them.
        ASSERT_TRUE(reg.WriteString(QStringLiteral("EditingFiles"),
                                    reg.ReadString(QStringLiteral("EditingFiles")) + QStringLiteral("/b.srt*7,999999\r\n")));
    }
    ASSERT_TRUE(DeleteAllSettings());
    EXPECT_TRUE(ValueNames(kSettingsKey).isEmpty());
    // Asked through the lock functions and not by reading the raw value: the claim must still work
    // after the reset, not just be present as text.
    EXPECT_EQ(OpenedFileHolder(file), OwnMainWindowHandle());
    // Only the claims: the recent files and the counts kept beside them go.
    EXPECT_EQ(ValueNames(QStringLiteral("Software\\Lumetra\\OpenFiles")), QStringList{QStringLiteral("EditingFiles")});
    {
        Registry reg;
        ASSERT_TRUE(reg.OpenKeyReadOnly(QStringLiteral("Software\\Lumetra")));
        EXPECT_EQ(reg.GetKeyNames(), QStringList{QStringLiteral("OpenFiles")});
        EXPECT_TRUE(reg.GetValueNames().isEmpty());
    }
    // With the last live claim given up, the second reset has nothing to preserve and removes the
    // root key as well.
    UnregisterOpenedFile(file);
    ASSERT_TRUE(DeleteAllSettings());
    EXPECT_FALSE(Registry().KeyExists(QStringLiteral("Software\\Lumetra")));
    SetInstanceProgramNames(names);
}

// The documented default of every stored value, key by key; "window" marks
// the values whose default is the window's design state (or that are never
// read), which the table must not claim to know.
TEST(OptionsTable, DefaultsAreTheDocumentedOnes)
{
    // One documented option. Default is a variant, so its type counts too: false means a Bool
    // option and 0 an Int one, and the loop below derives the expected type from it.
    struct Expected {
        const char* Key;
        const char* Name;
        OptionValue Default;
        bool Window = false;
    };
    // Only a filler for rows marked as the window's. The loop leaves such rows before Default is
    // looked at, so its value has no meaning.
    const OptionValue window = 0;
    const QString lrcTags =
        QStringLiteral("{\\fad(200,200)\\bord5\\be10\\shad0\\3a&H50&\\an5\\1c&H4080FF&\\2c&HFFB56A&}");
    const Expected expected[] = {
        {"Settings", "Version", window, true},
        {"Settings", "Language", 0},
        {"Settings", "Width", window, true},
        {"Settings", "Height", 600},
        {"Settings", "Top", window, true},
        {"Settings", "Left", window, true},
        {"Settings", "VideoFormLeft", window, true},
        {"Settings", "VideoFormTop", window, true},
        {"Settings", "VideoFormWidth", 800},
        {"Settings", "VideoFormHeight", 600},
        {"Settings", "VideoFormShow", false},
        {"Settings", "DefaultPlayResX", 384},
        {"Settings", "DefaultPlayResY", 288},
        {"Settings", "BatchDepth", 2},
        {"Settings", "BatchFrame", true},
        {"Settings", "SplitterX", window, true},
        {"Settings", "SplitterY", window, true},
        {"Settings", "MovieEditorSplitterX", window, true},
        {"Settings", "MovieEditorSplitterY", window, true},
        {"Settings", "SplitterV", false},
        {"Settings", "MovieEditor", true},
        {"Settings", "MainFormPel", 255},
        {"Settings", "SubFormPel", 255},
        {"Settings", "TraceTime", true},
        {"Settings", "ShowTimeSTring", false},
        {"Settings", "StatusBarHint", false},
        {"Settings", "StatusBar", true},
        {"Settings", "ShowNumber", true},
        {"Settings", "ShowTimes", true},
        {"Settings", "ShowTabLine", true},
        {"Settings", "ShowCommand", true},
        {"Settings", "ViewOverlap", true},
        {"Settings", "ShowNullTime", true},
        {"Settings", "IgnoreFullWidth", true},
        {"Settings", "IndexBold", true},
        {"Settings", "hScrollBar", true},
        {"Settings", "LockFloatToolBar", true},
        {"Settings", "OpenCheckStyle", true},
        {"Settings", "SaveCheckStyle", false},
        {"Settings", "OpenCheckAnnex", true},
        {"Settings", "SaveCheckAnnex", false},
        {"Settings", "OldOpenDialogBox", false},
        {"Settings", "AutoChkUpdate", true},
        {"Settings", "EnableDefaultEncode", true},
        {"Settings", "DefaultType", 0},
        {"Settings", "TimeStep", 500},
        {"Settings", "UseEnFontName", 1033},
        {"Settings", "LrcTagsCode", lrcTags},
        {"Settings", "LrcBlankLine", true},
        {"Settings", "LrcMultiTags", true},
        {"Settings", "Alignment", 1},
        {"Settings", "TabLineColor", 0x808080},
        {"Settings", "ViewBackColor", int(0xFF000005)},
        {"Settings", "EditBackColor", int(0xFF000005)},
        {"Settings", "ViewScriptColor", 0xFF},
        {"Settings", "EditScriptColor", 0xFF},
        {"Settings", "TreeViewIndex", 0},
        {"Settings", "AutoSelCheck", true},
        {"Settings", "CheckUpdateDays", 7},
        {"Settings", "DefaultEncode", 4},
        {"Settings", "BatchAnnex", false},
        {"Settings", "EquivalentStyle", true},
        {"Settings", "CheckUpdateDate", 0},
        {"EditFont", "Charset", 0},
        {"EditFont", "Color", 0},
        {"EditFont", "Size", 13},
        {"EditFont", "Name", window, true},
        {"ViewFont", "Charset", 0},
        {"ViewFont", "Color", 0},
        {"ViewFont", "Size", 10},
        {"ViewFont", "Name", window, true},
        {"ViewFont", "LineSpacing", 3},
        {"Media Player", "ShowPressDelay", 200},
        {"Media Player", "HidePressDelay", 200},
        {"Media Player", "OpenVideoWait", 10},
        {"Media Player", "OpenDVDWait", 15},
        {"Media Player", "SkipStep", 2000},
        {"Media Player", "BackStep", 2000},
        {"Media Player", "GoToBeforeDelay", 0},
        {"Media Player", "MpcPID", QString()},
        {"Media Player", "PreviewFileName", QString()},
        {"Media Player", "DefaultPreviewColor", 0xE9D999},
        {"Media Player", "DefaultPreviewFps", QStringLiteral("25.000")},
        {"Media Player", "ShowOSD", true},
        {"Media Player", "GotoPlay", true},
        {"Media Player", "DisableInternalSubtitles", true},
        {"WindowStyle", "MenuStyleIndex", 20},
        {"WindowStyle", "ToolBarStyleIndex", 20},
        {"WindowStyle", "ToolbarAsMenuStyle", true},
        {"WindowStyle", "WindowStyle", QString()},
        {"WindowStyle", "SyncMenuStyle", true},
        {"OpenFiles", "CheckCount", 125},
        {"OpenFiles", "ReOpenListCount", 30},
    };
    QSet<QString> listed;
    for (const Expected& e : expected) {
        // Key path and name together form the id, since a name need not be unique: Charset, Color,
        // Size and Name occur under both EditFont and ViewFont.
        const QString id = QStringLiteral("Software\\Lumetra\\") + QLatin1String(e.Key) + u'|' + QLatin1String(e.Name);
        listed.insert(id);
        const OptionDef* def = nullptr;
        for (const OptionDef* d : OptionTable())
            if (OptionKeyPath(d->Key) + u'|' + QLatin1String(d->Name) == id)
                def = d;
        // Stops the test if a documented option is missing from the table, as def is used right
        // below.
        ASSERT_NE(def, nullptr) << id.toStdString();
        // An option with the window's default must say that it has none. A row that wrongly
        // claimed a default would fail here, before the values are compared.
        EXPECT_EQ(def->HasDefault, !e.Window) << id.toStdString();
        if (e.Window)
            continue;
        const OptionType type = std::holds_alternative<bool>(e.Default) ? OptionType::Bool
                                : std::holds_alternative<int>(e.Default) ? OptionType::Int
                                                                           : OptionType::String;
        EXPECT_EQ(def->Type, type) << id.toStdString();
        EXPECT_EQ(OptionDefault(*def), e.Default) << id.toStdString();
    }
    // Nothing in the table that is not documented, and nothing twice.
    EXPECT_EQ(listed.size(), qsizetype(OptionTable().size()));
    // The options dialog's ranges.
    struct Range {
        const OptionDef& Def;
        int Min, Max;
    };
    const Range ranges[] = {
        {opt::CheckUpdateDays, 1, 365},
        {opt::DefaultEncode, 0, 4},
        {opt::DefaultType, 0, 3},
        {opt::ReOpenListCount, 0, 100},
        {opt::CheckCount, 50, 2000},
        {opt::MenuStyleIndex, 0, 22},
        {opt::ToolBarStyleIndex, 0, 24},
        {opt::LineSpacing, 0, 9},
        {opt::TimeStep, 0, 1000},
        {opt::GoToBeforeDelay, -10000, 10000},
        {opt::ShowPressDelay, 0, 1000},
        {opt::HidePressDelay, 0, 1000},
        {opt::OpenVideoWait, 0, 60},
        {opt::OpenDVDWait, 0, 60},
        {opt::SkipStep, 0, 10000},
        {opt::BackStep, 0, 10000},
        {opt::TreeViewIndex, 0, 7},
    };
    for (const Range& r : ranges) {
        EXPECT_EQ(r.Def.Min, r.Min) << r.Def.Name;
        EXPECT_EQ(r.Def.Max, r.Max) << r.Def.Name;
    }
}

// A fresh editor holds every default of the table, in its fields and in
// the designed check marks; the reset brings changed fields back.
TEST_F(SettingsTest, AFreshEditorAndTheResetHoldTheTableDefaults)
{
    ComposedEditor ed(temp.path());
    // Compares the editor with the table for options that have a default and a place in the
    // editor. Those with std::monostate as their field have no place to read from and are passed
    // over.
    const auto check = [&ed](const char* When) {
        for (const OptionDef* def : OptionTable())
            if (def->HasDefault && !std::holds_alternative<std::monostate>(def->Field)) {
                EXPECT_EQ(OptionOf(ed, *def), OptionDefault(*def)) << When << ' ' << def->Name;
            }
    };
    check("fresh");
    EXPECT_EQ(ed.Settings.ReOpenListCount, 30);
    // Moves the options off their defaults so that the reset has work to do: a flag is turned
    // over, a number raised by one, a text replaced. Number holds the default of flags and numbers
    // alike, so "== 0" gives the opposite of the flag's default. Options kept as action marks are
    // not changed here.
    for (const OptionDef* def : OptionTable()) {
        if (std::holds_alternative<ActionMark>(def->Field))
            continue;
        switch (def->Type) {
        case OptionType::Bool: SetOption(ed, *def, def->Number == 0); break;
        case OptionType::Int: SetOption(ed, *def, def->Number + 1); break;
        case OptionType::String: SetOption(ed, *def, QStringLiteral("changed")); break;
        }
    }
    // Two samples prove that SetOption reached the fields. If it had done nothing, the check after
    // the reset would pass without testing the reset.
    EXPECT_FALSE(ed.EquivalentStyle);
    EXPECT_EQ(ed.Settings.DefaultPreview.Fps, QStringLiteral("changed"));
    ResetOptions(ed);
    check("reset");
    // The default is in the struct itself as well, so settings made without an editor start from
    // the same colour.
    EXPECT_EQ(ProgramSettings().DefaultPreview.Color, 0xE9D999);
}

// A stored number outside the range the table gives reads as its default;
// the ends of the range are kept.
TEST_F(SettingsTest, NumbersOutsideTheirRangeReadAsTheDefault)
{
    struct Case {
        const OptionDef& Def;
        int Stored;
        int Read;
    };
    // A number outside its range is replaced, not moved to the nearest end: CheckCount 10 lies
    // below 50 and reads as 125, and TimeStep 5000 lies above 1000 and reads as 500. For
    // DefaultEncode 5 the default and the upper end are both 4, so that row cannot tell the two
    // rules apart.
    const Case cases[] = {
        {opt::DefaultType, 9, 0},
        {opt::DefaultType, -1, 0},
        {opt::DefaultType, 3, 3},
        {opt::DefaultEncode, 5, 4},
        {opt::CheckCount, 10, 125},
        {opt::CheckCount, 50, 50},
        {opt::TimeStep, 5000, 500},
        {opt::MenuStyleIndex, 23, 20},
        {opt::ToolBarStyleIndex, 24, 24},
        {opt::TreeViewIndex, 8, 0},
        {opt::LineSpacing, 12, 3},
        {opt::GoToBeforeDelay, -10000, -10000},
        {opt::MainFormPel, 20, 20}, // no range: limited where it is applied
    };
    for (const Case& c : cases) {
        {
            // Writes the number directly into the store, past the program's own setters, as a
            // damaged or hand-edited store would present it. The store is kept from case to case,
            // but each case checks just the option it wrote.
            Registry reg;
            ASSERT_TRUE(reg.OpenKey(OptionKeyPath(c.Def.Key), true));
            reg.WriteInteger(QLatin1String(c.Def.Name), c.Stored);
        }
        ComposedEditor ed(temp.path());
        ReadSettings(ed, WindowDefaults());
        EXPECT_EQ(OptionOf(ed, c.Def), OptionValue(c.Read)) << c.Def.Name << ' ' << c.Stored;
    }

    // The recent-file list reads its length by the same rule.
    {
        Registry reg;
        ASSERT_TRUE(reg.OpenKey(kOpenFilesKey, true));
        reg.WriteInteger(QStringLiteral("ReOpenListCount"), 500);
    }
    ComposedEditor ed(temp.path());
    ReadSettings(ed, WindowDefaults());
    EXPECT_EQ(ed.Settings.ReOpenListCount, 30);
    // LoadRecentFiles reads the capacity once more by itself, so it needs the same range check:
    // 500 is above 100 and gives 30 here too, for the list in use and for the count that the exit
    // writes.
    LoadRecentFiles(ed);
    EXPECT_EQ(ed.Settings.ReOpenListCount, 30);
    EXPECT_EQ(ed.Settings.ReOpenIniCount, 30);
}

// A damaged new-document kind no longer leaves "new" doing nothing.
TEST_F(SettingsTest, AStoredNewDocumentKindOutOfRangeMakesAnSrtDocument)
{
    {
        Registry reg;
        ASSERT_TRUE(reg.OpenKey(kSettingsKey, true));
        // 7 is outside 0 to 3, so it reads as 0, and the new document is named as an SRT file.
        reg.WriteInteger(QStringLiteral("DefaultType"), 7);
    }
    ComposedEditor ed(temp.path());
    ReadSettings(ed, WindowDefaults());
    testsupport::ScriptedMsgBox boxes;
    Action_NewDefExecute(ed);
    EXPECT_EQ(ed.Doc.SourceFileName, U("新字幕文件.srt"));
    EXPECT_TRUE(ed.IsBlankDocument());
}

TEST(SettingsRules, OpacityLimitsAndUpdateCheckDays)
{
    // Pairs of input and result. From 205 up the window becomes fully opaque (255), 51 to 204
    // stays as it is, and less than 51 is raised to 51. The rows stand on both sides of each edge:
    // 204 and 205, 50 and 51.
    const int pel[][2] = {{230, 255}, {205, 255}, {204, 204}, {51, 51}, {50, 51}, {20, 51}, {255, 255}};
    for (const auto& p : pel)
        EXPECT_EQ(LimitPel(p[0]), p[1]) << p[0];

    ProgramSettings s;
    s.CheckUpdateDate = 1000;
    s.CheckUpdateDays = 7;
    // The interval must have passed completely: with the last check on day 1000 and 7 days between
    // checks, day 1007 is not yet due and day 1008 is.
    EXPECT_FALSE(UpdateCheckDue(s, 1007));
    EXPECT_TRUE(UpdateCheckDue(s, 1008));
    s.AutoChkUpdate = false;
    // The switch outranks the dates, however long ago the last check was.
    EXPECT_FALSE(UpdateCheckDue(s, 5000));
    // 1 January of year 1 is day 1.
    EXPECT_EQ(int(QDate(2024, 1, 1).toJulianDay() - QDate(1, 1, 1).toJulianDay()) + 1, 738886);
}

// ---- recent files -------------------------------------------------------------

class RecentFilesTest : public SettingsTest {
protected:
    // Creates the file on disk, not just its name, because loading the list drops entries whose
    // file does not exist. The number makes the name unique within the test.
    QString File(int i)
    {
        const QString name = temp.filePath(QStringLiteral("f%1.srt").arg(i));
        testsupport::WriteBytes(name, "1\r\n00:00:01,000 --> 00:00:02,000\r\nA\r\n");
        return name;
    }
    // A stored entry is the path, the code page, the encoding's name and the subtitle kind, joined
    // by asterisks.
    static QString Entry(const QString& path) { return path + QStringLiteral("*936*ANSI*SubRip(SRT)"); }
    // Fills the store as an earlier run would have left it: the capacity, then the entries as
    // SubTitleFile0, SubTitleFile1 and so on without gaps. Nothing limits the entries to the
    // capacity, which lets a test store more than will fit.
    void Store(const QStringList& entries, int count)
    {
        Registry reg;
        ASSERT_TRUE(reg.OpenKey(kOpenFilesKey, true));
        reg.WriteInteger(QStringLiteral("ReOpenListCount"), count);
        for (int i = 0; i < entries.size(); ++i)
            reg.WriteString(QStringLiteral("SubTitleFile%1").arg(i), entries[i]);
    }
};

TEST_F(RecentFilesTest, LowerCapacityDropsTheStoredValuesBeyondIt)
{
    QStringList entries;
    for (int i = 0; i < 8; ++i)
        entries << Entry(File(i));
    // Eight entries for a capacity of five: 0 to 4 are kept in order, and 5 to 7 must vanish from
    // the store as well, or they would return once the capacity is raised again.
    Store(entries, 5);
    ComposedEditor ed(temp.path());
    LoadRecentFiles(ed);
    EXPECT_EQ(ed.OpenFileList, entries.mid(0, 5));
    const QStringList names = ValueNames(kOpenFilesKey);
    for (int i = 5; i < 8; ++i)
        EXPECT_FALSE(names.contains(QStringLiteral("SubTitleFile%1").arg(i))) << i;
}

TEST_F(RecentFilesTest, AFileThatIsGoneLeavesListAndStoreAndTheRestMoveUp)
{
    const QStringList entries = {Entry(File(0)), Entry(temp.filePath(QStringLiteral("gone.srt"))),
                                 Entry(File(2))};
    Store(entries, 30);
    ComposedEditor ed(temp.path());
    // Made after Store, so it counts the writes of LoadRecentFiles alone and not those that
    // prepared the test.
    testsupport::FileWrites writes(Registry::StoreFileName(HKEY_CURRENT_USER));
    LoadRecentFiles(ed);
    EXPECT_EQ(writes.Count(), 1); // the list's values in one save
    EXPECT_EQ(ed.OpenFileList, (QStringList{entries[0], entries[2]}));
    // The entry moves from number 2 to number 1, and the check below wants its old value removed;
    // otherwise the next start would list the file twice.
    EXPECT_EQ(RegReadStr(kOpenFilesKey, QStringLiteral("SubTitleFile1"), QString()), entries[2]);
    EXPECT_FALSE(ValueNames(kOpenFilesKey).contains(QStringLiteral("SubTitleFile2")));
}

TEST_F(RecentFilesTest, OpeningMovesAFileToTheTopAndTheOldestFallsOut)
{
    ComposedEditor ed(temp.path());
    ed.Settings.ReOpenListCount = 3;
    // These paths need not exist. InsertOpenFileItem works on the list in memory, and the list is
    // not loaded from the store here.
    ed.OpenFileList = {Entry(QStringLiteral("/a.srt")), Entry(QStringLiteral("/b.srt")),
                       Entry(QStringLiteral("/c.srt"))};
    ed.Doc.SourceFileName = QStringLiteral("/b.srt");
    ed.Doc.SubTitleFileProperties.CodePage = 65001;
    ed.Doc.SubTitleFileProperties.EncodingName = QStringLiteral("UTF-8");
    ed.Doc.SubTitleFileProperties.SubtitleName = QStringLiteral("SubRip(SRT)");
    InsertOpenFileItem(ed);
    // The old entry for /b.srt is recognised by its path, although its code page and encoding
    // differ. It is replaced by one with the document's present properties, so the list stays at
    // three.
    EXPECT_EQ(ed.OpenFileList, (QStringList{QStringLiteral("/b.srt*65001*UTF-8*SubRip(SRT)"),
                                            Entry(QStringLiteral("/a.srt")), Entry(QStringLiteral("/c.srt"))}));
    ed.Doc.SourceFileName = QStringLiteral("/d.srt");
    InsertOpenFileItem(ed);
    // A fourth file goes to the top and the list is cut back to its capacity of 3. The order
    // before was b, a, c, so c is the one to go.
    EXPECT_EQ(ed.OpenFileList.size(), 3);
    EXPECT_TRUE(ed.OpenFileList.first().startsWith(QStringLiteral("/d.srt*")));
    EXPECT_FALSE(ed.OpenFileList.join(u'|').contains(QStringLiteral("/c.srt")));
    // The "&" makes the digit the key that picks the menu entry. Of the stored entry just the path
    // is shown.
    EXPECT_EQ(RecentFileCaption(0, ed.OpenFileList.first()), QStringLiteral("&0./d.srt"));
    // The hint is made from the entry's other parts: code page 936 appears as Simplified Chinese
    // GBK, followed by the subtitle kind.
    EXPECT_EQ(RecentFileHint(Entry(QStringLiteral("/a.srt"))),
              U("该文件为 简体中文 GBK 编码的 SubRip(SRT) 字幕文件。"));
}

// ---- shortcut sets --------------------------------------------------------------

class ShortCutTest : public SettingsTest {
protected:
    static QString Key(const ActionTable& T, const char* Name) { return T.Find(QLatin1String(Name))->ShortCut; }
    // Writes a shortcut as text into the stored set of the given list, with no check or change of
    // spelling, so tests can also store what the program would not write itself.
    static void Put(ActionList List, const char* Name, const char* Text)
    {
        Registry reg;
        ASSERT_TRUE(reg.OpenKey(ShortCutSetKey(List), true));
        reg.WriteString(QLatin1String(Name), QLatin1String(Text));
    }
};

TEST_F(ShortCutTest, EmptyStoreGivesTheBuiltInShortcutsAfterTheConflictRules)
{
    ComposedEditor ed(temp.path());
    // With nothing stored, the built-in shortcuts are put through the same conflict rules as
    // stored ones. Some of them clash by design, so an empty shortcut below is the expected result
    // of a rule and not a missing default.
    LoadShortCutSets(ed.Actions);
    EXPECT_EQ(Key(ed.Actions, "Action_Open"), QStringLiteral("Ctrl+O"));
    EXPECT_EQ(Key(ed.Actions, "Action_LoadVideo"), QString()); // Open stands first
    EXPECT_EQ(Key(ed.Actions, "Action_EditMergeCmd"), QString()); // Ctrl+F is the global Find's
    EXPECT_EQ(Key(ed.Actions, "Action_EditCopy"), QStringLiteral("Ctrl+C"));
    EXPECT_EQ(Key(ed.Actions, "Action_Redo"), QStringLiteral("Shift+Ctrl+Z"));
    EXPECT_EQ(Key(ed.Actions, "Action_BackMainForm"), QStringLiteral("Esc"));
}

TEST_F(ShortCutTest, StoredShortcutsObeyTheRules)
{
    Put(ActionList::General, "Action_SelectAll", "Ctrl+Q");      // Play, later, loses Ctrl+Q
    Put(ActionList::General, "Action_GotoLast", "Ctrl+J");       // earlier than ShowTime: keeps it
    Put(ActionList::General, "Action_ShowTime", "Ctrl+J");
    Put(ActionList::General, "Action_HideTime", "ctrl+shift+k"); // any spelling
    Put(ActionList::General, "Action_PlayLine", "Shift+Ctrl+K"); // after HideTime: keeps it too
    Put(ActionList::Editor, "Action_EditCut", "Ctrl+S");         // a global one's
    Put(ActionList::Movie, "Action_Pause", "Hyper+Q");           // does not parse
    Put(ActionList::Editor, "Action_EditUp", "");                // removed by the user
    ComposedEditor ed(temp.path());
    // Applies the stored texts first and the rules after. SelectAll's stored Ctrl+Q thus takes the
    // key from Play's built-in one, and GotoLast keeps Ctrl+J against ShowTime because it stands
    // earlier, though both were stored.
    LoadShortCutSets(ed.Actions);
    EXPECT_EQ(Key(ed.Actions, "Action_SelectAll"), QStringLiteral("Ctrl+Q"));
    EXPECT_EQ(Key(ed.Actions, "Action_Play"), QString());
    EXPECT_EQ(Key(ed.Actions, "Action_GotoLast"), QStringLiteral("Ctrl+J"));
    EXPECT_EQ(Key(ed.Actions, "Action_ShowTime"), QString());
    // Stored as "ctrl+shift+k" and held in the one standard spelling. Without this the comparison
    // with PlayLine's "Shift+Ctrl+K" would not see the same key.
    EXPECT_EQ(Key(ed.Actions, "Action_HideTime"), QStringLiteral("Shift+Ctrl+K"));
    EXPECT_EQ(Key(ed.Actions, "Action_PlayLine"), QStringLiteral("Shift+Ctrl+K"));
    EXPECT_EQ(Key(ed.Actions, "Action_EditCut"), QString());
    EXPECT_EQ(Key(ed.Actions, "Action_Pause"), QString());
    EXPECT_EQ(Key(ed.Actions, "Action_EditUp"), QString());

    // An action without a shortcut has no value after the exit, so the next
    // start gives it its built-in shortcut back.
    SaveShortCutSets(ed.Actions);
    // Actions with an empty shortcut are left out of the store, and what an earlier run stored for
    // them is removed: the empty text put there above is gone too.
    EXPECT_FALSE(ValueNames(ShortCutSetKey(ActionList::Editor)).contains(QStringLiteral("Action_EditUp")));
    EXPECT_EQ(RegReadStr(ShortCutSetKey(ActionList::General), QStringLiteral("Action_Open"), QString()),
              QStringLiteral("Ctrl+O"));
    ComposedEditor next(temp.path());
    LoadShortCutSets(next.Actions);
    // A removed shortcut therefore lasts for one run, while a changed one, such as SelectAll's
    // below, is kept.
    EXPECT_EQ(Key(next.Actions, "Action_EditUp"), QStringLiteral("Ctrl+Up"));
    EXPECT_EQ(Key(next.Actions, "Action_SelectAll"), QStringLiteral("Ctrl+Q"));
}

TEST(ShortCutText, StoredFormAndActiveSets)
{
    // Input on the left, stored form on the right. Modifiers are put in the order Shift, Ctrl, Alt
    // and key names get their usual capitals. In "Ctrl++" the second plus is the key itself, but
    // "Ctrl+" has no key and gives an empty text, as do an unknown key (F25) and an unsupported
    // modifier (Meta).
    const char* cases[][2] = {
        {"Shift+Ctrl+Z", "Shift+Ctrl+Z"}, {"ctrl+shift+z", "Shift+Ctrl+Z"}, {"Alt+Ctrl+f12", "Ctrl+Alt+F12"},
        {"del", "Del"},                   {"O", "O"},                       {"Ctrl++", "Ctrl++"},
        {"F25", ""},                      {"Ctrl+", ""},                    {"Meta+A", ""},
        {"", ""},                         {"PgDn", "PgDn"},                 {"Shift+Enter", "Shift+Enter"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormalizeShortCutText(QLatin1String(c[0])), QLatin1String(c[1])) << c[0];

    // The actions are built by hand, so the rule is tested without an editor. save gets no
    // shortcut and is still active everywhere below: its name makes it a global one. copy alone is
    // given a list; the others keep the default one.
    Action save;
    save.Name = QStringLiteral("Action_Save");
    Action erase;
    erase.Name = QStringLiteral("Action_Erase");
    Action copy;
    copy.Name = QStringLiteral("Action_EditCopy");
    copy.List = ActionList::Editor;
    Action open;
    open.Name = QStringLiteral("Action_Open");
    open.ShortCut = QStringLiteral("Ctrl+O");
    erase.ShortCut = QStringLiteral("Del");
    // In the text editor: its own set, the global ones and the main list's
    // window-wide keys.
    EXPECT_TRUE(ShortCutActive(save, ActionList::Editor, false));
    // Del belongs to the text being edited while the text editor has the focus, so the main list's
    // Erase must not take it there. Ctrl+O, from the same list, stays active in the editor and in
    // the film window.
    EXPECT_FALSE(ShortCutActive(erase, ActionList::Editor, false));
    EXPECT_TRUE(ShortCutActive(open, ActionList::Editor, false));
    EXPECT_TRUE(ShortCutActive(open, ActionList::Movie, false));
    EXPECT_FALSE(ShortCutActive(open, ActionList::General, true));
    EXPECT_TRUE(ShortCutActive(copy, ActionList::Editor, false));
    EXPECT_TRUE(ShortCutActive(erase, ActionList::General, false));
    // While a dialog is open only the global ones.
    EXPECT_TRUE(ShortCutActive(save, ActionList::General, true));
    // The list is the action's own and still it is refused: the open dialog decides before the
    // list does.
    EXPECT_FALSE(ShortCutActive(erase, ActionList::General, true));
}

} // namespace
