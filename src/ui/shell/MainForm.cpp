#include "ui/shell/MainForm.h"

#include "ui/script/DialogFieldsPanel.h"
#include "ui/bilingual/BilingualForms.h"
#include "ui/script/MixConfirmForm.h"
#include "ui/script/ModifyForm.h"
#include "ui/script/StyleEditForm.h"
#include "ui/bilingual/ManualBilingualForm.h"

#include "ui/common/WindowFocus.h"
#include "ui/time/AddTimeForm.h"
#include "ui/find/FindTools.h"
#include "ui/time/InputTimeForm.h"
#include "ui/common/MaskedTimeEdit.h"
#include "ui/time/SetDelayForm.h"
#include "ui/time/ExcludeForm.h"
#include "ui/time/RetimeForms.h"
#include "ui/script/ScriptHeadForms.h"
#include "ui/time/TimelineForms.h"
#include "ui/time/TimeToolWindows.h"
#include "ui/time/TimeCheckGroupBox.h"
#include "ui/player/DVTimeForm.h"
#include "ui/player/PlayTab.h"
#include "ui/player/PlayerPanes.h"
#include "ui/player/VideoMaskForm.h"
#include "ui/player/VideoPlayForm.h"
#include "ui/player/PlayerTools.h"
#include "ui/player/Spp2PgsForm.h"
#include "ui/shell/BatchToolWindows.h"
#include "ui/shell/EntryEditorPane.h"
#include "ui/shell/EntryListPane.h"
#include "ui/shell/HelpWindow.h"
#include "ui/shell/EntryListView.h"
#include "ui/shell/EntryTextEdit.h"
#include "ui/shell/EntryViewRefresh.h"

#include "BuildConfig.h"
#include "core/EditLock.h"
#include "core/FileRoutines.h"
#include "core/MsgBox.h"
#include "core/RegistryRoutines.h"
#include "core/WindowRoutines.h"
#include "formats/FileDetect.h"
#include "platform/Registry.h"
#include "editor/ActionRecords.h"
#include "bilingual/AutoS2T.h"
#include "commands/effects/Stereo3dMenu.h"
#include "editor/CurrentEntryView.h"
#include "editor/Editor.h"
#include "editor/FileCommands.h"
#include "shell/MainWindowEvents.h"
#include "editor/PlayerControl.h"
#include "shell/ProgramSession.h"
#include "editor/RecentFiles.h"
#include "shell/Settings.h"
#include "shell/ShortCutSets.h"
#include "core/CodePages.h"
#include "ui/shell/CommandHints.h"
#include "ui/common/DialogFrame.h"
#include "ui/shell/ShellTools.h"
#include "ui/shell/TimingToolWindows.h"
#include "ui/shell/MainLayout.h"
#include "ui/shell/MainToolBars.h"
#include "ui/shell/FileCommandsUi.h"
#include "ui/shell/FocusCues.h"
#include "ui/shell/IdleTrigger.h"
#include "ui/shell/OptionsCommand.h"
#include "ui/file/LrcIDtagsForm.h"
#include "ui/shell/AboutBox.h"
#include "ui/common/SettingLook.h"
#include "ui/common/ShortCutKeys.h"
#include "ui/shell/WindowLook.h"
#include "ui/shell/WindowPel.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include <optional>

namespace {

// How often the progress bar lets the window turn while a command works;
// the first turn comes only once the work has gone on that long, so work
// that ends sooner paints the window once, when it is done.
constexpr qint64 kProgressTurnMs = 100;

// When the window last turned for the progress bar (or the bar was shown).
QElapsedTimer& ProgressTurnClock()
{
    static QElapsedTimer clock;
    return clock;
}

// The items of the wheel sub-menu, in the order of MouseWheeCtrl's values.
const QStringList& WheelItems()
{
    static const QStringList items = {QStringLiteral("WheelVolume"), QStringLiteral("WheelBrightness"),
                                      QStringLiteral("WheelContrast"), QStringLiteral("WheelHue"),
                                      QStringLiteral("WheelSaturation")};
    return items;
}

const QList<const char*>& WheelCaptions()
{
    static const QList<const char*> captions = {"音量", "亮度", "对比度", "色调", "饱和度"};
    return captions;
}


QString T(const QString& Text)
{
    return InterfaceText(Text, true);
}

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
    // The window's font: 12 pixels high.
    QFont windowFont = font();
    windowFont.setPixelSize(12);
    setFont(windowFont);

