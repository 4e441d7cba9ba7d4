// The split dialog and the entry text editor's commands offscreen: the
// dialog's exclusive choices, enabled number boxes and key filter; the split
// command at the caret of an edit the main window applied first; the
// override-code commands on a selection whose text stands twice in the
// entry; the clipboard, undo and alignment commands; moving down with a new
// line; and in the main window, the keys that reach these commands.
#include "core/Document.h"
#include "core/TimeCode.h"
#include "editing/EntrySplit.h"
#include "platform/Registry.h"
#include "editor/Editor.h"
#include "editor/ShellHost.h"
#include "shell/Composition.h"
#include "ui/common/RichEditRoutines.h"
#include "ui/edit/SeparateForm.h"
#include "ui/shell/EntryEditorPane.h"
#include "ui/shell/EntryListPane.h"
#include "ui/shell/EntryListView.h"
#include "ui/shell/EntryTextEdit.h"
#include "ui/shell/EntryViewRefresh.h"
#include "ui/shell/MainForm.h"
#include "ui/shell/Program.h"

#include "common/TestSupport.h"
#include "common/TestText.h"
#include "common/WidgetSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

namespace {

using testsupport::WhenModal;

// Collects the texts in box order, so that a test can check the count, a position and the last
// entry against one list.
QStringList Items(const QComboBox* Box)
{
    QStringList r;
    for (int i = 0; i < Box->count(); ++i)
        r << Box->itemText(i);
    return r;
}

// One form goes through every step, so each check starts from the choice and the number text the
// step before left behind.
TEST(SeparateFormUi, ChoicesStayExclusiveAndEnableTheirNumberBoxes)
{
    TSeparateForm form;
    form.show();
    EXPECT_TRUE(form.CursorRadioButton->isChecked());
    EXPECT_FALSE(form.NumComboBox->isEnabled());
    EXPECT_FALSE(form.TimeComboBox->isEnabled());
    EXPECT_EQ(form.NumComboBox->currentText(), QStringLiteral("2"));
    EXPECT_EQ(form.TimeComboBox->currentText(), QStringLiteral("50"));
    // Nineteen entries ending in 20 fit the whole numbers from 2 to 20, with the preset 2 as the
    // smallest.
    EXPECT_EQ(Items(form.NumComboBox).size(), 19);
    EXPECT_EQ(Items(form.NumComboBox).last(), QStringLiteral("20"));
    // Ten entries with 100 second and 500 last fit steps of 50: 50, 100, 150 and on to 500.
    EXPECT_EQ(Items(form.TimeComboBox).size(), 10);
    EXPECT_EQ(Items(form.TimeComboBox).at(1), QStringLiteral("100"));
    EXPECT_EQ(Items(form.TimeComboBox).last(), QStringLiteral("500"));
    // The choices sit in two group boxes.
    EXPECT_EQ(form.CursorRadioButton->parentWidget(), form.GroupBox2);
    EXPECT_EQ(form.NumRadioButton->parentWidget(), form.GroupBox1);

    QTest::mouseClick(form.NumRadioButton, Qt::LeftButton);
    EXPECT_FALSE(form.CursorRadioButton->isChecked());
    EXPECT_TRUE(form.NumComboBox->isEnabled());
    EXPECT_FALSE(form.TimeComboBox->isEnabled());
    QTest::mouseClick(form.TimeRadioButton, Qt::LeftButton);
    EXPECT_FALSE(form.NumRadioButton->isChecked());
    EXPECT_FALSE(form.NumComboBox->isEnabled());
    EXPECT_TRUE(form.TimeComboBox->isEnabled());
    // Clicking a checked choice again keeps it.
    QTest::mouseClick(form.TimeRadioButton, Qt::LeftButton);
    EXPECT_TRUE(form.TimeRadioButton->isChecked());
    // Only digits are typed, whether the box or its line edit has the keys.
    for (QWidget* target : {static_cast<QWidget*>(form.TimeComboBox), static_cast<QWidget*>(form.TimeComboBox->lineEdit())}) {
        // Both targets type into the same text, so it is emptied for each pass; otherwise the
        // second would add its digits to the 12 of the first.
        form.TimeComboBox->lineEdit()->clear();
        QTest::keyClicks(target, QStringLiteral("1a2-b"));
        EXPECT_EQ(form.TimeComboBox->currentText(), QStringLiteral("12")) << target->metaObject()->className();
    }

    // Only digits and backspace are typed into the number boxes.
    QLineEdit* time = form.TimeComboBox->lineEdit();
    time->setFocus();
    // The loop left 12 in the box. Selecting it lets the first digit replace it, so that 2, 5 and
    // 0 give 250 and not 12250.
    time->selectAll();
    QTest::keyClicks(time, QStringLiteral("2a5-0x"));
    EXPECT_EQ(time->text(), QStringLiteral("250"));
    QTest::keyClick(time, Qt::Key_Backspace);
    // This 25 stays in the box and is what GetParams reports below.
    EXPECT_EQ(time->text(), QStringLiteral("25"));

    QTest::mouseClick(form.CursorRadioButton, Qt::LeftButton);
    EXPECT_FALSE(form.TimeRadioButton->isChecked());
    EXPECT_FALSE(form.TimeComboBox->isEnabled());

    // GetParams fills in TimeText even when the caret way is chosen and the time box is disabled,
    // so a caller has to go by Mode to know which value counts.
    SeparateParams p;
    form.GetParams(p);
    EXPECT_EQ(p.Mode, SeparateMode::Cursor);
    EXPECT_EQ(p.TimeText, QStringLiteral("25"));
    EXPECT_EQ(form.Ret, 2);

    // Without plain text the caret way is neither chosen nor choosable.
    form.DisableCursor();
    EXPECT_FALSE(form.CursorRadioButton->isEnabled());
    // The caret way was the checked one, and taking it away puts no other in its place. The caller
    // then gets None and must be ready for it.
    form.GetParams(p);
    EXPECT_EQ(p.Mode, SeparateMode::None);
}

TEST(SeparateFormUi, ExecuteReadsTheChoiceBackAfterOkOnly)
{
    SeparateParams p;
    // Execute does not return until its dialog closes, so the clicks are arranged before the call
    // and run while the dialog is open.
    WhenModal([](QWidget* w) {
        auto* form = qobject_cast<TSeparateForm*>(w);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("拆分字幕行"));
        EXPECT_FALSE(form->CursorRadioButton->isEnabled());
        QTest::mouseClick(form->NumRadioButton, Qt::LeftButton);
        form->NumComboBox->setEditText(QStringLiteral("7"));
        QTest::mouseClick(form->OkButton, Qt::LeftButton);
    });
    // The false passed here is what makes the caret choice unavailable inside the dialog. The mode
    // and the text then come from the clicks above: Count and 7.
    EXPECT_TRUE(TSeparateForm::Execute(nullptr, false, p));
    EXPECT_EQ(p.Mode, SeparateMode::Count);
    EXPECT_EQ(p.NumText, QStringLiteral("7"));

