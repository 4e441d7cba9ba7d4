// The entry text editor and the window around it as a user meets them, in
// the program as main() starts it: the insert/overwrite panel, entries drawn
// plain after a find mark or a colored code, the text field's own Ctrl
// keys, the list holding the focus at start with window-wide keys working
// from the editor, a new document typed into at once, and a hidden menu bar
// brought back.
#include "ui/shell/EntryTextEdit.h"

#include "script/TagFolding.h"

#include "common/MainFormSupport.h"
#include "common/TestSupport.h"
#include "common/TestText.h"
#include "core/MsgBox.h"
#include "editor/Editor.h"
#include "platform/Registry.h"
#include "ui/find/FindDialogBox.h"
#include "ui/find/FindTools.h"
#include "ui/shell/FileCommandsUi.h"
#include "ui/shell/MainForm.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <memory>

using testsupport::Settle;

namespace {

class EntryEditorUiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fixture = files.filePath(QStringLiteral("four.srt"));
        ASSERT_TRUE(testsupport::WriteBytes(fixture, "1\r\n00:00:01,000 --> 00:00:02,000\r\n{\\b1}bold{\\b0} tail\r\n\r\n"
                                                     "2\r\n00:00:03,000 --> 00:00:04,000\r\nHello world\r\n\r\n"
                                                     "3\r\n00:00:05,000 --> 00:00:06,000\r\nplain text\r\n\r\n"
                                                     "4\r\n00:00:07,000 --> 00:00:08,000\r\nalpha beta gamma\r\n"));
        w = testsupport::StartMainForm({QStringLiteral("lumetra"), fixture});
        QApplication::setActiveWindow(w.get());
        Settle();
        edit = w->findChild<EntryTextEdit*>(QStringLiteral("SubTitleRichEdit"));
        ASSERT_NE(edit, nullptr);
    }
    Editor& ed() { return w->editor(); }
    void Show(int Index)
    {
        ed().Doc.Selection.SetItemIndex(Index);
        Settle();
    }
    // Every character of the editor in the edit's own text format: no find
    // mark, no code color.
    ::testing::AssertionResult DrawnPlain() const
    {
        const QColor text = edit->palette().color(QPalette::Text);
        QTextCursor at(edit->document());
        for (int i = 1; i < edit->document()->characterCount(); ++i) {
            at.setPosition(i);
            const QTextCharFormat f = at.charFormat();
            const bool colored = f.foreground().style() != Qt::NoBrush && f.foreground().color() != text;
            if (f.fontWeight() == QFont::Bold || f.fontUnderline() || colored)
                return ::testing::AssertionFailure() << "character " << i << " of \"" << edit->toPlainText().toStdString()
                                                     << "\" is marked or colored";
        }
        return ::testing::AssertionSuccess();
    }
    QString InsertPanel() const
    {
        return w->findChild<QLabel*>(QStringLiteral("MainFormStatusBarPanel4"))->text();
    }

    QTemporaryDir config;
    RegistryFolderScope store{config.path()};
    QTemporaryDir files;
    QString fixture;
    testsupport::ScriptedMsgBox boxes;
    std::unique_ptr<TMainForm> w;
    EntryTextEdit* edit = nullptr;
};

TEST_F(EntryEditorUiTest, TheStatusBarShowsInsertingOrOverwriting)
{
    edit->setFocus();
    Settle();
    EXPECT_EQ(InsertPanel(), U(" 插入状态"));
    QTest::keyClick(edit, Qt::Key_Insert);
    w->IdlePass();
    EXPECT_EQ(InsertPanel(), U(" 改写状态"));
    QTest::keyClick(edit, Qt::Key_Insert);
    w->IdlePass();
    EXPECT_EQ(InsertPanel(), U(" 插入状态"));
}

