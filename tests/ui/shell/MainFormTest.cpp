// The main window on the offscreen screen: start with a file on the command
// line, the panes and captions it shows, closing (the save question, the
// refusal while a tool window is open), the settings it leaves behind and
// finds again, the dialog frame and the progress display.
#include "ui/shell/MainForm.h"
#include "common/MainFormSupport.h"
#include "ui/shell/Program.h"

#include "common/TestSupport.h"
#include "common/TestText.h"
#include "common/WidgetSupport.h"
#include "core/FileRoutines.h"
#include "core/MsgBox.h"
#include "core/RegistryRoutines.h"
#include "platform/Registry.h"
#include "editor/Editor.h"
#include "editor/Settings.h"
#include "shell/ShortCutSets.h"
#include "ui/common/DialogFrame.h"
#include "ui/shell/EntryListView.h"

#include <QAction>
#include <QApplication>
#include <QAbstractItemView>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <memory>

using testsupport::ScriptedMsgBox;

namespace {

using testsupport::Settle;

QStringList ValueNames(const QString& Key)
{
    Registry reg;
    return reg.OpenKeyReadOnly(Key) ? reg.GetValueNames() : QStringList();
}

class MainFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fixture = files.filePath(QStringLiteral("three.srt"));
        ASSERT_TRUE(testsupport::WriteBytes(fixture, "1\r\n00:00:01,000 --> 00:00:03,500\r\n你好，世界！\r\n\r\n"
                                                     "2\r\n00:00:04,000 --> 00:00:06,000\r\nHello world\r\n\r\n"
                                                     "3\r\n00:00:07,000 --> 00:00:09,000\r\n第三条\r\n"));
    }
    static std::unique_ptr<TMainForm> Start(const QStringList& Arguments)
    {
        return testsupport::StartMainForm(Arguments);
    }
    template <class T>
    static T* Child(QWidget* W, const char* Name)
    {
        return W->findChild<T*>(QLatin1String(Name));
    }

    QTemporaryDir config;
    RegistryFolderScope store{config.path()};
    QTemporaryDir files;
    QString fixture;
};

