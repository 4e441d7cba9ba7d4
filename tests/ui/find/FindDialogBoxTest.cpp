// The find and replace window in the main window on the offscreen screen:
// find-next from the dialog (the hit becomes current and is marked in the
// editor, the pass ends with its message and turns), the borrowed find-next
// key, the replace layout with Replace and Replace All, the piece picker, and
// the histories left behind for the next run.
#include "ui/find/FindDialogBox.h"
#include "ui/find/FindTools.h"
#include "ui/find/RegularForm.h"
#include "ui/shell/EntryTextEdit.h"
#include "ui/shell/MainForm.h"
#include "ui/shell/Program.h"

#include "common/TestSupport.h"
#include "common/TestText.h"
#include "common/WidgetSupport.h"
#include "core/MsgBox.h"
#include "core/RegistryRoutines.h"
#include "editing/FindEngine.h"
#include "editor/ActionTable.h"
#include "editor/Editor.h"
#include "editor/UndoCommands.h"
#include "platform/Registry.h"
#include "shell/ShortCutPages.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

using testsupport::ScriptedMsgBox;

namespace {

using testsupport::Settle;

// Every test runs the composed program on a four-entry SRT file and works the find dialog that
// belongs to its main window. boxes records the message boxes of the whole test and answers them.
// dialog and edit are plain pointers into the window: they are valid only as long as form is, so a
// test that ends the run early sets dialog to null and calls Start again if it needs another run.
class FindDialogBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(files.isValid());
        fixture = files.filePath(QStringLiteral("four.srt"));
        // Chosen for the searches: "world" occurs once, entry 3 has two lines, and "night" stands
        // only in the last entry.
        ASSERT_TRUE(testsupport::WriteBytes(fixture, "1\r\n00:00:01,000 --> 00:00:02,000\r\n你好，世界！\r\n\r\n"
                                                     "2\r\n00:00:03,000 --> 00:00:04,000\r\nHello world\r\n\r\n"
                                                     "3\r\n00:00:05,000 --> 00:00:06,000\r\none\r\ntwo\r\n\r\n"
                                                     "4\r\n00:00:07,000 --> 00:00:08,000\r\nGood night\r\n"));
        Start();
    }
    // Kept apart from SetUp so that a test can end the program and start it again on the same file
    // and settings.
    void Start()
    {
        form = ComposeProgram(testsupport::TestWorld());
        form->show();
        Settle();
        // Takes the program's arguments, its name first and then the file to open; the window is
        // already showing by then.
        form->FormShow({QStringLiteral("lumetra"), fixture});
        Settle();
        // The dialog exists from the start and is only shown by its commands, so it can be set up
        // before it opens.
        dialog = FindDialogOf(form.get());
        ASSERT_NE(dialog, nullptr);
        edit = form->findChild<EntryTextEdit*>(QStringLiteral("SubTitleRichEdit"));
        ASSERT_NE(edit, nullptr);
    }
    void TearDown() override
    {
        // dialog is null when a test has ended the run itself. An open dialog is closed before the
        // window that owns it goes.
        if (dialog && dialog->isVisible())
            dialog->close();
        form.reset();
    }
    Editor& ed() { return form->editor(); }
    void Trigger(const char* Name) { form->action(QString::fromLatin1(Name))->trigger(); Settle(); }
    // Empty when no box has come up yet, so a comparison fails instead of reading past the end.
    QString LastBox() const { return boxes.shown().empty() ? QString() : boxes.shown().back().text; }

    QTemporaryDir files;
    QString fixture;
    ScriptedMsgBox boxes;
    std::unique_ptr<TMainForm> form;
    TFindDialogBoxForm* dialog = nullptr;
    EntryTextEdit* edit = nullptr;
};

