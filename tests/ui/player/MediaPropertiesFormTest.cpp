// The media-properties dialog on the offscreen screen: the properties of a
// clip made with ffmpeg, captions in the interface language while names stay
// as they are, the command enabled only while the player runs and opening
// the dialog; bringing windows to the front.
#include "ui/player/MediaPropertiesForm.h"
#include "ui/common/WindowFocus.h"
#include "ui/shell/MainForm.h"
#include "common/TestText.h"
#include "common/WidgetSupport.h"
#include "ui/shell/Program.h"

#include "common/MediaClip.h"
#include "common/ScriptedHost.h"
#include "common/TestSupport.h"
#include "core/MsgBox.h"
#include "player/MediaPropertiesRows.h"
#include "editor/Editor.h"
#include "editor/PlayerToolHost.h"
#include "shell/Composition.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The value of the row captioned Caption, or "<none>".
QString Value(const MediaPropertiesDialog& Form, const QString& Caption)
{
    // Rows are searched from the top and the first caption match wins. Column 0 holds the caption
    // and column 1 the value, and both items are used unchecked, so the dialog must fill both
    // cells of every row.
    for (int r = 0; r < Form.PropertiesGrid->rowCount(); ++r)
        if (Form.PropertiesGrid->item(r, 0)->text() == Caption)
            return Form.PropertiesGrid->item(r, 1)->text();
    // An absent row gives this marker, so a test can tell it from a row that is there with an
    // empty value.
    return QStringLiteral("<none>");
}

TEST(MediaPropertiesForm, ShowsTheRecordAndStreamsOfAClip)
{
    QTemporaryDir dir;
    QString whyNot;
    const QString clip = testsupport::MakeMediaFile(dir.path(), QStringLiteral("clip.mp4"),
                                                    testsupport::kClipInputs, &whyNot);
    // Without a clip there is nothing to read, so the test is skipped with the reason that
    // MakeMediaFile left in whyNot.
    if (clip.isEmpty())
        GTEST_SKIP() << whyNot.toStdString();
    // The same record feeds the dialog and the checks on row count and file size. The fixed values
    // below come from kClipInputs instead, so other inputs there mean other numbers here.
    const TMediaProperties media = GetVideoProperties(clip);

    MediaPropertiesDialog form;
    form.SetProperties(media);
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(form.windowTitle(), U("媒体文件属性"));
    EXPECT_EQ(form.PropertiesGrid->rowCount(), MediaPropertiesRows(media).size());
    EXPECT_EQ(Value(form, U("文件名")), QStringLiteral("clip.mp4"));
    EXPECT_EQ(Value(form, U("文件路径")), clip);
    EXPECT_EQ(Value(form, U("媒体类型")), U("视频"));
    // The clip lasts one second, written as hours, minutes and seconds with the milliseconds after
    // a comma.
    EXPECT_EQ(Value(form, U("时长")), QStringLiteral("00:00:01,000"));
    EXPECT_EQ(Value(form, U("分辨率")), QStringLiteral("64 x 48"));
    EXPECT_EQ(Value(form, U("帧率")), QStringLiteral("10 fps"));
    EXPECT_EQ(Value(form, U("视频流")), QStringLiteral("1"));
    EXPECT_EQ(Value(form, U("音频流")), QStringLiteral("1"));
    // Only the exact byte count at the end is compared. The text before it varies with the size
    // the encoder produced, and so does the number in front of " kb/s" in the next check.
    EXPECT_TRUE(Value(form, U("文件大小")).endsWith(QString::number(media.FileSize) + U(" 字节)")));
    EXPECT_TRUE(Value(form, U("码率")).endsWith(QStringLiteral(" kb/s")));
    const QStringList streams = form.StreamsMemo->toPlainText().split(u'\n');
    // Exactly two parts also means that no line break follows the last stream, since that would
    // add an empty third part. The assertion stops the test before the two index accesses below.
    ASSERT_EQ(streams.size(), 2);
    EXPECT_TRUE(streams[0].startsWith(QStringLiteral("0:v:0\tVideo: "))) << qPrintable(streams[0]);
    EXPECT_TRUE(streams[1].startsWith(QStringLiteral("0:a:0\tAudio: "))) << qPrintable(streams[1]);
    EXPECT_TRUE(form.StreamsMemo->isReadOnly());
    EXPECT_EQ(form.PropertiesGrid->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST(MediaPropertiesForm, CaptionsFollowTheInterfaceLanguageNamesDoNot)
{
    // The converter is global and stands in for a change of language: a text that went through it
    // starts with "T:". A name that shows up without the prefix was therefore left alone. The
    // inner block destroys the dialog before the converter is taken away again.
    SetInterfaceTextConverter([](const QString& Text, bool) { return QStringLiteral("T:") + Text; });
    {
        TMediaProperties media;
        media.FileName = U("简体片名.mkv");
        media.FullFileName = U("/影片/简体片名.mkv");
        media.Format = QStringLiteral("AVC");
        // The list ends with a line break, but the memo is expected to show the line without it.
        media.TextList = U("0:s:0\tSubtitle: Chinese.简体\r\n");
        media.TextCount = 1;
        MediaPropertiesDialog form;
        form.SetProperties(media);
        form.show();
        QApplication::processEvents();
        EXPECT_EQ(form.windowTitle(), U("T:媒体文件属性"));
        EXPECT_EQ(form.OKButton->text(), U("T:确定(&O)"));
        EXPECT_EQ(Value(form, U("T:文件名")), U("简体片名.mkv"));
        EXPECT_EQ(Value(form, U("T:文件路径")), U("/影片/简体片名.mkv"));
        EXPECT_EQ(Value(form, U("T:分辨率")), QString()); // no picture size read
        EXPECT_EQ(Value(form, U("T:字幕流")), QStringLiteral("1"));
        EXPECT_EQ(form.StreamsMemo->toPlainText(), U("0:s:0\tSubtitle: Chinese.简体"));
    }
    // Other tests in the same process compare plain captions, so the converter must not outlive
    // this one.
    SetInterfaceTextConverter({});
}

// The window's side of the command: the dialog over Parent.
struct PropertiesWindow : PlayerToolHost {
    // Not owned. It must outlive the dialog shown over it.
    QWidget* Parent = nullptr;
    void ShowMediaProperties(const TMediaProperties& Media) override { MediaPropertiesDialog::Execute(Parent, Media); }
};

TEST(MediaPropertiesForm, TheCommandRunsWhileThePlayerRuns)
{
    ComposedEditor ed;
    testsupport::ScriptedHost host;
    QWidget parent;
    PropertiesWindow window;
    window.Parent = &parent;
    EditorHosts hosts = testsupport::HostsOf(host);
    hosts.PlayerTools = &window;
    // The editor is given pointers to host and window here, so both must stay alive until the
    // hosts are cleared at the end of the test.
    ed.SetHosts(hosts);
    ed.PlayMedia.FileName = QStringLiteral("film.mkv");
    const QString name = QStringLiteral("Action_MideaProperties");

    // Enabled is brought up to date by Update, so the test calls it after each change of
    // PlayerOpen and before it looks at the flag.
    ed.Actions.Update(name);
    EXPECT_FALSE(ed.Actions.Find(name)->Enabled);
    EXPECT_FALSE(ed.Actions.Execute(name));

    host.PlayerOpen = true;
    ed.Actions.Update(name);
    EXPECT_TRUE(ed.Actions.Find(name)->Enabled);
    QString shown;
    // Execute does not return while the modal dialog is open, so the look at the dialog is queued
    // beforehand and runs inside the dialog's own event loop. Clicking OK is what lets Execute
    // return; without it the test would hang.
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<MediaPropertiesDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        shown = Value(*form, U("文件名"));
        form->OKButton->click();
    });
    EXPECT_TRUE(ed.Actions.Execute(name));
    EXPECT_EQ(shown, QStringLiteral("film.mkv"));
    // Locals are destroyed in reverse order, so window and host go before ed. Clearing the hosts
    // keeps the editor from holding pointers to dead objects.
    ed.SetHosts({});
}

