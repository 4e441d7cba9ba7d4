#include "ui/shell/MainForm.h"

#include "ui/bilingual/BilingualForms.h"
#include "ui/common/CueGroupBox.h"
#include "ui/common/DialogFrame.h"
#include "ui/common/MaskedTimeEdit.h"
#include "ui/common/SettingLook.h"
#include "ui/common/ShortCutKeys.h"
#include "ui/player/PlayTab.h"
#include "ui/player/PlayerTools.h"
#include "ui/player/VideoPlayForm.h"
#include "ui/script/DialogFieldsPanel.h"
#include "ui/script/MixConfirmForm.h"
#include "ui/script/ScriptHeadForms.h"
#include "ui/shell/BatchToolWindows.h"
#include "ui/shell/CommandHints.h"
#include "ui/shell/EntryEditorPane.h"
#include "ui/shell/EntryListPane.h"
#include "ui/shell/EntryListView.h"
#include "ui/shell/EntryTextEdit.h"
#include "ui/shell/EntryViewRefresh.h"
#include "ui/shell/FocusCues.h"
#include "ui/shell/HelpWindow.h"
#include "ui/shell/IdleTrigger.h"
#include "ui/shell/MainLayout.h"
#include "ui/shell/MainMenus.h"
#include "ui/shell/MainStatusBar.h"
#include "ui/shell/MainToolBars.h"
#include "ui/shell/ShellTools.h"
#include "ui/shell/TimingToolWindows.h"
#include "ui/shell/WindowLook.h"
#include "ui/shell/WindowPel.h"
#include "ui/time/TimeCheckGroupBox.h"
#include "ui/time/TimeToolWindows.h"

#include "core/EditLock.h"
#include "core/FileRoutines.h"
#include "core/MsgBox.h"
#include "core/RegistryRoutines.h"
#include "core/WindowRoutines.h"
#include "editor/CurrentEntryView.h"
#include "editor/Editor.h"
#include "editor/PlayerControl.h"
#include "editor/VideoWindows.h"
#include "platform/Registry.h"
#include "platform/RegistryNotices.h"
#include "shell/DialogPlacement.h"
#include "shell/MainWindowEvents.h"
#include "shell/ProgramSession.h"
#include "shell/Settings.h"
#include "shell/ShortCutSets.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QScreen>
#include <QSessionManager>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>

#include <optional>

namespace {

QString T(const char* Text)
{
    return InterfaceText(QString::fromUtf8(Text), true);
}

QString ChineseFontFamily()
{
    return QStringLiteral("Noto Sans CJK SC");
}

} // namespace

TMainForm::TMainForm(std::unique_ptr<ProgramSession> Session, QWidget* parent)
    : QMainWindow(parent)
    , session_(std::move(Session))
{
    setObjectName(QStringLiteral("MainForm"));
    Editor& ed = editor();
    SetOwnMainWindowHandle(WindowHandle(winId()));
    windowHandle()->installEventFilter(this);
    // The window's font: 12 pixels high.
    QFont windowFont = font();
    windowFont.setPixelSize(12);
    setFont(windowFont);

    dialogFrame_ = new DialogFrame(this, ed);
    connect(dialogFrame_, &DialogFrame::ShortCutSetChanged, this, &TMainForm::updateShortCuts);

    mainMenus_ = new MainMenus(this, *session_, [this](const QString& Name) { runAction(Name); });
    InitControls();
    mainMenus_->BuildMenus();
    buildToolBars();
    // The window is never narrower than the time calibration panel with a
    // usable dialogue-field box beside it.
    setMinimumWidth(TimeCheckGroupBox->sizeHint().width() + DialogGroupBox->minimumWidth() + 24);

    // Every view of the current entry is reloaded by one refresh.
    refresh_ = new EntryViewRefresh(ed, SubTitleBrowListBox, editorPane_, TextViewGroupBox, this);
    if (auto* grid = findChild<QTableWidget*>(QStringLiteral("DialogStringGrid")))
        refresh_->SetDialogStringGrid(grid);
    // (The refresh applies a pending edit before the list moves; the list
    // follows the view commands' check marks itself.)
    connect(editorPane_, &EntryEditorPane::FocusChanged, this, &TMainForm::updateShortCuts);
    connect(MainSplitter, &QSplitter::splitterMoved, SubTitleBrowListBox,
            [this] { SubTitleBrowListBox->ResetScrollWide(); });

    connect(&ed, &Editor::FirstPageRequested, this, [this] { PageControl->setCurrentIndex(0); });
    connect(&ed, &Editor::SubtitleFileRead, this, [this] { refreshCaptions(); });
    // After the batch command has returned to the event loop.
    connect(&ed, &Editor::HeldCloseDue, this, &QWidget::close, Qt::QueuedConnection);
    // Nor does a desktop logout end the program while a run has the document.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& Manager) {
        if (editor().Actions.RunHolds() && Manager.allowsInteraction())
            Manager.cancel();
    });
    connect(qApp, &QApplication::focusChanged, this, &TMainForm::updateShortCuts);
    // The idle pass follows what happens (the play tab gives way to a
    // full-screen film at once); the composition starts it.
    connect(&VideoWindowsOf(ed), &VideoWindows::StateChanged, this, &TMainForm::IdlePass);
}

