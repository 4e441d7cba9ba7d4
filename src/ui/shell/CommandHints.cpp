/*
 * Shows explanations of menu items and controls in the main window's status bar panel, with a
 * pop-up label for texts too long for it. InstallCommandHints gives the components their status
 * tips and attaches one CommandHints object, which catches the form's status tip events, turns
 * each tip into an explanation and displays it. The free functions find that object by name and do
 * nothing before it is installed. Generated menus are read anew for each explanation, because
 * their items change.
 */
#include "ui/shell/CommandHints.h"

#include "editor/Editor.h"
#include "ui/shell/MainForm.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>

namespace {

// The menus whose items the window makes itself; their items' tool tips
// are their hints.
const char* const kGeneratedMenus[] = {"CodePageAdvSub", "ViewToolBarAdvSub", "ToolBarAdvPopSub", "ReOpenAdvSub",
                                       "ReOpenAdvPopupMenu"};

// Filters the main window's events and remembers which tip is on show, so that its explanation can
// be worked out again later.
class CommandHints : public QObject {
public:
    // The form is the parent and so deletes this object; the object name is what HintsOf searches
    // for.
    explicit CommandHints(TMainForm& Form)
        : QObject(&Form)
        , form_(Form)
    {
        setObjectName(QStringLiteral("CommandHints"));
        Form.installEventFilter(this);
    }

