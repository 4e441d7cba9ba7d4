// The dialogue-fields panel in the main window on the offscreen screen: the
// caption of an ASS document, editing a margin in its cell (a click opens
// the spin box, typing and Enter write the field with undo), and the Effect
// editor writing a rebuilt Effect text.
#include "ui/shell/MainForm.h"
#include "ui/shell/Program.h"

#include "common/TestSupport.h"
#include "common/WidgetSupport.h"
#include "core/MsgBox.h"
#include "platform/Registry.h"
#include "script/DialogFields.h"
#include "editor/Editor.h"
#include "ui/script/DialogFieldsPanel.h"
#include "ui/script/EffectForm.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using testsupport::Settle;

// Drives the dialogue-fields grid and the Effect editor inside the whole main window. The tests
// start the program through Start, find the widgets by type or object name, act on them with
// clicks and keys, and compare the outcome with the line text held by the document. Settle between
// the steps lets queued work run, so a check sees the finished state. Tests that leave an edit
// behind mark the document as saved at their end.
class DialogFieldsPanelTest : public ::testing::Test {
protected:
    // The window is shown and settled before FormShow gets the arguments, of which the first
    // stands for the program name and the second is the file to open. The caller owns the window,
    // so it is destroyed before the fixture's registry scope and folder.
    std::unique_ptr<TMainForm> Start(const QString& File = testsupport::FixturePath(QStringLiteral("entry_panes.ass")))
    {
        auto w = ComposeProgram(testsupport::TestWorld());
        w->show();
        Settle();
        w->FormShow({QStringLiteral("lumetra"), File});
        Settle();
        return w;
    }
    // Declared before the registry scope, whose initialiser reads its path; destruction in reverse
    // order ends the scope before the folder is deleted.
    QTemporaryDir config;
    RegistryFolderScope store{config.path()};
};

// The caption follows the selection and the document's kind as soon as
// they change, with nothing looking in between.
TEST_F(DialogFieldsPanelTest, TheCaptionFollowsTheSelectionAndTheKind)
{
    auto w = Start();
    Editor& ed = w->editor();
    ASSERT_GE(ed.Doc.Count(), 2);
    auto* box = w->findChild<QGroupBox*>(QStringLiteral("DialogGroupBox"));
    ASSERT_NE(box, nullptr);
    // Two selected entries give the caption that counts them; deselecting the second below brings
    // back the wording for a single line.
    ed.Doc.Selection.SetSelected(0, true);
    ed.Doc.Selection.SetSelected(1, true);
    Settle();
    EXPECT_EQ(box->title(), QStringLiteral(" (ASS)所选2条对话各字段编辑 "));
    ed.Doc.Selection.SetSelected(1, false);
    Settle();
    EXPECT_EQ(box->title(), QStringLiteral(" (ASS)本条对话各字段编辑 "));
    // A document of another kind read in: no fields.
    ASSERT_TRUE(ed.Actions.Execute(QStringLiteral("Action_NewSrt")));
    Settle();
    EXPECT_FALSE(box->isEnabled());
    EXPECT_TRUE(box->title().endsWith(QStringLiteral("不存在对话行字段 "))) << box->title().toStdString();
}

