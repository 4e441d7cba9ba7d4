// The entry list and the entry text editor in a small window: a file is read,
// entries are clicked and keyed to, and the editor, the time fields, the
// dialogue-field row and the caption follow; edits are applied; folded codes
// survive the editor's keys, and a double-click among them keeps to the run
// clicked; typing into an empty document makes an entry.
#include "core/Document.h"
#include "core/EditLock.h"
#include "core/ProcessRoutines.h"
#include "platform/Registry.h"
#include "script/TagFolding.h"
#include "editor/Editor.h"
#include "editor/ShellHost.h"
#include "shell/Composition.h"
#include "editor/FileCommands.h"
#include "ui/common/RichEditRoutines.h"
#include "ui/shell/EntryEditorPane.h"
#include "ui/shell/EntryListDelegate.h"
#include "ui/shell/EntryListModel.h"
#include "ui/shell/EntryListPane.h"
#include "ui/shell/EntryListView.h"
#include "ui/shell/EntryTextEdit.h"
#include "ui/shell/EntryViewRefresh.h"

#include "common/TestSupport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The window the main window will be: the list above, the editor below and
// the dialogue-field grid (the time fields follow the editor's calibration
// values, checked directly).
struct Harness {
    explicit Harness(Editor& Ed)
        : ed(Ed)
        , list(new EntryListPane(Ed))
        , editor(new EntryEditorPane(Ed))
        , grid(new QTableWidget(2, 7))
        , refresh(Ed, list->SubTitleBrowListBox(), editor, list)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(list, 3);
        layout->addWidget(grid);
        layout->addWidget(editor, 1);
        refresh.SetDialogStringGrid(grid);
        Ed.SetHosts({.EntryEditor = editor});
        window.resize(900, 700);
        window.show();
        QCoreApplication::processEvents();
    }
    // The editor's commands leave the pane before it goes.
    ~Harness() { ed.SetHosts({}); }
    EntryListView* view() const { return list->SubTitleBrowListBox(); }
    EntryTextEdit* edit() const { return editor->SubTitleRichEdit(); }
    QStringList gridRow() const
    {
        QStringList r;
        for (int c = 0; c < 7; ++c)
            r << (grid->item(1, c) ? grid->item(1, c)->text() : QString());
        return r;
    }

    Editor& ed;
    QWidget window;
    EntryListPane* list;
    EntryEditorPane* editor;
    QTableWidget* grid;
    EntryViewRefresh refresh;
};

void Click(EntryListView* View, int Row, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
{
    const QPoint p = View->RowRect(Row).center();
    QMouseEvent press(QEvent::MouseButtonPress, p, View->viewport()->mapToGlobal(p), Qt::LeftButton,
                      Qt::LeftButton, Modifiers);
    QApplication::sendEvent(View->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, p, View->viewport()->mapToGlobal(p),
                        Qt::LeftButton, Qt::NoButton, Modifiers);
    QApplication::sendEvent(View->viewport(), &release);
}

void Key(QWidget* Target, int KeyCode, Qt::KeyboardModifiers Modifiers = Qt::NoModifier,
         const QString& Text = QString())
{
    QKeyEvent press(QEvent::KeyPress, KeyCode, Modifiers, Text);
    QApplication::sendEvent(Target, &press);
    QKeyEvent release(QEvent::KeyRelease, KeyCode, Modifiers, Text);
    QApplication::sendEvent(Target, &release);
}

void Caret(EntryTextEdit* Edit, int Position)
{
    Edit->SetSelection({Position, 0});
}

class EntryPanesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        savedNames = InstanceProgramNames();
        SetInstanceProgramNames({QFileInfo(QCoreApplication::applicationFilePath()).fileName()});
        SetOwnMainWindowHandle(4343);
        QDir().mkpath(dir.filePath(QStringLiteral("tmp")));
        ed = std::make_unique<ComposedEditor>(dir.filePath(QStringLiteral("tmp")));
    }
    void TearDown() override
    {
        ed.reset();
        Registry reg;
        if (reg.OpenKey(QStringLiteral("Software\\Lumetra\\OpenFiles"), true))
            reg.WriteString("EditingFiles", QString());
        SetOwnMainWindowHandle(0);
        SetInstanceProgramNames(savedNames);
    }
    void open(const QString& Fixture)
    {
        ASSERT_TRUE(OpenSourceFile(*ed, testsupport::FixturePath(Fixture), 0, 0, -1));
        QCoreApplication::processEvents();
    }

    QTemporaryDir dir;
    QStringList savedNames;
    std::unique_ptr<Editor> ed;
};