TEST_F(EntryEditorUiTest, AnEntryShownAfterAFindMarkOrAColoredCodeIsDrawnPlain)
{
    // A hit at the very start of an entry.
    TFindDialogBoxForm* dialog = FindDialogOf(w.get());
    ASSERT_NE(dialog, nullptr);
    w->action(QStringLiteral("Action_Find"))->trigger();
    dialog->FindComboBox->setEditText(QStringLiteral("Hello"));
    dialog->FindButton->click();
    Settle();
    ASSERT_EQ(ed().Doc.Selection.ItemIndex(), 1);
    QTextCursor at(edit->document());
    at.setPosition(1);
    ASSERT_EQ(at.charFormat().fontWeight(), QFont::Bold);
    dialog->close();
    Show(2);
    EXPECT_TRUE(DrawnPlain());

    // An entry that starts with a colored code, then a plain one.
    Show(0);
    at = QTextCursor(edit->document());
    at.setPosition(1);
    ASSERT_NE(at.charFormat().foreground().color(), edit->palette().color(QPalette::Text));
    Show(2);
    EXPECT_TRUE(DrawnPlain());

    // Typed at a marked hit, text is plain.
    Show(0);
    w->action(QStringLiteral("Action_FindNext"))->trigger();
    Settle();
    edit->setFocus();
    Settle();
    QTest::keyClicks(edit, QStringLiteral("X"));
    EXPECT_EQ(edit->toPlainText().left(1), QStringLiteral("X"));
    at = QTextCursor(edit->document());
    at.setPosition(1);
    EXPECT_NE(at.charFormat().fontWeight(), QFont::Bold);
    EXPECT_FALSE(at.charFormat().fontUnderline());
}

TEST_F(EntryEditorUiTest, CtrlKeysMoveAndDeleteByWordsUnlessACommandHasThem)
{
    Show(3);
    edit->setFocus();
    Settle();
    ASSERT_EQ(edit->EditorText(), QStringLiteral("alpha beta gamma"));
    struct Case {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        int Caret;
        QString Text;      // the editor's text after the key
        int CaretAfter;
        QString Selected;
    };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Case cases[] = {
        {Qt::Key_Left, ctrl, 16, QStringLiteral("alpha beta gamma"), 11, QString()},
        {Qt::Key_Right, ctrl, 0, QStringLiteral("alpha beta gamma"), 6, QString()},
        {Qt::Key_Home, ctrl, 8, QStringLiteral("alpha beta gamma"), 0, QString()},
        {Qt::Key_End, ctrl, 8, QStringLiteral("alpha beta gamma"), 16, QString()},
        {Qt::Key_Left, ctrl | Qt::ShiftModifier, 16, QStringLiteral("alpha beta gamma"), 11, QStringLiteral("gamma")},
        {Qt::Key_Backspace, ctrl, 16, QStringLiteral("alpha beta "), 11, QString()},
        // Ctrl+Del deletes override codes (a command's key): no word goes.
        {Qt::Key_Delete, ctrl, 0, QStringLiteral("alpha beta gamma"), 0, QString()},
    };
    for (const Case& c : cases) {
        edit->SetEditorText(QStringLiteral("alpha beta gamma"));
        edit->SetSelection({c.Caret, 0});
        QTest::keyClick(edit, c.Key, c.Modifiers);
        EXPECT_EQ(edit->EditorText(), c.Text) << int(c.Key);
        EXPECT_EQ(edit->textCursor().position(), c.CaretAfter) << int(c.Key);
        EXPECT_EQ(edit->textCursor().selectedText(), c.Selected) << int(c.Key);
    }

    // With the codes hidden a word deletion never takes a folded code.
    w->action(QStringLiteral("Action_ViewScriptCmd"))->trigger();
    Show(0);
    const QChar m = FoldPlaceholder;
    ASSERT_EQ(edit->EditorText(), m + QStringLiteral("bold") + m + QStringLiteral(" tail"));
    for (int caret : {6, 7}) {
        edit->SetSelection({caret, 0});
        QTest::keyClick(edit, Qt::Key_Backspace, ctrl);
        EXPECT_EQ(edit->EditorText().count(m), 2) << caret;
    }
}

