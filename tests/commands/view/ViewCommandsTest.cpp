// The View menu's switches without a window: each one turns its check mark,
// tells the views (the table reports the change, the entry views reload
// where they show the entry differently) and is stored under its value at
// exit; the override-code switch's hint and the overflow-hint switch's
// place in the menu; Help enabled by its file and shown by the window.
#include "editor/Editor.h"
#include "shell/Composition.h"
#include "shell/Settings.h"
#include "editor/ShellHost.h"
#include "commands/view/ViewCommands.h"

#include "common/ScriptedHost.h"
#include "common/TestSupport.h"
#include "core/RegistryRoutines.h"

#include <QFile>
#include <functional>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Writes down each name instead of showing it, so an empty list proves that a refused command
// never got as far as the host.
class HelpHost : public ShellHost {
public:
    QStringList Opened;
    void OpenHelpFile(const QString& FileName) override { Opened.append(FileName); }
};

class ViewCommandsTest : public ::testing::Test {
protected:
    // The folder must stay declared before store: members are built in this order and destroyed in
    // reverse, so the folder exists when store is given its path and outlasts it.
    QTemporaryDir config;
    RegistryFolderScope store{config.path()};
};

TEST_F(ViewCommandsTest, EachSwitchTurnsAndIsStoredUnderItsValue)
{
    struct Case {
        const char* Action;
        const char* Value;
        bool Default;
    };
    const Case cases[] = {
        {"Action_ViewStatusBar", "StatusBar", true},
        {"Action_ViewLineNum", "ShowNumber", true},
        {"Action_ViewTimes", "ShowTimes", true},
        {"Action_ViewListLines", "ShowTabLine", true},
        {"Action_ViewNullTime", "ShowNullTime", true},
        {"Action_ViewOverlap", "ViewOverlap", true},
        {"Action_ViewScriptCmd", "ShowCommand", true},
        {"Action_IndexBold", "IndexBold", true},
        {"Action_ShowTimeString", "ShowTimeSTring", false},
        {"Action_SplitterV", "SplitterV", false},
        {"Action_MovieEditor", "MovieEditor", true},
        {"Action_Scroll", "hScrollBar", true},
        {"Action_LockFloatToolBar", "LockFloatToolBar", true},
        {"Action_StatusBarHint", "StatusBarHint", false},
    };
    ComposedEditor ed;
    ReadSettings(ed, SettingsDefaults());
    QSignalSpy changed(&ed.Actions, &ActionTable::ActionChanged);
    for (const Case& c : cases) {
        const QString name = QLatin1String(c.Action);
        ASSERT_EQ(ed.Actions.Find(name)->Checked, c.Default) << c.Action;
        changed.clear();
        ASSERT_TRUE(ed.Actions.Execute(name)) << c.Action;
        EXPECT_EQ(ed.Actions.Find(name)->Checked, !c.Default) << c.Action;
        // A switch may report more than once, but its own name must come last. The count is tested
        // first because last() needs a list that is not empty.
        EXPECT_TRUE(changed.count() >= 1 && changed.last().at(0).toString() == name) << c.Action;
    }
    WriteSettings(ed);
    // Each case expects the opposite of its default, so a value that was never stored cannot pass
    // by falling back: StatusBar starts true and has to read false.
    for (const Case& c : cases)
        EXPECT_EQ(RegReadBool(kSettingsKey, QLatin1String(c.Value), c.Default), !c.Default) << c.Value;

    // The next start finds every switch as it was left.
    ComposedEditor next;
    ReadSettings(next, SettingsDefaults());
    for (const Case& c : cases)
        EXPECT_EQ(next.Actions.Find(QLatin1String(c.Action))->Checked, !c.Default) << c.Action;
}

TEST_F(ViewCommandsTest, OverrideCodeSwitchHintAndOverflowHintPlace)
{
    ComposedEditor ed;
    Action* codes = ed.Actions.Find(QStringLiteral("Action_ViewScriptCmd"));
    // The hint names what the next run would do, not the present state: 隐藏 (hide) while the codes
    // are shown, 显示 (show) once they are off. It is read after an Update each time.
    ed.Actions.Update(codes->Name);
    EXPECT_EQ(codes->Hint, QStringLiteral("隐藏风格覆盖代码"));
    ed.Actions.Execute(codes->Name);
    ed.Actions.Update(codes->Name);
    EXPECT_EQ(codes->Hint, QStringLiteral("显示风格覆盖代码"));
    ed.DoNotClose = 1; // a tool window is open
    // With DoNotClose set the command is refused: Execute answers false, the action is found
    // disabled without a separate Update, and the mark stays off as the earlier run left it.
    EXPECT_FALSE(ed.Actions.Execute(codes->Name));
    EXPECT_FALSE(codes->Enabled);
    EXPECT_FALSE(codes->Checked);
    ed.DoNotClose = 0;

    Action* hint = ed.Actions.Find(QStringLiteral("Action_StatusBarHint"));
    ed.Actions.Update(hint->Name);
    EXPECT_TRUE(hint->Visible);
    ed.Actions.Execute(QStringLiteral("Action_ViewStatusBar"));
    // The hint switch is visible only while the status bar is shown, and the run above turned the
    // bar from on to off.
    ed.Actions.Update(hint->Name);
    EXPECT_FALSE(hint->Visible);
}

