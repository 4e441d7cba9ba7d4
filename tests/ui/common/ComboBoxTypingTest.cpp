// Sizes typed into the editable size boxes of the script head, options and
// ffmpeg windows in the program as composed, key by key as the keyboard
// sends them: to the widget that has the focus after a click into the box.
// Each box takes only a size, also pasted, dropped or composed, and Enter
// leaves its drop-down list as it is.
#include "common/InsertedText.h"
#include "common/MainFormSupport.h"
#include "common/TestSupport.h"
#include "core/EditLock.h"
#include "editor/Editor.h"
#include "platform/Registry.h"
#include "ui/player/FfmpegForm.h"
#include "ui/script/ScriptHeadForms.h"
#include "ui/shell/MainForm.h"
#include "ui/shell/OptionsForm.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QFile>
#include <QLineEdit>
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

const QByteArray kTypingScript =
    "[Script Info]\r\nScriptType: v4.00+\r\nPlayResX: 384\r\nPlayResY: 288\r\n\r\n"
    "[V4+ Styles]\r\nFormat: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, "
    "Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, "
    "MarginL, MarginR, MarginV, Encoding\r\n"
    "Style: Default,Arial,20,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,2,2,10,10,10,1\r\n"
    "\r\n[Events]\r\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n"
    "Dialogue: 0,0:00:00.20,0:00:01.80,Default,,0,0,0,,one\r\n";

enum class SizeBox { ScriptHead, Options, Ffmpeg };

const char* SizeBoxName(SizeBox Box)
{
    switch (Box) {
    case SizeBox::ScriptHead:
        return "the script head's resolution";
    case SizeBox::Options:
        return "the options' blank preview size";
    case SizeBox::Ffmpeg:
        return "the ffmpeg window's picture size";
    }
    return "";
}

// Clicks into Box and types Keys as the keyboard does: each key goes to the
// widget that has the focus ('\b' is Backspace, '\r' Enter).
void TypeIntoSizeBox(QComboBox* Box, const QString& Keys)
{
    QApplication::setActiveWindow(Box->window());
    QTest::mouseClick(Box->lineEdit(), Qt::LeftButton);
    for (const QChar c : Keys) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClicks(focus, QString(c));
    }
}

class ComboBoxTypingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fixture = files.filePath(QStringLiteral("typing.ass"));
        ASSERT_TRUE(testsupport::WriteBytes(fixture, kTypingScript));
        w = testsupport::StartMainForm({QStringLiteral("lumetra"), fixture});
        // The ffmpeg window needs a program to name; none runs here.
        const QString stub = files.filePath(QStringLiteral("ffmpeg"));
        ASSERT_TRUE(testsupport::WriteBytes(stub, "#!/bin/sh\nexit 0\n"));
        QFile::setPermissions(stub, QFile::permissions(stub) | QFileDevice::ExeOwner);
        w->editor().Paths.ffmpegExe = stub;
    }
    void TearDown() override
    {
        w.reset();
        UnregisterOpenedFile(fixture);
    }
    // The command Name, enabled as the idle update does.
    QAction* Command(const char* Name)
    {
        QAction* a = w->action(QString::fromLatin1(Name));
        EXPECT_NE(a, nullptr) << Name;
        if (!a)
            return nullptr;
        w->editor().Actions.Update(QString::fromLatin1(Name));
        Settle();
        EXPECT_TRUE(a->isEnabled()) << Name;
        return a->isEnabled() ? a : nullptr;
    }
    // Opens the window of Box through its command, runs Steps with the box
    // while the window is open, then closes the window when it is still open.
    void WithSizeBox(SizeBox Box, const std::function<void(QComboBox*)>& Steps)
    {
        bool ran = false;
        QAction* command = Command(Box == SizeBox::ScriptHead ? "Action_ScriptEdit"
                                   : Box == SizeBox::Options  ? "Action_Option"
                                                              : "Action_PngSubTitle");
        ASSERT_NE(command, nullptr);
        switch (Box) {
        case SizeBox::ScriptHead:
            // The command waits while its window is open.
            QTimer::singleShot(0, w.get(), [&] {
                QPointer<TScriptEdiTForm> form = w->findChild<TScriptEdiTForm*>();
                ASSERT_NE(form, nullptr);
                ran = true;
                Steps(form->MeasurePixelComboBox);
                if (form && form->isVisible())
                    form->CancelButton->click();
            });
            command->trigger();
            break;
        case SizeBox::Options:
            QTimer::singleShot(0, w.get(), [&] {
                QPointer<TOptionsForm> form = w->findChild<TOptionsForm*>();
                ASSERT_NE(form, nullptr);
                ran = true;
                Steps(form->PreviewPixelComboBox);
                if (form && form->isVisible())
                    form->reject();
            });
            command->trigger();
            break;
        case SizeBox::Ffmpeg: {
            command->trigger();
            Settle();
            QPointer<TffmpegForm> form = w->findChild<TffmpegForm*>();
            ASSERT_NE(form, nullptr);
            // Enter presses OK: without an output name the job only says so.
            form->OutFileNameEdit->clear();
            ran = true;
            Steps(form->PixelComboBox);
            if (form)
                form->close();
            Settle();
            break;
        }
        }
        EXPECT_TRUE(ran) << SizeBoxName(Box);
    }

    QTemporaryDir config;
    RegistryFolderScope store{config.path()};
    QTemporaryDir files;
    QString fixture;
    std::unique_ptr<TMainForm> w;
};

