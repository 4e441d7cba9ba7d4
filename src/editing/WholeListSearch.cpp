/*
 * Tests the entries first, collecting hits in a flag list and in SearchList, and changes the
 * selection only after the loop, so InSelected still sees the selection as it was before the
 * search.
 */
#include "editing/WholeListSearch.h"

#include "core/Document.h"
#include "core/MsgBox.h"

#include <optional>

int WholeListSearch(Document& Doc, const SearchScopeInfo& Scope, const WholeListQuery& Search)
{
    EntrySelection& sel = Doc.Selection;
    std::optional<EntryListLock> lock(std::in_place, sel);
    const int keep = sel.ItemIndex();
    Doc.SearchList.clear();
    const int n = Doc.Count();
    int first = -1;
    // The hits become the selection in one step.
    QList<bool> hits(n, false);
    for (int i = 0; i < n; ++i) {
        // A skipped entry keeps a false flag, which matches its unselected state.
        if (Scope.InSelected && !sel.Selected(i))
            continue;
        if (!Search.Test(i))
            continue;
        hits[i] = true;
        Doc.SearchList.append(QString::number(i));
        if (first < 0)
            first = i;
    }
    sel.SetSelectedFlags(hits);
    // Without a hit the entry that was current before stays current.
    sel.SetItemIndex(first >= 0 ? first : keep);
    // Ends the list lock before the selection is counted and the box opens.
    lock.reset();

    const int selected = sel.SelCount();
    if (selected > 0) {
        Doc.SearchTitle = Search.Title;
        MsgBox(Scope.Owner, Search.Caption, MB_ICONINFORMATION,
               Scope.SearchRangeStr + QStringLiteral("中共找到 ") + QString::number(selected) +
                   QStringLiteral(" 条") + Search.Noun);
    } else {
        Doc.SearchTitle.clear();
        MsgBox(Scope.Owner, Search.Caption, MB_ICONINFORMATION,
               Scope.SearchRangeStr + QStringLiteral("中没有找到") + Search.Noun);
    }
    return selected;
}