TEST(MediaPropertiesForm, TheMainWindowBindsTheCommand)
{
    const std::unique_ptr<TMainForm> formOwner = ComposeProgram(testsupport::TestWorld());
    TMainForm& form = *formOwner;
    const Action* a = form.editor().Actions.Find(QStringLiteral("Action_MideaProperties"));
    ASSERT_NE(a, nullptr);
    // Being bound and being enabled are separate: the composed program gives the command its
    // handler at the start, while Enabled depends on the player.
    EXPECT_TRUE(a->Bound());
    form.editor().Actions.Update(a->Name);
    EXPECT_FALSE(a->Enabled); // no player runs
}

TEST(WindowFocus, RaiseAndFlashOurOwnWindows)
{
    EXPECT_FALSE(FlashWindowAndFocus(nullptr));
    ForceForegroundWindow(nullptr); // nothing happens

    QWidget window;
    window.resize(200, 100);
    window.show();
    window.showMinimized();
    QApplication::processEvents();
    // A precondition: if the screen had not minimized the window, the restore checked below would
    // prove nothing.
    ASSERT_TRUE(window.isMinimized());
    EXPECT_TRUE(FlashWindowAndFocus(&window));
    QApplication::processEvents();
    EXPECT_FALSE(window.isMinimized());
    EXPECT_TRUE(window.isVisible());

    // Minimized a second time so that ForceForegroundWindow has to restore the window by itself
    // and does not profit from the call before.
    window.showMinimized();
    QApplication::processEvents();
    ForceForegroundWindow(&window);
    QApplication::processEvents();
    EXPECT_FALSE(window.isMinimized());
}

} // namespace