    // Here the caret is allowed and the dialog is cancelled: Execute answers false, and a caller
    // must not act on the parameters.
    WhenModal([](QWidget* w) { QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("CancelButton")), Qt::LeftButton); });
    EXPECT_FALSE(TSeparateForm::Execute(nullptr, true, p));
}

// The list above, the editor below, one refresh for both.
class EditorPaneCommandsUi : public ::testing::Test {
protected:
    // The order follows the references: both panes are built on the editor, and the refresh on the
    // editor and both panes. The layout makes the window the parent of the panes.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ed = std::make_unique<ComposedEditor>(dir.path());
        list = new EntryListPane(*ed);
        pane = new EntryEditorPane(*ed);
        refresh = std::make_unique<EntryViewRefresh>(*ed, list->SubTitleBrowListBox(), pane, list);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(list, 2);
        layout->addWidget(pane, 1);
        // Names the pane as the editor's host for entry text, which the commands under test need
        // to reach the caret, the selection and the typed text.
        ed->SetHosts({.EntryEditor = pane});
        window.resize(700, 500);
        window.show();
        QCoreApplication::processEvents();
    }
    // Takes things down in reverse. The refresh goes before the panes it was given, and the host
    // is cleared before its pane is deleted. The panes are deleted by hand because the window is
    // declared before the editor and so destroyed after it; left to the window, they would outlive
    // the editor they refer to.
    void TearDown() override
    {
        refresh.reset();
        ed->SetHosts({});
        delete pane;
        delete list;
        ed.reset();
    }
    // Replaces the document with one entry per text, each 2200 ms long and starting 3000 ms after
    // the one before: entry 0 runs from 10000 to 12200, entry 1 from 13000 to 15200. The first
    // entry becomes both current and selected, which are two separate settings.
    void Load(const QStringList& Texts)
    {
        QStringList times;
        for (int i = 0; i < Texts.size(); ++i)
            times << TimeLine(10000 + 3000 * i, 12200 + 3000 * i);
        ASSERT_TRUE(ed->Doc.SetEntries(Texts, times, QStringList(Texts.size(), kDialoguePrefix)));
        ed->Doc.Selection.SetItemIndex(0);
        ed->Doc.Selection.SetSelected(0, true);
    }
    EntryTextEdit* edit() const { return pane->SubTitleRichEdit(); }
    Action* action(const char* Name) { return ed->Actions.Find(QLatin1String(Name)); }
    // Updates the action before reading it, so that the answer fits the caret, selection and text
    // of this moment and not those of an earlier check.
    bool enabled(const char* Name)
    {
        ed->Actions.Update(QLatin1String(Name));
        return action(Name)->Available();
    }
    bool run(const char* Name) { return ed->Actions.Execute(QLatin1String(Name)); }

    QTemporaryDir dir;
    QWidget window;
    std::unique_ptr<Editor> ed;
    // Plain pointers: the window is the parent of both panes, and TearDown deletes them ahead of
    // it.
    EntryListPane* list = nullptr;
    EntryEditorPane* pane = nullptr;
    std::unique_ptr<EntryViewRefresh> refresh;
};

