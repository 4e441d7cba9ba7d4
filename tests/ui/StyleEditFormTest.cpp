// The style editor window offscreen: it shows the current entry's style at
// the script resolution; a new font size applied by OK is one titled step;
// opened from the main window on a script file it keeps the text pane
// read-only; its number fields drop other keys; the font dialog, the part
// the style applies to, the naming and Esc.
#include "ui/script/StyleEditForm.h"
#include "ui/shell/MainForm.h"

#include "common/ScriptedHost.h"
#include "common/TestSupport.h"
#include "core/FileProperties.h"
#include "core/MsgBox.h"
#include "core/TimeCode.h"
#include "platform/Registry.h"
#include "shell/ColorPick.h"
#include "shell/Editor.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTextEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Drives the style editor window against an Editor whose script is set in memory or opened through
// the main window. The tests change a control, leave by Apply, OK or Esc, and read the result back
// from the script head and the undo stack. The list below is the shared starting head, with
// Default at index 0 and Sign at index 1; the entries' dialogue prefixes refer to these styles by
// name. Stored settings are pointed at a temporary folder before an Editor is built.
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
    // The fourth field names the style. Both entries use Sign, so the form has to open on it and
    // not on the first style of the head.
    const QString prefix = "Dialogue: 0,0:00:00.00,0:00:00.00,Sign,,0000,0000,0000,";
    ASSERT_TRUE(ed.Doc.SetEntries({"One", "Two"}, {t, t}, QStringList(2, prefix)));
    ed.Doc.Selection.SetItemIndex(1);

    auto* form = new TStyleEditForm(ed);
    form->show();
    EXPECT_EQ(form->NameListComboBox->currentText(), "Sign");
    EXPECT_EQ(form->FontsizeComboBox->currentText(), "18");
    // The product is 26.67 and the list shows 26, so the fraction is cut off, not rounded.
    EXPECT_EQ(form->FontsizeComboBox->itemText(0), "26");  // 8 x 1280 / 384
    EXPECT_TRUE(form->findChild<QGroupBox*>("SideGroupBox")->title().endsWith("1280x720)"));
    EXPECT_FALSE(form->AppllyButton->isEnabled());
    form->FontsizeComboBox->setCurrentText("33");
    EXPECT_TRUE(form->AppllyButton->isEnabled());
    form->OkButton->click();
    EXPECT_TRUE(ed.Doc.ScriptHeadList().join('\n').contains("Style: Sign,Arial,33,"));
    EXPECT_EQ(ed.Undo.UndoStackList.size(), 1);
    EXPECT_EQ(ed.Undo.LastUndoTitle, QString::fromUtf8("编辑样式：Sign"));
    // OK only schedules the form's deletion, and no events run in this test, so the form is still
    // alive here and is deleted directly.
    delete form;
}

TEST(StyleEditForm, ColourPickerFieldsAndCancel)
{
    TfrmGetColor picker;
    // Red is the low byte: 0x0000FF shows red 255, and FF0000 in the hex field, which keeps the
    // same order, gives blue 255.
    picker.ShowColorInfo(0x0000FF);
    picker.SColor = 0x0000FF;
    EXPECT_EQ(picker.HexMaskEdit->text(), "0000FF");
    EXPECT_EQ(picker.RedEdit->text(), "255");
    EXPECT_EQ(picker.GreenEdit->text(), "0");
    picker.HexMaskEdit->setText("FF0000");
    // setText does not emit editingFinished, so the test sends it as if the user had left the
    // field.
    Q_EMIT picker.HexMaskEdit->editingFinished();
    EXPECT_EQ(picker.RetColor, 0xFF0000);
    EXPECT_EQ(picker.BuleEdit->text(), "255");
    picker.reject();
    EXPECT_EQ(picker.RetColor, 0x0000FF);
}

