// The options dialog and the status-bar explanations on the offscreen
// screen: a value changed in the dialog is applied to the window and stored
// at exit, shortcuts edited on their page work and are refused on conflict,
// the reset deletes every setting, and the status bar explains what the
// mouse points at.
#include "ui/shell/MainForm.h"
#include "common/MainFormSupport.h"
#include "ui/shell/Program.h"
#include "ui/shell/OptionsForm.h"

#include "common/PrivateDesktop.h"
#include "common/TestSupport.h"
#include "common/TestText.h"
#include "common/WidgetSupport.h"
#include "core/MsgBox.h"
#include "core/RegistryRoutines.h"
#include "platform/Registry.h"
#include "editor/Editor.h"
#include "editor/FileCommands.h"
#include "editor/Settings.h"
#include "shell/ShortCutSets.h"
#include "shell/WindowStyles.h"
#include "ui/common/CueGroupBox.h"
#include "ui/common/DialogFrame.h"
#include "ui/shell/EntryEditorPane.h"
#include "ui/shell/EntryListView.h"
#include "ui/shell/WindowLook.h"
#include "ui/shell/WindowPel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QEnterEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStatusTipEvent>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using testsupport::ScriptedMsgBox;

namespace {

using testsupport::Settle;

class OptionsFormTest : public ::testing::Test {
protected:
    static std::unique_ptr<TMainForm> Start() { return testsupport::StartMainForm({QStringLiteral("lumetra")}); }
    // Opens the dialog with "选项(&O)..." and runs Steps while it is open.
    static void WithDialog(TMainForm& W, const std::function<void(TOptionsForm&)>& Steps)
    {
        bool ran = false;
        QTimer::singleShot(0, &W, [&] {
            auto* form = W.findChild<TOptionsForm*>();
            ASSERT_NE(form, nullptr);
            ran = true;
            Steps(*form);
            if (form->isVisible())
                form->reject();
        });
        W.action(QStringLiteral("Action_Option"))->trigger();
        EXPECT_TRUE(ran);
        EXPECT_EQ(W.findChild<TOptionsForm*>(), nullptr) << "the dialog lives only while it is shown";
    }
    static int GridRow(const TOptionsForm& F, int Page, const char* Name)
    {
        const auto& rows = const_cast<TOptionsForm&>(F).model().Page(F.HotKeyPages[Page].List).Rows();
        for (int i = 0; i < rows.size(); ++i)
            if (rows.at(i).Name == QLatin1String(Name))
                return i;
        return -1;
    }
    static void Pick(QComboBox* Box, const QString& Text)
    {
        const int i = Box->findText(Text);
        ASSERT_GE(i, 0) << qPrintable(Text);
        Box->setCurrentIndex(i);
        Q_EMIT Box->activated(i);
    }

