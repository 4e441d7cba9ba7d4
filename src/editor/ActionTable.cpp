#include "editor/ActionTable.h"

#include "core/MsgBox.h"
#include "platform/ProgramError.h"

ActionTable::ActionTable(QObject* parent)
    : QObject(parent)
{
}

ActionTable::~ActionTable() = default;

Action& ActionTable::Add(const Action& Record)
{
    for (auto& a : actions_) {
        if (a->Name == Record.Name) {
            *a = Record;
            return *a;
        }
    }
    actions_.append(std::make_shared<Action>(Record));
    return *actions_.last();
}

Action* ActionTable::Find(const QString& Name)
{
    for (auto& a : actions_) {
        if (a->Name == Name)
            return a.get();
    }
    return nullptr;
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

bool ActionTable::Bind(const QString& Name, std::function<void()> OnExecute,
                       std::function<void(Action&)> OnUpdate)
{
    Action* a = Find(Name);
    if (!a)
        return false;
    a->OnExecute = std::move(OnExecute);
    a->OnUpdate = std::move(OnUpdate);
    return true;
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
    Action* a = Find(Name);
    if (!a)
        return false;
    if (UpdateFirst)
        update(*a);
    if (!a->Enabled || !a->OnExecute)
        return false;
    const bool enabled = a->Enabled, checked = a->Checked, visible = a->Visible;
    const QString caption = a->Caption, hint = a->Hint;
    // A state the command changed (an option's check mark) is reported like
    // one an update function changed, also when the command then fails.
    auto report = [&] {
        if (a->Enabled != enabled || a->Checked != checked || a->Visible != visible || a->Caption != caption ||
            a->Hint != hint)
            Q_EMIT ActionChanged(a->Name);
    };
    try {
        a->OnExecute();
        report();
        return true;
    } catch (...) {
        report();
        MsgBox(owner_, a->Caption.isEmpty() ? QStringLiteral("错误") : a->Caption, MB_ICONERROR,
               FailureMessage(std::current_exception()));
        return false;
    }
}

void ActionTable::Update(const QString& Name)
{
    if (Action* a = Find(Name))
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
    const bool enabled = A.Enabled, checked = A.Checked, visible = A.Visible;
    const QString caption = A.Caption, hint = A.Hint;
    A.OnUpdate(A);
    if (A.Enabled != enabled || A.Checked != checked || A.Visible != visible || A.Caption != caption ||
        A.Hint != hint)
        Q_EMIT ActionChanged(A.Name);
}

#include "moc_ActionTable.cpp"
