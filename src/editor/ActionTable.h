// The main window's commands as data: one record per action with its name,
// caption, hint, tag, shortcut list and state, plus the functions that run
// it and bring its state up to date. The window makes one QAction per record,
// the batch runner and the shortcut pages read the same records.
#pragma once

#include "editor/ActionIds.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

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
    bool Visible = true;
    // The picture that stands for the command's present state (its menu
    // item and tool button follow it); -1: the picture never changes.
    int ImageIndex = -1;

    // Runs the command. May throw a ProgramError: Execute reports it.
    std::function<void()> OnExecute;
    // Sets Enabled / Checked / Visible / Hint from the editor's state.
    std::function<void(Action&)> OnUpdate;

    // A command whose subsystem is not built yet has no execute function:
    // it is shown, but cannot be chosen.
    bool Bound() const { return bool(OnExecute); }
    bool Available() const { return Enabled && Bound(); }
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
    // The record called Name, nullptr when there is none.
    Action* Find(const QString& Name);
    const Action* Find(const QString& Name) const;
    // Binds the functions of an existing record; false when there is none.
    bool Bind(const QString& Name, std::function<void()> OnExecute,
              std::function<void(Action&)> OnUpdate = {});
    QList<Action*> Actions() const;
    // The same by id, for the records of the main window.
    Action* Find(ActionId Id) { return Find(ActionName(Id)); }
    const Action* Find(ActionId Id) const { return Find(ActionName(Id)); }
    bool Bind(ActionId Id, std::function<void()> OnExecute, std::function<void(Action&)> OnUpdate = {})
    {
        return Bind(ActionName(Id), std::move(OnExecute), std::move(OnUpdate));
    }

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
    bool IsChecked(ActionId Id) const { return IsChecked(ActionName(Id)); }
    void SetChecked(ActionId Id, bool Checked) { SetChecked(ActionName(Id), Checked); }
    QString CaptionOf(ActionId Id) const { return CaptionOf(ActionName(Id)); }
    QString HintOf(ActionId Id) const { return HintOf(ActionName(Id)); }
    QString ShortCutOf(ActionId Id) const { return ShortCutOf(ActionName(Id)); }

    // The one place a command starts: brings the record up to date, runs it
    // when enabled, and reports a failure of the program's own kinds (or any
    // other exception) through a message box instead of letting it out.
    // A state the command changed in its own record (an option's check
    // mark) is reported by ActionChanged. False when the action is unknown,
    // disabled or failed. UpdateFirst false runs it on its record as it
    // stands (a caller that has just set the record's state for the command
    // to act on).
    bool Execute(const QString& Name, bool UpdateFirst = true);
    // Brings one record / every record up to date; reports changed states.
    void Update(const QString& Name);
    void UpdateAll();
    bool Execute(ActionId Id, bool UpdateFirst = true) { return Execute(ActionName(Id), UpdateFirst); }
    void Update(ActionId Id) { Update(ActionName(Id)); }

Q_SIGNALS:
    // Enabled, Checked, Visible, Caption or Hint of Name changed.
    void ActionChanged(const QString& Name);

private:
    void update(Action& A);

    QList<std::shared_ptr<Action>> actions_;
    QPointer<QObject> owner_;
};
