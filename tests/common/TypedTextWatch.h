// The entries text typed into the entry editor arrives in, for the window
// tests of the one route typed text takes into the document.
#pragma once

#include "core/Document.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

namespace testsupport {

class TypedTextWatch {
public:
    // Watches Doc while Context lives: an entry is listed each time it comes
    // to hold Typed.
    void Watch(const Document& Doc, const QString& Typed, QObject* Context)
    {
        Clear();
        QObject::connect(&Doc, &Document::EntriesChanged, Context,
                         [this, &Doc, Typed](int First, int Last, EntryList List) {
                             for (int i = First; i <= Last && List == EntryList::Text; ++i) {
                                 const bool holds = Doc.Items().value(i).contains(Typed);
                                 if (holds && !holding_.contains(i))
                                     Writes << i;
                                 if (holds)
                                     holding_.insert(i);
                                 else
                                     holding_.remove(i);
                             }
                         });
    }
    void Clear()
    {
        Writes.clear();
        holding_.clear();
    }

    QList<int> Writes;

private:
    QSet<int> holding_;
};

} // namespace testsupport