// Runs several rounds of events because handling one can post another. Deferred deletes need their
// own call: processEvents does not deliver them outside a running event loop, and a closed form
// would still be alive when its QPointer is checked.
void Settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(StyleEditForm, OpenedOnAScriptFileTheFontSizeIsTypedAndApplied)
{
    QTemporaryDir config, files;
    RegistryFolderScope store{config.path()};
    const QString file = files.filePath("entry_panes.ass");
    ASSERT_TRUE(QFile::copy(testsupport::FixturePath("entry_panes.ass"), file));
    TMainForm w;
    w.show();
    Settle();
    w.FormShow({QStringLiteral("lumetra"), file});
    Settle();
    Editor& ed = w.editor();
    ASSERT_EQ(ed.Doc.Count(), 4);
    ed.Doc.Selection.SetItemIndex(1);  // a "Sign" entry
    ed.Actions.Execute(QStringLiteral("Action_ScriptCmd"));
    Settle();
    QPointer<TStyleEditForm> form = w.findChild<TStyleEditForm*>();
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisible());
    EXPECT_NE(ed.DoNotClose, 0u);
    auto* pane = w.findChild<QTextEdit*>("SubTitleRichEdit");
    EXPECT_TRUE(pane->isReadOnly());
    // With all the text selected, an erase command that got through would empty the pane, so
    // unchanged text shows that commands are held off as well as typing.
    pane->selectAll();
    const QString shown = pane->toPlainText();
    EXPECT_FALSE(shown.isEmpty());
    ed.Actions.Execute(QStringLiteral("Action_EditErase"), true);
    EXPECT_EQ(pane->toPlainText(), shown);
    EXPECT_EQ(form->NameListComboBox->currentText(), "Sign");

    // Keys other than digits and "." never reach the size.
    QLineEdit* size = form->FontsizeComboBox->lineEdit();
    // The first digit replaces the selected size, then x and the minus drop out, leaving 24.
    size->selectAll();
    QTest::keyClicks(size, "2x4-");
    EXPECT_EQ(form->FontsizeComboBox->currentText(), "24");
    EXPECT_TRUE(form->AppllyButton->isEnabled());
    QTest::mouseClick(form->OkButton, Qt::LeftButton);
    Settle();
    EXPECT_FALSE(form);
    // Comparing the whole line also catches a change to any field other than the size.
    EXPECT_TRUE(ed.Doc.ScriptHeadList().contains(
        "Style: Sign,Arial,24,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,2,8,10,10,10,1"));
    EXPECT_EQ(ed.Undo.LastUndoTitle, QString::fromUtf8("编辑样式：Sign"));
    EXPECT_FALSE(w.findChild<QTextEdit*>("SubTitleRichEdit")->isReadOnly());
    EXPECT_EQ(ed.DoNotClose, 0u);
    // The window closes without asking about the change.
    ed.Doc.ModifySaved = true;
}

class StyleEditFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ed.SetHost(&host);
        TFileProperties p;
        p.Subtitles = 3;
        ed.Doc.SubTitleFileProperties = GetFileProperties(TFilePropertieName::Subtitles, p);
        ed.Doc.SetScriptHeadList(kHead);
        const QString t = MsToTimeStr(0) + kTimeLineArrow + MsToTimeStr(900);
        const QString prefix = "Dialogue: 0,0:00:00.00,0:00:00.00,Default,,0000,0000,0000,";
        // The \rSign override switches style inside the entry, so it has two parts: the Chinese
        // text in Default and the English text in Sign. The part radio group test depends on this.
        ASSERT_TRUE(ed.Doc.SetEntries({QString::fromUtf8("中文\\N{\\rSign}English"), "Two"}, {t, t},
                                      QStringList(2, prefix)));
        ed.Doc.Selection.SetItemIndex(0);
        form = new TStyleEditForm(ed);
        form->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The form works on ed, so it must go before the members do. After Esc the pointer is
        // already null, and deleting null does nothing.
        delete form.data();
    }

    // Order matters: store needs config's path and ed needs tmp's, and destruction runs in
    // reverse, so the folders outlive both.
    QTemporaryDir tmp, config;
    RegistryFolderScope store{config.path()};
    testsupport::ScriptedHost host;
    Editor ed{tmp.path()};
    QPointer<TStyleEditForm> form;
};