TEST_F(EntryPanesTest, ClickingEntriesLoadsEveryView)
{
    Harness h(*ed);
    open(QStringLiteral("entry_panes.ass"));
    ASSERT_EQ(ed->Doc.Count(), 4);
    EXPECT_EQ(h.view()->entryModel()->rowCount(), 4);
    EXPECT_EQ(h.edit()->EditorText(), QStringLiteral("你好，世界\nHello, world"));
    EXPECT_EQ(h.list->title(), QStringLiteral(" 字幕浏览(本条为第1条 所选1条 共4条)"));

    Click(h.view(), 1);
    EXPECT_EQ(ed->Doc.Selection.ItemIndex(), 1);
    EXPECT_EQ(h.edit()->EditorText(), QStringLiteral("{\\pos(100,200)\\b1}路牌{\\b0}文字\nSign text"));
    EXPECT_EQ(ed->TimeCheck.FromMaskEdit, QStringLiteral("00:00:02,500"));
    EXPECT_EQ(ed->TimeCheck.ToMaskEdit, QStringLiteral("00:00:04,000"));
    EXPECT_EQ(ed->TimeCheck.ShowTimeLabel, QStringLiteral("00:00:01,500"));
    EXPECT_EQ(h.gridRow(), QStringList({"Sign", "2", "0012", "0000", "0007", "Bob", "Scroll up"}));
    EXPECT_EQ(h.list->title(), QStringLiteral(" 字幕浏览(本条为第2条 所选1条 共4条)"));
    EXPECT_EQ(h.refresh.SubTitleBrowListBoxLastIndex(), 1);
    EXPECT_FLOAT_EQ(h.refresh.LastPos().X, 100);
    // Entries 0 and 1 overlap: the current one's overlap flag is up.
    EXPECT_TRUE(h.view()->ItemIndexOverlap());
    // The codes are colored in the editor.
    QTextCursor c(h.edit()->document());
    c.setPosition(2);
    EXPECT_EQ(c.charFormat().foreground().color().rgb() & 0xFF0000u, 0xFF0000u);

    // Ctrl adds to the selection, Shift extends it.
    Click(h.view(), 3, Qt::ControlModifier);
    EXPECT_EQ(ed->Doc.Selection.SelectedIndexes(), QList<int>({1, 3}));
    EXPECT_EQ(h.list->title(), QStringLiteral(" 字幕浏览(本条为第4条 所选2条 共4条)"));
    EXPECT_EQ(ed->TimeCheck.FromMaskEdit, QStringLiteral("00:00:07,000"));
    EXPECT_FALSE(h.view()->ItemIndexOverlap());
    Click(h.view(), 0, Qt::ShiftModifier);
    EXPECT_EQ(ed->Doc.Selection.SelectedIndexes(), QList<int>({0, 1, 2, 3}));
    Click(h.view(), 3, Qt::ControlModifier); // toggles off
    EXPECT_EQ(ed->Doc.Selection.SelectedIndexes(), QList<int>({0, 1, 2}));

    // Keys move the current entry and reload the views.
    Click(h.view(), 2);
    Key(h.view(), Qt::Key_Down);
    EXPECT_EQ(ed->Doc.Selection.ItemIndex(), 3);
    EXPECT_EQ(ed->Doc.Selection.SelectedIndexes(), QList<int>({3}));
    EXPECT_EQ(h.edit()->EditorText(), QStringLiteral("空时间轴"));
    EXPECT_EQ(h.gridRow()[1], QStringLiteral("0"));
}

