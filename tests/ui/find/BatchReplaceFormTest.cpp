// The batch replace dialog offscreen: the rule grid's buttons and keys, the
// piece button's place, saving and importing rule lists, and the save
// question when the dialog closes another way than by replacing.
#include "ui/find/BatchReplaceForm.h"

#include "batch/ReplaceList.h"
#include "commands/batch/BatchReplaceCommand.h"
#include "common/FullDisk.h"
#include "common/TestSupport.h"
#include "common/WidgetSupport.h"
#include "core/FileRoutines.h"
#include "core/MsgBox.h"
#include "core/TextFile.h"
#include "ui/common/WindowRoutinesUi.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QStringEncoder>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <sys/stat.h>

using testsupport::ScriptedMsgBox;

// Lets gtest print a failed comparison as {a -> 1 Y} instead of raw bytes. It stands in the global
// namespace, beside ReplaceRule, because gtest finds it by argument-dependent lookup; inside the
// unnamed namespace below it would not be found.
void PrintTo(const ReplaceRule& R, std::ostream* os)
{
    *os << '{' << R.Find.toStdString() << " -> " << R.Replace.toStdString() << (R.Enabled ? " Y}" : " N}");
}

namespace {

ReplaceRule Rule(const char* Find, const char* Replace, bool Enabled = true)
{
    return {QString::fromUtf8(Find), QString::fromUtf8(Replace), Enabled};
}

// Tests build the dialog directly on state, without a main window. state holds the rules the
// dialog starts with and the file it saves to, and outlives each dialog built in a test body.
class BatchReplaceFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Only the name is set; no file is created, so a test can tell by its existence whether
        // the dialog saved.
        state.ReplaceFileName = dir.filePath(QStringLiteral("Replace.rep"));
        // The mix matters: one rule is switched off and one has an empty replacement, so a lost
        // check mark or a dropped empty text shows up in a comparison.
        state.List.Rules = {Rule("a", "1"), Rule("b", "2", false), Rule("c", "")};
    }
    // Reads the rules back out of the grid, so comparing them with state.List shows what the
    // dialog has changed.
    QList<ReplaceRule> Rules(const TBatchReplaceForm& F) const { return F.GridList().Rules; }

    QTemporaryDir dir;
    BatchReplaceDialogState state;
};

TEST_F(BatchReplaceFormTest, GridButtons)
{
    TBatchReplaceForm f(state);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("批量替换"));
    EXPECT_EQ(Rules(f), state.List.Rules);
    EXPECT_FALSE(f.RePlaceListChanged);
    QTableWidget* grid = f.RePlaceAdvStringGrid;

    f.SwapColumns();
    // The first rule, "a" to "1", now reads the other way round.
    EXPECT_EQ(Rules(f).value(0), Rule("1", "a"));
    f.SwapColumns();
    EXPECT_EQ(Rules(f), state.List.Rules) << "swapped twice: as before";
    // The mark records that something was edited, not that the list differs: it stays set although
    // the rules are back as they were.
    EXPECT_TRUE(f.RePlaceListChanged);

    const struct {
        int row, step;
        int rowAfter;
        // One letter per rule, so "bac" means that the first two have changed places. A move past
        // either end changes nothing, and the current row goes along with its rule.
        const char* firstFinds; // the find texts after the move
    } moves[] = {{0, -1, 0, "abc"}, {2, 1, 2, "abc"}, {0, 1, 1, "bac"}, {2, -1, 1, "acb"}};
    for (const auto& m : moves) {
        // A new dialog for each case, so that the moves don't add up.
        TBatchReplaceForm g(state);
        g.RePlaceAdvStringGrid->setCurrentCell(m.row, 0);
        g.MoveRow(m.step);
        QString finds;
        for (const ReplaceRule& r : Rules(g))
            finds += r.Find;
        EXPECT_EQ(finds, QString::fromUtf8(m.firstFinds)) << m.row << " by " << m.step;
        EXPECT_EQ(g.RePlaceAdvStringGrid->currentRow(), m.rowAfter) << m.row << " by " << m.step;
    }

    f.SetAllEnabled(true);
    for (const ReplaceRule& r : Rules(f))
        EXPECT_TRUE(r.Enabled);
    f.SetAllEnabled(false);
    for (const ReplaceRule& r : Rules(f))
        EXPECT_FALSE(r.Enabled);

    // Tab leaves the grid from the last replacement.
    f.show();
    // Keyboard focus exists only in the active window; without this the checks on focusWidget()
    // would find nothing.
    QApplication::setActiveWindow(&f);
    grid->setFocus();
    // The replacement cell of the last rule. Tab goes out of the grid from here, passing over the
    // check column, and adds no row.
    grid->setCurrentCell(2, 1);
    ASSERT_EQ(QApplication::focusWidget(), grid);
    QTest::keyClick(grid, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), grid);
    EXPECT_EQ(grid->currentRow(), 2);

    // Enter past the last cell starts a ticked rule.
    grid->setFocus();
    // The check cell of the last rule, the very end of the grid.
    grid->setCurrentCell(2, 2);
    QTest::keyClick(grid, Qt::Key_Return);
    ASSERT_EQ(grid->rowCount(), 4);
    EXPECT_EQ(Rules(f).value(3), ReplaceRule{});
    EXPECT_EQ(grid->currentRow(), 3);

    // The last rule deleted: an empty one stands in.
    for (int i = 0; i < 4; ++i) {
        // DeleteRow works on the current row, so it is set again each time. Four passes remove the
        // three first rules and the one Enter has added.
        grid->setCurrentCell(0, 0);
        f.DeleteRow();
    }
    EXPECT_EQ(Rules(f), QList<ReplaceRule>{ReplaceRule{}});
}

