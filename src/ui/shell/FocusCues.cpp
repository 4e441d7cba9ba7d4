#include "ui/shell/FocusCues.h"

#include "editor/Editor.h"
#include "ui/shell/MainForm.h"

#include <QApplication>
#include <QGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>

namespace {

bool Inside(TMainForm& Form, const char* Name, const QWidget* Focus)
{
    const QWidget* w = Form.findChild<QWidget*>(QLatin1String(Name));
    return w && Focus && (w == Focus || w->isAncestorOf(Focus));
}

// Bold title only: the children keep their own fonts.
void SetBoldTitle(QGroupBox* Box, bool Bold)
{
    if (!Box)
        return;
    const QString sheet = Bold ? QStringLiteral("QGroupBox#%1{font-weight:bold;}").arg(Box->objectName()) : QString();
    if (Box->styleSheet() != sheet)
        Box->setStyleSheet(sheet);
}

} // namespace

FocusState FocusStateOf(TMainForm& Form)
{
    const QWidget* focus = QApplication::focusWidget();
    const Editor& ed = Form.editor();
    FocusState s;
    s.EditorFocused = Inside(Form, "SubTitlePanel", focus);
    s.ListFocused = Inside(Form, "SubTitleBrowListBox", focus);
    s.VideoActive = Inside(Form, "MoviePanel", focus);
    s.InTimeCheck = Inside(Form, "TimeCheckGroupBox", focus);
    s.InDialogBox = Inside(Form, "DialogGroupBox", focus);
    s.PlayerOpen = ed.Host().PlayerWindowOpen();
    const Action* movieEditor = ed.Actions.Find(ActionId::Action_MovieEditor);
    s.MovieEditorOn = movieEditor && movieEditor->Checked;
    return s;
}

void ShowFocusCues(TMainForm& Form)
{
    const FocusCueSet c = FocusCues(FocusStateOf(Form));
    if (auto* bar = Form.findChild<QToolBar*>(QStringLiteral("EditorAdvToolBar")))
        bar->setEnabled(c.EditorToolBarEnabled);
    if (auto* pages = Form.findChild<QTabWidget*>(QStringLiteral("PageControl"))) {
        if (pages->count() > 1) {
            if (pages->tabText(1) != c.PlayTabCaption)
                pages->setTabText(1, c.PlayTabCaption);
            if (pages->isTabVisible(0) != c.EditorTabShown)
                pages->setTabVisible(0, c.EditorTabShown);
        }
        QFont f = pages->tabBar()->font();
        if (f.bold() != c.PageControlBold) {
            f.setBold(c.PageControlBold);
            pages->tabBar()->setFont(f);
        }
    }
    SetBoldTitle(Form.findChild<QGroupBox*>(QStringLiteral("TextViewGroupBox")), c.TextViewBold);
    SetBoldTitle(Form.findChild<QGroupBox*>(QStringLiteral("TimeCheckGroupBox")), c.TimeCheckBold);
    SetBoldTitle(Form.findChild<QGroupBox*>(QStringLiteral("DialogGroupBox")), c.DialogBold);
}

void InstallFocusCues(TMainForm& Form)
{
    QObject::connect(qApp, &QApplication::focusChanged, &Form, [&Form] { ShowFocusCues(Form); });
    ShowFocusCues(Form);
}
