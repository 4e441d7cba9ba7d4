// The dialogs of the batch tools: the command-list editor. The main window
// implements them; the headless answers cancel them.
#pragma once

#include <QStringList>

class BatchToolHost {
public:
    virtual ~BatchToolHost() = default;

    // The command-list editor on Lines (hint form, one step a line); true
    // when the list was accepted (Lines then hold it).
    virtual bool EditCommandList(QStringList& Lines) { return false; }
};
