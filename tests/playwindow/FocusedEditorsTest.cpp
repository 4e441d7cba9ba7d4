// Editors left by the real keyboard and pointer, with the focus where a
// user's focus is: the colour picker closed without OK by Esc, its close
// box, Alt+C or an accessibility press gives back the colour it was opened
// with, even with a colour typed into its focused hex field; every in-cell
// editor of the dialogue-fields panel writes its value however it is left;
// the script head's resolution box is checked when it is left.
#include "PlayWindowSupport.h"
#include "XKeys.h"
#include "XPointer.h"

#include "common/TestSupport.h"
#include "common/WidgetSupport.h"
#include "commands/script/ScriptEditCommand.h"
#include "core/MsgBox.h"
#include "editor/Editor.h"
#include "editor/FileCommands.h"
#include "editor/PlayerControl.h"
#include "script/DialogFields.h"
#include "ui/common/ColorPicker.h"
#include "ui/script/DialogFieldsPanel.h"
#include "ui/script/ModifyForm.h"
#include "ui/script/ScriptHeadForms.h"
#include "ui/script/StyleEditForm.h"
#include "ui/shell/MainForm.h"
#include "ui/shell/OptionsForm.h"
#include "ui/shell/Program.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Skipping returns from the function the macro stands in, so it belongs in the test body itself,
// ahead of Start(); put in a helper it would end the helper alone. It expands to several
// statements, so it cannot be the unbraced body of an if.
#define NEED_X(pointer, keys)                                                 \
    if (!NoDisplayReason().isEmpty())                                         \
        GTEST_SKIP() << NoDisplayReason().toStdString();                      \
    if (!(pointer).Ready() || !(keys).Ready())                                \
        GTEST_SKIP() << "the X test extension cannot be loaded";

// Works out a point on the screen, which is what the pointer is given. It is only right for where
// the widget stands at the time of the call, so the window has to be shown and in place first.
QPoint Centre(const QWidget* W)
{
    return W->mapToGlobal(W->rect().center());
}