    dialogFrame_ = new DialogFrame(this, ed);
    connect(dialogFrame_, &DialogFrame::ShortCutSetChanged, this, &TMainForm::updateShortCuts);

    buildActions();
    InitControls();
    buildMenus();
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
    connect(&ed.Actions, &ActionTable::ActionChanged, this, &TMainForm::syncAction);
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

void TMainForm::SetParts(MainFormParts Parts)
{
    parts_ = std::move(Parts);
    // Every refresh of the current entry closes the field editor first.
    if (DialogFieldsPanel* fields = parts_.Fields)
        refresh_->DialogStringGridTopLeftChanged = [fields] { fields->DialogStringGridTopLeftChanged(); };
}

// ---- the shell's dialogs ----------------------------------------------------------

EntryEditorHost& TMainForm::EntryEditor()
{
    return *editorPane_;
}

void TMainForm::ShowOptionsDialog()
{
    Action_OptionExecute(*this);
}

bool TMainForm::PickFont(FontSetting& Font, const QString& Title)
{
    return ChooseFontSetting(this, Font, InterfaceText(Title));
}

bool TMainForm::PickColor(int& Color, const QString& Title)
{
    const QColor system = palette().color(QPalette::Base);
    const QColor chosen = QColorDialog::getColor(SettingColor(Color, system), this, InterfaceText(Title));
    if (!chosen.isValid())
        return false;
    Color = ColorSetting(chosen);
    return true;
}

bool TMainForm::EditLrcIDtags(LrcIDtagsFields& Fields)
{
    return TLrcIDtagsForm::Execute(this, Fields);
}

void TMainForm::ShowAbout()
{
    TAbouTForm::Execute(this, editor().Paths.MPlayerCommand);
}

// ---- building ---------------------------------------------------------------------

void TMainForm::buildActions()
{
    static const QHash<QString, QStyle::StandardPixmap> icons = {
        {ActionName(ActionId::Action_NewDef), QStyle::SP_FileIcon},
        {ActionName(ActionId::Action_Open), QStyle::SP_DialogOpenButton},
        {ActionName(ActionId::Action_Save), QStyle::SP_DialogSaveButton},
        {ActionName(ActionId::Action_Undo), QStyle::SP_ArrowBack},
        {ActionName(ActionId::Action_Redo), QStyle::SP_ArrowForward},
        {ActionName(ActionId::Action_Find), QStyle::SP_FileDialogContentsView},
        {ActionName(ActionId::Action_Play), QStyle::SP_MediaPlay},
        {ActionName(ActionId::Action_Pause), QStyle::SP_MediaPause},
        {ActionName(ActionId::Action_SkipLast), QStyle::SP_MediaSkipBackward},
        {ActionName(ActionId::Action_SkipNext), QStyle::SP_MediaSkipForward},
        {ActionName(ActionId::Action_goBack), QStyle::SP_MediaSeekBackward},
        {ActionName(ActionId::Action_goSkip), QStyle::SP_MediaSeekForward},
        {ActionName(ActionId::Action_EditApplly), QStyle::SP_DialogApplyButton},
        {ActionName(ActionId::Action_Exit), QStyle::SP_DialogCloseButton},
        {ActionName(ActionId::Action_Help), QStyle::SP_DialogHelpButton},
    };
    for (const Action* a : editor().Actions.Actions()) {
        auto* qa = new QAction(this);
        qa->setObjectName(a->Name);
        qa->setCheckable(a->Checkable);
        qa->setShortcutContext(Qt::WindowShortcut);
        if (icons.contains(a->Name))
            qa->setIcon(style()->standardIcon(icons.value(a->Name)));
        const QString name = a->Name;
        connect(qa, &QAction::triggered, this, [this, name] { runAction(name); });
        addAction(qa);
        actions_.insert(name, qa);
    }
    syncAllActions();
}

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
    initStatusBar();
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
    DialogGroupBox = new QGroupBox(T(" SSA/ASS 对话行编辑 "), TimeCheckPanel);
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

void TMainForm::initStatusBar()
{
    // The status bar: a spacer, the explanation, the progress bar, the
    // modified state and the insert state.
    auto* bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("MainFormStatusBar"));
    bar->setSizeGripEnabled(true);
    for (int i = 0; i < 5; ++i) {
        statusPanels_[i] = new QLabel(bar);
        statusPanels_[i]->setObjectName(QStringLiteral("MainFormStatusBarPanel%1").arg(i));
        if (i > 0)
            statusPanels_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (i >= 2)
            statusPanels_[i]->setAlignment(Qt::AlignCenter);
        bar->addPermanentWidget(statusPanels_[i], i == 1 ? 1 : 0);
    }
    auto* progressLayout = new QHBoxLayout(statusPanels_[2]);
    progressLayout->setContentsMargins(1, 1, 1, 1);
    ProgressBar = new QProgressBar(statusPanels_[2]);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    ProgressBar->setTextVisible(false);
    ProgressBar->hide();
    progressLayout->addWidget(ProgressBar);
    setStatusBar(bar);
}