// The typed text is still pending when the command starts. Splitting the stored Hello at 5 would
// leave nothing for a second part, so the result depends on the edit being applied first.
TEST_F(EditorPaneCommandsUi, TheSplitCommandSplitsAtTheCaretOfAnAppliedEdit)
{
    Load({QStringLiteral("Hello"), QStringLiteral("后")});
    ASSERT_TRUE(enabled("Action_Separate"));
    edit()->moveCursor(QTextCursor::End);
    edit()->insertPlainText(QStringLiteral(" world"));
    // A selection is a start and a length: 5 and 0 put the caret after Hello with nothing
    // selected.
    edit()->SetSelection({5, 0});
    // The executor applies the typed text before the command runs (its
    // dialog is open by then); the caret stays where it was.
    WhenModal([this](QWidget* w) {
        EXPECT_EQ(ed->Doc.Items()[0], QStringLiteral("Hello world"));
        EXPECT_EQ(edit()->Selection(), (TextSelection{5, 0}));
        auto* form = qobject_cast<TSeparateForm*>(w);
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(form->CursorRadioButton->isChecked());
        QTest::mouseClick(form->OkButton, Qt::LeftButton);
    });
    ASSERT_TRUE(run("Action_Separate"));
    // Three entries are the two parts and the untouched second entry. The second part keeps the
    // space it begins with.
    ASSERT_EQ(ed->Doc.Count(), 3);
    EXPECT_EQ(ed->Doc.Items().mid(0, 2), QStringList({QStringLiteral("Hello"), QStringLiteral(" world")}));
    // The time is shared out by characters: the caret stands after 5 of 11, and 5/11 of the 2200
    // ms is 1000 ms, so the first part ends at 11000 and the second begins there.
    EXPECT_EQ(ed->Doc.TimeList()[0], TimeLine(10000, 11000));
    EXPECT_EQ(ed->Doc.TimeList()[1], TimeLine(11000, 12200));
    // The views show the first part.
    EXPECT_EQ(edit()->EditorText(), QStringLiteral("Hello"));

    // Cancel changes nothing.
    WhenModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    run("Action_Separate");
    EXPECT_EQ(ed->Doc.Count(), 3);
}

