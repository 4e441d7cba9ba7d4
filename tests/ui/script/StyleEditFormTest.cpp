// The style editor window offscreen: it shows the current entry's style at
// the script resolution; a new font size applied by OK is one titled step;
// opened from the main window on a script file it keeps the text pane
// read-only; installed over a stand-in window it needs only what it reads
// of one; its number fields drop other keys; the font dialog, the part the
// style applies to, the naming and Esc.
#include "ui/script/ScriptHeadForms.h"
#include "ui/script/StyleEditForm.h"
#include "ui/common/ColorPicker.h"
#include "ui/common/DialogHost.h"
#include "ui/common/EntryPanes.h"
#include "ui/shell/MainForm.h"
#include "ui/shell/Program.h"

#include "common/FakePlayer.h"
#include "common/ScriptedHost.h"
#include "common/TestSupport.h"
#include "common/WidgetSupport.h"
#include "core/FileProperties.h"
#include "core/MsgBox.h"
#include "core/TimeCode.h"
#include "platform/Registry.h"
#include "commands/script/ColorPick.h"
#include "editor/Editor.h"
#include "shell/Composition.h"
#include "editor/PlayerControl.h"
#include "editor/VideoOverlay.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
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

#include <optional>

namespace {

// Runs the style editor against an editor loaded with this script head, changes fields as a user
// would, and compares the style line, the undo list and the preview state afterwards. The selected
// entry decides which style is shown, so the document and its selection are prepared before the
// form is built. Most changes wait in the form until they are applied; OK, Esc or a change of
// style then decides their fate. The form may be destroyed by a queued deletion after closing,
// hence the guarded pointers. Tests rely on the order here: index 7 is Default, index 8 is Sign.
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
    ComposedEditor ed(tmp.path());
    ed.SetHosts(testsupport::HostsOf(host));
    TFileProperties p;
    // The subtitle kind has to be set along with the head, since it decides which style fields the
    // editor offers; the SSA test below shows the other set.
    p.Subtitles = SubtitleKind::Ass;
    ed.Doc.SubTitleFileProperties = GetFileProperties(TFilePropertieName::Subtitles, p);
    ed.Doc.SetScriptHeadList(kHead);
    const QString t = MsToTimeStr(0) + kTimeLineArrow + MsToTimeStr(900);
    // The style name in the prefix ties the entry to Sign. The times stand at zero here because
    // they are passed separately in t.
    const QString prefix = "Dialogue: 0,0:00:00.00,0:00:00.00,Sign,,0000,0000,0000,";
    ASSERT_TRUE(ed.Doc.SetEntries({"One", "Two"}, {t, t}, QStringList(2, prefix)));
    ed.Doc.Selection.SetItemIndex(1);

    auto* form = new TStyleEditForm(ed);
    form->show();
    EXPECT_EQ(form->NameListComboBox->currentText(), "Sign");
    EXPECT_EQ(form->FontsizeComboBox->currentText(), "18");
    // 8 x 1280 / 384 is 26.67, and the list cuts it to 26 instead of rounding up.
    EXPECT_EQ(form->FontsizeComboBox->itemText(0), "26");  // 8 x 1280 / 384
    EXPECT_TRUE(form->findChild<QGroupBox*>("SideGroupBox")->title().endsWith("1280x720)"));
    EXPECT_FALSE(form->AppllyButton->isEnabled());
    form->FontsizeComboBox->setCurrentText("33");
    EXPECT_TRUE(form->AppllyButton->isEnabled());
    form->OkButton->click();
    EXPECT_TRUE(ed.Doc.ScriptHeadList().join('\n').contains("Style: Sign,Arial,33,"));
    // OK both applies and closes, yet it must leave a single step for the user to undo.
    EXPECT_EQ(ed.Undo.UndoStackList.size(), 1);
    EXPECT_EQ(ed.Undo.LastUndoTitle, QString::fromUtf8("编辑样式：Sign"));
    // The form is deleted by hand here, before SettleAndDelete or the like has run the queued
    // deletions. Once those run, a form closed with OK is gone, as the tests with a QPointer
    // check.
    delete form;
}

