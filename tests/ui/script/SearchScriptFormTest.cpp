// The dialogue-field find dialog's style box: a typed style name stays as
// typed, whatever longer names the list holds.
#include "ui/script/SearchScriptForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(SearchScriptForm, ATypedStyleNameIsNotCompletedToAnother)
{
    const QStringList styles = {QStringLiteral("Default"), QStringLiteral("Note[1]"), QStringLiteral("Sign")};
    const char* typed[] = {"Note", "Def", "S"};
    for (const char* text : typed) {
        TSearchScripTForm form(nullptr, styles, TSearchScriptParams{}, nullptr);
        form.show();
        QTest::mouseClick(form.CriterionBoxes[0], Qt::LeftButton);
        auto* box = qobject_cast<QComboBox*>(form.SearchControls[0]);
        ASSERT_NE(box, nullptr);
        box->clearEditText();
        QTest::keyClicks(box->lineEdit(), QLatin1String(text));
        EXPECT_EQ(box->currentText(), QLatin1String(text));
        EXPECT_EQ(form.Params().Fields[0].Search, QLatin1String(text));
    }
}

} // namespace
