/*
 * Passes a find or replace request on to the shared find dialog.
 */
#include "ui/shell/SearchToolWindows.h"

#include "ui/find/FindTools.h"

void SearchToolWindows::FindDialog(bool Replace)
{
    ShowFindDialog(window_, panes_, Replace);
}