// An angle below 0, above 360 or with a fraction is shown as the script has
// it and survives an edit of another field; an angle the user types is written.
TEST(StyleEditForm, AnglesOutsideATurnStayUnlessTheUserChangesThem)
{
    // One case is one angle in the script and the text expected after OK. With typed empty the
    // angle field is left alone, so written equals angle.
    struct Case {
        const char* angle;
        std::optional<double> typed;  // none: the font size is changed instead
        const char* written;
    };
    const Case cases[] = {
        {"-10", {}, "-10"}, {"400", {}, "400"}, {"-725", {}, "-725"}, {"90", {}, "90"},
        {"372.5", {}, "372.5"}, {"12.5", {}, "12.5"},
        {"-10", 45, "45"},  {"400", -30, "-30"}, {"0", 720, "720"}, {"0", 22.5, "22.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        QTemporaryDir tmp, config;
        RegistryFolderScope store{config.path()};
        testsupport::ScriptedHost host;
        ComposedEditor ed(tmp.path());
        ed.SetHosts(testsupport::HostsOf(host));
        TFileProperties p;
        p.Subtitles = SubtitleKind::Ass;
        ed.Doc.SubTitleFileProperties = GetFileProperties(TFilePropertieName::Subtitles, p);
        QStringList head = kHead;
        // Index 8 is the Sign line of kHead. The %1 stands in the Angle place, after ScaleX,
        // ScaleY and Spacing.
        head[8] = QStringLiteral("Style: Sign,Arial,18,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,%1,"
                                 "1,2,2,8,10,10,10,1")
                      .arg(QLatin1String(c.angle));
        ed.Doc.SetScriptHeadList(head);
        const QString t = MsToTimeStr(0) + kTimeLineArrow + MsToTimeStr(900);
        const QString prefix = "Dialogue: 0,0:00:00.00,0:00:00.00,Sign,,0000,0000,0000,";
        ASSERT_TRUE(ed.Doc.SetEntries({"One"}, {t}, QStringList(1, prefix)));
        ed.Doc.Selection.SetItemIndex(0);

        auto* form = new TStyleEditForm(ed);
        form->show();
        // The text is compared as written in the script: 400 must not turn into 40, nor 372.5 into
        // 12.5.
        EXPECT_EQ(form->AngleEdit->text(), QLatin1String(c.angle));
        if (c.typed) {
            form->AngleEdit->setFocus();
            // With the old angle selected, the first key replaces it; otherwise 45 would be typed
            // into -10.
            form->AngleEdit->selectAll();
            QTest::keyClicks(form->AngleEdit, QString::number(*c.typed));
            // Tab takes the focus away, so the typed angle is finished as it would be by a user
            // moving on.
            QTest::keyClick(form->AngleEdit, Qt::Key_Tab);
        } else {
            // Some other field has to change, or there would be nothing to write and the angle
            // would not go through the editor's own output at all.
            form->FontsizeComboBox->setCurrentText("33");
        }
        ASSERT_TRUE(form->AppllyButton->isEnabled());
        form->OkButton->click();
        // value(0) gives an empty string when no line matches, so a lost style shows up as a
        // failed comparison below instead of an access past the end.
        const QString line = ed.Doc.ScriptHeadList().filter(QStringLiteral("Style: Sign,")).value(0);
        // The pattern spans ScaleX, ScaleY, Spacing, Angle and the 1 of BorderStyle. The commas on
        // both sides make the angle match whole, so 90 does not pass for 90.0.
        EXPECT_TRUE(line.contains(QStringLiteral(",100,100,0,%1,1,").arg(QLatin1String(c.written)))) << line.toStdString();
        delete form;
    }
}

TEST(StyleEditForm, ColorPickerFieldsAndCancel)
{
    TfrmGetColor picker;
    // Colours are numbers with red in the lowest byte and blue in the highest: 0x0000FF is pure
    // red, and the hex field shows the digits in that same order.
    picker.ShowColorInfo(0x0000FF);
    // This is the colour the picker falls back to when it is rejected, as the end of this part
    // checks.
    picker.SColor = 0x0000FF;
    EXPECT_EQ(picker.HexMaskEdit->text(), "0000FF");
    EXPECT_EQ(picker.RedEdit->text(), "255");
    EXPECT_EQ(picker.GreenEdit->text(), "0");
    picker.HexMaskEdit->setText("FF0000");
    // setText does not raise editingFinished, so the signal is sent by hand to make the picker
    // take the new digits.
    Q_EMIT picker.HexMaskEdit->editingFinished();
    EXPECT_EQ(picker.RetColor, 0xFF0000);
    EXPECT_EQ(picker.BuleEdit->text(), "255");
    picker.reject();
    EXPECT_EQ(picker.RetColor, 0x0000FF);

    // Typed as a user types: letters past F are refused, places left empty
    // count as zeros, Enter applies and Esc cancels.
    struct Case {
        const char* Typed;
        int Color;
    };
    // Digits fill the places from the left and the empty ones count as 0, so FF gives FF0000,
    // which is blue. In gz12 the g and z are refused and 12 lands in the first two places: 120000.
    // Small letters are accepted.
    for (const Case& c : {Case{"FF", 0xFF0000}, Case{"gz12", 0x120000}, Case{"00ff00", 0x00FF00}}) {
        // Each case starts from red again, so a colour left over from the case before cannot
        // satisfy the next one.
        picker.ShowColorInfo(0x0000FF);
        picker.HexMaskEdit->clear();
        picker.HexMaskEdit->setFocus();
        QTest::keyClicks(picker.HexMaskEdit, QLatin1String(c.Typed));
        QTest::keyClick(picker.HexMaskEdit, Qt::Key_Return);
        EXPECT_EQ(picker.RetColor, c.Color) << c.Typed;
    }
    picker.show();
    // A widget gets the keyboard focus only in the active window, so the picker is shown and
    // activated before the focus is set and asserted.
    QApplication::setActiveWindow(&picker);
    picker.HexMaskEdit->setFocus();
    ASSERT_TRUE(picker.HexMaskEdit->hasFocus());
    QTest::keyClick(picker.HexMaskEdit, Qt::Key_Escape);
    EXPECT_FALSE(picker.isVisible());
    EXPECT_EQ(picker.result(), int(QDialog::Rejected));
}

// The shared settling, then the deletions it left queued.
void SettleAndDelete()
{
    testsupport::Settle();
    // Processing events outside a running event loop does not carry out deleteLater, so the
    // deferred deletions are sent explicitly. The null receiver means those of every object in
    // this thread.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(StyleEditForm, OpenedOnAScriptFileTheFontSizeIsTypedAndApplied)
{
    QTemporaryDir config, files;
    RegistryFolderScope store{config.path()};
    const QString file = files.filePath("entry_panes.ass");
    // The test works on a copy, so the shared fixture stays as it is whatever the window does with
    // its file.
    ASSERT_TRUE(QFile::copy(testsupport::FixturePath("entry_panes.ass"), file));
    const std::unique_ptr<TMainForm> wOwner = ComposeProgram(testsupport::TestWorld());
    TMainForm& w = *wOwner;
    w.show();
    SettleAndDelete();
    // The argument list is shaped like a command line: program name first, then the file to open.
    w.FormShow({QStringLiteral("lumetra"), file});
    SettleAndDelete();
    Editor& ed = w.editor();
    ASSERT_EQ(ed.Doc.Count(), 4);
    ed.Doc.Selection.SetItemIndex(1);  // a "Sign" entry
    ed.Actions.Execute(QStringLiteral("Action_ScriptCmd"));
    SettleAndDelete();
    // The guarded pointer turns null when the window is destroyed, which is how its end is checked
    // after OK.
    QPointer<TStyleEditForm> form = w.findChild<TStyleEditForm*>();
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisible());
    // Not zero while the editor is open, and back to 0u once it has closed, as the end of the test
    // checks.
    EXPECT_NE(ed.DoNotClose, 0u);
    auto* pane = w.findChild<QTextEdit*>("SubTitleRichEdit");
    EXPECT_TRUE(pane->isReadOnly());
    // With all the text selected, an erase that got past the lock would empty the pane, so the
    // unchanged text below proves something.
    pane->selectAll();
    const QString shown = pane->toPlainText();
    EXPECT_FALSE(shown.isEmpty());
    ed.Actions.Execute(QStringLiteral("Action_EditErase"), true);
    EXPECT_EQ(pane->toPlainText(), shown);
    EXPECT_EQ(form->NameListComboBox->currentText(), "Sign");

    // Keys other than digits and "." never reach the size.
    QLineEdit* size = form->FontsizeComboBox->lineEdit();
    size->selectAll();
    QTest::keyClicks(size, "2x4-");
    // The x and the minus are dropped, and 2 and 4 replace the selected 18.
    EXPECT_EQ(form->FontsizeComboBox->currentText(), "24");
    EXPECT_TRUE(form->AppllyButton->isEnabled());
    QTest::mouseClick(form->OkButton, Qt::LeftButton);
    SettleAndDelete();
    EXPECT_FALSE(form);
    // The whole line is compared: apart from the size, 18 to 24, every field must come back
    // exactly as it was in the file.
    EXPECT_TRUE(ed.Doc.ScriptHeadList().contains(
        "Style: Sign,Arial,24,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,2,8,10,10,10,1"));
    EXPECT_EQ(ed.Undo.LastUndoTitle, QString::fromUtf8("编辑样式：Sign"));
    EXPECT_FALSE(w.findChild<QTextEdit*>("SubTitleRichEdit")->isReadOnly());
    EXPECT_EQ(ed.DoNotClose, 0u);
    // The window closes without asking about the change.
    ed.Doc.ModifySaved = true;
}

// All the style editor reads of a main window: where it opens, the tool
// slot and the text pane.
class StandInWindow : public DialogHost, public EntryPanes {
public:
    QWidget window;
    // The pane is a child of window but also a member. Being declared later it is destroyed first
    // and takes itself off its parent; in the other order the window would try to delete a child
    // that is not on the heap.
    QTextEdit pane{&window};
    // Holds what SetToolWindow was last given: the open editor, or null after it has closed.
    QWidget* tool = nullptr;

    QWidget* DialogParent() override { return &window; }
    void SetToolWindow(QWidget* Window) override { tool = Window; }
    // No list and no selected text are offered, which shows that the style editor can open and
    // close without them.
    QAbstractItemView* EntryList() const override { return nullptr; }
    // The interface is const but hands out a pane that can be changed, hence the cast on a member
    // that is const in here.
    QTextEdit* EntryTextEditor() const override { return const_cast<QTextEdit*>(&pane); }
    QString SelectedEntryText() const override { return QString(); }
};

TEST(StyleEditForm, OverAStandInWindowItHoldsTheToolSlotLocksThePaneAndAsksForAFilm)
{
    QTemporaryDir tmp, config;
    RegistryFolderScope store{config.path()};
    // A player that only counts the films asked for.
    testsupport::ScriptedHost host;
    int previews = 0;
    // Returning false reports that no film was opened, so the editor stays without a player and
    // the counter is the only trace of the request.
    host.OnOpenPreviewVideo = [&previews] {
        ++previews;
        return false;
    };
    ComposedEditor ed(tmp.path());
    ed.SetHosts(testsupport::HostsOf(host));
    TFileProperties p;
    p.Subtitles = SubtitleKind::Ass;
    ed.Doc.SubTitleFileProperties = GetFileProperties(TFilePropertieName::Subtitles, p);
    ed.Doc.SetScriptHeadList(kHead);
    const QString t = MsToTimeStr(0) + kTimeLineArrow + MsToTimeStr(900);
    ASSERT_TRUE(ed.Doc.SetEntries({"One"}, {t}, {"Dialogue: 0,0:00:00.00,0:00:00.00,Sign,,0000,0000,0000,"}));
    ed.Doc.Selection.SetItemIndex(0);

    StandInWindow w;
    ScriptToolWindows tools(&w.window, ed, &w, &w);
    EditorHosts hosts = testsupport::HostsOf(host);
    hosts.ScriptTools = &tools;
    // The hosts are set a second time, now with the script tools, which could not be built before
    // the editor they refer to. The action below opens the style editor through them.
    ed.SetHosts(hosts);
    ASSERT_TRUE(ed.Actions.Execute(QStringLiteral("Action_ScriptCmd")));
    QPointer<TStyleEditForm> form = qobject_cast<TStyleEditForm*>(w.tool);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->parentWidget(), &w.window);
    EXPECT_TRUE(w.pane.isReadOnly());
    // No film is open: the preview asks the player for one.
    ASSERT_TRUE(form->DisplayButton->isEnabled());
    form->DisplayButton->click();
    EXPECT_EQ(previews, 1);
    form->close();
    SettleAndDelete();
    EXPECT_FALSE(form);
    EXPECT_EQ(w.tool, nullptr);
    EXPECT_FALSE(w.pane.isReadOnly());
    // The tools are local and are destroyed before the editor, so the editor is made to let go of
    // them first.
    ed.SetHosts({});
}

