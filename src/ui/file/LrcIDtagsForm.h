// "LRC 标识标签": the ID-tag dialog of LRC documents. Eight fields for the
// standard tags and a text box for the user's own tag lines; OK is enabled
// by the first change.
#pragma once

#include "core/LrcIDtags.h"
#include "ui/common/DialogFrame.h"

#include <array>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TLrcIDtagsForm : public DialogForm {
    Q_OBJECT
public:
    explicit TLrcIDtagsForm(QWidget* Parent = nullptr);

    void SetFields(const LrcIDtagsFields& Fields);
    LrcIDtagsFields Fields() const;

    // Shows Fields modally; true (and Fields as edited) after OK.
    static bool Execute(QWidget* Parent, LrcIDtagsFields& Fields);

    QLineEdit* arEdit;
    QLineEdit* tiEdit;
    QLineEdit* alEdit;
    QLineEdit* byEdit;
    QLineEdit* offsetEdit;
    QLineEdit* lengthEdit;
    QLineEdit* genreEdit;
    QLineEdit* dateEdit;
    QPlainTextEdit* SelfIDtagsRichEdit;
    QPushButton* OKButton;
    QPushButton* CancelButton;
    // True after OK.
    bool Changed = false;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void connectControls();
    // The edits in the order of LrcStandardTagNames.
    std::array<QLineEdit*, kLrcStandardTagCount> edits_;
};
