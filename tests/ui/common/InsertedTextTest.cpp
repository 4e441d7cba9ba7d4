// The fields that filter typed keys, in the program as composed: text pasted
// by Ctrl+V, Shift+Insert or the field's own menu, dropped, or committed by
// an input method is filtered as typing it is, character by character.
#include "common/InsertedText.h"
#include "common/MainFormSupport.h"
#include "common/TestSupport.h"
#include "core/EditLock.h"
#include "editor/Editor.h"
#include "platform/Registry.h"
#include "ui/common/ColorPicker.h"
#include "ui/common/InsertedTextAsKeys.h"
#include "ui/common/MaskedTimeEdit.h"
#include "ui/edit/SeparateForm.h"
#include "ui/player/DVTimeForm.h"
#include "ui/script/ModifyForm.h"
#include "ui/script/StyleEditForm.h"
#include "ui/shell/MainForm.h"
#include "ui/time/AddTimeForm.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using testsupport::ScriptedMsgBox;
using testsupport::Settle;

namespace {

const QByteArray kScript =
    "[Script Info]\r\nScriptType: v4.00+\r\nPlayResX: 384\r\nPlayResY: 288\r\n\r\n"
    "[V4+ Styles]\r\nFormat: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, "
    "Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, "
    "MarginL, MarginR, MarginV, Encoding\r\n"
    "Style: Default,Arial,20,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,2,2,10,10,10,1\r\n"
    "\r\n[Events]\r\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n"
    "Dialogue: 0,0:00:00.20,0:00:01.80,Default,,0,0,0,,one two\r\n"
    "Dialogue: 0,0:00:02.00,0:00:03.00,Default,,0,0,0,,three\r\n";

using testsupport::CommitText;
using testsupport::DropText;
using testsupport::InsertText;
using testsupport::KeysTo;
using testsupport::PasteByKeys;
using testsupport::PasteByMenu;

// Typing Text, key by key.
void Typed(QLineEdit* Edit, const QString& Text)
{
    for (const QChar c : Text) {
        if (c.unicode() < 256) {
            QTest::keyClicks(KeysTo(Edit), QString(c));
            continue;
        }
        // A key of another script's layout: no Qt key code, its character.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(KeysTo(Edit), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(KeysTo(Edit), &release);
    }
}

class InsertedTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fixture = files.filePath(QStringLiteral("fields.ass"));
        ASSERT_TRUE(testsupport::WriteBytes(fixture, kScript));
        w = testsupport::StartMainForm({QStringLiteral("lumetra"), fixture});
        ASSERT_EQ(w->editor().Doc.Count(), 2);
    }
    void TearDown() override
    {
        Settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        w.reset();
        UnregisterOpenedFile(fixture);
    }
    // The command Name, enabled as the idle update does.
    QAction* Command(const char* Name)
    {
        w->editor().Actions.UpdateAll();
        Settle();
        QAction* a = w->action(QString::fromLatin1(Name));
        EXPECT_TRUE(a && a->isEnabled()) << Name;
        return a && a->isEnabled() ? a : nullptr;
    }
    // Runs Steps with the dialog of type Form that the command Name opens
    // modally, then closes it.
    template <class Form>
    void WithModal(const char* Name, const std::function<void(Form*)>& Steps)
    {
        QAction* a = Command(Name);
        ASSERT_NE(a, nullptr);
        bool ran = false;
        testsupport::WhenShown<Form>([&](Form* F) {
            ran = true;
            Steps(F);
            F->reject();
        });
        a->trigger();
        Settle();
        EXPECT_TRUE(ran) << Name;
    }
    // Runs Steps with the window of type Form that the command Name opens
    // beside the main window, then closes it.
    template <class Form>
    void WithTool(const char* Name, const std::function<void(Form*)>& Steps)
    {
        QAction* a = Command(Name);
        ASSERT_NE(a, nullptr);
        a->trigger();
        Settle();
        QPointer<Form> form = w->findChild<Form*>();
        ASSERT_NE(form, nullptr) << Name;
        Steps(form);
        if (form)
            form->close();
        Settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QTemporaryDir config;
    RegistryFolderScope store{config.path()};
    QTemporaryDir files;
    QString fixture;
    std::unique_ptr<TMainForm> w;
};

