// The dialogs of the shell tools on the offscreen screen: the LRC ID-tag
// dialog (OK only after a change), the mirror choice, the About box and
// the texts it keeps in traditional mode, and the commands the main window
// binds.
#include "ui/file/LrcIDtagsForm.h"
#include "ui/shell/AboutBox.h"
#include "ui/shell/MainForm.h"
#include "ui/shell/Program.h"
#include "ui/shell/SelProxyForm.h"
#include "ui/shell/ShellTools.h"

#include "common/TestSupport.h"
#include "common/TestText.h"
#include "common/WidgetSupport.h"
#include "core/MsgBox.h"
#include "shell/AboutInfo.h"
#include "editor/Editor.h"
#include "shell/UpdateCheck.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using testsupport::Settle;

// The first form takes one tag and one custom line, gets another tag and another line typed in,
// and is read back after OK, so untouched values must survive beside the edited ones. The second
// form is edited and then cancelled, so an edit alone must not set Changed.
TEST(LrcIDtagsForm, OkOnlyAfterAChangeAndTheFieldsComeBack)
{
    LrcIDtagsFields in;
    in.Values[0] = U("Singer");
    in.SelfIDtags = {U("[own:x]")};
    TLrcIDtagsForm form;
    form.SetFields(in);
    form.show();
    Settle();
    EXPECT_EQ(form.windowTitle(), U("LRC 标识标签"));
    EXPECT_EQ(form.arEdit->text(), U("Singer"));
    EXPECT_FALSE(form.OKButton->isEnabled());
    form.genreEdit->setText(U("Pop"));
    EXPECT_TRUE(form.OKButton->isEnabled());
    // appendPlainText starts a new paragraph, so the box holds two lines and Fields() has to
    // return one list entry for each.
    form.SelfIDtagsRichEdit->appendPlainText(U("[more:y]"));
    form.OKButton->click();
    EXPECT_TRUE(form.Changed);
    const LrcIDtagsFields out = form.Fields();
    // Values is read by position: slot 0 belongs to arEdit and slot 6 to genreEdit, so reordering
    // the slots breaks these checks.
    EXPECT_EQ(out.Values[0], U("Singer"));
    EXPECT_EQ(out.Values[6], U("Pop"));
    EXPECT_EQ(out.SelfIDtags, (QStringList{U("[own:x]"), U("[more:y]")}));

    TLrcIDtagsForm cancelled;
    cancelled.show();
    cancelled.tiEdit->setText(U("T"));
    cancelled.CancelButton->click();
    EXPECT_FALSE(cancelled.Changed);
}

TEST(SelProxyForm, TheChoiceGoesInAndComesBack)
{
    SelProxyChoice in;
    in.Mirrors = {U("https://m1.example/"), U("https://m2.example/")};
    in.ProxyURLIndex = 1;
    in.ProxyURL = in.Mirrors[1];
    TSelProxyForm form;
    form.SetChoice(in);
    EXPECT_TRUE(form.ProxyComboBox->isEnabled());
    // Unticking only disables the list. The choice made in it survives, so index 1 and the second
    // mirror still come back with UseProxy false.
    form.ProxyCheckBox->setChecked(false);
    EXPECT_FALSE(form.ProxyComboBox->isEnabled());
    SelProxyChoice out;
    form.GetChoice(out);
    EXPECT_FALSE(out.UseProxy);
    EXPECT_EQ(out.ProxyURLIndex, 1);
    EXPECT_EQ(out.ProxyURL, U("https://m2.example/"));
    // A typed prefix is no entry of the list.
    form.ProxyComboBox->setEditText(U("https://typed.example/"));
    // The same out is filled again, so GetChoice has to overwrite the earlier index 1 with -1.
    form.GetChoice(out);
    EXPECT_EQ(out.ProxyURLIndex, -1);
    EXPECT_EQ(out.ProxyURL, U("https://typed.example/"));
}

