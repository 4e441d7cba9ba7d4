/*
 * Keeps the main window's actions in the order they were added, finds them by name or id, and
 * passes commands through one gate. Execute and Run both end in run(), which refuses work while
 * the table is held off, announces Starting and turns an exception into a message box. Work handed
 * to WhenFree waits in a list that the event loop empties once no command is running and nothing
 * holds the table off. Update and Execute compare an action's state before and after its bound
 * function and emit ActionChanged only on a difference.
 */
#include "editor/ActionTable.h"

#include "core/EventDepth.h"
#include "core/MsgBox.h"
#include "core/RegistryRoutines.h"
#include "platform/ProgramError.h"
#include "platform/RegistryNotices.h"

#include <utility>

ActionTable::ActionTable(QObject* parent)
    : QObject(parent)
{
}

ActionTable::~ActionTable() = default;

Action& ActionTable::Add(const Action& Record)
{
    // A known name is overwritten in place, so its position and pointers already handed out stay
    // good, but functions bound earlier give way to those in Record.
    if (Action* a = byName_.value(Record.Name)) {
        *a = Record;
        return *a;
    }
    // Each record has its own heap block, so the raw pointers in both indexes and in the result of
    // Actions() survive growth of the list.
    actions_.append(std::make_shared<Action>(Record));
    Action* added = actions_.last().get();
    byName_.insert(added->Name, added);
    // An action without an ActionId can be reached by name only.
    if (const std::optional<ActionId> id = ActionIdOf(added->Name))
        byId_[int(*id)] = added;
    return *added;
}

Action* ActionTable::Find(const QString& Name)
{
    return byName_.value(Name);
}

const Action* ActionTable::Find(const QString& Name) const
{
    return const_cast<ActionTable*>(this)->Find(Name);
}

bool ActionTable::IsChecked(const QString& Name) const
{
    const Action* a = Find(Name);
    return a && a->Checked;
}

void ActionTable::SetChecked(const QString& Name, bool Checked)
{
    // Sends no signal itself; inside the action's own execute or update function, the comparison
    // there notices the change.
    if (Action* a = Find(Name))
        a->Checked = Checked;
}

QString ActionTable::CaptionOf(const QString& Name) const
{
    const Action* a = Find(Name);
    return a ? a->Caption : QString();
}

QString ActionTable::HintOf(const QString& Name) const
{
    const Action* a = Find(Name);
    return a ? a->Hint : QString();
}

QString ActionTable::ShortCutOf(const QString& Name) const
{
    const Action* a = Find(Name);
    return a ? a->ShortCut : QString();
}

bool ActionTable::IsChecked(ActionId Id) const
{
    const Action* a = Find(Id);
    return a && a->Checked;
}

void ActionTable::SetChecked(ActionId Id, bool Checked)
{
    if (Action* a = Find(Id))
        a->Checked = Checked;
}

QString ActionTable::CaptionOf(ActionId Id) const
{
    const Action* a = Find(Id);
    return a ? a->Caption : QString();
}

QString ActionTable::HintOf(ActionId Id) const
{
    const Action* a = Find(Id);
    return a ? a->Hint : QString();
}

QString ActionTable::ShortCutOf(ActionId Id) const
{
    const Action* a = Find(Id);
    return a ? a->ShortCut : QString();
}

namespace {

bool BindRecord(Action* A, std::function<void()>&& OnExecute, std::function<void(Action&)>&& OnUpdate)
{
    if (!A)
        return false;
    // Both functions are replaced together, so an empty OnUpdate removes an earlier one.
    A->OnExecute = std::move(OnExecute);
    A->OnUpdate = std::move(OnUpdate);
    return true;
}

} // namespace

bool ActionTable::Bind(const QString& Name, std::function<void()> OnExecute,
                       std::function<void(Action&)> OnUpdate)
{
    return BindRecord(Find(Name), std::move(OnExecute), std::move(OnUpdate));
}

bool ActionTable::Bind(ActionId Id, std::function<void()> OnExecute, std::function<void(Action&)> OnUpdate)
{
    return BindRecord(Find(Id), std::move(OnExecute), std::move(OnUpdate));
}

QList<Action*> ActionTable::Actions() const
{
    QList<Action*> r;
    r.reserve(actions_.size());
    for (const auto& a : actions_)
        r.append(a.get());
    return r;
}

bool ActionTable::Execute(const QString& Name, bool UpdateFirst)
{
    return execute(Find(Name), UpdateFirst);
}

bool ActionTable::Execute(ActionId Id, bool UpdateFirst)
{
    return execute(Find(Id), UpdateFirst);
}

bool ActionTable::Run(const std::function<void()>& Work, const QString& Caption)
{
    return run(nullptr, Work, Caption);
}

