// The main window's look on the offscreen screen: the first run's style,
// switching between a light and a dark style, the menu and toolbar looks,
// the toolbars and their check items, the opacity pop-up and the fade, the
// two pane layouts and the menus' opening.
#include "ui/shell/MainForm.h"
#include "ui/shell/Program.h"

#include "common/TestSupport.h"
#include "common/TestText.h"
#include "common/WidgetSupport.h"
#include "core/MsgBox.h"
#include "core/RegistryRoutines.h"
#include "core/WindowRoutines.h"
#include "platform/Registry.h"
#include "editor/Editor.h"
#include "editor/Settings.h"
#include "ui/common/DialogFrame.h"
#include "ui/shell/MainLayout.h"
#include "ui/shell/MainToolBars.h"
#include "ui/shell/WindowLook.h"
#include "ui/shell/WindowPel.h"

#include <QCursor>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QMenuBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using testsupport::ScriptedMsgBox;

namespace {

using testsupport::Settle;

int Brightness(const QColor& C)
{
    return ColorBrightness(quint32(C.rgb()));
}

class WindowLookTest : public ::testing::Test {
protected:
    std::unique_ptr<TMainForm> Start()
    {
        auto w = ComposeProgram(testsupport::TestWorld());
        w->show();
        Settle();
        w->FormShow({QStringLiteral("lumetra")});
        Settle();
        return w;
    }
    template <class T>
    static T* Child(QWidget* W, const char* Name)
    {
        return W->findChild<T*>(QLatin1String(Name));
    }
    static QColor ListText(QWidget* W)
    {
        return Child<QWidget>(W, "SubTitleBrowListBox")->palette().color(QPalette::Text);
    }
    static QColor ListBase(QWidget* W)
    {
        return Child<QWidget>(W, "SubTitleBrowListBox")->palette().color(QPalette::Base);
    }
    static QString MenuSheet(QWidget* W)
    {
        return Child<QMenu>(W, "ViewAdvMenu")->styleSheet();
    }
    static bool Flat(QWidget* W, const char* Bar)
    {
        const auto buttons = Child<QToolBar>(W, Bar)->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly);
        for (QToolButton* b : buttons)
            if (b->isVisible() && !b->autoRaise())
                return false;
        return true;
    }

    QTemporaryDir config;
    RegistryFolderScope store{config.path()};
};

TEST_F(WindowLookTest, FirstRunIsCharcoalDarkSlateThenALightStyleAndBack)
{
    {
        auto w = Start();
        Editor& ed = w->editor();
        // A first run: the dark default with the Office 2016 Black looks.
        EXPECT_EQ(ed.Settings.WindowStyle, U("Charcoal Dark Slate"));
        EXPECT_EQ(ed.Settings.AdvMenuStyleIndex, 13);
        EXPECT_EQ(ed.Settings.AdvToolBarStyleIndex, 14);
        EXPECT_LT(Brightness(QApplication::palette().color(QPalette::Window)), 128);
        EXPECT_EQ(ListText(w.get()), QColor(192, 192, 192));
        EXPECT_LT(Brightness(ListBase(w.get())), 128);
        EXPECT_EQ(w->look().TMSTextColor, QColor(192, 192, 192));
        EXPECT_FALSE(Flat(w.get(), "FileAdvToolBar"));
        EXPECT_TRUE(MenuSheet(w.get()).contains(QStringLiteral("QMenuBar { background: #262626")));
        EXPECT_EQ(w->look().GetSelectColor(), QColor(95, 95, 95));

        // The options dialog stores a light style and applies it with its
        // menu and toolbar looks.
        ed.Settings.WindowStyle = QStringLiteral("Light");
        w->look().SetWindowStyle(ed.Settings.WindowStyle, true);
        Settle();
        EXPECT_GT(Brightness(QApplication::palette().color(QPalette::Window)), 200);
        EXPECT_EQ(ed.Settings.AdvMenuStyleIndex, 20);
        EXPECT_EQ(ed.Settings.AdvToolBarStyleIndex, 20);
        EXPECT_EQ(ListText(w.get()), QColor(Qt::black));
        EXPECT_GT(Brightness(ListBase(w.get())), 200);
        EXPECT_TRUE(Flat(w.get(), "FileAdvToolBar"));
        EXPECT_TRUE(MenuSheet(w.get()).contains(QStringLiteral("QMenuBar { background: #ffffff")));
        EXPECT_TRUE(w->close());
    }
    // The next start keeps the stored style without synchronising: stored
    // looks stay even when they do not match the style.
    Registry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Lumetra\\WindowStyle"), true));
    reg.WriteString(QStringLiteral("WindowStyle"), QStringLiteral("Windows10 Blue"));
    reg.WriteInteger(QStringLiteral("MenuStyleIndex"), 13);
    reg.CloseKey();
    auto w = Start();
    EXPECT_EQ(w->editor().Settings.AdvMenuStyleIndex, 13);
    EXPECT_EQ(w->editor().Settings.AdvToolBarStyleIndex, 20);
    EXPECT_EQ(ListText(w.get()), QColor(Qt::black));
    EXPECT_EQ(w->look().TMSTextColor, QColor(192, 192, 192));
    EXPECT_FALSE(Flat(w.get(), "FileAdvToolBar")); // menu look 13
}

