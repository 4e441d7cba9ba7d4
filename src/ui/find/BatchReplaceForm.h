// The batch replace dialog: the rule grid (find text, replacement, enabled)
// with its editing buttons, import and export of ".rep" files, the options,
// the regular-expression piece picker at the current cell, and the rule
// list saved to Replace.rep on "替换(&R)" (asked for on closing when it
// changed otherwise).
#pragma once

#include "batch/ReplaceList.h"
#include "ui/common/DialogFrame.h"
#include "ui/find/RegularForm.h"

#include <QPointer>
#include <QUrl>

#include <functional>

struct BatchReplaceDialogState;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QTableWidget;
class QToolButton;

class TBatchReplaceForm : public DialogForm {
    Q_OBJECT
public:
    TBatchReplaceForm(BatchReplaceDialogState& State, QWidget* Parent = nullptr);

    // 0 at creation, 1 after "替换(&R)", 2 after "关闭(&C)" (or "替换(&R)"
    // while a step's defaults are set).
    int Res = 0;
    bool RePlaceListChanged = false;

    QTableWidget* RePlaceAdvStringGrid;
    QPushButton* AppendButton;
    QPushButton* DeleteButton;
    QPushButton* SwapButton;
    QPushButton* UpButton;
    QPushButton* DownButton;
    QPushButton* ImportButton;
    QPushButton* ExportButton;
    QPushButton* EnableAllButton;
    QPushButton* DisableAllButton;
    QCheckBox* IgnoreCaseCheckBox; // ticked: case-sensitive
    QCheckBox* RegularCheckBox;
    QCheckBox* OnlySelCheckBox;
    QCheckBox* ScriptCmdCheckBox;
    QToolButton* RegularButton; // "(a)+"
    QPushButton* ReplaceButton;
    QPushButton* CloseButton;

    // Opens a web address of the picker; the desktop's browser by default.
    std::function<bool(const QUrl& Url)> OpenUrl;

    // The grid as a rule list (widths included).
    ReplaceList GridList() const;
    bool LoadReplaceFile(const QString& FileName);
    bool SaveReplaceFile(const QString& FileName);
    void AppendRow();
    void DeleteRow();
    void SwapColumns();
    void MoveRow(int Step);
    void SetAllEnabled(bool On);
    // The picker's answer Choice for the current cell.
    void TakePiece(const QString& Choice);
    TRegularForm* Picker() const { return picker_; }
    void OpenPicker();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void done(int Result) override;
    void showEvent(QShowEvent* Event) override;

private:
    QGroupBox* buildEditGroup();
    void connectControls();
    void fillGrid(const ReplaceList& List);
    void setRow(int Row, const ReplaceRule& Rule);
    ReplaceRule rowRule(int Row) const;
    void markChanged();
    void layoutColumns();
    void placeRegularButton();

    BatchReplaceDialogState& state_;
    QWidget* gridViewport_ = nullptr;
    // The find column's width as the rule list's file or the user's hand
    // gave it (-1: none, half the room); kept within the room the others
    // leave.
    int firstWidth_ = -1;
    bool layingOut_ = false;
    bool filling_ = false;
    bool closed_ = false;
    QPointer<TRegularForm> picker_;
};