TEST_F(MainFormTest, StartsWithTheCommandLineFileAndWritesEverySettingAtExit)
{
    {
        auto w = Start({QStringLiteral("lumetra"), QStringLiteral("  ") + fixture + QStringLiteral(" ")});
        Editor& ed = w->editor();
        EXPECT_EQ(ed.Doc.Items(), (QStringList{U("你好，世界！"), QStringLiteral("Hello world"), U("第三条")}));
        EXPECT_EQ(ed.Doc.SourceFileName, fixture);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("three.srt - Lumetra ") + GetBuildInfo().Version);

        // The panes under their names, with their captions.
        EXPECT_EQ(Child<QGroupBox>(w.get(), "TextViewGroupBox")->title(), U(" 字幕浏览(本条为第1条 所选1条 共3条)"));
        EXPECT_EQ(Child<QGroupBox>(w.get(), "TimeCheckGroupBox")->title(), U(" 时间校准 "));
        auto* list = Child<QAbstractItemView>(w.get(), "SubTitleBrowListBox");
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->model()->rowCount(), 3);
        ASSERT_NE(Child<QTextEdit>(w.get(), "SubTitleRichEdit"), nullptr);
        for (const char* name : {"FromMaskEdit", "ToMaskEdit", "MoviePanel", "EditorPanel", "DialogGroupBox"})
            EXPECT_NE(Child<QWidget>(w.get(), name), nullptr) << name;
        auto* pages = Child<QTabWidget>(w.get(), "PageControl");
        ASSERT_EQ(pages->count(), 2);
        EXPECT_EQ(pages->tabText(0), U("本条文本编辑"));
        EXPECT_EQ(pages->tabText(1), U("影片播放"));
        EXPECT_FALSE(pages->isTabVisible(1)); // no player runs
        auto* bar = Child<QStatusBar>(w.get(), "MainFormStatusBar");
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(Child<QLabel>(bar, "MainFormStatusBarPanel3")->text(), U(" 未修改"));
        EXPECT_EQ(Child<QLabel>(bar, "MainFormStatusBarPanel4")->text(), U(" 插入状态"));
        EXPECT_FALSE(Child<QProgressBar>(bar, "ProgressBar")->isVisible());

        // One QAction per record, texts and states in step with the table.
        EXPECT_EQ(w->findChildren<QAction*>(QRegularExpression(QStringLiteral("^Action_"))).size(), 220);
        QAction* save = w->action(QStringLiteral("Action_Save"));
        EXPECT_EQ(save->text(), U("保存(&S)"));
        EXPECT_FALSE(save->isEnabled()); // nothing changed
        EXPECT_EQ(save->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
        EXPECT_TRUE(w->action(QStringLiteral("Action_Open"))->isEnabled());
        EXPECT_TRUE(w->action(QStringLiteral("Action_ViewStatusBar"))->isChecked());
        auto* menus = Child<QMenuBar>(w.get(), "AdvMainMenu");
        ASSERT_NE(menus, nullptr);
        EXPECT_EQ(menus->actions().size(), 8);
        EXPECT_EQ(menus->actions().first()->text(), U(" 文件(&F) "));

        // The user moves and resizes the window and the panes.
        w->move(10, 30);
        w->resize(780, 700);
        Settle();
        auto* splitter = Child<QSplitter>(w.get(), "MainSplitter");
        const int total = splitter->sizes().value(0) + splitter->sizes().value(1);
        splitter->setSizes({total - 200, 200});
        Settle();
        EXPECT_TRUE(w->close());
    }
    // Every value of "Settings" but the update check's day.
    EXPECT_EQ(ValueNames(kSettingsKey).size(), 62);
    EXPECT_EQ(RegReadInt(kSettingsKey, QStringLiteral("Width"), 0), 780);
    EXPECT_EQ(RegReadInt(kSettingsKey, QStringLiteral("Height"), 0), 700);
    EXPECT_EQ(RegReadInt(kSettingsKey, QStringLiteral("SplitterY"), 0), 200);
    EXPECT_EQ(RegReadStr(kSettingsKey, QStringLiteral("Version"), QString()), GetBuildInfo().Version);
    for (const char* key : {"EditFont", "ViewFont", "Media Player", "WindowStyle", "OpenFiles", "HotKey\\General",
                            "HotKey\\Editor", "HotKey\\Movie"})
        EXPECT_FALSE(ValueNames(QStringLiteral("Software\\Lumetra\\") + QLatin1String(key)).isEmpty()) << key;
    // The file is the first recent file, and no longer held by this copy.
    EXPECT_TRUE(RegReadStr(kOpenFilesKey, QStringLiteral("SubTitleFile0"), QString()).startsWith(fixture + u'*'));

    // The next start finds its place, its size and its panes again.
    auto next = Start({QStringLiteral("lumetra")});
    EXPECT_EQ(next->pos(), QPoint(10, 30));
    EXPECT_EQ(next->size(), QSize(780, 700));
    EXPECT_EQ(Child<QTabWidget>(next.get(), "PageControl")->height(), 200);
    EXPECT_EQ(next->editor().Doc.SourceFileName, U("新字幕文件.srt"));
    EXPECT_EQ(next->windowTitle(), U("新字幕文件 - Lumetra ") + GetBuildInfo().Version);
}

TEST_F(MainFormTest, AChangedDocumentAsksBeforeClosing)
{
    auto w = Start({QStringLiteral("lumetra"), fixture});
    Editor& ed = w->editor();
    ed.Doc.SetItem(1, QStringLiteral("changed"));
    ed.Doc.ModifySaved = false;
    w->IdlePass();
    EXPECT_EQ(Child<QLabel>(w.get(), "MainFormStatusBarPanel3")->text(), U(" 已修改"));
    EXPECT_TRUE(w->action(QStringLiteral("Action_Save"))->isEnabled());
    {
        ScriptedMsgBox boxes({IDCANCEL});
        EXPECT_FALSE(w->close());
        EXPECT_TRUE(w->isVisible());
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].caption, U("退出"));
    }
    {
        ScriptedMsgBox boxes({IDNO});
        EXPECT_TRUE(w->close());
        EXPECT_EQ(boxes.shown().size(), 1u);
    }
    EXPECT_FALSE(testsupport::ReadBytes(fixture).contains("changed"));
}

TEST_F(MainFormTest, AnOpenToolWindowBlocksClosing)
{
    auto w = Start({QStringLiteral("lumetra")});
    auto* tool = new QWidget;
    tool->setWindowTitle(QStringLiteral("tool"));
    tool->show();
    w->SetToolWindow(tool);
    w->editor().Doc.SetItem(0, QStringLiteral("typed"));
    w->editor().Doc.ModifySaved = false;
    w->IdlePass();
    EXPECT_FALSE(w->findChild<QMenu*>(QStringLiteral("FileAdvMenu"))->menuAction()->isEnabled());
    EXPECT_FALSE(w->action(QStringLiteral("Action_Save"))->isEnabled());
    {
        ScriptedMsgBox boxes({IDNO});
        EXPECT_FALSE(w->close());
        EXPECT_TRUE(boxes.shown().empty()); // refused without a question
        EXPECT_TRUE(w->isVisible());
    }
    delete tool;
    EXPECT_EQ(w->editor().DoNotClose, 0u);
    w->IdlePass();
    EXPECT_TRUE(w->findChild<QMenu*>(QStringLiteral("FileAdvMenu"))->menuAction()->isEnabled());
    ScriptedMsgBox boxes({IDNO});
    EXPECT_TRUE(w->close());
    EXPECT_EQ(boxes.shown().size(), 1u);
}