// Fixture with two entries and an open editor on the first. The form is a guarded pointer because
// some tests close it and let it be destroyed, while others leave that to TearDown.
class StyleEditFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ed.SetHosts(testsupport::HostsOf(host));
        TFileProperties p;
        p.Subtitles = SubtitleKind::Ass;
        ed.Doc.SubTitleFileProperties = GetFileProperties(TFilePropertieName::Subtitles, p);
        ed.Doc.SetScriptHeadList(kHead);
        const QString t = MsToTimeStr(0) + kTimeLineArrow + MsToTimeStr(900);
        const QString prefix = "Dialogue: 0,0:00:00.00,0:00:00.00,Default,,0000,0000,0000,";
        // The first entry has two parts: the Chinese text in the entry's own style, Default, and
        // the English after \r in Sign. The test of the part radio buttons needs both.
        ASSERT_TRUE(ed.Doc.SetEntries({QString::fromUtf8("中文\\N{\\rSign}English"), "Two"}, {t, t},
                                      QStringList(2, prefix)));
        ed.Doc.Selection.SetItemIndex(0);
        form = new TStyleEditForm(ed);
        form->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // Deleting null does nothing, so this also holds after a test whose form is already gone.
        // The form goes before the editor it refers to, since members are destroyed after
        // TearDown.
        delete form.data();
    }

    QTemporaryDir tmp, config;
    RegistryFolderScope store{config.path()};
    testsupport::ScriptedHost host;
    ComposedEditor ed{tmp.path()};
    QPointer<TStyleEditForm> form;
};