void TMainForm::connectContextMenus()
{
    connect(SubTitleBrowListBox, &QWidget::customContextMenuRequested, this, [this](const QPoint& P) {
        if (QMenu* m = menus_.value(QStringLiteral("BrowAdvPopupMenu")))
            m->popup(SubTitleBrowListBox->viewport()->mapToGlobal(P));
    });
    connect(SubTitleRichEdit, &QWidget::customContextMenuRequested, this, [this](const QPoint& P) {
        if (QMenu* m = menus_.value(QStringLiteral("EditorAdvPopupMenu")))
            m->popup(SubTitleRichEdit->viewport()->mapToGlobal(P));
    });
    connect(MoviePanel, &QWidget::customContextMenuRequested, this, [this](const QPoint& P) {
        if (QMenu* m = menus_.value(QStringLiteral("MovieAdvPopupMenu")))
            m->popup(MoviePanel->mapToGlobal(P));
    });
    // The dialogue-field grid's own menu, not the window's.
    if (auto* grid = findChild<QTableWidget*>(QStringLiteral("DialogStringGrid"))) {
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(grid, &QWidget::customContextMenuRequested, this, [this, grid](const QPoint& P) {
            if (QMenu* m = menus_.value(QStringLiteral("EffectAdvPopupMenu")))
                m->popup(grid->viewport()->mapToGlobal(P));
        });
    }
}