TEST_F(BatchReplaceFormTest, PieceButtonStandsAtTheCurrentTextCell)
{
    TBatchReplaceForm f(state);
    f.show();
    QTableWidget* grid = f.RePlaceAdvStringGrid;
    // The button shows only with regular expressions on and only in the two text columns; column 2
    // is the check box.
    const struct {
        bool regular;
        int column;
        bool shown;
    } cases[] = {{true, 0, true}, {true, 1, true}, {true, 2, false}, {false, 0, false}};
    for (const auto& c : cases) {
        // Set before the cell, so that the move to the cell happens with the option as the case
        // wants it.
        f.RegularCheckBox->setChecked(c.regular);
        grid->setCurrentCell(1, c.column);
        EXPECT_EQ(f.RegularButton->isVisible(), c.shown) << c.regular << " column " << c.column;
        if (c.shown) {
            const QRect cell = grid->visualRect(grid->model()->index(1, c.column));
            // Compared without mapping, so the button's position must count from the same origin
            // as the cell's rectangle, the grid's viewport.
            EXPECT_EQ(f.RegularButton->geometry().right(), cell.right());
        }
    }
    f.hide();
}

TEST_F(BatchReplaceFormTest, SavingAndImporting)
{
    const QString file = dir.filePath(QStringLiteral("out.rep"));
    {
        // Nothing but empty find texts: one header row saved, one empty rule left.
        state.List.Rules = {Rule("", "x"), Rule("", "y")};
        TBatchReplaceForm f(state);
        ASSERT_TRUE(f.SaveReplaceFile(file));
        // The first line gives columns and rows, the header row counted in: 3 columns and no rule
        // left.
        EXPECT_EQ(SplitTextLines(ReplaceListFileText(file)).value(0), QStringLiteral("3,1"));
        // Saving also drops the rules without a find text from the grid, here both of them.
        EXPECT_EQ(Rules(f), QList<ReplaceRule>{ReplaceRule{}});
    }
    // Called by hand to put the three usual rules back into state before the next dialog is built
    // from it.
    SetUp();
    TBatchReplaceForm f(state);
    const QString other = dir.filePath(QStringLiteral("other.rep"));
    // Laid out like a rule list, but its first two headings are "a" and "b" rather than those of a
    // real one.
    ASSERT_TRUE(testsupport::WriteBytes(other, "3,2\r\ncw 0,1\r\ncw 1,1\r\ncw 2,1\r\n0,0,a\r\n1,0,b\r\n2,0,启用 \r\n"));
    {
        ScriptedMsgBox boxes({IDOK});
        EXPECT_FALSE(f.LoadReplaceFile(other));
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, ShortenPath(other) + QStringLiteral(" 不是 Lumetra 9.1 批量替换表文件！"));
        EXPECT_EQ(Rules(f), state.List.Rules) << "the grid keeps its rules";
        EXPECT_FALSE(f.RePlaceListChanged);
    }
    ReplaceList list;
    list.Rules = {Rule("新", "旧")};
    QString error;
    ASSERT_TRUE(SaveReplaceListFile(file, list, error));
    EXPECT_TRUE(f.LoadReplaceFile(file));
    EXPECT_EQ(Rules(f), list.Rules);
    // The imported rules count as a change to the dialog's own list.
    EXPECT_TRUE(f.RePlaceListChanged);
}