TMainForm::~TMainForm()
{
    if (parts_.Idle)
        parts_.Idle->Stop();
    disconnect(qApp, nullptr, this, nullptr);
    {
        // The window's state and the settings go out in one save; an
        // uninstall removes the store's files, so it saves as it goes.
        std::optional<RegistryBatch> batch;
        if (!session_->Uninstall)
            batch.emplace();
        storeWindowState();
        session_->FormDestroy();
    }
    editor().SetHosts({});
    // A tool window still open goes with the window's children, after the
    // editor its watch would write to.
    if (toolWindow_)
        disconnect(toolWindow_, &QObject::destroyed, this, nullptr);
    // The panes work on the editor: they go before the session that owns it.
    delete takeCentralWidget();
}

Editor& TMainForm::editor()
{
    return session_->editor();
}

QAction* TMainForm::action(const QString& Name) const
{
    return mainMenus_->FindAction(Name);
}

QMenu* TMainForm::menu(const QString& Name) const
{
    return mainMenus_->FindMenu(Name);
}

void TMainForm::SetParts(MainFormParts Parts)
{
    parts_ = std::move(Parts);
    // Every refresh of the current entry closes the field editor first.
    if (DialogFieldsPanel* fields = parts_.Fields)
        refresh_->DialogStringGridTopLeftChanged = [fields] { fields->DialogStringGridTopLeftChanged(); };
}

// ---- building ---------------------------------------------------------------------

void TMainForm::InitControls()
{
    UserPanel = new QWidget(this);
    UserPanel->setObjectName(QStringLiteral("UserPanel"));
    auto* userLayout = new QVBoxLayout(UserPanel);
    userLayout->setContentsMargins(4, 4, 4, 0);
    setCentralWidget(UserPanel);
    userLayout->addWidget(initTimeCheckPanel());
    // The entry list and the lower pages with the splitter between them.
    MainSplitter = new QSplitter(Qt::Vertical, UserPanel);
    MainSplitter->setObjectName(QStringLiteral("MainSplitter"));
    MainSplitter->setHandleWidth(5);
    MainSplitter->setChildrenCollapsible(false);
    MainSplitter->addWidget(initEntryList());
    PageControl = new QTabWidget(MainSplitter);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->addTab(initEditorPage(), T("本条文本编辑"));
    PageControl->addTab(initPlayPage(), T("影片播放"));
    PageControl->setTabVisible(1, false);
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int Index) {
        if (Index == 1)
            playTabShown_ = true;
    });
    MainSplitter->addWidget(PageControl);
    MainSplitter->setStretchFactor(0, 1);
    connect(MainSplitter, &QSplitter::splitterMoved, this, [this] { layout_->MainSplitterMoved(); });
    userLayout->addWidget(MainSplitter, 1);
    statusBar_ = new MainStatusBar(this);
    setStatusBar(statusBar_);
    MainFormResize();
    connectContextMenus();
}

