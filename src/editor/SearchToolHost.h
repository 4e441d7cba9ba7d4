// The find dialog and the questions of the content searches. The main
// window implements them; headless, no dialog opens and every proposed split
// is taken as it is without asking.
#pragma once

#include <QString>

class SearchToolHost {
public:
    virtual ~SearchToolHost() = default;

    // Whether each split of a mixed-language entry is shown for confirmation.
    virtual bool AsksMixSplit() const { return false; }
    // Shows the proposed split Lines (one line per "\n") for editing; Lines
    // takes the edited text. Returns a MixConfirmResult
    // (commands/find/ContentSearches.h), mcClosed when closed without an
    // answer.
    virtual int MixConfirm(QString& Lines) { return 6; }
    // Shows the find dialog (Replace: on its replace page), its text the
    // entry editor's selection.
    virtual void FindDialog(bool Replace) {}
};