TEST_F(StyleEditFormTest, ColorSwatchesShowTheColorItself)
{
    // Script colours run alpha, blue, green, red. The secondary colour is the one that proves the
    // order: &H000000FF must show as red and would be blue if read the other way round, while
    // white and black look the same either way.
    const struct {
        const char* name;
        QPushButton* panel;
        QColor color;
    } cases[] = {
        {"primary &H00FFFFFF", form->PrimaryColourPanel, QColor(255, 255, 255)},
        {"secondary &H000000FF", form->SecondaryColourPanel, QColor(255, 0, 0)},
        {"outline &H00000000", form->OutlineColorPanel, QColor(0, 0, 0)},
    };
    for (const auto& c : cases) {
        // The middle pixel is taken, away from the button's frame.
        const QImage shown = c.panel->grab().toImage();
        EXPECT_EQ(shown.pixelColor(shown.rect().center()), c.color) << c.name;
    }
}

// The picker opened from a colour panel, a colour typed into it, then
// closed: only OK brings the typed colour into the style.
TEST_F(StyleEditFormTest, APickerClosedWithoutOkKeepsTheColourItWasOpenedWith)
{
    const struct {
        const char* name;
        std::function<void(TfrmGetColor*)> close;
        const char* primary;
    } cases[] = {
        {"取消", [](TfrmGetColor* p) { QTest::mouseClick(p->CancelButton, Qt::LeftButton); }, "&H00FFFFFF"},
        {"a screen pick ended with Esc, then 取消",
         [](TfrmGetColor* p) {
             // While a screen pick is running, Esc ends the pick and leaves the picker open, so
             // its cancel button must be usable again afterwards.
             QTest::mouseClick(p->ReGetButton, Qt::LeftButton);
             QTest::keyClick(p, Qt::Key_Escape);
             ASSERT_TRUE(p->CancelButton->isEnabled());
             QTest::mouseClick(p->CancelButton, Qt::LeftButton);
         },
         "&H00FFFFFF"},
        {"Esc", [](TfrmGetColor* p) { QTest::keyClick(p, Qt::Key_Escape); }, "&H00FFFFFF"},
        {"the close box", [](TfrmGetColor* p) { p->close(); }, "&H00FFFFFF"},
        {"确定", [](TfrmGetColor* p) { QTest::mouseClick(p->OKButton, Qt::LeftButton); }, "&H003366CC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets the original head and a new form built from it, in that order, so the
        // colour applied by one case does not reach the next.
        ed.Doc.SetScriptHeadList(kHead);
        delete form.data();
        form = new TStyleEditForm(ed);
        form->show();
        QApplication::processEvents();
        bool closed = false;
        // Registered before the click, because closed is read straight after it: the picker has to
        // be opened, used and closed within that click.
        testsupport::WhenShown<TfrmGetColor>([&](TfrmGetColor* p) {
            p->HexMaskEdit->selectAll();
            QTest::keyClicks(p->HexMaskEdit, QStringLiteral("3366CC"));
            // Enter takes the digits as the picker's colour but does not close it. That makes the
            // refused cases meaningful: the typed colour was already set when the picker was
            // cancelled.
            QTest::keyClick(p->HexMaskEdit, Qt::Key_Return);
            EXPECT_EQ(p->RetColor, 0x3366CC);
            c.close(p);
            closed = !p->isVisible();
        });
        QTest::mouseClick(form->PrimaryColourPanel, Qt::LeftButton);
        ASSERT_TRUE(closed);
        // The style editor itself is confirmed in every case, so a colour that had slipped through
        // from a cancelled picker would be written to the head.
        form->OkButton->click();
        QApplication::processEvents();
        const QString line = ed.Doc.ScriptHeadList().filter(QStringLiteral("Style: Default,")).value(0);
        // Counting from 0 at the commas, section 3 is PrimaryColour, after the name, font and
        // size. The picked 0x3366CC is written with a zero alpha in front: &H003366CC.
        EXPECT_EQ(line.section(u',', 3, 3).toStdString(), c.primary) << line.toStdString();
    }
}

TEST_F(StyleEditFormTest, NumberFieldsDropEveryOtherCharacter)
{
    for (QLineEdit* e : {form->OutlineWidthEdit, form->ShadowEdit, form->SpacingEdit, form->ScaleXEdit,
                         form->ScaleYEdit, form->MarginLEdit, form->MarginREdit, form->MarginVEdit}) {
        e->clear();
        // From these keys 1, 5, the point and 2 remain; letters, comma, minus and space are
        // dropped, giving 15.2.
        QTest::keyClicks(e, "1a,5.-2 e");
        EXPECT_EQ(e->text(), "15.2") << e->objectName().toStdString();
        // Backspace is no digit either, but the filter has to let it through so that typing can be
        // corrected.
        QTest::keyClick(e, Qt::Key_Backspace);
        EXPECT_EQ(e->text(), "15.");
    }
    form->ScaleXEdit->clear();
    QTest::keyClicks(form->ScaleXEdit, "0");
    // A horizontal scale of 0 does not stay in the field; it is replaced by 100.
    EXPECT_EQ(form->ScaleXEdit->text(), "100");
    // The font size too, typed into its box; shortcuts are no typing: Ctrl+A
    // selects the whole value, in every field.
    form->FontsizeComboBox->setFocus();
    form->FontsizeComboBox->clearEditText();
    // The keys go to the combo box and not to its inner line edit, so the filter must work on that
    // path too: 28 and 9 remain.
    QTest::keyClicks(form->FontsizeComboBox, "28;junk,9");
    EXPECT_EQ(form->FontsizeComboBox->currentText(), "289");
    // The first of each pair receives the keys and the second is read. They differ for the combo
    // box and are the same widget for a plain field.
    const std::pair<QWidget*, QLineEdit*> fields[] = {
        {form->FontsizeComboBox, form->FontsizeComboBox->lineEdit()}, {form->OutlineWidthEdit, form->OutlineWidthEdit},
        {form->MarginVEdit, form->MarginVEdit}};
    for (const auto& [keysTo, e] : fields) {
        e->setText("15.2");
        // The cursor at 0 leaves nothing selected, so a selection found below comes from the
        // shortcut.
        e->setCursorPosition(0);
        QTest::keyClick(keysTo, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(e->selectedText(), "15.2") << e->objectName().toStdString();
    }
}

TEST_F(StyleEditFormTest, DoubleClickOnTheFontGroupOpensTheFontDialog)
{
    // The font dialog is Qt's here, not another system's.
    EXPECT_EQ(form->FonTGroupBox->toolTip(), QString::fromUtf8("双击打开字体对话框"));
    StyleFontChoice given;
    // Replaces the dialog with a function that notes what it was given and then edits the same
    // structure. Returning true accepts the changes, false stands for a cancelled dialog.
    form->RunFontDialog = [&](QWidget*, StyleFontChoice& F) {
        given = F;
        F.Name = "Noto Sans";
        F.Size = 50;
        F.Italic = true;
        return true;
    };
    form->FontsizeComboBox->setCurrentText("20.4");
    // QTest clicks the centre of a widget unless told otherwise, where a field inside the group
    // could catch it; the point near the corner is meant for the group itself.
    QTest::mouseDClick(form->FonTGroupBox, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(given.Name, "Arial");
    // The dialog works with whole sizes, so 20.4 is handed over as 20.
    EXPECT_EQ(given.Size, 20);
    EXPECT_EQ(form->FontsizeComboBox->currentText(), "50");
    EXPECT_EQ(form->FontNameComboBox->currentText(), "Noto Sans");
    EXPECT_TRUE(form->ItalicCheckBox->isChecked());
    EXPECT_TRUE(form->AppllyButton->isEnabled());
    form->RunFontDialog = [](QWidget*, StyleFontChoice&) { return false; };
    // Applying first turns the button off, so it can show whether the cancelled dialog marks the
    // style as changed.
    form->AppllyButton->click();
    QTest::mouseDClick(form->FonTGroupBox, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(form->AppllyButton->isEnabled());  // cancelled: nothing changes
}

TEST_F(StyleEditFormTest, ThePartRadioGroupIgnoresClicksWhileTheProgramSetsIt)
{
    EXPECT_EQ(form->NameListComboBox->currentText(), "Default");
    EXPECT_EQ(form->StyleChangedIndex(), 0);
    EXPECT_EQ(form->StyleChangedRadioGroup->title(), QString::fromUtf8(" 样式名应用于 "));
    // While this is not 0 the editor takes a click on the radio buttons as its own doing: neither
    // the part nor the style shown follows it.
    form->StyleChangedRadioTag = 1;
    form->StyleChangedRadioButtons->button(1)->click();
    form->StyleChangedRadioTag = 0;
    EXPECT_EQ(form->StyleChangedIndex(), 0);
    EXPECT_EQ(form->NameListComboBox->currentText(), "Default");
    // click() reports a click even on a button that is already checked, so this one reaches the
    // editor whatever the ignored click left behind. Part 1 is the text after \rSign.
    form->StyleChangedRadioButtons->button(1)->click();
    EXPECT_EQ(form->StyleChangedIndex(), 1);
    EXPECT_EQ(form->NameListComboBox->currentText(), "Sign");
    EXPECT_TRUE(form->StyleChangedRadioButtons->button(1)->isChecked());
    EXPECT_EQ(form->StyleChangedRadioTag, 0);
}

TEST_F(StyleEditFormTest, NamingLosesCommasAndARefusedNameKeepsTheEditOpen)
{
    // The spy watches from before the naming starts, so the count of 1 at the end also shows that
    // creating a style does not raise the signal.
    QSignalSpy selected(form.data(), &TStyleEditForm::NameListComboBoxSelected);
    // The same button serves both ends of naming: this click opens the name field and relabels the
    // button, and the next one confirms.
    form->AddButton->click();
    EXPECT_TRUE(form->StyleNameEdit->isVisible());
    EXPECT_FALSE(form->FonTGroupBox->isEnabled());
    EXPECT_EQ(form->FontStylesGroupBox->title(), QString::fromUtf8(" 创建新样式 "));
    EXPECT_EQ(form->AddButton->text(), QString::fromUtf8("确定"));
    QTest::keyClicks(form->StyleNameEdit, "Sign");
    {
        // Sign already exists, so confirming raises one message, which the scripted box answers
        // with OK. The block ends the scripted answers before the naming goes on.
        testsupport::ScriptedMsgBox box({IDOK});
        form->AddButton->click();
        ASSERT_EQ(box.shown().size(), 1u);
    }
    EXPECT_TRUE(form->StyleNameEdit->isVisible());
    form->StyleNameEdit->clear();
    // The comma separates the fields of a style line, so it cannot be part of a name: it is
    // dropped and TitleBig is what remains.
    QTest::keyClicks(form->StyleNameEdit, "Title,Big");
    QTest::keyClick(form->StyleNameEdit, Qt::Key_Return);  // Enter confirms the name
    EXPECT_FALSE(form->StyleNameEdit->isVisible());
    EXPECT_TRUE(form->FonTGroupBox->isEnabled());
    EXPECT_EQ(form->FontStylesGroupBox->title(), QString::fromUtf8(" 风格样式[Styles] "));
    EXPECT_EQ(form->NameListComboBox->itemText(0), "TitleBig");
    EXPECT_EQ(form->NameListComboBox->currentText(), "TitleBig");
    EXPECT_EQ(ed.Undo.LastUndoTitle, QString::fromUtf8("创建新样式：TitleBig"));
    // The new style went to the front, so the list now reads TitleBig, Default, Sign, and index 2
    // is Sign.
    form->NameListComboBox->setCurrentIndex(2);
    Q_EMIT form->NameListComboBox->activated(2);
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0][1].toString(), "Sign");
}

TEST_F(StyleEditFormTest, EscCancelsTheEditsOfThePassAndEndsTheEditor)
{
    form->FontsizeComboBox->setCurrentText("61");
    form->NameListComboBox->setCurrentIndex(1);
    // Switching to another style applies the pending size of 61 to the first, so the head has
    // already changed before Esc is pressed.
    Q_EMIT form->NameListComboBox->activated(1);
    EXPECT_NE(ed.Doc.ScriptHeadList(), kHead);
    QTest::keyClick(form.data(), Qt::Key_Escape);
    SettleAndDelete();
    EXPECT_FALSE(form);
    // Esc therefore has to take back changes already written to the document, and their undo steps
    // with them, and not just drop what is still in the fields.
    EXPECT_EQ(ed.Doc.ScriptHeadList(), kHead);
    EXPECT_TRUE(ed.Undo.UndoStackList.isEmpty());
}

TEST(StyleEditForm, SsaShowsTheShadowColorAsBorderAndShadow)
{
    QTemporaryDir tmp, config;
    RegistryFolderScope store{config.path()};
    testsupport::ScriptedHost host;
    ComposedEditor ed(tmp.path());
    ed.SetHosts(testsupport::HostsOf(host));
    TFileProperties p;
    p.Subtitles = SubtitleKind::Ssa;
    ed.Doc.SubTitleFileProperties = GetFileProperties(TFilePropertieName::Subtitles, p);
    // The older format writes colours as decimal numbers, 255 being red, has AlphaLevel, and lacks
    // the scale fields. The controls checked below follow from that.
    ed.Doc.SetScriptHeadList({"[Script Info]", "ScriptType: v4.00", "", "[V4 Styles]",
                              "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, TertiaryColour, "
                              "BackColour, Bold, Italic, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, "
                              "MarginV, AlphaLevel, Encoding",
                              "Style: Default,Arial,20,16777215,255,0,0,0,0,1,2,2,2,10,10,10,0,1"});
    const QString t = MsToTimeStr(0) + kTimeLineArrow + MsToTimeStr(900);
    ASSERT_TRUE(ed.Doc.SetEntries({"One"}, {t}, {"Dialogue: Marked=0,0:00:00.00,0:00:00.00,Default,,0000,0000,0000,"}));
    ed.Doc.Selection.SetItemIndex(0);
    // This form lives on the stack, so the test ends at its cancel button and must not run the
    // queued deletions afterwards.
    TStyleEditForm form(ed);
    form.show();
    EXPECT_EQ(form.BackColourLabel->text(), QString::fromUtf8("边框及阴影颜色: "));
    // A child of a hidden window also counts as not visible, so this proves something only because
    // the form was shown first.
    EXPECT_FALSE(form.OutlineColorLabel->isVisible());
    EXPECT_FALSE(form.OutlineColorPanel->isVisible());
    EXPECT_TRUE(form.AlphaLevel->isEnabled());
    EXPECT_FALSE(form.ScaleXEdit->isEnabled());
    form.CancelButton->click();
}

// The preview joined to the window: a style no entry uses, the preview
// controls, margins from a pick on the video and the anchor point.
class StylePreviewFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ed.SetHosts(testsupport::HostsOf(host));
        TFileProperties p;
        p.Subtitles = SubtitleKind::Ass;
        ed.Doc.SubTitleFileProperties = GetFileProperties(TFilePropertieName::Subtitles, p);
        // The styles section is the last one in kHead, so an appended line belongs to it. Both
        // entries use Default, which leaves Spare and Sign without any use.
        ed.Doc.SetScriptHeadList(
            kHead + QStringList{"Style: Spare,Arial,30,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,"
                                "0,1,2,2,2,10,10,10,1"});
        const QString t = MsToTimeStr(0) + kTimeLineArrow + MsToTimeStr(900);
        const QString prefix = "Dialogue: 0,0:00:00.00,0:00:00.00,Default,,0000,0000,0000,";
        ASSERT_TRUE(ed.Doc.SetEntries({"One", "Two"}, {t, t}, QStringList(2, prefix)));
        ed.Doc.Selection.SetItemIndex(1);
        form = new TStyleEditForm(ed);
        form->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        delete form.data();
        // The player is declared after the editor and so destroyed before it; taking it away here
        // keeps the editor from holding a player that is gone. The form is deleted first and does
        // not see the change.
        PlayerControlOf(ed).SetPlayer(nullptr);
    }
    // A long press on the video ends at script point (X, Y), as the overlay
    // ends it: the point waits for the tool and is the overlay's anchor.
    void Pick(float X, float Y)
    {
        TVideoPick& pick = PlayerControlOf(ed).Pick;
        pick.VideoCoor.X = X;
        pick.VideoCoor.Y = Y;
        pick.VideoCoor.Enabled = true;
        // The overlay's anchor is overwritten with the picked point. A test that later finds the
        // style's anchor there knows that the editor put it back.
        pick.ModifyCoor = pick.VideoCoor;
        Q_EMIT VideoOverlayOf(ed).PointPicked();
    }
    // A film opens in the stand-in player.
    void OpenPlayer()
    {
        player.Film.LengthMs = 60000;
        ASSERT_TRUE(testsupport::WriteBytes(tmp.filePath("film.mkv"), "film"));
        ASSERT_TRUE(player.OpenPaused(tmp.filePath("film.mkv")));
        host.PlayerOpen = true;
        // Attached last, when the film is already open and the host reports an open player, since
        // the form reacts to this call at once.
        PlayerControlOf(ed).SetPlayer(&player);
    }

    QTemporaryDir tmp, config;
    RegistryFolderScope store{config.path()};
    testsupport::ScriptedHost host;
    ComposedEditor ed{tmp.path()};
    testsupport::FakePlayer player;
    QPointer<TStyleEditForm> form;
};