QWidget* TMainForm::initTimeCheckPanel()
{
    // The time calibration panel along the top.
    TimeCheckPanel = new QWidget(UserPanel);
    TimeCheckPanel->setObjectName(QStringLiteral("TimeCheckPanel"));
    auto* timeRow = new QHBoxLayout(TimeCheckPanel);
    timeRow->setContentsMargins(0, 0, 0, 0);
    auto* timeCheck = new ::TimeCheckGroupBox(editor(), TimeCheckPanel);
    timeCheck->RunAction = [this](const QString& Name) { runAction(Name); };
    TimeCheckGroupBox = timeCheck;
    TimePanel = timeCheck->TimePanel;
    FromMaskEdit = timeCheck->FromMaskEdit;
    ToMaskEdit = timeCheck->ToMaskEdit;
    ShowTimeLabel = timeCheck->ShowTimeLabel;
    timeRow->addWidget(TimeCheckGroupBox);

    // The dialogue fields of SSA/ASS entries beside it.
    DialogGroupBox = new CueGroupBox(T(" SSA/ASS 对话行编辑 "), TimeCheckPanel);
    DialogGroupBox->setObjectName(QStringLiteral("DialogGroupBox"));
    auto* dialogLayout = new QVBoxLayout(DialogGroupBox);
    auto* dialogGrid = new QTableWidget(2, 7, DialogGroupBox);
    dialogGrid->setObjectName(QStringLiteral("DialogStringGrid"));
    dialogGrid->horizontalHeader()->setStretchLastSection(true);
    dialogGrid->verticalHeader()->hide();
    dialogLayout->addWidget(dialogGrid);
    DialogGroupBox->setEnabled(false);
    DialogGroupBox->setMinimumWidth(380);
    timeRow->addWidget(DialogGroupBox, 1);
    return TimeCheckPanel;
}

QWidget* TMainForm::initEntryList()
{
    auto* listPane = new EntryListPane(editor(), MainSplitter);
    TextViewGroupBox = listPane;
    SubTitleBrowListBox = listPane->SubTitleBrowListBox();
    SubTitleBrowListBox->setContextMenuPolicy(Qt::CustomContextMenu);
    QFont listFont = SubTitleBrowListBox->font();
    listFont.setFamily(ChineseFontFamily());
    SubTitleBrowListBox->setFont(listFont);
    return TextViewGroupBox;
}

QWidget* TMainForm::initEditorPage()
{
    EditorTabSheet = new QWidget(PageControl);
    EditorTabSheet->setObjectName(QStringLiteral("EditorTabSheet"));
    auto* editorLayout = new QVBoxLayout(EditorTabSheet);
    editorLayout->setContentsMargins(2, 2, 2, 2);
    editorPane_ = new EntryEditorPane(editor(), EditorTabSheet);
    SubTitlePanel = editorPane_;
    EditorAdvToolBar = new QToolBar(T("文本编辑"), SubTitlePanel);
    EditorAdvToolBar->setObjectName(QStringLiteral("EditorAdvToolBar"));
    // Its buttons come from the toolbar table.
    static_cast<QVBoxLayout*>(editorPane_->layout())->insertWidget(0, EditorAdvToolBar);
    SubTitleRichEdit = editorPane_->SubTitleRichEdit();
    SubTitleRichEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    QFont editFont = SubTitleRichEdit->font();
    editFont.setFamily(ChineseFontFamily());
    SubTitleRichEdit->setFont(editFont);
    editorLayout->addWidget(SubTitlePanel);
    return EditorTabSheet;
}

