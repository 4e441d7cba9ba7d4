// The bilingual commands in the window as the program builds it: the menu
// items run their commands, the 3D sub-menu follows the document, and the
// mixed-line prompt shows its proposal and answers "no" when closed by its
// frame, so the search goes on to the next entry.
#include "ui/shell/MainForm.h"

#include "common/MainFormSupport.h"
#include "common/TestSupport.h"
#include "common/TestText.h"
#include "core/MsgBox.h"
#include "core/TimeCode.h"
#include "editor/Editor.h"
#include "platform/Registry.h"
#include "ui/bilingual/BilingualForms.h"
#include "ui/common/SubtitleFileDialog.h"
#include "ui/shell/FileCommandsUi.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace {

using testsupport::ScriptedMsgBox;
using testsupport::Settle;
using testsupport::WhenModal;
using testsupport::WhenShown;

QString Line(int Second)
{
    return MsToTimeStr(Second * 1000) + kTimeLineArrow + MsToTimeStr(Second * 1000 + 900);
}

class BilingualUiTest : public ::testing::Test {
protected:
    QTemporaryDir config;
    RegistryFolderScope store{config.path()};
};

TEST_F(BilingualUiTest, ClosingTheMixedLinePromptByItsFrameAnswersNo)
{
    auto w = testsupport::StartMainForm({QStringLiteral("lumetra")});
    Editor& ed = w->editor();
    ASSERT_TRUE(ed.Doc.SetEntries({U("你好世界 Hello world"), U("再见 Bye")}, {Line(1), Line(2)}, {kDialoguePrefix, kDialoguePrefix}));
    Settle();
    ScriptedMsgBox boxes({IDYES, IDOK});
    QString proposal, question;
    WhenModal([&](QWidget* First) {
        EXPECT_EQ(First->windowTitle(), U("混合字幕拆分"));
        proposal = First->findChild<QPlainTextEdit*>(QStringLiteral("MixSubRichEdit"))->toPlainText();
        question = First->findChild<QLabel*>(QStringLiteral("Panel1"))->text();
        EXPECT_EQ(First->findChild<QPushButton*>(QStringLiteral("OKButton"))->text(), U("以后全部选是(&A)"));
        // The second entry's prompt is answered yes.
        WhenModal([](QWidget* Second) { Second->findChild<QPushButton*>(QStringLiteral("YesButton"))->click(); });
        First->close();
    });
    w->findChild<QAction*>(QStringLiteral("Action_SearchMix"))->trigger();
    Settle();
    EXPECT_EQ(proposal, U("你好世界\nHello world"));
    EXPECT_EQ(question, U("要将本条字幕按以下方式拆分为单条双语字幕吗?（也可在以下编辑框自行拆分）"));
    EXPECT_EQ(ed.Doc.Items(), QStringList({U("你好世界 Hello world"), U("再见\\NBye")}));
}

TEST_F(BilingualUiTest, MenuItemsRunTheBilingualCommands)
{
    auto w = testsupport::StartMainForm({QStringLiteral("lumetra")});
    Editor& ed = w->editor();
    ASSERT_TRUE(ed.Doc.SetEntries({U("English\\N中文"), U("More\\N更多")}, {Line(1), Line(2)}, {kDialoguePrefix, kDialoguePrefix}));
    Settle();
    QAction* cnUp = w->findChild<QAction*>(QStringLiteral("Action_SetCnUp"));
    ASSERT_NE(cnUp, nullptr);
    EXPECT_TRUE(cnUp->isEnabled());
    cnUp->trigger();
    Settle();
    EXPECT_EQ(ed.Doc.Items(), QStringList({U("中文\\NEnglish"), U("更多\\NMore")}));
    EXPECT_EQ(ed.Undo.UndoHint(false), U("撤销 双语字幕中文字幕在上"));

    {
        ScriptedMsgBox boxes({IDOK});
        w->findChild<QAction*>(QStringLiteral("Action_SepDblLang"))->trigger();
        Settle();
        EXPECT_EQ(ed.Doc.Count(), 4);
    }

    // The 3D sub-menu as it opens: a flat document offers to make one.
    ed.Doc.SubTitleFileProperties.Subtitles = SubtitleKind::Srt; // 384 x 288
    QMenu* menu = w->findChild<QMenu*>(QStringLiteral("M3DSub"));
    ASSERT_NE(menu, nullptr);
    Q_EMIT menu->aboutToShow();
    EXPECT_EQ(w->findChild<QAction*>(QStringLiteral("Action_3DSub"))->text(), U("生成3D字幕..."));
    ASSERT_TRUE(ed.Doc.SetEntries({U("{\\fscx50\\pos(96,250)}Hi"), U("{\\fscx50\\pos(288,250)}Hi")}, {Line(1), Line(1)},
                                  {kDialoguePrefix, kDialoguePrefix}));
    Q_EMIT menu->aboutToShow();
    EXPECT_EQ(w->findChild<QAction*>(QStringLiteral("Action_3DSub"))->text(), U("编辑3D字幕..."));
}

