// The entry text editor pane ("SubTitlePanel"): the editor of the current
// entry with its colouring and folding of override codes, the apply command
// that writes an edit back into the entry, and the first entry that typing
// into an empty document creates.
#pragma once

#include "script/TagFolding.h"

#include <QColor>
#include <QWidget>

class Editor;
class EntryTextEdit;

class EntryEditorPane : public QWidget {
    Q_OBJECT
public:
    explicit EntryEditorPane(Editor& Ed, QWidget* parent = nullptr);
    ~EntryEditorPane() override;

    EntryTextEdit* SubTitleRichEdit() const { return edit_; }

    // Whether override codes are shown: the check of Action_ViewScriptCmd
    // when the action table has it, else the pane's own setting.
    bool CodesShown() const;
    void SetCodesShown(bool Shown);
    // The colour mixed into override codes (EditScriptColor).
    QColor EditScriptColor() const { return scriptColor_; }
    void SetEditScriptColor(const QColor& Color);

    // Loads an entry's editor text (lines at "\n"), colours and folds its
    // codes, caret at the start, nothing to apply.
    void LoadEntry(const QString& EditorText);
    void ClearEditor();
    // Colours the override codes of the editor (see FormatEditorCmd).
    void FormatEditorCmd(int SelFrom, int SelTo);

    // Who asks for the apply step.
    enum class ApplySender { None, Editor, ModifyCmd, AppllyButton, Other };
    // The editor holds an edit not yet applied.
    bool HasPendingEdit() const;
    // Applies when there is an edit to apply, or always for ModifyCmd.
    void Action_EditAppllyExecute(ApplySender Sender = ApplySender::None);
    // Writes the editor into the current entry.
    void EditorApplly(ApplySender Sender);

    // The folded pieces of the text in the editor.
    const FoldList& Folds() const { return folds_; }

    // Binds Action_EditApplly in the editor's action table (the record is
    // added when the table lacks it); undone when the pane goes.
    void RegisterActions();

Q_SIGNALS:
    // The editor got or lost the focus: the shortcut sets follow it.
    void FocusChanged();

private:
    void subTitleRichEditChange();

    Editor& ed_;
    EntryTextEdit* edit_;
    FoldList folds_;
    QColor scriptColor_ = Qt::red;
    bool codesShown_ = true;
    bool loading_ = false;
    bool registered_ = false;
};
