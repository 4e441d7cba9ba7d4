// The frame-rate dialog's reading of typed rates and the part table's rows
// and readiness.
#include "core/TimeCode.h"
#include "ui/time/ExcludeForm.h"
#include "ui/time/RetimeForms.h"

#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <gtest/gtest.h>

// Drives both dialogs without showing them: typed frame rates are read back as integers, and the
// cells of the part table decide the window title.
TEST(RetimeFormsTest, FpsFormReadsTypedRates)
{
    TFpsForm form;
    form.FromComboBox->setCurrentText(QStringLiteral("23.9766"));
    // FormClose stores rates as thousandths: 23.9766 is 23976.6, rounded to 23977. Text that is no
    // number ends as 30000.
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
    TExcludeForm form(nullptr, q);
    form.CountAdvTrackBarDropDown->setValue(3);
    ASSERT_EQ(form.ExcludeStringGrid->rowCount(), 3);
    const QList<FilmPart> parts = form.Parts();
    EXPECT_EQ(parts[0].SubFile, QStringLiteral("/x/film-001"));
    EXPECT_EQ(parts[2].SubFile, QStringLiteral("/x/film-003"));
    EXPECT_EQ(parts[2].Length, kLastPartLength);
    EXPECT_EQ(parts[0].Length, kBlankTime);
    EXPECT_TRUE(form.windowTitle().endsWith(QStringLiteral("(分割条件尚未具备)")));
    // The last row already holds kLastPartLength, so filling rows 0 and 1 completes the table and
    // switches the title to ready without any button press.
    form.ExcludeStringGrid->item(0, 1)->setText(QStringLiteral("00:01:00,000"));
    form.ExcludeStringGrid->item(1, 1)->setText(QStringLiteral("00:01:00,000"));
    EXPECT_TRUE(form.windowTitle().endsWith(QStringLiteral("(分割条件已经具备)")));
    EXPECT_EQ(form.OkButton->text(), QStringLiteral("开始分割"));
}
