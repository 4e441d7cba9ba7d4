// The status bar's explanations: every command and menu of the table has
// one in the table's voice, the look-up follows the current hints, fills its
// templates and falls back to the file sentence, and a text is cut to fit
// the hint panel.
#include "editor/ActionRecords.h"
#include "shell/CommandExplanations.h"
#include "shell/OptionsPages.h"
#include "editor/Editor.h"
#include "shell/Composition.h"
#include "shell/ShortCutSets.h"

#include "common/ScriptedHost.h"
#include "common/TestSupport.h"
#include "common/TestText.h"
#include "core/CodePages.h"
#include "core/MsgBox.h"
#include "platform/Registry.h"

#include <QHash>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ExplanationTest : public ::testing::Test {
protected:
    QString Explain(const QString& Hint, const GeneratedHintSet& Generated = {})
    {
        return GetExplainText(ed, Hint, Generated);
    }
    QString HintOf(const char* Name) { return ed.Actions.Find(QLatin1String(Name))->Hint; }

    QTemporaryDir config;
    RegistryFolderScope store{config.path()};
    QTemporaryDir temp;
    ComposedEditor ed{temp.path()};
};

// Captions, hints, explanations and the options pages name the player this
// program runs (mpv) and no other system's tools, versions or stores.
TEST_F(ExplanationTest, TextsNameThePlayerAndToolsOfThisSystem)
{
    QStringList texts;
    for (const Action* a : ed.Actions.Actions())
        texts << a->Caption << a->Hint;
    for (const ExplanationRow& r : ExplanationTable())
        texts << r.Hint << r.Text << r.PlayingText;
    for (const OptionPageField& f : OptionPageFields())
        for (const char* t : {f.Label, f.Caption, f.Unit, f.Hint})
            if (t)
                texts << QString::fromUtf8(t);
    for (const QString& text : texts)
        for (const char* other : {"MPC", "Windows", "XP", "Vista", "注册表"})
            EXPECT_FALSE(text.contains(QString::fromUtf8(other), Qt::CaseInsensitive)) << qPrintable(text);
}

TEST_F(ExplanationTest, EveryCommandAndMenuHasATextInTheTablesVoice)
{
    const QList<ExplanationRow>& table = ExplanationTable();
    ASSERT_EQ(table.size(), 257);
    QSet<QString> keys;
    QHash<QString, int> markers;
    for (const ExplanationRow& r : table) {
        ASSERT_FALSE(r.Keys.isEmpty());
        EXPECT_FALSE(r.Text.trimmed().isEmpty()) << qPrintable(r.Keys.join(u'|'));
        for (const QString& k : r.Keys) {
            EXPECT_FALSE(keys.contains(k)) << qPrintable(k) << " has two rows";
            keys.insert(k);
            if (k.startsWith(QLatin1String("Action_"))) {
                EXPECT_TRUE(ed.Actions.Find(k)) << qPrintable(k) << " is no action";
            } else {
                EXPECT_FALSE(r.Hint.isEmpty()) << qPrintable(k) << " needs a hint of its own";
            }
        }
        const int close = r.Text.indexOf(u'】');
        const QString marker = r.Text.startsWith(u'【') && close > 0 ? r.Text.left(close + 1) : QString();
        markers[marker]++;
    }
    // The kinds of rows: commands, options, keys for playing, work areas, plain phrases.
    EXPECT_EQ(markers.value(U("【命令】")), 184);
    EXPECT_EQ(markers.value(U("【选项】")), 48);
    EXPECT_EQ(markers.value(U("【功能键】")), 2);
    EXPECT_EQ(markers.value(QString()), 17);
    for (const char* area : {"【显示时间输入框】", "【隐藏时间输入框】", "【字幕浏览框】", "【文本编辑框】", "【时间校准框】",
                             "【对话编辑框】"})
        EXPECT_EQ(markers.value(U(area)), 1) << area;

    // Every action but seven, and every menu of the window but the new-file
    // and template menus, has its row.
    const QSet<QString> noRow = {
        QStringLiteral("Action_NewLrc"),   QStringLiteral("Action_MoveSel"),    QStringLiteral("Action_NewDef"),
        QStringLiteral("Action_FindNext"), QStringLiteral("Action_EditSelAll"), QStringLiteral("Action_EditPrompt"),
        QStringLiteral("Action_ResetColor"), QStringLiteral("NewAdvSub"),        QStringLiteral("TemplateAdvSub")};
    for (const Action* a : ed.Actions.Actions())
        EXPECT_EQ(keys.contains(a->Name), !noRow.contains(a->Name)) << qPrintable(a->Name);
    for (const MenuRecord& m : MainMenuLayout()) {
        if (!m.Popup) {
            EXPECT_EQ(keys.contains(m.Name), !noRow.contains(m.Name)) << qPrintable(m.Name);
        }
    }
    // Rows of different components share a hint only where the window has
    // two undo and two redo commands (the later row, the editor's, wins).
    QHash<QString, QStringList> byHint;
    for (const ExplanationRow& r : table) {
        const QString& k = r.Keys.first();
        byHint[k.startsWith(QLatin1String("Action_")) ? ed.Actions.Find(k)->Hint : ComponentHint(k)].append(k);
        EXPECT_FALSE(byHint.contains(QString())) << qPrintable(k) << " has no hint";
    }
    for (auto it = byHint.cbegin(); it != byHint.cend(); ++it) {
        if (it.value().size() > 1) {
            EXPECT_TRUE(it.value() == QStringList({QStringLiteral("Action_Undo"), QStringLiteral("Action_EditUndo")}) ||
                        it.value() == QStringList({QStringLiteral("Action_Redo"), QStringLiteral("Action_EditRedo")}))
                << qPrintable(it.value().join(u' '));
        }
    }
    // The texts quoted for the table.
    EXPECT_EQ(Explain(HintOf("Action_Open")), U("【命令】打开已存在的、编辑器所支持的各种编码和格式的字幕文件。"));
    EXPECT_EQ(Explain(ComponentHint(QStringLiteral("InputAdvSub"))), U(" 导入其它文件。"));
    EXPECT_EQ(Explain(ComponentHint(QStringLiteral("SubTitleBrowListBox"))),
              Explain(ComponentHint(QStringLiteral("TextViewGroupBox"))));
    EXPECT_EQ(Explain(ComponentHint(QStringLiteral("MenuAdvToolBar"))), U("主菜单"));
}

