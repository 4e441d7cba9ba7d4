// The frame-rate dialog's reading of typed rates and the part table's rows
// and readiness.
#include "core/TimeCode.h"
#include "editor/FileCommandHost.h"
#include "ui/time/ExcludeForm.h"
#include "ui/time/RetimeForms.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

TEST(RetimeFormsTest, FpsFormReadsTypedRates)
{
    TFpsForm form;
    form.FromComboBox->setCurrentText(QStringLiteral("23.9766"));
    form.ToComboBox->setCurrentText(QStringLiteral("abc"));
    form.FormClose();
    EXPECT_EQ(form.FromFps, 23977);
    EXPECT_EQ(form.ToFps, 30000);
}

TEST(RetimeFormsTest, ExcludeFormRowsAndReadiness)
{
    ExcludeQuery q;
    q.IsExclude = true;
    q.SubTitleFileName = QStringLiteral("/x/film.srt");
    FileCommandHost noFiles;
    TExcludeForm form(nullptr, q, noFiles);
    form.CountAdvTrackBarDropDown->setValue(3);
    ASSERT_EQ(form.ExcludeStringGrid->rowCount(), 3);
    const QList<FilmPart> parts = form.Parts();
    EXPECT_EQ(parts[0].SubFile, QStringLiteral("/x/film-001"));
    EXPECT_EQ(parts[2].SubFile, QStringLiteral("/x/film-003"));
    EXPECT_EQ(parts[2].Length, kLastPartLength);
    EXPECT_EQ(parts[0].Length, kBlankTime);
    EXPECT_TRUE(form.windowTitle().endsWith(QStringLiteral("(分割条件尚未具备)")));
    form.ExcludeStringGrid->item(0, 1)->setText(QStringLiteral("00:01:00,000"));
    form.ExcludeStringGrid->item(1, 1)->setText(QStringLiteral("00:01:00,000"));
    EXPECT_TRUE(form.windowTitle().endsWith(QStringLiteral("(分割条件已经具备)")));
    EXPECT_EQ(form.OkButton->text(), QStringLiteral("开始分割"));
}

TEST(RetimeFormsTest, ExcludeFormLengthsAreTimesOrNothing)
{
    ExcludeQuery q;
    q.IsExclude = true;
    q.SubTitleFileName = QStringLiteral("/x/film.srt");
    FileCommandHost noFiles;
    TExcludeForm form(nullptr, q, noFiles);
    form.CountAdvTrackBarDropDown->setValue(2);
    // The cell's item is replaced when the form writes a normalised length.
    const auto length = [&form] { return form.ExcludeStringGrid->item(0, 1); };
    // Text that is no time leaves the part without a length.
    const char* refused[] = {"01:02:03,abcd", "0012", "1:2:3:4567"};
    for (const char* text : refused) {
        length()->setText(QLatin1String(text));
        EXPECT_EQ(length()->text(), kBlankTime) << text;
        EXPECT_TRUE(form.windowTitle().endsWith(QStringLiteral("(分割条件尚未具备)"))) << text;
    }
    length()->setText(QStringLiteral("1:2:3"));
    EXPECT_EQ(length()->text(), QStringLiteral("01:02:03,000"));
    // Typing goes through a time field: letters never reach the cell.
    form.show();
    form.ExcludeStringGrid->setCurrentCell(0, 1);
    form.ExcludeStringGrid->editItem(length());
    auto* editor = form.ExcludeStringGrid->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setCursorPosition(0);
    QTest::keyClicks(editor, QStringLiteral("x0a2"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(IsNormalTimeStr(length()->text())) << qPrintable(length()->text());
}

// The duration and shift boxes take digits; a "-" typed anywhere empties the
// box first, so that a minus stands only first. Pasted text goes through the
// same rule.
TEST(RetimeFormsTest, AMinusTypedIntoTheDurationBoxesEmptiesThemFirst)
{
    TChangShowTimesForm form;
    const struct {
        const char* start;
        int cursor; // -1: at the end
        const char* typed;
        const char* pasted;
        const char* shown;
    } cases[] = {
        {"500", -1, "-3", "", "-3"},   {"500", 1, "-", "", "-"},       {"0", -1, "", "", "0"},
        {"", -1, "12a-4-5", "", "-5"}, {"-12", -1, "x3", "", "-123"},  {"", -1, "", "8-9", "-9"},
        {"500", -1, "", "-25", "-25"}, {"500", -1, "", "1 2", "50012"}, {"-7", -1, "", "ab", "-7"},
    };
    for (QLineEdit* edit : {form.StyleEdit, form.ShowEdit}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.start) + " + " + c.typed + " + paste " + c.pasted);
            edit->setText(QLatin1String(c.start));
            edit->setCursorPosition(c.cursor < 0 ? int(edit->text().size()) : c.cursor);
            QTest::keyClicks(edit, QLatin1String(c.typed));
            if (*c.pasted) {
                edit->deselect();
                edit->end(false);
                // What a paste or a drop puts in: the text inserted at the cursor.
                edit->insert(QLatin1String(c.pasted));
            }
            EXPECT_EQ(edit->text().toStdString(), c.shown);
        }
    }
    // Backspace still works, and the numbers are read as typed.
    form.ShowEdit->setText(QStringLiteral("500"));
    form.ShowEdit->end(false);
    QTest::keyClicks(form.ShowEdit, QStringLiteral("-3"));
    QTest::keyClick(form.ShowEdit, Qt::Key_Backspace);
    EXPECT_EQ(form.ShowEdit->text(), QStringLiteral("-"));
    QTest::keyClicks(form.ShowEdit, QStringLiteral("250"));
    EXPECT_EQ(form.ShowEdit->text(), QStringLiteral("-250"));
}
