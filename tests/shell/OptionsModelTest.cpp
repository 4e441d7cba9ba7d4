// The options dialog without its window: values taken over on Apply, at
// once or at close; the pending-changes state; the style, opacity,
// association and preview rules; the shortcut pages written back; the reset
// of all settings.
#include "editor/Editor.h"
#include "shell/Composition.h"
#include "shell/OptionsModel.h"
#include "editor/Settings.h"
#include "shell/ShortCutSets.h"

#include "common/TestSupport.h"
#include "common/TestText.h"
#include "core/MsgBox.h"
#include "platform/Registry.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using testsupport::ScriptedMsgBox;

namespace {

// Fixture for the options model on a real composed editor, with settings and files in temporary
// folders. Each test sets ed.Settings first and then builds an OptionsModel, because the model
// reads its Values at construction. A test edits Values and calls Changed with the control
// concerned, then Apply, Ok or Close, and checks what reached the editor.
class OptionsModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The preview file equals the default one, which the model treats as no film chosen: the
        // blank text is shown and the reset is disabled. PreviewVideo starts from this state.
        ed.Paths.DefaultPreviewFileName = temp.filePath(QStringLiteral("DefaultPreview.mp4"));
        ed.Settings.PreviewFileName = ed.Paths.DefaultPreviewFileName;
        // Gives the actions their keys before a model is built, since the model's shortcut pages
        // are filled from the actions.
        LoadShortCutSets(ed.Actions);
    }
    // Finds a row by action name, so the tests do not depend on the order within a page. Returns
    // -1 when the page has no such action.
    int Row(OptionsModel& M, ActionList List, const char* Name)
    {
        const auto& rows = M.Page(List).Rows();
        for (int i = 0; i < rows.size(); ++i)
            if (rows.at(i).Name == QLatin1String(Name))
                return i;
        return -1;
    }

    // Declaration order matters: store needs the path of config, and ed needs the path of temp.
    // Destruction runs in reverse, so the editor goes before the folders and the settings scope it
    // was built on.
    QTemporaryDir config;
    RegistryFolderScope store{config.path()};
    QTemporaryDir temp;
    ComposedEditor ed{temp.path()};
};

TEST_F(OptionsModelTest, ApplyTakesOverWhatChangedAndAtOnceValuesNeedNoApply)
{
    ed.Settings.CheckUpdateDays = 7;
    ed.Settings.SkipStep = 2000;
    OptionsModel m(ed);
    EXPECT_FALSE(m.ApplyEnabled());
    EXPECT_EQ(m.Values.CheckUpdateDays, 7);
    // The test never sets this value, so 30 is the editor's own default arriving in the model.
    EXPECT_EQ(m.Values.ReOpenIniCount, 30);

    // Writing to Values alone does nothing; the Changed call after it is what marks the control as
    // pending.
    m.Values.CheckUpdateDays = 30;
    m.Changed(OptionControl::CheckUpdateDays);
    m.Values.SkipStep = 3500;
    m.Changed(OptionControl::TimeValue);
    m.Values.OpenCheckAnnex = false;
    m.Changed(OptionControl::OpenCheckAnnex);
    m.Values.DefaultType = 2;
    m.Changed(OptionControl::DefaultType);
    EXPECT_TRUE(m.ApplyEnabled());
    EXPECT_EQ(ed.Settings.CheckUpdateDays, 7) << "nothing before Apply";

    // At-once values are stored by their own change and leave Apply alone.
    OptionsModel other(ed);
    // The pending state belongs to one model: this second model stays without pending changes
    // while m still has four.
    other.Values.LrcBlankLine = false;
    other.Changed(OptionControl::LrcBlankLine);
    EXPECT_FALSE(ed.LrcBlankLine);
    EXPECT_FALSE(other.ApplyEnabled());

    // The spy must exist before Apply. Four pending changes still give a single OptionsApplied
    // signal.
    QSignalSpy applied(&ed, &Editor::OptionsApplied);
    m.Apply();
    EXPECT_FALSE(m.ApplyEnabled());
    EXPECT_EQ(ed.Settings.CheckUpdateDays, 30);
    EXPECT_EQ(ed.Settings.SkipStep, 3500);
    EXPECT_FALSE(ed.OpenCheckAnnex);
    EXPECT_EQ(ed.Settings.DefaultType, 2);
    EXPECT_EQ(applied.count(), 1);

    // "确定" with nothing pending only closes.
    m.Values.DefaultType = 3;
    // The 3 was put into Values without a Changed call, so nothing is pending and the stored 2
    // from the earlier Apply remains.
    m.Ok();
    EXPECT_EQ(ed.Settings.DefaultType, 2);
    // The argument of Close is stored as TreeViewIndex, whether or not anything was applied.
    m.Close(4);
    EXPECT_EQ(ed.Settings.TreeViewIndex, 4);
}

