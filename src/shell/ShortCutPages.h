// The shortcut pages of the options dialog without their widgets: one page
// per action list with a row per action (its description, the modifier part
// and the key part of its shortcut), the edits of a row with their conflict
// checks, and the write-back of the rows to the actions on Apply.
#pragma once

#include "editor/ActionTable.h"

#include <QList>
#include <QString>
#include <QStringList>

class QObject;

// The split text form of one shortcut.
struct TShortCutText {
    QString CtrlKey; // the modifiers with their last "+" ("Shift+Ctrl+"), '' for none
    QString Key;     // "S", "F12", "PgDn"; '' for no shortcut

    bool operator==(const TShortCutText&) const = default;
};

// Splits a shortcut's text form (normalised first): "Shift+Ctrl+F5" gives
// "Shift+Ctrl+" and "F5", "F2" gives '' and "F2", no shortcut two ''.
TShortCutText GetShortCutKeyText(const QString& ShortCut);

// The items of the two drop-downs of a row: the modifier parts (the first is
// '' for none) and the 65 keys (the first is '' for none).
const QStringList& ShortCutModifierItems();
const QStringList& ShortCutKeyItems();
// The captions of the three page columns: "功能", "控制键", "按键".
QStringList ShortCutPageHeaders();

class ShortCutPage {
public:
    // The page of the actions of List in Table. Fill() must run first.
    ShortCutPage(ActionTable& Table, ActionList List);

    ActionList List() const { return list_; }

    // One row per action of the list, in order: the description (the hint;
    // "撤销" and "恢复" for the main undo and redo commands, whose hints follow
    // the undo state; a name of their own for the two commands that share
    // another row's hint) and the split shortcut.
    void Fill();

    struct Row {
        QString Name;
        QString Description;
        TShortCutText ShortCut;
    };
    const QList<Row>& Rows() const { return rows_; }

    // The row's modifier part was changed to Text: when its key part is not
    // empty the row is checked. False when the row was refused with a
    // warning (the drop-down then takes the focus back).
    bool SetCtrlKey(int Index, const QString& Text, QObject* Owner);
    // The row's key part was changed to Text; the row is checked.
    bool SetKey(int Index, const QString& Text, QObject* Owner);

    // The shortcut a row names ('' for none).
    QString RowShortCut(int Index) const;
    // Apply: every action of the list takes the shortcut of its row.
    void WriteBack();

private:
    bool CheckShortCut(int Index, QObject* Owner);

    ActionTable& table_;
    ActionList list_;
    QList<Action*> actions_;
    QList<Row> rows_;
};