QMenu* TMainForm::buildMenu(const MenuRecord& Record, QWidget* Parent)
{
    auto* menu = new QMenu(T(Record.Caption), Parent);
    menu->setObjectName(Record.Name);
    menu->setToolTipsVisible(true);
    menus_.insert(Record.Name, menu);
    InterfaceLanguage& language = session_->language();
    for (const QString& item : Record.Items) {
        if (item == QLatin1String("-")) {
            menu->addSeparator();
        } else if (const MenuRecord* sub = FindMenuRecord(item)) {
            menu->addMenu(buildMenu(*sub, menu));
        } else if (QAction* a = action(item)) {
            menu->addAction(a);
        } else if (const int wheel = WheelItems().indexOf(item); wheel >= 0) {
            // The wheel over the film changes what is chosen here; the
            // color reset chooses the volume again.
            auto* a = menu->addAction(T(WheelCaptions().at(wheel)));
            a->setObjectName(item);
            a->setCheckable(true);
            a->setChecked(wheel == 0);
            if (!wheelGroup_)
                wheelGroup_ = new QActionGroup(this);
            wheelGroup_->addAction(a);
            connect(a, &QAction::triggered, this, [this, wheel] { PlayerControlOf(editor()).MouseWheeCtrl = wheel; });
            connect(menu, &QMenu::aboutToShow, a, [this, a, wheel] {
                a->setChecked(PlayerControlOf(editor()).MouseWheeCtrl == wheel);
            });
        } else if (item == QLatin1String("DefaultSub") || item == QLatin1String("ChineseSimSub") ||
                   item == QLatin1String("ChineseTraSub")) {
            static const QHash<QString, const char*> captions = {{QStringLiteral("DefaultSub"), "自动选择(&D)"},
                                                                 {QStringLiteral("ChineseSimSub"), "简体中文(&S)"},
                                                                 {QStringLiteral("ChineseTraSub"), "繁体中文(&T)"}};
            auto* a = menu->addAction(T(captions.value(item)));
            a->setObjectName(item);
            a->setCheckable(true);
            const QString name = item;
            connect(a, &QAction::triggered, this, [this, name, &language] {
                if (name == QLatin1String("DefaultSub"))
                    language.DefaultSubClick(this, session_->UserAppDataDir);
                else if (name == QLatin1String("ChineseSimSub"))
                    language.ChineseSimSubClick(this);
                else
                    language.ChineseTraSubClick(this);
            });
        }
    }
    // Opening a menu of the window: a pending text edit goes into the
    // document first (not for Help), and the fade holds while it is open.
    const bool applies = Record.Name != QLatin1String("HelpAdvMenu") && !Record.Popup;
    connect(menu, &QMenu::aboutToShow, this, [this, menu, applies] {
        pel_->MenuPopUp = true;
        if (applies)
            Q_EMIT editor().PendingEditApplyRequested();
        if (menu->objectName() == QLatin1String("LanguageSub")) {
            const InterfaceLanguage::MenuChecks checks = session_->language().LanguageMenuChecks();
            for (QAction* a : menu->actions()) {
                if (a->objectName() == QLatin1String("DefaultSub"))
                    a->setChecked(checks.DefaultSub);
                else if (a->objectName() == QLatin1String("ChineseSimSub"))
                    a->setChecked(checks.ChineseSimSub);
                else if (a->objectName() == QLatin1String("ChineseTraSub"))
                    a->setChecked(checks.ChineseTraSub);
            }
        }
        if (menu->objectName() == QLatin1String("FileAdvMenu"))
            menus_.value(QStringLiteral("ReOpenAdvSub"))->setEnabled(!editor().OpenFileList.isEmpty());
        if (menu->objectName() == QLatin1String("M3DSub"))
            M3DSubClick(editor());
        if (menu->objectName() == QLatin1String("KalaOkStyleSub"))
            syncAction(ActionName(ActionId::Action_KalaOkStyle));
    });
    return menu;
}

void TMainForm::buildMenus()
{
    // The menu bar stands in a toolbar of its own (MenuAdvToolBar).
    AdvMainMenu = new QMenuBar(this);
    AdvMainMenu->setObjectName(QStringLiteral("AdvMainMenu"));
    for (const MenuRecord& m : MainMenuLayout()) {
        if (!m.Parent.isEmpty())
            continue;
        QMenu* menu = buildMenu(m, this);
        if (!m.Popup)
            AdvMainMenu->addMenu(menu);
    }
    // The video menu needs the player program.
    menus_.value(QStringLiteral("VideoAdvMenu"))->setEnabled(session_->VideoMenuEnabled);

    // The ANSI code pages offered for saving; opening the menu checks the
    // document's, choosing one takes it when every entry text fits it.
    QMenu* codePages = menus_.value(QStringLiteral("CodePageAdvSub"));
    auto* group = new QActionGroup(codePages);
    for (const QString& line : session_->CodePageList) {
        auto* a = codePages->addAction(line.section(u'\t', 0, 0));
        a->setCheckable(true);
        const int codePage = CodePageOfListLine(line);
        a->setToolTip(CodePageItemHint(codePage));
        connect(a, &QAction::triggered, this, [this, codePage] {
            CodePageItemClick(editor(), codePage);
            IdlePass();
        });
        group->addAction(a);
        codePageItem_.append(a);
    }
    connect(codePages, &QMenu::aboutToShow, this, [this] {
        const int index = CodePageSubClick(editor(), session_->CodePageList);
        for (int i = 0; i < codePageItem_.size(); ++i)
            codePageItem_.at(i)->setChecked(i == index);
    });
}

