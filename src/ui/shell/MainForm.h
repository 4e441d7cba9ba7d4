// The main window: shows the window-less program state (ProgramSession and
// its Editor) and turns user input into the same calls. It builds one
// QAction per record of the action table, the menus and tool bars from the
// menu tree, and the panes under their component names; once composed it
// applies the stored settings, lays itself out at the first show, runs the
// idle pass, asks before closing and writes the settings when it is
// destroyed.
#pragma once

#include "core/EditorHost.h"
#include "core/Progress.h"
#include "editor/ActionTable.h"
#include "editor/ShellHost.h"
#include "ui/common/DialogHost.h"
#include "ui/common/EntryPanes.h"
#include "ui/common/WindowCommands.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>

class CueGroupBox;
class Editor;
class EntryEditorHost;
class EntryEditorPane;
class HelpWindow;
class IdleTrigger;
class EntryListView;
class EntryTextEdit;
class EntryViewRefresh;
class ProgramSession;
class QAbstractItemView;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QSplitter;
class QTabWidget;
class QTableView;
class QTextEdit;
class QTimer;
class QToolBar;
class DialogFrame;
class MainLayout;
class MainMenus;
class MainStatusBar;
class MainToolBars;
class WindowLook;
class WindowPel;
struct FocusCueWidgets;

class DialogFieldsPanel;
class PlayTab;
struct PlayerPanes;
class MixConfirmWindows;
class PlayerToolWindows;
class BatchToolWindows;
class BilingualToolWindows;
class ScriptToolWindows;
class TimeToolWindows;
class TimingToolWindows;

// What ComposeProgram makes for the window and hands it once: the film's
// play tab, the dialogue-field panel, the idle pass and the ui areas'
// dialogs the commands ask for (the editor's hosts, which the window keeps
// alive as long as it lives); whether help pages may go to the desktop's
// browser (else our own help window, see OutsideWorld).
struct MainFormParts {
    bool HelpInBrowser = true;
    PlayTab* Play = nullptr;
    DialogFieldsPanel* Fields = nullptr;
    IdleTrigger* Idle = nullptr;
    std::unique_ptr<TimeToolWindows> TimeTools;
    std::unique_ptr<ScriptToolWindows> ScriptTools;
    std::unique_ptr<MixConfirmWindows> SearchTools;
    std::unique_ptr<BatchToolWindows> BatchTools;
    std::unique_ptr<TimingToolWindows> TimingTools;
    std::unique_ptr<BilingualToolWindows> BilingualTools;
    std::unique_ptr<PlayerToolWindows> PlayerTools;
};