TEST_F(DialogFieldsPanelTest, EditsAMarginInItsCell)
{
    auto w = Start();
    Editor& ed = w->editor();
    ASSERT_EQ(ed.Doc.SubTitleFileProperties.Subtitles, SubtitleKind::Ass);
    auto* panel = w->findChild<DialogFieldsPanel*>();
    ASSERT_NE(panel, nullptr);
    auto* box = w->findChild<QGroupBox*>(QStringLiteral("DialogGroupBox"));
    auto* grid = w->findChild<QTableWidget*>(QStringLiteral("DialogStringGrid"));
    panel->CheckDialogStatus();
    EXPECT_TRUE(box->isEnabled());
    EXPECT_EQ(box->title(), QStringLiteral(" (ASS)本条对话各字段编辑 "));
    // Row 1 holds the values and column 2 is the left margin. A margin is kept as four digits, so
    // 0 reads 0000.
    EXPECT_EQ(grid->item(1, 2)->text(), QStringLiteral("0000"));

    const QRect cell = grid->visualItemRect(grid->item(1, 2));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    Settle();
    QSpinBox* margin = panel->MarginLAdvTrackBarDropDown;
    ASSERT_TRUE(margin->isVisible());
    EXPECT_EQ(DialogGridMaximum(DialogGridColumn::MarginL, ed), 384); // the script's PlayResX
    margin->setFocus();
    // With the old value selected the typed digits replace it; otherwise they would be added to
    // the digits already there.
    margin->selectAll();
    QTest::keyClicks(margin, QStringLiteral("25"));
    QTest::keyClick(margin, Qt::Key_Return);
    Settle();
    EXPECT_EQ(GetScriptDialogFiled(ed.Doc.ScriptDialogList()[0], dfMarginL), QStringLiteral("0025"));
    EXPECT_EQ(grid->item(1, 2)->text(), QStringLiteral("0025"));
    EXPECT_FALSE(margin->isVisible());
    EXPECT_EQ(ed.Undo.LastUndoTitle, QStringLiteral("改变本条左边距"));
    // A single undo brings back 0000, so the whole cell edit is one step.
    ASSERT_TRUE(ed.Undo.UndoExecute());
    EXPECT_EQ(GetScriptDialogFiled(ed.Doc.ScriptDialogList()[0], dfMarginL), QStringLiteral("0000"));
    ed.Doc.ModifySaved = true;
}

// Values beyond the editors' ranges (a layer above 9, a margin above the
// script resolution): looking at them writes nothing, typing one is refused
// with a message and the field stays.
TEST_F(DialogFieldsPanelTest, ValuesBeyondTheRangeAreShownKeptAndNotTypedIn)
{
    QTemporaryDir files;
    const QString file = files.filePath(QStringLiteral("wide.ass"));
    // The three fields under test all lie beyond their limits: Layer 12 is above 9, left margin
    // 2000 is above the width 384, and vertical margin 0500 is above the height 288.
    ASSERT_TRUE(testsupport::WriteBytes(file, "[Script Info]\nScriptType: v4.00+\nPlayResX: 384\nPlayResY: 288\n\n"
                                              "[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, "
                                              "MarginV, Effect, Text\n"
                                              "Dialogue: 12,0:00:01.00,0:00:03.00,Default,,2000,0,0500,,Text\n"));
    auto w = Start(file);
    Editor& ed = w->editor();
    ASSERT_EQ(ed.Doc.Count(), 1);
    auto* panel = w->findChild<DialogFieldsPanel*>();
    auto* grid = w->findChild<QTableWidget*>(QStringLiteral("DialogStringGrid"));
    ASSERT_TRUE(panel && grid);
    panel->CheckDialogStatus();
    // The whole line is kept for comparison, so even a mere reformatting, such as 0500 becoming
    // 500, would be noticed.
    const QString line = ed.Doc.ScriptDialogList()[0];
    const auto clickCell = [&](int Col) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(1, Col)).center());
        Settle();
    };
    struct Field {
        int col;
        QSpinBox* editor;
        int shown;
    };
    // The right margin is left out because its value 0 lies within the range. The vertical margin
    // 0500 is shown as the number 500.
    const Field fields[] = {{1, panel->LayerAdvTrackBarDropDown, 12},
                            {2, panel->MarginLAdvTrackBarDropDown, 2000},
                            {4, panel->MarginVAdvTrackBarDropDown, 500}};
    for (const Field& f : fields) {
        SCOPED_TRACE(f.col);
        clickCell(f.col);
        ASSERT_TRUE(f.editor->isVisible());
        EXPECT_EQ(f.editor->value(), f.shown);
        // The focus has to be given first, as clearFocus does nothing on a widget that does not
        // have it.
        f.editor->setFocus();
        f.editor->clearFocus(); // leaving it applies it
        Settle();
        EXPECT_FALSE(f.editor->isVisible());
        EXPECT_EQ(ed.Doc.ScriptDialogList()[0], line);
    }
    // An empty stack shows that not even a write of the same text was recorded.
    EXPECT_TRUE(ed.Undo.UndoStackList.isEmpty());

    // Typed beyond the range: a message, the field unchanged.
    const std::pair<const Field*, const char*> typed[] = {{&fields[0], "15"}, {&fields[1], "385"}, {&fields[2], "289"}};
    // 385 and 289 are one above the limits of 384 and 288. A line that already holds Layer 12 lets
    // 15 be typed in full, so it reaches the range check; in the one-character test further down
    // only the 1 is kept.
    for (const auto& [f, text] : typed) {
        SCOPED_TRACE(text);
        // Made anew in each pass, so the count of boxes starts from zero for every field.
        testsupport::ScriptedMsgBox boxes;
        clickCell(f->col);
        f->editor->setFocus();
        f->editor->selectAll();
        QTest::keyClicks(f->editor, QLatin1String(text));
        QTest::keyClick(f->editor, Qt::Key_Return);
        Settle();
        EXPECT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(ed.Doc.ScriptDialogList()[0], line);
    }
    EXPECT_TRUE(ed.Undo.UndoStackList.isEmpty());

    // In range, the typed value is written.
    clickCell(1);
    panel->LayerAdvTrackBarDropDown->setFocus();
    panel->LayerAdvTrackBarDropDown->selectAll();
    QTest::keyClicks(panel->LayerAdvTrackBarDropDown, QStringLiteral("3"));
    QTest::keyClick(panel->LayerAdvTrackBarDropDown, Qt::Key_Return);
    Settle();
    // Layer is written without padding, unlike the margins with their four digits.
    EXPECT_EQ(GetScriptDialogFiled(ed.Doc.ScriptDialogList()[0], dfLayer), QStringLiteral("3"));
    ed.Doc.ModifySaved = true;
}

