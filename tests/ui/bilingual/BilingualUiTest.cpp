// The bilingual commands in the window as the program builds it: the menu
// items run their commands, the 3D sub-menu follows the document, and the
// mixed-line prompt shows its proposal and, closed by its frame or Esc,
// keeps the search's previous answer (cancel at the first).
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
#include "ui/script/MixConfirmForm.h"
#include "ui/shell/FileCommandsUi.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace {

using testsupport::ScriptedMsgBox;
using testsupport::Settle;
using testsupport::WhenModal;
using testsupport::WhenShown;

// Builds the time line of an entry that starts at Second and lasts 900 ms, so Line(1) runs from
// 1000 to 1900 ms and entries on consecutive seconds do not overlap.
QString Line(int Second)
{
    return MsToTimeStr(Second * 1000) + kTimeLineArrow + MsToTimeStr(Second * 1000 + 900);
}

class BilingualUiTest : public ::testing::Test {
protected:
    // The folder has to be declared before the store, whose initializer takes its path.
    // Destruction runs in reverse, so the store's scope ends before the folder is removed.
    QTemporaryDir config;
    RegistryFolderScope store{config.path()};
};

// A prompt closed by its frame or by Esc leaves the answer given before it
// in the same search, cancel at the first.
TEST_F(BilingualUiTest, ClosingTheMixedLinePromptKeepsThePreviousAnswer)
{
    enum How { Frame, Esc, Yes, No };
    // One answer per expected prompt, and the document texts expected afterwards. In the first two
    // cases both entries are mixed, yet one answer is listed, because cancelling at the first
    // prompt ends the search. In the third, the frame repeats the Yes, so "再见 Bye" is split as
    // well.
    const struct {
        const char* name;
        QList<How> answers;
        QStringList items;
    } cases[] = {
        {"first closed by its frame", {Frame}, {U("你好世界 Hello world"), U("再见 Bye")}},
        {"first closed by Esc", {Esc}, {U("你好世界 Hello world"), U("再见 Bye")}},
        {"yes, then the frame", {Yes, Frame}, {U("你好世界\\NHello world"), U("再见\\NBye")}},
        {"no, then Esc", {No, Esc}, {U("你好世界 Hello world"), U("再见 Bye")}},
    };
    auto w = testsupport::StartMainForm({QStringLiteral("lumetra")});
    Editor& ed = w->editor();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ed.Doc.SetEntries({U("你好世界 Hello world"), U("再见 Bye")}, {Line(1), Line(2)},
                                      {kDialoguePrefix, kDialoguePrefix}));
        Settle();
        ScriptedMsgBox boxes({IDYES, IDOK});
        QStringList proposals;
        QString question;
        // Each prompt as it comes up, answered in turn.
        QPointer<QWidget> answered;
        QTimer prompts;
        // The answers are given from a timer because prompts come up while the command is still
        // running. The timer is declared after the locals its handler captures by reference, so it
        // is destroyed before them.
        QObject::connect(&prompts, &QTimer::timeout, [&] {
            auto* prompt = qobject_cast<TMixConfirmForm*>(QApplication::activeModalWidget());
            // The timer may fire again before an answered prompt has gone, so that same widget is
            // passed over. The guarded pointer turns null when the prompt is destroyed, so a later
            // one at the same address still counts as new.
            if (!prompt || !prompt->isVisible() || prompt == answered)
                return;
            answered = prompt;
            EXPECT_EQ(prompt->windowTitle(), U("混合字幕拆分"));
            proposals << prompt->MixSubRichEdit->toPlainText();
            question = prompt->findChild<QLabel*>(QStringLiteral("Panel1"))->text();
            EXPECT_EQ(prompt->findChild<QPushButton*>(QStringLiteral("OKButton"))->text(), U("以后全部选是(&A)"));
            // The proposal has just been appended, so size - 1 is the index of this prompt: with
            // {Yes, Frame} the first reads index 0, Yes, and the second index 1, Frame. A prompt
            // beyond the list falls back to Frame, which closes it and lets the count below fail
            // instead of leaving it waiting.
            switch (const How how = c.answers.value(proposals.size() - 1, Frame)) {
            case Frame:
                prompt->close();
                break;
            case Esc:
                // The key goes to the widget with the focus, as from the keyboard, so it has to
                // work from inside a child too. The prompt itself takes it when nothing has the
                // focus.
                QTest::keyClick(prompt->focusWidget() ? prompt->focusWidget() : prompt, Qt::Key_Escape);
                break;
            case Yes:
            case No:
                prompt->findChild<QPushButton*>(how == Yes ? QStringLiteral("YesButton") : QStringLiteral("NoButton"))
                    ->click();
                break;
            }
        });
        // Has to run before the command is triggered, or a prompt that holds up the command would
        // find nobody to answer it.
        prompts.start(10);
        w->findChild<QAction*>(QStringLiteral("Action_SearchMix"))->trigger();
        Settle();
        // Catches a search that goes on after a cancel as well as one that stops asking too early.
        EXPECT_EQ(proposals.size(), c.answers.size());
        ASSERT_FALSE(proposals.isEmpty());
        // The edit box shows a real line break where the document stores the two characters \N,
        // hence the different escapes here and in the case table.
        EXPECT_EQ(proposals.first(), U("你好世界\nHello world"));
        EXPECT_EQ(question, U("要将本条字幕按以下方式拆分为单条双语字幕吗?（也可在以下编辑框自行拆分）"));
        EXPECT_EQ(ed.Doc.Items(), c.items);
        // A prompt left open would be taken for the first one of the next case.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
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
    // Both entries change places although none was selected here, and the undo hint below names
    // the whole change as one command.
    EXPECT_EQ(ed.Doc.Items(), QStringList({U("中文\\NEnglish"), U("更多\\NMore")}));
    EXPECT_EQ(ed.Undo.UndoHint(false), U("撤销 双语字幕中文字幕在上"));

    {
        ScriptedMsgBox boxes({IDOK});
        w->findChild<QAction*>(QStringLiteral("Action_SepDblLang"))->trigger();
        Settle();
        // Two entries of two languages each become four entries of one language.
        EXPECT_EQ(ed.Doc.Count(), 4);
    }

    // The 3D sub-menu as it opens: a flat document offers to make one.
    ed.Doc.SubTitleFileProperties.Subtitles = SubtitleKind::Srt; // 384 x 288
    QMenu* menu = w->findChild<QMenu*>(QStringLiteral("M3DSub"));
    ASSERT_NE(menu, nullptr);
    // The signal is sent by hand so that the item texts are refreshed without a popup opening and
    // taking the input.
    Q_EMIT menu->aboutToShow();
    EXPECT_EQ(w->findChild<QAction*>(QStringLiteral("Action_3DSub"))->text(), U("生成3D字幕..."));
    // Two copies of one text at the same time, at half width, centred at 96 and 288: a quarter and
    // three quarters of the 384 wide picture, one in each half. That is what makes the document
    // count as 3D.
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
    // The document's entries start on the whole second below these times, so the first five differ
    // by 100 or 200 ms, within the 500 ms the options dialog offers. The last differs by 600 ms
    // (13600 against 13000) and stays unmatched for the calibration.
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
        // The integer division drops the milliseconds: 13600 / 1000 * 1000 gives 13000.
        times << MsToTimeStr(starts[i] / 1000 * 1000) + kTimeLineArrow + MsToTimeStr(starts[i] / 1000 * 1000 + 1000);
    }
    ASSERT_TRUE(ed.Doc.SetEntries(texts, times, QStringList(6, kDialoguePrefix)));
    Settle();

    auto* ui = w->findChild<FileCommandsUi*>(QStringLiteral("FileCommandsUi"));
    ASSERT_NE(ui, nullptr);
    // Stands in for running the open dialog: it picks the file and reports acceptance. The
    // reference cast throws if another kind of dialog arrives here.
    ui->RunDialog = [&](QDialog& D) {
        auto& d = dynamic_cast<OpenFileDialog&>(D);
        EXPECT_EQ(d.windowTitle(), U("打开其它语言的字幕文件"));
        d.selectFile(english);
        // Called directly so that the dialog takes in the choice without a user's click in its
        // list.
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
        // Set up before OK is clicked, since the merge started by that click brings up the
        // calibration prompt.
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
    // Checked out here, so that a prompt that never came up fails the test through its empty
    // title.
    EXPECT_EQ(promptTitle, U("校准未匹配双语字幕"));
    EXPECT_EQ(promptText, U("中文6"));
    // Still six: "Extra" joined the sixth entry instead of becoming a seventh. The assertion also
    // guards first() and last() below.
    ASSERT_EQ(ed.Doc.Count(), 6);
    EXPECT_EQ(ed.Doc.Items().first(), U("中文1\\NOne"));
    EXPECT_EQ(ed.Doc.Items().last(), U("中文6\\NExtra"));
    // The joined entry keeps the open document's time, 13000 to 14000, and not the 13600 to 14500
    // of the other file.
    EXPECT_EQ(ed.Doc.TimeList().last(), MsToTimeStr(13000) + kTimeLineArrow + MsToTimeStr(14000));
    ASSERT_FALSE(boxes.shown().empty());
    // The 1 is the entry settled in the calibration; the five matched by time are not in this
    // number.
    EXPECT_EQ(boxes.shown().back().text, U("有 1 条可匹配的单条双语字幕得到处理!"));
    EXPECT_EQ(ed.Undo.UndoHint(false), U("撤销 自动合成双语字幕"));
}

} // namespace