// A list the user may not read is no missing one: the import says why, and
// the grid keeps its rules.
TEST_F(BatchReplaceFormTest, ImportingAListThatCannotBeReadSaysWhy)
{
    const QString file = dir.filePath(QStringLiteral("closed.rep"));
    ReplaceList list;
    list.Rules = {Rule("新", "旧")};
    QString error;
    ASSERT_TRUE(SaveReplaceListFile(file, list, error));
    // Anyone may go through the folder; only the file is closed.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    // Mode 0 does not hold back root, which is why the import below runs as an ordinary user.
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0), 0);
    TBatchReplaceForm f(state);
    // Everything to be checked comes back packed in one string: the messages, then "|loaded" if
    // the import succeeded and "|kept" if the grid and its change mark are untouched. The
    // comparison is made outside.
    const QByteArray answer = testsupport::AsAnOrdinaryUser([&] {
        ScriptedMsgBox boxes({IDOK});
        const bool loaded = f.LoadReplaceFile(file);
        QStringList said;
        for (const auto& box : boxes.shown())
            said << box.caption + QStringLiteral(": ") + box.text;
        const bool kept = Rules(f) == state.List.Rules && !f.RePlaceListChanged;
        return (said.join(u'\n') + (loaded ? QStringLiteral("|loaded") : QString()) +
                (kept ? QStringLiteral("|kept") : QString()))
            .toUtf8();
    });
    if (answer == "no ordinary user")
        GTEST_SKIP() << "no ordinary user to read the file as";
    EXPECT_EQ(QString::fromUtf8(answer),
              QStringLiteral("警告: 无法导入 ") + ShortenPath(file) + QStringLiteral(": 权限被拒绝|kept"));
}

TEST_F(BatchReplaceFormTest, ClosingAndReplacing)
{
    // Res is 1 only for a plain replace; closing gives 2, and so does Replace while defaults are
    // being set. In that mode an edited list also brings up the save question, yet the file is
    // there even after No.
    const struct {
        const char* why;
        bool setDefaults;
        bool edit;
        const char* press; // "replace" or "close"
        int answer;        // to the save question, 0: none expected
        int res;
        bool saved;
    } cases[] = {
        {"replace", false, true, "replace", 0, 1, true},
        {"replace while setting defaults", true, true, "replace", IDNO, 2, true},
        {"defaults set, nothing changed", true, false, "replace", 0, 2, true},
        {"close, keep the changes", false, true, "close", IDYES, 2, true},
        {"close, drop the changes", false, true, "close", IDNO, 2, false},
        {"close unchanged", false, false, "close", 0, 2, false},
    };
    for (const auto& c : cases) {
        // Removed for each case, so that the check at the end cannot see a file saved by an
        // earlier one.
        QFile::remove(state.ReplaceFileName);
        state.SetDefaults = c.setDefaults;
        TBatchReplaceForm f(state);
        f.show();
        if (c.edit)
            f.AppendRow();
        // A case that expects no question gets an empty script; the count below shows whether one
        // came up all the same.
        ScriptedMsgBox boxes(c.answer ? std::vector<int>{c.answer} : std::vector<int>{});
        QTest::mouseClick(QString::fromUtf8(c.press) == QLatin1String("replace") ? f.ReplaceButton : f.CloseButton,
                          Qt::LeftButton);
        EXPECT_FALSE(f.isVisible()) << c.why;
        EXPECT_EQ(f.Res, c.res) << c.why;
        EXPECT_EQ(boxes.shown().size(), c.answer ? 1u : 0u) << c.why;
        if (c.answer) {
            EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("替换列表已被改变，要保存吗?")) << c.why;
        }
        EXPECT_EQ(QFile::exists(state.ReplaceFileName), c.saved) << c.why;
    }
}

} // namespace