// A value beyond the range left in its editor when the current entry moves
// (a click in the list, the playing film's tracing): the refusal is told
// once the move is done, never inside it, and nothing is written.
TEST_F(DialogFieldsPanelTest, AValueBeyondTheRangeLeftByAMoveIsToldAfterTheMove)
{
    auto w = Start();
    Editor& ed = w->editor();
    ASSERT_GE(ed.Doc.Count(), 2);
    auto* panel = w->findChild<DialogFieldsPanel*>();
    auto* grid = w->findChild<QTableWidget*>(QStringLiteral("DialogStringGrid"));
    ASSERT_TRUE(panel && grid);
    panel->CheckDialogStatus();
    const QString line = ed.Doc.ScriptDialogList()[0];
    // A left margin beyond the script's width (384).
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(1, 2)).center());
    Settle();
    QSpinBox* margin = panel->MarginLAdvTrackBarDropDown;
    ASSERT_TRUE(margin->isVisible());
    margin->setFocus();
    margin->selectAll();
    QTest::keyClicks(margin, QStringLiteral("500"));

    bool moving = false;
    QList<bool> toldWhileMoving;
    const MsgBoxHandler previous = SetMsgBoxHandler([&](QObject*, const QString&, int, const QString&) {
        // Records true for a box that comes up inside SetItemIndex and false for one that comes
        // later.
        toldWhileMoving << moving;
        return int(IDOK);
    });
    moving = true;
    // The move closes the open editor, which then has to deal with its 500 although the limit is
    // 384.
    ed.Doc.Selection.SetItemIndex(1);
    moving = false;
    // The refusal is queued and comes up here, so the recording handler must stay in place until
    // this returns.
    Settle();
    SetMsgBoxHandler(previous);
    // One element means a single message, and its value false means that the move had already
    // ended.
    EXPECT_EQ(toldWhileMoving, QList<bool>{false});
    EXPECT_EQ(ed.Doc.ScriptDialogList()[0], line);
    // The refusal does not take the move back: the second entry stays current.
    EXPECT_EQ(ed.Doc.Selection.ItemIndex(), 1);
    EXPECT_FALSE(margin->isVisible());
}

