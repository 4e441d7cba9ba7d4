// The confirmation of a mixed-language split: the proposed lines can be
// edited; yes, no, yes to all, cancel.
#pragma once

#include "editor/SearchToolHost.h"
#include "commands/find/ContentSearches.h"
#include "ui/common/DialogFrame.h"

class QPlainTextEdit;

class TMixConfirmForm : public DialogForm {
    Q_OBJECT
public:
    explicit TMixConfirmForm(QWidget* Parent = nullptr);
    QPlainTextEdit* MixSubRichEdit = nullptr;
    // 6 yes, 7 no, 1 yes to all, 2 cancel; mcClosed while no button was
    // pressed (closed by its frame or Esc: the search keeps its last answer).
    int Res = mcClosed;

protected:
    void showEvent(QShowEvent* Event) override;
};

// The content searches ask through this dialog over Parent.
class MixConfirmWindows : public SearchToolHost {
public:
    explicit MixConfirmWindows(QWidget* Parent) : parent_(Parent) {}
    bool AsksMixSplit() const override { return true; }
    int MixConfirm(QString& Lines) override;

private:
    QWidget* parent_;
};
