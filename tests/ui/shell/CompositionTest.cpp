// The program as it is put together: the main window built the way main()
// builds it, every action record with its execute function (a menu item that
// does nothing is a fault, unless its command is not built yet and is listed
// here), every signal that the logic sends towards the window with a
// receiver (a signal nobody hears is a fault too), and every dialog the
// commands ask the window for installed; the commands bound in their areas
// reach the window's dialogs.
#include "ui/shell/MainForm.h"

#include "common/TestSupport.h"
#include "common/MainFormSupport.h"
#include "common/WidgetSupport.h"
#include "core/Document.h"
#include "core/MsgBox.h"
#include "core/EntrySelection.h"
#include "platform/Registry.h"
#include "editor/Editor.h"
#include "editor/PlayerControl.h"
#include "editor/TimeCalibration.h"
#include "editor/EditorHosts.h"
#include "editor/VideoOverlay.h"
#include "editor/VideoWindows.h"
#include "commands/script/AnnexCommands.h"
#include "commands/script/ScriptEditCommand.h"
#include "commands/script/TemplateCommands.h"
#include "commands/time/PartFiles.h"
#include "commands/time/RetimeCommands.h"
#include "commands/time/TimelineChecks.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMetaMethod>
#include <QTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Actions without a command, each for its reason. An action that gets its
// command must leave this list (the test fails while it is still listed).
const QStringList kNotBuiltYet = {
    // The player has no options dialog and no built-in filters: hidden.
    "Action_MPCOptions", "Action_EnableInternalFilters", "Action_DisableInternalFilters",
    // A hint of the entry editor, in no menu: nothing to run.
    "Action_EditPrompt",
};

class CompositionTest : public ::testing::Test {
protected:
    static std::unique_ptr<TMainForm> Start() { return testsupport::StartMainForm({QStringLiteral("lumetra")}); }

    QTemporaryDir config;
    RegistryFolderScope store{config.path()};
};

TEST_F(CompositionTest, EveryActionOfTheWindowRunsACommand)
{
    auto w = Start();
    QStringList unbound;
    for (const Action* a : w->editor().Actions.Actions())
        if (!a->Bound())
            unbound << a->Name;
    QStringList unexpected, built;
    for (const QString& name : unbound)
        if (!kNotBuiltYet.contains(name))
            unexpected << name;
    for (const QString& name : kNotBuiltYet)
        if (!unbound.contains(name))
            built << name;
    EXPECT_TRUE(unexpected.isEmpty()) << "actions that do nothing: " << unexpected.join(u' ').toStdString();
    EXPECT_TRUE(built.isEmpty()) << "listed as not built, but bound: " << built.join(u' ').toStdString();
}

// QObject::isSignalConnected for any object (it is protected: reached
// through a member pointer named in a derived class).
struct SignalProbe : QObject {
    static bool Connected(const QObject* Object, const QMetaMethod& Signal)
    {
        return (Object->*(&SignalProbe::isSignalConnected))(Signal);
    }
};

// The signals an object declares itself (its classes below QObject), each
// as "Class::signal".
QStringList UnheardSignals(const QObject* Object)
{
    QStringList r;
    const QMetaObject* mo = Object->metaObject();
    for (int i = QObject::staticMetaObject.methodCount(); i < mo->methodCount(); ++i) {
        const QMetaMethod m = mo->method(i);
        if (m.methodType() == QMetaMethod::Signal && !SignalProbe::Connected(Object, m))
            r << QString::fromLatin1(mo->className()) + QStringLiteral("::") + QString::fromLatin1(m.name());
    }
    return r;
}

TEST_F(CompositionTest, EverySignalOfTheLogicHasAReceiver)
{
    auto w = Start();
    Editor& ed = w->editor();
    const QList<const QObject*> senders = {
        &ed, &ed.Doc, &ed.Doc.Selection, &ed.Actions, &ed.TimeCheck, &PlayerControlOf(ed),
        &VideoWindowsOf(ed), &VideoOverlayOf(ed), &ed.Undo,
    };
    // Signals nobody needs to hear yet, each for its reason.
    const QStringList notBuiltYet = {
        // Heard by the style editor while it is open (its pick option, its
        // undo buttons).
        "PlayerControl::PlayerChanged",
        "UndoEngine::StacksChanged",
        // A point picked on the film waits for the override-tag editor (effects).
        "VideoOverlay::PointPicked",
        // The document-wide lists are read by every refresh of the current
        // entry; no view keeps a copy to bring up to date.
        "Document::DocumentListChanged",
    };
    QStringList unheard;
    for (const QObject* o : senders)
        for (const QString& s : UnheardSignals(o))
            if (!notBuiltYet.contains(s))
                unheard << s;
    EXPECT_TRUE(unheard.isEmpty()) << "signals nobody receives: " << unheard.join(u' ').toStdString();
}

