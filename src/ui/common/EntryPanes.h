// The main window's views of the document that tools read or mark: the list
// of entries and the text editor of the current entry.
#pragma once

class QAbstractItemView;
class QString;
class QTextEdit;

class EntryPanes {
public:
    virtual QAbstractItemView* EntryList() const = 0;
    virtual QTextEdit* EntryTextEditor() const = 0;
    // The text selected in the text editor, lines at "\n".
    virtual QString SelectedEntryText() const = 0;

protected:
    ~EntryPanes() = default;
};