QWidget* TMainForm::initPlayPage()
{
    PlayTabSheet = new QWidget(PageControl);
    PlayTabSheet->setObjectName(QStringLiteral("PlayTabSheet"));
    auto* playLayout = new QVBoxLayout(PlayTabSheet);
    playLayout->setContentsMargins(0, 0, 0, 0);
    MovieEditorSplitter = new QSplitter(Qt::Vertical, PlayTabSheet);
    MovieEditorSplitter->setObjectName(QStringLiteral("MovieEditorSplitter"));
    MoviePanel = new QWidget(MovieEditorSplitter);
    MoviePanel->setObjectName(QStringLiteral("MoviePanel"));
    MoviePanel->setContextMenuPolicy(Qt::CustomContextMenu);
    MoviePanel->setFocusPolicy(Qt::StrongFocus);
    auto* movieLayout = new QVBoxLayout(MoviePanel);
    movieLayout->setContentsMargins(3, 3, 3, 3);
    auto* mpcPanel = new QWidget(MoviePanel);
    mpcPanel->setObjectName(QStringLiteral("MPCWindowPanel"));
    mpcPanel->setAutoFillBackground(true);
    QPalette black = mpcPanel->palette();
    black.setColor(QPalette::Window, Qt::black);
    mpcPanel->setPalette(black);
    movieLayout->addWidget(mpcPanel, 1);
    auto* trackPanel = new QWidget(MoviePanel);
    trackPanel->setObjectName(QStringLiteral("PlayTrackPanel"));
    movieLayout->addWidget(trackPanel);
    EditorPanel = new QWidget(MovieEditorSplitter);
    EditorPanel->setObjectName(QStringLiteral("EditorPanel"));
    MovieEditorSplitter->addWidget(MoviePanel);
    MovieEditorSplitter->addWidget(EditorPanel);
    connect(MovieEditorSplitter, &QSplitter::splitterMoved, this, [this] {
        if (playTabShown_)
            editor().Settings.LastW.MovieEditorSplitterY = EditorPanel->height();
    });
    playLayout->addWidget(MovieEditorSplitter);
    return PlayTabSheet;
}

void TMainForm::connectContextMenus()
{
    connect(SubTitleBrowListBox, &QWidget::customContextMenuRequested, this, [this](const QPoint& P) {
        if (QMenu* m = menu(QStringLiteral("BrowAdvPopupMenu")))
            m->popup(SubTitleBrowListBox->viewport()->mapToGlobal(P));
    });
    connect(SubTitleRichEdit, &QWidget::customContextMenuRequested, this, [this](const QPoint& P) {
        if (QMenu* m = menu(QStringLiteral("EditorAdvPopupMenu")))
            m->popup(SubTitleRichEdit->viewport()->mapToGlobal(P));
    });
    connect(MoviePanel, &QWidget::customContextMenuRequested, this, [this](const QPoint& P) {
        if (QMenu* m = menu(QStringLiteral("MovieAdvPopupMenu")))
            m->popup(MoviePanel->mapToGlobal(P));
    });
    // The dialogue-field grid's own menu, not the window's.
    if (auto* grid = findChild<QTableWidget*>(QStringLiteral("DialogStringGrid"))) {
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(grid, &QWidget::customContextMenuRequested, this, [this, grid](const QPoint& P) {
            if (QMenu* m = menu(QStringLiteral("EffectAdvPopupMenu")))
                m->popup(grid->viewport()->mapToGlobal(P));
        });
    }
}

void TMainForm::buildToolBars()
{
    Editor& ed = editor();
    toolBars_ = new MainToolBars(
        this, ed, [this](const QString& Name) { return action(Name); }, mainMenus_->MenuBar());
    toolBars_->AddToolBarItems(menu(QStringLiteral("ViewToolBarAdvSub")));
    pel_ = new WindowPel(this, ed, *dialogFrame_, *toolBars_);
    look_ = new WindowLook(this, ed, *toolBars_);
    layout_ = new MainLayout(this, ed);
    layout_->MenuOpened = [this] { pel_->MenuPopUp = true; };
    mainMenus_->MenuOpened = layout_->MenuOpened;
    mainMenus_->CodePageChosen = [this] { IdlePass(); };
    // Their places as the last run left them.
    toolBars_->LoadPositions();
}

// ---- settings ---------------------------------------------------------------------

