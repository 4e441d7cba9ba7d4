/*
 * Keeps the main window's opacity, and that of its floating toolbars, in step with the mouse and
 * the opacity menu. An event filter on the application sees windows being entered, left and
 * activated, and starts a single-shot timer. When the timer fires, the state is gathered and
 * PelTimerTick picks a fade, which an animation then carries out step by step. The timer, the menu
 * and the fade share blending_ and alpha_, so blending_ has to be current before the toolbars are
 * given an alpha.
 */
#include "ui/shell/WindowPel.h"

#include "core/MsgBox.h"
#include "editor/Editor.h"
#include "shell/Settings.h"
#include "shell/WindowOpacity.h"
#include "ui/common/WindowRoutinesUi.h"
#include "ui/common/DialogFrame.h"
#include "ui/shell/MainToolBars.h"

#include <QActionGroup>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMainWindow>
#include <QMenu>
#include <QTimer>
#include <QToolBar>
#include <QVariantAnimation>

namespace {

QString PelText(const QString& Text)
{
    return InterfaceText(Text, true);
}

} // namespace

WindowPel::WindowPel(QMainWindow* Form, Editor& Ed, DialogFrame& Frame, MainToolBars& ToolBars)
    : QObject(Form)
    , form_(Form)
    , ed_(Ed)
    , frame_(Frame)
    , toolBars_(ToolBars)
{
    menu_ = new QMenu(Form);
    menu_->setObjectName(QStringLiteral("PelAdvPopupMenu"));
    menu_->setToolTipsVisible(true);
    pelTitle_ = menu_->addMenu(PelText(QStringLiteral("不透明度")));
    pelTitle_->setObjectName(QStringLiteral("PelTitle"));
    auto* group = new QActionGroup(pelTitle_);
    static const char* const names[] = {"P20", "P40", "P60", "P80", "P100"};
    // Item i stands for (i + 1) * 20 percent, so 0 is 20% and 4 is 100%. The same index goes to
    // PelItemClick and comes back from PelCheckedItem, so the order of the items must not change.
    for (int i = 0; i < 5; ++i) {
        items_[i] = pelTitle_->addAction(QString::number((i + 1) * 20) + u'%');
        items_[i]->setObjectName(QLatin1String(names[i]));
        items_[i]->setCheckable(true);
        group->addAction(items_[i]);
        connect(items_[i], &QAction::triggered, this, [this, i] { PelItemClick(i); });
    }
    toolBarPopSub_ = menu_->addMenu(PelText(QStringLiteral("工具栏(&T)")));
    toolBarPopSub_->setObjectName(QStringLiteral("ToolBarAdvPopSub"));
    toolBars_.AddToolBarItems(toolBarPopSub_);
    connect(menu_, &QMenu::aboutToShow, this, &WindowPel::PelAdvPopupMenuPopup);

    // One look at the mouse after it crossed a window's edge: nothing looks
    // while it stays where it is.
    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("PelTimer"));
    timer_->setSingleShot(true);
    timer_->setInterval(0);
    connect(timer_, &QTimer::timeout, this, &WindowPel::PelTimerTimer);

    // The animated value runs from 0 to kPelFadeMs in just that many milliseconds, so the current
    // value is the elapsed time that PelFadeValue expects.
    fade_ = new QVariantAnimation(this);
    fade_->setStartValue(0);
    fade_->setEndValue(kPelFadeMs);
    fade_->setDuration(kPelFadeMs);

    // A floating toolbar is a window of its own, so the test on the main window does not cover it
    // and each visible one is asked separately.
    PointerInside = [this] {
        if (IsMouseOverWindow(form_))
            return true;
        for (QToolBar* bar : toolBars_.FloatingToolBars())
            if (bar->isVisible() && IsMouseOverWindow(bar))
                return true;
        return false;
    };
    ActiveWindow = [] { return QApplication::activeWindow(); };

    connect(&toolBars_, &MainToolBars::FloatingChanged, this, &WindowPel::floatingChanged);
    // The mouse entering or leaving any window of the program (the main
    // window, its floating toolbars, the film's window) decides a fade.
    qApp->installEventFilter(this);
}

WindowPel::~WindowPel()
{
    qApp->removeEventFilter(this);
}

void WindowPel::ApplyStartup()
{
    // The limited values are written back to the settings first, because everything below reads
    // them. blending_ must be set before SetFloatAdvToolbarsPel, which would otherwise force the
    // toolbars to 255.
    ProgramSettings& s = ed_.Settings;
    s.MainFormPel = LimitPel(s.MainFormPel);
    s.SubFormPel = LimitPel(s.SubFormPel);
    frame_.SubFormPel = s.SubFormPel;
    blending_ = PelBlending(s.MainFormPel);
    if (blending_)
        timer_->start();
    applyMainAlpha(s.MainFormPel);
    SetFloatAdvToolbarsPel(s.MainFormPel);
}

// Works on a 0..255 scale and converts for Qt: 51 becomes 51 / 255 = 0.2. alpha_ keeps the clamped
// value, which the next fade decision reads.
void WindowPel::applyMainAlpha(int Pel)
{
    alpha_ = qBound(0, Pel, 255);
    form_->setWindowOpacity(alpha_ / 255.0);
}

