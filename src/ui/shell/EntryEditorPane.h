// The entry text editor pane ("SubTitlePanel"): the editor of the current
// entry with its coloring and folding of override codes, the apply step
// that writes an edit back into the entry, and the first entry that typing
// into an empty document creates. It is the EntryEditorHost the editor's
// commands (commands/edit) act on.
#pragma once

#include "editor/EntryEditorHost.h"

#include <QColor>
#include <QWidget>


class Editor;
class EntryTextEdit;

class EntryEditorPane : public QWidget, public EntryEditorHost {
    Q_OBJECT
public:
    explicit EntryEditorPane(Editor& Ed, QWidget* parent = nullptr);
    ~EntryEditorPane() override;

    EntryTextEdit* SubTitleRichEdit() const { return edit_; }

    // Whether override codes are shown: the check of Action_ViewScriptCmd
    // when the action table has it, else the pane's own setting.
    bool CodesShown() const override;
    void SetCodesShown(bool Shown);
    // The color mixed into override codes (EditScriptColor).
    QColor EditScriptColor() const { return scriptColor_; }
    void SetEditScriptColor(const QColor& Color);

    // Loads an entry's editor text (lines at "\n"), colors and folds its
    // codes, caret at the start, nothing to apply.
    void LoadEntry(const QString& EditorText);
    void ClearEditor();
    // Colors the override codes of the editor (see FormatEditorCmd).
    void FormatEditorCmd(int SelFrom, int SelTo);

    // Who asks for the apply step.
    enum class ApplySender { None, Editor, ModifyCmd, AppllyButton, Other };
    // The editor holds an edit not yet applied.
    bool HasPendingEdit() const override;
    // Applies when there is an edit to apply, or always for ModifyCmd.
    void Action_EditAppllyExecute(ApplySender Sender = ApplySender::None);
    // Writes the editor into the current entry.
    void EditorApplly(ApplySender Sender);

    // The folded pieces of the text in the editor.
    const FoldList& Folds() const override { return folds_; }

    // The editor's text alignment (the three alignment commands set it).
    Qt::Alignment EditorAlignment() const;
    void SetEditorAlignment(Qt::Alignment Alignment) override;

    // What the editor's commands ask of it (EntryEditorHost).
    QString EditorText() const override;
    TextSelection Selection() const override;
    bool ReadOnly() const override;
    void ApplyCodeChange(const EditorTextChange& Change, const QString& UndoTitle) override;
    bool CanPaste() const override { return canPaste_; }
    bool CanUndo() const override;
    bool CanRedo() const override;
    void Copy() override;
    void Cut() override;
    void Paste() override;
    void EraseSelection() override;
    void Undo() override;
    void Redo() override;
    void SelectAll() override;
    void FocusEditor() override;
    void AppendEditorLine() override;
    bool AskSeparate(bool CursorEnabled, SeparateParams& Params) override;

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
    // The text as the program last put it in the editor: a text set from
    // outside (an assistive tool replaces it and empties the editor's undo)
    // is told from it.
    QString shownText_;
    bool canPaste_ = false;
};
