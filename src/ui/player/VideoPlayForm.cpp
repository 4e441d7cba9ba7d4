#include "ui/player/VideoPlayForm.h"

#include "core/MsgBox.h"
#include "core/WindowRoutines.h"
#include "editor/Editor.h"
#include "commands/view/PaneLayout.h"
#include "editor/PlayerControl.h"
#include "editor/Settings.h"
#include "ui/common/WindowCommands.h"
#include "ui/player/PlayTab.h"
#include "ui/player/PlayTrackBar.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>
#include <QWindowStateChangeEvent>

namespace {

constexpr int kTrackPanelHeight = 20;
constexpr int kMovieEditorMinSize = 100;
constexpr int kMovieMargin = 3;

// Rect moved inside the screen that holds most of it.
QRect FullyVisible(const QRect& Rect)
{
    QScreen* screen = QGuiApplication::screenAt(Rect.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return Rect;
    bool wholeArea = false;
    return FitRectToWorkArea(Rect, screen->availableGeometry(), wholeArea);
}

} // namespace

TVideoPlayForm::TVideoPlayForm(QWidget* Owner, Editor& Ed, PlayTab& Tab)
    // A window of the main window's (transient for it): the window system
    // keeps it above the main window, so a click in the list does not bury
    // it, and it is no reason to keep the program running once the main
    // window has closed. It keeps its minimise and maximise buttons.
    : QWidget(Owner, Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint), tab_(Tab), ed_(&Ed)
{
    setObjectName(QStringLiteral("VideoPlayForm"));
    setWindowTitle(InterfaceText(QStringLiteral("影片播放")));
    setAttribute(Qt::WA_DeleteOnClose, false);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    setMinimumSize(160, 120);
    QRect r = Ed.Settings.VideoFormRect;
    if (!r.isValid())
        r = QRect(0, 0, 800, 600);
    if (QGuiApplication::screens().size() == 1)
        r = FullyVisible(r);
    setGeometry(r);
}

void TVideoPlayForm::LayOutPanel()
{
    if (!panel_ || panel_->parentWidget() != this)
        return;
    // The panel's margin (the focus mark in the play tab) lies outside.
    const int b = panel_->layout() ? panel_->layout()->contentsMargins().left() : 0;
    panel_->setGeometry(-b, -b, width() + 2 * b, height() + 2 * b);
}

void TVideoPlayForm::showEvent(QShowEvent* Event)
{
    ShowState = true;
    QWidget::showEvent(Event);
    LayOutPanel();
}

void TVideoPlayForm::paintEvent(QPaintEvent* Event)
{
    if (ShowState) {
        ShowState = false;
        if (!MaxState && windowState() == Qt::WindowNoState && ed_)
            setGeometry(FullyVisible(ed_->Settings.VideoFormRect));
        MaxState = false;
        LayOutPanel();
    }
    QWidget::paintEvent(Event);
}

void TVideoPlayForm::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    LayOutPanel();
}

void TVideoPlayForm::hideEvent(QHideEvent* Event)
{
    if (ed_)
        VideoWindowsOf(*ed_).FloatingHidden(geometry(), windowState() == Qt::WindowNoState);
    QWidget::hideEvent(Event);
}

void TVideoPlayForm::closeEvent(QCloseEvent* Event)
{
    // The close button ends the player (which embeds the video again).
    tab_.MPCClose(false);
    Event->accept();
}

void TVideoPlayForm::changeEvent(QEvent* Event)
{
    QWidget::changeEvent(Event);
    if (Event->type() != QEvent::WindowStateChange || !isVisible() || !ed_)
        return;
    const auto* e = static_cast<QWindowStateChangeEvent*>(Event);
    const Qt::WindowStates now = windowState();
    // Minimising embeds the video again; the maximise button means full
    // screen. Both run as the window commands, after this event.
    if ((now & Qt::WindowMinimized) && !(e->oldState() & Qt::WindowMinimized)) {
        QTimer::singleShot(0, this, [this] {
            setWindowState(windowState() & ~Qt::WindowMinimized);
            if (ed_)
                ed_->Actions.Execute(ActionId::Action_BackMainForm);
        });
    } else if ((now & Qt::WindowMaximized) && !(e->oldState() & Qt::WindowMaximized) &&
               VideoWindowsOf(*ed_).FullScreen == 1) {
        QTimer::singleShot(0, this, [this] {
            if (ed_)
                ed_->Actions.Execute(ActionId::Action_FullScreen);
        });
    }
}