    QTemporaryDir config;
    RegistryFolderScope store{config.path()};
};

TEST_F(OptionsFormTest, AChangedValueIsAppliedAtOnceAndStoredAtExit)
{
    {
        auto w = Start();
        Editor& ed = w->editor();
        ASSERT_TRUE(w->action(QStringLiteral("Action_Option"))->isEnabled());
        WithDialog(*w, [&](TOptionsForm& f) {
            EXPECT_EQ(f.windowTitle(), U("选项"));
            EXPECT_EQ(f.CurrentPage(), 0);
            EXPECT_EQ(f.CaptionPanel->text(), U("  文件操作设置"));
            EXPECT_FALSE(f.ApplyButton->isEnabled());
            // Only the global shortcuts work while the dialog is open.
            EXPECT_TRUE(w->dialogFrame().DialogShow);
            EXPECT_TRUE(w->action(QStringLiteral("Action_Copy"))->shortcut().isEmpty());

            // The timing page: a longer skip step.
            f.SelectPage(4);
            EXPECT_EQ(f.CaptionPanel->text(), U("  播放时间控制"));
            EXPECT_EQ(f.goSkipAdvTrackBarDropDown->value(), 2000);
            f.goSkipAdvTrackBarDropDown->setValue(3500);
            EXPECT_TRUE(f.ApplyButton->isEnabled());
            EXPECT_EQ(ed.Settings.SkipStep, 2000);
            f.ApplyButton->click();
            EXPECT_EQ(ed.Settings.SkipStep, 3500);
            EXPECT_FALSE(f.ApplyButton->isEnabled());

            // The style page: the window at 60 %.
            f.SelectPage(1);
            f.MainRadioGroup->findChildren<QRadioButton*>().at(2)->click();
            EXPECT_TRUE(f.ApplyButton->isEnabled());
            f.ApplyButton->click();
            EXPECT_EQ(ed.Settings.MainFormPel, 153);
            EXPECT_NEAR(w->windowOpacity(), 0.6, 0.01);

            // An at-once box needs no Apply.
            f.SelectPage(0);
            f.LrcBlankLineCheckBox->click();
            EXPECT_FALSE(ed.LrcBlankLine);
            EXPECT_FALSE(f.ApplyButton->isEnabled());

            // The main shortcut page: Erase gets F12, taken over by "确定".
            f.SelectPage(5);
            TOptionsForm::HotKeyPage& page = f.HotKeyPages[0];
            const int erase = GridRow(f, 0, "Action_Erase");
            page.Grid->setCurrentCell(erase, 2);
            EXPECT_TRUE(page.KeyComboBox->isVisible());
            EXPECT_FALSE(page.CtrlComboBox->isVisible());
            EXPECT_EQ(page.KeyComboBox->currentText(), QStringLiteral("Del"));
            EXPECT_TRUE(page.Explanation->toPlainText().startsWith(U("    【命令】删除所选各条字幕")));
            Pick(page.KeyComboBox, QStringLiteral("F12"));
            EXPECT_EQ(page.Grid->item(erase, 2)->text(), QStringLiteral("F12"));
            EXPECT_EQ(ed.Actions.Find(QStringLiteral("Action_Erase"))->ShortCut, QStringLiteral("Del"));
            f.OkButton->click();
        });
        EXPECT_EQ(ed.Actions.Find(QStringLiteral("Action_Erase"))->ShortCut, QStringLiteral("F12"));
        EXPECT_EQ(ed.Settings.TreeViewIndex, 5);
        Settle();
        EXPECT_FALSE(w->dialogFrame().DialogShow);
        QApplication::setActiveWindow(w.get());
        w->findChild<QWidget*>(QStringLiteral("SubTitleBrowListBox"))->setFocus();
        Settle();
        EXPECT_EQ(w->action(QStringLiteral("Action_Erase"))->shortcut(), QKeySequence(Qt::Key_F12));
        ScriptedMsgBox boxes({IDNO});
        EXPECT_TRUE(w->close());
    }
    EXPECT_EQ(RegReadInt(kMediaPlayerKey, QStringLiteral("SkipStep"), 0), 3500);
    EXPECT_EQ(RegReadInt(kSettingsKey, QStringLiteral("MainFormPel"), 0), 153);
    EXPECT_FALSE(RegReadBool(kSettingsKey, QStringLiteral("LrcBlankLine"), true));
    EXPECT_EQ(RegReadStr(ShortCutSetKey(ActionList::General), QStringLiteral("Action_Erase"), QString()),
              QStringLiteral("F12"));

    // The next start finds them again, and the dialog opens on the last page.
    auto next = Start();
    EXPECT_EQ(next->editor().Settings.SkipStep, 3500);
    EXPECT_EQ(next->editor().Actions.Find(QStringLiteral("Action_Erase"))->ShortCut, QStringLiteral("F12"));
    WithDialog(*next, [](TOptionsForm& f) {
        EXPECT_EQ(f.CurrentPage(), 5);
        EXPECT_EQ(f.goSkipAdvTrackBarDropDown->value(), 3500);
    });
}

TEST_F(OptionsFormTest, AConflictingShortcutIsRefusedAndCancelKeepsTheActions)
{
    auto w = Start();
    Editor& ed = w->editor();
    WithDialog(*w, [&](TOptionsForm& f) {
        f.SelectPage(6);
        TOptionsForm::HotKeyPage& page = f.HotKeyPages[1];
        const int cut = GridRow(f, 1, "Action_EditCut");
        page.Grid->setCurrentCell(cut, 2);
        ScriptedMsgBox boxes({IDOK});
        Pick(page.KeyComboBox, QStringLiteral("S"));
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown().at(0).text, U("Ctrl+S已被全局快捷键“保存”使用，请另行指定"));
        EXPECT_EQ(page.Grid->item(cut, 2)->text(), QStringLiteral("X"));
        EXPECT_EQ(page.KeyComboBox->currentText(), QStringLiteral("X"));

        // An accepted change that Cancel drops.
        page.Grid->setCurrentCell(cut, 1);
        EXPECT_TRUE(page.CtrlComboBox->isVisible());
        Pick(page.CtrlComboBox, QStringLiteral("Shift+Ctrl+"));
        EXPECT_EQ(page.Grid->item(cut, 1)->text(), QStringLiteral("Shift+Ctrl+"));
        EXPECT_TRUE(f.ApplyButton->isEnabled());
        f.CancelButton->click();
    });
    EXPECT_EQ(ed.Actions.Find(QStringLiteral("Action_EditCut"))->ShortCut, QStringLiteral("Ctrl+X"));
    WithDialog(*w, [&](TOptionsForm& f) {
        const int cut = GridRow(f, 1, "Action_EditCut");
        EXPECT_EQ(f.HotKeyPages[1].Grid->item(cut, 1)->text(), QStringLiteral("Ctrl+"));
        EXPECT_EQ(f.HotKeyPages[1].Grid->item(0, 0)->text(), ed.Actions.Find(QStringLiteral("Action_EditApplly"))->Hint);
        EXPECT_EQ(f.HotKeyPages[1].Grid->horizontalHeaderItem(2)->text(), U("按键"));
    });
}

