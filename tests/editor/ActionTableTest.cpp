// What commands ask of other actions' records through the table: check
// marks, captions, hints and shortcuts, with a missing record read as empty.
#include "editor/ActionTable.h"

#include <gtest/gtest.h>

namespace {

// One record has every text field filled and is checked, the other has only a name. This lets the
// tests tell a stored value from a default and a default from a missing record.
class ActionTableLookups : public ::testing::Test {
protected:
    void SetUp() override
    {
        Action a;
        a.Name = QStringLiteral("Action_On");
        a.Caption = QStringLiteral("打开(&O)");
        a.Hint = QStringLiteral("打开文件");
        a.ShortCut = QStringLiteral("Ctrl+O");
        a.Checked = true;
        table.Add(a);
        Action b;
        b.Name = QStringLiteral("Action_Off");
        table.Add(b);
        // The connection is made after both records are added, so the list can hold only signals
        // sent during a test body.
        QObject::connect(&table, &ActionTable::ActionChanged, [this](const QString& Name) { changed << Name; });
    }
    ActionTable table;
    QStringList changed;
};

TEST_F(ActionTableLookups, ReadsTheRecordAndEmptyForAMissingOne)
{
    // The last three rows give the same answers for three reasons: a record with default fields,
    // an unknown name and an empty name.
    const struct {
        const char* Name;
        bool Checked;
        const char* Caption;
        const char* Hint;
        const char* ShortCut;
    } cases[] = {
        {"Action_On", true, "打开(&O)", "打开文件", "Ctrl+O"},
        {"Action_Off", false, "", "", ""},
        {"Action_Missing", false, "", "", ""},
        {"", false, "", "", ""},
    };
    // Reading through a const reference requires the lookups to be const members.
    const ActionTable& t = table;
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.Name);
        EXPECT_EQ(t.IsChecked(name), c.Checked) << c.Name;
        EXPECT_EQ(t.CaptionOf(name), QString::fromUtf8(c.Caption)) << c.Name;
        EXPECT_EQ(t.HintOf(name), QString::fromUtf8(c.Hint)) << c.Name;
        EXPECT_EQ(t.ShortCutOf(name), QString::fromUtf8(c.ShortCut)) << c.Name;
    }
    // Names are matched whole and with case.
    EXPECT_FALSE(t.IsChecked(QStringLiteral("action_on")));
    // This name is a prefix of both stored names, so a lookup by prefix would find a record here.
    EXPECT_TRUE(t.CaptionOf(QStringLiteral("Action_O")).isEmpty());
}

// Both directions are set, each away from its starting value, so a setter that ignored its
// argument would fail one of them.
TEST_F(ActionTableLookups, SetCheckedChangesOnlyAnExistingRecordAndSendsNothing)
{
    table.SetChecked(QStringLiteral("Action_Off"), true);
    table.SetChecked(QStringLiteral("Action_On"), false);
    EXPECT_TRUE(table.Find(QStringLiteral("Action_Off"))->Checked);
    EXPECT_FALSE(table.IsChecked(QStringLiteral("Action_On")));

    // Setting an unknown name must not create a record: the lookup stays null and the table keeps
    // its two entries.
    table.SetChecked(QStringLiteral("Action_Missing"), true);
    EXPECT_EQ(table.Find(QStringLiteral("Action_Missing")), nullptr);
    EXPECT_FALSE(table.IsChecked(QStringLiteral("Action_Missing")));
    EXPECT_EQ(table.Actions().size(), 2);
    // The update pass reports it, not the setter.
    EXPECT_TRUE(changed.isEmpty());
}

} // namespace