TEST_F(WindowLookTest, AStyleTheProgramDoesNotHoldIsReportedAndTheLookStays)
{
    auto w = Start();
    const QColor window = QApplication::palette().color(QPalette::Window);
    ScriptedMsgBox boxes({IDOK});
    w->look().SetWindowStyle(QStringLiteral("Nonesuch"), true);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].caption, U("错误"));
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), window);
    EXPECT_EQ(w->editor().Settings.AdvMenuStyleIndex, 13); // unchanged
    EXPECT_EQ(ListText(w.get()), QColor(Qt::black));
    EXPECT_EQ(w->look().GetSelectColor(), QColor(95, 95, 95)); // the stored name's
}

TEST_F(WindowLookTest, ToolbarsShowAndHideFromBothMenusAndTidyTheirSeparators)
{
    auto w = Start();
    MainToolBars& bars = w->toolBars();
    EXPECT_EQ(bars.ToolBars().size(), 6);
    auto* view = Child<QMenu>(w.get(), "ViewToolBarAdvSub");
    auto* pop = Child<QMenu>(w.get(), "ToolBarAdvPopSub");
    ASSERT_EQ(view->actions().size(), 6);
    ASSERT_EQ(pop->actions().size(), 6);
    EXPECT_EQ(view->actions().at(1)->text(), U("文件"));
    EXPECT_EQ(view->actions().at(1)->toolTip(), U("【选项】 是否显示文件工具栏"));
    // The menu bar stands in its own toolbar.
    EXPECT_TRUE(Child<QToolBar>(w.get(), "MenuAdvToolBar")->isAncestorOf(Child<QMenuBar>(w.get(), "AdvMainMenu")));

    Q_EMIT view->aboutToShow();
    EXPECT_TRUE(view->actions().at(3)->isChecked());
    view->actions().at(3)->trigger(); // hides the time-line toolbar
    EXPECT_FALSE(Child<QToolBar>(w.get(), "GetTimeAdvToolBar")->isVisible());
    EXPECT_FALSE(pop->actions().at(3)->isChecked());
    pop->actions().at(3)->trigger();
    EXPECT_TRUE(Child<QToolBar>(w.get(), "GetTimeAdvToolBar")->isVisible());
    EXPECT_TRUE(view->actions().at(3)->isChecked());

    // Hiding both buttons of a group leaves one separator between the rest.
    auto separators = [&] {
        int n = 0;
        for (QAction* a : Child<QToolBar>(w.get(), "EditAdvToolBar")->actions())
            n += a->isSeparator();
        return n;
    };
    EXPECT_EQ(separators(), 3);
    bars.SetButtonShown(QStringLiteral("EditAdvToolBar"), QStringLiteral("Action_Find"), false);
    bars.SetButtonShown(QStringLiteral("EditAdvToolBar"), QStringLiteral("Action_Replace"), false);
    EXPECT_EQ(separators(), 2);
    EXPECT_FALSE(Child<QToolBar>(w.get(), "EditAdvToolBar")->actions().contains(w->action(QStringLiteral("Action_Find"))));
    // The last button hidden: no separator at the end.
    bars.SetButtonShown(QStringLiteral("EditAdvToolBar"), QStringLiteral("ScriptCmdSpeedButton"), false);
    EXPECT_EQ(separators(), 1);
    EXPECT_FALSE(Child<QToolBar>(w.get(), "EditAdvToolBar")->actions().last()->isSeparator());
    // The hidden buttons are there again at the next start.
    EXPECT_TRUE(w->close());
    w.reset();
    auto next = Start();
    EXPECT_FALSE(next->toolBars().ButtonShown(QStringLiteral("EditAdvToolBar"), QStringLiteral("Action_Find")));
    EXPECT_EQ(Child<QToolBar>(next.get(), "EditAdvToolBar")->actions().size(), 6);
}