TEST_F(OptionsFormTest, ResetDeletesEverySettingAtExit)
{
    {
        auto w = Start();
        WithDialog(*w, [&](TOptionsForm& f) {
            f.SelectPage(4);
            f.goSkipAdvTrackBarDropDown->setValue(4000);
            ScriptedMsgBox boxes({IDOK});
            f.InitButton->click();
            EXPECT_EQ(boxes.shown().size(), 1u);
            EXPECT_FALSE(f.isVisible());
        });
        EXPECT_EQ(w->editor().Settings.SkipStep, 2000) << "closed without Apply";
        w->IdlePass();
        EXPECT_FALSE(w->action(QStringLiteral("Action_Option"))->isEnabled());
        ScriptedMsgBox boxes({IDNO});
        EXPECT_TRUE(w->close());
    }
    Registry reg;
    EXPECT_FALSE(reg.KeyExists(kSettingsKey));
}

TEST_F(OptionsFormTest, TheStatusBarExplainsWhatTheMouseRestsOn)
{
    auto w = Start();
    QApplication::setActiveWindow(w.get());
    Editor& ed = w->editor();
    auto* panel = w->findChild<QLabel*>(QStringLiteral("MainFormStatusBarPanel1"));
    ASSERT_NE(panel, nullptr);
    auto tip = [&](const QString& Tip) {
        QStatusTipEvent e(Tip);
        QApplication::sendEvent(w->menuBar(), &e);
    };
    tip(ed.Actions.Find(QStringLiteral("Action_Open"))->Hint);
    EXPECT_TRUE(U(" 【命令】打开已存在的、编辑器所支持的各种编码和格式的字幕文件。").startsWith(panel->text()))
        << qPrintable(panel->text());
    EXPECT_GT(panel->text().size(), 3);
    // Off every hint: the file sentence.
    tip(QString());
    EXPECT_TRUE(panel->text().startsWith(U(" 【文件属性】当前文件为 "))) << qPrintable(panel->text());
    // The focus cues: the entry list's caption bold while it has the focus,
    // the editor's tool bar enabled only while the editor has it.
    w->findChild<QWidget*>(QStringLiteral("SubTitleBrowListBox"))->setFocus();
    Settle();
    EXPECT_TRUE(w->findChild<CueGroupBox*>(QStringLiteral("TextViewGroupBox"))->TitleBold());
    EXPECT_FALSE(w->findChild<QWidget*>(QStringLiteral("EditorAdvToolBar"))->isEnabled());
    w->findChild<QWidget*>(QStringLiteral("SubTitleRichEdit"))->setFocus();
    Settle();
    EXPECT_FALSE(w->findChild<CueGroupBox*>(QStringLiteral("TextViewGroupBox"))->TitleBold());
    EXPECT_TRUE(w->findChild<QWidget*>(QStringLiteral("EditorAdvToolBar"))->isEnabled());
    // Components other than actions carry the hints of the table.
    EXPECT_EQ(w->findChild<QWidget*>(QStringLiteral("TimeCheckGroupBox"))->statusTip(), U("时间校准"));
    EXPECT_EQ(w->findChild<QMenu*>(QStringLiteral("FileAdvMenu"))->menuAction()->statusTip(), U("文件"));
    EXPECT_EQ(w->action(QStringLiteral("Action_Save"))->statusTip(), U("保存"));

    // A text too wide for a narrow panel: the whole text over the status bar
    // while the overflow option is on.
    w->resize(w->minimumWidth(), w->height());
    Settle();
    ed.Actions.Find(QStringLiteral("Action_StatusBarHint"))->Checked = true;
    const QString longHint = ed.Actions.Find(QStringLiteral("Action_ViewScriptCmd"))->Hint;
    tip(longHint);
    auto* hintWindow = w->findChild<QLabel*>(QStringLiteral("HintWindow"));
    ASSERT_EQ(QApplication::activeWindow(), w.get());
    ASSERT_NE(hintWindow, nullptr);
    EXPECT_TRUE(hintWindow->isVisible());
    EXPECT_TRUE(hintWindow->text().contains(U("查找、替换等操作仅在字幕文本中进行")));
    EXPECT_LE(hintWindow->width(), panel->width());
    ed.Actions.Find(QStringLiteral("Action_StatusBarHint"))->Checked = false;
    tip(longHint);
    Settle();
    hintWindow = w->findChild<QLabel*>(QStringLiteral("HintWindow"));
    EXPECT_TRUE(!hintWindow || !hintWindow->isVisible());
}