TEST_F(FindDialogBoxTest, FindNextMarksTheHitAndEndsThePass)
{
    ASSERT_EQ(ed().Doc.Count(), 4);
    // The editor's two selected lines become the find text.
    ed().Doc.Selection.SetItemIndex(2);
    // Seven characters: "one", the line break and "two". In the find box the break is written \N,
    // as in the entry's text.
    edit->SetSelection({0, 7});
    Trigger("Action_Find");
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->FindComboBox->currentText(), U("one\\Ntwo"));
    // This is the find layout: no replace panel, and searching the whole list is allowed.
    EXPECT_FALSE(dialog->ReplacePanel->isVisible());
    EXPECT_TRUE(dialog->RadioButtonAll->isEnabled());
    EXPECT_EQ(ed().DoNotClose, quintptr(dialog));
    // The find-next key belongs to the dialog while it is open.
    EXPECT_EQ(dialog->FindButton->text(), U("查找下一个(F3)"));
    // The key moves from one command to the other; it is taken from the window's command so that
    // F3 reaches the dialog.
    EXPECT_TRUE(form->action(QStringLiteral("Action_GotoNext"))->shortcut().isEmpty());
    EXPECT_EQ(ed().Actions.Find(QStringLiteral("Action_FindNext"))->ShortCut, U("F3"));

    ed().Doc.Selection.SetItemIndex(0);
    // Written in capitals to show that case is ignored by default.
    dialog->FindComboBox->setEditText(U("WORLD"));
    dialog->FindButton->click();
    Settle();
    EXPECT_EQ(ed().Doc.Selection.ItemIndex(), 1);
    EXPECT_EQ(ed().Doc.Selection.SelectedIndexes(), QList<int>({1}));
    // "Hello world": the hit is bold and underlined in the editor.
    QTextCursor at(edit->document());
    // charFormat() describes the character before the position, so 7 looks at the "w" of "Hello
    // world" and 3, below, at an "l" outside the hit.
    at.setPosition(7);
    EXPECT_EQ(at.charFormat().fontWeight(), QFont::Bold);
    EXPECT_TRUE(at.charFormat().fontUnderline());
    at.setPosition(3);
    EXPECT_NE(at.charFormat().fontWeight(), QFont::Bold);
    // Marking the hit must not become a step that the editor's own undo would take back.
    EXPECT_FALSE(edit->document()->isUndoAvailable());
    EXPECT_EQ(dialog->FindComboBox->itemText(0), U("WORLD"));

    // No further entry holds the text, so this click ends the pass: the message counts the one hit
    // and the direction turns upwards.
    dialog->FindButton->click();
    Settle();
    EXPECT_EQ(LastBox(), U("从开始查找处到文件尾找到 1 条含有 “WORLD” 的字幕"));
    EXPECT_TRUE(dialog->UpRadioButton->isChecked());

    dialog->close();
    Settle();
    EXPECT_EQ(ed().DoNotClose, 0u);
    // Closing gives the borrowed key back.
    EXPECT_EQ(form->action(QStringLiteral("Action_GotoNext"))->shortcut(), QKeySequence(QStringLiteral("F3")));
    EXPECT_TRUE(ed().Actions.Find(QStringLiteral("Action_FindNext"))->ShortCut.isEmpty());
}

// The find-next button names the key find again has when the dialog opens:
// the built-in one, one given on the shortcut page, the same after a
// restart, or none.
TEST_F(FindDialogBoxTest, TheFindNextButtonNamesTheFindAgainKeyItHasNow)
{
    // The order counts, since the cases build on each other: the F4 given in the second is what
    // the third finds after its restart, and the fourth takes it away. An empty key clears it,
    // while nullptr leaves the shortcut page alone.
    const struct {
        const char* name;
        const char* key; // given on the shortcut page; nullptr: none given
        bool restart;
        const char* caption;
    } cases[] = {
        {"built in", nullptr, false, "查找下一个(F3)"},
        {"given on the shortcut page", "F4", false, "查找下一个(F4)"},
        {"after a restart", nullptr, true, "查找下一个(F4)"},
        {"taken away", "", false, "查找下一个"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.restart) {
            // Cleared before the window goes, because the dialog is destroyed with it.
            dialog = nullptr;
            form.reset();
            Start();
        }
        if (c.key) {
            ShortCutPage page(ed().Actions, ActionList::General);
            page.Fill();
            int row = 0;
            // Stops at the end of the list if the command is not there; the assertion below then
            // fails before the row is used.
            while (row < page.Rows().size() && page.Rows().at(row).Name != QLatin1String("Action_GotoNext"))
                ++row;
            ASSERT_LT(row, page.Rows().size());
            ASSERT_TRUE(page.SetKey(row, QString::fromLatin1(c.key), form.get()));
            // The new key is written back only here; SetKey works on the page.
            page.WriteBack();
        }
        Trigger("Action_Find");
        ASSERT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->FindButton->text(), U(c.caption));
        dialog->close();
        Settle();
    }
}

