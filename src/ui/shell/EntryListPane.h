// The group box of the entry list ("TextViewGroupBox"): it holds the list and
// carries the caption with the current entry's number and the counts. The
// list sits flush in the box while it has the focus and 3 pixels in from
// every side while it has not.
#pragma once

#include "ui/common/CueGroupBox.h"

class Editor;
class EntryListView;

class EntryListPane : public CueGroupBox {
    Q_OBJECT
public:
    explicit EntryListPane(Editor& Ed, QWidget* parent = nullptr);

    EntryListView* SubTitleBrowListBox() const { return list_; }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void setListMargins(int Margin);

    EntryListView* list_;
};
