// The karaoke windows in the program as composed: the fill-style window and
// the lead-in prompt opened from the "Karaoke字幕" menu change the document
// in one undo step, the fill-style window is the tool window while it is
// open, and the time panel's lock is offered while timing from the film can
// be started. (The recorder's window needs a playing film: tests/playwindow.)
#include "ui/effects/BeforTimeForm.h"
#include "ui/effects/CountDownForm.h"
#include "ui/effects/KalaOKSecStyleForm.h"
#include "ui/effects/KalaOkForm.h"
#include "ui/effects/KalaOkStyleForm.h"

#include "common/MainFormSupport.h"
#include "common/TestSupport.h"
#include "core/EditLock.h"
#include "core/EntrySelection.h"
#include "core/RegistryRoutines.h"
#include "editor/Editor.h"
#include "editor/PlayerControl.h"
#include "platform/Registry.h"
#include "shell/ProgramSession.h"
#include "ui/shell/MainForm.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using testsupport::Settle;

class KaraokeFormsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Karaoke tags count centiseconds. Entry 0 starts singing at once, entry 1 has no tags,
        // and entry 2 has two tags before its first letter: the first, 150, is a lead-in, so
        // singing starts at 28.5 + 1.5 = 30.0 seconds.
        ASSERT_TRUE(testsupport::WriteBytes(
            srt, "1\r\n00:00:10,000 --> 00:00:12,000\r\n{\\K20}a{\\K30}b\r\n\r\n"
                 "2\r\n00:00:20,000 --> 00:00:22,000\r\nplain\r\n\r\n"
                 "3\r\n00:00:28,500 --> 00:00:32,000\r\n{\\K150\\K40}c{\\K60}d\r\n\r\n"));
        w = testsupport::StartMainForm({QStringLiteral("lumetra"), srt});
        // A fatal failure here keeps the test body from running, so the tests may index entries 0
        // to 2 without checking.
        ASSERT_EQ(ed().Doc.Count(), 3);
    }
    void TearDown() override { UnregisterOpenedFile(srt); }
    Editor& ed() { return w->editor(); }
    // Chooses the command Name from the "Karaoke字幕" menu.
    void Choose(const char* Name)
    {
        // An assertion that fails in here returns from this helper only; the calling test goes on
        // and has to check the outcome itself.
        QAction* a = w->action(QString::fromLatin1(Name));
        ASSERT_NE(a, nullptr);
        QMenu* menu = w->menu(QStringLiteral("KalaOkStyleSub"));
        ASSERT_NE(menu, nullptr);
        // An action can exist in the window without standing in this menu, hence the separate
        // check.
        ASSERT_TRUE(menu->actions().contains(a)) << Name;
        // Commands are refreshed in the idle pass, so it has to come before the enabled state is
        // read.
        w->IdlePass();
        ASSERT_TRUE(a->isEnabled()) << Name;
        a->trigger();
        Settle();
    }

    QTemporaryDir config;
    // Takes its path from config, which must therefore be declared above it.
    RegistryFolderScope store{config.path()};
    QTemporaryDir files;
    const QString srt = files.filePath(QStringLiteral("k.srt"));
    std::unique_ptr<TMainForm> w;
};