// The running program on a copy of the fixture, its window active.
class FocusedEditors : public ::testing::Test {
protected:
    // Returns void because the ASSERT macros need it; a failed one ends Start() alone, and the
    // calling test goes on. The document is opened only after the window is active, and its first
    // entry is then selected, the one the tests read back as entry 0.
    void Start()
    {
        file = dir.filePath(QStringLiteral("panes.ass"));
        ASSERT_TRUE(QFile::copy(testsupport::FixturePath("entry_panes.ass"), file));
        // QFile::copy takes the permissions over with the content, so a read-only fixture would
        // give a read-only copy, and the Ctrl+S case has to write to it.
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        w = ComposeProgram(testsupport::TestWorld());
        w->resize(1240, 790);
        w->move(0, 0);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        // Keys made on the X server go to whichever window has the focus there, so nothing may be
        // typed before the window is active.
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        ASSERT_TRUE(OpenSourceFile(ed(), file, 0, 0, -1));
        testsupport::Settle();
        ed().Doc.Selection.SetItemIndex(0);
        testsupport::Settle();
    }
    // Also runs after a skipped test, when the window was never made, hence the check of w. The
    // edits a test leaves behind are marked as saved before the window is destroyed.
    void TearDown() override
    {
        if (w)
            ed().Doc.ModifySaved = true;
        w.reset();
        // Objects handed to deleteLater() wait for an event loop, and none runs here. This comes
        // after the reset so that those the window's own destruction leaves behind go as well.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Valid only between Start() and the reset in TearDown(), as it goes through w.
    Editor& ed() { return w->editor(); }
    // Reads the line of the script afresh on each call, so it can be polled in a wait. Index
    // counts entries from 0, and Field is one of the df constants.
    QString Field(int Index, int Field) { return GetScriptDialogFiled(ed().Doc.ScriptDialogList()[Index], Field); }

    XPointer pointer;
    XKeys keys;
    QTemporaryDir dir;
    QString file;
    std::unique_ptr<TMainForm> w;
};

// Runs Act on the picker once a click has opened it (the picker's own loop
// runs meanwhile), then waits until it has closed.
bool PickerDoes(XPointer& Pointer, QWidget* Panel, std::function<void(TfrmGetColor*)> Act)
{
    bool acted = false;
    // Null both before the picker opens and after it has been destroyed; acted tells the two
    // apart, so the wait below cannot end before the picker has come and gone.
    QPointer<TfrmGetColor> seen;
    // Set up before the click, because the code after the click no longer has a say once the
    // picker's own loop is running. A failed ASSERT inside Act leaves only Act, and acted still
    // becomes true.
    testsupport::WhenShown<TfrmGetColor>([&](TfrmGetColor* p) {
        seen = p;
        Act(p);
        acted = true;
    });
    Pointer.Click(Centre(Panel));
    // Waits for the picker to be destroyed, not just hidden. False means it never opened, Act did
    // not finish, or the picker still exists after 15 seconds.
    return QTest::qWaitFor([&] { return acted && !seen; }, 15000);
}

// A colour typed into the picker's hex field, which has the focus, with or
// without Return.
void TypeColour(XPointer& Pointer, XKeys& Keys, TfrmGetColor* P, bool Return)
{
    P->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(P));
    Pointer.Click(Centre(P->HexMaskEdit));
    ASSERT_TRUE(QTest::qWaitFor([P] { return P->HexMaskEdit->hasFocus(); }, testsupport::kPatientWaitMs));
    // Selects the old colour so that the typed digits replace it instead of being added to it.
    Keys.Chord({QStringLiteral("Control_L"), QStringLiteral("a")});
    Keys.Type(QStringLiteral("3366cc"));
    ASSERT_TRUE(QTest::qWaitFor([P] { return P->HexMaskEdit->text().toUpper() == QLatin1String("3366CC"); }, testsupport::kPatientWaitMs))
        << P->HexMaskEdit->text().toStdString();
    // With Return the picker already holds the new colour in RetColor while it is still open, so
    // closing it without OK has something to undo. Without Return the colour is only text in the
    // field.
    if (Return) {
        Keys.Chord({QStringLiteral("Return")});
        ASSERT_TRUE(QTest::qWaitFor([P] { return P->RetColor == 0x3366CC; }, testsupport::kPatientWaitMs));
    }
    // The ways of closing all start from here: the field still has the focus and has not been
    // left, so whatever leaving it sets off happens during the close.
    ASSERT_TRUE(P->HexMaskEdit->hasFocus());
}

// One way of closing an open picker, with what should come of it. Both picker tests run through
// the same table.
struct PickerClose {
    const char* name;
    std::function<void(XKeys&, TfrmGetColor*)> close;
    bool taken; // the typed colour is the result
};

// Alt+O is the one row that takes the colour: it proves that the typed colour does arrive when
// accepted. It has to stay last, because the override code test compares the rows before it with
// the entry's first text.
const PickerClose kPickerCloses[] = {
    {"Esc", [](XKeys& K, TfrmGetColor*) { K.Chord({QStringLiteral("Escape")}); }, false},
    {"the close box", [](XKeys& K, TfrmGetColor* P) { K.CloseBox(P->winId()); }, false},
    {"Alt+C", [](XKeys& K, TfrmGetColor*) { K.Chord({QStringLiteral("Alt_L"), QStringLiteral("c")}); }, false},
    {"取消 pressed through accessibility",
     [](XKeys&, TfrmGetColor* P) {
         // A press made this way involves no pointer or key event, so nothing moves the focus out
         // of the hex field beforehand as a user's click could.
         QAccessibleInterface* button = QAccessible::queryAccessibleInterface(P->CancelButton);
         ASSERT_TRUE(button && button->actionInterface());
         button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
     },
     false},
    {"Alt+O", [](XKeys& K, TfrmGetColor*) { K.Chord({QStringLiteral("Alt_L"), QStringLiteral("o")}); }, true},
};