bool ActionTable::execute(Action* A, bool UpdateFirst)
{
    if (!A)
        return false;
    // Refreshes Enabled before it is tested below.
    if (UpdateFirst)
        update(*A);
    if (!A->Enabled || !A->OnExecute)
        return false;
    // A state the command changed (an option's check mark) is reported like
    // one an update function changed, also when the command then fails.
    // What Starting sets off is reported by its own update.
    Action before = *A;
    // If run() refuses, the lambda is not called and the copy above still matches, so no change is
    // reported.
    const bool ran = run(
        A,
        [&] {
            before = *A;
            A->OnExecute();
        },
        A->Caption);
    if (A->Enabled != before.Enabled || A->ItemEnabled != before.ItemEnabled || A->Checked != before.Checked ||
        A->Visible != before.Visible || A->Caption != before.Caption || A->Hint != before.Hint)
        Q_EMIT ActionChanged(A->Name);
    return ran;
}

void ActionTable::BeginRunHold()
{
    // Only the outermost hold sets the depth. Begun at depth 2, with another begun at 3,
    // holdDepth_ stays 2: commands pass at 2 and are refused at 3.
    if (holds_++ == 0)
        holdDepth_ = EventDepth();
}

void ActionTable::EndRunHold()
{
    // Must pair with one BeginRunHold, since only a count of 0 makes the next hold record its
    // depth.
    --holds_;
}

bool ActionTable::HeldOff() const
{
    return HandlingEventsDepth() > 0 || (holds_ > 0 && EventDepth() > holdDepth_);
}

void ActionTable::WhenFree(QObject* Context, std::function<void()> Work)
{
    // Even when the table is free, Work runs later from the event loop, not inside this call.
    waiting_.append({Context, std::move(Work)});
    scheduleWaiting();
}

void ActionTable::scheduleWaiting()
{
    // A running command asks again as it ends.
    if (waitingQueued_ || running_ > 0 || waiting_.isEmpty())
        return;
    // One queued call serves all entries, however many are added before it arrives.
    waitingQueued_ = true;
    QMetaObject::invokeMethod(this, [this] { runWaiting(); }, Qt::QueuedConnection);
}

void ActionTable::runWaiting()
{
    // Cleared first, or the rescheduling below would find it set and queue nothing.
    waitingQueued_ = false;
    if (running_ > 0)
        return;
    // Work outside any command letting events in (the file given at the
    // start being read): the next time round.
    if (HeldOff()) {
        scheduleWaiting();
        return;
    }
    // The list is emptied before the loop because work may add entries; those wait for a later
    // pass. Entries whose Context is null are dropped.
    const QList<Waiting> work = std::exchange(waiting_, {});
    for (const Waiting& w : work)
        if (w.Context)
            w.Work();
}

bool ActionTable::run(const Action* Command, const std::function<void()>& Work, const QString& Caption)
{
    if (HeldOff())
        return false;
    bool ran = true;
    ++running_;
    try {
        // Inside the try, so an exception from a directly connected slot is reported too and Work
        // is skipped. Command is null for Run.
        Q_EMIT Starting(Command);
        Work();
    } catch (...) {
        // running_ is still raised while the box is open, so waiting work cannot start beneath it.
        MsgBox(owner_, Caption.isEmpty() ? QStringLiteral("错误") : Caption, MB_ICONERROR,
               FailureMessage(std::current_exception()));
        ran = false;
    }
    // A command may start from a handler where no box may open (a mouse
    // press, a timer): the store's notices wait for the event loop, and
    // for any command that starts before they are told.
    if (--running_ == 0) {
        if (RegistryNoticesWaiting())
            waiting_.append({this, [this] { TellRegistryNotices(owner_); }});
        scheduleWaiting();
    }
    return ran;
}

void ActionTable::Update(const QString& Name)
{
    if (Action* a = Find(Name))
        update(*a);
}

void ActionTable::Update(ActionId Id)
{
    if (Action* a = Find(Id))
        update(*a);
}

void ActionTable::UpdateAll()
{
    for (auto& a : actions_)
        update(*a);
}

void ActionTable::update(Action& A)
{
    if (!A.OnUpdate)
        return;
    // ShortCut is not compared, so a change to it alone emits nothing.
    const bool enabled = A.Enabled, itemEnabled = A.ItemEnabled, checked = A.Checked, visible = A.Visible;
    const QString caption = A.Caption, hint = A.Hint;
    A.OnUpdate(A);
    if (A.Enabled != enabled || A.ItemEnabled != itemEnabled || A.Checked != checked || A.Visible != visible ||
        A.Caption != caption || A.Hint != hint)
        Q_EMIT ActionChanged(A.Name);
}

#include "moc_ActionTable.cpp"