TEST_F(CompositionTest, EveryHostOfTheEditorIsTheWindows)
{
    // A concern left headless runs its commands as if the user cancelled
    // every dialog and answered no to every question.
    auto w = Start();
    const EditorHosts& h = w->editor().GivenHosts();
    const struct {
        const char* Name;
        const void* Host;
    } hosts[] = {
        {"Window", h.Window},           {"Shell", h.Shell},
        {"Files", h.Files},             {"TimeTools", h.TimeTools},
        {"ScriptTools", h.ScriptTools}, {"SearchTools", h.SearchTools},
        {"VideoWindows", h.VideoWindows}, {"BatchTools", h.BatchTools},
        {"TimingTools", h.TimingTools}, {"BilingualTools", h.BilingualTools},
        {"EntryEditor", h.EntryEditor}, {"PlayerTools", h.PlayerTools},
    };
    for (const auto& x : hosts)
        EXPECT_NE(x.Host, nullptr) << x.Name;
}

// The commands bound in their areas that open a window reach the window's
// part through the hosts: run from the composed program on a small script,
// each shows its dialog (closed at once) or its message.
TEST_F(CompositionTest, TheAreasCommandsOpenTheWindowsParts)
{
    QTemporaryDir files;
    const QString file = files.filePath(QStringLiteral("entry_panes.ass"));
    ASSERT_TRUE(QFile::copy(testsupport::FixturePath("entry_panes.ass"), file));
    const struct {
        ActionId Id;
        const char* Window;  // the dialog's class, nullptr for a message
        const char* Message; // the message's caption
    } cases[] = {
        {ActionId::Action_Find, "TFindDialogBoxForm", nullptr},
        {ActionId::Action_Replace, "TFindDialogBoxForm", nullptr},
        {ActionId::Action_ScriptCmd, "TStyleEditForm", nullptr},
        {ActionId::Action_SearchScript, "TSearchScripTForm", nullptr},
        {ActionId::Action_Effect, "TEffecTForm", nullptr},
        {ActionId::Action_DVTimeSubtitle, "TDVTimeForm", nullptr},
        {ActionId::Action_Spp2Pgs, "TSpp2PgsForm", nullptr},
        {ActionId::Action_PngSubTitle, "TffmpegForm", nullptr},
        {ActionId::Action_ManualBilingul, nullptr, "匹配当前双语字幕"},
        {ActionId::Action_Uninstall, nullptr, "卸载 Lumetra"},
    };
    for (const auto& c : cases) {
        const QString name = ActionName(c.Id);
        testsupport::ScriptedMsgBox boxes({IDCANCEL});
        auto w = testsupport::StartMainForm({QStringLiteral("lumetra"), file});
        Editor& ed = w->editor();
        ed.Doc.Selection.SetItemIndex(1);
        ed.Doc.Selection.SetSelected(1, true);
        // A modal dialog is closed as soon as it shows.
        QStringList shown;
        QTimer::singleShot(0, [&shown] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                shown << QString::fromLatin1(modal->metaObject()->className());
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
                else
                    modal->close();
            }
        });
        ed.Actions.Update(c.Id);
        ASSERT_TRUE(ed.Actions.Find(c.Id)->Available()) << name.toStdString();
        EXPECT_TRUE(ed.Actions.Execute(c.Id)) << name.toStdString();
        testsupport::Settle();
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget != w.get() && widget->isVisible())
                shown << QString::fromLatin1(widget->metaObject()->className());
        if (c.Window) {
            EXPECT_TRUE(shown.contains(QString::fromLatin1(c.Window))) << name.toStdString() << ": "
                                                                        << shown.join(u' ').toStdString();
        } else {
            ASSERT_FALSE(boxes.shown().empty()) << name.toStdString();
            EXPECT_EQ(boxes.shown().front().caption, QString::fromUtf8(c.Message)) << name.toStdString();
        }
    }
}

} // namespace
