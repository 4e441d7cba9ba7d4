// When the window's idle pass runs: once after something happened that can
// change what the actions show (user input, a change of the document or its
// selection, the clipboard, the focus, the program coming back to the front,
// a film window or player coming or going, the player's reported state),
// all of it coalesced into one pass when the event loop is next free. A
// program at rest runs no pass, with or without a film.
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

class ActionTable;
class Editor;

class IdleTrigger : public QObject {
public:
    IdleTrigger(Editor& Ed, std::function<void()> Pass, QObject* parent = nullptr);
    ~IdleTrigger() override;

    // A pass as soon as the event loop is free (one for any number of calls).
    void Schedule();
    // A pass once the running command has ended (one for any number of
    // calls): for a pass asked for from the command's progress step.
    void AfterCommand();
    // No pass from now on (the window is going).
    void Stop();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    ActionTable& actions_;
    std::function<void()> pass_;
    QTimer soon_;
    bool stopped_ = false;
    bool waiting_ = false; // for the command that held the pass off to end
};
