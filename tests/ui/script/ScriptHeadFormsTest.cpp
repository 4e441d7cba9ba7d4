// The script head, template and attachments dialogs: the template's choice
// line follows the controls, the resolution box's key filter and the
// default-resolution box, and the attachments grid and its columns.
#include "editor/Editor.h"
#include "platform/Registry.h"
#include "ui/shell/MainForm.h"

#include "common/MainFormSupport.h"
#include "common/TestSupport.h"
#include "common/WidgetSupport.h"
#include "shell/Composition.h"
#include "ui/script/ScriptHeadForms.h"

#include <QCheckBox>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

// Operates the head, template and attachments dialogs through their widgets, then reads back what
// they wrote. The template dialog works directly on the caller's state, so each control's effect
// shows in its lines. The other two act on a composed editor whose settings or attachment list are
// filled before the dialog is built, because the dialog takes its first contents from there. The
// last test goes the whole way from a script on disk through the main window's menu action, with
// its checks registered before the action runs.
TEST(ScriptHeadFormsTest, TemplateChoiceLineFollowsTheControls)
{
    // The form changes this state in place, so it has to outlive the form, and s.Lines can be read
    // after each action without asking the form for a result.
    TemplateDialogState s;
    s.StyleNames = {"Default", "CN"};
    s.Choices.CnStyle = QStringLiteral("Default");
    s.Choices.EnStyle = QStringLiteral("Default");
    s.Lines = NewTemplateLines({"[Script Info]"}, s.Choices);
    TSaveTemplateForm form(nullptr, s);
    EXPECT_EQ(s.Lines[1], QStringLiteral("Default,Default,0,0,0"));
    // Each control, chosen as the user would, rewrites the line on its own.
    form.CnStyleComboBox->setCurrentIndex(1);
    // Setting the index from code does not raise activated, which Qt keeps for a user's choice, so
    // the signal is sent by hand.
    Q_EMIT form.CnStyleComboBox->activated(1);
    EXPECT_EQ(s.Lines[1], QStringLiteral("CN,Default,0,0,0"));
    form.EnLayerComboBox->setCurrentIndex(3);
    Q_EMIT form.EnLayerComboBox->activated(3);
    EXPECT_EQ(s.Lines[1], QStringLiteral("CN,Default,0,0,3"));
    // click() raises the clicked signal itself, so nothing has to be emitted here.
    form.DelScriptCheckBox->click();
    EXPECT_EQ(s.Lines[1], QStringLiteral("CN,Default,-1,0,3"));
    EXPECT_TRUE(form.TemplateRichEdit->toPlainText().contains(QStringLiteral("CN,Default,-1,0,3")));
}

TEST(ScriptHeadFormsTest, ResolutionBoxAndDefault)
{
    QTemporaryDir tmp;
    ComposedEditor ed(tmp.path());
    // The defaults are set to 1280x720 before the form exists, so the first match below comes from
    // these values and not from whatever the settings held.
    ed.Settings.DefaultPlayResX = 1280;
    ed.Settings.DefaultPlayResY = 720;
    TScriptEdiTForm form(nullptr, ed);
    QLineEdit* box = form.MeasurePixelComboBox->lineEdit();
    box->clear();
    // The leading x has no number before it and is dropped, 12 stays, a is dropped, 8 and the
    // first x after digits stay, 0 stays, and the second x is dropped: 128x0.
    QTest::keyClicks(box, QStringLiteral("x12a8x0x"));
    EXPECT_EQ(form.MeasurePixelComboBox->currentText(), QStringLiteral("128x0"));
    form.MeasurePixelComboBox->setCurrentText(QStringLiteral("1280x720"));
    Q_EMIT form.MeasurePixelComboBox->textActivated(QStringLiteral("1280x720"));
    EXPECT_TRUE(form.DefaultCheckBox->isChecked());
    form.MeasurePixelComboBox->setCurrentText(QStringLiteral("640x480"));
    Q_EMIT form.MeasurePixelComboBox->textActivated(QStringLiteral("640x480"));
    EXPECT_FALSE(form.DefaultCheckBox->isChecked());
    // The click checks the box, which stores the size now in the combo box, 640x480, over the old
    // 1280x720.
    form.DefaultCheckBox->click();
    EXPECT_EQ(ed.Settings.DefaultPlayResX, 640);
    EXPECT_EQ(ed.Settings.DefaultPlayResY, 480);
}

