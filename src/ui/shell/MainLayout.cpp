/*
 * Divides the main window between the entry list, the pages and, on the play page, the film and
 * the editor below it. Sizes come from Settings.LastW, and MainSplitterMoved writes the list and
 * page split back there. Panes are looked up by object name at each call, and a layout routine
 * that misses one it needs returns without changing anything. SplitterVLayout ends in
 * PlayPageLayout, which applies the stored editor height or, if there is none, leaves the sharing
 * to filmShareLayout. PageControl must exist before the constructor runs, or page changes and
 * resizes are not followed.
 */
#include "ui/shell/MainLayout.h"

#include "editor/Editor.h"
#include "commands/view/PaneLayout.h"
#include "editor/Settings.h"
#include "ui/shell/EntryListView.h"

#include <QEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>

MainLayout::MainLayout(QMainWindow* Form, Editor& Ed)
    : QObject(Form)
    , form_(Form)
    , ed_(Ed)
{
    nullMenu_ = new QMenu(Form);
    nullMenu_->setObjectName(QStringLiteral("NullPopupMenu"));
    if (auto* pages = pane<QTabWidget>("PageControl")) {
        connect(pages, &QTabWidget::currentChanged, this, &MainLayout::PageControlChange);
        pages->installEventFilter(this);
    }
    // The signal passes just the action's name; the layout routines read its state back through
    // checked().
    connect(&Ed.Actions, &ActionTable::ActionChanged, this, [this](const QString& Name) {
        if (Name == ActionName(ActionId::Action_SplitterV))
            SplitterVLayout();
        else if (Name == ActionName(ActionId::Action_MovieEditor))
            PlayPageLayout();
    });
}

template <class T>
T* MainLayout::pane(const char* Name) const
{
    // The search goes through all descendants and needs both name and type to match. Renaming a
    // widget's object therefore switches off its layout without any error.
    return form_->findChild<T*>(QLatin1String(Name));
}

bool MainLayout::checked(ActionId Id) const
{
    return ed_.Actions.IsChecked(Id);
}

void MainLayout::SplitterVLayout()
{
    auto* splitter = pane<QSplitter>("MainSplitter");
    auto* pages = pane<QTabWidget>("PageControl");
    if (!splitter || !pages)
        return;
    TWindowSize& w = ed_.Settings.LastW;
    const bool sideBySide = checked(ActionId::Action_SplitterV);
    splitter->setOrientation(sideBySide ? Qt::Horizontal : Qt::Vertical);
    splitter->setHandleWidth(5);
    const int total = sideBySide ? splitter->width() : splitter->height();
    // The upper bound is raised to at least 50 so that qBound never gets a maximum below its
    // minimum. With a total of 600 and a stored 900, the page gets 550 and the list 50. With a
    // total of 80 both ask for 50, and QSplitter scales them down.
    const int page = qBound(50, PageControlStoredSize(w, sideBySide), qMax(50, total - 50));
    splitter->setSizes({qMax(50, total - page), page});
    PlayPageLayout();
}

void MainLayout::PlayPageLayout()
{
    auto* pages = pane<QTabWidget>("PageControl");
    auto* movieEditor = pane<QSplitter>("MovieEditorSplitter");
    auto* editorPanel = pane<QWidget>("EditorPanel");
    if (!pages || !movieEditor || !editorPanel)
        return;
    TWindowSize& w = ed_.Settings.LastW;
    const int pageHeight = pages->height();
    const bool playPage =
        pages->currentWidget() && pages->currentWidget()->objectName() == QLatin1String("PlayTabSheet");
    // A negative value means there is no editor height to apply. With another page in front
    // nothing is measured; PageControlChange comes back here when the play page is shown.
    if (w.MovieEditorSplitterY < 0) {
        // Measured once the page in front is laid out.
        if (playPage)
            QTimer::singleShot(0, this, &MainLayout::filmShareLayout);
    } else {
        // Works on LastW itself, so the clamped height also replaces the stored one.
        ClampMovieEditorSplitterY(w, pageHeight);
        const int movieTotal = qMax(movieEditor->height(), pageHeight);
        movieEditor->setSizes({qMax(0, movieTotal - w.MovieEditorSplitterY), w.MovieEditorSplitterY});
    }
    // The editor under the video only while the play page is in front.
    if (pages->currentWidget() && pages->currentWidget()->objectName() == QLatin1String("PlayTabSheet"))
        editorPanel->setVisible(checked(ActionId::Action_MovieEditor));
}

