// The style editor window offscreen: it shows the current entry's style at
// the script resolution; a new font size applied by OK is one titled step.
#include "ui/script/StyleEditForm.h"

#include "common/ScriptedHost.h"
#include "common/TestSupport.h"
#include "core/FileProperties.h"
#include "core/TimeCode.h"
#include "platform/Registry.h"
#include "shell/ColorPick.h"
#include "shell/Editor.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QStringList kHead = {
    "[Script Info]", "ScriptType: v4.00+", "PlayResX: 1280", "PlayResY: 720", "",
    "[V4+ Styles]",
    "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, "
    "Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, "
    "Alignment, MarginL, MarginR, MarginV, Encoding",
    "Style: Default,Arial,20,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,2,2,10,10,10,1",
    "Style: Sign,Arial,18,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,2,8,10,10,10,1",
};

TEST(StyleEditForm, ChangingTheFontSizeAndOkIsOneStep)
{
    QTemporaryDir tmp, config;
    RegistryFolderScope store{config.path()};
    testsupport::ScriptedHost host;
    Editor ed(tmp.path());
    ed.SetHost(&host);
    TFileProperties p;
    p.Subtitles = 3;
    ed.Doc.SubTitleFileProperties = GetFileProperties(TFilePropertieName::Subtitles, p);
    ed.Doc.SetScriptHeadList(kHead);
    const QString t = MsToTimeStr(0) + kTimeLineArrow + MsToTimeStr(900);
    const QString prefix = "Dialogue: 0,0:00:00.00,0:00:00.00,Sign,,0000,0000,0000,";
    ASSERT_TRUE(ed.Doc.SetEntries({"One", "Two"}, {t, t}, QStringList(2, prefix)));
    ed.Doc.Selection.SetItemIndex(1);

    auto* form = new TStyleEditForm(ed);
    form->show();
    EXPECT_EQ(form->NameListComboBox->currentText(), "Sign");
    EXPECT_EQ(form->FontsizeComboBox->currentText(), "18");
    EXPECT_EQ(form->FontsizeComboBox->itemText(0), "26");  // 8 x 1280 / 384
    EXPECT_TRUE(form->findChild<QGroupBox*>("SideGroupBox")->title().endsWith("1280x720)"));
    EXPECT_FALSE(form->AppllyButton->isEnabled());
    form->FontsizeComboBox->setCurrentText("33");
    EXPECT_TRUE(form->AppllyButton->isEnabled());
    form->OkButton->click();
    EXPECT_TRUE(ed.Doc.ScriptHeadList().join('\n').contains("Style: Sign,Arial,33,"));
    EXPECT_EQ(ed.Undo.UndoStackList.size(), 1);
    EXPECT_EQ(ed.Undo.LastUndoTitle, QString::fromUtf8("编辑样式：Sign"));
    delete form;
}

TEST(StyleEditForm, ColourPickerFieldsAndCancel)
{
    TfrmGetColor picker;
    picker.ShowColorInfo(0x0000FF);
    picker.SColor = 0x0000FF;
    EXPECT_EQ(picker.HexMaskEdit->text(), "0000FF");
    EXPECT_EQ(picker.RedEdit->text(), "255");
    EXPECT_EQ(picker.GreenEdit->text(), "0");
    picker.HexMaskEdit->setText("FF0000");
    Q_EMIT picker.HexMaskEdit->editingFinished();
    EXPECT_EQ(picker.RetColor, 0xFF0000);
    EXPECT_EQ(picker.BuleEdit->text(), "255");
    picker.reject();
    EXPECT_EQ(picker.RetColor, 0x0000FF);
}

}  // namespace