TEST(ScriptHeadFormsTest, AnnexGridShowsTheList)
{
    QTemporaryDir tmp;
    ComposedEditor ed(tmp.path());
    // The fields are split at tabs into columns 0 to 3: name, size, section, font name. The
    // picture has no fourth field.
    ed.Doc.SetAnnexList({QStringLiteral("a_0.ttf\t1.0KiB\t[Fonts]\tA"), QStringLiteral("b.gif\t0.1KiB\t[Graphics]")});
    AnnexSession session(ed);
    TAnnexForm form(nullptr, ed, session);
    ASSERT_EQ(form.AnnexStringGrid->rowCount(), 2);
    EXPECT_EQ(form.AnnexStringGrid->item(0, 3)->text(), QStringLiteral("A"));
    EXPECT_EQ(form.AnnexStringGrid->item(1, 2)->text(), QStringLiteral("[Graphics]"));
    form.AnnexStringGrid->selectRow(1);
    EXPECT_TRUE(form.DeleteButton->isEnabled());
}

// Every refill of the grid selects its first attachment, and 提取 and 删除
// are usable exactly while an attachment is selected: on opening, after a
// delete, after any refill, and never on an empty list.
TEST(ScriptHeadFormsTest, AnnexRefillSelectsTheFirstAttachment)
{
    const QStringList two{QStringLiteral("a_0.ttf\t1.0KiB\t[Fonts]\tA"), QStringLiteral("b.gif\t0.1KiB\t[Graphics]")};
    enum class Then { Nothing, Delete, Refill };
    struct Case {
        const char* Name;
        QStringList Annex;
        int Select; // the row the user selects first, -1 none
        Then Step;
        int Rows;
    };
    // The last case tells a reset selection from a kept one: row 1 is selected, the refill leaves
    // both rows in place, and row 0 must be selected afterwards.
    const Case cases[] = {
        {"opened on two", two, -1, Then::Nothing, 2},
        {"opened on none", {}, -1, Then::Nothing, 0},
        {"the second deleted", two, 1, Then::Delete, 1},
        {"the first deleted", two, 0, Then::Delete, 1},
        {"the only one deleted", {two[0]}, 0, Then::Delete, 0},
        {"refilled on the second", two, 1, Then::Refill, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        QTemporaryDir tmp;
        ComposedEditor ed(tmp.path());
        ed.Doc.SetAnnexList(c.Annex);
        AnnexSession session(ed);
        TAnnexForm form(nullptr, ed, session);
        QTableWidget* grid = form.AnnexStringGrid;
        if (c.Select >= 0)
            grid->selectRow(c.Select);
        if (c.Step == Then::Delete)
            form.DeleteButton->click();
        else if (c.Step == Then::Refill)
            form.AnnexChanged();
        ASSERT_EQ(grid->rowCount(), c.Rows);
        // The document's list is checked beside the grid, so a row removed from the display alone
        // does not pass as a deletion.
        ASSERT_EQ(int(ed.Doc.AnnexList().size()), c.Rows);
        const bool any = c.Rows > 0;
        const QList<QTableWidgetSelectionRange> sel = grid->selectedRanges();
        EXPECT_EQ(sel.isEmpty() ? -1 : sel.first().topRow(), any ? 0 : -1) << "the selected row";
        // Qt keeps the current cell apart from the selection, so both are checked; -1 stands for
        // none in either.
        EXPECT_EQ(grid->currentRow(), any ? 0 : -1) << "the current row";
        EXPECT_EQ(form.ExtractButton->isEnabled(), any);
        EXPECT_EQ(form.DeleteButton->isEnabled(), any);
    }
}

// The attachments dialog from its menu item: it opens on its first
// attachment, 提取 and 删除 usable at once; the grid has no row numbers, the
// size and type columns are 150 pixels wide, the name and font-name columns
// share what they leave, again when the dialog is resized; nothing scrolls
// sideways.
TEST(ScriptHeadFormsTest, AnnexColumnsShareTheGridAsLaidOut)
{
    QTemporaryDir config, files;
    // Declared after the folder it points at, so it is destroyed first, while that folder still
    // exists.
    RegistryFolderScope store{config.path()};
    const QString script = files.filePath(QStringLiteral("one.ass"));
    ASSERT_TRUE(testsupport::WriteBytes(
        script, "[Script Info]\r\nScriptType: v4.00+\r\n\r\n[Fonts]\r\nfontname: a_0.ttf\r\n97*D\r\n\r\n[Events]\r\n"
                "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n"
                "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,one\r\n"));
    auto w = testsupport::StartMainForm({QStringLiteral("lumetra"), script});
    ASSERT_EQ(w->editor().Doc.AnnexList().size(), 1);
    w->IdlePass();
    QAction* annex = w->action(QStringLiteral("Action_Annex"));
    ASSERT_TRUE(annex->isEnabled());
    bool shown = false;
    // The callback has to be registered before the trigger, since shown is read as soon as
    // trigger() returns. By then the dialog has been opened, checked and closed.
    testsupport::WhenShown<TAnnexForm>([&](TAnnexForm* f) {
        shown = true;
        QTableWidget* grid = f->AnnexStringGrid;
        testsupport::Settle();
        const QList<QTableWidgetSelectionRange> sel = grid->selectedRanges();
        EXPECT_EQ(sel.isEmpty() ? -1 : sel.first().topRow(), 0) << "the selected row";
        EXPECT_TRUE(f->ExtractButton->isEnabled());
        EXPECT_TRUE(f->DeleteButton->isEnabled());
        const auto expectLaidOut = [&](const char* When) {
            testsupport::Settle();
            const QScrollBar* bar = grid->verticalScrollBar();
            // What is left of the grid after its two frame edges and a visible scroll bar must all
            // be viewport. A row-number header would take width from it and break the equality.
            EXPECT_EQ(grid->viewport()->width(),
                      grid->width() - 2 * grid->frameWidth() - (bar->isVisible() ? bar->width() : 0))
                << When << ": the columns take the grid's whole width";
            // 300 is the two fixed columns of 150. With a viewport of 700 each shared column gets
            // 400 / 2 - 2 = 198, and the four add up to 696, a little under the viewport, so no
            // sideways scroll bar is needed.
            const int shared = (grid->viewport()->width() - 300) / 2 - 2;
            EXPECT_EQ(grid->columnWidth(0), shared) << When;
            EXPECT_EQ(grid->columnWidth(1), 150) << When;
            EXPECT_EQ(grid->columnWidth(2), 150) << When;
            EXPECT_EQ(grid->columnWidth(3), shared) << When;
            EXPECT_FALSE(grid->horizontalScrollBar()->isVisible()) << When;
        };
        expectLaidOut("shown");
        const int before = grid->columnWidth(0);
        f->resize(f->width() + 200, f->height() + 40);
        expectLaidOut("resized");
        // The fixed columns take none of the 200 added pixels, so each of the two shared ones
        // grows by half of them.
        EXPECT_EQ(grid->columnWidth(0), before + 100);
        f->CloseButton->click();
    });
    annex->trigger();
    // Without this check a dialog that did not open would skip every expectation in the callback
    // unnoticed.
    EXPECT_TRUE(shown);
}
