// Text typed into the entry editor while a tool window is open, in the
// program as main() starts it: the window's button (or its OK) runs work on
// the document, and that work starts as a command does. The typing lands
// once, in its entry, as an undo step of its own beneath the tool's, and the
// tool's work is done on the document that holds it.
#include "ui/shell/EntryTextEdit.h"

#include "common/MainFormSupport.h"
#include "common/TestSupport.h"
#include "common/TypedTextWatch.h"
#include "core/EditLock.h"
#include "core/EntrySelection.h"
#include "core/UndoRecorder.h"
#include "editor/Editor.h"
#include "platform/Registry.h"
#include "script/DialogFields.h"
#include "ui/effects/CountDownForm.h"
#include "ui/effects/KalaOKSecStyleForm.h"
#include "ui/effects/KalaOkStyleForm.h"
#include "ui/effects/Stereo3dForm.h"
#include "ui/player/FfmpegForm.h"
#include "ui/script/EffectForm.h"
#include "ui/script/ModifyForm.h"
#include "ui/script/ScriptHeadForms.h"
#include "ui/script/TagEditorPanels.h"
#include "ui/script/TagPropertyPanel.h"
#include "ui/shell/MainForm.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using testsupport::ScriptedMsgBox;
using testsupport::Settle;

namespace {

// None of the documents below contains these letters, so finding them in an entry means the typing
// has landed there.
const QString kTyped = QStringLiteral("zq");

// The Style rows below list their 23 values in this order. Both format lines must stay above the
// documents built from them, as globals of one file are initialized in the order they are written.
const QByteArray kStylesFormat =
    "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, Italic, "
    "Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, "
    "MarginR, MarginV, Encoding\r\n";
// Text comes last, which lets it hold commas of its own, as {\pos(100,100)} does.
const QByteArray kEventsFormat = "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n";

// Two karaoke rows laid out as the layout window lays them out.
const QByteArray kSong =
    "[Script Info]\r\nScriptType: v4.00+\r\nPlayResX: 1920\r\nPlayResY: 1080\r\n\r\n[V4+ Styles]\r\n" + kStylesFormat +
    "Style: KalaOkUpLine,Arial,48,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,1,1,30,30,20,1\r\n"
    "Style: KalaOkDownLine,Arial,48,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,1,3,30,30,20,"
    "1\r\n\r\n[Events]\r\n" +
    kEventsFormat +
    "Dialogue: 1,0:01:00.00,0:01:05.00,KalaOkUpLine,,0000,0000,0000,,{\\K150\\K50}a{\\K100}b\r\n"
    "Dialogue: 2,0:01:03.00,0:01:08.00,KalaOkDownLine,,0000,0000,0000,,{\\K150\\K60}c{\\K90}d\r\n";

// A small script whose first line has a position.
const QByteArray kScript = "[Script Info]\r\nScriptType: v4.00+\r\nPlayResX: 384\r\nPlayResY: 288\r\n\r\n"
                           "[V4+ Styles]\r\n" +
                           kStylesFormat +
                           "Style: Default,Arial,20,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,"
                           "1,2,2,2,10,10,10,1\r\n\r\n[Events]\r\n" +
                           kEventsFormat +
                           "Dialogue: 0,0:00:00.20,0:00:01.80,Default,,0,0,0,,{\\pos(100,100)}one\r\n"
                           "Dialogue: 0,0:00:02.00,0:00:03.00,Default,,0,0,0,,two\r\n";

const QByteArray kLyrics = "[00:01.00]one\r\n[00:03.00]two\r\n";

// An ffmpeg that writes the subtitle file it was given (in its working
// folder) as its output, so the job's document can be read afterwards.
const QByteArray kCopyingFfmpeg = R"(#!/bin/sh
for a; do case "$a" in file:*) out=${a#file:};; esac; done
[ -n "$out" ] || exit 0
cat SubTitle* > "$out"
)";