TEST_F(ExplanationTest, TemplatesAreFilledWhenLookedUp)
{
    ProgramSettings& s = ed.Settings;
    s.EnableDefaultEncode = false;
    s.DefaultEncodeIndex = 1;
    EXPECT_EQ(Explain(HintOf("Action_NewSrt")),
              U("【命令】创建一个新字幕文件，默认属性是 UTF-8 编码的SubRip(SRT)字幕文件。"));
    s.EnableDefaultEncode = true;
    EXPECT_EQ(Explain(HintOf("Action_NewAss")),
              U("【命令】创建一个新字幕文件，默认属性是 UTF-16 LE 编码的Advanced SubStation Alpha(ASS)字幕文件。"));
    s.DefaultEncodeIndex = 0;
    EXPECT_TRUE(Explain(HintOf("Action_NewSsa")).contains(GetCodePageName(GetAnsiCodePage())));
    s.DefaultEncodeIndex = 9;
    EXPECT_TRUE(Explain(HintOf("Action_NewSsa")).contains(U(" UTF-8 编码的SubStation Alpha(SSA)")));

    // The play command says what it does now.
    testsupport::ScriptedHost host;
    ed.SetHosts(testsupport::HostsOf(host));
    EXPECT_TRUE(Explain(HintOf("Action_Play")).startsWith(U("【命令】播放与正在编辑的字幕文件名相同")));
    host.PlayerOpen = true;
    EXPECT_EQ(Explain(HintOf("Action_Play")), U("【命令】关闭影片播放窗口"));
    ed.SetHosts({});

    // The time fields carry the keys and steps of the moment, the back step first.
    LoadShortCutSets(ed.Actions);
    ed.Actions.Find(QStringLiteral("Action_HideTime"))->ShortCut = QStringLiteral("Ctrl+F9");
    s.BackStep = 1500;
    s.SkipStep = 2500;
    const QString from = Explain(ComponentHint(QStringLiteral("FromMaskEdit")));
    EXPECT_TRUE(from.startsWith(U("【显示时间输入框】输入本条字幕显示时间。在播放影片时; 鼠标左键可控制暂停/播放、F8或鼠标右键")))
        << qPrintable(from);
    EXPECT_TRUE(from.contains(U("Ctrl+鼠标左键快退 1500 毫秒、Ctrl+鼠标右键快进 2500 毫秒;")));
    EXPECT_TRUE(Explain(ComponentHint(QStringLiteral("ToMaskEdit")))
                    .startsWith(U("【隐藏时间输入框】输入本条字幕隐藏时间。在播放影片时; 鼠标左键可控制暂停/播放、Ctrl+F9或")));
}