void MainLayout::filmShareLayout()
{
    auto* splitter = pane<QSplitter>("MainSplitter");
    auto* pages = pane<QTabWidget>("PageControl");
    auto* movieEditor = pane<QSplitter>("MovieEditorSplitter");
    auto* movie = pane<QWidget>("MoviePanel");
    auto* film = pane<QWidget>("MPCWindowPanel");
    auto* editorPanel = pane<QWidget>("EditorPanel");
    if (!splitter || !pages || !movieEditor || !movie || !film || !editorPanel)
        return;
    // The film: 16:9 of the page's width, at least a third of the window's
    // height, as far as the room allows; the editor below it keeps a few
    // lines and the list above a few rows.
    const int editorHeight = qMax(editorPanel->minimumSizeHint().height(), kFilmEditorHeight);
    // chrome is what the page needs around the inner splitter, track what the movie panel needs
    // besides the film. Page 300, splitter 270, panel 180, film 150 and a handle of 5 give chrome
    // 30, track 30 and around 65.
    const int chrome = qMax(0, pages->height() - movieEditor->height());
    const int track = qMax(0, movie->height() - film->height());
    const int around = chrome + track + movieEditor->handleWidth();
    int movieTotal = movieEditor->height();
    int room = movieTotal - editorHeight - track;
    if (splitter->orientation() == Qt::Vertical) {
        const QList<int> sizes = splitter->sizes();
        const int total = sizes.value(0) + sizes.value(1);
        // The list keeps a few rows, with the frame of its pane; on a window
        // too small for both the film keeps its least height first.
        int listLeast = kListFloorHeight;
        if (auto* list = pane<EntryListView>("SubTitleBrowListBox"); list && splitter->widget(0))
            listLeast = list->LeastHeight() + qMax(0, splitter->widget(0)->height() - list->height());
        // The first term leaves the list its few rows: total 700, listLeast 150, around 65 and
        // editor 100 leave 385. The second takes over on a small window, and its inner qMin still
        // holds back kListFloorHeight for the list.
        room = qMax(total - listLeast - around - editorHeight,
                    qMin(kFilmLeastHeight, total - kListFloorHeight - around - editorHeight));
    }
    // A form 720 high and a page 640 wide give the larger of 240 and 360, so 360, which fits in a
    // room of 385. The outer qMax turns a negative room into no film.
    const int filmHeight = qMax(0, qMin(qMax(form_->height() / 3, pages->width() * 9 / 16), room));
    if (splitter->orientation() == Qt::Vertical) {
        // The page grows into the list as far as the film needs.
        const QList<int> sizes = splitter->sizes();
        const int total = sizes.value(0) + sizes.value(1);
        const int page = around + filmHeight + editorHeight;
        // The page only grows here. In the example it needs 65 + 360 + 100 = 525, more than 300,
        // so the list keeps 175. movieTotal is then calculated as 495, because the inner splitter
        // may not have its new height yet.
        if (page > pages->height()) {
            splitter->setSizes({total - page, page});
            movieTotal = page - chrome;
        }
    }
    const int filmPart = qMin(movieTotal, filmHeight + track);
    // The film part is 360 + 30 = 390 and the editor takes the remaining 105. Nothing is stored in
    // LastW, so the share is worked out afresh while the stored height stays negative.
    movieEditor->setSizes({filmPart, qMax(0, movieTotal - filmPart)});
}

