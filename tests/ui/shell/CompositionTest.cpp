// The program as it is put together: the main window built the way main()
// builds it, every action record with its execute function (a menu item that
// does nothing is a fault, unless its command is not built yet and is listed
// here), every signal that the logic sends towards the window with a
// receiver (a signal nobody hears is a fault too), and every dialog the
// commands ask the window for installed.
#include "ui/shell/MainForm.h"

#include "common/TestSupport.h"
#include "common/MainFormSupport.h"
#include "core/Document.h"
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

#include <QMetaMethod>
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
    };
    for (const auto& x : hosts)
        EXPECT_NE(x.Host, nullptr) << x.Name;
}

} // namespace