TEST_F(FindDialogBoxTest, ReplaceAndReplaceAll)
{
    // Chosen while the dialog is closed, because the replace layout does not offer it: opening has
    // to switch to searching downwards.
    dialog->RadioButtonAll->setChecked(true);
    Trigger("Action_Replace");
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->ReplacePanel->isVisible());
    EXPECT_TRUE(dialog->DownRadioButton->isChecked());
    EXPECT_FALSE(dialog->RadioButtonAll->isEnabled());

    ed().Doc.Selection.SetItemIndex(0);
    dialog->FindComboBox->setEditText(U("world"));
    dialog->ReplaceComboBox->setEditText(U("there"));
    dialog->FindButton->click();
    Settle();
    EXPECT_EQ(ed().Doc.Selection.ItemIndex(), 1);
    EXPECT_TRUE(dialog->ReplaceButton->isEnabled());
    // Replaces the hit just found and looks for the next one. There is none, so the pass ends with
    // its count.
    dialog->ReplaceButton->click();
    Settle();
    EXPECT_EQ(ed().Doc.Items().at(1), U("Hello there"));
    EXPECT_EQ(LastBox(), U("从开始查找处到文件尾共有1处“world”被替换为“there”"));
    EXPECT_EQ(dialog->ReplaceComboBox->itemText(0), U("there"));

    // Replace All over the whole list, one undo step.
    dialog->FindComboBox->setEditText(U("o"));
    dialog->ReplaceComboBox->setEditText(U("0"));
    dialog->ReplaceAllButton->click();
    Settle();
    // Five hits: one in "Hello there", two in "one\Ntwo" and two in "Good night". The first entry
    // has none.
    EXPECT_EQ(ed().Doc.Items(), QStringList({U("你好，世界！"), U("Hell0 there"), U("0ne\\Ntw0"), U("G00d night")}));
    EXPECT_EQ(LastBox(), U("全文中共有 5 处 “o” 被替换为“0”"));
    EXPECT_TRUE(dialog->CancelButton->isEnabled());
    Action_UndoExecute(ed());
    EXPECT_EQ(ed().Doc.Items().at(3), U("Good night"));
    // The undo goes back to "Hello there", not to "Hello world": the single replacement before was
    // a step of its own.
    EXPECT_EQ(ed().Doc.Items().at(1), U("Hello there"));
}

TEST_F(FindDialogBoxTest, PiecePickerAppendsItsChoice)
{
    QList<QUrl> opened;
    // Records the address instead of opening a browser.
    dialog->OpenUrl = [&](const QUrl& Url) {
        opened.append(Url);
        return true;
    };
    Trigger("Action_Replace");
    dialog->RegularCheckBox->setChecked(true);
    EXPECT_TRUE(dialog->RegFromButton->isVisibleTo(dialog));
    dialog->FindComboBox->setEditText(U("a"));

    dialog->RegFromButtonClick();
    ASSERT_NE(dialog->Picker(), nullptr);
    EXPECT_EQ(dialog->Picker()->RegularStringGrid->rowCount(), 30);
    // While the picker is open for one box, the other box's button is disabled.
    EXPECT_FALSE(dialog->RegToButton->isEnabled());
    // Stands for a mouse press on the row. The piece is added after the "a" already in the box,
    // and the picker closes.
    Q_EMIT dialog->Picker()->RegularStringGrid->cellPressed(7, 0); // "\d"
    Settle();
    EXPECT_EQ(dialog->FindComboBox->currentText(), U("a\\d"));
    EXPECT_TRUE(dialog->RegToButton->isEnabled());

    dialog->RegToButtonClick();
    ASSERT_NE(dialog->Picker(), nullptr);
    EXPECT_EQ(dialog->Picker()->RegularStringGrid->rowCount(), 6);
    Q_EMIT dialog->Picker()->RegularStringGrid->cellPressed(3, 0); // "$&&"
    Settle();
    EXPECT_EQ(dialog->ReplaceComboBox->currentText(), U("$&"));

    // The last row opens the help page and inserts nothing; closing inserts nothing.
    dialog->RegToButtonClick();
    // Row 5 is the last of the six.
    Q_EMIT dialog->Picker()->RegularStringGrid->cellPressed(5, 0);
    Settle();
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(dialog->ReplaceComboBox->currentText(), U("$&"));
    dialog->RegFromButtonClick();
    dialog->Picker()->close();
    Settle();
    EXPECT_EQ(dialog->FindComboBox->currentText(), U("a\\d"));
    EXPECT_TRUE(dialog->RegFromButton->isEnabled());
}

