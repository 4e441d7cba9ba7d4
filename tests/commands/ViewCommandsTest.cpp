// The View menu's switches without a window: each one turns its check mark,
// tells the views (the table reports the change, the entry views reload
// where they show the entry differently) and is stored under its value at
// exit; the override-code switch's hint and the overflow-hint switch's
// place in the menu; Help enabled by its file and shown by the window.
#include "editor/Editor.h"
#include "shell/Composition.h"
#include "editor/Settings.h"
#include "editor/ShellHost.h"
#include "commands/view/ViewCommands.h"

#include "common/ScriptedHost.h"
#include "common/TestSupport.h"
#include "core/RegistryRoutines.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Stands in for the window and keeps the file names it is asked to open, so a test can tell both
// that help was requested and for which file.
class HelpHost : public ShellHost {
public:
    QStringList Opened;
    void OpenHelpFile(const QString& FileName) override { Opened.append(FileName); }
};

class ViewCommandsTest : public ::testing::Test {
protected:
    // Declared before the store, which takes its path on construction, and therefore destroyed
    // after it.
    QTemporaryDir config;
    RegistryFolderScope store{config.path()};
};

TEST_F(ViewCommandsTest, EachSwitchTurnsAndIsStoredUnderItsValue)
{
    // Ties an action to the name its state is stored under and to the state it has before anything
    // is stored. The stored name often differs from the action's, as with Action_Scroll and
    // hScrollBar.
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
    // Brings the check marks to their defaults first; the temporary store is still empty here.
    ReadSettings(ed, SettingsDefaults());
    // Connected after the settings are read, so the signals of that reading are not counted.
    QSignalSpy changed(&ed.Actions, &ActionTable::ActionChanged);
    for (const Case& c : cases) {
        const QString name = QLatin1String(c.Action);
        // Stops the test on a wrong start, since the inverted checks below would then mean
        // nothing.
        ASSERT_EQ(ed.Actions.Find(name)->Checked, c.Default) << c.Action;
        changed.clear();
        ASSERT_TRUE(ed.Actions.Execute(name)) << c.Action;
        EXPECT_EQ(ed.Actions.Find(name)->Checked, !c.Default) << c.Action;
        // A switch may report more than one change, but its own must come last. The count is
        // tested first because last() needs a non-empty list.
        EXPECT_TRUE(changed.count() >= 1 && changed.last().at(0).toString() == name) << c.Action;
    }
    WriteSettings(ed);
    // The default is also the fallback of the read, so a value that was not written, or was
    // written under another name, comes back as the default and fails.
    for (const Case& c : cases)
        EXPECT_EQ(RegReadBool(kSettingsKey, QLatin1String(c.Value), c.Default), !c.Default) << c.Value;

    // The next start finds every switch as it was left.
    ComposedEditor next;
    // Given the same defaults as the first editor, so the turned states can only come from the
    // store.
    ReadSettings(next, SettingsDefaults());
    for (const Case& c : cases)
        EXPECT_EQ(next.Actions.Find(QLatin1String(c.Action))->Checked, !c.Default) << c.Action;
}

TEST_F(ViewCommandsTest, OverrideCodeSwitchHintAndOverflowHintPlace)
{
    ComposedEditor ed;
    Action* codes = ed.Actions.Find(QStringLiteral("Action_ViewScriptCmd"));
    // The hint is renewed by Update and names what the next click will do: hide while the codes
    // are shown, show once they are hidden.
    ed.Actions.Update(codes->Name);
    EXPECT_EQ(codes->Hint, QStringLiteral("隐藏风格覆盖代码"));
    ed.Actions.Execute(codes->Name);
    ed.Actions.Update(codes->Name);
    EXPECT_EQ(codes->Hint, QStringLiteral("显示风格覆盖代码"));
    ed.DoNotClose = 1; // a tool window is open
    // While DoNotClose is set the action refuses and is disabled, and the check mark stays off as
    // the earlier switch left it.
    EXPECT_FALSE(ed.Actions.Execute(codes->Name));
    EXPECT_FALSE(codes->Enabled);
    EXPECT_FALSE(codes->Checked);
    ed.DoNotClose = 0;

    // This switch is shown in the menu only while the status bar is on, so turning the bar off and
    // updating hides it.
    Action* hint = ed.Actions.Find(QStringLiteral("Action_StatusBarHint"));
    ed.Actions.Update(hint->Name);
    EXPECT_TRUE(hint->Visible);
    ed.Actions.Execute(QStringLiteral("Action_ViewStatusBar"));
    ed.Actions.Update(hint->Name);
    EXPECT_FALSE(hint->Visible);
}

TEST_F(ViewCommandsTest, HelpNeedsItsFileAndIsShownByTheWindow)
{
    QTemporaryDir dir;
    ComposedEditor ed;
    HelpHost host;
    ed.SetHosts(testsupport::HostsOf(host));
    // Only the path is set; the file does not exist until it is written below.
    ed.Paths.HelpFileName = dir.filePath(QStringLiteral("Lumetra.html"));
    ed.Actions.Update(QStringLiteral("Action_Help"));
    EXPECT_FALSE(ed.Actions.Find(QStringLiteral("Action_Help"))->Enabled);
    EXPECT_FALSE(ed.Actions.Execute(QStringLiteral("Action_Help")));
    EXPECT_TRUE(host.Opened.isEmpty());

    ASSERT_TRUE(testsupport::WriteBytes(ed.Paths.HelpFileName, "<html></html>"));
    // Runs without another Update, so Execute has to look for the file again itself instead of
    // relying on the disabled state left from before.
    EXPECT_TRUE(ed.Actions.Execute(QStringLiteral("Action_Help")));
    EXPECT_EQ(host.Opened, QStringList{ed.Paths.HelpFileName});
    // The host is declared after the editor and is destroyed first, so the editor has to let go of
    // it here.
    ed.SetHosts({});
}

} // namespace