TEST_F(WindowLookTest, TheOverrideCodeButtonOffersTheOppositeOfTheMark)
{
    auto w = Start();
    QAction* button = w->toolBars().ScriptCmdSpeedButton();
    EXPECT_EQ(button->toolTip(), U("隐藏风格覆盖代码"));
    button->trigger();
    EXPECT_FALSE(w->action(QStringLiteral("Action_ViewScriptCmd"))->isChecked());
    EXPECT_EQ(button->toolTip(), U("显示风格覆盖代码"));
    // A tool window open: the switch is disabled.
    auto* tool = new QWidget;
    w->SetToolWindow(tool);
    w->IdlePass();
    EXPECT_FALSE(w->action(QStringLiteral("Action_ViewScriptCmd"))->isEnabled());
    EXPECT_FALSE(button->isEnabled());
    delete tool;
}

TEST_F(WindowLookTest, OpacityItemsAndTheFade)
{
    auto w = Start();
    WindowPel& pel = w->pel();
    Editor& ed = w->editor();
    EXPECT_FALSE(pel.Blending());
    pel.ActiveWindow = [&w] { return w.get(); };
    bool inside = false;
    pel.PointerInside = [&inside] { return inside; };

    // "60%" with the main window active.
    Q_EMIT pel.PelAdvPopupMenu()->aboutToShow();
    EXPECT_TRUE(Child<QAction>(w.get(), "P100")->isChecked());
    EXPECT_TRUE(pel.MenuPopUp);
    Child<QAction>(w.get(), "P60")->trigger();
    EXPECT_EQ(ed.Settings.MainFormPel, 153);
    EXPECT_TRUE(pel.Blending());
    EXPECT_NEAR(w->windowOpacity(), 0.6, 0.01);

    // Nothing fades while the menu is open; the mouse coming back ends that.
    inside = true;
    pel.PelTimerTimer();
    EXPECT_FALSE(pel.FadeRunning());
    pel.FormMouseEnter();
    EXPECT_FALSE(pel.MenuPopUp);
    EXPECT_TRUE(pel.PelTimer()->isActive());
    // The fade in: an animation of a quarter second, ending fully opaque.
    QElapsedTimer clock;
    clock.start();
    pel.PelTimerTimer();
    EXPECT_TRUE(pel.FadeRunning());
    while (pel.FadeRunning() && clock.elapsed() < 3000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_GE(clock.elapsed(), 200);
    EXPECT_EQ(pel.Alpha(), 255);
    // Out again: back to 153, and the timer stops (no player).
    inside = false;
    pel.PelTimerTimer();
    EXPECT_FALSE(pel.PelTimer()->isActive());
    while (pel.FadeRunning() && clock.elapsed() < 6000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(pel.Alpha(), 153);
    // A dialog open holds the fade.
    w->dialogFrame().DialogShow = true;
    inside = true;
    pel.PelTimerTimer();
    EXPECT_FALSE(pel.FadeRunning());
    w->dialogFrame().DialogShow = false;

    // "100%": blending off, no fading any more.
    Child<QAction>(w.get(), "P100")->trigger();
    EXPECT_FALSE(pel.Blending());
    EXPECT_EQ(ed.Settings.MainFormPel, 255);
    pel.PelTimerTimer();
    EXPECT_FALSE(pel.FadeRunning());

    // Another window of the program active: the dialogs' opacity.
    QWidget dialog;
    dialog.show();
    pel.ActiveWindow = [&dialog] { return &dialog; };
    Q_EMIT pel.PelAdvPopupMenu()->aboutToShow();
    EXPECT_FALSE(Child<QMenu>(w.get(), "ToolBarAdvPopSub")->menuAction()->isVisible());
    Child<QAction>(w.get(), "P40")->trigger();
    EXPECT_EQ(ed.Settings.SubFormPel, 102);
    EXPECT_EQ(w->dialogFrame().SubFormPel, 102);
    EXPECT_NEAR(dialog.windowOpacity(), 0.4, 0.01);
    EXPECT_EQ(ed.Settings.MainFormPel, 255);
}

TEST_F(WindowLookTest, StoredOpacityIsLimitedAtStart)
{
    Registry reg;
    ASSERT_TRUE(reg.OpenKey(kSettingsKey, true));
    reg.WriteInteger(QStringLiteral("MainFormPel"), 20);
    reg.WriteInteger(QStringLiteral("SubFormPel"), 230);
    reg.CloseKey();
    // The mouse is elsewhere: a window under it would rightly fade in.
    QCursor::setPos(QPoint(-1000, -1000));
    auto w = Start();
    EXPECT_EQ(w->editor().Settings.MainFormPel, 51);
    EXPECT_EQ(w->editor().Settings.SubFormPel, 255);
    EXPECT_TRUE(w->pel().Blending());
    // A fade begun by the window's first activation ends where it waits (a
    // loaded machine may look before it has ended).
    (void)QTest::qWaitFor([&] { return !w->pel().FadeRunning(); }, 3000);
    EXPECT_NEAR(w->windowOpacity(), 0.2, 0.01);
    // It waits there for the mouse to come in; nothing looks meanwhile.
    EXPECT_FALSE(w->pel().PelTimer()->isActive());
}

TEST_F(WindowLookTest, BothLayoutsFromTheViewMenu)
{
    auto w = Start();
    w->resize(900, 700);
    Settle();
    TWindowSize& last = w->editor().Settings.LastW;
    auto* splitter = Child<QSplitter>(w.get(), "MainSplitter");
    auto* pages = Child<QTabWidget>(w.get(), "PageControl");
    EXPECT_EQ(splitter->orientation(), Qt::Vertical);

    last.SplitterX = 320;
    w->action(QStringLiteral("Action_SplitterV"))->trigger();
    Settle();
    EXPECT_EQ(splitter->orientation(), Qt::Horizontal);
    EXPECT_EQ(splitter->handleWidth(), 5);
    EXPECT_EQ(pages->width(), 320);
    EXPECT_GT(pages->x(), Child<QGroupBox>(w.get(), "TextViewGroupBox")->x());

    last.SplitterY = 210;
    w->action(QStringLiteral("Action_SplitterV"))->trigger();
    Settle();
    EXPECT_EQ(splitter->orientation(), Qt::Vertical);
    EXPECT_EQ(pages->height(), 210);
    EXPECT_GT(pages->y(), Child<QGroupBox>(w.get(), "TextViewGroupBox")->y());

    // The user drags the splitter: the stacked height is kept, and stored.
    const int total = splitter->sizes().value(0) + splitter->sizes().value(1);
    splitter->setSizes({total - 150, 150});
    w->paneLayout().MainSplitterMoved();
    EXPECT_EQ(last.SplitterY, 150);
    EXPECT_TRUE(w->close());
    w.reset();
    EXPECT_EQ(RegReadInt(kSettingsKey, QStringLiteral("SplitterY"), 0), 150);
    EXPECT_FALSE(RegReadBool(kSettingsKey, QStringLiteral("SplitterV"), true));
}

TEST_F(WindowLookTest, MenusOpeningHoldTheFade)
{
    // (Typed text waits for the command chosen: TypedTextRouteTest.)
    auto w = Start();
    for (const char* name : {"ViewAdvMenu", "FormatAdvMenu", "VideoAdvMenu", "HelpAdvMenu"}) {
        w->pel().MenuPopUp = false;
        Q_EMIT Child<QMenu>(w.get(), name)->aboutToShow();
        EXPECT_TRUE(w->pel().MenuPopUp) << name;
    }
}

TEST_F(WindowLookTest, TheInterfaceLanguageIsStoredAndShownAtTheNextStart)
{
    // Qt's own dialogs speak the interface language too.
    const auto fileTypeLabel = [] {
        QFileDialog d;
        d.setOption(QFileDialog::DontUseNativeDialog);
        const auto* label = d.findChild<QLabel*>(QStringLiteral("fileTypeLabel"));
        return label ? label->text() : QString();
    };
    {
        auto w = Start();
        EXPECT_EQ(fileTypeLabel(), U("文件类型："));
        auto* traditional = Child<QAction>(w.get(), "ChineseTraSub");
        ASSERT_NE(traditional, nullptr);
        ScriptedMsgBox boxes({IDOK});
        traditional->trigger();
        // The confirmation already speaks the new language.
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_TRUE(boxes.shown()[0].text.contains(U("繁體漢字"))) << boxes.shown()[0].text.toStdString();
        Q_EMIT Child<QMenu>(w.get(), "LanguageSub")->aboutToShow();
        EXPECT_TRUE(traditional->isChecked());
        EXPECT_FALSE(Child<QAction>(w.get(), "DefaultSub")->isChecked());
        EXPECT_TRUE(w->close());
    }
    EXPECT_EQ(RegReadInt(kSettingsKey, QStringLiteral("Language"), 0), 0x0404);
    auto w = Start();
    EXPECT_EQ(Child<QMenuBar>(w.get(), "AdvMainMenu")->actions().first()->text(), U(" 檔案(&F) "));
    EXPECT_EQ(Child<QAction>(w.get(), "FileAdvToolBarItem")->text(), U("檔案"));
    EXPECT_EQ(w->action(QStringLiteral("Action_ViewStatusBar"))->text(), U("狀態列(&S)"));
    EXPECT_EQ(fileTypeLabel(), U("檔案型態："));
}

TEST_F(WindowLookTest, FloatingToolbarsFollowTheWindow)
{
    auto w = Start();
    w->move(100, 100);
    Settle();
    QToolBar* bar = Child<QToolBar>(w.get(), "MovieAdvToolBar");
    // Float it as the user would by dragging it off the window.
    w->removeToolBar(bar);
    bar->setParent(w.get(), Qt::Tool | Qt::FramelessWindowHint);
    bar->show();
    bar->move(700, 500);
    Settle();
    if (!bar->isFloating())
        GTEST_SKIP() << "this platform cannot float a toolbar";
    w->move(130, 90);
    Settle();
    EXPECT_EQ(bar->pos(), QPoint(730, 490));
    w->action(QStringLiteral("Action_LockFloatToolBar"))->trigger();
    w->move(100, 100);
    Settle();
    EXPECT_EQ(bar->pos(), QPoint(730, 490));
}

} // namespace
