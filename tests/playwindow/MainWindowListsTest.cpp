// The lists of the main window's combo boxes opened by the real pointer: the
// focus moves to each list as it opens, and the window's answer to that
// (the focus cues) must leave the box able to show it. The style box of the
// dialogue fields, shown over its cell, then takes a style from its list.
#include "PlayWindowSupport.h"
#include "XPointer.h"

#include "common/TestSupport.h"
#include "editor/Editor.h"
#include "editor/FileCommands.h"
#include "ui/shell/MainForm.h"
#include "ui/shell/Program.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

bool ListShown(const QComboBox* Box)
{
    return QTest::qWaitFor([Box] { return Box->view()->isVisible(); }, testsupport::kPatientWaitMs);
}

TEST(MainWindowLists, EveryComboBoxListOpensAndTheCellStyleBoxTakesAStyle)
{
    if (!NoDisplayReason().isEmpty())
        GTEST_SKIP() << NoDisplayReason().toStdString();
    XPointer pointer;
    if (!pointer.Ready())
        GTEST_SKIP() << "the X test extension cannot be loaded";

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("panes.ass"));
    ASSERT_TRUE(QFile::copy(testsupport::FixturePath("entry_panes.ass"), file));
    const std::unique_ptr<TMainForm> formOwner = ComposeProgram(testsupport::TestWorld());
    TMainForm& form = *formOwner;
    form.resize(1240, 790);
    form.move(0, 0);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    Editor& ed = form.editor();
    ASSERT_TRUE(OpenSourceFile(ed, file, 0, 0, -1));
    testsupport::Settle();

    auto* grid = form.findChild<QTableWidget*>(QStringLiteral("DialogStringGrid"));
    auto* style = form.findChild<QComboBox*>(QStringLiteral("StyleComboBox"));
    ASSERT_TRUE(grid && style);

    // Every box the window shows now.
    for (QComboBox* box : form.findChildren<QComboBox*>()) {
        if (!box->isVisible() || !box->isEnabled())
            continue;
        pointer.Click(box->mapToGlobal(box->rect().center()));
        EXPECT_TRUE(ListShown(box)) << box->objectName().toStdString();
        box->hidePopup();
    }

    // The style box over the style cell of entry 1, brought by a click or a
    // double click on the cell; its list opened and an item clicked.
    const struct {
        const char* name;
        int clicks;
        const char* pick;
    } cases[] = {{"a click on the cell", 1, "Sign"}, {"a double click on the cell", 2, "Default"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect cell = grid->visualItemRect(grid->item(1, 0));
        for (int i = 0; i < c.clicks; ++i)
            pointer.Click(grid->viewport()->mapToGlobal(cell.center()));
        ASSERT_TRUE(QTest::qWaitFor([style] { return style->isVisible(); }, testsupport::kPatientWaitMs));
        pointer.Click(style->mapToGlobal(style->rect().center()));
        ASSERT_TRUE(ListShown(style));
        const int item = style->findText(QLatin1String(c.pick));
        ASSERT_GE(item, 0);
        QAbstractItemView* list = style->view();
        const QRect row = list->visualRect(style->model()->index(item, 0));
        pointer.Click(list->viewport()->mapToGlobal(row.center()));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return ed.Doc.ScriptDialogList().value(0).section(u',', 3, 3) == QLatin1String(c.pick); }, testsupport::kPatientWaitMs))
            << ed.Doc.ScriptDialogList().value(0).toStdString();
        EXPECT_EQ(grid->item(1, 0)->text(), QLatin1String(c.pick));
    }
    ed.Doc.ModifySaved = true;
}

} // namespace
