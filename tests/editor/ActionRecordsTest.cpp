// The main window's action table: its three lists, the batchable commands
// that command lists name by hint, and the menu tree the window builds from
// it.
#include "editor/ActionRecords.h"
#include "editor/Editor.h"
#include "shell/Composition.h"
#include "common/TestText.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

// Each record is counted into its list and its name goes into a set. The three counts add up to
// 220 (175 + 18 + 27), the same as the number of distinct names, so a name registered twice or an
// action moved to another list shows up as a mismatch.
TEST(ActionRecords, ThreeListsOfTheMainWindow)
{
    ActionTable table;
    AddMainActionRecords(table);
    int general = 0, editor = 0, movie = 0;
    QSet<QString> names;
    for (const Action* a : table.Actions()) {
        EXPECT_TRUE(a->Name.startsWith(QLatin1String("Action_"))) << a->Name.toStdString();
        EXPECT_FALSE(a->Caption.isEmpty()) << a->Name.toStdString();
        EXPECT_FALSE(a->Category.isEmpty()) << a->Name.toStdString();
        // Filling the table only describes the commands. Handlers are attached when an editor is
        // composed, so a bound record at this point would mean that the two stages have been
        // mixed.
        EXPECT_FALSE(a->Bound()) << a->Name.toStdString();
        names.insert(a->Name);
        // Each comparison gives 0 or 1, so the three sums sort the actions without a branch.
        general += a->List == ActionList::General;
        editor += a->List == ActionList::Editor;
        movie += a->List == ActionList::Movie;
    }
    // Adding or removing an action means changing this total, the count of its list and the 220 in
    // the composed editor's test below.
    EXPECT_EQ(names.size(), 220);
    EXPECT_EQ(general, 175);
    EXPECT_EQ(editor, 18);
    EXPECT_EQ(movie, 27);
    for (const QString& name : GlobalActionNames()) {
        const Action* a = table.Find(name);
        // The fatal assertion ends the test before the next line can dereference a null record.
        ASSERT_NE(a, nullptr) << name.toStdString();
        EXPECT_EQ(a->List, ActionList::General);
    }
}

