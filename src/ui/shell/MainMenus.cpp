/*
 * Builds one QAction per record of the editor's action table and hangs these shared QActions in
 * menus built from the menu records. A triggered QAction only passes its record's name to the
 * callback given at construction, while changes travel the other way: a changed record makes the
 * table signal, and SyncAction copies its state into the QAction. The constructor fills the
 * QAction map, which BuildMenus needs, because menu items are looked up there by name. Marks that
 * follow other state, such as the wheel choice, the language and the code page, are read again
 * whenever their menu is about to show.
 */
#include "ui/shell/MainMenus.h"

#include "bilingual/AutoS2T.h"
#include "commands/effects/Stereo3dMenu.h"
#include "core/CodePages.h"
#include "core/MsgBox.h"
#include "editor/ActionRecords.h"
#include "editor/Editor.h"
#include "editor/FileCommands.h"
#include "editor/PlayerControl.h"
#include "shell/ProgramSession.h"

#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>

namespace {

// The items of the wheel sub-menu, in the order of MouseWheeCtrl's values.
const QStringList& WheelItems()
{
    static const QStringList items = {QStringLiteral("WheelVolume"), QStringLiteral("WheelBrightness"),
                                      QStringLiteral("WheelContrast"), QStringLiteral("WheelHue"),
                                      QStringLiteral("WheelSaturation")};
    return items;
}

// Runs parallel to WheelItems: buildMenu takes the position of an item there as the index here, so
// both lists need the same length and order.
const QList<const char*>& WheelCaptions()
{
    static const QList<const char*> captions = {"音量", "亮度", "对比度", "色调", "饱和度"};
    return captions;
}

QString T(const char* Text)
{
    return InterfaceText(QString::fromUtf8(Text), true);
}

} // namespace

MainMenus::MainMenus(QMainWindow* Window, ProgramSession& Session, std::function<void(const QString&)> RunAction)
    : QObject(Window)
    , window_(Window)
    , session_(Session)
    , runAction_(std::move(RunAction))
{
    buildActions();
    // Connected only after buildActions, whose last step has already brought each new QAction up
    // to date; from here on a change reaches just the QAction it names.
    connect(&editor().Actions, &ActionTable::ActionChanged, this, &MainMenus::SyncAction);
}

Editor& MainMenus::editor() const
{
    return session_.editor();
}

void MainMenus::buildActions()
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
        auto* qa = new QAction(window_);
        qa->setObjectName(a->Name);
        qa->setCheckable(a->Checkable);
        // The key of the action works while its window is the active one, whichever pane has the
        // focus.
        qa->setShortcutContext(Qt::WindowShortcut);
        if (icons.contains(a->Name))
            qa->setIcon(window_->style()->standardIcon(icons.value(a->Name)));
        const QString name = a->Name;
        connect(qa, &QAction::triggered, this, [this, name] { runAction_(name); });
        // Adding the action to the window lets its key work even when no menu or toolbar holds it.
        window_->addAction(qa);
        actions_.insert(name, qa);
    }
    // The QActions have no text, hint or enabled state of their own until this call copies them
    // from the records.
    SyncAllActions();
}

// Builds one menu and, by calling itself, the sub-menus below it. Each item name is tried in turn
// as a separator, a menu record, a table action, a wheel choice and a language choice; a name that
// fits none of these adds nothing. Each menu is entered in menus_ under its record name, and a
// sub-menu belongs to the menu above it.
QMenu* MainMenus::buildMenu(const MenuRecord& Record, QWidget* Parent)
{
    auto* menu = new QMenu(InterfaceText(Record.Caption, true), Parent);
    menu->setObjectName(Record.Name);
    menu->setToolTipsVisible(true);
    menus_.insert(Record.Name, menu);
    InterfaceLanguage& language = session_.language();
    for (const QString& item : Record.Items) {
        if (item == QLatin1String("-")) {
            menu->addSeparator();
        } else if (const MenuRecord* sub = FindMenuRecord(item)) {
            menu->addMenu(buildMenu(*sub, menu));
        } else if (QAction* a = FindAction(item)) {
            // The QAction itself is added, not a copy, so one SyncAction call updates it in every
            // menu and toolbar that holds it.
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
            // The group is exclusive by default, so choosing one wheel item clears the mark of the
            // one before.
            wheelGroup_->addAction(a);
            // The position in WheelItems is the stored value: WheelHue stands at index 3, so
            // choosing it sets MouseWheeCtrl to 3.
            connect(a, &QAction::triggered, this, [this, wheel] { PlayerControlOf(editor()).MouseWheeCtrl = wheel; });
            // The value can change without a click here, so each item compares its own index with
            // it again before the menu shows.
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
            // The handler keeps a reference to the session's language object, so that object must
            // outlive the menu.
            connect(a, &QAction::triggered, this, [this, name, &language] {
                if (name == QLatin1String("DefaultSub"))
                    language.DefaultSubClick(window_, session_.UserAppDataDir);
                else if (name == QLatin1String("ChineseSimSub"))
                    language.ChineseSimSubClick(window_);
                else
                    language.ChineseTraSubClick(window_);
            });
        }
    }
    // Opening a menu of the window: the fade holds while it is open (typed
    // text waits for the command chosen, if any).
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        // The callback is looked up when a menu opens, so it may be set after the menus are built.
        // Sub-menus come through buildMenu too, so opening one calls it again.
        if (MenuOpened)
            MenuOpened();
        // The marks are set from the language object instead of being left to the click, which by
        // itself toggles a checkable item whatever the command then does.
        if (menu->objectName() == QLatin1String("LanguageSub")) {
            const InterfaceLanguage::MenuChecks checks = session_.language().LanguageMenuChecks();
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
            SyncAction(ActionName(ActionId::Action_KalaOkStyle));
    });
    return menu;
}

