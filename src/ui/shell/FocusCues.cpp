/*
 * Turns the place of the keyboard focus into the cues the window shows. FocusStateOf reads the
 * widgets and the editor into a plain state, FocusCues decides from it, and ShowFocusCues writes
 * the decision to the widgets. InstallFocusCues ties that chain to Qt's signals; nothing is
 * remembered between runs, so each starts from the live focus.
 */
#include "ui/shell/FocusCues.h"

#include "editor/Editor.h"
#include "ui/common/CueGroupBox.h"
#include "ui/shell/MainForm.h"

#include <QApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>

namespace {

bool Inside(const QWidget* Area, const QWidget* Focus)
{
    // False for a missing area or when no widget has the focus; the area itself is compared
    // separately because isAncestorOf does not count a widget as its own ancestor.
    return Area && Focus && (Area == Focus || Area->isAncestorOf(Focus));
}

} // namespace

FocusState FocusStateOf(const FocusCueWidgets& W, const Editor& Ed)
{
    const QWidget* focus = QApplication::focusWidget();
    FocusState s;
    s.EditorFocused = Inside(W.SubTitlePanel, focus);
    s.ListFocused = Inside(W.SubTitleBrowListBox, focus);
    s.VideoActive = Inside(W.MoviePanel, focus);
    s.InTimeCheck = Inside(W.TimeCheckGroupBox, focus);
    s.InDialogBox = Inside(W.DialogGroupBox, focus);
    s.PlayerOpen = Ed.Host().PlayerWindowOpen();
    const Action* movieEditor = Ed.Actions.Find(ActionId::Action_MovieEditor);
    s.MovieEditorOn = movieEditor && movieEditor->Checked;
    // Without a page control the editor page, index 0, counts as in front.
    s.EditorPageInFront = !W.PageControl || W.PageControl->currentIndex() == 0;
    return s;
}

void ShowFocusCues(const FocusCueWidgets& W, const Editor& Ed)
{
    const FocusCueSet c = FocusCues(FocusStateOf(W, Ed));
    if (W.EditorAdvToolBar)
        W.EditorAdvToolBar->setEnabled(c.EditorToolBarEnabled);
    if (QTabWidget* pages = W.PageControl) {
        if (pages->count() > 1) {
            if (pages->tabText(1) != c.PlayTabCaption)
                pages->setTabText(1, c.PlayTabCaption);
            // Hiding the page in front can emit currentChanged, which runs ShowFocusCues again;
            // the comparison skips the call once the tab is as wanted.
            if (pages->isTabVisible(0) != c.EditorTabShown)
                pages->setTabVisible(0, c.EditorTabShown);
        }
        QFont f = pages->tabBar()->font();
        if (f.bold() != c.PageControlBold) {
            f.setBold(c.PageControlBold);
            pages->tabBar()->setFont(f);
        }
    }
    // The boxes draw their own titles: no style sheet is replaced while a
    // child (a combo box opening its list) may be using it.
    const std::pair<CueGroupBox*, bool> titles[] = {{W.TextViewGroupBox, c.TextViewBold},
                                                    {W.TimeCheckGroupBox, c.TimeCheckBold},
                                                    {W.DialogGroupBox, c.DialogBold}};
    for (const auto& [box, bold] : titles)
        if (box)
            box->SetTitleBold(bold);
}

void InstallFocusCues(TMainForm& Form)
{
    // Copied into both lambdas, as they outlive this call; the widgets and the editor must live as
    // long as the connections.
    const FocusCueWidgets widgets = Form.focusCueWidgets();
    const Editor& ed = Form.editor();
    QObject::connect(qApp, &QApplication::focusChanged, &Form, [widgets, &ed] { ShowFocusCues(widgets, ed); });
    // Also when the page in front changes and the focus stays where it was.
    if (widgets.PageControl)
        QObject::connect(widgets.PageControl, &QTabWidget::currentChanged, &Form,
                         [widgets, &ed] { ShowFocusCues(widgets, ed); });
    ShowFocusCues(widgets, ed);
}