TEST_F(KaraokeFormsTest, FillStyleWindowChangesEveryKaraokeEntryInOneStep)
{
    // Marks the entry without karaoke tags. The lists expected below still have entries 0 and 2
    // changed and this one untouched.
    ed().Doc.Selection.SetSelected(1, true);
    Choose("Action_KalaOKSecStyle");
    auto* form = w->findChild<TKalaOKSecStyleForm*>();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    // Not being modal, the window lets trigger() return, so the test can work it directly
    // afterwards.
    EXPECT_FALSE(form->isModal());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("演唱进度填充方式"));
    EXPECT_EQ(form->SecTimeStyleRadioGroup->title(), QStringLiteral("所选字幕条文字填充方式"));
    EXPECT_EQ(form->SecTimeStyleButtons->checkedId(), 0) << "the style the entries use";
    // While a tool window is open, DoNotClose holds its address as a number; 0 means that none is
    // open.
    EXPECT_EQ(ed().DoNotClose, quintptr(form));
    w->IdlePass();
    EXPECT_FALSE(w->action(QStringLiteral("Action_KalaOKSecTime"))->isEnabled()) << "one tool window at a time";

    // The button ids stand for the tag written: 0 is \K, as the document has it, and 2 is \ko.
    QTest::mouseClick(form->SecTimeStyleButtons->button(2), Qt::LeftButton);
    QTest::mouseClick(form->OKButton, Qt::LeftButton);
    Settle();
    // Each tag changes its name and keeps its duration, both tags ahead of the "c" included.
    EXPECT_EQ(ed().Doc.Items(), QStringList({"{\\ko20}a{\\ko30}b", "plain", "{\\ko150\\ko40}c{\\ko60}d"}));
    EXPECT_EQ(ed().DoNotClose, 0u);
    // The default of -1 is no button id used here, so a value that was not written cannot pass for
    // a stored style.
    EXPECT_EQ(RegReadInt(QStringLiteral("Software\\Lumetra\\DialogsParameter\\KaraokeStype"),
                         QStringLiteral("SecTimeStyle"), -1),
              2);
    // A single undo has to bring back both changed entries, which shows that they were changed in
    // one step.
    ed().Actions.Execute(ActionId::Action_Undo);
    EXPECT_EQ(ed().Doc.Items()[0], QStringLiteral("{\\K20}a{\\K30}b"));
    EXPECT_EQ(ed().Doc.Items()[2], QStringLiteral("{\\K150\\K40}c{\\K60}d"));
}

TEST_F(KaraokeFormsTest, LeadInPromptOpensOnTheCurrentEntrysLeadIn)
{
    EntrySelection& sel = ed().Doc.Selection;
    // Cleared first, so that exactly entries 0 and 2 are selected. Entry 2 is made the current one
    // because the prompt opens on the current entry's lead-in.
    sel.ClearListBoxSelect();
    sel.SetSelected(0, true);
    sel.SetSelected(2, true);
    sel.SetItemIndex(2);
    int shown = -1;
    QString title;
    // The prompt is modal and runs its own event loop inside Choose, so whatever answers it must
    // be queued beforehand. The captured locals stay valid because Choose returns only after the
    // prompt has closed.
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<TBeforTimeForm*>(QApplication::activeModalWidget());
        // With no prompt open, the title stays empty and shown stays -1, and the expectations
        // below fail.
        if (!form)
            return;
        title = form->windowTitle();
        shown = form->ShowAdvTrackBarDropDown->value();
        form->ShowAdvTrackBarDropDown->setValue(100);
        QTest::mouseClick(form->OkButton, Qt::LeftButton);
    });
    Choose("Action_KalaOKSecTime");
    EXPECT_EQ(title, QStringLiteral("所选行背景(次)字幕提前显示时间"));
    // The first tag of entry 2, \K150, in centiseconds.
    EXPECT_EQ(shown, 150);
    // Entry 0 had no lead-in, so \K100 is put in front and the start moves one second back, from
    // 10.0 to 9.0. The end stays.
    EXPECT_EQ(ed().Doc.Items()[0], QStringLiteral("{\\K100\\K20}a{\\K30}b"));
    EXPECT_EQ(ed().Doc.TimeList()[0], QStringLiteral("00:00:09,000 --> 00:00:12,000"));
    // Here the old lead-in is replaced. Singing still starts at 30.0, so a lead-in of 1.0 second
    // puts the start at 29.0 instead of 28.5.
    EXPECT_EQ(ed().Doc.Items()[2], QStringLiteral("{\\K100\\K40}c{\\K60}d"));
    EXPECT_EQ(ed().Doc.TimeList()[2], QStringLiteral("00:00:29,000 --> 00:00:32,000"));
    ed().Actions.Execute(ActionId::Action_Undo);
    EXPECT_EQ(ed().Doc.TimeList()[0], QStringLiteral("00:00:10,000 --> 00:00:12,000"));
    EXPECT_EQ(ed().Doc.Items()[2], QStringLiteral("{\\K150\\K40}c{\\K60}d"));
}

