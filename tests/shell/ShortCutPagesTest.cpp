// Shortcuts: the stored text form and the key value in both directions, the
// split into modifier and key parts, one key per action in the active set,
// and the rows of the options dialog's shortcut pages with their conflict
// checks and write-back.
#include "editor/ActionRecords.h"
#include "editor/Editor.h"
#include "shell/Composition.h"
#include "shell/ShortCutPages.h"
#include "shell/ShortCutSets.h"

#include "common/TestSupport.h"
#include "common/TestText.h"
#include "core/MsgBox.h"
#include "platform/Registry.h"

#include <QHash>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using testsupport::ScriptedMsgBox;

inline void PrintTo(const TShortCutText& T, std::ostream* os)
{
    *os << '"' << T.CtrlKey.toStdString() << "\" + \"" << T.Key.toStdString() << '"';
}

namespace {

QKeyCombination Key(Qt::KeyboardModifiers M, Qt::Key K)
{
    return QKeyCombination(M, K);
}

const Qt::KeyboardModifiers None = Qt::NoModifier;
const Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
const Qt::KeyboardModifiers Shift = Qt::ShiftModifier;
const Qt::KeyboardModifiers Alt = Qt::AltModifier;

TEST(ShortCutTextForm, TextAndKeyBothWays)
{
    struct Case {
        const char* Text;
        QKeyCombination Value;
        const char* Back; // the text the value gives again
    };
    const Case cases[] = {
        {"Shift+Ctrl+Alt+F12", Key(Shift | Ctrl | Alt, Qt::Key_F12), "Shift+Ctrl+Alt+F12"},
        {"alt+ctrl+shift+f12", Key(Shift | Ctrl | Alt, Qt::Key_F12), "Shift+Ctrl+Alt+F12"},
        {"Ctrl+S", Key(Ctrl, Qt::Key_S), "Ctrl+S"},
        {"ctrl+s", Key(Ctrl, Qt::Key_S), "Ctrl+S"},
        {"BkSp", Key(None, Qt::Key_Backspace), "BkSp"},
        {"PgDn", Key(None, Qt::Key_PageDown), "PgDn"},
        {"Shift+PgUp", Key(Shift, Qt::Key_PageUp), "Shift+PgUp"},
        {"Shift+Enter", Key(Shift, Qt::Key_Return), "Shift+Enter"},
        {"Ins", Key(None, Qt::Key_Insert), "Ins"},
        {"Ctrl+Del", Key(Ctrl, Qt::Key_Delete), "Ctrl+Del"},
        {"Esc", Key(None, Qt::Key_Escape), "Esc"},
        {"Space", Key(None, Qt::Key_Space), "Space"},
        {"Ctrl+Left", Key(Ctrl, Qt::Key_Left), "Ctrl+Left"},
        {"F24", Key(None, Qt::Key_F24), "F24"},
        {"0", Key(None, Qt::Key_0), "0"},
        {"Ctrl++", Key(Ctrl, Qt::Key_Plus), "Ctrl++"},
        {"Pause", Key(None, Qt::Key_Pause), "Pause"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextToShortCut(QLatin1String(c.Text)), c.Value) << c.Text;
        EXPECT_EQ(ShortCutToText(c.Value), QLatin1String(c.Back)) << c.Text;
    }
    // Text that names no shortcut.
    for (const char* t : {"", "F25", "F0", "Ctrl+", "Meta+A", "Hyper+Q", "AB", "Ctrl+Foo", "Ctrl+Shift"})
        EXPECT_EQ(TextToShortCut(QLatin1String(t)).toCombined(), 0) << t;
    // Keys the text form writes in its own way, and what it cannot write.
    EXPECT_EQ(ShortCutToText(Key(None, Qt::Key_Enter)), QStringLiteral("Enter"));
    EXPECT_EQ(ShortCutToText(Key(Qt::KeypadModifier, Qt::Key_5)), QStringLiteral("5"));
    EXPECT_EQ(ShortCutToText(Key(Qt::MetaModifier, Qt::Key_A)), QString());
    EXPECT_EQ(ShortCutToText(QKeyCombination::fromCombined(0)), QString());
    EXPECT_EQ(ShortCutToText(Key(None, Qt::Key_Shift)), QString());
}

TEST(ShortCutTextForm, EveryPickableCombinationSurvivesSplittingAndJoining)
{
    EXPECT_EQ(ShortCutModifierItems().size(), 8);
    EXPECT_EQ(ShortCutKeyItems().size(), 65);
    for (const QString& m : ShortCutModifierItems()) {
        for (const QString& k : ShortCutKeyItems()) {
            if (k.isEmpty())
                continue;
            const QString text = m + k;
            const QKeyCombination key = TextToShortCut(text);
            ASSERT_NE(key.toCombined(), 0) << qPrintable(text);
            EXPECT_EQ(ShortCutToText(key), text);
            EXPECT_EQ(GetShortCutKeyText(text), (TShortCutText{m, k})) << qPrintable(text);
        }
    }
    EXPECT_EQ(GetShortCutKeyText(QStringLiteral("F2")), (TShortCutText{QString(), QStringLiteral("F2")}));
    EXPECT_EQ(GetShortCutKeyText(QString()), TShortCutText{});
    EXPECT_EQ(GetShortCutKeyText(QStringLiteral("Ctrl++")), (TShortCutText{QStringLiteral("Ctrl+"), QStringLiteral("+")}));
}

// ---- the active set ---------------------------------------------------------------

class ActiveSetTest : public ::testing::Test {
protected:
    QTemporaryDir config;
    RegistryFolderScope store{config.path()};
    QTemporaryDir temp;
};

TEST_F(ActiveSetTest, EachAreaGetsItsSetAndTheGlobalOnesWithNoKeyTwice)
{
    ComposedEditor ed(temp.path());
    LoadShortCutSets(ed.Actions);
    for (ActionList area : {ActionList::General, ActionList::Editor, ActionList::Movie}) {
        for (bool dialog : {false, true}) {
            const QHash<QString, QString> active = ActiveShortCuts(ed.Actions, area, dialog);
            QSet<QString> keys;
            for (auto it = active.cbegin(); it != active.cend(); ++it) {
                EXPECT_FALSE(keys.contains(it.value())) << qPrintable(it.value()) << " twice";
                keys.insert(it.value());
                const Action* a = ed.Actions.Find(it.key());
                EXPECT_TRUE(IsGlobalAction(a->Name) ||
                            (!dialog && (a->List == area ||
                                         (a->List == ActionList::General && WindowWideShortCut(a->ShortCut)))))
                    << qPrintable(a->Name);
            }
        }
    }
    const QHash<QString, QString> editor = ActiveShortCuts(ed.Actions, ActionList::Editor, false);
    EXPECT_EQ(editor.value(QStringLiteral("Action_EditCopy")), QStringLiteral("Ctrl+C"));
    EXPECT_FALSE(editor.contains(QStringLiteral("Action_Copy")));
    EXPECT_FALSE(editor.contains(QStringLiteral("Action_Erase")));
    EXPECT_EQ(editor.value(QStringLiteral("Action_Save")), QStringLiteral("Ctrl+S"));
    // The main list's window-wide keys work from the editor and the film too,
    // unless the area's own set has the key; its typing keys do not.
    EXPECT_EQ(editor.value(QStringLiteral("Action_Open")), QStringLiteral("Ctrl+O"));
    EXPECT_EQ(editor.value(QStringLiteral("Action_GotoTime")), QStringLiteral("Ctrl+T"));
    EXPECT_EQ(editor.value(QStringLiteral("Action_EditSplitCmd")), QStringLiteral("Ctrl+D"));
    EXPECT_FALSE(editor.contains(QStringLiteral("Action_LoadDVDBD")));
    EXPECT_FALSE(editor.contains(QStringLiteral("Action_MPCOptions")));
    EXPECT_FALSE(editor.contains(QStringLiteral("Action_Insert")));
    const QHash<QString, QString> movie = ActiveShortCuts(ed.Actions, ActionList::Movie, false);
    EXPECT_EQ(movie.value(QStringLiteral("Action_Open")), QStringLiteral("Ctrl+O"));
    EXPECT_EQ(movie.value(QStringLiteral("Action_Undo")), QStringLiteral("Ctrl+Z"));
    EXPECT_EQ(movie.value(QStringLiteral("Action_Back")), QStringLiteral("Ctrl+Left"));
    EXPECT_FALSE(movie.contains(QStringLiteral("Action_Erase")));
    const QHash<QString, QString> dialog = ActiveShortCuts(ed.Actions, ActionList::General, true);
    EXPECT_EQ(dialog.value(QStringLiteral("Action_Find")), QStringLiteral("Ctrl+F"));
    EXPECT_FALSE(dialog.contains(QStringLiteral("Action_Open")));
}

TEST_F(ActiveSetTest, AKeySharedWithTheTimeCommandsGoesToTheFirstThatCanRun)
{
    ComposedEditor ed(temp.path());
    ed.Actions.Find(QStringLiteral("Action_ShowTime"))->ShortCut = QStringLiteral("Ctrl+J");
    ed.Actions.Find(QStringLiteral("Action_PlayLine"))->ShortCut = QStringLiteral("Ctrl+J");
    // Neither can run: the first keeps the key.
    auto owner = [&] {
        const QHash<QString, QString> a = ActiveShortCuts(ed.Actions, ActionList::General, false);
        return a.key(QStringLiteral("Ctrl+J"));
    };
    ed.Actions.Find(QStringLiteral("Action_PlayLine"))->Enabled = false;
    EXPECT_EQ(owner(), QStringLiteral("Action_ShowTime"));
    ed.Actions.Find(QStringLiteral("Action_PlayLine"))->Enabled = true;
    EXPECT_EQ(owner(), QStringLiteral("Action_PlayLine"));
    // The stamp runs once a player is open.
    ed.Actions.Find(QStringLiteral("Action_ShowTime"))->Enabled = true;
    EXPECT_EQ(owner(), QStringLiteral("Action_ShowTime"));
    ed.Actions.Find(QStringLiteral("Action_ShowTime"))->Enabled = false;
    EXPECT_EQ(owner(), QStringLiteral("Action_PlayLine"));

    const QStringList globals = GlobalShorCutList(ed.Actions);
    ASSERT_EQ(globals.size(), 17);
    EXPECT_EQ(globals.at(2), U("Action_ShowTime,播放时间为显示时间,Ctrl+J"));
    EXPECT_EQ(globals.at(0), U("Action_Save,保存,Ctrl+S"));
    EXPECT_EQ(ShowTimeShortCut(ed.Actions), QStringLiteral("Ctrl+J"));
    EXPECT_EQ(HideTimeShortCut(ed.Actions), QStringLiteral("F9"));
}

TEST(FocusCues, TheAreaWithTheFocusGivesTheSetAndTheCues)
{
    FocusState list;
    list.ListFocused = true;
    FocusCueSet c = FocusCues(list);
    EXPECT_EQ(c.Area, ActionList::General);
    EXPECT_TRUE(c.TextViewBold);
    EXPECT_FALSE(c.PageControlBold);
    EXPECT_FALSE(c.EditorToolBarEnabled);
    EXPECT_EQ(c.PlayTabCaption, U("影片播放"));

    FocusState editor;
    editor.EditorFocused = true;
    c = FocusCues(editor);
    EXPECT_EQ(c.Area, ActionList::Editor);
    EXPECT_TRUE(c.PageControlBold);
    EXPECT_TRUE(c.EditorToolBarEnabled);
    EXPECT_TRUE(c.EditorTabShown);
    // The editor under the playing video: its page loses the tab and the
    // play page is named after it.
    editor.PlayerOpen = editor.MovieEditorOn = true;
    editor.EditorPageInFront = false;
    c = FocusCues(editor);
    EXPECT_FALSE(c.EditorTabShown);
    EXPECT_EQ(c.PlayTabCaption, U("本条文本编辑"));
    // Its own page in front keeps its tab, the film's tab its name.
    editor.EditorPageInFront = true;
    c = FocusCues(editor);
    EXPECT_TRUE(c.EditorTabShown);
    EXPECT_EQ(c.PlayTabCaption, U("影片播放"));
    editor.EditorPageInFront = false;
    // The video wins over the editor; its window elsewhere takes the bold page.
    editor.VideoActive = true;
    EXPECT_EQ(FocusCues(editor).Area, ActionList::Movie);
    FocusState video;
    video.VideoActive = true;
    EXPECT_TRUE(FocusCues(video).PageControlBold);
    video.VideoWindowShowing = true;
    EXPECT_FALSE(FocusCues(video).PageControlBold);
    FocusState boxes;
    boxes.InTimeCheck = true;
    EXPECT_TRUE(FocusCues(boxes).TimeCheckBold);
    EXPECT_FALSE(FocusCues(boxes).DialogBold);
}

// ---- the shortcut pages -----------------------------------------------------------

class ShortCutPageTest : public ActiveSetTest {
protected:
    void SetUp() override { LoadShortCutSets(ed.Actions); }
    static int Row(const ShortCutPage& Page, const char* Name)
    {
        for (int i = 0; i < Page.Rows().size(); ++i)
            if (Page.Rows().at(i).Name == QLatin1String(Name))
                return i;
        return -1;
    }
    static TShortCutText Cell(const ShortCutPage& Page, const char* Name)
    {
        return Page.Rows().at(Row(Page, Name)).ShortCut;
    }
    ComposedEditor ed{temp.path()};
};

TEST_F(ShortCutPageTest, RowsShowEveryActionOfTheList)
{
    ShortCutPage general(ed.Actions, ActionList::General);
    general.Fill();
    ShortCutPage editor(ed.Actions, ActionList::Editor);
    editor.Fill();
    ShortCutPage movie(ed.Actions, ActionList::Movie);
    movie.Fill();
    EXPECT_EQ(general.Rows().size() + editor.Rows().size() + movie.Rows().size(), ed.Actions.Actions().size());
    EXPECT_EQ(general.Rows().first().Name, QStringLiteral("Action_NewSrt"));
    EXPECT_EQ(Cell(general, "Action_Redo"), (TShortCutText{QStringLiteral("Shift+Ctrl+"), QStringLiteral("Z")}));
    EXPECT_EQ(Cell(general, "Action_LoadVideo"), TShortCutText{});
    // Undo and redo are named by what they do, not by their changing hints.
    ed.Actions.Find(QStringLiteral("Action_Undo"))->Hint = U("撤销 删除字幕");
    general.Fill();
    EXPECT_EQ(general.Rows().at(Row(general, "Action_Undo")).Description, U("撤销"));
    EXPECT_EQ(general.Rows().at(Row(general, "Action_Redo")).Description, U("恢复"));
    EXPECT_EQ(general.Rows().at(Row(general, "Action_Save")).Description, U("保存"));
    EXPECT_EQ(ShortCutPageHeaders(), (QStringList{U("功能"), U("控制键"), U("按键")}));
}

// Every row of a page names its command apart from the others, also once the
// update pass has given the commands the hints they borrow, whatever kind of
// file is the default.
TEST_F(ShortCutPageTest, NoPageNamesTwoCommandsAlike)
{
    for (int defaultType : {0, 1, 2, 3}) {
        ed.Settings.DefaultType = defaultType;
        ed.Actions.UpdateAll();
        for (ActionList list : {ActionList::General, ActionList::Editor, ActionList::Movie}) {
            ShortCutPage page(ed.Actions, list);
            page.Fill();
            QHash<QString, QString> seen;
            for (const ShortCutPage::Row& row : page.Rows()) {
                EXPECT_FALSE(row.Description.trimmed().isEmpty()) << row.Name.toStdString();
                EXPECT_FALSE(seen.contains(row.Description))
                    << row.Description.toStdString() << ": " << seen.value(row.Description).toStdString() << " and "
                    << row.Name.toStdString() << " (default type " << defaultType << ")";
                seen.insert(row.Description, row.Name);
            }
        }
    }
    ShortCutPage general(ed.Actions, ActionList::General);
    general.Fill();
    EXPECT_EQ(general.Rows().at(Row(general, "Action_NewDef")).Description, U("新建字幕文件"));
    EXPECT_EQ(general.Rows().at(Row(general, "Action_NewSrt")).Description, U("新建 SRT 文件"));
}

TEST_F(ShortCutPageTest, AKeyAnotherRowHasIsRefusedAndTheRowReverts)
{
    ShortCutPage page(ed.Actions, ActionList::General);
    page.Fill();
    const int erase = Row(page, "Action_Erase");
    ScriptedMsgBox boxes({IDOK, IDOK});
    // The modifier joins the key the row has: Ctrl+Del is the override-code command's.
    EXPECT_FALSE(page.SetCtrlKey(erase, QStringLiteral("Ctrl+"), nullptr));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown().at(0).text, U("Ctrl+Del已被“删除风格覆盖代码”使用，请另行指定"));
    EXPECT_EQ(boxes.shown().at(0).caption, U("警告"));
    EXPECT_EQ(boxes.shown().at(0).flags & 0xF0, MB_ICONWARNING);
    EXPECT_EQ(Cell(page, "Action_Erase"), (TShortCutText{QString(), QStringLiteral("Del")}));