// Members are public because the cases are lambdas that reach them through a reference to the
// fixture. The order for a case is Start, Open, Type, then the tool's button; NewSteps and writes
// count from the latest Type.
class ToolWindowTypedTextTest : public ::testing::Test {
public:
    // The document FileName holding Bytes, its first entry current.
    void Start(const QString& FileName, const QByteArray& Bytes)
    {
        // The window of the previous case goes first, before the next document is written and
        // opened.
        w.reset();
        fixture = files.filePath(FileName);
        ASSERT_TRUE(testsupport::WriteBytes(fixture, Bytes));
        w = testsupport::StartMainForm({QStringLiteral("lumetra"), fixture});
        // Keyboard focus only takes effect in the active window, and Type depends on it.
        QApplication::setActiveWindow(w.get());
        edit = w->findChild<EntryTextEdit*>(QStringLiteral("SubTitleRichEdit"));
        ASSERT_NE(edit, nullptr);
        // The typing goes to the current entry, and the checks look for it in Items()[0].
        ed().Doc.Selection.SelectOnly(0);
        Settle();
        // Every time the typed text arrives in an entry.
        watch.Watch(ed().Doc, kTyped, w.get());
    }
    void TearDown() override
    {
        // The window is closed down before its files are unregistered. The temporary folder still
        // exists here, so its listing finds every file the cases wrote; the names come without a
        // path and are joined to it again.
        w.reset();
        for (const QString& f : QDir(files.path()).entryList(QDir::Files))
            UnregisterOpenedFile(files.filePath(f));
    }
    Editor& ed() { return w->editor(); }
    // Chooses the command Name as its menu item does.
    void Open(const char* Name)
    {
        QAction* a = w->action(QString::fromLatin1(Name));
        ASSERT_NE(a, nullptr) << Name;
        // Runs before the enabled check, so the command is judged by the state the idle pass
        // leaves.
        w->IdlePass();
        ASSERT_TRUE(a->isEnabled()) << Name;
        // trigger() does nothing on a disabled action, hence the check above. For a command whose
        // window is modal this call returns only after that window has closed.
        a->trigger();
        Settle();
    }
    // Back in the entry editor, the user types at the end of its text.
    void Type()
    {
        // Both counters are reset before the first key, so steps made earlier, such as a first
        // conversion to 3D, are not taken for the tool's.
        watch.Clear();
        undoBefore = ed().Undo.UndoStackList.size();
        edit->setFocus();
        // The caret at the end makes the expected text simply the old text followed by zq.
        edit->moveCursor(QTextCursor::End);
        QTest::keyClicks(edit, kTyped);
        Settle();
        // The premise of every case: the text is in the editor but not yet in the document, so
        // only the tool's button can bring it there.
        ASSERT_TRUE(edit->EditorText().endsWith(kTyped));
        ASSERT_FALSE(ed().Doc.Items()[0].contains(kTyped)) << "the typing waits in the editor";
    }
    // Titles of the undo records made since the typing, the newest first.
    QStringList NewSteps() const
    {
        // New records are put at the front, so the ones added since Type are the first size -
        // undoBefore: with 1 before and 3 now, records 0 and 1. The title is the part of a record
        // before the first character 1.
        const QStringList& stack = w->editor().Undo.UndoStackList;
        QStringList r;
        for (qsizetype i = 0; i < stack.size() - undoBefore; ++i)
            r << stack[i].section(QChar(1), 0, 0);
        return r;
    }
    template <typename Form>
    Form* Find()
    {
        // gtest's ASSERT macros need a function returning void, so this only notes a failure and
        // may return null; callers check the pointer before using it.
        auto* f = w->findChild<Form*>();
        EXPECT_NE(f, nullptr);
        if (f) {
            EXPECT_TRUE(f->isVisible());
        }
        return f;
    }

    QTemporaryDir config;
    RegistryFolderScope store{config.path()};
    QTemporaryDir files;
    QString fixture;
    // Declared after store and files, so that even without TearDown the window is destroyed before
    // the folders it works in.
    std::unique_ptr<TMainForm> w;
    EntryTextEdit* edit = nullptr;
    testsupport::TypedTextWatch watch;
    // Refers into watch, so it has to be declared after it.
    const QList<int>& writes = watch.Writes;
    qsizetype undoBefore = 0;
};