TEST_F(EntryPanesTest, TheListFollowsTheDocument)
{
    Harness h(*ed);
    open(QStringLiteral("entry_panes.ass"));
    EntryListView* v = h.view();

    // A command selects and moves: the view shows it.
    ed->Doc.Selection.ClearListBoxSelect();
    ed->Doc.Selection.SetSelected(2, true);
    ed->Doc.Selection.SetItemIndex(2);
    EXPECT_EQ(v->currentIndex().row(), 2);
    // The next Shift+click starts from there.
    Click(v, 3, Qt::ShiftModifier);
    EXPECT_EQ(ed->Doc.Selection.SelectedIndexes(), QList<int>({2, 3}));

    // Rows follow inserts and deletions one to one.
    ed->Doc.InsertEntry(1, QStringLiteral("new"), QStringLiteral("00:00:09,000 --> 00:00:09,500"),
                        QString());
    EXPECT_EQ(v->entryModel()->rowCount(), 5);
    EXPECT_EQ(v->entryModel()->data(v->entryModel()->index(1)).toString(), QStringLiteral("new"));
    EXPECT_EQ(v->currentIndex().row(), ed->Doc.Selection.ItemIndex());
    ed->Doc.DeleteEntry(0);
    EXPECT_EQ(v->entryModel()->rowCount(), 4);
    EXPECT_EQ(v->currentIndex().row(), ed->Doc.Selection.ItemIndex());

    // A bulk change under the lock reaches the list when the lock is released.
    int changes = 0;
    QObject::connect(v->entryModel(), &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& a, const QModelIndex& b) {
                         ++changes;
                         EXPECT_EQ(a.row(), 0);
                         EXPECT_EQ(b.row(), 2);
                     });
    ed->Doc.Selection.BrowBoxBeginUpdate();
    for (int i = 0; i < 3; ++i)
        ed->Doc.SetItem(i, QStringLiteral("bulk %1").arg(i));
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(v->updatesEnabled());
    ed->Doc.Selection.BrowBoxEndUpdate();
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(v->updatesEnabled());
}

// A playing film moves the current entry and its selection mark from entry to
// entry: the list repaints the two rows that changed, not every row; with an
// overlapping current entry, whose marks follow it, the whole list.
TEST_F(EntryPanesTest, MovingTheCurrentEntryRepaintsTheRowsItChanged)
{
    Harness h(*ed);
    open(QStringLiteral("entry_panes.ass"));
    EntryListView* v = h.view();
    QWidget* rows = v->viewport();
    struct Painted : QObject {
        QRegion region;
        bool eventFilter(QObject*, QEvent* Event) override
        {
            if (Event->type() == QEvent::Paint)
                region += static_cast<QPaintEvent*>(Event)->region();
            return false;
        }
    } painted;
    rows->installEventFilter(&painted);
    EntrySelection& s = ed->Doc.Selection;
    const auto move = [&](int From, int To) {
        QCoreApplication::processEvents();
        painted.region = QRegion();
        s.SetSelected(From, false);
        s.SetItemIndex(To);
        s.SetSelected(To, true);
        QCoreApplication::processEvents();
        EXPECT_TRUE(s.Selected(To));
        return painted.region.boundingRect();
    };
    Click(v, 2); // entry 2 overlaps nothing, nor does 3
    const QRect two = v->RowRect(2), three = v->RowRect(3);
    EXPECT_EQ(move(2, 3), QRect(0, two.top(), rows->width(), three.bottom() - two.top() + 1));
    // Entries 0 and 1 overlap.
    EXPECT_EQ(move(3, 1), rows->rect());
}

TEST_F(EntryPanesTest, TheUsersNextSelectionStartsFromWhatACommandSelected)
{
    // Whatever the list held before (every row by Ctrl+A, or one row), the
    // selection a command makes is what the next click or key works on.
    const struct {
        const char* name;
        bool allBefore;
        QList<int> selected;
        int current;
        std::function<void(EntryListView*)> act;
        QList<int> expected;
    } cases[] = {
        {"Ctrl+click adds", true, {0, 2}, 2, [](EntryListView* v) { Click(v, 3, Qt::ControlModifier); }, {0, 2, 3}},
        {"Ctrl+click takes away", true, {1, 3}, 1, [](EntryListView* v) { Click(v, 3, Qt::ControlModifier); }, {1}},
        {"Ctrl+click from one row before", false, {0, 1, 2, 3}, 0,
         [](EntryListView* v) { Click(v, 1, Qt::ControlModifier); }, {0, 2, 3}},
        {"a key leaves the current row alone", true, {0, 2}, 2, [](EntryListView* v) { Key(v, Qt::Key_Down); }, {3}},
        // Shift extends from the row the user last chose himself.
        {"Shift+key extends from the user's own anchor", true, {3}, 1,
         [](EntryListView* v) { Key(v, Qt::Key_Down, Qt::ShiftModifier); }, {0, 1, 2}},
    };
    Harness h(*ed);
    open(QStringLiteral("entry_panes.ass"));
    ASSERT_EQ(ed->Doc.Count(), 4);
    EntryListView* v = h.view();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Click(v, 0);
        if (c.allBefore) {
            Key(v, Qt::Key_A, Qt::ControlModifier);
            ASSERT_EQ(ed->Doc.Selection.SelCount(), 4);
        }
        EntrySelection& sel = ed->Doc.Selection;
        sel.BrowBoxBeginUpdate();
        sel.ClearListBoxSelect();
        for (int i : c.selected)
            sel.SetSelected(i, true);
        sel.SetItemIndex(c.current);
        sel.BrowBoxEndUpdate();
        QCoreApplication::processEvents();
        c.act(v);
        EXPECT_EQ(sel.SelectedIndexes(), c.expected);
    }
}