void TMainForm::buildToolBars()
{
    Editor& ed = editor();
    toolBars_ = new MainToolBars(
        this, ed, [this](const QString& Name) { return action(Name); }, AdvMainMenu);
    toolBars_->AddToolBarItems(menus_.value(QStringLiteral("ViewToolBarAdvSub")));
    pel_ = new WindowPel(this, ed, *dialogFrame_, *toolBars_);
    look_ = new WindowLook(this, ed, *toolBars_);
    layout_ = new MainLayout(this, ed);
    layout_->MenuOpened = [this] { pel_->MenuPopUp = true; };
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
    // Placement: fitted to the monitor; a window as large as the work area
    // opens maximised.
    QRect rect(s.Left, s.Top, qMax(s.Width, minimumWidth()), s.Height);
    bool maximise = false;
    if (QScreen* sc = QGuiApplication::screenAt(rect.center()) ? QGuiApplication::screenAt(rect.center())
                                                               : screen())
        rect = FitRectToWorkArea(rect, sc->availableGeometry(), maximise);
    resize(rect.size());
    move(rect.topLeft());
    if (maximise)
        setWindowState(windowState() | Qt::WindowMaximized);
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
    QAction* qa = actions_.value(Name);
    const Action* a = editor().Actions.Find(Name);
    if (!qa || !a)
        return;
    if (qa->text() != a->Caption)
        qa->setText(a->Caption);
    if (qa->toolTip() != a->Hint && !a->Hint.isEmpty())
        qa->setToolTip(a->Hint);
    // The hint is also what the status bar explains.
    if (qa->statusTip() != a->Hint)
        qa->setStatusTip(a->Hint);
    if (qa->isChecked() != a->Checked)
        qa->setChecked(a->Checked);
    if (a->ImageIndex >= 0 && qa->property("imageIndex").toInt() != a->ImageIndex) {
        static const QHash<int, QStyle::StandardPixmap> pictures = {
            {kImagePlay, QStyle::SP_MediaPlay}, {kImagePause, QStyle::SP_MediaPause}, {kImageClose, QStyle::SP_MediaStop}};
        if (pictures.contains(a->ImageIndex))
            qa->setIcon(style()->standardIcon(pictures.value(a->ImageIndex)));
        qa->setProperty("imageIndex", a->ImageIndex);
    }
    if (qa->isEnabled() != a->Available())
        qa->setEnabled(a->Available());
    if (qa->isVisible() != a->Visible)
        qa->setVisible(a->Visible);
}

void TMainForm::syncAllActions()
{
    for (auto it = actions_.cbegin(); it != actions_.cend(); ++it)
        syncAction(it.key());
}

