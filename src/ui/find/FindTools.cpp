#include "ui/find/FindTools.h"

#include "core/MsgBox.h"
#include "editing/FindEngine.h"
#include "editor/Editor.h"
#include "commands/find/FindCommands.h"
#include "ui/find/FindDialogBox.h"
#include "ui/shell/EntryListView.h"
#include "ui/shell/EntryTextEdit.h"
#include "ui/shell/MainForm.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>

namespace {

const QString kDialogName = QStringLiteral("FindDialogBoxForm");

// The editor's selected text, lines at "\n".
QString SelectedText(const EntryTextEdit* Edit)
{
    if (!Edit)
        return QString();
    const TextSelection sel = Edit->Selection();
    return Edit->EditorText().mid(sel.Start, sel.Length);
}

// The Find menu opens: the find-again submenu shows while there are hits to
// step through and names them.
void FindMenuClick(TMainForm& Form, Editor& Ed)
{
    const FindMenuView view = FindMenuOpened(Ed);
    if (auto* again = Form.findChild<QMenu*>(QStringLiteral("SearchJumpAdvSub"))) {
        again->menuAction()->setVisible(view.FindAgainVisible);
        again->setTitle(InterfaceText(view.FindAgainTitle));
    }
    if (auto* checks = Form.findChild<QMenu*>(QStringLiteral("CheckErrorTimeAdvSub")))
        checks->menuAction()->setEnabled(view.TimeChecksEnabled);
}

} // namespace

void MarkFindHits(QTextEdit* Edit, const QList<TextSelection>& Ranges)
{
    if (!Edit)
        return;
    QTextDocument* doc = Edit->document();
    const int end = doc->characterCount() - 1;
    QColor colour = Edit->palette().color(QPalette::Text);
    colour.setBlue(255 - colour.blue());
    QTextCharFormat mark;
    mark.setFontWeight(QFont::Bold);
    mark.setFontUnderline(true);
    mark.setForeground(colour);
    QTextCursor c(doc);
    for (const TextSelection& r : Ranges) {
        if (r.Length <= 0 || r.Start < 0 || r.Start + r.Length > end)
            continue;
        c.setPosition(r.Start);
        c.setPosition(r.Start + r.Length, QTextCursor::KeepAnchor);
        c.mergeCharFormat(mark);
    }
    // Nothing selected; the caret at the first hit so that it is in view.
    QTextCursor caret(doc);
    if (!Ranges.isEmpty())
        caret.setPosition(qBound(0, Ranges.first().Start, end));
    Edit->setTextCursor(caret);
    Edit->ensureCursorVisible();
    doc->clearUndoRedoStacks();
}

TFindDialogBoxForm* FindDialogOf(TMainForm& Form)
{
    return Form.findChild<TFindDialogBoxForm*>(kDialogName, Qt::FindDirectChildrenOnly);
}

void InstallFindDialog(TMainForm& Form)
{
    if (FindDialogOf(Form))
        return;
    Editor& ed = Form.editor();
    QPointer<TFindDialogBoxForm> dialog = new TFindDialogBoxForm(ed, &Form);
    TMainForm* form = &Form;
    dialog->RunAction = [form](const QString& Name) {
        if (QAction* a = form->action(Name))
            a->trigger();
        else
            form->editor().Actions.Execute(Name);
    };
    dialog->SetToolWindow = [form](QWidget* Window) { form->SetToolWindow(Window); };

    QPointer<EntryTextEdit> edit = Form.findChild<EntryTextEdit*>(QStringLiteral("SubTitleRichEdit"));
    ed.Find.ListOwner = Form.findChild<EntryListView*>(QStringLiteral("SubTitleBrowListBox"));
    Editor* editor = &ed;
    ed.Find.Highlight = [edit, editor](const FindHighlight& H) {
        if (!edit || H.Index != editor->Doc.Selection.ItemIndex())
            return;
        editor->Undo.CanUndo = false;
        MarkFindHits(edit, H.Ranges);
        editor->Undo.CanUndo = true;
    };

    const auto findUpdate = [editor](Action& A) { Action_FindUpdate(*editor, A); };
    ed.Actions.Bind(
        QStringLiteral("Action_Find"),
        [editor, dialog, edit] {
            editor->Find.FindBoxIndexKeep = -1;
            editor->Find.FindBoxTopIndexKeep = -1;
            if (dialog)
                dialog->ShowFindDialogBox(SelectedText(edit));
        },
        findUpdate);
    ed.Actions.Bind(
        QStringLiteral("Action_Replace"),
        [editor, dialog, edit] {
            editor->Find.FindBoxIndexKeep = -1;
            editor->Find.FindBoxTopIndexKeep = -1;
            if (dialog)
                dialog->ShowReplaceDialogBox(SelectedText(edit));
        },
        findUpdate);

    if (auto* menu = Form.findChild<QMenu*>(QStringLiteral("FindAdvMenu")))
        QObject::connect(menu, &QMenu::aboutToShow, dialog, [form, editor] { FindMenuClick(*form, *editor); });
}