TEST_F(ViewCommandsTest, HelpNeedsItsFileAndIsShownByTheWindow)
{
    QTemporaryDir dir;
    ComposedEditor ed;
    HelpHost host;
    ed.SetHosts(testsupport::HostsOf(host));
    ed.Paths.HelpFileName = dir.filePath(QStringLiteral("Lumetra.html"));
    ed.Actions.Update(QStringLiteral("Action_Help"));
    EXPECT_FALSE(ed.Actions.Find(QStringLiteral("Action_Help"))->Enabled);
    EXPECT_FALSE(ed.Actions.Execute(QStringLiteral("Action_Help")));
    EXPECT_TRUE(host.Opened.isEmpty());

    ASSERT_TRUE(testsupport::WriteBytes(ed.Paths.HelpFileName, "<html></html>"));
    // No Update comes between making the file and this run, so Execute has to look for the file
    // itself; the disabled state left from above must not hold it back.
    EXPECT_TRUE(ed.Actions.Execute(QStringLiteral("Action_Help")));
    EXPECT_EQ(host.Opened, QStringList{ed.Paths.HelpFileName});
    // host is declared after ed and so is destroyed before it; the editor has to let go of it
    // first.
    ed.SetHosts({});
}

// The panes' font and color commands: a choice made in the window's dialog
// goes into its setting and the window is told as for applied options; a
// cancelled dialog changes nothing and tells nobody.
class LookHost : public ShellHost {
public:
    bool Choose = true;
    QStringList Titles;
    // The title is noted for a cancelled dialog too, but Font is left alone then.
    bool PickFont(FontSetting& Font, const QString& Title) override
    {
        Titles << Title;
        if (Choose)
            Font.Name = QStringLiteral("Chosen Sans");
        return Choose;
    }
    bool PickColor(int& Color, const QString& Title) override
    {
        Titles << Title;
        if (Choose)
            Color = 0x123456;
        return Choose;
    }
};

TEST_F(ViewCommandsTest, PaneLookCommandsSetTheirSettingThroughTheWindowsDialog)
{
    struct Case {
        ActionId Id;
        std::function<QString(const ProgramSettings&)> Value;
        QString Chosen;
    };
    // The field pointer is captured by value because the returned function outlives this call.
    // Hexadecimal text turns the host's 0x123456 into "123456", which lets colors and font names
    // share one QString column.
    const auto color = [](int ProgramSettings::*Field) {
        return [Field](const ProgramSettings& S) { return QString::number(S.*Field, 16); };
    };
    const auto font = [](FontSetting ProgramSettings::*Field) {
        return [Field](const ProgramSettings& S) { return (S.*Field).Name; };
    };
    const Case cases[] = {
        {ActionId::Action_ViewFont, font(&ProgramSettings::ViewFont), QStringLiteral("Chosen Sans")},
        {ActionId::Action_EditFont, font(&ProgramSettings::EditFont), QStringLiteral("Chosen Sans")},
        {ActionId::Action_ViewBackColor, color(&ProgramSettings::ViewBackColor), QStringLiteral("123456")},
        {ActionId::Action_EditBackColor, color(&ProgramSettings::EditBackColor), QStringLiteral("123456")},
        {ActionId::Action_TabLineColor, color(&ProgramSettings::TabLineColor), QStringLiteral("123456")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ActionName(c.Id).toStdString());
        // A new editor and host for each command keep the counts below exact: two titles and one
        // signal, whatever ran before.
        ComposedEditor ed;
        LookHost host;
        ed.SetHosts({.Shell = &host});
        QSignalSpy applied(&ed, &Editor::OptionsApplied);
        const QString before = c.Value(ed.Settings);

        host.Choose = false;
        ASSERT_TRUE(ed.Actions.Execute(c.Id));
        EXPECT_EQ(c.Value(ed.Settings), before);
        EXPECT_EQ(applied.count(), 0);

        host.Choose = true;
        ASSERT_TRUE(ed.Actions.Execute(c.Id));
        EXPECT_EQ(c.Value(ed.Settings), c.Chosen);
        // An ASSERT, since at(0) below needs an entry. The count covers both runs: none from the
        // cancelled one, one from the accepted one.
        ASSERT_EQ(applied.count(), 1);
        EXPECT_FALSE(applied.at(0).at(0).toBool());
        // Each dialog is titled with its command's hint.
        EXPECT_EQ(host.Titles, QStringList(2, ed.Actions.HintOf(c.Id)));
        ed.SetHosts({});
    }
}

} // namespace