class TMainForm : public QMainWindow,
                  public EditorHost,
                  public ShellHost,
                  public DialogHost,
                  public WindowCommands,
                  public EntryPanes {
    Q_OBJECT
public:
    // Builds the window over Session's editor: widgets, actions, menus.
    // ComposeProgram gives it its parts, then has it apply the stored
    // settings.
    explicit TMainForm(std::unique_ptr<ProgramSession> Session, QWidget* parent = nullptr);
    // Shutdown: the edit lock, the temporary folder and the settings.
    ~TMainForm() override;

    // The parts made for the window (once).
    void SetParts(MainFormParts Parts);
    // Start-up, once every part is there: reads the stored settings (the
    // window's design state gives the defaults of a first run) and shows
    // them: placement, fonts, colors, the look, opacity, the panes' options.
    void ApplyStoredSettings();
    // The window's parts the film player works in.
    PlayerPanes playerPanes();
    // The areas and boxes of the focus cues.
    FocusCueWidgets focusCueWidgets() const;

    Editor& editor();
    ProgramSession& session() { return *session_; }
    DialogFrame& dialogFrame() { return *dialogFrame_; }
    // The QAction of an action record, nullptr for an unknown name; a menu
    // by its component name (WindowCommands).
    QAction* action(const QString& Name) const override;
    using WindowCommands::action;
    QMenu* menu(const QString& Name) const override;

    // What the ui areas' dialogs and tools read of the window (DialogHost,
    // EntryPanes).
    QWidget* DialogParent() override { return this; }
    QAbstractItemView* EntryList() const override;
    QTextEdit* EntryTextEditor() const override;
    QString SelectedEntryText() const override;

    // First show (once): the file named on the command line or a new
    // document, the stored pane layout, a stale player ended.
    void FormShow(const QStringList& Arguments);

    // A modeless tool window opens (closing is refused while it is open) or
    // nullptr when it closed.
    void SetToolWindow(QWidget* Window) override;

    // One idle pass now (it also runs on a timer).
    void IdlePass();

    // The look (window style, menu and toolbar looks, colors), the opacity
    // and its fade, the toolbars and the panes' layout: the options dialog
    // and the windows that ask reach them here.
    WindowLook& look() { return *look_; }
    WindowPel& pel() { return *pel_; }
    MainToolBars& toolBars() { return *toolBars_; }
    MainLayout& paneLayout() { return *layout_; }

    // What the commands ask of the window (EditorHost, ShellHost).
    QObject* MessageOwner() override { return this; }
    ProgressDisplay* Progress() override;
    bool VideoAdvMenuEnabled() const override;
    void NewSrtDocument() override;
    void InsertOpenFileItem() override;
    void CloseMainWindow() override;
    bool ToolWindowExists(quintptr Handle) const override;
    void FlashToolWindow(quintptr Handle) override;
    bool OtherPageShown() const override;
    bool EntryEditorModified() const override;
    void OpenHelpFile(const QString& FileName) override;
    // The pane that edits the current entry's text.
    EntryEditorHost& EntryEditor();
    void ShowOptionsDialog() override;
    bool PickFont(FontSetting& Font, const QString& Title) override;
    bool PickColor(int& Color, const QString& Title) override;
    bool EditLrcIDtags(LrcIDtagsFields& Fields) override;
    void ShowAbout() override;
    bool AddTimeDialog(AddTimeQuery& Query) override;
    bool InputTimeDialog(TwoTimeQuery& Query) override;
    bool SetDelayDialog(SetDelayQuery& Query) override;
    bool EntryListFocused() const override;
    bool PlayerWindowOpen() const override;
    bool OpenPreviewVideo() override;
    bool PlayerStarting() const override;
    bool PlayMediaFile(const QString& FileName) override;
    void PlayExecute() override;
    PlayTab* playTab() const { return parts_.Play; }
    void FocusEntryList() override;

protected:
    void closeEvent(QCloseEvent* Event) override;
    void moveEvent(QMoveEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void changeEvent(QEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void InitControls();
    // The parts InitControls lays out, top to bottom.
    QWidget* initTimeCheckPanel();
    QWidget* initEntryList();
    QWidget* initEditorPage();
    QWidget* initPlayPage();
    void connectContextMenus();
    void buildToolBars();
    void applySettings();
    void syncAction(const QString& Name);
    void syncAllActions();
    void updateShortCuts();
    void runAction(const QString& Name);
    void splitterVLayout();
    void MainFormResize();
    void refreshCaptions();
    void storeWindowState();
    // Moves the framed window, if need be, so that its frame lies inside the
    // work area (its client shrunk where the whole does not fit).
    void fitFrameInside();
    // Opened maximised and restored, the window is fitted in once the
    // window manager has put it back.
    void fitWhenRestored();

    std::unique_ptr<ProgramSession> session_;
    DialogFrame* dialogFrame_ = nullptr;
    MainMenus* mainMenus_ = nullptr;
    MainToolBars* toolBars_ = nullptr;
    WindowPel* pel_ = nullptr;
    WindowLook* look_ = nullptr;
    MainLayout* layout_ = nullptr;
    QPointer<QWidget> toolWindow_;
    QMetaObject::Connection toolWindowWatch_;
    MainFormParts parts_;
    bool playTabShown_ = false;
    QPointer<HelpWindow> helpWindow_;
    // 0 until the first show, then 1: moves and resizes are recorded from then on.
    int tag_ = 0;
    // Opened maximised, the window goes back, restored, to a place given
    // before its frame was known (Due). The window manager tells the
    // restore's new state, the place and the frame around it in any order:
    // Restoring until the place has come, Fitting until a fit finds it in
    // place.
    enum class RestoreFit { None, Due, Restoring, Fitting };
    RestoreFit restoreFit_ = RestoreFit::None;
    bool fitQueued_ = false;

    // Panes, by their component names.
    QWidget* UserPanel = nullptr;
    QWidget* TimeCheckPanel = nullptr;
    CueGroupBox* TimeCheckGroupBox = nullptr;
    QWidget* TimePanel = nullptr;
    QLineEdit* FromMaskEdit = nullptr;
    QLineEdit* ToMaskEdit = nullptr;
    QLabel* ShowTimeLabel = nullptr;
    CueGroupBox* DialogGroupBox = nullptr;
    QSplitter* MainSplitter = nullptr;
    CueGroupBox* TextViewGroupBox = nullptr;
    EntryListView* SubTitleBrowListBox = nullptr;
    QTabWidget* PageControl = nullptr;
    QWidget* EditorTabSheet = nullptr;
    QWidget* SubTitlePanel = nullptr;
    QToolBar* EditorAdvToolBar = nullptr;
    EntryTextEdit* SubTitleRichEdit = nullptr;
    QWidget* PlayTabSheet = nullptr;
    QSplitter* MovieEditorSplitter = nullptr;
    QWidget* MoviePanel = nullptr;
    QWidget* EditorPanel = nullptr;
    MainStatusBar* statusBar_ = nullptr;
    EntryEditorPane* editorPane_ = nullptr;
    EntryViewRefresh* refresh_ = nullptr;
};