TEST_F(KaraokeFormsTest, TheLockIsOfferedWhileTimingFromTheFilmCanStart)
{
    // The player program is there: the film menu and the timing command are offered.
    w->session().VideoMenuEnabled = true;
    auto* lock = w->findChild<QCheckBox*>(QStringLiteral("KeepShowTimeCheckBox"));
    ASSERT_NE(lock, nullptr);
    ed().Actions.Execute(ActionId::Action_ThisSubtext);
    w->IdlePass();
    Settle();
    EXPECT_TRUE(w->action(QStringLiteral("Action_TimesInput"))->isEnabled());
    EXPECT_TRUE(lock->isEnabled());
    // The lock needs two things at once: the film menu enabled and this-entry mode. Here only the
    // mode is taken away.
    ed().Actions.Execute(ActionId::Action_AllSubtext);
    w->IdlePass();
    Settle();
    EXPECT_FALSE(lock->isEnabled());
    // Now the other way round: the mode is back and the film menu is gone.
    w->session().VideoMenuEnabled = false;
    ed().Actions.Execute(ActionId::Action_ThisSubtext);
    w->IdlePass();
    Settle();
    EXPECT_FALSE(lock->isEnabled());
}

// Stands outside the fixture because it needs an ASS file with the two karaoke row styles; it sets
// up its own registry folder and window.
TEST(KaraokeLayoutFormsTest, CountDownDialogFromTheMenuInsertsInOneStep)
{
    QTemporaryDir config;
    RegistryFolderScope store{config.path()};
    QTemporaryDir files;
    const QString ass = files.filePath(QStringLiteral("song.ass"));
    // Both entries open with a lead-in of 1.5 seconds, so singing starts at 1:01.5 in the first
    // and at 1:04.5 in the second. The times expected below follow from these two moments.
    ASSERT_TRUE(testsupport::WriteBytes(
        ass, "[Script Info]\r\nScriptType: v4.00+\r\nPlayResX: 1920\r\nPlayResY: 1080\r\n\r\n[V4+ Styles]\r\n"
             "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, "
             "Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, "
             "Alignment, MarginL, MarginR, MarginV, Encoding\r\n"
             "Style: KalaOkUpLine,Arial,48,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,1,1,"
             "30,30,20,1\r\n"
             "Style: KalaOkDownLine,Arial,48,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,1,"
             "3,30,30,20,1\r\n\r\n[Events]\r\n"
             "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n"
             "Dialogue: 1,0:01:00.00,0:01:05.00,KalaOkUpLine,,0000,0000,0000,,{\\K150\\K50}a{\\K100}b\r\n"
             "Dialogue: 2,0:01:03.00,0:01:08.00,KalaOkDownLine,,0000,0000,0000,,{\\K150\\K60}c{\\K90}d\r\n"));
    auto w = testsupport::StartMainForm({QStringLiteral("lumetra"), ass});
    Editor& ed = w->editor();
    ASSERT_EQ(ed.Doc.Count(), 2);
    ed.Doc.Selection.SetItemIndex(0);
    ed.Doc.Selection.SetSelected(0, true);

    QAction* a = w->action(QStringLiteral("Action_KalaOKCountDown"));
    ASSERT_TRUE(w->menu(QStringLiteral("KalaOkStyleSub"))->actions().contains(a));
    w->IdlePass();
    ASSERT_TRUE(a->isEnabled());
    a->trigger();
    Settle();
    auto* form = w->findChild<TCountDownForm*>();
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->isModal());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("所选字幕条入演唱倒计时提示"));
    EXPECT_EQ(ed.DoNotClose, quintptr(form));
    EXPECT_EQ(form->SymbolComboBox->currentText(), QStringLiteral("●"));
    EXPECT_EQ(form->SymbolNumComboBox->currentText(), QStringLiteral("3"));
    // The lead-in of the selected entry, \K150.
    EXPECT_EQ(form->FirstBarDropDown->value(), 150);
    EXPECT_EQ(form->BeatAdvTrackBarDropDown->value(), 60);
    EXPECT_EQ(form->TestPanel->text(), QStringLiteral("点此按钮打开频或音乐测试其节拍数")) << "no film plays";
    form->BeatAdvTrackBarDropDown->setValue(120);
    form->FirstBarDropDown->setValue(50);
    // Has to exist before the click, since the message box comes up while the click is handled.
    testsupport::ScriptedMsgBox boxes;
    QTest::mouseClick(form->OKButton, Qt::LeftButton);
    Settle();
    EXPECT_EQ(ed.DoNotClose, 0u);
    // Three symbols are added to the two entries.
    ASSERT_EQ(ed.Doc.Count(), 5);
    // The x of 30 equals the left margin of the upper row's style.
    EXPECT_EQ(ed.Doc.Items()[3], QStringLiteral("{\\pos(30,1009)}●"));
    // The half second set above (50), ending exactly where singing starts, at 1:01.5.
    EXPECT_EQ(ed.Doc.TimeList()[3], QStringLiteral("00:01:01,000 --> 00:01:01,500"));
    ASSERT_EQ(boxes.shown().size(), 1u);
    ed.Actions.Execute(ActionId::Action_Undo);
    EXPECT_EQ(ed.Doc.Count(), 2);

    // The two-row layout window: an existing layout read back, applied
    // twice, its undo reaching only its own applications.
    ed.Doc.Selection.SetItemIndex(0);
    QAction* layout = w->action(QStringLiteral("Action_KalaOkStyle"));
    ASSERT_TRUE(w->menu(QStringLiteral("KalaOkStyleSub"))->actions().contains(layout));
    w->IdlePass();
    EXPECT_EQ(layout->text(), QStringLiteral("编辑整体布局..."));
    // Taken before the window opens, to show later that one application adds one undo step.
    const int depth = int(ed.Undo.UndoStackList.size());
    layout->trigger();
    Settle();
    auto* style = w->findChild<TKalaOkStyleForm*>();
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->windowTitle(), QStringLiteral("编辑Karaoke字幕整体布局方式"));
    EXPECT_EQ(style->MarginLBarDropDown->value(), 30) << "the upper row's own margins";
    EXPECT_EQ(style->MarginVBarDropDown->value(), 20);
    EXPECT_FALSE(style->AppllyButton->isEnabled());
    EXPECT_FALSE(style->UndoButton->isEnabled());
    QTest::mouseClick(style->ShowTimeRadioGroup->button(2), Qt::LeftButton);
    // This field counts milliseconds while the tags count centiseconds: 1000 becomes \K100.
    style->ShowBarDropDown->setValue(1000);
    EXPECT_TRUE(style->AppllyButton->isEnabled());
    QTest::mouseClick(style->AppllyButton, Qt::LeftButton);
    Settle();
    EXPECT_EQ(ed.Doc.Items()[1], QStringLiteral("{\\K100\\K60}c{\\K90}d"));
    // Singing stays at 1:04.5, so a lead-in of one second moves the start from 1:03.0 to 1:03.5.
    EXPECT_EQ(ed.Doc.TimeList()[1], QStringLiteral("00:01:03,500 --> 00:01:08,000"));
    EXPECT_EQ(ed.Undo.UndoStackList.size(), depth + 1);
    // The button's state is refreshed in the idle pass, not by the click itself.
    w->IdlePass();
    EXPECT_TRUE(style->UndoButton->isEnabled());
    QTest::mouseClick(style->UndoButton, Qt::LeftButton);
    Settle();
    EXPECT_EQ(ed.Doc.TimeList()[1], QStringLiteral("00:01:03,000 --> 00:01:08,000"));
    w->IdlePass();
    EXPECT_FALSE(style->UndoButton->isEnabled()) << "undo stops where the window opened";
    QTest::mouseClick(style->CancelButton, Qt::LeftButton);
    Settle();
    EXPECT_EQ(ed.DoNotClose, 0u);
    EXPECT_EQ(ed.Undo.UndoEOF, -1);
    // There is no TearDown here, so the test itself does what the fixture above does for its file.
    UnregisterOpenedFile(ass);
}

} // namespace
