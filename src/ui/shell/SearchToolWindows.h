// The search commands' windows over the main window: the find dialog and
// the questions of the content searches.
#pragma once

#include "ui/script/MixConfirmForm.h"

class EntryPanes;

class SearchToolWindows : public MixConfirmWindows {
public:
    // Panes: the entry editor whose selection the find dialog starts with.
    SearchToolWindows(QWidget* Window, EntryPanes& Panes)
        : MixConfirmWindows(Window), window_(Window), panes_(Panes)
    {
    }
    void FindDialog(bool Replace) override;

private:
    QWidget* window_;
    EntryPanes& panes_;
};
