// The entry text editor pane ("SubTitlePanel"): the editor of the current
// entry with its colouring and folding of override codes, the apply command
// that writes an edit back into the entry, the first entry that typing into
// an empty document creates, and the editor's own commands: clipboard,
// undo, alignment, override-code deletion, splitting and merging, moving to
// the previous or next entry; also the split command, whose caret way reads
// this editor.
#pragma once

#include "editing/EditorPaneText.h"
#include "script/TagFolding.h"

#include <QColor>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

struct Action;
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

    // Binds Action_EditApplly (the record is added when the table lacks it),
    // the editor commands (Action_EditCopy ... Action_EditDownCr) and
    // Action_Separate in the editor's action table; undone when the pane goes.
    void RegisterActions();

    // The editor's text alignment (the three alignment commands set it).
    Qt::Alignment EditorAlignment() const;
    void SetEditorAlignment(Qt::Alignment Alignment);

Q_SIGNALS:
    // The editor got or lost the focus: the shortcut sets follow it.
    void FocusChanged();

private:
    void subTitleRichEditChange();
    void bind(const QString& Name, std::function<void()> Execute, std::function<void(Action&)> Update = {});
    // Puts Change into the editor and applies it (the override-code
    // commands); the selection goes over the changed piece.
    void applyCodeChange(const std::optional<EditorTextChange>& Change, const QString& UndoTitle = QString());
    void alignmentExecute(const QString& Name, Qt::Alignment Alignment);
    void focusEditor();
    void separateExecute();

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
    QStringList bound_;
    bool canPaste_ = false;
};