TEST_F(StylePreviewFormTest, AnUnusedStyleIsLentOnOkAndTheEntryComesBackAtClose)
{
    EXPECT_EQ(form->DisplayButton->text(), QString::fromUtf8("效果预览(&D)"));
    EXPECT_EQ(form->DisplayButton->toolTip(), QString::fromUtf8("播放视频查看编辑效果"));
    EXPECT_EQ(form->PlaythisCheckBox->text(), QString::fromUtf8("预览时播放本条字幕视频"));
    EXPECT_FALSE(form->PlaythisCheckBox->isChecked());
    form->PlaythisCheckBox->click();
    EXPECT_TRUE(form->Preview().PlayThis);
    // Kept for the end: applying an unused style lends the entry to it for the preview, and
    // closing must restore these lines exactly.
    const QStringList dialogs = ed.Doc.ScriptDialogList();

    QSignalSpy selected(form.data(), &TStyleEditForm::NameListComboBoxSelected);
    const int spare = form->NameListComboBox->findText("Spare");
    ASSERT_GE(spare, 0);
    form->NameListComboBox->setCurrentIndex(spare);
    // The index set from code does not raise activated, so the user's choice is completed by hand.
    Q_EMIT form->NameListComboBox->activated(spare);
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(ed.Doc.Selection.ItemIndex(), 1) << "the list stays";
    EXPECT_EQ(form->StyleChangedRadioGroup->title(),
              QString::fromUtf8(" 样式名未被使用,按“应用修改”可暂借本条字幕以下部分预览效果 "));
    EXPECT_TRUE(form->ReNameButton->isHidden());
    EXPECT_FALSE(form->DisplayButton->isEnabled());
    EXPECT_FALSE(form->StyleChangedRadioGroup->isEnabled());

    form->BoldCheckBox->click();
    form->OkButton->click();
    QApplication::processEvents();
    EXPECT_EQ(ed.Doc.ScriptDialogList(), dialogs) << "the lent entry is back";
    // A set flag is written as -1, so the Bold place after the four colours changes from 0 to -1
    // and the rest of the line stays.
    EXPECT_TRUE(ed.Doc.ScriptHeadList().contains(
        "Style: Spare,Arial,30,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,-1,0,0,0,100,100,0,0,1,2,2,2,10,10,10,1"));
    // Only the lent entry was put back. The style change itself remains, so the document still
    // counts as unsaved.
    EXPECT_FALSE(ed.Doc.ModifySaved);
}