TEST_F(OptionsModelTest, ToolbarFollowsTheMenuStyleByName)
{
    // With these two boxes the menu list can be used, while the toolbar list is locked because it
    // follows the menu.
    ed.Settings.SyncMenuStyle = false;
    ed.Settings.ToolbarAsMenuStyle = true;
    OptionsModel m(ed);
    EXPECT_TRUE(m.MenuListEnabled());
    EXPECT_FALSE(m.ToolBarListEnabled());
    // The menu and toolbar lists differ in length, so an index cannot be copied from one to the
    // other. The style is matched by name: menu 5 becomes toolbar 6, and menu 18 becomes toolbar
    // 23.
    ASSERT_EQ(MenuStyleNames().size(), 23);
    ASSERT_EQ(ToolBarStyleNames().size(), 25);
    ASSERT_EQ(WindowStyleNames().size(), 40);
    m.Values.MenuStyleIndex = 5; // Office2007Obsidian
    m.Changed(OptionControl::MenuStyle);
    EXPECT_EQ(m.Values.ToolBarStyleIndex, 6);
    m.Values.MenuStyleIndex = 18; // WindowsVista
    m.Changed(OptionControl::MenuStyle);
    EXPECT_EQ(m.Values.ToolBarStyleIndex, 23);
    EXPECT_TRUE(m.ApplyEnabled());
    m.Apply();
    EXPECT_EQ(ed.Settings.AdvMenuStyleIndex, 18);
    EXPECT_EQ(ed.Settings.AdvToolBarStyleIndex, 23);

    // The box alone: at close, also when nothing was applied.
    m.Values.ToolbarAsMenuStyle = false;
    m.Changed(OptionControl::ToolbarAsMenuStyle);
    EXPECT_TRUE(m.ToolBarListEnabled());
    // The global-style box overrules the other one: it locks both lists, although the toolbar list
    // was free a moment ago.
    m.Values.SyncMenuStyle = true;
    m.Changed(OptionControl::SyncMenuStyle);
    EXPECT_FALSE(m.MenuListEnabled());
    EXPECT_FALSE(m.ToolBarListEnabled());
    // No Apply has run since the two boxes changed. Closing stores the follow box and drops the
    // global-style box.
    m.Close(1);
    EXPECT_FALSE(ed.Settings.ToolbarAsMenuStyle);
    EXPECT_FALSE(ed.Settings.SyncMenuStyle) << "the global-style box waits for Apply";
}

// Opening shows the stored toolbar style, or, while the toolbar follows
// the menu, the toolbar style named like the menu's; nothing waits for Apply.
TEST_F(OptionsModelTest, OpeningShowsTheToolbarStyleByTheFollowBox)
{
    // Menu and ToolBar are the stored indexes, and Shown is the toolbar index the freshly opened
    // model must present.
    struct Case {
        bool Sync, Follow;
        int Menu, ToolBar, Shown;
    };
    // Only Follow decides. The first two rows show the stored 11 whatever Sync is; the last two
    // ignore the stored 11 and 0 and show the index of the menu's style name.
    const Case cases[] = {
        {false, false, 5, 11, 11},
        {true, false, 5, 11, 11},
        {false, true, 5, 11, 6}, // Office2007Obsidian
        {true, true, 18, 0, 23}, // WindowsVista
    };
    for (const Case& c : cases) {
        ed.Settings.SyncMenuStyle = c.Sync;
        ed.Settings.ToolbarAsMenuStyle = c.Follow;
        ed.Settings.AdvMenuStyleIndex = c.Menu;
        ed.Settings.AdvToolBarStyleIndex = c.ToolBar;
        // A new model for every row, as the choice under test is made on opening.
        OptionsModel m(ed);
        EXPECT_EQ(m.Values.MenuStyleIndex, c.Menu);
        EXPECT_EQ(m.Values.ToolBarStyleIndex, c.Shown) << c.Sync << c.Follow;
        EXPECT_FALSE(m.ApplyEnabled());
    }
}