TEST_F(EntryPanesTest, AppliedEditsAreUndone)
{
    Harness h(*ed);
    open(QStringLiteral("entry_panes.ass"));
    EXPECT_FALSE(h.editor->HasPendingEdit());
    ed->Actions.Update(QStringLiteral("Action_EditApplly"));
    EXPECT_FALSE(ed->Actions.Find(QStringLiteral("Action_EditApplly"))->Enabled);
    h.edit()->moveCursor(QTextCursor::End);
    h.edit()->insertPlainText(QStringLiteral("！\n\n"));
    EXPECT_TRUE(h.editor->HasPendingEdit());
    ed->Actions.Update(QStringLiteral("Action_EditApplly"));
    EXPECT_TRUE(ed->Actions.Find(QStringLiteral("Action_EditApplly"))->Enabled);

    // Clicking another entry applies the edit first.
    Click(h.view(), 2);
    EXPECT_EQ(ed->Doc.Items()[0], QStringLiteral("你好，世界\\NHello, world！"));
    EXPECT_EQ(ed->Doc.Selection.ItemIndex(), 2);
    ASSERT_TRUE(ed->Actions.Execute(QStringLiteral("Action_Undo")));
    EXPECT_EQ(ed->Doc.Items()[0], QStringLiteral("你好，世界\\NHello, world"));

    // The apply command writes the current entry.
    Click(h.view(), 3);
    h.edit()->insertPlainText(QStringLiteral("了"));
    ASSERT_TRUE(ed->Actions.Execute(QStringLiteral("Action_EditApplly")));
    EXPECT_EQ(ed->Doc.Items()[3], QStringLiteral("了空时间轴"));
    EXPECT_FALSE(h.editor->HasPendingEdit());
}