void TMainForm::ApplyStoredSettings()
{
    // The design state gives the defaults of a first run.
    const int designWidth = minimumWidth();
    const QRect work = screen() ? screen()->availableGeometry() : QRect(0, 0, 1280, 800);
    // A first run (no placement stored) fills most of the screen; the panes'
    // defaults are taken at that size.
    const bool firstRun = RegReadInt(kSettingsKey, QStringLiteral("Width"), -1) < 0;
    const QSize firstSize(qMax(designWidth, work.width() * 9 / 10), qMax(600, work.height() * 19 / 20));
    resize(firstRun ? firstSize : QSize(designWidth, 600));
    layout()->activate();
    if (centralWidget()->layout())
        centralWidget()->layout()->activate();
    SettingsDefaults d;
    d.Width = designWidth;
    d.ScreenWidth = work.width();
    d.ScreenHeight = work.height();
    d.UserPanelWidth = qMax(UserPanel->width(), designWidth - 8);
    d.UserPanelHeight = qMax(UserPanel->height(), 480);
    d.TimeCheckPanelHeight = qMax(TimeCheckPanel->height(), TimeCheckPanel->sizeHint().height());
    d.PageControlWidth = qMax(PageControl->width(), d.UserPanelWidth / 2);
    d.PageControlHeight = qMax(PageControl->height(), (d.UserPanelHeight - d.TimeCheckPanelHeight) / 2);
    d.EditFontName = SubTitleRichEdit->font().family();
    d.ViewFontName = SubTitleBrowListBox->font().family();
    session_->LoadSettings(d);
    if (firstRun) {
        ProgramSettings& s = editor().Settings;
        s.Width = firstSize.width();
        s.Height = firstSize.height();
        s.Left = work.left() + (work.width() - s.Width) / 2;
        s.Top = work.top() + (work.height() - s.Height) / 2;
    }
    applySettings();
}

void TMainForm::applySettings()
{
    Editor& ed = editor();
    ProgramSettings& s = ed.Settings;
    // Placement: the client area's place and size, fitted to the monitor; a
    // window as large as the work area opens maximised. The window has no
    // frame yet: the window manager puts it around the client where the
    // client was put, so only the client's place comes back exactly (the
    // frame is fitted in once it is there, fitFrameInside).
    QRect rect(s.Left, s.Top, qMax(s.Width, minimumWidth()), s.Height);
    bool maximise = false;
    if (QScreen* sc = QGuiApplication::screenAt(rect.center()) ? QGuiApplication::screenAt(rect.center())
                                                               : screen())
        rect = FitRectToWorkArea(rect, sc->availableGeometry(), maximise);
    setGeometry(rect);
    if (maximise) {
        setWindowState(windowState() | Qt::WindowMaximized);
        // Restored, it goes back to this place, where the frame around a
        // client as large as the work area has its title bar above the
        // screen; the frame is not known before the window manager has
        // framed the window, so it is fitted in then.
        restoreFit_ = RestoreFit::Due;
    }
    s.LastW.Top = rect.top();
    s.LastW.Left = rect.left();
    s.LastW.Width = rect.width();
    s.LastW.Height = rect.height();

    ApplyFont(SubTitleRichEdit, s.EditFont, s.EditBackColor);
    ApplyFont(SubTitleBrowListBox, s.ViewFont, s.ViewBackColor);

    // The window style with its menu and toolbar looks (it sets the two
    // panes' text colors); opacity, limited (dialogs take theirs from the
    // frame).
    look_->ApplyStartupStyle();
    pel_->ApplyStartup();

    statusBar()->setVisible(ed.Actions.Find(ActionId::Action_ViewStatusBar)->Checked);
    // The list's view options are the marks as read.
    SubTitleBrowListBox->SyncOptionsFromActions();
    syncAllActions();
    updateShortCuts();
}

void TMainForm::storeWindowState()
{
    Editor& ed = editor();
    if (tag_ != 0) {
        layout_->MainSplitterMoved();
        // Kept when the user set it; the film's own share stays automatic.
        if (playTabShown_ && ed.Settings.LastW.MovieEditorSplitterY >= 0)
            ed.Settings.LastW.MovieEditorSplitterY = EditorPanel->height();
    }
    if (!ed.Settings.ReBuildDefault)
        toolBars_->StorePositions();
}

// ---- actions ----------------------------------------------------------------------