TEST_F(OptionsModelTest, OpacityAndWindowStyle)
{
    // 200 matches no button exactly. It lies between 153 (60% of 255) and 255, and is shown as
    // button 2, the 60% one.
    ed.Settings.MainFormPel = 200;
    ed.Settings.WindowStyle = QStringLiteral("Glow");
    OptionsModel m(ed);
    EXPECT_EQ(m.Values.MainPelButton, 2);
    EXPECT_EQ(PelButtonTexts().at(m.Values.MainPelButton), QStringLiteral("60%"));
    EXPECT_EQ(m.Values.SubPelButton, 4);
    EXPECT_EQ(m.Values.WindowStyle, QStringLiteral("Glow"));

    // Choosing another style and then the stored one again still applies it.
    QSignalSpy applied(&ed, &Editor::OptionsApplied);
    m.Values.WindowStyle = QStringLiteral("Sky");
    m.Changed(OptionControl::WindowStyle);
    m.Values.WindowStyle = QStringLiteral("Glow");
    m.Changed(OptionControl::WindowStyle);
    // Glow is also the stored style, so comparing values would find no change. The Changed calls
    // themselves leave the marker that keeps Apply enabled.
    EXPECT_TRUE(m.ApplyEnabled());
    m.Apply();
    ASSERT_EQ(applied.count(), 1);
    // The signal's first argument tells whether a window style was chosen since the last Apply.
    EXPECT_TRUE(applied.at(0).at(0).toBool());
    // Apply writes the value of the shown button even though the opacity was not touched: the
    // stored 200 becomes 153.
    EXPECT_EQ(ed.Settings.MainFormPel, 153);
    EXPECT_EQ(ed.Settings.SubFormPel, 255);
    // Only the opacity changes this time, so the second signal must carry false. Button 0 stores
    // 51, which is 20% of 255.
    m.Values.MainPelButton = 0;
    m.Changed(OptionControl::MainPel);
    m.Apply();
    EXPECT_FALSE(applied.at(1).at(0).toBool()) << "the marker is cleared by Apply";
    EXPECT_EQ(ed.Settings.MainFormPel, 51);

    // A stored style the list does not hold shows the first.
    ed.Settings.WindowStyle = QStringLiteral("Nonesuch");
    // The style is looked up when a model opens, so the unknown name needs a new model to show the
    // fallback.
    OptionsModel next(ed);
    EXPECT_EQ(next.Values.WindowStyle, QStringLiteral("Windows"));
}

TEST_F(OptionsModelTest, AssociationBoxesRunTheirCommandsOnApply)
{
    // A stand-in for the association commands: the "system" association
    // follows what the command last did.
    bool srtOwned = false;
    QStringList done;
    // The first function is the command: it flips the mark and makes srtOwned follow. The second
    // is the update, which sets the mark again from srtOwned.
    ed.Actions.Bind(
        QStringLiteral("Action_SrtAssociated"),
        [&] {
            Action* a = ed.Actions.Find(QStringLiteral("Action_SrtAssociated"));
            a->Checked = !a->Checked;
            done.append(a->Checked ? QStringLiteral("set") : QStringLiteral("cancel"));
            srtOwned = a->Checked;
        },
        [&](Action& A) { A.Checked = srtOwned; });
    OptionsModel m(ed);
    EXPECT_FALSE(m.Values.Associated[0]);

    // Ticking and unticking: Apply stays enabled, and Apply changes nothing.
    m.Values.Associated[0] = true;
    m.Changed(OptionControl::Associated);
    EXPECT_TRUE(m.ApplyEnabled());
    EXPECT_TRUE(m.AssociatedChange());
    m.Values.Associated[0] = false;
    m.Changed(OptionControl::Associated);
    EXPECT_TRUE(m.ApplyEnabled());
    EXPECT_FALSE(m.AssociatedChange());
    EXPECT_FALSE(m.ShieldShown());
    m.Apply();
    // The command only flips the mark, so a single "cancel" means the mark stood ticked when it
    // ran. The flip therefore ended on the box's value, unticked, and srtOwned stayed false.
    EXPECT_EQ(done, QStringList{QStringLiteral("cancel")});
    EXPECT_FALSE(srtOwned);

    m.Values.Associated[0] = true;
    m.Changed(OptionControl::Associated);
    m.Apply();
    EXPECT_TRUE(srtOwned);
    EXPECT_TRUE(m.Values.Associated[0]);
    // After Apply the box and the association agree again, so no difference is left to carry out.
    EXPECT_FALSE(m.AssociatedChange());
    // Unbound association commands keep their marks.
    EXPECT_FALSE(ed.Actions.Find(QStringLiteral("Action_LrcAssociated"))->Checked);
}