// Command lists name their steps by hint, and the tag says how often a step
// may appear: a wrong hint or tag breaks every stored list.
TEST(ActionRecords, BatchableCommandsByHintAndTag)
{
    struct Step {
        const char* Name;
        const char* Hint;
        int Tag;
    };
    // The table holds 48 commands: 43 with tag 1 and five with tag 2. It has to be complete,
    // because its length is compared with the number of tagged actions, so a newly tagged command
    // needs a row here as well.
    const Step steps[] = {
        {"Action_SelectAll", "全选", 1},
        {"Action_ReSelAll", "反选", 1},
        {"Action_Erase", "删除所选字幕", 1},
        {"Action_ClearSelAll", "清空所选字幕文本", 1},
        {"Action_ClearTimeList", "清空所选字幕时间轴", 1},
        {"Action_Insert", "向前插入空字幕", 1},
        {"Action_Append", "向后插入空字幕", 1},
        {"Action_NoOver", "消除所选区间字幕重叠...", 1},
        {"Action_MergeOver", "合并重叠各条字幕...", 1},
        {"Action_ChangeFps", "帧率转换...", 1},
        {"Action_ChangeShowTime", "改变所选各条显示时间...", 1},
        {"Action_SortForTime", "按时间轴排序", 1},
        {"Action_FindInSelected", "仅在所选行　查找/替换", 1},
        {"Action_SearchCn", "查找纯中文字幕", 1},
        {"Action_SearchEn", "查找纯外文字幕", 1},
        {"Action_SearchMix", "查找并处理混合文字幕", 1},
        {"Action_SearchNoDouble", "查找非双语字幕", 1},
        {"Action_SearchBreak", "查找无文本字幕", 1},
        {"Action_SearchNull", "查找空白字幕条", 1},
        {"Action_SearchTooLong", "查找并处理超长字幕行...", 1},
        {"Action_SearchErrStyle", "查找未定义样式", 1},
        {"Action_BatchReplace", "批量替换...", 2},
        {"Action_ScriptEdit", "脚本配置...", 2},
        {"Action_ApplyTemplate", "应用ASS模板", 2},
        {"Action_DelScriptCmd", "删除风格覆盖代码", 1},
        {"Action_HardCr", "使用换行符", 1},
        {"Action_SoftCr", "使用软换行符", 1},
        {"Action_HardBar", "使用空格符", 1},
        {"Action_LeftAlign", "■对齐对话行", 1},
        {"Action_MergeDialog", "■合并对话行", 1},
        {"Action_S2T", "转换为繁体", 1},
        {"Action_T2S", "转换为简体", 1},
        {"Action_SwapLanguage", "双语字幕上下相互交换", 1},
        {"Action_SetCnUp", "双语字幕中文字幕在上", 1},
        {"Action_SetEnUp", "双语字幕外文字幕在上", 1},
        {"Action_SepDblLang", "单条双语字幕转双条", 1},
        {"Action_MerDblLang", "双条双语字幕转单条", 1},
        {"Action_ClearSelCn", "清空所选条中文行", 1},
        {"Action_ClearSelEn", "清空所选条外文行", 1},
        {"Action_ClearOnlyCn", "清空所选纯中文字幕条", 1},
        {"Action_ClearOnlyEn", "清空所选纯外文字幕条", 1},
        {"Action_DelCountDown", "删除全文演唱提示行", 1},
        {"Action_DelNullLine", "删除所选各条空行", 1},
        {"Action_3DSub", "生成3D字幕...", 2},
        {"Action_2DSub", "还原为2D字幕", 2},
        {"Action_Full2Half", "所选字幕条全角转半角", 1},
        {"Action_Half2Full", "所选字幕条半角转全角", 1},
        {"Action_IgnoreFullWidth", "■忽略外文中全角标点", 1},
    };
    ActionTable table;
    AddMainActionRecords(table);
    QSet<QString> tagged;
    // A tag of 0 marks an action that is not a batch step. Collecting the others from the table
    // itself catches a command that was tagged but never listed above, which the lookup by row
    // cannot notice.
    for (const Action* a : table.Actions())
        if (a->Tag != 0)
            tagged.insert(a->Name);
    // The check is not fatal, so after a wrong count the loop still runs and names the rows that
    // differ. If one action lost its tag while another gained one, the count would stay at 48 and
    // only the loop would report it.
    EXPECT_EQ(tagged.size(), int(std::size(steps)));
    for (const Step& s : steps) {
        const Action* a = table.Find(QLatin1String(s.Name));
        ASSERT_NE(a, nullptr) << s.Name;
        EXPECT_EQ(a->Hint, U(s.Hint)) << s.Name;
        EXPECT_EQ(a->Tag, s.Tag) << s.Name;
        EXPECT_EQ(a->List, ActionList::General) << s.Name;
        // A hint is what a command list stores: it must name one command.
        int sameHint = 0;
        // The scan meets the action itself too, so a unique hint gives 1, not 0. Only the General
        // list is searched, so an Editor or Movie action may carry the same hint.
        for (const Action* b : table.Actions())
            sameHint += b->List == ActionList::General && b->Hint == a->Hint;
        EXPECT_EQ(sameHint, 1) << s.Name;
    }
}

