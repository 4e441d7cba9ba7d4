/*
 * Holds the entry list in a group box and watches the list's focus events, narrowing or widening
 * the box's margins as the focus comes and goes.
 */
#include "ui/shell/EntryListPane.h"

#include "ui/shell/EntryListView.h"

#include <QEvent>
#include <QVBoxLayout>

EntryListPane::EntryListPane(Editor& Ed, QWidget* parent)
    : CueGroupBox(parent)
    , list_(new EntryListView(Ed, this))
{
    setObjectName(QStringLiteral("TextViewGroupBox"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    // No focus event has reached the filter yet, so the margin for the present state is set here.
    setListMargins(list_->hasFocus() ? 0 : 3);
    list_->installEventFilter(this);
}

void EntryListPane::setListMargins(int Margin)
{
    layout()->setContentsMargins(Margin, Margin, Margin, Margin);
}

bool EntryListPane::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == list_) {
        if (Event->type() == QEvent::FocusIn)
            setListMargins(0);
        else if (Event->type() == QEvent::FocusOut)
            setListMargins(3);
    }
    return CueGroupBox::eventFilter(Watched, Event);
}

#include "moc_EntryListPane.cpp"