// The Layer editor holds one character (0 to 9), typed or pasted; a larger
// Layer a line holds is shown whole and stays when only looked at.
TEST_F(DialogFieldsPanelTest, TheLayerEditorHoldsOneCharacter)
{
    QTemporaryDir files;
    const QString file = files.filePath(QStringLiteral("layers.ass"));
    QFile::copy(testsupport::FixturePath(QStringLiteral("entry_panes.ass")), file);
    // The copy takes over the fixture's permissions, so a read-only fixture would make the rewrite
    // below fail without this.
    QFile::setPermissions(file, QFile::permissions(file) | QFileDevice::WriteOwner);
    {
        // The second line holds Layer 12.
        QByteArray bytes = testsupport::ReadBytes(file);
        // The comma is part of the pattern, so a Layer that merely begins with 2, such as 20, is
        // not touched.
        bytes.replace("Dialogue: 2,", "Dialogue: 12,");
        ASSERT_TRUE(testsupport::WriteBytes(file, bytes));
    }
    auto w = Start(file);
    Editor& ed = w->editor();
    ASSERT_GE(ed.Doc.Count(), 2);
    auto* panel = w->findChild<DialogFieldsPanel*>();
    auto* grid = w->findChild<QTableWidget*>(QStringLiteral("DialogStringGrid"));
    ASSERT_TRUE(panel && grid);
    panel->CheckDialogStatus();
    QSpinBox* layer = panel->LayerAdvTrackBarDropDown;
    const auto openLayer = [&] {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(1, 1)).center());
        Settle();
        ASSERT_TRUE(layer->isVisible());
        layer->setFocus();
    };
    const auto layerOf = [&](int Entry) { return GetScriptDialogFiled(ed.Doc.ScriptDialogList()[Entry], dfLayer); };

    testsupport::ScriptedMsgBox boxes;
    // Each row gives a way of entering two digits and the text that must remain, which is the
    // first digit: 15 leaves 1 and 72 leaves 7.
    const struct {
        const char* name;
        std::function<void()> put;
        const char* kept;
    } ways[] = {
        {"15 typed", [&] { QTest::keyClicks(layer, QStringLiteral("15")); }, "1"},
        {"72 pasted",
         [&] {
             QApplication::clipboard()->setText(QStringLiteral("72"));
             // Pasting bypasses the single key presses, so the limit has to hold for inserted text
             // as well.
             QTest::keyClick(layer, Qt::Key_V, Qt::ControlModifier);
         },
         "7"},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        ed.Doc.Selection.SetItemIndex(0);
        Settle();
        openLayer();
        layer->selectAll();
        way.put();
        // Checked before Enter, which shows that the text is cut in the editor itself and not
        // while it is written.
        EXPECT_EQ(layer->text(), QString::fromLatin1(way.kept));
        QTest::keyClick(layer, Qt::Key_Return);
        Settle();
        EXPECT_EQ(layerOf(0), QString::fromLatin1(way.kept));
        // One digit cannot exceed 9, so the range message has no cause to appear.
        EXPECT_TRUE(boxes.shown().empty());
    }

    // Looked at and left: the larger Layer stays as it is.
    ed.Doc.Selection.SetItemIndex(1);
    Settle();
    openLayer();
    EXPECT_EQ(layer->text(), QStringLiteral("12"));
    // Enter on the untouched 12 must neither cut it to 1 nor bring up the range message.
    QTest::keyClick(layer, Qt::Key_Return);
    Settle();
    EXPECT_EQ(layerOf(1), QStringLiteral("12"));
    EXPECT_TRUE(boxes.shown().empty());
    ed.Doc.ModifySaved = true;
}