    EXPECT_TRUE(page.SetKey(erase, QStringLiteral("S"), nullptr));
    EXPECT_EQ(Cell(page, "Action_Erase"), (TShortCutText{QString(), QStringLiteral("S")}));
    EXPECT_FALSE(page.SetCtrlKey(erase, QStringLiteral("Ctrl+"), nullptr));
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown().at(1).text, U("Ctrl+S已被“保存”使用，请另行指定"));
    // The row shows its action's shortcut again; the action kept it all along.
    EXPECT_EQ(Cell(page, "Action_Erase"), (TShortCutText{QString(), QStringLiteral("Del")}));
    EXPECT_EQ(ed.Actions.Find(QStringLiteral("Action_Erase"))->ShortCut, QStringLiteral("Del"));
}

TEST_F(ShortCutPageTest, EditsThatNameNoConflictOrNoShortcut)
{
    ed.Actions.Find(QStringLiteral("Action_Erase"))->ShortCut = QStringLiteral("Ctrl+F12");
    ShortCutPage page(ed.Actions, ActionList::General);
    page.Fill();
    const int erase = Row(page, "Action_Erase");
    const int save = Row(page, "Action_Save");
    ScriptedMsgBox boxes;
    // A row is never reported against itself.
    EXPECT_TRUE(page.SetKey(save, QStringLiteral("S"), nullptr));
    // The empty modifier leaves the key alone.
    EXPECT_TRUE(page.SetCtrlKey(erase, QString(), nullptr));
    EXPECT_EQ(Cell(page, "Action_Erase"), (TShortCutText{QString(), QStringLiteral("F12")}));
    // A modifier without a key, or typed text that is no key: back to the
    // action's shortcut, silently.
    EXPECT_TRUE(page.SetCtrlKey(erase, QStringLiteral("Alt+"), nullptr));
    EXPECT_TRUE(page.SetKey(erase, QString(), nullptr));
    EXPECT_EQ(Cell(page, "Action_Erase"), (TShortCutText{QStringLiteral("Ctrl+"), QStringLiteral("F12")}));
    EXPECT_TRUE(page.SetKey(erase, QStringLiteral("Foo"), nullptr));
    EXPECT_EQ(Cell(page, "Action_Erase"), (TShortCutText{QStringLiteral("Ctrl+"), QStringLiteral("F12")}));
    // Removing takes the empty modifier, then the empty key.
    EXPECT_TRUE(page.SetCtrlKey(erase, QString(), nullptr));
    EXPECT_TRUE(page.SetKey(erase, QString(), nullptr));
    EXPECT_EQ(Cell(page, "Action_Erase"), TShortCutText{});
    EXPECT_TRUE(boxes.shown().empty());
    // A new key of its own.
    EXPECT_TRUE(page.SetKey(Row(page, "Action_Append"), QStringLiteral("F12"), nullptr));

    // Nothing changes before the write-back; a fresh fill shows the actions.
    EXPECT_EQ(ed.Actions.Find(QStringLiteral("Action_Erase"))->ShortCut, QStringLiteral("Ctrl+F12"));
    page.WriteBack();
    EXPECT_EQ(ed.Actions.Find(QStringLiteral("Action_Erase"))->ShortCut, QString());
    EXPECT_EQ(ed.Actions.Find(QStringLiteral("Action_Append"))->ShortCut, QStringLiteral("F12"));
    EXPECT_EQ(ed.Actions.Find(QStringLiteral("Action_Save"))->ShortCut, QStringLiteral("Ctrl+S"));
}