TEST_F(StyleEditFormTest, NumberFieldsDropEveryOtherCharacter)
{
    for (QLineEdit* e : {form->OutlineWidthEdit, form->ShadowEdit, form->SpacingEdit, form->ScaleXEdit,
                         form->ScaleYEdit, form->MarginLEdit, form->MarginREdit, form->MarginVEdit}) {
        e->clear();
        // Only 1, 5, the point and 2 get through, which gives 15.2. Backspace still works and may
        // leave a trailing point.
        QTest::keyClicks(e, "1a,5.-2 e");
        EXPECT_EQ(e->text(), "15.2") << e->objectName().toStdString();
        QTest::keyClick(e, Qt::Key_Backspace);
        EXPECT_EQ(e->text(), "15.");
    }
    // A lone 0 does not stay in this field: it becomes 100 as it is typed, without leaving the
    // field.
    form->ScaleXEdit->clear();
    QTest::keyClicks(form->ScaleXEdit, "0");
    EXPECT_EQ(form->ScaleXEdit->text(), "100");
}

TEST_F(StyleEditFormTest, DoubleClickOnTheFontGroupOpensTheFontDialog)
{
    StyleFontChoice given;
    // Stands in for the modal dialog, which would wait for a user. It gets the current font by
    // reference, and its changes are taken over when it returns true.
    form->RunFontDialog = [&](QWidget*, StyleFontChoice& F) {
        given = F;
        F.Name = "Noto Sans";
        F.Size = 50;
        F.Italic = true;
        return true;
    };
    // The dialog is handed a whole number, so 20.4 arrives as 20.
    form->FontsizeComboBox->setCurrentText("20.4");
    QTest::mouseDClick(form->FonTGroupBox, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(given.Name, "Arial");
    EXPECT_EQ(given.Size, 20);
    EXPECT_EQ(form->FontsizeComboBox->currentText(), "50");
    EXPECT_EQ(form->FontNameComboBox->currentText(), "Noto Sans");
    EXPECT_TRUE(form->ItalicCheckBox->isChecked());
    EXPECT_TRUE(form->AppllyButton->isEnabled());
    form->RunFontDialog = [](QWidget*, StyleFontChoice&) { return false; };
    // Apply clears the pending state first, so a button still disabled after the cancelled dialog
    // proves that no field changed.
    form->AppllyButton->click();
    QTest::mouseDClick(form->FonTGroupBox, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(form->AppllyButton->isEnabled());  // cancelled: nothing changes
}

TEST_F(StyleEditFormTest, ThePartRadioGroupIgnoresClicksWhileTheProgramSetsIt)
{
    EXPECT_EQ(form->NameListComboBox->currentText(), "Default");
    EXPECT_EQ(form->StyleChangedIndex(), 0);
    EXPECT_EQ(form->StyleChangedRadioGroup->title(), QString::fromUtf8(" 样式名应用于 "));
    // A nonzero tag marks a change made by the program, and the click is then ignored.
    form->StyleChangedRadioTag = 1;
    form->StyleChangedRadioButtons->button(1)->click();
    form->StyleChangedRadioTag = 0;
    EXPECT_EQ(form->StyleChangedIndex(), 0);
    EXPECT_EQ(form->NameListComboBox->currentText(), "Default");
    // With the tag back at 0 the same click counts, and the style list follows to Sign, the style
    // of the second part.
    form->StyleChangedRadioButtons->button(1)->click();
    EXPECT_EQ(form->StyleChangedIndex(), 1);
    EXPECT_EQ(form->NameListComboBox->currentText(), "Sign");
    EXPECT_TRUE(form->StyleChangedRadioButtons->button(1)->isChecked());
    // A tag left nonzero would make the form ignore the user's later clicks.
    EXPECT_EQ(form->StyleChangedRadioTag, 0);
}

TEST_F(StyleEditFormTest, NamingLosesCommasAndARefusedNameKeepsTheEditOpen)
{
    // Watching from the start shows that neither the refused nor the accepted name emits this
    // signal: the one recorded comes from the choice at the end.
    QSignalSpy selected(form.data(), &TStyleEditForm::NameListComboBoxSelected);
    form->AddButton->click();
    EXPECT_TRUE(form->StyleNameEdit->isVisible());
    EXPECT_FALSE(form->FonTGroupBox->isEnabled());
    EXPECT_EQ(form->FontStylesGroupBox->title(), QString::fromUtf8(" 创建新样式 "));
    EXPECT_EQ(form->AddButton->text(), QString::fromUtf8("确定"));
    QTest::keyClicks(form->StyleNameEdit, "Sign");
    {
        // Sign already exists, so the name is refused with one message, which the scripted box
        // answers with OK.
        testsupport::ScriptedMsgBox box({IDOK});
        form->AddButton->click();
        ASSERT_EQ(box.shown().size(), 1u);
    }
    EXPECT_TRUE(form->StyleNameEdit->isVisible());
    form->StyleNameEdit->clear();
    // A comma separates the fields of a style line, so it cannot be part of a name: this one
    // becomes TitleBig.
    QTest::keyClicks(form->StyleNameEdit, "Title,Big");
    QTest::keyClick(form->StyleNameEdit, Qt::Key_Return);  // Enter confirms the name
    EXPECT_FALSE(form->StyleNameEdit->isVisible());
    EXPECT_TRUE(form->FonTGroupBox->isEnabled());
    EXPECT_EQ(form->FontStylesGroupBox->title(), QString::fromUtf8(" 风格样式[Styles] "));
    EXPECT_EQ(form->NameListComboBox->itemText(0), "TitleBig");
    EXPECT_EQ(form->NameListComboBox->currentText(), "TitleBig");
    EXPECT_EQ(ed.Undo.LastUndoTitle, QString::fromUtf8("创建新样式：TitleBig"));
    // The new style took index 0, which moves Sign from 1 to 2. setCurrentIndex does not emit
    // activated, so the user's choice is signalled by hand.
    form->NameListComboBox->setCurrentIndex(2);
    Q_EMIT form->NameListComboBox->activated(2);
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0][1].toString(), "Sign");
}