TEST_F(FocusedEditors, ThePickerOfTheStyleEditorClosedWithoutOkKeepsTheColourItWasOpenedWith)
{
    NEED_X(pointer, keys);
    Start();
    // Kept to put the styles back before each round. The Alt+O round changes the colour, and the
    // next round would otherwise not start from &H00FFFFFF.
    const QStringList head = ed().Doc.ScriptHeadList();
    for (const bool withReturn : {true, false}) {
        for (const PickerClose& c : kPickerCloses) {
            SCOPED_TRACE(std::string(c.name) + (withReturn ? ", typed with Return" : ", typed"));
            ed().Doc.SetScriptHeadList(head);
            ASSERT_TRUE(ed().Actions.Execute(QStringLiteral("Action_ScriptCmd")));
            testsupport::Settle();
            QPointer<TStyleEditForm> form = w->findChild<TStyleEditForm*>();
            ASSERT_TRUE(form);
            // The result is read from the style line of Default, so that has to be the style being
            // edited.
            ASSERT_EQ(form->NameListComboBox->currentText(), QStringLiteral("Default"));
            form->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(form));
            ASSERT_TRUE(PickerDoes(pointer, form->PrimaryColourPanel, [&](TfrmGetColor* p) {
                TypeColour(pointer, keys, p, withReturn);
                c.close(keys, p);
                // Closing may take effect only after the key or press has been handled, so the
                // step stays inside the picker's loop until the picker has left the screen.
                EXPECT_TRUE(QTest::qWaitFor([p] { return !p->isVisible(); }, testsupport::kPatientWaitMs));
            }));
            // The style editor itself is accepted in every round. An unchanged colour is therefore
            // owed to the picker giving it back, not to the editor dropping its changes.
            form->OkButton->click();
            testsupport::Settle();
            ASSERT_FALSE(form);
            // The comma in the filter keeps out styles whose names merely begin with Default. With
            // no match value(0) is an empty string, and the comparison fails instead of reading
            // past the list.
            const QString line = ed().Doc.ScriptHeadList().filter(QStringLiteral("Style: Default,")).value(0);
            // Counted from 0, section 3 of "Style: Default,font,size,colour,..." is the primary
            // colour. The typed 3366cc shows up there as &H003366CC.
            EXPECT_EQ(line.section(u',', 3, 3), c.taken ? QStringLiteral("&H003366CC") : QStringLiteral("&H00FFFFFF"))
                << line.toStdString();
        }
    }
}

TEST_F(FocusedEditors, ThePickerOfTheOverrideCodeEditorClosedWithoutOkWritesNothing)
{
    NEED_X(pointer, keys);
    Start();
    // The form stays open through all the rows, so each row that takes nothing is compared with
    // this one text.
    const QString before = ed().Doc.Items()[0];
    ed().Actions.UpdateAll();
    QAction* open = w->action(QStringLiteral("Action_ModifyCmd"));
    ASSERT_TRUE(open && open->isEnabled());
    open->trigger();
    testsupport::Settle();
    QPointer<TModifyForm> form = w->findChild<TModifyForm*>();
    ASSERT_TRUE(form);
    auto* colour = form->findChild<QWidget*>(QStringLiteral("ColorPanel"));
    ASSERT_TRUE(colour && colour->isVisible() && colour->isEnabled());
    for (const PickerClose& c : kPickerCloses) {
        SCOPED_TRACE(c.name);
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        ASSERT_TRUE(PickerDoes(pointer, colour, [&](TfrmGetColor* p) {
            TypeColour(pointer, keys, p, false);
            c.close(keys, p);
            EXPECT_TRUE(QTest::qWaitFor([p] { return !p->isVisible(); }, testsupport::kPatientWaitMs));
        }));
        // Lets queued work finish first: for the rows that must write nothing, a write arriving
        // late would otherwise be missed.
        testsupport::Settle();
        const QString entry = ed().Doc.Items()[0];
        EXPECT_EQ(entry.contains(QStringLiteral("3366CC")), c.taken) << entry.toStdString();
        if (!c.taken) {
            EXPECT_EQ(entry, before);
        }
    }
    form->close();
    testsupport::Settle();
}