TEST_F(ComboBoxTypingTest, ASizeBoxTakesOnlyASize)
{
    struct Case {
        SizeBox box;
        const char* keys;
        const char* expected;
    };
    const Case cases[] = {
        // Letters go; an "x" counts only once and not first.
        {SizeBox::ScriptHead, "x12ax3x4", "12x34"},
        {SizeBox::Options, "x12ax3x4", "12x34"},
        {SizeBox::Ffmpeg, "x12ax3x4", "12x34"},
        // Only the ffmpeg window turns "X" into "x".
        {SizeBox::ScriptHead, "1920X1080x", "19201080x"},
        {SizeBox::Options, "1920X1080x", "19201080x"},
        {SizeBox::Ffmpeg, "1920X1080x", "1920x1080"},
        // Backspace takes back the "x": another one is taken then.
        {SizeBox::ScriptHead, "12x\bx5\b6", "12x6"},
        {SizeBox::Options, "12x\bx5\b6", "12x6"},
        {SizeBox::Ffmpeg, "12x\bx5\b6", "12x6"},
        // What a list item begins with is typed as it is.
        {SizeBox::ScriptHead, "1280x720", "1280x720"},
        {SizeBox::Options, "1280x720", "1280x720"},
        {SizeBox::Ffmpeg, "1280x720", "1280x720"},
    };
    ScriptedMsgBox boxes;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(SizeBoxName(c.box)) + ", keys " + c.keys);
        QString typed;
        WithSizeBox(c.box, [&](QComboBox* Box) {
            Box->clearEditText();
            TypeIntoSizeBox(Box, QString::fromLatin1(c.keys));
            typed = Box->currentText();
        });
        EXPECT_EQ(typed, QString::fromLatin1(c.expected));
    }
}

// Text that comes in one piece passes the same key filter, character by
// character: pasted by Ctrl+V, Shift+Insert or the box's own menu, dropped,
// or committed by an input method.
TEST_F(ComboBoxTypingTest, PastedDroppedOrComposedTextPassesTheKeyFilter)
{
    // Into the box's edit (which the keys reach through the box).
    const auto into = [](testsupport::InsertText Way) {
        return [Way](QComboBox* Box, const QString& Text) { Way(Box->lineEdit(), Text); };
    };
    const struct {
        const char* name;
        std::function<void(QComboBox*, const QString&)> put;
    } ways[] = {
        {"Ctrl+V", into(testsupport::PasteByKeys(Qt::Key_V, Qt::ControlModifier))},
        {"Shift+Insert", into(testsupport::PasteByKeys(Qt::Key_Insert, Qt::ShiftModifier))},
        {"the menu", into(testsupport::PasteByMenu)},
        {"a drop", into(testsupport::DropText)},
        {"an input method", into(testsupport::CommitText)},
    };
    ScriptedMsgBox boxes;
    for (const SizeBox box : {SizeBox::ScriptHead, SizeBox::Options, SizeBox::Ffmpeg}) {
        SCOPED_TRACE(SizeBoxName(box));
        WithSizeBox(box, [&](QComboBox* Box) {
            for (const auto& way : ways) {
                SCOPED_TRACE(way.name);
                Box->clearEditText();
                TypeIntoSizeBox(Box, QString());
                way.put(Box, QStringLiteral("64x48;junk"));
                EXPECT_EQ(Box->currentText(), QStringLiteral("64x48"));
            }
            // As typed, only the ffmpeg window turns "X" into "x".
            Box->clearEditText();
            ways[0].put(Box, QStringLiteral("1920X1080\n"));
            EXPECT_EQ(Box->currentText(), box == SizeBox::Ffmpeg ? QStringLiteral("1920x1080")
                                                                 : QStringLiteral("19201080"));
        });
    }
}

TEST_F(ComboBoxTypingTest, EnterLeavesTheSizeListAsItIs)
{
    ScriptedMsgBox boxes;
    for (const SizeBox box : {SizeBox::ScriptHead, SizeBox::Options, SizeBox::Ffmpeg}) {
        SCOPED_TRACE(SizeBoxName(box));
        int added = -1;
        WithSizeBox(box, [&](QComboBox* Box) {
            added = 0;
            QObject::connect(Box->model(), &QAbstractItemModel::rowsInserted, Box, [&] { ++added; });
            Box->clearEditText();
            TypeIntoSizeBox(Box, QStringLiteral("1234x567\r"));
        });
        EXPECT_EQ(added, 0);
    }
}

TEST_F(ComboBoxTypingTest, EnteringTheResolutionBoxTellsWhetherItIsTheDefault)
{
    w->editor().Settings.DefaultPlayResX = 1280;
    w->editor().Settings.DefaultPlayResY = 720;
    WithSizeBox(SizeBox::ScriptHead, [&](QComboBox* Box) {
        auto* form = qobject_cast<TScriptEdiTForm*>(Box->window());
        ASSERT_NE(form, nullptr);
        Box->setEditText(QStringLiteral("1280x720"));
        ASSERT_FALSE(form->DefaultCheckBox->isChecked());
        QApplication::setActiveWindow(form);
        QTest::mouseClick(Box->lineEdit(), Qt::LeftButton);
        EXPECT_TRUE(form->DefaultCheckBox->isChecked());
    });
}

TEST_F(ComboBoxTypingTest, LeavingTheBlankPreviewSizeChecksIt)
{
    ScriptedMsgBox boxes;
    WithSizeBox(SizeBox::Options, [&](QComboBox* Box) {
        Box->clearEditText();
        TypeIntoSizeBox(Box, QStringLiteral("12x34"));
        // Its own drop-down leaves the box where it is.
        Box->showPopup();
        Settle();
        Box->hidePopup();
        Settle();
        EXPECT_TRUE(boxes.shown().empty());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        Settle();
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, QString::fromUtf8("分辨率不能低于 320x240"));
        EXPECT_TRUE(Box->hasFocus()) << "the focus is back in the box";
    });
}

} // namespace