TEST_F(StyleEditFormTest, EscCancelsTheEditsOfThePassAndEndsTheEditor)
{
    form->FontsizeComboBox->setCurrentText("61");
    // Switching to another style writes the pending size 61 into the head, as the check below
    // confirms. Esc therefore has to take back a change already in the document, and its undo step
    // too.
    form->NameListComboBox->setCurrentIndex(1);
    Q_EMIT form->NameListComboBox->activated(1);
    EXPECT_NE(ed.Doc.ScriptHeadList(), kHead);
    QTest::keyClick(form.data(), Qt::Key_Escape);
    Settle();
    EXPECT_FALSE(form);
    EXPECT_EQ(ed.Doc.ScriptHeadList(), kHead);
    EXPECT_TRUE(ed.Undo.UndoStackList.isEmpty());
}

TEST(StyleEditForm, SsaShowsTheShadowColourAsBorderAndShadow)
{
    QTemporaryDir tmp, config;
    RegistryFolderScope store{config.path()};
    testsupport::ScriptedHost host;
    Editor ed(tmp.path());
    ed.SetHost(&host);
    TFileProperties p;
    p.Subtitles = 2;
    ed.Doc.SubTitleFileProperties = GetFileProperties(TFilePropertieName::Subtitles, p);
    // This head has TertiaryColour and AlphaLevel but no OutlineColour or ScaleX, and the form's
    // hidden and disabled controls follow from that. Colours are decimal here: 16777215 is
    // 0xFFFFFF.
    ed.Doc.SetScriptHeadList({"[Script Info]", "ScriptType: v4.00", "", "[V4 Styles]",
                              "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, TertiaryColour, "
                              "BackColour, Bold, Italic, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, "
                              "MarginV, AlphaLevel, Encoding",
                              "Style: Default,Arial,20,16777215,255,0,0,0,0,1,2,2,2,10,10,10,0,1"});
    const QString t = MsToTimeStr(0) + kTimeLineArrow + MsToTimeStr(900);
    ASSERT_TRUE(ed.Doc.SetEntries({"One"}, {t}, {"Dialogue: Marked=0,0:00:00.00,0:00:00.00,Default,,0000,0000,0000,"}));
    ed.Doc.Selection.SetItemIndex(0);
    TStyleEditForm form(ed);
    form.show();
    EXPECT_EQ(form.BackColourLabel->text(), QString::fromUtf8("边框及阴影颜色: "));
    EXPECT_FALSE(form.OutlineColorLabel->isVisible());
    EXPECT_FALSE(form.OutlineColorPanel->isVisible());
    EXPECT_TRUE(form.AlphaLevel->isEnabled());
    EXPECT_FALSE(form.ScaleXEdit->isEnabled());
    form.CancelButton->click();
}

}  // namespace