TEST_F(StylePreviewFormTest, APickOnTheVideoFillsTheMarginsAppliesAndFocusesTheEdit)
{
    TVideoPick& pick = PlayerControlOf(ed).Pick;
    // The anchor of the shown bottom-centre style reaches the overlay.
    EXPECT_EQ(pick.ModifyCoor.X, 640.0f);
    // Script height 720 less the vertical margin of 10 is 710. Across, the middle of 1280 with
    // equal side margins is 640.
    EXPECT_EQ(pick.ModifyCoor.Y, 710.0f);
    EXPECT_TRUE(pick.ModifyCoor.LineY);
    // Without a player the option is hidden and the pick waits; the
    // overlay gets the style's anchor back.
    Pick(100, 650);
    EXPECT_TRUE(form->AutoMarginCheckBox->isHidden());
    EXPECT_TRUE(pick.VideoCoor.Enabled);
    EXPECT_EQ(form->MarginLEdit->text(), "10");
    // Pick had just set the anchor to 100, so 640 here means that the editor restored it.
    EXPECT_EQ(pick.ModifyCoor.X, 640.0f);
    EXPECT_EQ(pick.ModifyCoor.Y, 710.0f);

    // Bottom-left, then the player opens: the option shows.
    form->AlignmenTRadioGroup->button(2)->click();
    // The pick still waiting from above is withdrawn, so the margins checked below come from the
    // next pick and not from this one being taken when the player opens.
    pick.VideoCoor.Enabled = false;
    OpenPlayer();
    EXPECT_FALSE(form->AutoMarginCheckBox->isHidden());
    EXPECT_TRUE(form->AutoMarginCheckBox->isChecked());
    // For a left-aligned style the anchor is the left margin, 10, instead of the middle.
    EXPECT_EQ(pick.ModifyCoor.X, 10.0f);
    EXPECT_FALSE(pick.ModifyCoor.LineY);
    const int steps = ed.Undo.UndoStackList.size();
    Pick(100, 650);
    EXPECT_FALSE(pick.VideoCoor.Enabled);
    EXPECT_EQ(form->MarginLEdit->text(), "100");
    EXPECT_EQ(form->MarginREdit->text(), "10");
    // The point is measured from the top, the margin from the bottom: 720 - 650 = 70. The left
    // margin is the X of the point, 100, and the right one is not touched by a left-aligned style.
    EXPECT_EQ(form->MarginVEdit->text(), "70");
    EXPECT_FALSE(form->AppllyButton->isEnabled()) << "applied at once";
    // All the margins set by one pick are applied together, as a single step.
    EXPECT_EQ(ed.Undo.UndoStackList.size(), steps + 1);
    EXPECT_TRUE(ed.Doc.ScriptHeadList().join('\n').contains(",1,2,2,1,100,10,70,1"));
    // focusWidget() tells which field has the focus inside the form, whether or not its window is
    // the active one.
    EXPECT_EQ(form->focusWidget(), form->MarginVEdit);
    EXPECT_EQ(pick.ModifyCoor.Y, 650.0f);

    // Typing a margin moves the anchor at once.
    form->MarginLEdit->selectAll();
    QTest::keyClicks(form->MarginLEdit, "40");
    EXPECT_EQ(pick.ModifyCoor.X, 40.0f);

    // With the option cleared a pick waits, and is taken when it is checked.
    form->AutoMarginCheckBox->setChecked(false);
    Pick(300, 600);
    EXPECT_TRUE(pick.VideoCoor.Enabled);
    // The second pick put 300 into the overlay. Since it was not taken, the anchor returns to the
    // typed margin of 40.
    EXPECT_EQ(pick.ModifyCoor.X, 40.0f);
    form->AutoMarginCheckBox->setChecked(true);
    EXPECT_FALSE(pick.VideoCoor.Enabled);
    EXPECT_EQ(form->MarginLEdit->text(), "300");

    // The player is taken away while its window still closes: the option hides.
    PlayerControlOf(ed).SetPlayer(nullptr);
    EXPECT_TRUE(form->AutoMarginCheckBox->isHidden());
    form->CancelButton->click();
}