TEST_F(ToolWindowTypedTextTest, WorkFromAToolWindowTakesWhatWasTypedFirst)
{
    using T = ToolWindowTypedTextTest;
    // act ends with the tool's work finished and done only looks at the result. The checks common
    // to all cases run between the two.
    struct Case {
        const char* name;
        const char* file;
        QByteArray bytes;
        // Opens the window, types in the editor, presses the button.
        std::function<void(T&)> act;
        // The tool's work, done on the document with the typing in it.
        std::function<void(T&)> done;
        // False where the work leaves the document alone, as with the LRC code and the video job;
        // the typing's step is then the only one required.
        bool toolSteps; // the tool's work leaves undo steps of its own
        // The typing's step: an entry of a 3D document is edited as a pair.
        QString typingStep = kEditEntryUndoTitle;
    };
    // Makes the act for either button. Ok is captured by value because the returned lambda runs
    // long after this call has ended. The changed bar value comes after the typing, and apply must
    // be enabled by then; apply leaves the window open, so it is closed by hand.
    const auto karaokeLayout = [](bool Ok) {
        return [Ok](T& t) {
            t.Open("Action_KalaOkStyle");
            auto* form = t.Find<TKalaOkStyleForm>();
            ASSERT_NE(form, nullptr);
            t.Type();
            form->FirstBarDropDown->setValue(2000);
            ASSERT_TRUE(form->AppllyButton->isEnabled());
            QTest::mouseClick(Ok ? form->OkButton : form->AppllyButton, Qt::LeftButton);
            Settle();
            if (!Ok)
                form->close();
            Settle();
        };
    };
    // The newest step must carry the layout command's own hint. The text is only searched for bzq,
    // the last syllable with the typing, so the layout may change the tags around it. value(0)
    // gives an empty title instead of failing on an empty list.
    const auto laidOut = [](T& t) {
        EXPECT_EQ(t.NewSteps().value(0), t.ed().Actions.HintOf(ActionId::Action_KalaOkStyle));
        EXPECT_TRUE(t.ed().Doc.Items()[0].contains(QStringLiteral("b") + kTyped))
            << t.ed().Doc.Items()[0].toStdString();
    };
    const Case cases[] = {
        {"the fill-style window's OK", "fill.ass", kSong,
         [](T& t) {
             t.Open("Action_KalaOKSecStyle");
             auto* form = t.Find<TKalaOKSecStyleForm>();
             ASSERT_NE(form, nullptr);
             t.Type();
             QTest::mouseClick(form->SecTimeStyleButtons->button(2), Qt::LeftButton);
             QTest::mouseClick(form->OKButton, Qt::LeftButton);
             Settle();
         },
         [](T& t) {
             // Only the tag name changes: {\K150\K50}a{\K100}b becomes {\ko150\ko50}a{\ko100}b,
             // with zq kept behind it. The second row is converted too, though it is not the
             // current one.
             EXPECT_EQ(t.ed().Doc.Items()[0], QStringLiteral("{\\ko150\\ko50}a{\\ko100}b") + kTyped);
             EXPECT_EQ(t.ed().Doc.Items()[1], QStringLiteral("{\\ko150\\ko60}c{\\ko90}d"));
         },
         true},
        {"the count-down window's OK", "countdown.ass", kSong,
         [](T& t) {
             t.Open("Action_KalaOKCountDown");
             auto* form = t.Find<TCountDownForm>();
             ASSERT_NE(form, nullptr);
             t.Type();
             QTest::mouseClick(form->OKButton, Qt::LeftButton);
             Settle();
         },
         [](T& t) {
             // The two rows of the song and three added lines make five.
             ASSERT_EQ(t.ed().Doc.Count(), 5) << "three count-down lines";
             EXPECT_TRUE(t.ed().Doc.Items()[0].endsWith(QStringLiteral("b") + kTyped))
                 << t.ed().Doc.Items()[0].toStdString();
         },
         true},
        {"the layout window's apply button", "layout.ass", kSong, karaokeLayout(false), laidOut, true},
        {"the layout window's OK", "layout-ok.ass", kSong, karaokeLayout(true), laidOut, true},
        {"the 3D window's OK", "make3d.ass", kScript,
         [](T& t) {
             t.Open("Action_3DSub");
             auto* form = t.Find<TSubTitleText3DForm>();
             ASSERT_NE(form, nullptr);
             t.Type();
             form->TypeButtons->button(1)->click();
             form->OKButton->click();
             Settle();
         },
         [](T& t) {
             // Two lines become four entries, and the partner of entry 0 is entry 2. Both must end
             // in onezq, which shows that the pair was made from the text with the typing in it.
             ASSERT_EQ(t.ed().Doc.Count(), 4) << "each line made a pair";
             EXPECT_TRUE(t.ed().Doc.Items()[0].endsWith(QStringLiteral("one") + kTyped));
             EXPECT_TRUE(t.ed().Doc.Items()[2].endsWith(QStringLiteral("one") + kTyped));
         },
         true},
        {"the 3D window's apply button", "edit3d.ass", kScript,
         [](T& t) {
             // Made 3D first, then opened again to move the current pair.
             t.Open("Action_3DSub");
             auto* make = t.Find<TSubTitleText3DForm>();
             ASSERT_NE(make, nullptr);
             make->OKButton->click();
             Settle();
             ASSERT_EQ(t.ed().Doc.Count(), 4);
             // Opened a second time on the finished pair. Type comes only now, so the step that
             // made the pair lies below undoBefore and is not counted.
             t.Open("Action_3DSub");
             auto* form = t.Find<TSubTitleText3DForm>();
             ASSERT_NE(form, nullptr);
             t.Type();
             form->YEdit->setFocus();
             // With everything selected, the typed 60 replaces the old value instead of being
             // added to it.
             form->YEdit->selectAll();
             QTest::keyClicks(form->YEdit, QStringLiteral("60"));
             ASSERT_TRUE(form->AppllyButton->isEnabled());
             form->AppllyButton->click();
             Settle();
             form->CancelButton->click();
             Settle();
         },
         [](T& t) {
             EXPECT_EQ(t.NewSteps().value(0), QStringLiteral("改变3D字幕位置"));
             // Only the vertical position is checked, as the new 60 directly before the closing
             // bracket, followed by the entry's text with the typing.
             EXPECT_TRUE(t.ed().Doc.Items()[0].contains(QStringLiteral(",60)}one") + kTyped))
                 << t.ed().Doc.Items()[0].toStdString();
         },
         true, QStringLiteral("编辑3D字幕")},
        {"the effect window's OK", "effect.ass", kScript,
         [](T& t) {
             t.Open("Action_Effect");
             auto* form = t.Find<TEffecTForm>();
             ASSERT_NE(form, nullptr);
             t.Type();
             form->MoveModeRadioGroup->button(1)->click();
             ASSERT_TRUE(form->AppllyButton->isEnabled());
             form->OkButton->click();
             Settle();
         },
         [](T& t) {
             // The effect goes into the line's Effect field, with its parameters after the name,
             // so the start is compared. The text itself must gain nothing but the typing.
             EXPECT_TRUE(GetScriptDialogFiled(t.ed().Doc.ScriptDialogList()[0], dfEffect)
                             .startsWith(QStringLiteral("Scroll down")));
             EXPECT_EQ(t.ed().Doc.Items()[0], QStringLiteral("{\\pos(100,100)}one") + kTyped);
         },
         true},
        {"the script head window's OK", "head.ass", kScript,
         [](T& t) {
             // The command waits while its window is open.
             bool pressed = false;
             // Queued before the command is chosen, because trigger() does not return while this
             // window is open; the window's own event loop then runs the lambda. Holding pressed
             // by reference works since Open outlives the lambda's run.
             QTimer::singleShot(0, t.w.get(), [&] {
                 auto* form = t.Find<TScriptEdiTForm>();
                 ASSERT_NE(form, nullptr);
                 t.Type();
                 form->MeasurePixelComboBox->setCurrentText(QStringLiteral("768x576"));
                 form->OkButton->click();
                 pressed = true;
             });
             t.Open("Action_ScriptEdit");
             // A failed ASSERT inside the lambda leaves only the lambda, so this shows that it got
             // as far as the OK button.
             EXPECT_TRUE(pressed);
         },
         [](T& t) {
             // From 384x288 to 768x576 both sides double, so \pos(100,100) becomes \pos(200,200).
             EXPECT_EQ(t.ed().Doc.Items()[0], QStringLiteral("{\\pos(200,200)}one") + kTyped)
                 << "the position scaled with the script";
         },
         true},
        {"the LRC preview code window's apply", "lyrics.lrc", kLyrics,
         [](T& t) {
             t.ed().LrcTagsCode = QStringLiteral("{\\an5}");
             t.Open("Action_LrcScriTagsCode");
             auto* form = t.Find<TModifyForm>();
             ASSERT_NE(form, nullptr);
             t.Type();
             form->b_ParPanel->ItalicCheckBox->click();
             Settle();
             form->g_ButtonsPanel->OkButton->click();
             Settle();
         },
         [](T& t) {
             // The code belongs to the editor and not to an entry: italic adds \i1 to it, while
             // the entry gains only the typing.
             EXPECT_TRUE(t.ed().LrcTagsCode.contains(QStringLiteral("\\i1"))) << t.ed().LrcTagsCode.toStdString();
             EXPECT_EQ(t.ed().Doc.Items()[0], QStringLiteral("one") + kTyped);
         },
         false},
        {"the subtitle video window's OK", "video.ass", kScript,
         [](T& t) {
             const QString ffmpeg = t.files.filePath(QStringLiteral("ffmpeg"));
             ASSERT_TRUE(testsupport::WriteBytes(ffmpeg, kCopyingFfmpeg));
             // A newly written file is not executable, and the job has to run this script as its
             // ffmpeg.
             ASSERT_TRUE(QFile::setPermissions(ffmpeg, QFile::permissions(ffmpeg) | QFile::ExeOwner));
             t.ed().Paths.ffmpegExe = ffmpeg;
             t.Open("Action_PngSubTitle");
             // A QPointer turns null when the form is destroyed, which is how the wait below
             // notices the end of the job. The wait keeps handling events, so the job can go on
             // meanwhile.
             QPointer<TffmpegForm> form = t.Find<TffmpegForm>();
             ASSERT_NE(form, nullptr);
             t.Type();
             form->OutFileNameEdit->setText(t.files.filePath(QStringLiteral("out.mov")));
             form->OKButton->click();
             ASSERT_TRUE(QTest::qWaitFor([&] { return form.isNull(); }, 30000)) << "the job did not end";
         },
         [](T& t) {
             // The script copied its subtitle input here, so these bytes are the document as the
             // job saw it.
             QFile out(t.files.filePath(QStringLiteral("out.mov")));
             ASSERT_TRUE(out.open(QIODevice::ReadOnly));
             EXPECT_TRUE(out.readAll().contains(("{\\pos(100,100)}one" + kTyped).toUtf8()))
                 << "the job wrote the document with the typing";
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In place before the window starts and until the case is checked, so message boxes of the
        // whole round go to it.
        ScriptedMsgBox answers;
        Start(QString::fromLatin1(c.file), c.bytes);
        c.act(*this);
        // Once, into its entry, as the oldest of the new steps.
        EXPECT_EQ(writes.value(0), 0);
        const QStringList steps = NewSteps();
        // Exactly one record with this title means the typing was neither split into several steps
        // nor entered twice.
        EXPECT_EQ(steps.count(c.typingStep), 1) << steps.join(u'|').toStdString();
        if (c.toolSteps) {
            // At least two: the typing's step and one or more of the tool's. Index 0 is the
            // newest, so an undo takes back the tool's work before the typing.
            EXPECT_GE(steps.size(), 2) << steps.join(u'|').toStdString();
            EXPECT_NE(steps.value(0), c.typingStep) << "the tool's step lies above the typing";
        }
        c.done(*this);
    }
}

} // namespace
