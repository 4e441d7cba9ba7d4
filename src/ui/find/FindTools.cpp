/*
 * Creates the one find dialog under the host's window, connects it to the commands and the panes,
 * and draws the hits of a search step in the entry text editor. The installer leaves callbacks in
 * the dialog and in the find engine; a step then reaches MarkFindHits through the engine's
 * Highlight. Later calls find the dialog by object name among the window's direct children, so no
 * pointer to it is kept here. The callbacks hold plain pointers to the editor, the commands and
 * the host, which must live as long as the callbacks can run.
 */
#include "ui/find/FindTools.h"

#include "core/MsgBox.h"
#include "editing/FindEngine.h"
#include "editor/Editor.h"
#include "commands/find/FindCommands.h"
#include "ui/common/DialogHost.h"
#include "ui/common/EntryPanes.h"
#include "ui/common/WindowCommands.h"
#include "ui/find/FindDialogBox.h"

#include <QAbstractItemView>
#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace {

// FindDialogOf compares this with the dialog's objectName, so the two must stay equal or the
// dialog is never found.
const QString kDialogName = QStringLiteral("FindDialogBoxForm");

// The Find menu opens: the find-again submenu shows while there are hits to
// step through and names them.
void FindMenuClick(WindowCommands& Commands, Editor& Ed)
{
    const FindMenuView view = FindMenuOpened(Ed);
    if (QMenu* again = Commands.menu(QStringLiteral("SearchJumpAdvSub"))) {
        again->menuAction()->setVisible(view.FindAgainVisible);
        again->setTitle(InterfaceText(view.FindAgainTitle));
    }
    if (QMenu* checks = Commands.menu(QStringLiteral("CheckErrorTimeAdvSub")))
        checks->menuAction()->setEnabled(view.TimeChecksEnabled);
}

} // namespace

void MarkFindHits(QTextEdit* Edit, const QList<TextSelection>& Ranges)
{
    if (!Edit)
        return;
    // The entry editor of a long text holds only the lines in view: the
    // first hit is brought into view, the hits count from where they start.
    if (!Ranges.isEmpty() && Edit->property("WindowStart").isValid())
        QMetaObject::invokeMethod(Edit, "SelectText", Q_ARG(int, Ranges.first().Start), Q_ARG(int, 0));
    // Read after SelectText, which may have moved the window. Without the property this is 0. With
    // a window starting at 1000, a hit at 1200 is marked at 200.
    const int base = Edit->property("WindowStart").toInt();
    QTextDocument* doc = Edit->document();
    // characterCount includes the closing paragraph separator, so an empty document gives 0 here,
    // the last valid caret position.
    const int end = doc->characterCount() - 1;
    QColor color = Edit->palette().color(QPalette::Text);
    // Black text (0,0,0) is marked in pure blue (0,0,255).
    color.setBlue(255 - color.blue());
    QTextCharFormat mark;
    mark.setFontWeight(QFont::Bold);
    mark.setFontUnderline(true);
    mark.setForeground(color);
    QTextCursor c(doc);
    for (const TextSelection& r : Ranges) {
        const int start = r.Start - base;
        // Hits that start before the window or run past its end are skipped whole: with end 500, a
        // hit at 498 of length 5 would reach 503.
        if (r.Length <= 0 || start < 0 || start + r.Length > end)
            continue;
        c.setPosition(start);
        c.setPosition(start + r.Length, QTextCursor::KeepAnchor);
        c.mergeCharFormat(mark);
    }
    // Nothing selected; the caret at the first hit so that it is in view.
    QTextCursor caret(doc);
    // The first hit may itself have been skipped above, so its position is clamped into the
    // document.
    if (!Ranges.isEmpty())
        caret.setPosition(qBound(0, Ranges.first().Start - base, end));
    // Typing at the hit gives plain text, not the mark.
    caret.setCharFormat(QTextCharFormat());
    Edit->setTextCursor(caret);
    Edit->ensureCursorVisible();
    // The marks are format edits that the document records as undo steps; clearing drops them
    // together with any earlier steps.
    doc->clearUndoRedoStacks();
}

TFindDialogBoxForm* FindDialogOf(QWidget* Window)
{
    return Window ? Window->findChild<TFindDialogBoxForm*>(kDialogName, Qt::FindDirectChildrenOnly) : nullptr;
}

void InstallFindDialog(Editor& ed, DialogHost& Host, WindowCommands& Commands, EntryPanes& Panes)
{
    QWidget* owner = Host.DialogParent();
    // A second call changes nothing: the first dialog and its callbacks stay.
    if (FindDialogOf(owner))
        return;
    QPointer<TFindDialogBoxForm> dialog = new TFindDialogBoxForm(ed, owner);
    Editor* editor = &ed;
    WindowCommands* commands = &Commands;
    dialog->RunAction = [commands, editor](const QString& Name) {
        if (QAction* a = commands->action(Name))
            a->trigger();
        else
            editor->Actions.Execute(Name);
    };
    DialogHost* host = &Host;
    dialog->SetToolWindow = [host](QWidget* Window) { host->SetToolWindow(Window); };

    QPointer<QTextEdit> edit = Panes.EntryTextEditor();
    ed.Find.ListOwner = Panes.EntryList();
    ed.Find.Highlight = [edit, editor](const FindHighlight& H) {
        // The ranges belong to entry H.Index; drawn while another entry is shown, they would mark
        // the wrong text.
        if (!edit || H.Index != editor->Doc.Selection.ItemIndex())
            return;
        editor->Undo.CanUndo = false;
        MarkFindHits(edit, H.Ranges);
        editor->Undo.CanUndo = true;
    };

    // The dialog is the connection's context object, so the connection ends with it.
    if (QMenu* menu = Commands.menu(QStringLiteral("FindAdvMenu")))
        QObject::connect(menu, &QMenu::aboutToShow, dialog, [commands, editor] { FindMenuClick(*commands, *editor); });
}

void ShowFindDialog(QWidget* Window, EntryPanes& Panes, bool Replace)
{
    TFindDialogBoxForm* dialog = FindDialogOf(Window);
    if (!dialog)
        return;
    if (Replace)
        dialog->ShowReplaceDialogBox(Panes.SelectedEntryText());
    else
        dialog->ShowFindDialogBox(Panes.SelectedEntryText());
}
