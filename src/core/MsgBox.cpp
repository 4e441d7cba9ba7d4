// Message boxes, the batch log of boxes, modal placement and the live wait.
#include "core/MsgBox.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace {

// The open silent scopes, the last opened last.
QList<SilentMsgBoxes*>& SilentScopes()
{
    static QList<SilentMsgBoxes*> scopes;
    return scopes;
}
MsgBoxHandler g_handler;
InterfaceTextConverter g_converter;
ModalPlacementHook g_placement;

QString ButtonName(int id)
{
    switch (id) {
    case IDOK: return QStringLiteral("确定");
    case IDCANCEL: return QStringLiteral("取消");
    case IDYES: return QStringLiteral("是");
    case IDNO: return QStringLiteral("否");
    default: return QString();
    }
}

// The silent answer: a Yes that lets the work go on, turned into the button
// the box's set really has. writeAnswer is false only for a plain OK notice.
int SilentAnswer(int flags, int silentResult, bool* writeAnswer)
{
    *writeAnswer = true;
    if (silentResult != IDYES)
        return silentResult;
    switch (flags & 15) {
    case MB_OK:
        *writeAnswer = false;
        return IDOK;
    case MB_OKCANCEL:
        return IDOK;
    default:
        return IDYES;
    }
}

int BatchAnswer(QStringList* log, int flags, const QString& text, int silentResult)
{
    bool writeAnswer = true;
    const int answer = SilentAnswer(flags, silentResult, &writeAnswer);
    if (log) {
        log->append(InterfaceText(QStringLiteral("信息：") + text, true));
        if (writeAnswer)
            log->append(InterfaceText(
                QStringLiteral("执行：") + InterfaceText(ButtonName(answer), true), true));
    }
    return answer;
}

} // namespace

int MsgBox(QObject* Owner, const QString& Caption, int Flags, const QString& Text,
           int SilentResult)
{
    if (!SilentScopes().isEmpty())
        return BatchAnswer(SilentScopes().last()->log_, Flags, Text, SilentResult);
    if (!g_handler) { // headless use: answer as a batch would, without logging
        bool writeAnswer = true;
        return SilentAnswer(Flags, SilentResult, &writeAnswer);
    }
    NextModalFormMoveToMyCenter(Owner);
    return g_handler(Owner, InterfaceText(Caption, true), (Flags & 0xFFFF) | MB_TOPMOST,
                     InterfaceText(Text, true));
}

SilentMsgBoxes::SilentMsgBoxes(QStringList* Log) : log_(Log)
{
    SilentScopes().append(this);
}

SilentMsgBoxes::~SilentMsgBoxes()
{
    SilentScopes().removeOne(this);
}

bool MsgBoxesSilent()
{
    return !SilentScopes().isEmpty();
}

MsgBoxHandler SetMsgBoxHandler(MsgBoxHandler handler)
{
    MsgBoxHandler previous = std::move(g_handler);
    g_handler = std::move(handler);
    return previous;
}

void SetInterfaceTextConverter(InterfaceTextConverter converter)
{
    g_converter = std::move(converter);
}

QString InterfaceText(const QString& text, bool buffered)
{
    return g_converter ? g_converter(text, buffered) : text;
}

void SetModalPlacementHook(ModalPlacementHook hook) { g_placement = std::move(hook); }

void NextModalFormMoveToMyCenter(QObject* Wnd)
{
    if (g_placement)
        g_placement(Wnd);
}

QPoint CenterWindowPos(const QRect& Active, const QRect& Owner, const QRect& WorkArea)
{
    const QRect r = Owner.isEmpty() ? WorkArea : Owner;
    // Integer division truncates toward zero, as the placement rule asks.
    int x = r.left() + (r.width() - Active.width()) / 2;
    int y = r.top() + (r.height() - Active.height()) / 2;
    if (x < WorkArea.left())
        x = WorkArea.left();
    if (x > WorkArea.left() + WorkArea.width() - Active.width())
        x = WorkArea.left() + WorkArea.width() - Active.width();
    if (y < WorkArea.top())
        y = WorkArea.top();
    if (y > WorkArea.top() + WorkArea.height() - Active.height())
        y = WorkArea.top() + WorkArea.height() - Active.height();
    return {x, y};
}

void Delay(int Ms)
{
    if (Ms <= 0)
        return;
    // Precise timers: a coarse one may fire a little early and end the wait short.
    QDeadlineTimer deadline(Ms, Qt::PreciseTimer);
    QEventLoop loop;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(Ms);
    // The nested loop handles input, timers and posted events until the deadline.
    while (!deadline.hasExpired()) {
        loop.exec(QEventLoop::AllEvents);
        if (!deadline.hasExpired() && !timer.isActive())
            timer.start(int(deadline.remainingTime()));
    }
}
