// The entry text editor ("SubTitleRichEdit"): the current entry's text, one
// line per "\N" line. While override codes are hidden each folded block shows
// as a marker that keys and selections cannot take apart; the Insert key
// switches between inserting and overwriting; Ctrl keys are left to the
// program's shortcuts, except the edit's word and end-of-text moves and word
// deletions where no command has the key; a Ctrl selection snaps to whole
// codes.
#pragma once

#include "editing/EditorPaneText.h"

#include <QTextEdit>

class EntryTextEdit : public QTextEdit {
    Q_OBJECT
    // Set by a tool that edits transforms in the text (as a property: the
    // tool knows the editor only as a QTextEdit).
    Q_PROPERTY(bool TransformSelMode MEMBER TransformSelMode)
public:
    explicit EntryTextEdit(QWidget* parent = nullptr);

    // The text with "\n" between lines and every marker as U+202A, and back.
    QString EditorText() const;
    void SetEditorText(const QString& Text);

    // Codes shown (markers free to edit) or hidden (markers guarded).
    bool CodesShown() const { return codesShown_; }
    void SetCodesShown(bool Shown) { codesShown_ = Shown; }

    // The editor's selection (start, length).
    TextSelection Selection() const;
    void SetSelection(TextSelection Sel);

    // Insert (true) or overwrite; the Insert key toggles it.
    bool InsState() const { return insState_; }
    void SetInsState(bool Value);

    // The selection when the editor last got the focus, or as last moved off
    // the markers.
    int TextSelStart = 0;
    int TextSelLength = 0;
    // Set after each mouse-up; whoever watches it clears it.
    bool SelChanged = false;
    // Ctrl selections snap to transforms ("\t(...)") instead of blocks.
    bool TransformSelMode = false;

    // Widens a non-empty selection to whole codes while Ctrl is in Modifiers.
    void SelScript(Qt::KeyboardModifiers Modifiers);

Q_SIGNALS:
    void InsStateChanged(bool Inserting);
    // The editor got / lost the input focus (not to a menu or another window).
    void Entered();
    void Left();

protected:
    bool event(QEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;
    void insertFromMimeData(const QMimeData* Source) override;

private:
    void guardSelection();
    // Key is a word deletion that would take a folded-code marker with it.
    bool wordDeletionTakesMarker(const QKeyEvent* Key) const;

    bool codesShown_ = true;
    bool insState_ = true;
    // A Ctrl+double-click chose the selection: the next mouse-up keeps it.
    bool keepClickSelection_ = false;
    bool guarding_ = false;
};