TEST_F(MainFormTest, ShortcutsFollowTheFocusedArea)
{
    auto w = Start({QStringLiteral("lumetra"), fixture});
    QApplication::setActiveWindow(w.get());
    Child<QAbstractItemView>(w.get(), "SubTitleBrowListBox")->setFocus();
    Settle();
    EXPECT_EQ(w->action(QStringLiteral("Action_Copy"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
    EXPECT_TRUE(w->action(QStringLiteral("Action_EditCopy"))->shortcut().isEmpty());
    EXPECT_TRUE(w->action(QStringLiteral("Action_LoadVideo"))->shortcut().isEmpty()); // Open has Ctrl+O
    Child<QTextEdit>(w.get(), "SubTitleRichEdit")->setFocus();
    Settle();
    EXPECT_TRUE(w->action(QStringLiteral("Action_Copy"))->shortcut().isEmpty());
    EXPECT_EQ(w->action(QStringLiteral("Action_EditCopy"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
    // Global commands keep theirs everywhere; Enter stands for both keys.
    EXPECT_EQ(w->action(QStringLiteral("Action_Save"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_EQ(w->action(QStringLiteral("Action_EditDownCr"))->shortcuts().size(), 2);
}

// ---- dialog frame and progress ----------------------------------------------------

class NamedDialog : public DialogForm {
public:
    explicit NamedDialog(QWidget* Parent, bool IgnoreBatch = false)
        : DialogForm(Parent, IgnoreBatch)
    {
        setObjectName(QStringLiteral("SetDelayForm"));
        setWindowTitle(QStringLiteral("延时"));
        resize(300, 200);
    }
};

TEST_F(MainFormTest, DialogsOpenCentredThenWhereTheyWereLeft)
{
    auto w = Start({QStringLiteral("lumetra")});
    // Taller than the least height its panes take.
    w->setGeometry(100, 80, 800, 700);
    Settle();
    DialogFrame& frame = w->dialogFrame();
    QApplication::setActiveWindow(w.get());
    Child<QAbstractItemView>(w.get(), "SubTitleBrowListBox")->setFocus();
    Settle();
    ASSERT_EQ(w->action(QStringLiteral("Action_Erase"))->shortcut(), QKeySequence(QStringLiteral("Del")));
    // The place kept is the client area's, inside the frame.
    QPoint leftClient;
    {
        NamedDialog dialog(w.get());
        dialog.show();
        Settle();
        const QRect main = w->frameGeometry();
        EXPECT_EQ(dialog.pos(), QPoint(main.left() + (main.width() - dialog.width()) / 2,
                                       main.top() + (main.height() - dialog.height()) / 2));
        // While it is open only the global shortcuts work.
        EXPECT_TRUE(frame.DialogShow);
        EXPECT_TRUE(w->action(QStringLiteral("Action_Erase"))->shortcut().isEmpty());
        EXPECT_EQ(w->action(QStringLiteral("Action_Save"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
        EXPECT_EQ(dialog.Ret, 2);
        dialog.move(150, 120);
        dialog.resize(320, 210);
        Settle();
        leftClient = dialog.geometry().topLeft();
        dialog.accept();
        EXPECT_EQ(dialog.Ret, 1);
        Settle();
    }
    EXPECT_FALSE(frame.DialogShow);
    EXPECT_EQ(w->action(QStringLiteral("Action_Erase"))->shortcut(), QKeySequence(QStringLiteral("Del")));
    EXPECT_EQ(frame.LastPositionList,
              QStringList{QStringLiteral("SetDelayForm,%1,%2,320,210").arg(leftClient.x()).arg(leftClient.y())});
    {
        // Back where it was left, also after the main window moved.
        w->move(300, 200);
        Settle();
        NamedDialog dialog(w.get());
        dialog.show();
        Settle();
        EXPECT_EQ(dialog.pos(), QPoint(150, 120));
        EXPECT_EQ(dialog.size(), QSize(320, 210));
        dialog.reject();
    }
    {
        // A place off every monitor is pulled back onto the main window's.
        frame.LastPositionList = {QStringLiteral("SetDelayForm,9000,-500,320,210")};
        NamedDialog dialog(w.get());
        dialog.show();
        Settle();
        const QRect work = w->screen()->availableGeometry();
        EXPECT_TRUE(work.contains(QRect(dialog.pos(), dialog.size()))) << dialog.pos().x() << "," << dialog.pos().y();
        dialog.reject();
    }
    {
        // In a batch only the dialogs that work in a batch register.
        w->editor().SetBatch(true);
        frame.LastPositionList.clear();
        NamedDialog quiet(w.get());
        quiet.show();
        Settle();
        EXPECT_FALSE(frame.DialogShow);
        quiet.reject();
        Settle();
        EXPECT_TRUE(frame.LastPositionList.isEmpty());
        NamedDialog batchDialog(w.get(), true);
        batchDialog.show();
        Settle();
        EXPECT_TRUE(frame.DialogShow);
        batchDialog.reject();
        w->editor().SetBatch(false);
    }
}

TEST_F(MainFormTest, ProgressInTheStatusBar)
{
    auto w = Start({QStringLiteral("lumetra")});
    auto* bar = Child<QProgressBar>(w.get(), "ProgressBar");
    ProgressDisplay* progress = w->Progress();
    progress->ShowProgressBar();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->value(), 0);
    // A loop of three steps shows 33, 66 and 99; 100 is never drawn.
    QList<int> shown;
    for (int i = 0; i < 3; ++i) {
        progress->SetPosition((i + 1) * 100 / 3);
        shown.append(bar->value());
    }
    EXPECT_EQ(shown, (QList<int>{33, 66, 99}));
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    progress->HideProgressBar();
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Content that wants more room than the size a dialog was given: at its
// first showing the dialog holds it all.
class RoomyContent : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return {600, 400}; }
    QSize minimumSizeHint() const override { return {10, 10}; }
};

TEST_F(MainFormTest, ADialogShowsItsWholeContentAtItsFirstSize)
{
    auto w = Start({QStringLiteral("lumetra")});
    w->setGeometry(100, 80, 1200, 900);
    Settle();
    DialogForm dialog(w.get());
    dialog.setObjectName(QStringLiteral("CrampedForm"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new RoomyContent(&dialog));
    dialog.resize(200, 100);
    dialog.show();
    Settle();
    EXPECT_GE(dialog.width(), 600);
    EXPECT_GE(dialog.height(), 400);
    dialog.reject();
}

// A first start fills most of the screen, and the entry list is the
// largest pane.
TEST_F(MainFormTest, AFirstStartFillsMostOfTheScreenWithTheListTheLargestPane)
{
    auto w = Start({QStringLiteral("lumetra")});
    const QRect work = w->screen()->availableGeometry();
    EXPECT_GE(w->width(), work.width() * 9 / 10);
    EXPECT_GE(w->height(), work.height() * 9 / 10);
    auto* list = Child<QWidget>(w.get(), "SubTitleBrowListBox");
    auto* pages = Child<QTabWidget>(w.get(), "PageControl");
    EXPECT_GT(list->height(), pages->height());
}

// The first time the play page shows, the film takes its share of it: 16:9
// of its width, at least a third of the window's height, as far as the
// room allows; the page grows into the list for it, up to the few rows the
// list keeps.
TEST_F(MainFormTest, TheFilmTakesItsShareOfThePlayPageTheFirstTime)
{
    auto w = Start({QStringLiteral("lumetra")});
    // As the first start sizes it on a screen 1000 pixels high.
    w->resize(1200, 950);
    Settle();
    auto* pages = Child<QTabWidget>(w.get(), "PageControl");
    pages->setTabVisible(1, true);
    pages->setCurrentIndex(1);
    Settle();
    // 16:9 of this page is more than the window has room for: the page takes
    // all the list can give, and the list keeps a few rows (an entry a few
    // rows away is a click away).
    auto* film = Child<QWidget>(w.get(), "MPCWindowPanel");
    auto* list = Child<EntryListView>(w.get(), "SubTitleBrowListBox");
    const int rows = EntryListView::kLeastRows;
    EXPECT_GE(list->viewport()->height(), rows * list->RowHeight()) << "the list keeps " << rows << " rows";
    EXPECT_LT(list->viewport()->height(), (rows + 1) * list->RowHeight()) << "and gives the film the rest";
    EXPECT_GE(film->height(), 150);
}

} // namespace
