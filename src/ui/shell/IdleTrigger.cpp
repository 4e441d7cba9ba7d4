#include "ui/shell/IdleTrigger.h"

#include "editor/Editor.h"
#include "editor/PlayerControl.h"
#include "editor/VideoWindows.h"
#include "shell/FileAssociations.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

IdleTrigger::IdleTrigger(Editor& Ed, std::function<void()> Pass, QObject* parent)
    : QObject(parent)
    , actions_(Ed.Actions)
    , pass_(std::move(Pass))
{
    soon_.setSingleShot(true);
    soon_.setInterval(0);
    connect(&soon_, &QTimer::timeout, this, [this] {
        if (!stopped_)
            pass_();
    });

    const Document* doc = &Ed.Doc;
    const auto schedule = [this] { Schedule(); };
    connect(doc, &Document::EntriesInserted, this, schedule);
    connect(doc, &Document::EntriesRemoved, this, schedule);
    connect(doc, &Document::EntriesRemovedAt, this, schedule);
    connect(doc, &Document::EntriesReset, this, schedule);
    connect(doc, &Document::EntriesChanged, this, schedule);
    connect(doc, &Document::DocumentListChanged, this, schedule);
    connect(&Ed.Doc.Selection, &EntrySelection::SelectionChanged, this, schedule);
    connect(&Ed.Doc.Selection, &EntrySelection::BrowBoxUpdatingChanged, this, schedule);
    connect(&VideoWindowsOf(Ed), &VideoWindows::StateChanged, this, schedule);
    // The player's state as it reports it: attached or gone, played or
    // paused, moved by a seek; a working copy ready to be handed over.
    const PlayerControl* player = &PlayerControlOf(Ed);
    connect(player, &PlayerControl::PlayerChanged, this, schedule);
    connect(player, &PlayerControl::PlayStateChanged, this, schedule);
    connect(player, &PlayerControl::HandOverDue, this, schedule);
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        connect(clipboard, &QClipboard::dataChanged, this, schedule);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState State) {
        // Another program may have changed the file associations meanwhile.
        if (State == Qt::ApplicationActive)
            ForgetAssociationChecks();
        Schedule();
    });
    qApp->installEventFilter(this);
}

IdleTrigger::~IdleTrigger()
{
    qApp->removeEventFilter(this);
}

void IdleTrigger::Schedule()
{
    if (!stopped_ && !soon_.isActive())
        soon_.start();
}

void IdleTrigger::AfterCommand()
{
    if (waiting_)
        return;
    waiting_ = true;
    actions_.WhenFree(this, [this] {
        waiting_ = false;
        Schedule();
    });
}

void IdleTrigger::Stop()
{
    stopped_ = true;
    soon_.stop();
    qApp->removeEventFilter(this);
}

bool IdleTrigger::eventFilter(QObject* Watched, QEvent* Event)
{
    // Only what can change what the actions show and has no signal of its
    // own: typing and clicking in an editor (its text, its selection), a
    // drop, the focus moving, a window coming, going or coming to the
    // front. The pass itself causes paints, layouts and state-change
    // events, which must not start another one; a command run from a menu,
    // a button or a shortcut is followed by a pass of its own.
    switch (Event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonRelease:
    case QEvent::Drop:
    case QEvent::FocusIn:
    case QEvent::WindowActivate:
        Schedule();
        break;
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Close:
        if (Watched->isWidgetType() && static_cast<QWidget*>(Watched)->isWindow())
            Schedule();
        break;
    default:
        break;
    }
    return false;
}