TEST_F(OptionsModelTest, ShortcutPagesAreWrittenBackOnApplyOnly)
{
    OptionsModel m(ed);
    EXPECT_EQ(ed.Actions.Find(QStringLiteral("Action_MovieWindow"))->Hint, U("下一个播放窗口"));
    const int show = Row(m, ActionList::General, "Action_ShowTime");
    // Column 1 holds the Ctrl part of the key. Only that part changes, so the stored F8 becomes
    // Ctrl+F8 on Apply.
    EXPECT_TRUE(m.EditShortCut(ActionList::General, show, 1, QStringLiteral("Ctrl+"), nullptr));
    EXPECT_TRUE(m.ApplyEnabled());
    EXPECT_EQ(ShowTimeShortCut(ed.Actions), QStringLiteral("F8"));
    const int pause = Row(m, ActionList::Movie, "Action_Pause");
    // Column 2 holds the key itself.
    EXPECT_TRUE(m.EditShortCut(ActionList::Movie, pause, 2, QStringLiteral("K"), nullptr));

    // A second dialog opened meanwhile (as after Cancel) shows the actions' keys.
    OptionsModel cancelled(ed);
    // Each model takes its rows from the actions when it is built, so the unapplied edit in m does
    // not show here.
    EXPECT_EQ(cancelled.Page(ActionList::General).Rows().at(show).ShortCut.CtrlKey, QString());

    m.Apply();
    EXPECT_EQ(ShowTimeShortCut(ed.Actions), QStringLiteral("Ctrl+F8"));
    EXPECT_EQ(ed.Actions.Find(QStringLiteral("Action_Pause"))->ShortCut, QStringLiteral("K"));
    // Stored at exit.
    SaveShortCutSets(ed.Actions);
    // A second editor with its own actions can know the new key only through what SaveShortCutSets
    // stored.
    ComposedEditor next(temp.path());
    LoadShortCutSets(next.Actions);
    EXPECT_EQ(ShowTimeShortCut(next.Actions), QStringLiteral("Ctrl+F8"));
}