// Every tool bar button explains its command in the status bar as the
// command's menu item does, also the buttons that are actions of their own
// (the override-code button, in both of its states, the recent-file button
// and the new-file button).
TEST_F(OptionsFormTest, EveryToolBarButtonExplainsItsCommand)
{
    auto w = Start();
    QApplication::setActiveWindow(w.get());
    auto* panel = w->findChild<QLabel*>(QStringLiteral("MainFormStatusBarPanel1"));
    ASSERT_NE(panel, nullptr);
    // The commands of the buttons that are not their command's action (the
    // new-file button stands for the default kind's).
    ASSERT_EQ(w->editor().Settings.DefaultType, 0);
    const QHash<QString, QAction*> ownButtons = {
        {QStringLiteral("Action_NewDef"), w->action(QStringLiteral("Action_NewSrt"))},
        {QStringLiteral("ScriptCmdSpeedButton"), w->action(QStringLiteral("Action_ViewScriptCmd"))},
        {QStringLiteral("ReOpenSpeedButton"), w->menu(QStringLiteral("ReOpenAdvSub"))->menuAction()},
    };
    // What the status bar shows after Hover, starting from the file sentence.
    auto shownAfter = [&](const std::function<void()>& Hover) {
        QStatusTipEvent off{QString()};
        QApplication::sendEvent(w->menuBar(), &off);
        Hover();
        return panel->text();
    };
    for (const bool codesShown : {false, true}) {
        w->editor().Actions.SetChecked(ActionId::Action_ViewScriptCmd, codesShown);
        w->IdlePass();
        int buttons = 0;
        for (QToolBar* bar : w->findChildren<QToolBar*>()) {
            for (QToolButton* button : bar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
                if (button->objectName() == QLatin1String("qt_toolbar_ext_button"))
                    continue;
                QAction* own = button->defaultAction();
                const QString name = own ? own->objectName() : button->objectName();
                SCOPED_TRACE(qPrintable(bar->objectName() + u' ' + name));
                QAction* item = ownButtons.value(name);
                if (!item && own && w->editor().Actions.Find(name))
                    item = own;
                ASSERT_NE(item, nullptr) << "a button that is no command";
                const QString hovered = shownAfter([&] {
                    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), button->mapToGlobal(QPointF(1, 1)));
                    QApplication::sendEvent(button, &enter);
                });
                const QString fromMenu = shownAfter([&] { item->showStatusText(w->menuBar()); });
                EXPECT_FALSE(hovered.startsWith(U(" 【文件属性】"))) << qPrintable(hovered);
                EXPECT_EQ(hovered, fromMenu);
                ++buttons;
            }
        }
        EXPECT_GE(buttons, 25);
    }
}

