// The dialogue-field find dialog's style box: a typed style name stays as
// typed, whatever longer names the list holds.
#include "ui/script/SearchScriptForm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(SearchScriptForm, ATypedStyleNameIsNotCompletedToAnother)
{
    const QStringList styles = {QStringLiteral("Default"), QString::fromUtf8("注释[1]"), QStringLiteral("Sign")};
    const struct {
        const char* typed;
    } cases[] = {{"注释"}, {"Def"}, {"S"}};
    for (const auto& c : cases) {
        TSearchScripTForm form(nullptr, styles, TSearchScriptParams{}, nullptr);
        auto* box = qobject_cast<QComboBox*>(form.SearchControls[0]);
        ASSERT_NE(box, nullptr);
        box->clearEditText();
        QTest::keyClicks(box->lineEdit(), QString::fromUtf8(c.typed));
        EXPECT_EQ(box->currentText(), QString::fromUtf8(c.typed));
        EXPECT_EQ(form.Params().Fields[0].Search, QString::fromUtf8(c.typed));
    }
}

} // namespace