TEST_F(OptionsModelTest, PreviewVideo)
{
    QString picked;
    int made = 0;
    PreviewMade makes = PreviewMade::Failed;
    OptionsServices services;
    // Both services capture by reference, so later steps steer the same model by changing picked
    // and makes.
    services.PickPreviewFile = [&](const QString&) { return picked; };
    services.MakePreviewMovie = [&](const QString& File, const TPreViewVideo& V) {
        ++made;
        EXPECT_EQ(File, ed.Paths.DefaultPreviewFileName);
        EXPECT_EQ(V.Pixel, QStringLiteral("1280x720"));
        return makes;
    };
    OptionsModel m(ed, services);
    EXPECT_EQ(m.PreviewEditText(), BlankPreviewText());
    EXPECT_FALSE(m.ResetPreviewEnabled());

    const QString film = temp.filePath(QStringLiteral("film.mkv"));
    ASSERT_TRUE(testsupport::WriteBytes(film, "x"));
    picked = film;
    m.PickPreview();
    EXPECT_EQ(ed.Settings.PreviewFileName, film) << "at once";
    EXPECT_EQ(m.PreviewEditText(), film);
    EXPECT_TRUE(m.ResetPreviewEnabled());
    EXPECT_FALSE(m.ApplyEnabled());

    {
        // Each scripted box lives in its own block, so its answer and its list of shown boxes
        // belong to one reset only.
        ScriptedMsgBox boxes({IDCANCEL});
        m.ResetPreview(nullptr);
        EXPECT_EQ(ed.Settings.PreviewFileName, film);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown().at(0).caption, U("重置预览视频"));
        EXPECT_EQ(boxes.shown().at(0).text,
                  U("当前用户指定的预览文件 ") + film + U(" 将被默认预览文件取代。确定继续吗?"));
    }
    {
        ScriptedMsgBox boxes({IDOK});
        m.ResetPreview(nullptr);
        EXPECT_EQ(ed.Settings.PreviewFileName, ed.Paths.DefaultPreviewFileName);
    }

    // Making the blank video stores its parameters; a failure lets the user pick a film.
    m.Values.PreviewPixel = QStringLiteral("1280x720");
    m.Values.PreviewLengthIndex = 0;
    picked = film;
    // The making reports Failed here. The size and length are stored all the same, index 0 as
    // length 1, and the film from the picker becomes the preview.
    m.MakePreview();
    EXPECT_EQ(made, 1);
    EXPECT_EQ(ed.Settings.DefaultPreview.Pixel, QStringLiteral("1280x720"));
    EXPECT_EQ(ed.Settings.DefaultPreview.Length, 1);
    EXPECT_EQ(ed.Settings.PreviewFileName, film);
    makes = PreviewMade::Made;
    // The failure left the film as preview file, so the default is put back to show that a
    // successful making keeps it.
    ed.Settings.PreviewFileName = ed.Paths.DefaultPreviewFileName;
    m.MakePreview();
    EXPECT_EQ(ed.Settings.PreviewFileName, ed.Paths.DefaultPreviewFileName);
    // A making the user stopped offers no film to pick afterwards.
    makes = PreviewMade::Cancelled;
    // A film is ready in the picker, so asking for one after the cancelled making would show as a
    // changed preview file.
    picked = film;
    m.MakePreview();
    EXPECT_EQ(made, 3);
    EXPECT_EQ(ed.Settings.PreviewFileName, ed.Paths.DefaultPreviewFileName);

    // 320x240 is the smallest size allowed, both limits included.
    for (const char* ok : {"320x240", "1920x1080"})
        EXPECT_TRUE(PreviewPixelValid(QLatin1String(ok))) << ok;
    // In turn: width one too small, height one too small, no height, empty, no numbers, and a
    // third part.
    for (const char* bad : {"319x240", "320x239", "1920", "", "x", "1280x720x5"})
        EXPECT_FALSE(PreviewPixelValid(QLatin1String(bad))) << bad;
    // The filter judges a key by the text already there: an x needs digits before it and may come
    // only once, and other letters are refused.
    EXPECT_FALSE(PreviewPixelKeyAccepted(QString(), u'x'));
    EXPECT_FALSE(PreviewPixelKeyAccepted(QStringLiteral("12x3"), u'x'));
    EXPECT_FALSE(PreviewPixelKeyAccepted(QStringLiteral("12"), u'a'));
    EXPECT_TRUE(PreviewPixelKeyAccepted(QStringLiteral("12"), u'x'));
    EXPECT_TRUE(PreviewPixelKeyAccepted(QStringLiteral("12x"), u'7'));
    // Character 8 is the backspace, which has to pass or the text could not be corrected.
    EXPECT_TRUE(PreviewPixelKeyAccepted(QStringLiteral("12x"), QChar(8)));
    EXPECT_EQ(PreviewLengthItems().size(), 16);
    EXPECT_EQ(PreviewLengthItems().at(5), QStringLiteral("180"));
}