void MainLayout::MainSplitterMoved()
{
    auto* splitter = pane<QSplitter>("MainSplitter");
    auto* pages = pane<QTabWidget>("PageControl");
    if (!splitter || !pages)
        return;
    TWindowSize& w = ed_.Settings.LastW;
    // Width and height are kept apart, so dragging in one orientation leaves the size for the
    // other untouched.
    if (checked(ActionId::Action_SplitterV))
        w.SplitterX = pages->width();
    else
        w.SplitterY = pages->height();
}

void MainLayout::PageControlChange(int Index)
{
    // During a batch neither the layout nor the keyboard focus is touched.
    if (ed_.Batch())
        return;
    auto* pages = pane<QTabWidget>("PageControl");
    QWidget* page = pages ? pages->widget(Index) : nullptr;
    if (!page)
        return;
    if (page->objectName() == QLatin1String("PlayTabSheet")) {
        PlayPageLayout();
        if (auto* movie = pane<QWidget>("MoviePanel"))
            movie->setFocus();
    } else if (auto* edit = pane<QWidget>("SubTitleRichEdit"); edit && edit->isEnabled() && edit->isVisibleTo(form_)) {
        // isVisibleTo asks whether the edit would show along with the form, so this also works
        // before the form itself is on screen.
        edit->setFocus();
    }
}

void MainLayout::PageControlResize()
{
    auto* pages = pane<QTabWidget>("PageControl");
    auto* movie = pane<QWidget>("MoviePanel");
    auto* editorPanel = pane<QWidget>("EditorPanel");
    auto* movieEditor = pane<QSplitter>("MovieEditorSplitter");
    if (!pages || !movie || !editorPanel || !movieEditor)
        return;
    // The heights are adjusted only with a player open, the list above the page and the editor
    // shown under the film.
    if (!ed_.Host().PlayerWindowOpen() || checked(ActionId::Action_SplitterV) || !checked(ActionId::Action_MovieEditor))
        return;
    const PlayPageHeights h = PageControlResizeHeights(pages->height(), movie->height(), editorPanel->height());
    pages->setMinimumHeight(255);
    // The sum of both panes stays the same: with 300 and 120, a wanted editor height of 150 gives
    // 270 and 150.
    if (h.EditorPanel != editorPanel->height()) {
        const int total = movie->height() + editorPanel->height();
        movieEditor->setSizes({qMax(0, total - h.EditorPanel), h.EditorPanel});
    }
    editorPanel->setMinimumHeight(100);
}

void MainLayout::SetTimeFieldsNullMenu(bool PlayerOpen)
{
    // Without this test a second call with true would connect the handler again, and MenuOpened
    // would run twice for one right click.
    if (PlayerOpen == nullMenuSet_)
        return;
    nullMenuSet_ = PlayerOpen;
    for (const char* name : {"FromMaskEdit", "ToMaskEdit"}) {
        auto* edit = pane<QLineEdit>(name);
        if (!edit)
            continue;
        if (PlayerOpen) {
            edit->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(edit, &QWidget::customContextMenuRequested, this, [this] {
                // NullPopupMenuPopup: no items, so nothing shows.
                if (MenuOpened)
                    MenuOpened();
            });
        } else {
            edit->setContextMenuPolicy(Qt::DefaultContextMenu);
            // The lambda cannot be named for disconnecting, so every connection from this signal
            // to this object is removed.
            disconnect(edit, &QWidget::customContextMenuRequested, this, nullptr);
        }
    }
}

bool MainLayout::eventFilter(QObject* Watched, QEvent* Event)
{
    // The filter runs before the tab widget handles its resize: its own height is already new,
    // while the panes inside still have their old ones.
    if (Event->type() == QEvent::Resize && Watched == pane<QTabWidget>("PageControl"))
        PageControlResize();
    return QObject::eventFilter(Watched, Event);
}

#include "moc_MainLayout.cpp"