TEST_F(EntryPanesTest, FoldedCodesSurviveTheEditorKeys)
{
    Harness h(*ed);
    h.editor->SetCodesShown(false);
    open(QStringLiteral("entry_panes.ass"));
    Click(h.view(), 2);
    const QChar m = FoldPlaceholder;
    // "{\i1}斜体{\i0}与{\p1}m 0 0 l 10 10{\p0}图形": four pieces, the
    // drawing going with the block that ends it.
    ASSERT_EQ(h.edit()->EditorText(), m + QStringLiteral("斜体") + m + QStringLiteral("与") + m + m +
                                          QStringLiteral("图形"));
    EXPECT_EQ(h.editor->Folds().Items.size(), 4);
    // The widget shows a visible marker object, not the invisible control.
    EXPECT_FALSE(h.edit()->toPlainText().contains(m));
    EXPECT_EQ(h.edit()->toPlainText().count(QChar::ObjectReplacementCharacter), 4);

    EntryTextEdit* e = h.edit();
    Caret(e, 1);
    Key(e, Qt::Key_Backspace);
    Key(e, Qt::Key_Left);
    EXPECT_EQ(e->textCursor().position(), 1);
    Caret(e, 3);
    Key(e, Qt::Key_Delete);
    Key(e, Qt::Key_Right);
    EXPECT_EQ(e->textCursor().position(), 3);
    EXPECT_EQ(CharAtCaret(e, 1), m);
    EXPECT_EQ(e->EditorText().count(m), 4);
    // Overwriting in front of a marker inserts.
    Key(e, Qt::Key_Insert);
    EXPECT_FALSE(e->InsState());
    Key(e, Qt::Key_A, Qt::NoModifier, QStringLiteral("A"));
    Key(e, Qt::Key_Insert);
    EXPECT_TRUE(e->InsState());
    // Ctrl keys are left to the program: the box itself cuts nothing.
    const QString beforeCut = e->EditorText();
    e->SetSelection({1, 2});
    ASSERT_EQ(e->textCursor().selectedText(), QStringLiteral("斜体"));
    Key(e, Qt::Key_X, Qt::ControlModifier, QStringLiteral("\x18"));
    EXPECT_EQ(e->EditorText(), beforeCut);
    EXPECT_EQ(e->textCursor().selectedText(), QStringLiteral("斜体"));
    // A selection over markers is moved off them.
    e->SetSelection({0, 6});
    EXPECT_FALSE(e->textCursor().selectedText().contains(QChar::ObjectReplacementCharacter));
    Caret(e, 2);
    Key(e, Qt::Key_Backspace);
    EXPECT_EQ(e->EditorText(), m + QStringLiteral("体A") + m + QStringLiteral("与") + m + m +
                                   QStringLiteral("图形"));

    // Applying puts every piece back in place.
    h.editor->Action_EditAppllyExecute();
    EXPECT_EQ(ed->Doc.Items()[2],
              QStringLiteral("{\\i1}体A{\\i0}与{\\p1}m 0 0 l 10 10{\\p0}图形"));

    // With codes shown the same keys work on the text as usual.
    h.editor->SetCodesShown(true);
    ed->EntryViews.RequestReload();
    EXPECT_EQ(e->EditorText(), ed->Doc.Items()[2]);
    Caret(e, 5);
    Key(e, Qt::Key_Backspace);
    EXPECT_TRUE(e->EditorText().startsWith(QStringLiteral("{\\i1体A{"))); // the "}" went
}