TEST_F(EntryEditorUiTest, TheListHasTheFocusAtStartAndWindowWideKeysWorkFromTheEditor)
{
    auto* list = w->findChild<QAbstractItemView*>(QStringLiteral("SubTitleBrowListBox"));
    EXPECT_EQ(w->focusWidget(), list);
    w->IdlePass();
    EXPECT_TRUE(w->action(QStringLiteral("Action_Erase"))->isEnabled());

    edit->setFocus();
    Settle();
    FileCommandsUi* ui = w->findChild<FileCommandsUi*>(QStringLiteral("FileCommandsUi"));
    ASSERT_NE(ui, nullptr);
    QString asked;
    ui->RunDialog = [&asked](QDialog& D) {
        asked = D.windowTitle();
        return int(QDialog::Rejected);
    };
    QTest::keyClick(edit, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(asked, U("打开字幕文件"));
    // The editor's own keys stay its own: Del deletes a character, not the entry.
    Show(1);
    const int count = ed().Doc.Count();
    edit->SetSelection({0, 0});
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(ed().Doc.Count(), count);
    EXPECT_EQ(edit->EditorText(), QStringLiteral("ello world"));
}

// A new document of any kind is typed into at once: the entry editor takes
// the focus from the list, and what is typed becomes the new entry's text.
TEST_F(EntryEditorUiTest, ANewDocumentTakesWhatIsTypedIntoItsEntry)
{
    auto* list = w->findChild<QAbstractItemView*>(QStringLiteral("SubTitleBrowListBox"));
    ASSERT_NE(list, nullptr);
    // Each document after the first holds typing: not saved.
    testsupport::ScriptedMsgBox notSaved({IDNO, IDNO});
    for (const char* name : {"Action_NewSrt", "Action_NewLrc", "Action_NewDef"}) {
        SCOPED_TRACE(name);
        list->setFocus();
        Settle();
        ASSERT_EQ(QApplication::focusWidget(), list);
        w->action(QLatin1String(name))->trigger();
        Settle();
        ASSERT_EQ(ed().Doc.Count(), 1);
        EXPECT_EQ(QApplication::focusWidget(), edit);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("a new line"));
        w->IdlePass();
        w->action(QStringLiteral("Action_EditApplly"))->trigger();
        Settle();
        EXPECT_EQ(ed().Doc.Items().value(0), QStringLiteral("a new line"));
    }
}

TEST_F(EntryEditorUiTest, AHiddenMenuBarComesBackByKeyOrFromTheToolbarPopup)
{
    auto* menuBar = w->findChild<QToolBar*>(QStringLiteral("MenuAdvToolBar"));
    ASSERT_NE(menuBar, nullptr);
    QAction* item = w->findChild<QAction*>(QStringLiteral("MenuAdvToolBarItem"));
    ASSERT_NE(item, nullptr);
    const auto hide = [&] {
        Q_EMIT w->findChild<QMenu*>(QStringLiteral("ViewToolBarAdvSub"))->aboutToShow();
        item->trigger();
        Settle();
        ASSERT_TRUE(menuBar->isHidden());
    };

    hide();
    QTest::keyClick(w->findChild<QAbstractItemView*>(QStringLiteral("SubTitleBrowListBox")), Qt::Key_F10);
    EXPECT_FALSE(menuBar->isHidden());
    EXPECT_TRUE(item->isChecked());

    hide();
    edit->setFocus();
    Settle();
    QTest::keyClick(edit, Qt::Key_F10);
    EXPECT_FALSE(menuBar->isHidden());

    // The pop-up of any toolbar lists the toolbars, the menu bar among them.
    hide();
    auto* fileBar = w->findChild<QToolBar*>(QStringLiteral("FileAdvToolBar"));
    ASSERT_TRUE(fileBar->isVisible());
    bool offered = false;
    QTimer::singleShot(0, [&offered] {
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        auto* back = popup->findChild<QAction*>(QStringLiteral("MenuAdvToolBarButtonPopItem"));
        offered = back && !back->isChecked();
        if (back)
            back->trigger();
        popup->close();
    });
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(4, 4), fileBar->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(fileBar, &click);
    Settle();
    EXPECT_TRUE(offered);
    EXPECT_FALSE(menuBar->isHidden());
    Q_EMIT w->findChild<QMenu*>(QStringLiteral("ViewToolBarAdvSub"))->aboutToShow();
    EXPECT_TRUE(item->isChecked());
}

} // namespace

// Assistive technology reads each row of the list as it is drawn: the
// entry's number and times, not only its text.
TEST_F(EntryEditorUiTest, TheListTellsAssistiveTechnologyEachEntrysNumberAndTimes)
{
    auto* list = w->findChild<QAbstractItemView*>(QStringLiteral("SubTitleBrowListBox"));
    ASSERT_NE(list, nullptr);
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(list);
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->tableInterface(), nullptr);
    QAccessibleInterface* cell = table->tableInterface()->cellAt(1, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name), U("2 00:00:03,000 --> 00:00:04,000 Hello world"));
}