// The merge runs from the menu: the other file from the open dialog, the
// options dialog as it starts, then the calibration asks about the entry
// that stayed unmatched.
TEST_F(BilingualUiTest, TheMergeDialogAndTheCalibrationPromptFromTheMenu)
{
    QTemporaryDir files;
    const QString english = files.filePath(QStringLiteral("english.srt"));
    QByteArray srt;
    const char* const lines[] = {"One", "Two", "Three", "Four", "Five", "Extra"};
    const int starts[] = {1200, 3100, 6100, 8200, 11100, 13600};
    for (int i = 0; i < 6; ++i)
        srt += QByteArray::number(i + 1) + "\r\n" + MsToTimeStr(starts[i]).toLatin1() + " --> " +
               MsToTimeStr(starts[i] + 900).toLatin1() + "\r\n" + lines[i] + "\r\n\r\n";
    ASSERT_TRUE(testsupport::WriteBytes(english, srt));

    auto w = testsupport::StartMainForm({QStringLiteral("lumetra")});
    Editor& ed = w->editor();
    QStringList texts, times;
    for (int i = 0; i < 6; ++i) {
        texts << U("中文") + QString::number(i + 1);
        times << MsToTimeStr(starts[i] / 1000 * 1000) + kTimeLineArrow + MsToTimeStr(starts[i] / 1000 * 1000 + 1000);
    }
    ASSERT_TRUE(ed.Doc.SetEntries(texts, times, QStringList(6, kDialoguePrefix)));
    Settle();

    auto* ui = w->findChild<FileCommandsUi*>(QStringLiteral("FileCommandsUi"));
    ASSERT_NE(ui, nullptr);
    ui->RunDialog = [&](QDialog& D) {
        auto& d = dynamic_cast<OpenFileDialog&>(D);
        EXPECT_EQ(d.windowTitle(), U("打开其它语言的字幕文件"));
        d.selectFile(english);
        d.FileSelectionChanged(english);
        return int(QDialog::Accepted);
    };
    ScriptedMsgBox boxes;
    QString promptText, promptTitle;
    WhenShown<TAutoBilingualForm>([&](TAutoBilingualForm* form) {
        EXPECT_EQ(form->windowTitle(), U("自动合成双语字幕"));
        EXPECT_EQ(form->DiffTimeEdit->text(), QStringLiteral("500"));
        EXPECT_TRUE(form->OneLineRadioButton->isChecked());
        EXPECT_TRUE(form->MoreRadioButton->isChecked());
        EXPECT_TRUE(form->CheckDLCheckBox->isChecked());
        WhenShown<TManMageForm>([&](TManMageForm* ask) {
            promptTitle = ask->windowTitle();
            promptText = ask->TexTEdit->text();
            // The suggestion is the next entry, and its button has the focus.
            EXPECT_TRUE(ask->NextButton->hasFocus() || ask->NextButton->isDefault());
            EXPECT_TRUE(ask->CnRadioButton->isChecked());
            ask->NextButton->click();
        });
        form->OKButton->click();
    });
    w->findChild<QAction*>(QStringLiteral("Action_AutoBilingual"))->trigger();
    Settle();
    EXPECT_EQ(promptTitle, U("校准未匹配双语字幕"));
    EXPECT_EQ(promptText, U("中文6"));
    ASSERT_EQ(ed.Doc.Count(), 6);
    EXPECT_EQ(ed.Doc.Items().first(), U("中文1\\NOne"));
    EXPECT_EQ(ed.Doc.Items().last(), U("中文6\\NExtra"));
    EXPECT_EQ(ed.Doc.TimeList().last(), MsToTimeStr(13000) + kTimeLineArrow + MsToTimeStr(14000));
    ASSERT_FALSE(boxes.shown().empty());
    EXPECT_EQ(boxes.shown().back().text, U("有 1 条可匹配的单条双语字幕得到处理!"));
    EXPECT_EQ(ed.Undo.UndoHint(false), U("撤销 自动合成双语字幕"));
}

} // namespace