void TMainForm::syncAction(const QString& Name)
{
    mainMenus_->SyncAction(Name);
}

void TMainForm::syncAllActions()
{
    mainMenus_->SyncAllActions();
}

void TMainForm::updateShortCuts()
{
    if (!SubTitleRichEdit)
        return;
    const ActionList area = FocusCues(FocusStateOf(focusCueWidgets(), editor())).Area;
    // Tracing the film leaves the list alone while the user types.
    PlayerControlOf(editor()).EditorFocused = area == ActionList::Editor;
    // No key is given to two actions at once: Qt would run neither.
    const QHash<QString, QString> active = ActiveShortCuts(editor().Actions, area, dialogFrame_->DialogShow);
    for (const Action* a : editor().Actions.Actions()) {
        QAction* qa = action(a->Name);
        if (!qa)
            continue;
        const QList<QKeySequence> keys = ShortCutKeys(active.value(a->Name));
        if (qa->shortcuts() != keys)
            qa->setShortcuts(keys);
    }
}

void TMainForm::runAction(const QString& Name)
{
    Editor& ed = editor();
    if (!ed.Actions.Find(Name))
        return;
    ed.Actions.Execute(Name);
    // The record holds the state: a check mark the command did not set goes back.
    syncAction(Name);
    IdlePass();
}

// ---- events -----------------------------------------------------------------------

void TMainForm::FormShow(const QStringList& Arguments)
{
    if (tag_ != 0)
        return;
    tag_ = 1;
    session_->FormShow(Arguments);
    splitterVLayout();
    // The list has the focus, as after opening a file: its commands work at once.
    FocusEntryList();
    refreshCaptions();
    IdlePass();
    // What the settings store found at the start (a settings file it could
    // not read, a lock file it could not use while the file was read) is
    // told now, over the window, as after a command.
    if (RegistryNoticesWaiting())
        QMetaObject::invokeMethod(this, [this] { TellRegistryNotices(this); }, Qt::QueuedConnection);
}

void TMainForm::splitterVLayout()
{
    layout_->SplitterVLayout();
}

void TMainForm::MainFormResize()
{
    statusBar_->LayOutPanels();
    if (tag_ == 0)
        return;
    // After maximising the stored size is the maximised one: the work
    // area's, as a client that large opens maximised (the frame's would be
    // taken for a client's).
    TWindowSize& w = editor().Settings.LastW;
    const QSize size = isMaximized() && screen() ? screen()->availableGeometry().size() : this->size();
    w.Width = size.width();
    w.Height = size.height();
}

void TMainForm::moveEvent(QMoveEvent* Event)
{
    QMainWindow::moveEvent(Event);
    fitWhenRestored();
    if (tag_ == 0 || isMaximized() || isMinimized())
        return;
    TWindowSize& w = editor().Settings.LastW;
    // The client area's place, as it is restored (the frame's corner moves
    // once the window manager has framed the window).
    const QPoint at = geometry().topLeft();
    // Floating toolbars follow the window when the option asks for it.
    const Action* lock = editor().Actions.Find(ActionId::Action_LockFloatToolBar);
    if (lock && lock->Checked)
        toolBars_->MoveFloatAdvToolbars(at.x() - w.Left, at.y() - w.Top);
    w.Top = at.y();
    w.Left = at.x();
}

bool TMainForm::eventFilter(QObject* Watched, QEvent* Event)
{
    // Shown for the first time, the window has its frame.
    if (Watched == windowHandle() && Event->type() == QEvent::Expose && windowHandle()->isExposed()) {
        windowHandle()->removeEventFilter(this);
        QMetaObject::invokeMethod(this, &TMainForm::fitFrameInside, Qt::QueuedConnection);
    }
    return QMainWindow::eventFilter(Watched, Event);
}