// Each in-cell editor, given a value and left each way; the value is in the
// entry, and after a save by the keyboard in the file.
TEST_F(FocusedEditors, EveryWayOfLeavingACellEditorWritesItsValue)
{
    NEED_X(pointer, keys);
    Start();
    auto* panel = w->findChild<DialogFieldsPanel*>();
    auto* grid = w->findChild<QTableWidget*>(QStringLiteral("DialogStringGrid"));
    auto* pane = w->findChild<QTextEdit*>(QStringLiteral("SubTitleRichEdit"));
    ASSERT_TRUE(panel && grid && pane);
    // The cells clicked are in row 1 of the grid. The place is worked out at each click, so it
    // follows any scrolling or change of width.
    const auto cellCentre = [grid](int Col) {
        return grid->viewport()->mapToGlobal(grid->visualItemRect(grid->item(1, Col)).center());
    };
    // The way of leaving is told the column it starts from, because the cell to click next depends
    // on it.
    struct Way {
        const char* name;
        std::function<void(int Col)> leave;
    };
    // Column 6 is the last one tested, so its neighbour is column 5. Ctrl+S is pressed with the
    // editor still open: the value has to reach the entry before the file is written.
    const Way ways[] = {
        {"a click on the next cell", [&](int Col) { pointer.Click(cellCentre(Col == 6 ? 5 : Col + 1)); }},
        {"Tab", [&](int) { keys.Chord({QStringLiteral("Tab")}); }},
        {"Shift+Tab", [&](int) { keys.Chord({QStringLiteral("Shift_L"), QStringLiteral("Tab")}); }},
        {"Enter", [&](int) { keys.Chord({QStringLiteral("Return")}); }},
        {"a click in the text editor", [&](int) { pointer.Click(Centre(pane->viewport())); }},
        {"保存 by Ctrl+S", [&](int) { keys.Chord({QStringLiteral("Control_L"), QStringLiteral("s")}); }},
    };
    // Ties a grid column to the script field it shows and to the widget that opens over its cell.
    struct Column {
        int col;
        int field;
        QWidget* editor;
    };
    const Column columns[] = {
        {1, dfLayer, panel->LayerAdvTrackBarDropDown},   {2, dfMarginL, panel->MarginLAdvTrackBarDropDown},
        {3, dfMarginR, panel->MarginRAdvTrackBarDropDown}, {4, dfMarginV, panel->MarginVAdvTrackBarDropDown},
        {5, dfName, panel->NameEdit},                     {6, dfEffect, panel->EffecTEdit},
    };
    // Counts the rounds, 1 to 36 for six ways and six columns, and makes the typed values differ
    // from round to round.
    int n = 0;
    for (const Way& way : ways) {
        for (const Column& c : columns) {
            ++n;
            SCOPED_TRACE(std::string(way.name) + ", column " + std::to_string(c.col));
            // A value the field does not hold yet.
            QString typed;
            // What the script should hold, which for the margins is not what was typed: they are
            // kept with four digits. In round 2 "102" is typed and "0102" expected; 100 + n stays
            // at three digits up to round 36.
            QString stored;
            if (c.col == 1) {
                // One digit from 1 to 9: round 7 gives 7 % 9 + 1 = 8, or 9 if the field already
                // holds 8. A value already there would let the check below pass without anything
                // having been written.
                typed = stored = QString::number(n % 9 + 1);
                if (stored == Field(0, c.field))
                    typed = stored = QString::number((n + 1) % 9 + 1);
            } else if (c.col <= 4) {
                typed = QString::number(100 + n);
                stored = QStringLiteral("0") + typed;
            } else {
                typed = stored = (c.col == 5 ? QStringLiteral("NameF") : QStringLiteral("Effect")) + QString::number(n);
            }
            w->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
            pointer.Click(cellCentre(c.col));
            ASSERT_TRUE(QTest::qWaitFor([&] { return c.editor->isVisible() && c.editor->hasFocus(); }, testsupport::kPatientWaitMs));
            // Nothing is selected by the test first. As the editor must then show exactly the
            // typed text, it has to open empty or with its old value selected.
            keys.Type(typed);
            const auto shown = [&] {
                if (auto* spin = qobject_cast<QSpinBox*>(c.editor))
                    return spin->text();
                // Whatever is not a spin box is taken for a line edit without a check, so an
                // editor of another kind added to the table needs its own branch here.
                return static_cast<QLineEdit*>(c.editor)->text();
            };
            // The keys arrive through the X server some time after they are sent. Leaving before
            // the last one is in would test a shorter value.
            ASSERT_TRUE(QTest::qWaitFor([&] { return shown() == typed; }, testsupport::kPatientWaitMs)) << shown().toStdString();
            way.leave(c.col);
            EXPECT_TRUE(QTest::qWaitFor([&] { return Field(0, c.field) == stored; }, testsupport::kPatientWaitMs))
                << Field(0, c.field).toStdString() << " is not " << stored.toStdString();
            EXPECT_TRUE(QTest::qWaitFor([&] { return !c.editor->hasFocus(); }, testsupport::kPatientWaitMs));
            if (QString(way.name).contains(QLatin1String("Ctrl+S"))) {
                QFile saved(file);
                ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
                // Section 1 is what lies between the first and the second "Dialogue: ", the first
                // entry. The separator is not part of it, so it is put back in front for the field
                // to be found.
                const QString first = QStringLiteral("Dialogue: ") +
                                      QString::fromUtf8(saved.readAll()).section(QStringLiteral("Dialogue: "), 1, 1);
                EXPECT_EQ(GetScriptDialogFiled(first, c.field), stored) << first.toStdString();
            }
            // The editor the click on the next cell opened goes too.
            for (const Column& other : columns)
                if (other.editor->isVisible()) {
                    // An editor still open would let a later round find it visible without its own
                    // click having opened it.
                    pointer.Click(Centre(pane->viewport()));
                    ASSERT_TRUE(QTest::qWaitFor([&] { return !other.editor->isVisible(); }, testsupport::kPatientWaitMs));
                }
            testsupport::Settle();
        }
    }
}

