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
    , ed_(Ed)
    , pass_(std::move(Pass))
{
    soon_.setSingleShot(true);
    soon_.setInterval(0);
    connect(&soon_, &QTimer::timeout, this, [this] {
        if (!stopped_)
            pass_();
    });
    playerTick_.setInterval(200);
    connect(&playerTick_, &QTimer::timeout, this, &IdleTrigger::Schedule);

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
    connect(&PlayerControlOf(Ed), &PlayerControl::PlayerChanged, this, &IdleTrigger::followPlayer);
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        connect(clipboard, &QClipboard::dataChanged, this, schedule);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState State) {
        // Another program may have changed the file associations meanwhile.
        if (State == Qt::ApplicationActive)
            ForgetAssociationChecks();
        Schedule();
    });
    qApp->installEventFilter(this);
    followPlayer();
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

void IdleTrigger::Stop()
{
    stopped_ = true;
    soon_.stop();
    playerTick_.stop();
    qApp->removeEventFilter(this);
}

void IdleTrigger::followPlayer()
{
    if (PlayerControlOf(ed_).Player() && !stopped_)
        playerTick_.start();
    else
        playerTick_.stop();
    Schedule();
}

bool IdleTrigger::eventFilter(QObject* Watched, QEvent* Event)
{
    // Only what a user does or a window coming and going: the pass itself
    // causes paints, layouts and state-change events, which must not start
    // another one.
    switch (Event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::Drop:
    case QEvent::FocusIn:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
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