TEST_F(OptionsFormTest, ApplyWritesTheTickedAssociationsIntoTheDesktop)
{
    testsupport::PrivateDesktop desktop;
    auto w = Start();
    Editor& ed = w->editor();
    const QString srt = desktop.Path("data/applications/Lumetra_Srt.desktop");
    ScriptedMsgBox boxes;
    WithDialog(*w, [&](TOptionsForm& f) {
        ASSERT_FALSE(f.AssociatedCheckBox[0]->isChecked());
        f.AssociatedCheckBox[0]->click();
        f.ApplyButton->click();
        EXPECT_TRUE(QFileInfo::exists(srt));
        EXPECT_TRUE(f.AssociatedCheckBox[0]->isChecked());
        // Untick again in the same dialog: the earlier choice does not come back.
        f.AssociatedCheckBox[0]->click();
        f.ApplyButton->click();
        EXPECT_FALSE(QFileInfo::exists(srt));
    });
    EXPECT_TRUE(boxes.shown().empty()); // no other program opened .srt
    ed.Actions.Update(ActionId::Action_SrtAssociated);
    EXPECT_FALSE(ed.Actions.IsChecked(ActionId::Action_SrtAssociated));
}

TEST_F(OptionsFormTest, AppliedStylesShowAtOnce)
{
    auto w = Start();
    const QString before = w->look().AppliedStyle();
    auto* fileMenu = w->findChild<QMenu*>(QStringLiteral("FileAdvMenu"));
    ASSERT_NE(fileMenu, nullptr);
    WithDialog(*w, [&](TOptionsForm& f) {
        // A menu style of its own, the window style kept.
        if (f.SyncMenuCheckBox->isChecked())
            f.SyncMenuCheckBox->click();
        const int menuIndex = f.MenuComboBox->currentIndex() == 0 ? 1 : 0;
        Pick(f.MenuComboBox, f.MenuComboBox->itemText(menuIndex));
        f.ApplyButton->click();
        const std::optional<QString> sheet = MenuStyleSheet(menuIndex);
        ASSERT_TRUE(sheet.has_value());
        EXPECT_EQ(fileMenu->styleSheet(), *sheet);
        EXPECT_EQ(w->look().AppliedStyle(), before);
        // Then another window style.
        QString chosen;
        for (const QString& name : WindowStyleNames())
            if (name != before && FindWindowStyleLook(name)) {
                chosen = name;
                break;
            }
        Pick(f.WindowStyleComboBox, chosen);
        f.ApplyButton->click();
        EXPECT_EQ(w->look().AppliedStyle(), chosen);
    });
}