// Leaving the resolution box for another of its dialog's controls checks
// it: too small, a message and the focus back; else the point picked on the
// film is cleared. Going to OK (which checks itself) or Cancel shows nothing.
TEST_F(FocusedEditors, LeavingTheResolutionBoxChecksIt)
{
    NEED_X(pointer, keys);
    Start();
    // Shown without a loop of its own, so the steps can follow each other here in the test. It
    // lives on the stack and is destroyed before TearDown() destroys its parent window.
    TScriptEdiTForm form(w.get(), ed());
    form.MeasurePixelComboBox->setCurrentText(QStringLiteral("384x288"));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // A reference to the player's own point, so the test both sets it and sees it cleared.
    TCoordinate& point = PlayerControlOf(ed()).Pick.ModifyCoor;
    // The message names 320x240 as the least size. 300x200 is under it both ways, 1280x200 only in
    // height, which shows that each side is checked by itself; the last two sizes pass.
    const struct {
        const char* typed;
        std::function<void()> leave;
        bool message;
        bool cleared;
    } cases[] = {
        {"300x200", [&] { keys.Chord({QStringLiteral("Tab")}); }, true, false},
        {"1280x200", [&] { pointer.Click(Centre(form.TitleEdit)); }, true, false},
        {"1280x720", [&] { keys.Chord({QStringLiteral("Tab")}); }, false, true},
        {"640x480", [&] { pointer.Click(Centre(form.TitleEdit)); }, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // New for each case, so that the count of messages below is that of this case alone.
        testsupport::ScriptedMsgBox boxes;
        // Any point other than 0,0 will do: cleared means both are 0, and the check could not tell
        // that from a point that was never set.
        point.X = 5;
        point.Y = 6;
        form.MeasurePixelComboBox->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return form.MeasurePixelComboBox->hasFocus(); }, testsupport::kPatientWaitMs));
        form.MeasurePixelComboBox->lineEdit()->selectAll();
        keys.Type(QLatin1String(c.typed));
        ASSERT_TRUE(QTest::qWaitFor([&] { return form.MeasurePixelComboBox->currentText() == QLatin1String(c.typed); },
                                    testsupport::kPatientWaitMs));
        c.leave();
        // A message that must not come cannot be waited for, so a fixed time is given for a late
        // one to appear.
        QTest::qWait(100);
        testsupport::Settle();
        if (c.message) {
            ASSERT_EQ(boxes.shown().size(), 1u);
            EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("分辨率不能低于 320x240"));
            EXPECT_TRUE(form.MeasurePixelComboBox->hasFocus());
        } else {
            EXPECT_TRUE(boxes.shown().empty());
        }
        EXPECT_EQ(point.X == 0 && point.Y == 0, c.cleared) << point.X << "," << point.Y;
        EXPECT_TRUE(form.isVisible());
    }
    // OK and Cancel: OK refuses the size with its own message, Cancel closes.
    {
        // Shared by both clicks: the count is 1 after OK and still 1 after Cancel, so Cancel added
        // none.
        testsupport::ScriptedMsgBox boxes;
        form.MeasurePixelComboBox->setFocus();
        form.MeasurePixelComboBox->setCurrentText(QStringLiteral("300x200"));
        pointer.Click(Centre(form.OkButton));
        QTest::qWait(100);
        testsupport::Settle();
        EXPECT_EQ(boxes.shown().size(), 1u);
        EXPECT_TRUE(form.isVisible());
        // Back into the box, which still holds 300x200. Only then is the click on Cancel a way of
        // leaving the box with a size that would be refused.
        form.MeasurePixelComboBox->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return form.MeasurePixelComboBox->hasFocus(); }, testsupport::kPatientWaitMs));
        pointer.Click(Centre(form.CancelButton));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }, testsupport::kPatientWaitMs));
        testsupport::Settle();
        EXPECT_EQ(boxes.shown().size(), 1u);
    }
}