// The override-code box shows its command's check mark and whether it can
// run: while the dialog (a tool window) is open it cannot, so neither a
// click nor Space changes anything.
TEST_F(FindDialogBoxTest, TheOverrideCodeBoxShowsItsCommandsState)
{
    const Action* view = ed().Actions.Find(ActionId::Action_ViewScriptCmd);
    ASSERT_NE(view, nullptr);
    QCheckBox* box = dialog->ScriptCmdCheckBox;
    for (const bool shown : {true, false}) {
        // Switched only if needed, and before the dialog opens, since the command cannot run while
        // it is open.
        SCOPED_TRACE(shown ? "codes shown" : "codes hidden");
        if (view->Checked != shown)
            Trigger("Action_ViewScriptCmd");
        ASSERT_EQ(view->Checked, shown);
        Trigger("Action_Find");
        ASSERT_TRUE(dialog->isVisible());
        EXPECT_FALSE(form->action(QStringLiteral("Action_ViewScriptCmd"))->isEnabled());
        EXPECT_FALSE(box->isEnabled());
        EXPECT_EQ(box->isChecked(), shown);
        QTest::mouseClick(box, Qt::LeftButton);
        Settle();
        // A disabled box takes no focus, so the key is sent straight to it.
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Space);
        Settle();
        // Both are compared: the box must not change its own mark while the command stays as it
        // was.
        EXPECT_EQ(view->Checked, shown);
        EXPECT_EQ(box->isChecked(), shown);
        dialog->close();
        Settle();
        EXPECT_TRUE(form->action(QStringLiteral("Action_ViewScriptCmd"))->isEnabled());
    }
}

