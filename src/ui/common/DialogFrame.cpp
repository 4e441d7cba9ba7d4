#include "ui/common/DialogFrame.h"

#include "core/MsgBox.h"
#include "shell/DialogPlacement.h"
#include "editor/Editor.h"
#include "editor/Settings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMargins>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QWindow>

namespace {

DialogFrame*& CurrentFrame()
{
    static DialogFrame* frame = nullptr;
    return frame;
}

// The window frame around W's client area.
QMargins frameOf(const QWidget* W)
{
    const QRect f = W->frameGeometry();
    const QRect g = W->geometry();
    return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
}

} // namespace

DialogFrame::DialogFrame(QWidget* MainWindow, Editor& Ed)
    : QObject(MainWindow)
    , main_(MainWindow)
    , ed_(Ed)
{
    CurrentFrame() = this;
}

DialogFrame::~DialogFrame()
{
    if (CurrentFrame() == this)
        CurrentFrame() = nullptr;
}

DialogFrame* DialogFrame::Current()
{
    return CurrentFrame();
}

void DialogFrame::DialogBoxShow(QWidget* Control, bool IgnoreBatch)
{
    if (!Control || (ed_.Batch() && !IgnoreBatch))
        return;
    DialogShow = true;
    Q_EMIT ShortCutSetChanged();
    // A dialog's first showing holds all of its content.
    QSize size = Control->size();
    if (const QSize hint = Control->sizeHint(); hint.isValid())
        size = size.expandedTo(hint);
    // Places are kept as the client area's: a window not yet mapped has no
    // frame, and the window manager adds it around the client where the
    // program put it, so only the client's place comes back exactly.
    // Before its first showing a window has no frame yet: the main window's
    // stands in where the frame counts (centring, fitting the screen).
    QMargins frame = frameOf(Control);
    if (frame.isNull() && main_)
        frame = frameOf(main_);
    const QPoint client(frame.left(), frame.top());
    QRect rect(QPoint(), size);
    if (main_)
        rect.moveTopLeft(DialogCenterPos(main_->frameGeometry(), size));
    QRect remembered;
    if (FindDialogPlacement(LastPositionList, Control->objectName(), remembered))
        rect = remembered.translated(-client);
    QScreen* screen = main_ ? main_->screen() : Control->screen();
    if (screen) {
        // The whole window fits the screen, frame and all: a place left by
        // another layout of the same window grows to this one's least size
        // first.
        const QSize least = Control->minimumSizeHint().expandedTo(Control->minimumSize());
        rect = FitDialogInside(rect, least, frame, screen->availableGeometry());
        // Wrapped text (a prompt) needs the more height the narrower the
        // window, which the least size does not tell: the window grows to
        // hold it at the width it got.
        if (const int tall = Control->hasHeightForWidth() ? Control->heightForWidth(rect.width()) : -1;
            tall > rect.height()) {
            rect.setHeight(tall);
            rect = FitDialogInside(rect, least, frame, screen->availableGeometry());
        }
    }
    Control->setGeometry(rect.translated(client));
}

void DialogFrame::DialogBoxClose(QWidget* Control, bool IgnoreBatch)
{
    if (!Control || (ed_.Batch() && !IgnoreBatch))
        return;
    StoreDialogPlacement(LastPositionList, Control->objectName(), Control->geometry());
    DialogShow = false;
    Q_EMIT ShortCutSetChanged();
    // Back to the window the dialog was opened over: the main window, or a
    // dialog still open (a file dialog asked for by the join dialog, a
    // step's dialog asked for by the modal command-list editor: a modal
    // window still open is the one that takes the input).
    QWidget* back = QApplication::activeModalWidget();
    if (!back || back == Control)
        back = Control->parentWidget() ? Control->parentWidget()->window() : nullptr;
    if (!back || back == Control || !back->isVisible())
        back = main_;
    if (back) {
        back->raise();
        back->activateWindow();
    }
}

DialogForm::DialogForm(QWidget* Parent, bool IgnoreBatch)
    : QDialog(Parent)
    , ignoreBatch_(IgnoreBatch)
{
}

void DialogForm::accept()
{
    Ret = 1;
    QDialog::accept();
}

void DialogForm::showEvent(QShowEvent* Event)
{
    if (!converted_) {
        converted_ = true;
        ConvertInterfaceTexts(this);
    }
    // Dialogs take the dialogs' opacity.
    if (DialogFrame* frame = DialogFrame::Current(); frame && frame->SubFormPel != 255)
        setWindowOpacity(frame->SubFormPel / 255.0);
    standAboveFront();
    QDialog::showEvent(Event);
    if (!registered_) {
        registered_ = true;
        if (DialogFrame* frame = DialogFrame::Current())
            frame->DialogBoxShow(this, ignoreBatch_);
    }
}

void DialogForm::standAboveFront()
{
    // A modal dialog asked for from another modal window (a step's dialog
    // from the command-list editor over the batch dialog, which stays on
    // top) stands above that window, whichever window owns it; otherwise
    // above its owner. Told before it is mapped, so the window manager
    // stacks it so from the start.
    QWindow* own = windowHandle();
    if (!own)
        return;
    QWidget* front = isModal() ? QApplication::activeModalWidget() : nullptr;
    if (!front || front == this)
        front = parentWidget() ? parentWidget()->window() : nullptr;
    QWindow* above = front ? front->windowHandle() : nullptr;
    if (above && own->transientParent() != above)
        own->setTransientParent(above);
}

void DialogForm::hideEvent(QHideEvent* Event)
{
    if (registered_) {
        registered_ = false;
        if (DialogFrame* frame = DialogFrame::Current())
            frame->DialogBoxClose(this, ignoreBatch_);
    }
    QDialog::hideEvent(Event);
}

void ConvertInterfaceTexts(QWidget* Widget)
{
    if (!Widget)
        return;
    QList<QWidget*> widgets = Widget->findChildren<QWidget*>();
    widgets.prepend(Widget);
    for (QWidget* w : widgets) {
        if (w->isWindow() && !w->windowTitle().isEmpty())
            w->setWindowTitle(InterfaceText(w->windowTitle()));
        if (!w->toolTip().isEmpty())
            w->setToolTip(InterfaceText(w->toolTip()));
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            b->setText(InterfaceText(b->text()));
        else if (auto* l = qobject_cast<QLabel*>(w))
            l->setText(InterfaceText(l->text()));
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            g->setTitle(InterfaceText(g->title()));
        else if (auto* t = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < t->count(); ++i)
                t->setTabText(i, InterfaceText(t->tabText(i)));
    }
}

void DialogForm::makeOkCancel(QPushButton*& Ok, QPushButton*& Cancel, const QString& OkCaption,
                              const QString& CancelCaption)
{
    Ok = new QPushButton(OkCaption, this);
    Ok->setObjectName(QStringLiteral("OKButton"));
    Ok->setDefault(true);
    Cancel = new QPushButton(CancelCaption, this);
    Cancel->setObjectName(QStringLiteral("CancelButton"));
}

#include "moc_DialogFrame.cpp"