// The options dialog's resolution box the same way: left for another
// control it is checked; left for 取消, or by Esc, the dialog closes with no
// message and takes nothing. 确定 (clicked, held, or Enter in the box) and
// 生成空白预览视频 say why they refuse the size, once, and keep the dialog
// open: no video is made, the old one stays.
TEST_F(FocusedEditors, TheOptionsResolutionBoxLeftForCancelClosesWithoutAMessage)
{
    NEED_X(pointer, keys);
    Start();
    const QString stored = ed().Settings.DefaultPreview.Pixel;
    // If the setting were already 300x200, the check that it stays unchanged would pass even when
    // the refused size was taken.
    ASSERT_NE(stored, QStringLiteral("300x200"));
    // An ffmpeg that notes each run and makes its output.
    const QString runs = dir.filePath(QStringLiteral("ffmpeg-runs"));
    // A shell script in its place: it adds its arguments to the runs file, and its loop leaves the
    // last argument in out, where it writes "made". Any run therefore shows twice, in the runs
    // file and in the video's content.
    const QString ffmpeg = dir.filePath(QStringLiteral("ffmpeg"));
    ASSERT_TRUE(testsupport::WriteBytes(
        ffmpeg, ("#!/bin/sh\necho \"$*\" >> '" + runs.toUtf8() + "'\nfor a; do out=$a; done\necho made > \"$out\"\n")
                    .constData()));
    // The script is written as a plain file, which cannot be started until its owner may execute
    // it.
    QFile::setPermissions(ffmpeg, QFile::permissions(ffmpeg) | QFileDevice::ExeOwner);
    ed().Paths.ffmpegExe = ffmpeg;
    const QString preview = ed().Paths.DefaultPreviewFileName;
    ASSERT_TRUE(testsupport::WriteBytes(preview, "old"));
    ed().Actions.UpdateAll();
    QAction* options = w->action(QStringLiteral("Action_Option"));
    ASSERT_TRUE(options && options->isEnabled());
    // A click as a hand makes it: the button is held a moment, so that what
    // the press sets off runs before the release.
    const auto click = [&](QWidget* Target) {
        pointer.MoveTo(Centre(Target));
        pointer.Button(true);
        QTest::qWait(150);
        pointer.Button(false);
    };
    // Each way is handed the form, because the dialog is looked up anew in every case.
    const struct {
        const char* name;
        std::function<void(TOptionsForm*)> leave;
        bool message;
    } cases[] = {
        {"a click on 取消", [&](TOptionsForm* F) { click(F->CancelButton); }, false},
        {"Esc", [&](TOptionsForm*) { keys.Chord({QStringLiteral("Escape")}); }, false},
        {"Tab", [&](TOptionsForm*) { keys.Chord({QStringLiteral("Tab")}); }, true},
        {"a click on the page list", [&](TOptionsForm* F) { click(F->OptionsTreeView); }, true},
        {"a click on 确定", [&](TOptionsForm* F) { pointer.Click(Centre(F->OkButton)); }, true},
        {"a held click on 确定", [&](TOptionsForm* F) { click(F->OkButton); }, true},
        {"Enter", [&](TOptionsForm*) { keys.Chord({QStringLiteral("Return")}); }, true},
        {"a click on 生成空白预览视频", [&](TOptionsForm* F) { pointer.Click(Centre(F->ReGetButton)); }, true},
        {"a held click on 生成空白预览视频", [&](TOptionsForm* F) { click(F->ReGetButton); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScriptedMsgBox boxes;
        // Set by the steps and checked after the dialog has closed. A failed ASSERT in the steps
        // only leaves the lambda, so ran shows whether they found the dialog at all.
        bool ran = false, closed = false, focusBack = false;
        // The dialog's own loop runs while the steps do.
        QTimer::singleShot(0, w.get(), [&] {
            QPointer<TOptionsForm> form = w->findChild<TOptionsForm*>();
            ASSERT_NE(form, nullptr);
            ran = true;
            ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
            form->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(form));
            QComboBox* box = form->PreviewPixelComboBox;
            // Turns the pages until the one with the box shows; the bound of 8 ends the loop if
            // none does, and the check after it then fails.
            for (int page = 0; page < 8 && !box->isVisible(); ++page)
                form->SelectPage(page);
            ASSERT_TRUE(box->isVisible());
            pointer.Click(Centre(box->lineEdit()));
            // An editable combo box is the focus proxy of its line edit, so the focus is asked of
            // the box although the click went into the edit.
            ASSERT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }, testsupport::kPatientWaitMs));
            keys.Chord({QStringLiteral("Control_L"), QStringLiteral("a")});
            keys.Type(QStringLiteral("300x200"));
            ASSERT_TRUE(QTest::qWaitFor([&] { return box->currentText() == QLatin1String("300x200"); }, testsupport::kPatientWaitMs))
                << box->currentText().toStdString();
            c.leave(form);
            // When a message is due the dialog should stay, so the whole 300 ms is spent watching
            // that it does; a dialog that should close gets up to 3 seconds. A form already
            // destroyed counts as closed.
            closed = QTest::qWaitFor([&] { return !form || !form->isVisible(); }, c.message ? 300 : 3000);
            QTest::qWait(100);
            testsupport::Settle();
            if (form && form->isVisible()) {
                // Read before reject(), which closes the dialog so that the command that opened it
                // can return.
                focusBack = box->hasFocus();
                form->reject();
            }
        });
        // Does not come back until the dialog has closed, which is why the steps were queued
        // beforehand. The checks below run afterwards, on what the steps noted.
        options->trigger();
        testsupport::Settle();
        ASSERT_TRUE(ran);
        if (c.message) {
            // Exactly one: a click on 确定 or 生成空白预览视频 both leaves the box and presses a button that
            // refuses the size, and the user is to be told once.
            ASSERT_EQ(boxes.shown().size(), 1u);
            EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("分辨率不能低于 320x240"));
            EXPECT_FALSE(closed);
            EXPECT_TRUE(focusBack);
        } else {
            EXPECT_TRUE(boxes.shown().empty());
            EXPECT_TRUE(closed);
        }
        // Holds for every case, with or without a message: the setting is as it was, ffmpeg was
        // not run, and the video still reads "old".
        EXPECT_EQ(ed().Settings.DefaultPreview.Pixel, stored);
        EXPECT_FALSE(QFile::exists(runs));
        EXPECT_EQ(testsupport::ReadBytes(preview), QByteArray("old"));
    }
}

} // namespace