TEST_F(EditorPaneCommandsUi, CodeCommandsWorkOnTheSelectionOnly)
{
    // The same block stands twice.
    Load({QStringLiteral("{\\b1\\i1}甲{\\b1\\i1}乙")});
    edit()->SetSelection({0, 0});
    EXPECT_FALSE(enabled("Action_EditSplitCmd"));
    // The second block's tags.
    edit()->SetSelection({10, 6});
    // Counted from 0, the first block fills 0 to 7, 甲 is 8, and the second block fills 9 to 16.
    // Start 10 and length 6 are therefore its tags without the braces. A command that searched for
    // the selected text would find the first block instead.
    ASSERT_EQ(edit()->textCursor().selectedText(), QStringLiteral("\\b1\\i1"));
    EXPECT_TRUE(enabled("Action_EditSplitCmd"));
    EXPECT_FALSE(enabled("Action_EditMergeCmd"));
    ASSERT_TRUE(run("Action_EditSplitCmd"));
    // Splitting puts a closing and an opening brace between the two tags, so the selected piece
    // grows from 6 to 8 characters.
    EXPECT_EQ(ed->Doc.Items()[0], QStringLiteral("{\\b1\\i1}甲{\\b1}{\\i1}乙"));
    // The changed piece stays selected, so merging puts it back.
    EXPECT_EQ(edit()->textCursor().selectedText(), QStringLiteral("\\b1}{\\i1"));
    EXPECT_TRUE(enabled("Action_EditMergeCmd"));
    ASSERT_TRUE(run("Action_EditMergeCmd"));
    EXPECT_EQ(ed->Doc.Items()[0], QStringLiteral("{\\b1\\i1}甲{\\b1\\i1}乙"));
    EXPECT_EQ(ed->Undo.UndoStackList.size(), 2);

    // Deleting codes: the selected ones only, one undo step.
    edit()->SetSelection({8, 9});
    // Start 8 and length 9 cover 甲 and the whole second block. 甲 stays because it is text, and the
    // first block because it lies outside the selection.
    ASSERT_TRUE(run("Action_EditDelCmd"));
    EXPECT_EQ(ed->Doc.Items()[0], QStringLiteral("{\\b1\\i1}甲乙"));
    EXPECT_EQ(ed->Undo.UndoStackList.size(), 3);
    ASSERT_TRUE(ed->Actions.Execute(QStringLiteral("Action_Undo")));
    EXPECT_EQ(ed->Doc.Items()[0], QStringLiteral("{\\b1\\i1}甲{\\b1\\i1}乙"));
    // A selection without codes: nothing, no step.
    edit()->SetSelection({7, 1});
    // Position 7 holds only the closing brace of the first block, so no tag is selected.
    run("Action_EditDelCmd");
    EXPECT_EQ(ed->Doc.Items()[0], QStringLiteral("{\\b1\\i1}甲{\\b1\\i1}乙"));
}