// The links are checked from both ends: from each menu to its parent and its items, then from each
// action back to the menu of its category. A one-sided edit of the layout or of a category
// therefore fails in one of the two loops.
TEST(ActionRecords, MenusNameOnlyKnownItemsAndEachActionStandsInItsOwnMenu)
{
    ActionTable table;
    AddMainActionRecords(table);
    // Names in this set are accepted without a lookup in the menu records or the action table. A
    // new item that has no action record must be added here, or the lookup below ends the test.
    const QSet<QString> windowItems = {QStringLiteral("DefaultSub"),      QStringLiteral("ChineseSimSub"),
                                       QStringLiteral("ChineseTraSub"),   QStringLiteral("WheelVolume"),
                                       QStringLiteral("WheelBrightness"), QStringLiteral("WheelContrast"),
                                       QStringLiteral("WheelHue"),        QStringLiteral("WheelSaturation")};
    QSet<QString> listed;
    for (const MenuRecord& m : MainMenuLayout()) {
        // An empty parent marks a menu at the top of the tree. Any other menu must exist under its
        // parent's items, and the branch for submenus below checks the opposite direction.
        if (!m.Parent.isEmpty()) {
            const MenuRecord* parent = FindMenuRecord(m.Parent);
            ASSERT_NE(parent, nullptr) << m.Name.toStdString();
            EXPECT_TRUE(parent->Items.contains(m.Name)) << m.Name.toStdString();
        }
        for (const QString& item : m.Items) {
            if (item == QLatin1String("-") || windowItems.contains(item))
                continue;
            // Submenus are tried before actions, so an item that names a menu record never reaches
            // the action table.
            if (const MenuRecord* sub = FindMenuRecord(item)) {
                EXPECT_EQ(sub->Parent, m.Name);
                continue;
            }
            const Action* a = table.Find(item);
            ASSERT_NE(a, nullptr) << item.toStdString() << " in " << m.Name.toStdString();
            // Popups may repeat actions from any category, so they are left out of the category
            // rule and of the listed set. In the rule, the null test has to stand before the read
            // of Popup, because a category need not name a menu.
            if (!m.Popup) {
                listed.insert(item);
                // A menu of the menu bar shows the actions of its own category.
                EXPECT_TRUE(a->Category == m.Name || FindMenuRecord(a->Category) == nullptr ||
                            FindMenuRecord(a->Category)->Popup)
                    << item.toStdString() << " in " << m.Name.toStdString();
            }
        }
    }
    // Every action whose category is a menu of the menu bar is in that menu.
    for (const Action* a : table.Actions()) {
        // The result is null for a category that is not a menu. Such actions, and those whose
        // category is a popup, are not required to appear anywhere.
        const MenuRecord* menu = FindMenuRecord(a->Category);
        if (menu && !menu->Popup) {
            EXPECT_TRUE(menu->Items.contains(a->Name)) << a->Name.toStdString();
        }
    }
    // The loops above would pass on an empty layout or on one made only of popups. This known
    // entry proves that at least one ordinary menu was really walked.
    EXPECT_TRUE(listed.contains(QStringLiteral("Action_Exit")));
}

TEST(ActionRecords, EditorTableBindsTheBuiltCommandsOnly)
{
    const ComposedEditor ed;
    // Only the presence of a handler is tested here; no command is run.
    for (const char* name : {"Action_Undo", "Action_Redo", "Action_HardCr", "Action_SoftCr", "Action_HardBar",
                             "Action_NewSrt", "Action_NewDef", "Action_Save", "Action_SaveAs", "Action_Exit",
                             "Action_ViewStatusBar", "Action_Open", "Action_Copy", "Action_Paste", "Action_Batch",
                             // their windows come through the hosts (none here: nothing opens)
                             "Action_Find", "Action_Play", "Action_ScriptCmd", "Action_ManualBilingul"})
        EXPECT_TRUE(ed.Actions.Find(QLatin1String(name))->Bound()) << name;
    // The entry editor's commands are bound by their area; without a window
    // their pane has nothing to copy.
    ComposedEditor headless;
    // The update comes first so that availability is read after a refresh in an editor without a
    // window. The two answers are independent: the command is bound and still not available.
    headless.Actions.Update(ActionId::Action_EditCopy);
    EXPECT_TRUE(headless.Actions.Find(ActionId::Action_EditCopy)->Bound());
    EXPECT_FALSE(headless.Actions.Find(ActionId::Action_EditCopy)->Available());
    // Composing an editor binds records but neither adds nor drops any, so the size equals the
    // total of the plain table.
    EXPECT_EQ(ed.Actions.Actions().size(), 220);
}

} // namespace
