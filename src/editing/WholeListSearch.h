// The one way every whole-list search of the Find menu runs and reports:
// each entry in scope is deselected and tested, the hits are selected and
// listed in the document's SearchList in ascending order, the first hit
// becomes the current entry, and one box tells how many were found (or that
// none was), with the range wording in front.
#pragma once

#include <QPointer>
#include <QString>

#include <functional>

class Document;
class QObject;

// Where a search looks and how its messages begin.
struct SearchScopeInfo {
    bool InSelected = false;     // only the selected entries (the others keep their state)
    QString SearchRangeStr;      // "全文", "所选" ...
    QPointer<QObject> Owner;     // the window the box is centred over
};

struct WholeListQuery {
    QString Caption;             // of the box
    QString Title;               // becomes SearchTitle when something was found
    QString Noun;                // "空白字幕条！" ...
    std::function<bool(int Index)> Test;
};

// Runs Search over Doc under the list lock and shows its box; returns the
// number of selected entries afterwards. The views are asked to reload the
// current entry.
int WholeListSearch(Document& Doc, const SearchScopeInfo& Scope, const WholeListQuery& Search);