// The grid's columns: the find column as wide as the rule list's file has
// it, the check column 35 pixels at 100 % (wide enough for its header)
// whatever the file holds for it, the replacement column the rest, laid out
// again when the grid gains its vertical scroll bar, when the dialog is
// resized and when the find column is widened by hand; never a horizontal
// scroll bar.
TEST_F(BatchReplaceFormTest, ColumnsFillTheGridWhateverTheFileHolds)
{
    // Find, replacement and check column. The last two are chosen to disagree with the layout,
    // even to be wider than the dialog, since only the first may have an effect.
    const QList<QList<int>> fileWidths = {{60, 60, 20}, {300, 420, 90}, {150, 150, 35}};
    // The scale is in percent and the division drops the fraction: 150 gives 52.
    const int check = GetScreenScale() * 35 / 100;
    QList<int> firstWidths;
    for (const QList<int>& widths : fileWidths) {
        SCOPED_TRACE(widths[0]);
        state.List.ColumnWidths = widths;
        TBatchReplaceForm f(state);
        f.resize(620, 400);
        f.show();
        QTableWidget* grid = f.RePlaceAdvStringGrid;
        QHeaderView* h = grid->horizontalHeader();
        QStyleOptionHeader header;
        header.initFrom(h);
        header.text = grid->horizontalHeaderItem(2)->text();
        // The width the style needs to draw the check column's heading in full.
        const int headerNeeds = h->style()->sizeFromContents(QStyle::CT_HeaderSection, &header, QSize(), h).width();
        // Settles first, so that the layout has caught up with the change. The viewport leaves out
        // a visible vertical scroll bar, so the three columns must shrink when it appears.
        const auto expectFilled = [&](const char* When) {
            testsupport::Settle();
            EXPECT_EQ(h->sectionSize(2), check) << When;
            EXPECT_GE(h->sectionSize(2), headerNeeds) << When << ": 启用 clipped";
            EXPECT_EQ(h->sectionSize(0) + h->sectionSize(1) + h->sectionSize(2), grid->viewport()->width()) << When;
            EXPECT_GT(h->sectionSize(1), 0) << When;
            EXPECT_FALSE(grid->horizontalScrollBar()->isVisible()) << When;
        };
        expectFilled("shown");
        // Noted before the steps below, which may alter the find column.
        firstWidths << h->sectionSize(0);
        // More rows than a dialog 400 pixels high can show, to force the scroll bar; the assertion
        // below makes sure that it came.
        for (int i = 0; i < 40; ++i)
            f.AppendRow();
        testsupport::Settle();
        ASSERT_TRUE(grid->verticalScrollBar()->isVisible());
        expectFilled("with the vertical scroll bar");
        f.resize(800, 420);
        expectFilled("resized");
        // Far wider than the dialog, so the column has to be held back for the replacement column
        // to keep some width.
        h->resizeSection(0, 5000);
        expectFilled("the find column widened by hand");
        f.hide();
    }
    EXPECT_EQ(firstWidths, (QList<int>{60, 300, 150})) << "the find column as the file has it";
}

// An imported rule list gives the find column its width; a file without a
// width for it leaves the column as it is. The others fill the rest.
TEST_F(BatchReplaceFormTest, AnImportedListSetsTheFindColumnsWidth)
{
    TBatchReplaceForm f(state);
    f.resize(620, 400);
    f.show();
    testsupport::Settle();
    QTableWidget* grid = f.RePlaceAdvStringGrid;
    const int check = GetScreenScale() * 35 / 100;
    const auto expectColumns = [&](int First, const char* When) {
        testsupport::Settle();
        EXPECT_EQ(grid->columnWidth(0), First) << When;
        EXPECT_EQ(grid->columnWidth(2), check) << When;
        EXPECT_EQ(grid->columnWidth(0) + grid->columnWidth(1) + grid->columnWidth(2), grid->viewport()->width())
            << When;
    };
    // If the column were 240 wide already, the import could not be shown to set it.
    ASSERT_NE(grid->columnWidth(0), 240);
    const QString file = dir.filePath(QStringLiteral("wide.rep"));
    ReplaceList list;
    list.Rules = {Rule("x", "y")};
    list.ColumnWidths = {240, 20, 10};
    QString error;
    ASSERT_TRUE(SaveReplaceListFile(file, list, error)) << qPrintable(error);
    ASSERT_TRUE(f.LoadReplaceFile(file));
    expectColumns(240, "cw 0,240");

    const QString noWidth = dir.filePath(QStringLiteral("nowidth.rep"));
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    // Cell lines read column, row, text. Row 1 has a find text and a check mark but no cell in
    // column 1, so its replacement is empty. There is no width line for column 0.
    const QByteArray bytes = utf16(QStringLiteral("3,2\r\ncw 1,20\r\ncw 2,10\r\ncw 2,10\r\n0,0,将...\r\n"
                                                  "1,0,替换为...\r\n2,0,启用\r\n0,1,z\r\n2,1,Y\r\n"));
    ASSERT_TRUE(testsupport::WriteBytes(noWidth, bytes));
    ASSERT_TRUE(f.LoadReplaceFile(noWidth));
    EXPECT_EQ(Rules(f), QList<ReplaceRule>{Rule("z", "")});
    // Still the 240 of the previous import, not the width the dialog opened with.
    expectColumns(240, "no cw 0 line");
    f.hide();
}