// An assistive tool's cell action picks the entry as a click does: it is
// the current entry, the only one selected, and the panes show it.
TEST_F(EntryEditorUiTest, TheListsCellActionPicksTheEntryAsAClickDoes)
{
    auto* list = w->findChild<QAbstractItemView*>(QStringLiteral("SubTitleBrowListBox"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(ed().Doc.Selection.ItemIndex(), 0);
    // Qt keeps the modifiers of the last synthesized input event as the
    // keyboard's: after an earlier case's Ctrl+click the pick would be one.
    QTest::keyRelease(list, Qt::Key_Control);
    ASSERT_EQ(QGuiApplication::keyboardModifiers(), Qt::NoModifier);
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(list);
    ASSERT_TRUE(table && table->tableInterface());
    for (const int row : {2, 3, 1}) {
        SCOPED_TRACE(row);
        QAccessibleInterface* cell = table->tableInterface()->cellAt(row, 0);
        ASSERT_TRUE(cell && cell->actionInterface());
        const QStringList actions = cell->actionInterface()->actionNames();
        ASSERT_FALSE(actions.isEmpty());
        cell->actionInterface()->doAction(actions.first());
        Settle();
        EXPECT_EQ(ed().Doc.Selection.ItemIndex(), row);
        EXPECT_EQ(ed().Doc.Selection.SelectedIndexes(), QList<int>{row});
        EXPECT_EQ(edit->EditorText(), ed().Doc.Items().value(row));
    }
}

// Text an assistive tool sets in the entry editor is an edit as typing is:
// Save is offered, and moving on applies it as one undo step.
TEST_F(EntryEditorUiTest, TextSetThroughTheEditorsAccessibleInterfaceReachesTheEntry)
{
    Show(2);
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(edit);
    ASSERT_NE(field, nullptr);
    field->setText(QAccessible::Value, QStringLiteral("spoken text"));
    ASSERT_EQ(edit->EditorText(), QStringLiteral("spoken text"));
    w->IdlePass();
    EXPECT_TRUE(w->action(QStringLiteral("Action_Save"))->isEnabled());
    ed().Actions.Update(QStringLiteral("Action_EditApplly"));
    EXPECT_TRUE(ed().Actions.Find(QStringLiteral("Action_EditApplly"))->Enabled);

    auto* list = w->findChild<QAbstractItemView*>(QStringLiteral("SubTitleBrowListBox"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(3, 0)).center());
    Settle();
    EXPECT_EQ(ed().Doc.Selection.ItemIndex(), 3);
    EXPECT_EQ(ed().Doc.Items().value(2), QStringLiteral("spoken text"));
    w->action(QStringLiteral("Action_Undo"))->trigger();
    Settle();
    EXPECT_EQ(ed().Doc.Items().value(2), QStringLiteral("plain text"));
}

// Typing not yet applied is a change to undo: 撤销 is offered and takes the
// typing back as one step, whether or not the document had a change before.
TEST_F(EntryEditorUiTest, UndoWithTypingPendingTakesTheTypingBack)
{
    QAction* undo = w->action(QStringLiteral("Action_Undo"));
    for (const bool earlier : {false, true}) {
        SCOPED_TRACE(earlier ? "after an earlier change" : "in a document without a change");
        if (earlier) {
            Show(3);
            edit->setFocus();
            QTest::keyClicks(edit, U("Q"));
            Show(2);
            ASSERT_TRUE(ed().Doc.Items().value(3).contains(u'Q'));
        } else {
            Show(2);
            ASSERT_FALSE(undo->isEnabled());
        }
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(edit, U("XY"));
        Settle();
        EXPECT_TRUE(undo->isEnabled());
        undo->trigger();
        Settle();
        EXPECT_EQ(ed().Doc.Items().value(2), U("plain text"));
        EXPECT_EQ(edit->EditorText(), U("plain text"));
        ed().Actions.Update(QStringLiteral("Action_EditApplly"));
        EXPECT_FALSE(ed().Actions.Find(QStringLiteral("Action_EditApplly"))->Enabled);
        EXPECT_EQ(ed().Doc.Items().value(3).contains(u'Q'), earlier);
    }
}

// An entry of many lines (a whole file merged into one): the editor holds only
// the lines in view, and what is typed anywhere goes back into the entry
// exactly, undo bringing the entry back.
class LongEntryEditorTest : public EntryEditorUiTest {
protected:
    static constexpr int kLines = 3000;
    // Line i of the entry; with Codes each line starts with a bold block.
    static QString Line(int I, bool Codes) { return (Codes ? U("{\\b1}") : QString()) + U("line %1").arg(I); }
    static QStringList Lines(bool Codes)
    {
        QStringList r;
        for (int i = 0; i < kLines; ++i)
            r << Line(i, Codes);
        return r;
    }
    void Load(bool Codes)
    {
        ed().Doc.SetItem(1, Lines(Codes).join(kHardBreakText));
        Show(1);
        ASSERT_TRUE(edit->Windowed());
    }
    // Types Keys at the start of whole-text line LineNo.
    void TypeAtLine(int LineNo, const QString& Keys)
    {
        edit->ScrollToLine(LineNo);
        const int start = edit->WindowStart();
        edit->SetSelection({start, 0});
        QTest::keyClicks(edit, Keys);
    }
    const QString kHardBreakText = QStringLiteral("\\N");
};

TEST_F(LongEntryEditorTest, TheEditorHoldsOnlyTheLinesInViewAndTheirKeysMoveThem)
{
    Load(false);
    edit->setFocus();
    EXPECT_LT(edit->document()->blockCount(), 200);
    EXPECT_EQ(edit->LineCount(), kLines);
    EXPECT_EQ(edit->EditorText(), Lines(false).join(u'\n'));
    // The last line in the edit: Down brings the next one in, the caret on it.
    const int last = edit->document()->blockCount() - 1;
    edit->SetSelection({edit->WindowStart() + edit->document()->findBlockByNumber(last).position(), 0});
    const int top = edit->TopLine();
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(edit->TopLine(), top + 1);
    const int caretLine = int(edit->EditorText().left(edit->Selection().Start).count(u'\n'));
    EXPECT_EQ(caretLine, top + last + 1);
    // Ctrl+End: the end of the whole text.
    QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(edit->Selection().Start, int(edit->EditorText().size()));
    // A selection far away (a find, an undo) brings its line into view.
    const int at = int(Lines(false).mid(0, 1234).join(u'\n').size()) + 1;
    edit->SetSelection({at, 4});
    EXPECT_EQ(edit->Selection(), (TextSelection{at, 4}));
    EXPECT_EQ(edit->textCursor().selectedText(), U("line"));
}

TEST_F(LongEntryEditorTest, EditsAnywhereInALongEntryApplyExactlyAndUndoGivesTheEntryBack)
{
    struct Case {
        const char* Name;
        bool Codes;  // lines with codes, shown or folded
        bool Hidden; // codes hidden (folded into markers)
    };
    const Case cases[] = {{"plain", false, false}, {"codes shown", true, false}, {"codes folded", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (w->action(QStringLiteral("Action_ViewScriptCmd"))->isChecked() == c.Hidden)
            w->action(QStringLiteral("Action_ViewScriptCmd"))->trigger();
        Load(c.Codes);
        const QString before = ed().Doc.Items().value(1);
        // Typed into the first lines, into the middle after a jump of the
        // scroll bar, and at the very end; the window moved away from each.
        QStringList expected = Lines(c.Codes);
        TypeAtLine(0, U("A"));
        edit->LinesScrollBar()->setValue(1500);
        const int middle = edit->TopLine();
        const int start = edit->WindowStart();
        // After the marker (or the code) of the line: at its text.
        const int textAt = c.Codes ? (c.Hidden ? 1 : 5) : 0;
        edit->SetSelection({start + textAt, 0});
        QTest::keyClicks(edit, U("M"));
        QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClicks(edit, U("Z"));
        // The first typed letter went in before a code or marker of line 0.
        expected[0] = U("A") + expected[0];
        expected[middle].insert(c.Codes ? 5 : 0, u'M');
        expected << U("Z");
        w->action(QStringLiteral("Action_EditApplly"))->trigger();
        Settle();
        EXPECT_EQ(ed().Doc.Items().value(1), expected.join(kHardBreakText));
        EXPECT_EQ(ed().Doc.Items().value(0).isEmpty(), false);
        w->action(QStringLiteral("Action_Undo"))->trigger();
        Settle();
        EXPECT_EQ(ed().Doc.Items().value(1), before);
        // The editor shows the entry as it is again, nothing pending.
        ed().Actions.Update(QStringLiteral("Action_EditApplly"));
        EXPECT_FALSE(ed().Actions.Find(QStringLiteral("Action_EditApplly"))->Enabled);
        const QString shown = edit->EditorText();
        EXPECT_EQ(shown.count(u'\n'), kLines - 1);
    }
}

TEST_F(LongEntryEditorTest, AnEditLeftInALongEntryGoesIntoItWhenAnotherEntryIsChosen)
{
    Load(false);
    TypeAtLine(2000, U("Q"));
    edit->LinesScrollBar()->setValue(0);
    Show(2);
    QStringList expected = Lines(false);
    expected[2000] = U("Q") + expected[2000];
    EXPECT_EQ(ed().Doc.Items().value(1), expected.join(kHardBreakText));
}