// Works on pending text throughout: the editor's own undo and redo move within it, and the entry
// changes only at the apply.
TEST_F(EditorPaneCommandsUi, ClipboardUndoAndSelectAll)
{
    Load({QStringLiteral("甲乙丙")});
    edit()->SetSelection({1, 0});
    EXPECT_FALSE(enabled("Action_EditCopy"));
    EXPECT_FALSE(enabled("Action_EditErase"));
    EXPECT_FALSE(enabled("Action_EditUndo"));
    EXPECT_FALSE(enabled("Action_EditApplly"));
    edit()->SetSelection({1, 1});
    ASSERT_TRUE(run("Action_EditCopy"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("乙"));
    ASSERT_TRUE(run("Action_EditCut"));
    EXPECT_EQ(edit()->EditorText(), QStringLiteral("甲丙"));
    EXPECT_TRUE(enabled("Action_EditApplly"));
    EXPECT_TRUE(enabled("Action_EditPaste"));
    // The cut left the caret between 甲 and 丙, so pasting there restores the text.
    ASSERT_TRUE(run("Action_EditPaste"));
    EXPECT_EQ(edit()->EditorText(), QStringLiteral("甲乙丙"));
    ASSERT_TRUE(run("Action_EditUndo"));
    EXPECT_EQ(edit()->EditorText(), QStringLiteral("甲丙"));
    EXPECT_TRUE(enabled("Action_EditRedo"));
    ASSERT_TRUE(run("Action_EditRedo"));
    EXPECT_EQ(edit()->EditorText(), QStringLiteral("甲乙丙"));
    edit()->moveCursor(QTextCursor::End);
    ASSERT_TRUE(run("Action_EditPaste"));
    EXPECT_EQ(edit()->EditorText(), QStringLiteral("甲乙丙乙"));
    edit()->SetSelection({0, 1});
    ASSERT_TRUE(run("Action_EditErase"));
    EXPECT_EQ(edit()->EditorText(), QStringLiteral("乙丙乙"));
    // Nothing of this reached the entry before the apply.
    EXPECT_EQ(ed->Doc.Items()[0], QStringLiteral("甲乙丙"));
    ASSERT_TRUE(run("Action_EditApplly"));
    EXPECT_EQ(ed->Doc.Items()[0], QStringLiteral("乙丙乙"));

    ASSERT_TRUE(run("Action_EditSelAll"));
    EXPECT_EQ(edit()->textCursor().selectedText(), QStringLiteral("乙丙乙"));
    // With the codes hidden, selecting all is no longer offered.
    pane->SetCodesShown(false);
    EXPECT_FALSE(enabled("Action_EditSelAll"));
}

TEST_F(EditorPaneCommandsUi, AlignmentCommandsCheckOneAndAlignEveryEntry)
{
    Load({QStringLiteral("一"), QStringLiteral("二")});
    ASSERT_TRUE(run("Action_EditorRight"));
    EXPECT_TRUE(action("Action_EditorRight")->Checked);
    EXPECT_FALSE(action("Action_EditorLeft")->Checked);
    EXPECT_FALSE(action("Action_EditorCenter")->Checked);
    // Going to another entry shows that the alignment belongs to the pane and not to the entry it
    // was set on.
    ed->Doc.Selection.SetItemIndex(1);
    EXPECT_EQ(edit()->EditorText(), QStringLiteral("二"));
    EXPECT_EQ(pane->EditorAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // The line is drawn at the right.
    const QTextLine line = edit()->document()->firstBlock().layout()->lineAt(0);
    // A single character reaches past the middle of the view only if the line is really drawn at
    // the right, which the stored alignment alone would not prove.
    EXPECT_GT(line.naturalTextRect().left(), edit()->viewport()->width() / 2);
    ASSERT_TRUE(run("Action_EditorCenter"));
    EXPECT_TRUE(action("Action_EditorCenter")->Checked);
    EXPECT_FALSE(action("Action_EditorRight")->Checked);
    EXPECT_EQ(pane->EditorAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

TEST_F(EditorPaneCommandsUi, MovingAppliesAndOpensANewLine)
{
    Load({QStringLiteral("一"), QStringLiteral("二")});
    edit()->moveCursor(QTextCursor::End);
    edit()->insertPlainText(QStringLiteral("！"));
    // Up on the first entry only applies.
    ASSERT_TRUE(run("Action_EditUp"));
    EXPECT_EQ(ed->Doc.Items()[0], QStringLiteral("一！"));
    EXPECT_EQ(ed->Doc.Selection.ItemIndex(), 0);

    ASSERT_TRUE(run("Action_EditDownCr"));
    EXPECT_EQ(ed->Doc.Selection.ItemIndex(), 1);
    EXPECT_EQ(edit()->EditorText(), QStringLiteral("二\n"));
    // Position 2 is behind 二 and the line break, at the start of the opened line.
    EXPECT_EQ(edit()->textCursor().position(), 2);
    // The opened line alone already counts as a pending edit, though nothing was typed.
    EXPECT_TRUE(pane->HasPendingEdit());
    edit()->insertPlainText(QStringLiteral("三"));
    // On the last entry: applied, then an empty entry after it.
    ASSERT_TRUE(run("Action_EditDownCr"));
    ASSERT_EQ(ed->Doc.Count(), 3);
    // The editor's line break is stored in the entry as \N.
    EXPECT_EQ(ed->Doc.Items()[1], QStringLiteral("二\\N三"));
    EXPECT_EQ(ed->Doc.Selection.ItemIndex(), 2);
    EXPECT_EQ(edit()->EditorText(), QString());

    ASSERT_TRUE(run("Action_EditUp"));
    EXPECT_EQ(ed->Doc.Selection.ItemIndex(), 1);
    EXPECT_EQ(ed->Doc.Selection.SelectedIndexes(), QList<int>({1}));
    // The first call goes from entry 1 to 2. The second finds no entry below and stays, where
    // Action_EditDownCr would go on to a new one.
    ASSERT_TRUE(run("Action_EditDown"));
    ASSERT_TRUE(run("Action_EditDown"));
    EXPECT_EQ(ed->Doc.Selection.ItemIndex(), 2);
}

TEST(RichEditRoutinesUi, JumpToLastLineShowsTheEnd)
{
    QTextEdit edit;
    edit.resize(200, 80);
    edit.show();
    QStringList lines;
    for (int i = 0; i < 50; ++i)
        lines << QString::number(i);
    edit.setPlainText(lines.join(u'\n'));
    edit.moveCursor(QTextCursor::Start);
    JumpToLastLine(&edit);
    QScrollBar* bar = edit.verticalScrollBar();
    EXPECT_EQ(bar->value(), bar->maximum());
    // Without a range to scroll, value and maximum would both be 0 and the check above would pass
    // even if the jump did nothing.
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_FALSE(edit.textCursor().hasSelection());

    QTextEdit empty;
    JumpToLastLine(&empty);
    EXPECT_EQ(empty.verticalScrollBar()->value(), 0);
}

} // namespace

// ---- in the main window: the keys reach the editor's commands ----------------

namespace {

TEST(EditorPaneCommandsMainForm, KeysOfTheEditorRunItsCommands)
{
    QTemporaryDir config;
    // Takes the path of config, so it must be declared after it; it is then also destroyed first,
    // while the folder still exists.
    RegistryFolderScope store{config.path()};
    QTemporaryDir files;
    const QString fixture = files.filePath(QStringLiteral("two.srt"));
    ASSERT_TRUE(testsupport::WriteBytes(fixture, "1\r\n00:00:01,000 --> 00:00:03,000\r\n甲乙\r\n\r\n"
                                                 "2\r\n00:00:04,000 --> 00:00:06,000\r\n丙\r\n"));
    auto w = ComposeProgram(testsupport::TestWorld());
    w->show();
    QApplication::processEvents();
    w->FormShow({QStringLiteral("lumetra"), fixture});
    // Key shortcuts are matched in the active window, so the window is made active and the editor
    // focused before any key is sent.
    QApplication::setActiveWindow(w.get());
    auto* edit = w->findChild<EntryTextEdit*>(QStringLiteral("SubTitleRichEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    Editor& ed = w->editor();
    ASSERT_EQ(edit->EditorText(), QStringLiteral("甲乙"));

    edit->moveCursor(QTextCursor::End);
    edit->insertPlainText(QStringLiteral("丁"));
    // Shift+Return applies the typed text.
    QTest::keyClick(edit, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(ed.Doc.Items()[0], QStringLiteral("甲乙丁"));

    edit->SetSelection({0, 1});
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("甲"));

    // Ctrl+Return moves down and opens a new line, as Action_EditDownCr does.
    QTest::keyClick(edit, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(ed.Doc.Selection.ItemIndex(), 1);
    EXPECT_EQ(edit->EditorText(), QStringLiteral("丙\n"));
    QTest::keyClick(edit, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(ed.Doc.Selection.ItemIndex(), 0);
    // Ctrl+Up left the second entry with its opened line still empty, and the entry is stored
    // without that line.
    EXPECT_EQ(ed.Doc.Items()[1], QStringLiteral("丙"));
}

} // namespace