void TMainForm::updateShortCuts()
{
    if (!SubTitleRichEdit)
        return;
    const ActionList area = FocusCues(FocusStateOf(*this)).Area;
    // Tracing the film leaves the list alone while the user types.
    PlayerControlOf(editor()).EditorFocused = area == ActionList::Editor;
    // No key is given to two actions at once: Qt would run neither.
    const QHash<QString, QString> active = ActiveShortCuts(editor().Actions, area, dialogFrame_->DialogShow);
    for (const Action* a : editor().Actions.Actions()) {
        QAction* qa = actions_.value(a->Name);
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
    const Action* a = ed.Actions.Find(Name);
    if (!a)
        return;
    if (a->List == ActionList::General)
        MainActionListExecute(ed, Name);
    else if (a->List == ActionList::Movie)
        editorPane_->Action_EditAppllyExecute(); // typed text is kept before a film command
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
}

void TMainForm::splitterVLayout()
{
    layout_->SplitterVLayout();
}

void TMainForm::MainFormResize()
{
    QStatusBar* bar = statusBar();
    const QFontMetrics fm(bar->font());
    const int dot = fm.horizontalAdvance(QChar(0xFF0E));
    statusPanels_[0]->setFixedWidth(2);
    statusPanels_[2]->setFixedWidth(dot * 10);
    statusPanels_[3]->setFixedWidth(dot * 5);
    statusPanels_[4]->setFixedWidth(dot * 6);
    if (tag_ == 0)
        return;
    // After maximising the stored size is the maximised one.
    TWindowSize& w = editor().Settings.LastW;
    const QSize size = isMaximized() ? frameGeometry().size() : this->size();
    w.Width = size.width();
    w.Height = size.height();
}

void TMainForm::moveEvent(QMoveEvent* Event)
{
    QMainWindow::moveEvent(Event);
    if (tag_ == 0 || isMaximized() || isMinimized())
        return;
    TWindowSize& w = editor().Settings.LastW;
    // Floating toolbars follow the window when the option asks for it.
    const Action* lock = editor().Actions.Find(ActionId::Action_LockFloatToolBar);
    if (lock && lock->Checked)
        toolBars_->MoveFloatAdvToolbars(x() - w.Left, y() - w.Top);
    w.Top = y();
    w.Left = x();
}

void TMainForm::resizeEvent(QResizeEvent* Event)
{
    QMainWindow::resizeEvent(Event);
    if (!statusPanels_[0] || isMinimized())
        return;
    MainFormResize();
}

void TMainForm::changeEvent(QEvent* Event)
{
    QMainWindow::changeEvent(Event);
    if (Event->type() == QEvent::WindowStateChange && statusPanels_[0] && !isMinimized())
        MainFormResize();
}

void TMainForm::closeEvent(QCloseEvent* Event)
{
    if (UpdateCheckWaiting(*this)) {
        Event->ignore();
        return;
    }
    const bool canClose = FormCloseQuery(editor());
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
    const IdleView v = MainActionListUpdate(ed, PageControl->currentIndex() == 0, SubTitleRichEdit->InsState());
    if (QMenu* file = menus_.value(QStringLiteral("FileAdvMenu")))
        file->menuAction()->setEnabled(v.FileMenuEnabled);
    // The play page stays hidden while the video is in its own window.
    const bool playTabVisible = v.PlayTabVisible && VideoWindowsOf(ed).FullScreen == 0;
    if (PageControl->isTabVisible(1) != playTabVisible)
        PageControl->setTabVisible(1, playTabVisible);
    statusPanels_[3]->setText(v.ModifiedPanel);
    if (v.InsertPanelSet)
        statusPanels_[4]->setText(v.InsertPanel);
    syncAllActions();
    // A key shared with an action that cannot run now goes to the next one.
    updateShortCuts();
    const bool statusBarOn = ed.Actions.Find(ActionId::Action_ViewStatusBar)->Checked;
    if (statusBar()->isVisibleTo(this) != statusBarOn)
        statusBar()->setVisible(statusBarOn);
    layout_->SetTimeFieldsNullMenu(ed.Host().PlayerWindowOpen());
    refreshCaptions();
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

// ---- host -------------------------------------------------------------------------

bool TMainForm::VideoAdvMenuEnabled() const
{
    return session_->VideoMenuEnabled;
}

void TMainForm::NewSrtDocument()
{
    editor().Actions.Execute(ActionId::Action_NewSrt);
}

void TMainForm::InsertOpenFileItem()
{
    ::InsertOpenFileItem(editor());
}

void TMainForm::CloseMainWindow()
{
    QTimer::singleShot(0, this, [this] { close(); });
}

bool TMainForm::ToolWindowExists(quintptr Handle) const
{
    return toolWindow_ && quintptr(toolWindow_.data()) == Handle;
}

void TMainForm::FlashToolWindow(quintptr Handle)
{
    if (ToolWindowExists(Handle))
        FlashWindowAndFocus(toolWindow_);
}

void TMainForm::OpenHelpFile(const QString& FileName)
{
    if (browserAllowed_ && QDesktopServices::openUrl(QUrl::fromLocalFile(FileName)))
        return;
    // No browser could be started: the pages in a window of our own.
    if (!helpWindow_)
        helpWindow_ = new HelpWindow(this);
    helpWindow_->ShowPage(FileName);
}

// ---- look ---------------------------------------------------------------------------

void TMainForm::SetWindowStyle(const QString& Name, bool SyncMenuToolbar)
{
    look_->SetWindowStyle(Name, SyncMenuToolbar);
}

void TMainForm::SetOfficeStyle(int MenuStyleIndex, int ToolBarStyleIndex)
{
    look_->SetOfficeStyle(MenuStyleIndex, ToolBarStyleIndex);
}

void TMainForm::SetToolButtonFlat(bool Flat)
{
    toolBars_->SetToolButtonFlat(Flat);
}

QColor TMainForm::GetSelectColor() const
{
    return look_->GetSelectColor();
}

QColor TMainForm::TMSTextColor() const
{
    return look_->TMSTextColor;
}

void TMainForm::SetWindowPel(QWidget* Window, int Pel)
{
    pel_->SetWindowPel(Window, Pel);
}

void TMainForm::SetFloatAdvToolbarsPel(int Pel)
{
    pel_->SetFloatAdvToolbarsPel(Pel);
}

void TMainForm::FormMouseEnter()
{
    pel_->FormMouseEnter();
}

bool TMainForm::OtherPageShown() const
{
    return PageControl->currentIndex() != 0;
}

bool TMainForm::EntryEditorModified() const
{
    // Typed text not yet applied counts as a change: Save is offered, and
    // the General list's pre-step applies it before the file is written.
    return editorPane_ && editorPane_->HasPendingEdit();
}

// ---- progress -----------------------------------------------------------------------

void TMainForm::ShowProgressBar()
{
    if (!waitCursor_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        waitCursor_ = true;
    }
    ProgressBar->setValue(0);
    ProgressBar->show();
    ProgressTurnClock().start();
}

void TMainForm::SetPosition(int Percent)
{
    const int a = qBound(0, Percent, ProgressBar->maximum() - 1);
    if (ProgressBar->value() == a)
        return;
    ProgressBar->setValue(a + 1);
    ProgressBar->setValue(a);
    // The window repaints while long work goes on, a few times a second (a
    // turn paints the whole window: one a percent would cost more than the
    // work); input waits, so no command starts in the middle of another.
    QElapsedTimer& lastTurn = ProgressTurnClock();
    if (lastTurn.isValid() && !lastTurn.hasExpired(kProgressTurnMs))
        return;
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    lastTurn.start();
}

void TMainForm::HideProgressBar()
{
    ProgressBar->hide();
    if (waitCursor_) {
        QApplication::restoreOverrideCursor();
        waitCursor_ = false;
    }
}

bool TMainForm::AddTimeDialog(AddTimeQuery& Query)
{
    // The time fields take the playing position with the start-time key.
    const QKeySequence stampKey(TextToShortCut(ShowTimeShortCut(editor().Actions)));
    return TAddTimeForm::Execute(this, Query, stampKey, &editor());
}

bool TMainForm::InputTimeDialog(TwoTimeQuery& Query)
{
    const QKeySequence stampKey(TextToShortCut(ShowTimeShortCut(editor().Actions)));
    return TInputTimeForm::Execute(this, &editor(), Query, stampKey);
}

bool TMainForm::SetDelayDialog(SetDelayQuery& Query)
{
    return TSetDelayForm::Execute(this, Query);
}

bool TMainForm::EntryListFocused() const
{
    return SubTitleBrowListBox && SubTitleBrowListBox->hasFocus();
}

void TMainForm::FocusEntryList()
{
    if (SubTitleBrowListBox)
        SubTitleBrowListBox->setFocus();
}

QAbstractItemView* TMainForm::EntryList() const
{
    return SubTitleBrowListBox;
}

QTextEdit* TMainForm::EntryTextEditor() const
{
    return SubTitleRichEdit;
}

QString TMainForm::SelectedEntryText() const
{
    if (!SubTitleRichEdit)
        return QString();
    const TextSelection sel = SubTitleRichEdit->Selection();
    return SubTitleRichEdit->EditorText().mid(sel.Start, sel.Length);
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

bool TMainForm::PlayerWindowOpen() const
{
    return parts_.Play && parts_.Play->PlayerWindowOpen();
}

bool TMainForm::OpenPreviewVideo()
{
    // Without a player the preview opens the document's film, else the
    // preview video; the film opens later.
    return parts_.Play && parts_.Play->OpenMediaFile(QStringLiteral("PREVIEW"), false);
}

bool TMainForm::PlayerStarting() const
{
    return parts_.Play && parts_.Play->Starting();
}

bool TMainForm::PlayMediaFile(const QString& FileName)
{
    return parts_.Play && parts_.Play->PlayMediaFile(FileName, false);
}

void TMainForm::PlayExecute()
{
    if (parts_.Play)
        parts_.Play->OpenMediaFile(QString(), false);
}

#include "moc_MainForm.cpp"