// Every field whose typed keys are filtered takes from a bad string what
// typing it takes, by every way text comes in one piece.
TEST_F(InsertedTextTest, APastedDroppedOrComposedStringIsFilteredAsTypingIt)
{
    const char* const wayNames[] = {"typed", "Ctrl+V", "Shift+Insert", "the menu", "a drop", "an input method"};
    const InsertText ways[] = {Typed,       PasteByKeys(Qt::Key_V, Qt::ControlModifier),
                               PasteByKeys(Qt::Key_Insert, Qt::ShiftModifier),
                               PasteByMenu, DropText, CommitText};

    // Puts Bad into the emptied Edit by every way and expects Kept each time.
    const auto check = [&](QLineEdit* Edit, const QString& Bad, const QString& Kept) {
        ASSERT_NE(Edit, nullptr);
        for (size_t i = 0; i < std::size(ways); ++i) {
            SCOPED_TRACE(wayNames[i]);
            QApplication::setActiveWindow(Edit->window());
            KeysTo(Edit)->setFocus();
            Edit->clear();
            Edit->setCursorPosition(0);
            ways[i](Edit, Bad);
            EXPECT_EQ(Edit->text(), Kept);
        }
    };
    const auto u = [](const char* S) { return QString::fromUtf8(S); };
    const struct {
        const char* name;
        std::function<void()> run;
    } fields[] = {
        // (The number dialog's field filters typed keys only; a pasted
        // non-number is told at OK, TimeDialogsUi.)
        {"DV视频时间码's 修正为",
         [&] {
             WithModal<TDVTimeForm>("Action_DVTimeSubtitle", [&](TDVTimeForm* F) {
                 check(F->MaskEdit2, u("1½2:3¾4:٣5²6"), u("12:34:56"));
             });
         }},
        {"搜索时间's time",
         [&] {
             WithModal<TAddTimeForm>("Action_GotoTime", [&](TAddTimeForm* F) {
                 check(F->TimeMaskEdit, u("01:0½2:03,٣456"), u("01:02:03,456"));
             });
         }},
        {"拆分本条字幕's count",
         [&] {
             WithModal<TSeparateForm>("Action_Separate", [&](TSeparateForm* F) {
                 F->NumRadioButton->click();
                 check(F->NumComboBox->lineEdit(), u("3a;4"), u("34"));
             });
         }},
        {"the style editor's font size and outline",
         [&] {
             WithTool<TStyleEditForm>("Action_ScriptCmd", [&](TStyleEditForm* F) {
                 check(F->FontsizeComboBox->lineEdit(), u("28;junk,9"), u("289"));
                 check(F->OutlineWidthEdit, u("2.5;x,1"), u("2.51"));
             });
         }},
        {"the colour picker's hex value",
         [&] {
             WithTool<TStyleEditForm>("Action_ScriptCmd", [&](TStyleEditForm* F) {
                 bool ran = false;
                 testsupport::WhenShown<TfrmGetColor>([&](TfrmGetColor* P) {
                     ran = true;
                     check(P->HexMaskEdit, u("#zz12;AB3 C"), u("12AB3C"));
                     P->reject();
                 });
                 QTest::mouseClick(F->PrimaryColourPanel, Qt::LeftButton);
                 EXPECT_TRUE(ran);
             });
         }},
        {"the override-code editor's number edits",
         [&] {
             WithTool<TModifyForm>("Action_ModifyCmd", [&](TModifyForm* F) {
                 // A signed and an unsigned value.
                 check(F->findChild<QLineEdit*>(QStringLiteral("faxEdit")), u("-1a;2.5,"), u("-12.5"));
                 check(F->findChild<QLineEdit*>(QStringLiteral("SideLineWidthEdit")), u("-1a;2.5,"), u("12.5"));
                 // Digits of another script: a scale that writes no code.
                 check(F->findChild<QLineEdit*>(QStringLiteral("ScaleXEdit")), u("١٢٠1２0"), u("10"));
             });
         }},
    };
    ScriptedMsgBox boxes;
    for (const auto& f : fields) {
        SCOPED_TRACE(f.name);
        f.run();
    }
}

// A field whose menu the program replaces (the time fields while a film
// plays: a right press stamps the time, no menu) keeps it; otherwise its
// own menu shows.
TEST(InsertedText, AMenuOfTheProgramStaysItsOwn)
{
    MaskedTimeEdit field;
    field.show();
    int asked = 0;
    QObject::connect(&field, &QWidget::customContextMenuRequested, [&] { ++asked; });
    bool menuShown = false;
    const auto ask = [&] {
        menuShown = false;
        QTimer::singleShot(0, &field, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                menuShown = true;
                menu->close();
            }
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), field.mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(&field, &event);
        Settle();
    };
    field.setContextMenuPolicy(Qt::CustomContextMenu);
    ask();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(menuShown);
    field.setContextMenuPolicy(Qt::DefaultContextMenu);
    ask();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(menuShown);
}

// An input method commits its composition to the field losing the focus.
// QWidget's destructor takes the focus after the destructors of the edit's
// or its combo box's own classes have run: the field being destroyed takes
// nothing through the paste filter, a whole one takes the text as typed.
TEST(InsertedText, TextCommittedAsTheFocusLeavesReachesOnlyAWholeField)
{
    // Stands in for the input method, and records what reaches the edit
    // as typed keys.
    struct Composition : QObject {
        QStringList typed;
        bool eventFilter(QObject* Watched, QEvent* Event) override
        {
            if (Event->type() == QEvent::KeyPress)
                typed << static_cast<QKeyEvent*>(Event)->text();
            if (Event->type() == QEvent::FocusAboutToChange) {
                QInputMethodEvent commit;
                commit.setCommitString(QStringLiteral("好"));
                QApplication::sendEvent(Watched, &commit);
            }
            return false;
        }
    };
    for (const bool boxed : {false, true}) {
        for (const bool destroyed : {false, true}) {
            SCOPED_TRACE(boxed ? "in a combo box" : "an edit");
            SCOPED_TRACE(destroyed ? "the field destroyed" : "the focus moved on");
            Composition composition;
            QWidget window;
            QLineEdit* edit = new QLineEdit(&window);
            if (boxed) {
                delete edit;
                auto* box = new QComboBox(&window);
                box->setEditable(true);
                edit = box->lineEdit();
            }
            auto* other = new QLineEdit(&window);
            other->move(0, 40);
            QWidget* field = KeysTo(edit);
            edit->installEventFilter(&composition);
            field->installEventFilter(&composition);
            PassInsertedTextAsKeys(edit);
            window.show();
            QApplication::setActiveWindow(&window);
            field->setFocus();
            ASSERT_TRUE(field->hasFocus());
            if (destroyed) {
                delete field;
                EXPECT_EQ(composition.typed, QStringList());
            } else {
                other->setFocus();
                EXPECT_EQ(composition.typed, QStringList(QStringLiteral("好")));
                EXPECT_EQ(edit->text(), QStringLiteral("好"));
            }
        }
    }
}

} // namespace
