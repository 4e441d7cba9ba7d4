// The entry text editor ("SubTitleRichEdit"): the current entry's text, one
// line per "\N" line. While override codes are hidden each folded block shows
// as a marker that keys and selections cannot take apart; the Insert key
// switches between inserting and overwriting; Ctrl keys are left to the
// program's shortcuts, except the edit's word and end-of-text moves and word
// deletions where no command has the key; a Ctrl selection snaps to whole
// codes. A text of many lines (one entry made of a whole file) is held beside
// the edit, which lays out only the lines in view: a scroll bar of its own
// moves them, and what was typed goes back into the whole text before they
// move. Positions the program sees always count in the whole text.
#pragma once

#include "editing/EditorPaneText.h"

#include <QList>
#include <QTextEdit>

class QScrollBar;

class EntryTextEdit : public QTextEdit {
    Q_OBJECT
    // Set by a tool that edits transforms in the text (as a property: the
    // tool knows the editor only as a QTextEdit).
    Q_PROPERTY(bool TransformSelMode MEMBER TransformSelMode)
    // For tools that know the editor only as a QTextEdit: where the text the
    // edit holds starts in the whole text, and the whole text as
    // toPlainText() would give it.
    Q_PROPERTY(int WindowStart READ WindowStart)
    Q_PROPERTY(QString WholePlainText READ WholePlainText)
public:
    // Texts of more lines than this show a window of their lines.
    static constexpr int WindowedLineCount = 1000;

    explicit EntryTextEdit(QWidget* parent = nullptr);

    // The text with "\n" between lines and every marker as U+202A, and back.
    QString EditorText() const;
    void SetEditorText(const QString& Text);

    // Codes shown (markers free to edit) or hidden (markers guarded).
    bool CodesShown() const { return codesShown_; }
    void SetCodesShown(bool Shown) { codesShown_ = Shown; }

    // The editor's selection (start, length); a selection outside the lines
    // in view brings its first line into view.
    TextSelection Selection() const;
    void SetSelection(TextSelection Sel);
    Q_INVOKABLE void SelectText(int Start, int Length) { SetSelection({Start, Length}); }

    // The edit shows a window of the text's lines.
    bool Windowed() const { return windowed_; }
    // Where the lines in the edit start in the whole text; 0 when it holds all.
    int WindowStart() const;
    // The first line in the edit (from 0) and the whole text's line count.
    int TopLine() const { return windowed_ ? top_ : 0; }
    int LineCount() const;
    // Moves the lines in view so that Line is the first (bounded).
    void ScrollToLine(int Line);
    // A windowed text differs from the one last set (lines typed into and
    // then scrolled away count). SetEdited(false) takes the text as it is
    // now for the one set (it was applied); true keeps an edit pending
    // across a new set.
    bool WindowedTextEdited() const;
    void SetEdited(bool Edited);
    QString WholePlainText() const;
    QScrollBar* LinesScrollBar() const { return linesBar_; }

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
    // Other lines of a windowed text came into the edit (uncoloured).
    void WindowShown();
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
    void resizeEvent(QResizeEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;

private:
    // The text in the edit and its selection, as the edit counts them.
    QString localText() const;
    TextSelection localSelection() const;
    // The whole text's range that the edit holds.
    qsizetype windowFrom() const;
    qsizetype windowTo() const;
    int pageLines() const;
    void indexLines();
    // What was typed goes back into the whole text.
    void spliceWindow();
    // Shows the lines from Top on, keeping the selection where it falls in
    // them.
    void showWindow(int Top);
    void leaveWindowed();
    void placeLinesBar();
    // A key that leaves the lines in view moves them first; true when the
    // key was taken.
    bool followKey(QKeyEvent* Key);
    void guardSelection();
    // Key is a word deletion that would take a folded-code marker with it.
    bool wordDeletionTakesMarker(const QKeyEvent* Key) const;

    bool codesShown_ = true;
    bool insState_ = true;
    // A Ctrl+double-click chose the selection: the next mouse-up keeps it.
    bool keepClickSelection_ = false;
    bool guarding_ = false;

    bool windowed_ = false;
    QString whole_;                // the whole text, as last spliced
    QList<qsizetype> lineStarts_;  // where each line starts in whole_
    int top_ = 0;                  // first line in the edit
    int shown_ = 0;                // lines of whole_ in the edit
    bool haveWindow_ = false;      // the edit holds lines of whole_
    QString windowShown_;          // those lines as put in the edit
    bool edited_ = false;          // whole_ took typed lines
    QScrollBar* linesBar_ = nullptr;
};