VideoWindowsUi::VideoWindowsUi(Editor& Ed, const PlayerPanes& Panes, PlayTab& Tab)
    : QObject(Panes.Window), panes_(Panes), tab_(Tab), ed_(Ed)
{
    movie_ = Panes.MoviePanel;
    track_ = Panes.TrackPanel;
    floating_ = new TVideoPlayForm(Panes.Window, ed_, Tab);
    floating_->SetMoviePanel(movie_);

    // The track panel: the bar, 1 pixel in, and the time text at the right.
    if (track_) {
        track_->setFixedHeight(kTrackPanelHeight);
        // It paints its own background: the bar and the time text repaint
        // as the film plays without the page beneath repainting with them.
        track_->setAutoFillBackground(true);
        auto* row = new QHBoxLayout(track_);
        row->setContentsMargins(1, 0, 2, 0);
        row->setSpacing(4);
        bar_ = new PlayTrackBar(ed_, track_);
        bar_->HintPanel = movie_;
        row->addWidget(bar_, 1);
        if (QLabel* time = tab_.TimePanel()) {
            if (QStatusBar* status = panes_.StatusBar)
                status->removeWidget(time);
            time->setParent(track_);
            time->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            row->addWidget(time);
            time->show();
            bar_->TimePanel = time;
        }
        connect(bar_, &PlayTrackBar::Released, this, [this] {
            if (FloatingShown())
                if (QWidget* pages = panes_.Pages)
                    pages->setFocus();
        });
    }
    if (QSplitter* splitter = panes_.MovieEditorSplitter) {
        splitter->setChildrenCollapsible(false);
        if (QWidget* editorPanel = panes_.EditorPanel) {
            editorPanel->setMinimumHeight(kMovieEditorMinSize);
            if (!editorPanel->layout()) {
                auto* l = new QVBoxLayout(editorPanel);
                l->setContentsMargins(0, 0, 0, 0);
            }
        }
    }
    if (QWidget* playPage = panes_.PlayPage)
        playPage->installEventFilter(this);
    // The margin round the video marks the focus: none while it has it.
    if (movie_)
        movie_->installEventFilter(this);
    if (QTabWidget* pages = panes_.Pages) {
        connect(pages, &QTabWidget::currentChanged, this, [this, pages](int) {
            if (pages->currentWidget() && pages->currentWidget() == panes_.PlayPage)
                playTabSheetShow();
            else
                playTabSheetHide();
        });
    }
    connect(&ed_.Actions, &ActionTable::ActionChanged, this, [this](const QString& Name) {
        if (Name != ActionName(ActionId::Action_MovieEditor))
            return;
        QTabWidget* pages = panes_.Pages;
        if (pages && pages->currentWidget() && pages->currentWidget() == panes_.PlayPage)
            playTabSheetShow();
    });
}

bool VideoWindowsUi::FloatingShown() const
{
    return floating_->isVisible();
}

void VideoWindowsUi::ShowFloating()
{
    if (!movie_)
        return;
    playTabSheetHide();
    // The panel and the player's native window inside it move into the
    // floating window; the player draws on.
    movie_->setParent(floating_);
    floating_->SetMoviePanel(movie_);
    movie_->show();
    if (QTabWidget* pages = panes_.Pages) {
        if (QWidget* tab = panes_.PlayPage) {
            if (pages->currentWidget() == tab)
                pages->setCurrentIndex(0);
            pages->setTabVisible(pages->indexOf(tab), false);
        }
    }
    floating_->setWindowState(Qt::WindowNoState);
    floating_->setGeometry(FullyVisible(ed_.Settings.VideoFormRect));
    floating_->show();
    floating_->raise();
    floating_->activateWindow();
    floating_->LayOutPanel();
    followVideoWindow();
    if (QWidget* pages = panes_.Pages)
        pages->setFocus();
    Q_EMIT tab_.VideoWindowMoved();
}

void VideoWindowsUi::MaximizeFloating(bool Max, const QRect& Rect)
{
    if (Max) {
        floating_->MaxState = true;
        // The whole screen the window stands on, also where no window
        // manager honours the full-screen state.
        QScreen* screen = floating_->screen() ? floating_->screen() : QGuiApplication::primaryScreen();
        if (screen)
            floating_->setGeometry(screen->geometry());
        floating_->showFullScreen();
    } else {
        floating_->showNormal();
        floating_->setGeometry(FullyVisible(Rect));
    }
    floating_->LayOutPanel();
    Q_EMIT tab_.VideoWindowMoved();
}

void VideoWindowsUi::SetTrackPanelShown(bool Shown)
{
    if (track_)
        track_->setVisible(Shown);
}

bool VideoWindowsUi::TrackPanelShown() const
{
    return track_ && !track_->isHidden();
}

void VideoWindowsUi::EmbedVideo(bool /*EditorPage*/)
{
    if (!movie_)
        return;
    QTabWidget* pages = panes_.Pages;
    QWidget* tab = panes_.PlayPage;
    QSplitter* splitter = panes_.MovieEditorSplitter;
    // The panel goes back into the splitter before the page shows: showing
    // it lays the splitter out, which would otherwise leave the video no
    // height (and mpv's window unmapped).
    if (splitter) {
        splitter->insertWidget(0, movie_);
        splitter->setStretchFactor(0, 1);
    }
    movie_->show();
    if (pages && tab) {
        pages->setTabVisible(pages->indexOf(tab), true);
        pages->setCurrentWidget(tab);
    }
    if (panes_.Window) {
        panes_.Window->raise();
        panes_.Window->activateWindow();
    }
    followVideoWindow();
    // Hidden first: only a normal window's bounds are remembered.
    floating_->hide();
    floating_->setWindowState(Qt::WindowNoState);
    if (pages && pages->currentWidget() == tab) {
        // The text editor's page is this one: the editor shows under the
        // film when it was there before the film floated. The film takes
        // the focus, so its tab is named after it, not after the editor.
        playTabSheetShow();
        movie_->setFocus();
    }
    Q_EMIT tab_.VideoWindowMoved();
}