    void ShowHint(const QString& Hint);
    // Another text than an explanation (the batch window's) now holds the
    // panel: it stays until the next hint.
    void ShowOtherText(const QString& Text)
    {
        // Cleared so that RefreshHint leaves this text alone instead of putting the last
        // explanation back.
        explaining_ = false;
        ShowHint(Text);
    }
    // The explanation on show follows what it explains (the file's kind and
    // encoding, the player's state) without waiting for the mouse to move.
    void RefreshHint()
    {
        if (!explaining_ || form_.isMinimized())
            return;
        // Explains the same tip again under the present state; an unchanged result leaves the
        // panel and the pop-up untouched.
        const QString x = GetExplainText(form_, tip_);
        if (x == explained_)
            return;
        FreeHintWindow();
        explained_ = x;
        ShowHint(x);
    }
    // Deletion waits for the event loop, so this can be called while an event is being handled.
    // The pointer is cleared at once, so the next long hint makes a new window.
    void FreeHintWindow()
    {
        if (hintWindow_)
            hintWindow_->deleteLater();
        hintWindow_ = nullptr;
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Watched != &form_)
            return false;
        switch (Event->type()) {
        case QEvent::StatusTip:
            DisplayHint(static_cast<QStatusTipEvent*>(Event)->tip());
            return true; // the hint panel shows it, not a status message
        // The pop-up is placed in screen coordinates and would not follow the form, so it goes
        // when the form moves, resizes, hides or changes activation. These events still reach the
        // form.
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Hide:
            FreeHintWindow();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void DisplayHint(const QString& Tip)
    {
        FreeHintWindow();
        // Stored even when the form is minimized, so a later RefreshHint works from the newest
        // tip.
        tip_ = Tip;
        if (form_.isMinimized())
            return;
        explaining_ = true;
        explained_ = GetExplainText(form_, Tip);
        ShowHint(explained_);
    }
    void ShowHintExt(const QString& Text, QLabel* Panel);

    TMainForm& form_;
    // A QPointer, since the form is the label's parent and may delete it first.
    QPointer<QLabel> hintWindow_;
    // The hint last shown and the explanation the panel holds of it.
    QString tip_;
    QString explained_;
    bool explaining_ = false;
};

QLabel* HintPanel(TMainForm& Form)
{
    return Form.findChild<QLabel*>(QStringLiteral("MainFormStatusBarPanel1"));
}

// CommandHints has no Q_OBJECT, so the search cannot tell its type from any other QObject and
// rests on the name alone. No other direct child of the form may bear it.
CommandHints* HintsOf(TMainForm& Form)
{
    return Form.findChild<CommandHints*>(QStringLiteral("CommandHints"), Qt::FindDirectChildrenOnly);
}

// Writes the fitted text to the panel and, when it did not fit, passes the full text to the
// pop-up. Without a panel nothing is shown.
void CommandHints::ShowHint(const QString& Hint)
{
    QLabel* panel = HintPanel(form_);
    if (!panel)
        return;
    const QFontMetrics fm(panel->font());
    const StatusBarHintState fit =
        FitStatusBarHint(Hint, panel->width(), [&fm](const QString& T) { return fm.horizontalAdvance(T); });
    panel->setText(fit.Text);
    if (fit.Overflow)
        ShowHintExt(u' ' + Hint, panel);
}

void CommandHints::ShowHintExt(const QString& Text, QLabel* Panel)
{
    // Both the hint option and the status bar must be switched on for the pop-up; the panel
    // already has its text by now.
    if (!form_.editor().Actions.IsChecked(ActionId::Action_StatusBarHint) ||
        !form_.editor().Actions.IsChecked(ActionId::Action_ViewStatusBar))
        return;
    // No pop-up over another active window, such as a dialog; one left from before is removed.
    if (QApplication::activeWindow() != &form_) {
        FreeHintWindow();
        return;
    }
    // An existing window is reused and only gets a new text and place.
    if (!hintWindow_) {
        hintWindow_ = new QLabel(&form_, Qt::ToolTip | Qt::FramelessWindowHint);
        hintWindow_->setObjectName(QStringLiteral("HintWindow"));
        hintWindow_->setWordWrap(true);
        hintWindow_->setForegroundRole(QPalette::ToolTipText);
        hintWindow_->setBackgroundRole(QPalette::ToolTipBase);
        hintWindow_->setAutoFillBackground(true);
        hintWindow_->setWindowOpacity(form_.windowOpacity());
    }
    const QFontMetrics fm(hintWindow_->font());
    const int panelWidth = qMax(1, Panel->width());
    int w = fm.horizontalAdvance(Text) + 15;
    // Estimates the wrapped height from the text's width. With a panel of 300 and a text of 685, w
    // is 700, lines is 700 / 300 + 1 = 3, and the window becomes 300 wide and three lines high. A
    // text of 200 gives 215 and one line, and keeps its own width.
    const int lines = w / panelWidth + 1;
    if (lines > 1)
        w = panelWidth;
    const int h = lines * fm.height();
    QStatusBar* bar = form_.statusBar();
    hintWindow_->setText(Text);
    // Starts at the status bar's top left corner, so the pop-up covers the shortened text.
    hintWindow_->setGeometry(QRect(bar->mapToGlobal(QPoint(0, 0)), QSize(w, h)));
    hintWindow_->show();
}

} // namespace

GeneratedHintSet GeneratedHints(TMainForm& Form)
{
    GeneratedHintSet g;
    // Gathers the status tips of a menu's plain items. Separators and submenus are skipped, so
    // positions in the list need not match those in the menu; a menu that is not found gives an
    // empty list.
    auto hints = [&Form](const char* Menu) {
        QStringList r;
        if (const QMenu* m = Form.findChild<QMenu*>(QLatin1String(Menu)))
            for (const QAction* a : m->actions())
                if (!a->isSeparator() && !a->menu())
                    r.append(a->statusTip());
        return r;
    };
    g.CodePageItems = hints("CodePageAdvSub");
    g.ToolBarItems = hints("ViewToolBarAdvSub") + hints("ToolBarAdvPopSub");
    g.OpenFileItems = hints("ReOpenAdvSub");
    g.OpenFilePopUpItems = hints("ReOpenAdvPopupMenu");
    return g;
}

QString GetExplainText(TMainForm& Form, const QString& Hint)
{
    return GetExplainText(Form.editor(), Hint, GeneratedHints(Form));
}

void StatusBarShowHint(TMainForm& Form, const QString& Hint)
{
    if (CommandHints* h = HintsOf(Form))
        h->ShowOtherText(Hint);
}

void RefreshStatusBarHint(TMainForm& Form)
{
    if (CommandHints* h = HintsOf(Form))
        h->RefreshHint();
}

void FreeHintWindow(TMainForm& Form)
{
    if (CommandHints* h = HintsOf(Form))
        h->FreeHintWindow();
}

// Call once the menus and controls exist: a component not found by name at this moment gets no
// hint.
void InstallCommandHints(TMainForm& Form)
{
    auto* hints = new CommandHints(Form);
    Q_UNUSED(hints);
    // The components of the table that are not actions carry their hints.
    for (const ExplanationRow& row : ExplanationTable()) {
        for (const QString& key : row.Keys) {
            const QString hint = ComponentHint(key);
            if (hint.isEmpty())
                continue;
            // Menus and splitters are widgets too, so they are tried before the general case. A
            // menu's hint goes on its menuAction, the entry the mouse passes over in the parent
            // menu or menu bar.
            if (QMenu* m = Form.findChild<QMenu*>(key)) {
                m->menuAction()->setStatusTip(hint);
            } else if (QSplitter* s = Form.findChild<QSplitter*>(key)) {
                // Starts at 1 because a splitter's handle 0 is always hidden.
                for (int i = 1; i < s->count(); ++i)
                    s->handle(i)->setStatusTip(hint);
            } else if (QWidget* w = Form.findChild<QWidget*>(key)) {
                w->setStatusTip(hint);
            }
        }
    }
    // The items the window makes: their tool tips (which change with the
    // recent files) are their hints.
    for (const char* name : kGeneratedMenus) {
        QMenu* m = Form.findChild<QMenu*>(QLatin1String(name));
        if (!m)
            continue;
        // Tips that already agree are not set again, which spares needless change signals from the
        // actions.
        auto copyTips = [m] {
            for (QAction* a : m->actions())
                if (!a->isSeparator() && !a->menu() && a->statusTip() != a->toolTip())
                    a->setStatusTip(a->toolTip());
        };
        copyTips();
        // Copied again at each opening, so items added or renamed since the last time have their
        // hints. Slots run in the order they were connected, so changes by handlers connected
        // earlier are included.
        QObject::connect(m, &QMenu::aboutToShow, m, copyTips);
    }
}