TEST_F(DialogFieldsPanelTest, TheEffectEditorWritesTheRebuiltText)
{
    auto w = Start();
    Editor& ed = w->editor();
    ed.Doc.Selection.SetItemIndex(1); // Effect "Scroll up"
    Settle();
    ASSERT_TRUE(ed.Actions.Execute(QStringLiteral("Action_Effect")));
    Settle();
    auto* form = w->findChild<TEffecTForm*>();
    ASSERT_NE(form, nullptr);
    // The count is above zero while the Effect editor is open and must be back at zero once OK has
    // closed it.
    EXPECT_NE(ed.DoNotClose, 0u);
    // The button ids are the movement modes: 0 is none, 1 is down and 2 is up.
    EXPECT_EQ(form->MoveModeRadioGroup->checkedId(), 2);
    EXPECT_FALSE(form->AppllyButton->isEnabled());
    form->MoveModeRadioGroup->button(1)->click();
    form->SpeedAdvTrackBarDropDown->setValue(30);
    form->AlphaAdvTrackBarDropDown->setValue(50);
    form->BottomAdvTrackBarDropDown->setValue(288);
    // The text is rebuilt from the controls as mode, top, bottom, speed and alpha; the 0 is the
    // top, which was not set here.
    EXPECT_EQ(form->EditEffecTEdit->text(), QStringLiteral("Scroll down;0;288;30;50"));
    EXPECT_TRUE(form->AppllyButton->isEnabled());
    form->OkButton->click();
    Settle();
    EXPECT_EQ(GetScriptDialogFiled(ed.Doc.ScriptDialogList()[1], dfEffect), QStringLiteral("Scroll down;0;288;30;50"));
    EXPECT_EQ(ed.DoNotClose, 0u);
    ed.Doc.ModifySaved = true;
}

// Removing the effect and then touching another control: OK still writes
// the removal.
TEST_F(DialogFieldsPanelTest, TheEffectEditorKeepsARemovalAcrossLaterChanges)
{
    auto w = Start();
    Editor& ed = w->editor();
    // The field is replaced in a copy of the line and the line is then put back, all before the
    // editor opens, because the form takes its starting values from it.
    ed.Doc.SetScriptDialog(1, SetScriptDialogFiled(ed.Doc.ScriptDialogList()[1],
                                                   QStringLiteral("Scroll up;40;250;25;10"), dfEffect));
    ed.Doc.Selection.SetItemIndex(1);
    Settle();
    ASSERT_TRUE(ed.Actions.Execute(QStringLiteral("Action_Effect")));
    Settle();
    auto* form = w->findChild<TEffecTForm*>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->EditEffecTEdit->text(), QStringLiteral("Scroll up;40;250;25;10"));
    // Filling the controls from the existing effect must not count as a change.
    EXPECT_FALSE(form->AppllyButton->isEnabled());
    form->MoveModeRadioGroup->button(0)->click(); // 不移动
    EXPECT_TRUE(form->AppllyButton->isEnabled());
    // One step takes the speed from 25 to 26. With no movement chosen, this must not bring the old
    // effect text back.
    QTest::keyClick(form->SpeedAdvTrackBarDropDown, Qt::Key_Up); // the speed's ▲
    EXPECT_EQ(form->SpeedAdvTrackBarDropDown->value(), 26);
    EXPECT_EQ(form->EditEffecTEdit->text(), QString());
    EXPECT_TRUE(form->AppllyButton->isEnabled());
    form->OkButton->click();
    Settle();
    // OK writes the empty text, so the removal reaches the line although the speed was changed
    // after it.
    EXPECT_EQ(GetScriptDialogFiled(ed.Doc.ScriptDialogList()[1], dfEffect), QString());
    ed.Doc.ModifySaved = true;
}

} // namespace