// A size below 320 by 240 never reaches the making: nothing is stored, no
// video is made (the old one stays) and no film is asked for instead.
TEST_F(OptionsModelTest, ARefusedPreviewSizeIsNeitherStoredNorMade)
{
    int made = 0, picked = 0;
    OptionsServices services;
    // The picker only counts and returns an empty name; the count shows whether the model asked
    // for a film.
    services.PickPreviewFile = [&](const QString&) {
        ++picked;
        return QString();
    };
    services.MakePreviewMovie = [&](const QString&, const TPreViewVideo&) {
        ++made;
        return PreviewMade::Made;
    };
    OptionsModel m(ed, services);
    // Copied before the loop, so a refused size that got stored in any round would differ from it.
    const TPreViewVideo stored = ed.Settings.DefaultPreview;
    for (const char* refused : {"305x235", "300x200", "319x240", "1920", ""}) {
        SCOPED_TRACE(refused);
        m.Values.PreviewPixel = QLatin1String(refused);
        m.Values.PreviewLengthIndex = 0;
        m.MakePreview();
        EXPECT_EQ(made, 0);
        EXPECT_EQ(picked, 0);
        EXPECT_EQ(ed.Settings.DefaultPreview.Pixel, stored.Pixel);
        EXPECT_EQ(ed.Settings.DefaultPreview.Length, stored.Length);
    }
    // The defaults' button puts an allowed size in first.
    m.ResetAndMakePreview();
    // The loop left an empty size in Values and no video made, so this one making depends on the
    // defaults being put in first.
    EXPECT_EQ(made, 1);
    EXPECT_EQ(ed.Settings.DefaultPreview.Pixel, QStringLiteral("1920x1080"));
}

TEST_F(OptionsModelTest, ResetOfAllSettings)
{
    OptionsModel m(ed);
    {
        ScriptedMsgBox boxes({IDCANCEL});
        EXPECT_FALSE(m.ResetAll(nullptr));
        EXPECT_FALSE(ed.Settings.ReBuildDefault);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown().at(0).caption, U("重置选项"));
        // The topmost flag is masked out, as it does not matter here. The second button, Cancel,
        // must be the default.
        EXPECT_EQ(boxes.shown().at(0).flags & ~MB_TOPMOST, MB_OKCANCEL | MB_ICONINFORMATION | MB_DEFBUTTON2);
        EXPECT_TRUE(boxes.shown().at(0).text.endsWith(U("\r　　按“确定”后重启程序生效。按“取消”退出。")));
    }
    // Enabled is refreshed by the action's update, so it has to run before the check. A cancelled
    // reset leaves the options available.
    ed.Actions.Update(QStringLiteral("Action_Option"));
    EXPECT_TRUE(ed.Actions.Find(QStringLiteral("Action_Option"))->Enabled);
    // A change is left pending on purpose, to show that a confirmed reset drops it instead of
    // applying it.
    m.Values.DefaultType = 3;
    m.Changed(OptionControl::DefaultType);
    ScriptedMsgBox boxes({IDOK});
    EXPECT_TRUE(m.ResetAll(nullptr));
    EXPECT_TRUE(ed.Settings.ReBuildDefault);
    EXPECT_EQ(ed.Settings.DefaultType, 0) << "closed without Apply";
    ed.Actions.Update(QStringLiteral("Action_Option"));
    // Once a reset is waiting for the restart, the options can no longer be opened.
    EXPECT_FALSE(ed.Actions.Find(QStringLiteral("Action_Option"))->Enabled);
}

TEST_F(OptionsModelTest, OverflowHintOnlyWithTheStatusBar)
{
    Action* hint = ed.Actions.Find(QStringLiteral("Action_StatusBarHint"));
    Action* bar = ed.Actions.Find(QStringLiteral("Action_ViewStatusBar"));
    bar->Checked = true;
    // The starting mark is not fixed here, so the test only asks that the command flips it.
    const bool before = hint->Checked;
    EXPECT_TRUE(ed.Actions.Execute(hint->Name));
    EXPECT_NE(hint->Checked, before);
    EXPECT_TRUE(hint->Visible);
    bar->Checked = false;
    // The status bar's mark was set directly, so the hint becomes hidden only when its own update
    // runs.
    ed.Actions.Update(hint->Name);
    EXPECT_FALSE(hint->Visible);
}

} // namespace