TEST_F(EntryPanesTest, CtrlDoubleClickSelectsABlockAndKeepsIt)
{
    Harness h(*ed);
    open(QStringLiteral("entry_panes.ass"));
    ed->Doc.SetItem(0, QStringLiteral("x{\\b1\\i1}ab{\\i0}cd"));
    EntryTextEdit* e = h.edit();
    QTextCursor at(e->document());
    at.setPosition(4);
    const QPoint p = e->cursorRect(at).center();
    auto send = [&](QEvent::Type Type, Qt::MouseButtons Buttons) {
        QMouseEvent ev(Type, p, e->viewport()->mapToGlobal(p), Qt::LeftButton, Buttons,
                       Qt::ControlModifier);
        QApplication::sendEvent(e->viewport(), &ev);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    EXPECT_EQ(e->textCursor().selectedText(), QStringLiteral("{\\b1\\i1}"));
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    EXPECT_EQ(e->textCursor().selectedText(), QStringLiteral("{\\b1\\i1}"));
    EXPECT_TRUE(e->SelChanged);

    // A Ctrl selection of text after a block grows back to the block.
    e->SetSelection({9, 2});
    e->SelScript(Qt::ControlModifier);
    EXPECT_EQ(e->textCursor().selectedText(), QStringLiteral("{\\b1\\i1}ab"));
}

// With the codes folded a double-click stays in the run clicked, as with the
// codes shown, where a block's braces end a word: plainly the word, with Ctrl
// the whole run between markers; what is typed then replaces it.
TEST_F(EntryPanesTest, ADoubleClickAmongFoldedCodesSelectsInTheRunClicked)
{
    Harness h(*ed);
    h.editor->SetCodesShown(false);
    open(QStringLiteral("entry_panes.ass"));
    ed->Doc.SetItem(0, QStringLiteral("Xy 23{\\fs30}PQ{\\c&H0000FF&}1R ST"));
    EntryTextEdit* e = h.edit();
    const QChar m = FoldPlaceholder;
    ASSERT_EQ(e->EditorText(), QStringLiteral("Xy 23") + m + QStringLiteral("PQ") + m + QStringLiteral("1R ST"));
    // Characters wide apart: no click of a case counts as the third of the
    // one before.
    QFont wide = e->font();
    wide.setPointSize(28);
    e->setFont(wide);

    const struct {
        const char* name;
        int character; // the one clicked
        Qt::KeyboardModifiers modifiers;
        const char* selected;
    } cases[] = {
        {"before the first marker", 3, Qt::NoModifier, "23"},
        {"between the markers", 7, Qt::NoModifier, "PQ"},
        {"after the last marker", 9, Qt::NoModifier, "1R"},
        {"Ctrl, before the first marker", 3, Qt::ControlModifier, "Xy 23"},
        {"Ctrl, between the markers", 7, Qt::ControlModifier, "PQ"},
        {"Ctrl, after the last marker", 9, Qt::ControlModifier, "1R ST"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Caret(e, 0);
        QTextCursor from(e->document());
        from.setPosition(c.character);
        QTextCursor to = from;
        to.setPosition(c.character + 1);
        const QPoint p = (e->cursorRect(from).center() + e->cursorRect(to).center()) / 2;
        auto send = [&](QEvent::Type Type, Qt::MouseButtons Buttons) {
            QMouseEvent ev(Type, p, e->viewport()->mapToGlobal(p), Qt::LeftButton, Buttons, c.modifiers);
            QApplication::sendEvent(e->viewport(), &ev);
        };
        send(QEvent::MouseButtonPress, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
        send(QEvent::MouseButtonDblClick, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
        EXPECT_EQ(e->textCursor().selectedText(), QString::fromUtf8(c.selected));
    }
    Key(e, Qt::Key_Z, Qt::NoModifier, QStringLiteral("Z"));
    h.editor->Action_EditAppllyExecute();
    EXPECT_EQ(ed->Doc.Items()[0], QStringLiteral("Xy 23{\\fs30}PQ{\\c&H0000FF&}Z"));
}

TEST_F(EntryPanesTest, FoldingTwiceLosesNothing)
{
    Harness h(*ed);
    h.editor->SetCodesShown(false);
    open(QStringLiteral("entry_panes.ass"));
    ed->Doc.SetItem(0, QStringLiteral("<b>粗</b>{\\i1}斜{\\i0}"));
    // The angle tags keep the text's codes visible to a second coloring.
    h.editor->FormatEditorCmd(0, 0);
    h.editor->FormatEditorCmd(0, 0);
    h.editor->EditorApplly(EntryEditorPane::ApplySender::ModifyCmd);
    EXPECT_EQ(ed->Doc.Items()[0], QStringLiteral("<b>粗</b>{\\i1}斜{\\i0}"));
}

TEST_F(EntryPanesTest, TypingIntoAnEmptyDocumentMakesTheFirstEntry)
{
    Harness h(*ed);
    ASSERT_EQ(ed->Doc.Count(), 0);
    h.edit()->insertPlainText(QStringLiteral("第"));
    ASSERT_EQ(ed->Doc.Count(), 1);
    EXPECT_EQ(ed->Doc.Selection.ItemIndex(), 0);
    EXPECT_EQ(h.edit()->EditorText(), QStringLiteral("第"));
    EXPECT_TRUE(h.editor->HasPendingEdit());
    h.edit()->insertPlainText(QStringLiteral("一"));
    EXPECT_EQ(ed->Doc.Count(), 1);
    h.editor->Action_EditAppllyExecute();
    EXPECT_EQ(ed->Doc.Items()[0], QStringLiteral("第一"));
    EXPECT_EQ(h.list->title(), QStringLiteral(" 字幕浏览(本条为第1条 所选1条 共1条)"));
}

TEST_F(EntryPanesTest, RowsAreDrawnFromTheirComposition)
{
    Harness h(*ed);
    open(QStringLiteral("entry_panes.ass"));
    EntryListView* v = h.view();
    EntryListOptions o = v->Options();
    o.ViewScriptColor = 0xFF0000;
    o.ViewOverlap = false;
    v->SetOptions(o);
    QPalette pal = v->palette();
    pal.setColor(QPalette::Text, Qt::black);
    pal.setColor(QPalette::Base, Qt::white);
    v->setPalette(pal);
    v->ResetScrollWide();

    auto redPixels = [&](int Row) {
        QImage img(v->viewport()->size(), QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            QPainter p(&img);
            QStyleOptionViewItem opt;
            opt.rect = v->RowRect(Row);
            v->itemDelegate()->paint(&p, opt, v->entryModel()->index(Row));
        }
        int red = 0;
        const QRect r = v->RowRect(Row);
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                red += c.red() > 200 && c.green() < 80 && c.blue() < 80;
            }
        return red;
    };
    ed->Doc.Selection.ClearListBoxSelect();
    EXPECT_GT(redPixels(1), 0);  // the code blocks in the code color
    EXPECT_EQ(redPixels(0), 0);  // no codes, no overlap marks
    EXPECT_GT(v->ScrollWide(), 0);
    o.ViewScriptCmd = false;
    v->SetOptions(o);
    EXPECT_EQ(redPixels(1), 0);

    // The row hint: the whole text when it does not fit.
    auto* delegate = static_cast<EntryListDelegate*>(v->itemDelegate());
    o.StatusBarHint = true;
    v->SetOptions(o);
    ed->Doc.SetItem(0, QString(400, u'长'));
    EXPECT_EQ(delegate->RowHint(0), QString(400, u'长'));
    EXPECT_TRUE(delegate->RowHint(3).isEmpty());
    // Options come from the view actions where the table has them.
    Action a;
    a.Name = QStringLiteral("Action_ViewLineNum");
    a.Checked = false;
    ed->Actions.Add(a);
    v->SyncOptionsFromActions();
    EXPECT_FALSE(v->Options().ViewLineNum);
}

TEST(RichEditRoutines, PositionsAndCentredLines)
{
    QTextEdit empty;
    EXPECT_EQ(LastVisibleCharIndex(&empty), 0);
    EXPECT_EQ(FirstVisibleCharIndex(&empty), 0);
    EXPECT_EQ(CharAtCaret(&empty, 0), QChar(0));
    EXPECT_EQ(CharAtCaret(&empty, 1), QChar(0));

    QTextEdit e;
    e.setPlainText(QStringLiteral("ab\ncd"));
    QTextCursor c = e.textCursor();
    c.setPosition(3);
    e.setTextCursor(c);
    EXPECT_EQ(CharAtCaret(&e, 0), QLatin1Char('\n'));
    EXPECT_EQ(CharAtCaret(&e, 1), QLatin1Char('c'));

    const QFontMetrics fm(QApplication::font());
    const QRect rect(10, 20, 400, 100);
    const QList<QPoint> o = CenteredLineOrigins(fm, rect, QStringLiteral("W\\NWWW"));
    ASSERT_EQ(o.size(), 2);
    EXPECT_EQ(o[1].y() - o[0].y(), fm.size(Qt::TextSingleLine, QStringLiteral("W")).height() + 5);
    EXPECT_EQ(o[0].x(), 10 + (400 - fm.horizontalAdvance(QStringLiteral("W"))) / 2);
    EXPECT_LT(o[1].x(), o[0].x());
    const QList<QPoint> wide = CenteredLineOrigins(fm, QRect(0, 0, 5, 10), QStringLiteral("WWWWWW"));
    EXPECT_EQ(wide[0].x(), 0);
}

// The families that draw Text in Font, and whether every glyph was found.
std::pair<QStringList, bool> GlyphFamilies(const QFont& Font, const QString& Text)
{
    QTextLayout layout(Text, Font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList families;
    bool all = true;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        families << run.rawFont().familyName();
        for (quint32 glyph : run.glyphIndexes())
            all = all && glyph != 0;
    }
    return {families, all};
}

TEST(EntryPanesFonts, ChineseTextHasRealGlyphs)
{
    // The list and the editor draw Chinese with a font that has the glyphs
    // (fonts-noto-cjk), whatever font they were given.
    ComposedEditor ed;
    EntryListView list(ed);
    EntryEditorPane pane(ed);
    for (const QFont& font : {list.font(), pane.SubTitleRichEdit()->font(), QFont(QStringLiteral("宋体"), 10)}) {
        const auto [families, all] = GlyphFamilies(font, QStringLiteral("字幕浏览，繁體"));
        EXPECT_TRUE(all) << families.join(u',').toStdString();
        EXPECT_TRUE(families.join(u',').contains(QLatin1String("CJK")))
            << families.join(u',').toStdString();
    }
}

} // namespace