// A window style chosen with its menu and toolbar styles: the lists show
// the pair the style set, and a later Apply (here the opacity) keeps it, in
// the window, the settings and at the next start.
TEST_F(OptionsFormTest, ALaterApplyKeepsTheMenuAndToolbarStylesTheWindowStyleSet)
{
    const WindowStyleRow* row = FindWindowStyle(QStringLiteral("Windows10"));
    ASSERT_NE(row, nullptr);
    const std::optional<QString> menuSheet = MenuStyleSheet(row->MenuStyle);
    const std::optional<QString> toolBarSheet = ToolBarStyleSheet(row->ToolBarStyle);
    ASSERT_TRUE(menuSheet && toolBarSheet);
    const auto expectPair = [&](TMainForm& W, const char* When) {
        EXPECT_EQ(W.editor().Settings.AdvMenuStyleIndex, row->MenuStyle) << When;
        EXPECT_EQ(W.editor().Settings.AdvToolBarStyleIndex, row->ToolBarStyle) << When;
        EXPECT_EQ(W.findChild<QMenu*>(QStringLiteral("FileAdvMenu"))->styleSheet(), *menuSheet) << When;
        EXPECT_EQ(W.findChild<QToolBar*>(QStringLiteral("FileAdvToolBar"))->styleSheet(), *toolBarSheet) << When;
    };
    {
        auto w = Start();
        ASSERT_NE(w->editor().Settings.WindowStyle, QStringLiteral("Windows10"));
        ASSERT_NE(w->editor().Settings.AdvMenuStyleIndex, row->MenuStyle);
        WithDialog(*w, [&](TOptionsForm& f) {
            f.SelectPage(1);
            ASSERT_TRUE(f.SyncMenuCheckBox->isChecked());
            Pick(f.WindowStyleComboBox, QStringLiteral("Windows10"));
            f.ApplyButton->click();
            expectPair(*w, "applied");
            EXPECT_EQ(f.MenuComboBox->currentIndex(), row->MenuStyle);
            EXPECT_EQ(f.ToolbarComboBox->currentIndex(), row->ToolBarStyle);
            f.MainRadioGroup->findChildren<QRadioButton*>().at(3)->click();
            f.ApplyButton->click();
            EXPECT_EQ(w->editor().Settings.MainFormPel, 204);
            expectPair(*w, "applied again");
            f.OkButton->click();
        });
        expectPair(*w, "closed");
        ScriptedMsgBox boxes({IDNO});
        EXPECT_TRUE(w->close());
    }
    const QString key = kLumetraKey + QStringLiteral("WindowStyle");
    EXPECT_EQ(RegReadStr(key, QStringLiteral("WindowStyle"), QString()), QStringLiteral("Windows10"));
    EXPECT_EQ(RegReadInt(key, QStringLiteral("MenuStyleIndex"), -1), row->MenuStyle);
    EXPECT_EQ(RegReadInt(key, QStringLiteral("ToolBarStyleIndex"), -1), row->ToolBarStyle);
    auto next = Start();
    expectPair(*next, "the next start");
}