TEST(AboutBox, FixedTextsStayInTraditionalMode)
{
    // The converter marks each text that passes through it with "T:", so a label without the mark
    // shows that its text bypassed the conversion.
    SetInterfaceTextConverter([](const QString& Text, bool) { return U("T:") + Text; });
    {
        // The inner block destroys the form before the converter is removed.
        TAbouTForm form;
        form.Fill(MakeAboutTexts(MakeBuildInfo(9, 1, 2025, 612), PlayerVersion{}));
        form.show();
        Settle();
        EXPECT_EQ(form.size(), QSize(381, 338));
        EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_EQ(form.windowTitle(), U("关于"));
        EXPECT_EQ(form.Label4->text(), U("官方博客："));
        EXPECT_EQ(form.ProductLabel->text(), U("Lumetra 9.1"));
        EXPECT_EQ(form.VersionLabel->text(), U("Version 9.1.2025.612(64-bit)"));
        EXPECT_EQ(form.Label2->text(), U("T:编译日期："));
        EXPECT_EQ(form.OKButton->text(), U("T:确定(&O)"));
        EXPECT_EQ(form.MPCExtLabel->text(), U("T:没有安装 mpv 播放器。"));
        EXPECT_TRUE(form.MPCVerLabel->text().isEmpty());
    }
    // The converter is not tied to the form, so leaving it set would mark texts in later tests of
    // the same process.
    SetInterfaceTextConverter({});
}

TEST(AboutBox, TheGroupLineAndTheBlogShowOnlyWithAnAddress)
{
    TAbouTForm form;
    AboutTexts t = MakeAboutTexts(MakeBuildInfo(9, 1, 2025, 612), PlayerVersion{});
    t.BlogUrl = U("https://blog.example/");
    t.ChatGroup = U("用户交流群：见博客");
    form.Fill(t);
    // The form is never shown, so isVisible() would be false for its children in both halves;
    // isVisibleTo tells whether a label would appear along with the form.
    EXPECT_TRUE(form.Label3->isVisibleTo(&form));
    EXPECT_EQ(form.Label3->text(), t.ChatGroup);
    EXPECT_TRUE(form.Label4->isVisibleTo(&form));
    // Filling the same form a second time checks that Fill also hides lines an earlier call made
    // visible.
    form.Fill(MakeAboutTexts(MakeBuildInfo(9, 1, 2025, 612), PlayerVersion{}));
    EXPECT_FALSE(form.Label3->isVisibleTo(&form));
    EXPECT_FALSE(form.Label4->isVisibleTo(&form));
    EXPECT_FALSE(form.BlogUrlLabel->isVisibleTo(&form));
}

TEST(ShellTools, TheMainWindowBindsItsTools)
{
    const std::unique_ptr<TMainForm> formOwner = ComposeProgram(testsupport::TestWorld());
    TMainForm& form = *formOwner;
    Editor& ed = form.editor();
    ASSERT_NE(FormUpdateCheck(form), nullptr);
    EXPECT_EQ(FormUpdateCheck(form)->ChkVerRuning(), 0);
    for (const char* name : {"Action_About", "Action_CheckUpdate", "Action_LrcIDtags"})
        EXPECT_TRUE(ed.Actions.Find(QLatin1String(name))->Bound()) << name;
    // The kind is set straight in the document without opening a file, and Update then works out
    // Enabled from it: Srt disables the command, Lrc enables it.
    ed.Doc.SubTitleFileProperties.Subtitles = SubtitleKind::Srt;
    ed.Actions.Update(U("Action_LrcIDtags"));
    EXPECT_FALSE(ed.Actions.Find(U("Action_LrcIDtags"))->Enabled);
    ed.Doc.SubTitleFileProperties.Subtitles = SubtitleKind::Lrc;
    ed.Actions.Update(U("Action_LrcIDtags"));
    EXPECT_TRUE(ed.Actions.Find(U("Action_LrcIDtags"))->Enabled);
    EXPECT_FALSE(UpdateCheckWaiting(form));
}

} // namespace