bool VideoWindowsUi::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == movie_ && (Event->type() == QEvent::FocusIn || Event->type() == QEvent::FocusOut)) {
        const int m = Event->type() == QEvent::FocusIn ? 0 : kMovieMargin;
        if (QLayout* l = movie_->layout())
            l->setContentsMargins(m, m, m, m);
        floating_->LayOutPanel();
    }
    // PanelsReSize on the play page: the editor pane keeps the minimum
    // both to itself and to the video.
    if (Event->type() == QEvent::Resize && Watched == panes_.PlayPage) {
        QSplitter* splitter = panes_.MovieEditorSplitter;
        QWidget* editorPanel = panes_.EditorPanel;
        auto* page = static_cast<QWidget*>(Watched);
        if (splitter && editorPanel && editorPanel->isVisible() && splitter->count() == 2) {
            const int h = PanelsReSizeLimit(editorPanel->height(), page->height(), kMovieEditorMinSize);
            if (h != editorPanel->height())
                splitter->setSizes({qMax(0, page->height() - h), h});
        }
    }
    return QObject::eventFilter(Watched, Event);
}

void VideoWindowsUi::followVideoWindow()
{
    // Qt moves a native window along with a non-native ancestor only when
    // the new top-level already has its window; otherwise the player's
    // window would stay in the old top-level. Put it where it belongs.
    QWidget* video = tab_.VideoWindow();
    QWindow* own = video ? video->windowHandle() : nullptr;
    QWidget* host = video ? video->nativeParentWidget() : nullptr;
    if (!own || !host || !host->windowHandle())
        return;
    if (own->parent() != host->windowHandle()) {
        own->setParent(host->windowHandle());
        own->setPosition(video->mapTo(host, QPoint(0, 0)));
        if (video->isVisible())
            own->setVisible(true);
    }
}

void VideoWindowsUi::playTabSheetShow()
{
    // Splitters move on release while the film plays beside them.
    for (QSplitter* splitter : {panes_.MainSplitter, panes_.MovieEditorSplitter})
        if (splitter)
            splitter->setOpaqueResize(false);
    QWidget* editorPanel = panes_.EditorPanel;
    QWidget* editor = panes_.SubTitlePanel;
    if (!editorPanel || !editor)
        return;
    if (ed_.Actions.IsChecked(ActionId::Action_MovieEditor) && movie_ && movie_->parentWidget() != floating_) {
        if (editor->parentWidget() != editorPanel) {
            editorPanel->layout()->addWidget(editor);
            editor->show();
        }
        editorPanel->show();
    } else {
        playTabSheetHide();
        editorPanel->hide();
    }
}

void VideoWindowsUi::playTabSheetHide()
{
    for (QSplitter* splitter : {panes_.MainSplitter, panes_.MovieEditorSplitter})
        if (splitter)
            splitter->setOpaqueResize(true);
    // The text editor goes back to its own page.
    QWidget* editor = panes_.SubTitlePanel;
    QWidget* page = panes_.EditorPage;
    if (editor && page && editor->parentWidget() != page && page->layout()) {
        page->layout()->addWidget(editor);
        editor->show();
    }
}

VideoWindowsUi* InstallVideoWindows(Editor& ed, const PlayerPanes& Panes, PlayTab& Tab, WindowCommands& Commands)
{
    auto* ui = new VideoWindowsUi(ed, Panes, Tab);
    // The film commands and their keys work in the floating window too.
    for (const Action* a : ed.Actions.Actions())
        if (a->List == ActionList::Movie)
            if (QAction* q = Commands.action(a->Name))
                ui->Floating()->addAction(q);
    VideoWindows& w = VideoWindowsOf(ed);
    QObject::connect(&Tab, &PlayTab::PlayerOpened, ui, [&ed, &w] {
        if (ed.Settings.VideoFormShow)
            w.ShowVideoPlayForm();
        else
            w.SetFullScreen(0);
    });
    QObject::connect(&Tab, &PlayTab::PlayerClosing, ui, [&ed, &w, ui] {
        ed.Settings.VideoFormShow = ui->FloatingShown();
        // The video comes back into the play tab, so the next film starts
        // from a known place.
        w.CloseVideoPlayForm();
        w.SetFullScreen(0);
    });
    return ui;
}

#include "moc_VideoPlayForm.cpp"