TEST_F(ShortCutPageTest, EditorAndPlayerPagesMayNotTakeAGlobalKey)
{
    ShortCutPage editor(ed.Actions, ActionList::Editor);
    editor.Fill();
    ScriptedMsgBox boxes({IDOK, IDOK});
    const int cut = Row(editor, "Action_EditCut");
    EXPECT_FALSE(editor.SetKey(cut, QStringLiteral("S"), nullptr));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown().at(0).text, U("Ctrl+S已被全局快捷键“保存”使用，请另行指定"));
    EXPECT_EQ(Cell(editor, "Action_EditCut"), (TShortCutText{QStringLiteral("Ctrl+"), QStringLiteral("X")}));
    // A key of another row of the same page.
    EXPECT_FALSE(editor.SetKey(cut, QStringLiteral("C"), nullptr));
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown().at(1).text, U("Ctrl+C已被“复制”使用，请另行指定"));

    // The main page tests only against its own rows: F8 there is the
    // start-time command's, on the player page a global key.
    ShortCutPage movie(ed.Actions, ActionList::Movie);
    movie.Fill();
    ScriptedMsgBox player({IDOK});
    EXPECT_FALSE(movie.SetKey(Row(movie, "Action_Pause"), QStringLiteral("F8"), nullptr));
    EXPECT_EQ(player.shown().at(0).text, U("F8已被全局快捷键“播放时间为显示时间”使用，请另行指定"));
    ShortCutPage general(ed.Actions, ActionList::General);
    general.Fill();
    ScriptedMsgBox main({IDOK});
    EXPECT_TRUE(general.SetKey(Row(general, "Action_Append"), QStringLiteral("F11"), nullptr))
        << "F11 is the player page's, not the main page's";
    EXPECT_TRUE(main.shown().empty());
}

} // namespace