void MainMenus::BuildMenus()
{
    // The menu bar stands in a toolbar of its own (MenuAdvToolBar).
    menuBar_ = new QMenuBar(window_);
    menuBar_->setObjectName(QStringLiteral("AdvMainMenu"));
    for (const MenuRecord& m : MainMenuLayout()) {
        // A record with a parent is reached through its parent's items in buildMenu; building it
        // here as well would make a second menu and replace the first in menus_.
        if (!m.Parent.isEmpty())
            continue;
        QMenu* menu = buildMenu(m, window_);
        // Pop-up menus are built like the others but stay out of the bar; callers get them through
        // FindMenu.
        if (!m.Popup)
            menuBar_->addMenu(menu);
    }
    // The video menu needs the player program.
    menus_.value(QStringLiteral("VideoAdvMenu"))->setEnabled(session_.VideoMenuEnabled);

    // The ANSI code pages offered for saving; opening the menu checks the
    // document's, choosing one takes it when every entry text fits it.
    QMenu* codePages = menus_.value(QStringLiteral("CodePageAdvSub"));
    auto* group = new QActionGroup(codePages);
    for (const QString& line : session_.CodePageList) {
        // Only the part of the line before the first tab becomes the caption; the whole line goes
        // to CodePageOfListLine for the number.
        auto* a = codePages->addAction(line.section(u'\t', 0, 0));
        a->setCheckable(true);
        const int codePage = CodePageOfListLine(line);
        a->setToolTip(CodePageItemHint(codePage));
        connect(a, &QAction::triggered, this, [this, codePage] {
            CodePageItemClick(editor(), codePage);
            if (CodePageChosen)
                CodePageChosen();
        });
        group->addAction(a);
        // Items are kept in the order of CodePageList, because the index found on opening the menu
        // is compared with positions in this list.
        codePageItem_.append(a);
    }
    connect(codePages, &QMenu::aboutToShow, this, [this] {
        // If the index matches no item, the loop leaves all of them unchecked.
        const int index = CodePageSubClick(editor(), session_.CodePageList);
        for (int i = 0; i < codePageItem_.size(); ++i)
            codePageItem_.at(i)->setChecked(i == index);
    });
}

// Copies one record into its QAction, writing only what differs. None of these setters emits
// triggered, so syncing a check mark cannot run the command. A name without a QAction or without a
// record is ignored.
void MainMenus::SyncAction(const QString& Name)
{
    QAction* qa = actions_.value(Name);
    const Action* a = editor().Actions.Find(Name);
    if (!qa || !a)
        return;
    if (qa->text() != a->Caption)
        qa->setText(a->Caption);
    // An empty hint leaves the tooltip alone, and Qt then shows one made from the action's text if
    // none was set; the status tip below does become empty.
    if (qa->toolTip() != a->Hint && !a->Hint.isEmpty())
        qa->setToolTip(a->Hint);
    // The hint is also what the status bar explains.
    if (qa->statusTip() != a->Hint)
        qa->setStatusTip(a->Hint);
    if (qa->isChecked() != a->Checked)
        qa->setChecked(a->Checked);
    // A negative index means the record asks for no picture. The property remembers the last index
    // handled, so the icon is looked up only when the index changes.
    if (a->ImageIndex >= 0 && qa->property("imageIndex").toInt() != a->ImageIndex) {
        static const QHash<int, QStyle::StandardPixmap> pictures = {
            {kImagePlay, QStyle::SP_MediaPlay}, {kImagePause, QStyle::SP_MediaPause}, {kImageClose, QStyle::SP_MediaStop}};
        if (pictures.contains(a->ImageIndex))
            qa->setIcon(window_->style()->standardIcon(pictures.value(a->ImageIndex)));
        // Stored even when the table above has no picture for the index; the icon then stays as it
        // was.
        qa->setProperty("imageIndex", a->ImageIndex);
    }
    if (qa->isEnabled() != a->ItemAvailable())
        qa->setEnabled(a->ItemAvailable());
    if (qa->isVisible() != a->Visible)
        qa->setVisible(a->Visible);
}

void MainMenus::SyncAllActions()
{
    for (auto it = actions_.cbegin(); it != actions_.cend(); ++it)
        SyncAction(it.key());
}