void TMainForm::fitFrameInside()
{
    fitQueued_ = false;
    // The frame too lies inside the work area, its title bar on screen (a
    // place kept as the frame's corner by an older version, or a client
    // placed at the screen's top edge, would put it above).
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    if (frame.isNull() || !screen() ||
        (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
        return;
    const QPoint corner(frame.left(), frame.top());
    const QRect client = geometry();
    const QRect work = screen()->availableGeometry();
    // Just restored, a frame as large as the work area is still the
    // maximised one: the restored place is yet to come.
    if (restoreFit_ == RestoreFit::Restoring && client.marginsAdded(frame) == work)
        return;
    const QRect fitted = FitDialogInside(QRect(client.topLeft() - corner, client.size()), minimumSize(), frame, work);
    const QRect rect(fitted.topLeft() + corner, fitted.size());
    if (rect == client) {
        restoreFit_ = RestoreFit::None;
        return;
    }
    // A restored window is fitted again when the window manager has
    // answered: the frame first told may still be the maximised one's.
    const bool restoring = restoreFit_ == RestoreFit::Restoring || restoreFit_ == RestoreFit::Fitting;
    restoreFit_ = restoring ? RestoreFit::Fitting : RestoreFit::None;
    setGeometry(rect);
    TWindowSize& w = editor().Settings.LastW;
    w.Top = rect.top();
    w.Left = rect.left();
    w.Width = rect.width();
    w.Height = rect.height();
}

void TMainForm::resizeEvent(QResizeEvent* Event)
{
    QMainWindow::resizeEvent(Event);
    fitWhenRestored();
    if (!statusBar_ || isMinimized())
        return;
    MainFormResize();
}

void TMainForm::changeEvent(QEvent* Event)
{
    QMainWindow::changeEvent(Event);
    if (Event->type() != QEvent::WindowStateChange)
        return;
    if (statusBar_ && !isMinimized())
        MainFormResize();
    if (restoreFit_ == RestoreFit::Due &&
        (static_cast<QWindowStateChangeEvent*>(Event)->oldState() & Qt::WindowMaximized) && !isMaximized())
        restoreFit_ = RestoreFit::Restoring;
    fitWhenRestored();
}

void TMainForm::fitWhenRestored()
{
    // One fit at a time: it runs once the events in hand have been seen.
    if ((restoreFit_ == RestoreFit::Restoring || restoreFit_ == RestoreFit::Fitting) && !fitQueued_ &&
        !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))) {
        fitQueued_ = true;
        QMetaObject::invokeMethod(this, &TMainForm::fitFrameInside, Qt::QueuedConnection);
    }
}

void TMainForm::closeEvent(QCloseEvent* Event)
{
    // Nothing ends the program while a run has the document: the close
    // comes again once the run has put the user's document back.
    if (HoldCloseForRun(editor()) || UpdateCheckWaiting(*this)) {
        Event->ignore();
        return;
    }
    // Nor inside a command whose progress step let the close in (the
    // program's own, queued): it comes again once the command has ended.
    if (editor().Actions.HeldOff()) {
        editor().Actions.WhenFree(this, [this] { close(); });
        Event->ignore();
        return;
    }
    // A command of its own: typed text is in its entry before the question.
    bool canClose = false;
    editor().Actions.Run([this, &canClose] { canClose = FormCloseQuery(editor()); }, QStringLiteral("退出"));
    // A running update check ends (unreported) whatever the answer was.
    WaitForUpdateCheck(*this);
    if (!canClose) {
        Event->ignore();
        return;
    }
    Event->accept();
}

void TMainForm::IdlePass()
{
    Editor& ed = editor();
    // Not from a command's progress step, whatever asks for it: the pass
    // would show and hand the player a document half done. It follows the
    // command instead.
    if (ed.Actions.HeldOff()) {
        if (parts_.Idle)
            parts_.Idle->AfterCommand();
        return;
    }
    const IdleView v = MainActionListUpdate(ed, PageControl->currentIndex() == 0, SubTitleRichEdit->InsState());
    if (QMenu* file = menu(QStringLiteral("FileAdvMenu")))
        file->menuAction()->setEnabled(v.FileMenuEnabled);
    // The play page stays hidden while the video is in its own window.
    const bool playTabVisible = v.PlayTabVisible && VideoWindowsOf(ed).FullScreen == 0;
    if (PageControl->isTabVisible(1) != playTabVisible)
        PageControl->setTabVisible(1, playTabVisible);
    statusBar_->SetModifiedText(v.ModifiedPanel);
    if (v.InsertPanelSet)
        statusBar_->SetInsertText(v.InsertPanel);
    syncAllActions();
    // A key shared with an action that cannot run now goes to the next one.
    updateShortCuts();
    const bool statusBarOn = ed.Actions.Find(ActionId::Action_ViewStatusBar)->Checked;
    if (statusBar()->isVisibleTo(this) != statusBarOn)
        statusBar()->setVisible(statusBarOn);
    layout_->SetTimeFieldsNullMenu(ed.Host().PlayerWindowOpen());
    refreshCaptions();
    RefreshStatusBarHint(*this);
    // A change of the document reaches the film's player.
    if (parts_.Play)
        parts_.Play->HandOver();
}

