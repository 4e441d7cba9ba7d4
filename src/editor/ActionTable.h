// The main window's commands as data: one record per action with its name,
// caption, hint, tag, shortcut list and state, plus the functions that run
// it and bring its state up to date. The window makes one QAction per record,
// the batch runner and the shortcut pages read the same records.
#pragma once

#include "editor/ActionIds.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>
#include <memory>

// The shortcut set an action belongs to.
enum class ActionList { General, Editor, Movie };

struct Action {
    QString Name;     // Action_Undo, as ActionName gives it
    QString Caption;
    QString Hint;
    QString Category; // the menu (or pane) it stands in, by component name
    int Tag = 0;
    ActionList List = ActionList::General;
    QString ShortCut; // the chosen shortcut ("Shift+Ctrl+Z"), '' for none
    bool Checked = false;
    bool Checkable = false; // shown with a check mark (an option or a choice)
    bool Enabled = true;
    // The window's own item of the command (its menu item, tool button and
    // key) where it is greyed out while the command itself stays enabled
    // for the other windows' buttons that run it.
    bool ItemEnabled = true;
    bool Visible = true;
    // The picture that stands for the command's present state (its menu
    // item and tool button follow it); -1: the picture never changes.
    int ImageIndex = -1;

    // Runs the command. May throw a ProgramError: Execute reports it.
    std::function<void()> OnExecute;
    // Sets Enabled / ItemEnabled / Checked / Visible / Hint from the
    // editor's state.
    std::function<void(Action&)> OnUpdate;

    // A command whose subsystem is not built yet has no execute function:
    // it is shown, but cannot be chosen.
    bool Bound() const { return bool(OnExecute); }
    bool Available() const { return Enabled && Bound(); }
    // The window's own item can be chosen.
    bool ItemAvailable() const { return Available() && ItemEnabled; }
    bool Is(ActionId Id) const { return Name == ActionName(Id); }
};

class ActionTable : public QObject {
    Q_OBJECT
public:
    explicit ActionTable(QObject* parent = nullptr);
    ~ActionTable() override;

    // The window that failure messages are centred over (none: the screen).
    // Kept as a guarded pointer, not as the parent: the table belongs to its
    // editor, not to the window.
    void SetMessageOwner(QObject* Owner) { owner_ = Owner; }
    QObject* MessageOwner() const { return owner_; }

    // Adds a record; a record of the same name is replaced.
    Action& Add(const Action& Record);
    // The record called Name, nullptr when there is none: for a name that
    // comes from outside (a stored shortcut set, a command list, a menu
    // layout).
    Action* Find(const QString& Name);
    const Action* Find(const QString& Name) const;
    // Binds the functions of an existing record; false when there is none.
    bool Bind(const QString& Name, std::function<void()> OnExecute,
              std::function<void(Action&)> OnUpdate = {});
    QList<Action*> Actions() const;
    // The same by id, for the records of the main window: straight to the
    // record, no name compared.
    Action* Find(ActionId Id) { return byId_[int(Id)]; }
    const Action* Find(ActionId Id) const { return byId_[int(Id)]; }
    bool Bind(ActionId Id, std::function<void()> OnExecute, std::function<void(Action&)> OnUpdate = {});

    // What a command asks of another action's record. A missing record reads
    // as unchecked and with empty texts; setting the check of a missing
    // record does nothing. The texts are the records' own (a caller that
    // shows them in traditional mode converts them itself). No
    // ActionChanged is sent: the next update pass reports the change.
    bool IsChecked(const QString& Name) const;
    void SetChecked(const QString& Name, bool Checked);
    QString CaptionOf(const QString& Name) const;
    QString HintOf(const QString& Name) const;
    QString ShortCutOf(const QString& Name) const;
    bool IsChecked(ActionId Id) const;
    void SetChecked(ActionId Id, bool Checked);
    QString CaptionOf(ActionId Id) const;
    QString HintOf(ActionId Id) const;
    QString ShortCutOf(ActionId Id) const;

    // The one place a command starts: brings the record up to date, runs it
    // when enabled (after Starting), and reports a failure of the program's
    // own kinds (or any other exception) through a message box instead of
    // letting it out. What the settings store has to tell (changes it could
    // not save) is told once the outermost command has returned to the event
    // loop. A state the command changed in its own record (an option's
    // check mark) is reported by ActionChanged. False when the action is
    // unknown, disabled, held off by a run (HeldOff) or failed. UpdateFirst
    // false runs it on its record as it stands (a caller that has just set
    // the record's state for the command to act on).
    bool Execute(const QString& Name, bool UpdateFirst = true);
    bool Execute(ActionId Id, bool UpdateFirst = true);
    // A command that has no record of its own (the close question, a
    // dialog's button) starts here the same way: Starting, then Work, a
    // failure reported under Caption ("错误" when empty). False when it failed
    // or was held off.
    bool Run(const std::function<void()>& Work, const QString& Caption = QString());
    // No command starts inside another. A start from an event that work
    // under way let in (a progress step, the batch log: HandlingEvents) is
    // refused, whatever the work. While a run has the document (a batch
    // run), commands start only from the run's own code: a start from an
    // event that came in while the run waited, in any event loop (a drop, a
    // click in another window, a timer), is refused too. HeldOff tells.
    // Holds nest; RunHold takes one for its lifetime.
    void BeginRunHold();
    void EndRunHold();
    bool RunHolds() const { return holds_ > 0; }
    bool HeldOff() const;
    // A command runs (or several, one inside another).
    bool Running() const { return running_ > 0; }
    // Work that an event asked for and that must not start inside a command
    // (a dropped file, the idle pass): runs from the event loop once no
    // command runs, in the order asked, as it would have before the command.
    // Dropped when Context is gone by then.
    void WhenFree(QObject* Context, std::function<void()> Work);
    // Brings one record / every record up to date; reports changed states.
    void Update(const QString& Name);
    void Update(ActionId Id);
    void UpdateAll();

Q_SIGNALS:
    // Enabled, ItemEnabled, Checked, Visible, Caption or Hint of Name changed.
    void ActionChanged(const QString& Name);
    // A command is about to run: Command is its record, nullptr for one
    // started by Run.
    void Starting(const Action* Command);

private:
    bool execute(Action* A, bool UpdateFirst);
    bool run(const Action* Command, const std::function<void()>& Work, const QString& Caption);
    void update(Action& A);
    void scheduleWaiting();
    void runWaiting();

    QList<std::shared_ptr<Action>> actions_;
    // The records by name (names from outside) and by id (the program's own).
    QHash<QString, Action*> byName_;
    std::array<Action*, ActionIdCount> byId_{};
    QPointer<QObject> owner_;
    int running_ = 0; // commands running, one inside another
    int holds_ = 0;     // runs that have the document
    int holdDepth_ = 0; // the event depth the outermost of them started at
    struct Waiting {
        QPointer<QObject> Context;
        std::function<void()> Work;
    };
    QList<Waiting> waiting_; // work waiting for the commands to end
    bool waitingQueued_ = false;
};

// One hold of the table (BeginRunHold) for as long as it lives.
class RunHold {
public:
    explicit RunHold(ActionTable& Table)
        : table_(Table)
    {
        table_.BeginRunHold();
    }
    ~RunHold() { table_.EndRunHold(); }
    RunHold(const RunHold&) = delete;
    RunHold& operator=(const RunHold&) = delete;

private:
    ActionTable& table_;
};