TEST_F(ExplanationTest, CurrentHintsDecideAndNothingMatchedGivesTheFileSentence)
{
    TFileProperties& p = ed.Doc.SubTitleFileProperties;
    p.EncodingName = QStringLiteral("UTF-8");
    p.SubtitleName = QStringLiteral("SubRip(SRT)");
    const QString utf8 = U("【文件属性】当前文件为 UTF-8 编码的 SubRip(SRT) 字幕。");
    EXPECT_EQ(Explain(QString()), utf8);
    EXPECT_EQ(Explain(QStringLiteral("Blank")), utf8);
    EXPECT_EQ(Explain(U("没有这个提示")), utf8);
    p.EncodingName = QStringLiteral("ANSI");
    p.CodePage = 936;
    EXPECT_EQ(Explain(QString()), U("【文件属性】当前文件为 ") + GetCodePageName(936) + U(" 编码的 SubRip(SRT) 字幕。"));

    // Undo rewrites its hint and still finds its row; while both undo
    // commands read "撤销" the editor's, the later row, wins.
    const QString editUndo = Explain(HintOf("Action_EditUndo"));
    ed.Actions.Find(QStringLiteral("Action_Undo"))->Hint = U("撤销");
    EXPECT_EQ(Explain(U("撤销")), editUndo);
    ed.Actions.Find(QStringLiteral("Action_Undo"))->Hint = U("撤销 删除字幕");
    EXPECT_EQ(Explain(U("撤销 删除字幕")), U("【命令】撤销上一步对字幕所作的修改。"));
    EXPECT_NE(editUndo, Explain(U("撤销 删除字幕")));

    // The items the window makes at start.
    GeneratedHintSet generated;
    generated.CodePageItems = {U("【简体中文 GBK】中文(简体)")};
    generated.ToolBarItems = {U("【选项】 是否显示文件工具栏")};
    generated.OpenFileItems = {U("该文件为 UTF-8 编码的 SubRip(SRT) 字幕文件。")};
    EXPECT_EQ(Explain(generated.CodePageItems.first(), generated), generated.CodePageItems.first());
    EXPECT_EQ(Explain(generated.ToolBarItems.first(), generated), generated.ToolBarItems.first());
    EXPECT_EQ(Explain(generated.OpenFileItems.first(), generated),
              U("【文件属性】该文件为 UTF-8 编码的 SubRip(SRT) 字幕文件。"));
}

TEST_F(ExplanationTest, TraditionalInterfaceMatchesConvertedHintsAndConvertsTheText)
{
    // A stand-in converter: a few characters to their traditional forms.
    const auto convert = [](const QString& Text) {
        QString t = Text;
        return t.replace(U("开"), U("開")).replace(U("编"), U("編")).replace(U("码"), U("碼"));
    };
    const QString simplified = Explain(HintOf("Action_Open"));
    SetInterfaceTextConverter([convert](const QString& Text, bool) { return convert(Text); });
    for (Action* a : ed.Actions.Actions())
        a->Hint = InterfaceText(a->Hint);
    const QString open = Explain(InterfaceText(U("打开")));
    const QString area = Explain(ComponentHint(QStringLiteral("FileAdvMenu")));
    SetInterfaceTextConverter({});
    EXPECT_EQ(HintOf("Action_Open"), U("打開"));
    EXPECT_EQ(open, convert(simplified));
    EXPECT_TRUE(open.contains(U("編碼"))) << qPrintable(open);
    EXPECT_EQ(area, U("本栏汇集了文件输入输出命令"));
}

TEST(StatusBarHint, CutAfterTheCharacterThatReachesThePanelLessThreeBlanks)
{
    const auto width = [](const QString& T) { return int(T.size()) * 10; };
    // Panel 100: the limit is 70, reached by the seventh character of " " + hint.
    const StatusBarHintState cut = FitStatusBarHint(QStringLiteral("abcdefghijk"), 100, width);
    EXPECT_EQ(cut.Text, QStringLiteral(" abcdef"));
    EXPECT_TRUE(cut.Overflow); // 120 >= 100
    const StatusBarHintState exact = FitStatusBarHint(QStringLiteral("abcdef"), 100, width);
    EXPECT_EQ(exact.Text, QStringLiteral(" abcdef")); // exactly 70
    EXPECT_FALSE(exact.Overflow);
    const StatusBarHintState wide = FitStatusBarHint(QStringLiteral("abcdefghi"), 100, width);
    EXPECT_TRUE(wide.Overflow); // exactly the panel's width
    const StatusBarHintState shortText = FitStatusBarHint(QStringLiteral("ab"), 100, width);
    EXPECT_EQ(shortText.Text, QStringLiteral(" ab"));
    EXPECT_FALSE(shortText.Overflow);
}

} // namespace