void TMainForm::refreshCaptions()
{
    const Editor& ed = editor();
    const QString title = ed.Caption.isEmpty() ? QStringLiteral("Lumetra ") + GetBuildInfo().Version : ed.Caption;
    if (windowTitle() != title)
        setWindowTitle(title);
    const Document& doc = ed.Doc;
    const QString list = InterfaceText(TextViewCaption(doc.Selection.ItemIndex(), doc.Selection.SelCount(), doc.Count()));
    if (TextViewGroupBox->title() != list)
        TextViewGroupBox->setTitle(list);
}

void TMainForm::SetToolWindow(QWidget* Window)
{
    // One watch at a time: a tool window that lives on after closing (or
    // after the editor) must not clear the mark later.
    disconnect(toolWindowWatch_);
    toolWindow_ = Window;
    Editor& ed = editor();
    ed.DoNotClose = Window ? quintptr(Window) : 0;
    // Tied to the editor, not to this window: a tool window still open when
    // the program ends goes after the editor, with the window half taken down.
    if (Window)
        toolWindowWatch_ = connect(Window, &QObject::destroyed, &ed, [&ed] { ed.DoNotClose = 0; });
}

bool TMainForm::EntryEditorModified() const
{
    // Typed text not yet applied counts as a change: Save is offered, and
    // the General list's pre-step applies it before the file is written.
    // So does a value typed into a dialogue field's editor.
    return (editorPane_ && editorPane_->HasPendingEdit()) || (parts_.Fields && parts_.Fields->HasPendingEdit());
}

PlayerPanes TMainForm::playerPanes()
{
    PlayerPanes p;
    p.Window = this;
    p.Pages = PageControl;
    p.EditorPage = EditorTabSheet;
    p.PlayPage = PlayTabSheet;
    p.MoviePanel = MoviePanel;
    p.VideoPanel = MoviePanel ? MoviePanel->findChild<QWidget*>(QStringLiteral("MPCWindowPanel")) : nullptr;
    p.TrackPanel = MoviePanel ? MoviePanel->findChild<QWidget*>(QStringLiteral("PlayTrackPanel")) : nullptr;
    p.MainSplitter = MainSplitter;
    p.MovieEditorSplitter = MovieEditorSplitter;
    p.EditorPanel = EditorPanel;
    p.SubTitlePanel = SubTitlePanel;
    p.StatusBar = findChild<QStatusBar*>(QStringLiteral("MainFormStatusBar"));
    p.EndTimeField = ToMaskEdit;
    p.EntryList = SubTitleBrowListBox;
    p.MoviePopupMenu = menu(QStringLiteral("MovieAdvPopupMenu"));
    return p;
}

FocusCueWidgets TMainForm::focusCueWidgets() const
{
    FocusCueWidgets w;
    w.SubTitlePanel = SubTitlePanel;
    w.SubTitleBrowListBox = SubTitleBrowListBox;
    w.MoviePanel = MoviePanel;
    w.TextViewGroupBox = TextViewGroupBox;
    w.TimeCheckGroupBox = TimeCheckGroupBox;
    w.DialogGroupBox = DialogGroupBox;
    w.PageControl = PageControl;
    w.EditorAdvToolBar = EditorAdvToolBar;
    return w;
}

#include "moc_MainForm.cpp"