// The undo buttons follow steps the main window records while the editor is open.
TEST_F(StylePreviewFormTest, TheUndoButtonsFollowStepsMadeOutsideTheEditor)
{
    EXPECT_FALSE(form->UndoButton->isEnabled());
    EXPECT_EQ(form->CancelButton->text(), QString::fromUtf8("取消(&C)"));
    // The step is recorded on the editor directly, without the form, which has to notice it by
    // itself.
    ed.UndoCommand("Outside", kUndoSnapshot, UndoItemKind::Snapshot);
    EXPECT_TRUE(form->UndoButton->isEnabled());
    EXPECT_TRUE(form->UndoButton->toolTip().contains("Outside"));
    // Once there is a step to undo, the button offers to close instead of to cancel.
    EXPECT_EQ(form->CancelButton->text(), QString::fromUtf8("关闭(&C)"));
    // Clears the recorded steps, again behind the form's back, and the button must go off with
    // them.
    ed.Undo.InitUndoState();
    EXPECT_FALSE(form->UndoButton->isEnabled());
    form->CancelButton->click();
}

// A style added or deleted in the editor shows on the film at once.
TEST_F(StylePreviewFormTest, ACreatedOrDeletedStyleShowsTheEntryOnTheFilm)
{
    OpenPlayer();
    // Counts the seeks to an entry among the commands the player has received so far. The tests
    // compare with an earlier count, so seeks from opening the player do not matter.
    auto seeks = [this] {
        int n = 0;
        for (const auto& c : player.Commands)
            n += c.first == SeekToID;
        return n;
    };

    int before = seeks();
    form->AddButton->click();
    form->StyleNameEdit->setText("Fresh");
    form->AddButton->click();
    ASSERT_GE(form->NameListComboBox->findText("Fresh"), 0);
    // More than before is enough: how many seeks a refresh takes is left open.
    EXPECT_GT(seeks(), before) << "the entry is shown again after the new style";

    before = seeks();
    // The style just created is the one shown, so this deletes Fresh without choosing it first.
    form->DeleteButton->click();
    EXPECT_LT(form->NameListComboBox->findText("Fresh"), 0);
    EXPECT_GT(seeks(), before) << "and after the deletion";
    form->CancelButton->click();
}

}  // namespace