// Esc closes the dialog in either layout as 取消 does, wherever the focus
// is, also after a step whose message box belongs to the main window (a
// closing box hands the activation back to its owner).
TEST_F(FindDialogBoxTest, EscClosesTheDialogAsCancelDoes)
{
    // Takes out the fixture's handler in order to wrap it: the wrapper activates the owner's
    // window as a closing box would, then passes the call on, so boxes still records it.
    const MsgBoxHandler scripted = SetMsgBoxHandler({});
    SetMsgBoxHandler([&](QObject* Owner, const QString& Caption, int Flags, const QString& Text) {
        if (auto* w = qobject_cast<QWidget*>(Owner))
            w->window()->activateWindow();
        return scripted(Owner, Caption, Flags, Text);
    });
    enum Step { None, ReplaceAll, ReplacePassEnd };
    const struct {
        const char* name;
        const char* command;
        const char* focus;
        Step step;
    } cases[] = {
        {"find, in the find box", "Action_Find", "FindComboBox", None},
        {"find, on a check box", "Action_Find", "CaseCheckBox", None},
        {"replace, in the replacement box", "Action_Replace", "ReplaceComboBox", None},
        {"replace, on a direction", "Action_Replace", "DownRadioButton", None},
        {"after a replace pass ends", "Action_Replace", "FindComboBox", ReplacePassEnd},
        {"after Replace All", "Action_Replace", "FindComboBox", ReplaceAll},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Trigger(c.command);
        ASSERT_TRUE(dialog->isVisible());
        auto* focus = dialog->findChild<QWidget*>(QString::fromLatin1(c.focus));
        ASSERT_NE(focus, nullptr);
        focus->setFocus();
        dialog->FindComboBox->setEditText(U("night"));
        dialog->ReplaceComboBox->setEditText(U("day"));
        // boxes keeps counting through all the cases, so each one compares with its own starting
        // count.
        const qsizetype shown = boxes.shown().size();
        if (c.step == ReplaceAll) {
            QTest::mouseClick(dialog->ReplaceAllButton, Qt::LeftButton);
        } else if (c.step == ReplacePassEnd) {
            // The last entry, the only one with "night": two clicks are enough to bring the pass
            // to its end and its one message.
            ed().Doc.Selection.SetItemIndex(3);
            QTest::mouseClick(dialog->FindButton, Qt::LeftButton);
            Settle();
            QTest::mouseClick(dialog->FindButton, Qt::LeftButton);
        }
        Settle();
        EXPECT_EQ(boxes.shown().size(), shown + (c.step == None ? 0 : 1));
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        // Sent to whatever holds the focus now, as a real key press would be, and not to the
        // widget chosen above.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        Settle();
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(ed().DoNotClose, 0u);
        EXPECT_EQ(form->action(QStringLiteral("Action_GotoNext"))->shortcut(), QKeySequence(QStringLiteral("F3")));
        // Closes it even when Esc has failed, so that the next case starts from a closed dialog.
        if (dialog->isVisible())
            dialog->close();
        Settle();
    }
    // The wrapper refers to a local of this test and must not stay installed after it returns.
    SetMsgBoxHandler(scripted);
}

TEST_F(FindDialogBoxTest, HistoriesAndOptionsOutliveTheRun)
{
    Trigger("Action_Find");
    dialog->CaseCheckBox->setChecked(true);
    dialog->RegularCheckBox->setChecked(false);
    dialog->FindComboBox->setEditText(U("night"));
    dialog->FindButton->click();
    Settle();
    dialog->close();
    Settle();
    dialog = nullptr;
    // Ends the run; the settings are read only after this.
    form.reset();
    const QString key = QString::fromLatin1(FindDialogKey);
    EXPECT_TRUE(RegReadStr(key, QStringLiteral("FindItems"), QString()).startsWith(U("night")));
    // The defaults given here and below are the opposite of what was chosen, so a value that was
    // not stored fails the check.
    EXPECT_TRUE(RegReadBool(key, QStringLiteral("Case"), false));
    EXPECT_FALSE(RegReadBool(key, QStringLiteral("Regular"), true));
}

// 恢复默认参数 and 卸载 end the run with the settings deleted: the find
// dialog, which goes after them, writes none of its histories back.
TEST_F(FindDialogBoxTest, AResetOrARemovalLeavesNoHistoryBehind)
{
    for (const bool removal : {false, true}) {
        SCOPED_TRACE(removal ? "removal" : "reset");
        // The first round ends the program, so the second has to start it again.
        if (!form)
            Start();
        Trigger("Action_Find");
        dialog->FindComboBox->setEditText(U("night"));
        // Puts an entry into the history, so that there is something the dialog could write back.
        dialog->FindButton->click();
        Settle();
        dialog->close();
        Settle();
        dialog = nullptr;
        if (removal) {
            // The answer has to be waiting before the command asks its question.
            boxes.push(IDOK);
            Trigger("Action_Uninstall");
        } else {
            // Only sets the mark; the settings go when the window is destroyed below.
            ed().Settings.ReBuildDefault = true;
        }
        form.reset();
        // The whole key must be gone, so a single value written late would already fail here.
        EXPECT_FALSE(Registry().KeyExists(QStringLiteral("Software\\Lumetra")));
        EXPECT_EQ(RegReadStr(QString::fromLatin1(FindDialogKey), QStringLiteral("FindItems"), QString()), QString());
    }
}

} // namespace
