// The options dialog's pages as data: each control edits its own value and
// has a cell of its own, and the values the dialog opens with fit the
// controls (a number box would silently clamp one that does not, and Apply
// would then store the clamped value).
#include "shell/OptionsPages.h"

#include "editor/Editor.h"
#include "editor/Options.h"
#include "shell/Composition.h"

#include "platform/Registry.h"

#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace {

TEST(OptionsPagesTest, EveryControlEditsItsOwnValueUnderItsOwnName)
{
    OptionValues v;
    QSet<const void*> values;
    QSet<QString> names;
    for (const OptionPageField& f : OptionPageFields()) {
        const QString name = QString::fromLatin1(f.Name);
        EXPECT_FALSE(names.contains(name)) << f.Name;
        names.insert(name);
        const bool check = f.Kind == OptionFieldKind::Check;
        ASSERT_TRUE(check ? f.Flag != nullptr : f.Number != nullptr) << f.Name;
        const void* value = check ? static_cast<const void*>(&f.Flag(v)) : static_cast<const void*>(&f.Number(v));
        EXPECT_FALSE(values.contains(value)) << f.Name << " edits a value another control edits";
        values.insert(value);
        EXPECT_EQ(f.Kind == OptionFieldKind::Number, f.Option != nullptr) << f.Name;
        EXPECT_EQ(f.Kind == OptionFieldKind::List, f.Items != nullptr) << f.Name;
        // Only the preview video's length is kept without a report.
        EXPECT_TRUE(f.Control.has_value() || f.Kind == OptionFieldKind::List) << f.Name;
    }
}

TEST(OptionsPagesTest, NoTwoControlsLabelsOrUnitsShareACell)
{
    const auto groups = OptionPageGroups();
    std::set<std::tuple<int, int, int>> cells; // group, row, column
    const auto take = [&cells](const OptionPageField& F, int Column) {
        EXPECT_GE(Column, 0) << F.Name;
        EXPECT_EQ(cells.count({F.Group, F.Row, Column}), 0u) << F.Name << " at column " << Column;
        cells.insert({F.Group, F.Row, Column});
    };
    for (const OptionPageField& f : OptionPageFields()) {
        ASSERT_GE(f.Group, 0) << f.Name;
        ASSERT_LT(f.Group, int(groups.size())) << f.Name;
        take(f, f.Column);
        if (f.Label)
            take(f, f.Column - 1);
        if (f.Unit)
            take(f, f.Column + 1);
    }
    for (int g = 0; g < int(groups.size()); ++g) {
        EXPECT_GE(groups[g].Page, 0);
        EXPECT_LE(groups[g].Page, 4);
        // A group without a control would be an empty box on the page.
        bool used = false;
        for (const OptionPageField& f : OptionPageFields())
            used = used || f.Group == g;
        EXPECT_TRUE(used) << "group " << g;
    }
}

TEST(OptionsPagesTest, TheValuesTheDialogOpensWithFitTheirControls)
{
    QTemporaryDir config;
    RegistryFolderScope store{config.path()};
    QTemporaryDir temp;
    ComposedEditor ed{temp.path()};
    OptionsModel model(ed);
    for (const OptionPageField& f : OptionPageFields()) {
        if (f.Kind == OptionFieldKind::Number) {
            const int value = f.Number(model.Values);
            EXPECT_GE(value, OptionFieldMin(f)) << f.Name;
            EXPECT_LE(value, OptionFieldMax(f)) << f.Name;
        } else if (f.Kind == OptionFieldKind::List) {
            const int index = f.Number(model.Values);
            EXPECT_GE(index, 0) << f.Name;
            EXPECT_LT(index, f.Items().size()) << f.Name;
        }
    }
}

} // namespace
