// The dialogue-fields panel of the main window: the seven-column grid of the
// current entry's Style, Layer, margins, Name and Effect, its in-cell
// editors (a spin box for the numbers, so no comma can reach a prefix), the
// header clicks, and the caption that follows the kind and the selection.
#pragma once

#include "editor/DialogFieldPanel.h"

#include <QHash>
#include <QObject>
#include <QPointer>

class DialogHost;
class Editor;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QWidget;
class WindowCommands;

class DialogFieldsPanel : public QObject {
    Q_OBJECT
public:
    DialogFieldsPanel(Editor& Ed, QGroupBox* Box, QTableWidget* Grid);

    QComboBox* StyleComboBox = nullptr;
    QSpinBox* LayerAdvTrackBarDropDown = nullptr;
    QSpinBox* MarginLAdvTrackBarDropDown = nullptr;
    QSpinBox* MarginRAdvTrackBarDropDown = nullptr;
    QSpinBox* MarginVAdvTrackBarDropDown = nullptr;
    QLineEdit* NameEdit = nullptr;
    QLineEdit* EffecTEdit = nullptr;
    QPushButton* SearchDialogButton = nullptr;

    // Enables the box and sets its caption and headers (after a change of
    // the document's kind, its script head or the selection).
    void CheckDialogStatus();
    // Opens the editor of column ACol when ARow is 1; loads every editor.
    void SetDialogStringGrid(int ACol, int ARow);
    // Writes a value typed into the open editor, rebuilds the style list and
    // hides every editor.
    void DialogStringGridTopLeftChanged();
    void GetScriptStyleList();
    // Writes the value of Column's editor into the chosen entries.
    void Apply(DialogGridColumn Column);
    // The editor of a column.
    QWidget* EditorOf(DialogGridColumn Column) const;
    // An editor is open with a value typed into it, not yet written.
    bool HasPendingEdit() const;

private:
    void buildSearchButton();
    void setUpGrid();
    void buildEditors();
    void connectEditors();
    void followDocument();
    QString cell(int Col) const;
    void headerClicked(int Col);
    // The column whose open editor holds a typed value for the current
    // entry; -1 when none.
    int typedColumn() const;
    // Writes the value typed into the open editor; false when none holds one.
    bool applyPending();
    // Rebuilds the style list and hides every editor without writing.
    void closeEditors();

    Editor& ed_;
    QGroupBox* box_;
    QTableWidget* grid_;
    bool applying_ = false;
    // The current entry when an editor was opened: a typed value goes there only.
    int editorEntry_ = -1;
    // The value each number editor showed when it was loaded from its cell.
    QHash<const QSpinBox*, int> shown_;
};

// Builds the panel into the main window's placeholder grid (Grid in Box);
// nullptr without one. Every refresh of the current entry is to run
// DialogStringGridTopLeftChanged first: the caller connects that.
DialogFieldsPanel* InstallDialogFieldsPanel(Editor& Ed, QGroupBox* Box, QTableWidget* Grid);