// An opacity chosen in the dialog, applied or confirmed, works as one from
// the window's own pop-up: the window turns opaque while the mouse is over
// it and goes back to the chosen opacity when it leaves; 100 % ends that.
TEST_F(OptionsFormTest, AnOpacityChosenInTheDialogFadesWithTheMouse)
{
    const struct {
        const char* name;
        const char* before; // the pop-up's item chosen first, if any
        int button;         // of the dialog's main opacity group
        bool ok;            // "确定" instead of "应用(&A)"
        int pel;
    } cases[] = {
        {"60 % applied", nullptr, 2, false, 153},
        {"80 % confirmed", nullptr, 3, true, 204},
        {"100 % after 60 % from the pop-up", "P60", 4, false, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = Start();
        WindowPel& pel = w->pel();
        bool inside = false;
        pel.PointerInside = [&inside] { return inside; };
        pel.ActiveWindow = [&w] { return w.get(); };
        if (c.before)
            w->findChild<QAction*>(QLatin1String(c.before))->trigger();
        WithDialog(*w, [&](TOptionsForm& f) {
            f.SelectPage(1);
            f.MainRadioGroup->findChildren<QRadioButton*>().at(c.button)->click();
            (c.ok ? f.OkButton : f.ApplyButton)->click();
        });
        Settle();
        EXPECT_EQ(w->editor().Settings.MainFormPel, c.pel);
        EXPECT_EQ(pel.Blending(), c.pel != 255);
        EXPECT_NEAR(w->windowOpacity(), c.pel / 255.0, 0.01);
        const auto settlesAt = [&](int Alpha) {
            return QTest::qWaitFor([&] { return !pel.FadeRunning() && pel.Alpha() == Alpha; },
                                   testsupport::kPatientWaitMs) &&
                   qAbs(w->windowOpacity() - Alpha / 255.0) < 0.01;
        };
        // The mouse comes in, then leaves.
        inside = true;
        pel.FormMouseEnter();
        EXPECT_TRUE(settlesAt(255));
        inside = false;
        pel.PelTimer()->start();
        EXPECT_TRUE(settlesAt(c.pel));
    }
}

// The labels name the player the program starts and the discs it opens.
TEST_F(OptionsFormTest, TheLabelsNameThePlayerAndTheDiscs)
{
    auto w = Start();
    WithDialog(*w, [&](TOptionsForm& f) {
        QStringList texts;
        for (const QLabel* l : f.findChildren<QLabel*>())
            texts << l->text();
        EXPECT_TRUE(f.VersionLabel->text().startsWith(U("mpv 版本号："))) << qPrintable(f.VersionLabel->text());
        struct Case {
            const char* text;
            bool shown;
        };
        for (const Case& c : {Case{"DVD/BD", true}, Case{"DVD/DB", false}, Case{"MPC-HC", false}})
            EXPECT_EQ(texts.filter(U(c.text)).isEmpty(), !c.shown) << c.text;
    });
}

// The list's grid-line and code colors and its row spacing, and the
// editor's code color, come from the settings at start and on Apply.
TEST_F(OptionsFormTest, ThePanesTakeTheirColorsAndSpacingFromTheSettings)
{
    {
        auto w = Start();
        ProgramSettings& s = w->editor().Settings;
        s.TabLineColor = 0x0000FF;   // red, as the settings store colors
        s.ViewScriptColor = 0xFF0000; // blue
        s.SubTitleBrowListLineOffset = 7;
        s.EditScriptColor = 0x00FF00; // green
    }
    auto w = Start();
    auto* list = w->findChild<EntryListView*>();
    auto* pane = w->findChild<EntryEditorPane*>();
    ASSERT_TRUE(list && pane);
    EXPECT_EQ(list->Options().TabLineColor, 0xFF0000u);
    EXPECT_EQ(list->Options().ViewScriptColor, 0x0000FFu);
    EXPECT_EQ(list->Options().LineOffset, 7);
    EXPECT_EQ(list->RowHeight(), list->fontMetrics().height() + 14);
    EXPECT_EQ(pane->EditScriptColor(), QColor(0, 255, 0));

    WithDialog(*w, [&](TOptionsForm& f) {
        f.LineSpaceComboBox->setCurrentIndex(2);
        f.ApplyButton->click();
    });
    EXPECT_EQ(list->Options().LineOffset, 2);
}

// A file opened while the status bar explains something: the file sentence
// names the new file at once, without the mouse moving; another
// explanation stays as it is.
TEST_F(OptionsFormTest, TheStatusBarFollowsAFileOpenedUnderIt)
{
    QTemporaryDir files;
    const QString srt = files.filePath(QStringLiteral("one.srt"));
    const QString ass = files.filePath(QStringLiteral("one.ass"));
    ASSERT_TRUE(testsupport::WriteBytes(srt, "1\r\n00:00:01,000 --> 00:00:02,000\r\none\r\n"));
    ASSERT_TRUE(testsupport::WriteBytes(ass, "\xEF\xBB\xBF[Script Info]\r\nScriptType: v4.00+\r\n\r\n[Events]\r\n"
                                             "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, "
                                             "Effect, Text\r\nDialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,one\r\n"));
    const struct {
        const char* name;
        const char* tip; // an action's hint, or the window's own (none)
        const char* shownAfter;
    } cases[] = {
        {"the file sentence", nullptr, "UTF-8 BOM 编码的 Advanced SubStation"},
        {"the explanation of 打开", "Action_Open", "【命令】打开"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = testsupport::StartMainForm({QStringLiteral("lumetra"), srt});
        QApplication::setActiveWindow(w.get());
        Editor& ed = w->editor();
        auto* panel = w->findChild<QLabel*>(QStringLiteral("MainFormStatusBarPanel1"));
        ASSERT_NE(panel, nullptr);
        QStatusTipEvent tip(c.tip ? ed.Actions.Find(QLatin1String(c.tip))->Hint : QString());
        QApplication::sendEvent(w->menuBar(), &tip);
        const QString before = panel->text();
        EXPECT_EQ(before.contains(U("SubRip(SRT)")), !c.tip) << qPrintable(before);
        ed.Actions.Run([&] { OpenSourceFile(ed, ass, 0, 0, -1); }, U("打开"));
        Settle();
        EXPECT_TRUE(panel->text().contains(U(c.shownAfter))) << qPrintable(panel->text());
        if (c.tip) {
            EXPECT_EQ(panel->text(), before);
        }
        ed.Doc.ModifySaved = true;
    }
}

// A background applied from the dialog or the list's menu fills the whole
// pane at once, the room below the rows or the text too, as the screen
// shows it; the list has the focus, which sets its box's title in bold.
TEST_F(OptionsFormTest, AnAppliedBackgroundFillsTheWholePane)
{
    QTemporaryDir files;
    const QString srt = files.filePath(QStringLiteral("two.srt"));
    ASSERT_TRUE(testsupport::WriteBytes(srt, "1\r\n00:00:01,000 --> 00:00:02,000\r\none\r\n\r\n"
                                             "2\r\n00:00:03,000 --> 00:00:04,000\r\ntwo\r\n"));
    const QColor green(0, 255, 0);
    const auto pickGreen = [&] {
        testsupport::WhenModal([&](QWidget* Dialog) {
            auto* colors = qobject_cast<QColorDialog*>(Dialog);
            ASSERT_NE(colors, nullptr);
            colors->setCurrentColor(green);
            colors->accept();
        });
    };
    struct Case {
        const char* Pane;
        const char* ColorPanel; // in the dialog; else the menu command
        const char* Command;
    };
    for (const Case& c : {Case{"SubTitleBrowListBox", "ViewBackColorPanel", nullptr},
                          Case{"SubTitleRichEdit", "EditBackColorPanel", nullptr},
                          Case{"SubTitleBrowListBox", nullptr, "Action_ViewBackColor"}}) {
        SCOPED_TRACE(c.ColorPanel ? c.ColorPanel : c.Command);
        auto w = testsupport::StartMainForm({QStringLiteral("lumetra"), srt});
        auto* pane = w->findChild<QAbstractScrollArea*>(QLatin1String(c.Pane));
        ASSERT_NE(pane, nullptr);
        w->findChild<EntryListView*>()->setFocus();
        Settle();
        QWidget* view = pane->viewport();
        int content = view->height() / 3;
        if (auto* list = qobject_cast<EntryListView*>(pane))
            content = list->visualRect(list->model()->index(1, 0)).bottom();
        ASSERT_LT(content + 20, view->height()) << "room below the rows";
        const QPoint below = view->mapTo(w.get(), QPoint(view->width() / 2, (content + view->height()) / 2));
        const QPoint inside = view->mapTo(w.get(), QPoint(view->width() - 5, content - 2));
        const auto look = [&] {
            QTest::qWait(50);
            const QImage shot = w->screen()->grabWindow(w->winId()).toImage();
            EXPECT_EQ(shot.pixelColor(inside).rgb(), green.rgb()) << "the rows or the text";
            EXPECT_EQ(shot.pixelColor(below).rgb(), green.rgb()) << "the room below them";
        };
        if (c.ColorPanel) {
            WithDialog(*w, [&](TOptionsForm& f) {
                auto* panel = f.findChild<QPushButton*>(QLatin1String(c.ColorPanel));
                ASSERT_NE(panel, nullptr);
                pickGreen();
                panel->click();
                ASSERT_TRUE(f.ApplyButton->isEnabled());
                f.ApplyButton->click();
                look();
            });
            // The list has the focus back.
            look();
        } else {
            pickGreen();
            w->action(QLatin1String(c.Command))->trigger();
            look();
        }
    }
}

} // namespace