void WindowPel::SetWindowPel(QWidget* W, int Pel)
{
    if (!W)
        return;
    // A running fade is stopped first, or its next step would overwrite the chosen alpha. Stopping
    // does not emit finished, so the old end value is not applied either.
    if (W == form_) {
        fade_->stop();
        applyMainAlpha(Pel);
        blending_ = PelBlending(alpha_);
        return;
    }
    W->setWindowOpacity(qBound(0, Pel, 255) / 255.0);
}

void WindowPel::SetFloatAdvToolbarsPel(int Pel)
{
    if (!blending_)
        Pel = 255;
    for (QToolBar* bar : toolBars_.FloatingToolBars())
        bar->setWindowOpacity(qBound(0, Pel, 255) / 255.0);
}

void WindowPel::floatingChanged(QToolBar* ToolBar, bool Floating)
{
    // A toolbar torn off in the middle of a fade starts at the window's present alpha; the
    // following steps then reach it with the others.
    if (Floating)
        ToolBar->setWindowOpacity((blending_ ? alpha_ : 255) / 255.0);
}

void WindowPel::FormMouseEnter()
{
    if (!blending_)
        return;
    if (PointerInside())
        MenuPopUp = false;
    // Restarting the zero-interval timer merges several crossings handled in one go into a single
    // decision.
    timer_->start();
}

void WindowPel::PelItemClick(int Item)
{
    QWidget* active = ActiveWindow();
    ProgramSettings& s = ed_.Settings;
    // With no active window the choice counts for the main window. SetWindowPel comes first
    // because it updates blending_, which the toolbar call depends on.
    if (!active || active == form_) {
        const int v = ::PelItemClick(s, Item, true);
        SetWindowPel(form_, v);
        SetFloatAdvToolbarsPel(v);
    } else {
        const int v = ::PelItemClick(s, Item, false);
        frame_.SubFormPel = v;
        SetWindowPel(active, v);
    }
}

void WindowPel::PelAdvPopupMenuPopup()
{
    MenuPopUp = true;
    QWidget* active = ActiveWindow();
    const bool main = !active || active == form_;
    toolBarPopSub_->menuAction()->setVisible(main);
    const ProgramSettings& s = ed_.Settings;
    // Checking one item unchecks the others through the action group. It does not emit triggered,
    // so opening the menu changes no opacity.
    items_[PelCheckedItem(main ? s.MainFormPel : s.SubFormPel)]->setChecked(true);
}

bool WindowPel::FadeRunning() const
{
    return fade_->state() == QAbstractAnimation::Running;
}

void WindowPel::PelTimerTimer()
{
    // A fade runs to its end before the next one is decided.
    if (FadeRunning())
        return;
    PelState st;
    st.Blending = blending_;
    st.MenuPopUp = MenuPopUp;
    st.DialogShow = frame_.DialogShow;
    st.Alpha = alpha_;
    st.MainFormPel = ed_.Settings.MainFormPel;
    st.PlayerOpen = ed_.Host().PlayerWindowOpen();
    // The mouse position is looked up only when neither a menu nor a dialog holds the fade and
    // blending is on.
    if (st.Blending && !st.MenuPopUp && !st.DialogShow)
        st.PointerInside = PointerInside();
    const PelTick tick = PelTimerTick(st);
    if (tick.Fade == PelFade::None)
        return;
    if (!tick.TimerStays)
        timer_->stop();
    const int from = tick.From, to = tick.To;
    // Drops the handlers of the previous fade; left connected, they would go on applying their own
    // captured from and to values.
    fade_->disconnect(this);
    connect(fade_, &QVariantAnimation::valueChanged, this, [this, from, to](const QVariant& Elapsed) {
        const int v = PelFadeValue(from, to, Elapsed.toInt());
        applyMainAlpha(v);
        SetFloatAdvToolbarsPel(v);
    });
    // Sets the exact end alpha, whatever the last step computed.
    connect(fade_, &QVariantAnimation::finished, this, [this, to] {
        applyMainAlpha(to);
        SetFloatAdvToolbarsPel(to);
    });
    fade_->start();
}

bool WindowPel::eventFilter(QObject* Watched, QEvent* Event)
{
    switch (Event->type()) {
    case QEvent::Enter:
        // A filter on the application also sees objects that are not widgets, so these are sorted
        // out here.
        if (Watched->isWidgetType())
            FormMouseEnter();
        break;
    case QEvent::Leave:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        // The mouse may have left the main window, or a dialog that held the
        // fade has gone.
        if (blending_ && Watched->isWidgetType())
            timer_->start();
        break;
    case QEvent::ContextMenu:
        // A child that handles the right click itself keeps it; an ignored one travels up the
        // parents until the main window is the watched object. Returning true ends its handling
        // there.
        if (Watched == form_) {
            menu_->popup(static_cast<QContextMenuEvent*>(Event)->globalPos());
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(Watched, Event);
}

#include "moc_WindowPel.cpp"
