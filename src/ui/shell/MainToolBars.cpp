/*
 * Fills the main window's toolbars from the toolbar records, using the QActions that the given
 * lookup finds by name. RefreshAdvToolBar is the one place where buttons are put in: it rebuilds a
 * bar from its record, less the names in hidden_, and the constructor, LoadPositions and
 * SetButtonShown all go through it. Showing or hiding whole bars goes through SetToolBarShown,
 * which also sets the marks in each menu given to AddToolBarItems. Hidden buttons and the window's
 * dock state are kept in the registry by StorePositions and read back by LoadPositions. The lookup
 * must already find the QActions when the object is constructed, since the bars are filled there.
 */
#include "ui/shell/MainToolBars.h"

#include "core/MsgBox.h"
#include "core/RegistryRoutines.h"
#include "platform/Registry.h"
#include "editor/Editor.h"
#include "shell/ToolBarLayout.h"
#include "commands/view/ViewCommands.h"
#include "ui/common/WindowRoutinesUi.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QIconEngine>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace {

const QString kTopDockKey = QStringLiteral("Software\\Lumetra\\TopAdvDockPanel");
const QString kEditorDockKey = QStringLiteral("Software\\Lumetra\\EditorAdvDockPanel");
const QString kMenuToolBar = QStringLiteral("MenuAdvToolBar");
const QString kEditorToolBar = QStringLiteral("EditorAdvToolBar");
const QString kScriptCmdButton = QStringLiteral("ScriptCmdSpeedButton");

QString BarText(const QString& Text)
{
    return InterfaceText(Text, true);
}

// The dock panel a toolbar's place and hidden buttons are kept under.
QString DockKey(const QString& ToolBarName)
{
    // All toolbars but the editor's share the top key, which also holds the window's dock state.
    return ToolBarName == kEditorToolBar ? kEditorDockKey : kTopDockKey;
}

// The pointer leads into the list that MainToolBarLayout gives, so it relies on that list staying
// in place. An unknown name gives nullptr.
const ToolBarRecord* Record(const QString& Name)
{
    for (const ToolBarRecord& r : MainToolBarLayout())
        if (r.Name == Name)
            return &r;
    return nullptr;
}

// A button picture of one or two characters on a light plate: readable on
// dark and light toolbars and menus alike.
class GlyphIconEngine : public QIconEngine {
public:
    GlyphIconEngine(const QString& Text, bool Struck) : text_(Text), struck_(Struck) {}
    void paint(QPainter* Painter, const QRect& Rect, QIcon::Mode Mode, QIcon::State) override
    {
        Painter->save();
        Painter->setRenderHint(QPainter::Antialiasing);
        // The plate is set in by 1.5 pixels on each side so that its antialiased border is not cut
        // off at the edge.
        const QRectF r = QRectF(Rect).adjusted(1.5, 1.5, -1.5, -1.5);
        const bool off = Mode == QIcon::Disabled;
        Painter->setPen(QPen(off ? QColor(0xB0, 0xB0, 0xB0) : QColor(0x70, 0x78, 0x84), 1));
        Painter->setBrush(off ? QColor(0xEC, 0xEC, 0xEC) : QColor(0xF6, 0xF8, 0xFB));
        Painter->drawRoundedRect(r, 3, 3);
        QFont f = Painter->font();
        // Two characters get a smaller font to fit the same plate: at a height of 16, one
        // character is int(10.56) = 10 pixels high and two are 8. Very small pictures stop at 6.
        f.setPixelSize(qMax(6, int(Rect.height() * (text_.size() > 1 ? 0.5 : 0.66))));
        f.setBold(true);
        Painter->setFont(f);
        Painter->setPen(off ? QColor(0xA0, 0xA0, 0xA0) : QColor(0x1E, 0x2A, 0x3A));
        Painter->drawText(r, Qt::AlignCenter, text_);
        if (struck_) {
            Painter->setPen(QPen(off ? QColor(0xC0, 0x90, 0x90) : QColor(0xD0, 0x20, 0x20), 1.6));
            Painter->drawLine(r.bottomLeft() + QPointF(3, -3), r.topRight() + QPointF(-3, 3));
        }
        Painter->restore();
    }
    // QIcon calls this when a copied icon needs an engine of its own, so both the text and the
    // stroke have to be passed on.
    QIconEngine* clone() const override { return new GlyphIconEngine(text_, struck_); }

private:
    QString text_;
    bool struck_;
};

QIcon GlyphIcon(const QString& Text, bool Struck = false)
{
    // The QIcon takes ownership of the engine, so nobody else deletes it.
    return QIcon(new GlyphIconEngine(Text, Struck));
}

// Pictures of the toolbar commands that have none of the platform's.
const QHash<QString, QString>& Glyphs()
{
    static const QHash<QString, QString> glyphs = {
        {ActionName(ActionId::Action_SaveAs), QStringLiteral("另")},
        {ActionName(ActionId::Action_Cut), QStringLiteral("剪")},
        {ActionName(ActionId::Action_Copy), QStringLiteral("复")},
        {ActionName(ActionId::Action_Paste), QStringLiteral("粘")},
        {ActionName(ActionId::Action_Replace), QStringLiteral("替")},
        {ActionName(ActionId::Action_IncShowTime), QStringLiteral("显+")},
        {ActionName(ActionId::Action_DecShowTime), QStringLiteral("显-")},
        {ActionName(ActionId::Action_IncHideTime), QStringLiteral("隐+")},
        {ActionName(ActionId::Action_DecHideTime), QStringLiteral("隐-")},
        {ActionName(ActionId::Action_EditUndo), QStringLiteral("撤")},
        {ActionName(ActionId::Action_EditRedo), QStringLiteral("重")},
        {ActionName(ActionId::Action_EditCut), QStringLiteral("剪")},
        {ActionName(ActionId::Action_EditCopy), QStringLiteral("复")},
        {ActionName(ActionId::Action_EditPaste), QStringLiteral("粘")},
    };
    return glyphs;
}

QString PlainCaption(QString Text)
{
    // A key mark in brackets is removed whole, otherwise just the ampersand: "工具栏(&T)" becomes
    // "工具栏" and "&Open" becomes "Open".
    return Text.remove(QRegularExpression(QStringLiteral("\\(&.\\)|&"))).trimmed();
}

} // namespace

MainToolBars::MainToolBars(QMainWindow* Form, Editor& Ed, std::function<QAction*(const QString&)> ActionOf,
                             QMenuBar* MenuBar)
    : QObject(Form)
    , form_(Form)
    , ed_(Ed)
    , actionOf_(std::move(ActionOf))
{
    // This button has a QAction of its own because its picture and text change with the command's
    // state, while the menus keep the command's own. A click is passed on to the command's
    // QAction, looked up at that moment.
    scriptCmd_ = new QAction(Form);
    scriptCmd_->setObjectName(kScriptCmdButton);
    connect(scriptCmd_, &QAction::triggered, this, [this] {
        if (QAction* a = actionOf_(ActionName(ActionId::Action_ViewScriptCmd)))
            a->trigger();
    });
    connect(&Ed.Actions, &ActionTable::ActionChanged, this, [this](const QString& Name) {
        if (Name == ActionName(ActionId::Action_ViewScriptCmd))
            SyncScriptCmdSpeedButton();
    });

    for (const ToolBarRecord& r : MainToolBarLayout()) {
        for (const QString& item : r.Items) {
            QAction* a = itemAction(item);
            // Only actions without a picture get a glyph, so the platform's icons stay. The glyph
            // is set on the shared QAction and therefore appears in menus too.
            if (a && a->icon().isNull() && Glyphs().contains(item))
                a->setIcon(GlyphIcon(Glyphs().value(item)));
        }
        QToolBar* bar = ToolBar(r.Name);
        // A bar of this name that already exists in the window is filled where it stands; only a
        // missing one is made and docked at the top.
        if (!bar) {
            bar = new QToolBar(Form);
            bar->setObjectName(r.Name);
            Form->addToolBar(Qt::TopToolBarArea, bar);
            if (r.Name == kMenuToolBar) {
                // The menu bar stands in a row of its own.
                MenuBar->setNativeMenuBar(false);
                bar->addWidget(MenuBar);
                bar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
                Form->addToolBarBreak(Qt::TopToolBarArea);
            }
        }
        bar->setWindowTitle(BarText(r.Caption));
        bar->setToolTip(BarText(r.Hint));
        bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
        connect(bar, &QToolBar::topLevelChanged, this, [this, bar](bool Floating) {
            Q_EMIT FloatingChanged(bar, Floating);
        });
        // The menu bar's toolbar is left out, so a right click there does not open the button menu
        // from showButtonMenu.
        if (r.Name != kMenuToolBar)
            bar->installEventFilter(this);
        // hidden_ is still empty here, so the bar starts with all its available buttons until
        // LoadPositions reads the stored choice.
        RefreshAdvToolBar(r.Name);
    }
    Form->installEventFilter(this);
    // ActionChanged reports only later changes, so the button's first picture and text have to be
    // set here.
    SyncScriptCmdSpeedButton();
}

QToolBar* MainToolBars::ToolBar(const QString& Name) const
{
    // Toolbars are found by object name anywhere below the window, so the name must equal the
    // record's; Qt's saveState and restoreState tell toolbars apart by the same name.
    return form_->findChild<QToolBar*>(Name);
}

QList<QToolBar*> MainToolBars::ToolBars() const
{
    QList<QToolBar*> bars;
    for (const QString& name : AdvToolBarNameList())
        if (QToolBar* bar = ToolBar(name))
            bars.append(bar);
    return bars;
}

QList<QToolBar*> MainToolBars::FloatingToolBars() const
{
    QList<QToolBar*> bars;
    for (QToolBar* bar : ToolBars())
        if (bar->isFloating())
            bars.append(bar);
    return bars;
}

QAction* MainToolBars::itemAction(const QString& Item) const
{
    if (Item == kScriptCmdButton)
        return scriptCmd_;
    return actionOf_(Item);
}

// Reads the hidden buttons of each bar and refills it, then restores the places of the bars.
// Stored names that the record no longer has are dropped.
void MainToolBars::LoadPositions()
{
    for (const ToolBarRecord& r : MainToolBarLayout()) {
        const QString hidden = RegReadStr(DockKey(r.Name), r.Name, QString());
        QSet<QString>& set = hidden_[r.Name];
        set.clear();
        for (const QString& item : hidden.split(u',', Qt::SkipEmptyParts))
            if (r.Items.contains(item))
                set.insert(item);
        RefreshAdvToolBar(r.Name);
    }
    const QString state = RegReadStr(kTopDockKey, QStringLiteral("State"), QString());
    // The state is binary and the registry value is text, hence the base64 form. With nothing
    // stored, the bars stay where the constructor put them.
    if (!state.isEmpty())
        form_->restoreState(QByteArray::fromBase64(state.toLatin1()));
}

void MainToolBars::StorePositions()
{
    Registry reg;
    if (reg.OpenKey(kTopDockKey, true))
        reg.WriteString(QStringLiteral("State"), QString::fromLatin1(form_->saveState().toBase64()));
    for (const ToolBarRecord& r : MainToolBarLayout()) {
        // The key is opened anew for each record because the editor's bar is kept under a
        // different key from the others.
        if (r.Name == kMenuToolBar || !reg.OpenKey(DockKey(r.Name), true))
            continue;
        QStringList hidden;
        // Walking the record instead of the set gives a fixed order: with the items A, B, C and
        // both C and A hidden, the stored text is "A,C".
        for (const QString& item : r.Items)
            if (hidden_.value(r.Name).contains(item))
                hidden.append(item);
        reg.WriteString(r.Name, hidden.join(u','));
    }
    reg.CloseKey();
}

// Can be called for several menus: items_ holds, for each record index, one item per menu, and
// SetToolBarShown marks them all alike.
void MainToolBars::AddToolBarItems(QMenu* Menu)
{
    const QList<ToolBarRecord>& records = MainToolBarLayout();
    if (items_.size() < records.size())
        items_.resize(records.size());
    for (int i = 0; i < records.size(); ++i) {
        const QString caption = BarText(records.at(i).Caption);
        auto* a = Menu->addAction(caption);
        a->setObjectName(records.at(i).Name + QStringLiteral("Item"));
        a->setCheckable(true);
        a->setToolTip(BarText(ToolBarItemHint(records.at(i).Caption)));
        a->setStatusTip(a->toolTip());
        // Connected to triggered, which setChecked does not emit, so the marks set by
        // SetToolBarShown and ViewToolBarAdvSubClick do not come back here as clicks.
        connect(a, &QAction::triggered, this, [this, i, a] { ToolBarItemClick(i, a); });
        items_[i].append(a);
    }
    connect(Menu, &QMenu::aboutToShow, this, &MainToolBars::ViewToolBarAdvSubClick);
}

void MainToolBars::ToolBarItemClick(int Index, QAction* Sender)
{
    const QList<ToolBarRecord>& records = MainToolBarLayout();
    if (Index < 0 || Index >= records.size() || Index >= items_.size() || items_.at(Index).isEmpty())
        return;
    const QList<QAction*>& items = items_.at(Index);
    // Qt has already flipped the mark of a clicked item, so its state is the one wanted. Without a
    // known sender the first item's mark is reversed: a checked one means the bar gets hidden.
    const bool checked = Sender && items.contains(Sender) ? Sender->isChecked() : !items.first()->isChecked();
    SetToolBarShown(Index, checked);
}

// Index counts in the order of MainToolBarLayout; one outside the list does nothing.
void MainToolBars::SetToolBarShown(int Index, bool Shown)
{
    const QList<ToolBarRecord>& records = MainToolBarLayout();
    if (Index < 0 || Index >= records.size())
        return;
    if (Index < items_.size())
        for (QAction* a : items_.at(Index))
            a->setChecked(Shown);
    if (QToolBar* bar = ToolBar(records.at(Index).Name))
        bar->setVisible(Shown);
}

void MainToolBars::ViewToolBarAdvSubClick()
{
    const QList<ToolBarRecord>& records = MainToolBarLayout();
    for (int i = 0; i < records.size() && i < items_.size(); ++i) {
        QToolBar* bar = ToolBar(records.at(i).Name);
        // A bar may have been shown or hidden by other means, so the marks follow what is on
        // screen, not the last click.
        const bool showing = bar && bar->isVisible();
        for (QAction* a : items_.at(i))
            a->setChecked(showing);
    }
}

void MainToolBars::SetToolButtonFlat(bool Flat)
{
    // Kept because RefreshAdvToolBar makes new buttons and has to give them the same look.
    flat_ = Flat;
    for (QToolBar* bar : ToolBars()) {
        if (bar->objectName() == kMenuToolBar)
            continue;
        SetSpeedButtonsFlat(bar, Flat);
        // The style sheet draws raised buttons by this property.
        for (QToolButton* b : bar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
            // Qt does not apply a style sheet again when a property it tests changes; taking the
            // style off and putting it on again forces that.
            b->style()->unpolish(b);
            b->style()->polish(b);
            b->update();
        }
    }
}

bool MainToolBars::ButtonShown(const QString& Name, const QString& Item) const
{
    // Only hidden buttons are recorded, so an unknown toolbar or item counts as shown.
    return !hidden_.value(Name).contains(Item);
}

void MainToolBars::SetButtonShown(const QString& Name, const QString& Item, bool Shown)
{
    QSet<QString>& set = hidden_[Name];
    if (Shown)
        set.remove(Item);
    else
        set.insert(Item);
    RefreshAdvToolBar(Name);
}

// Empties the bar and fills it again in record order, leaving out hidden buttons, items without a
// QAction and the separators that TidySeparators drops.
void MainToolBars::RefreshAdvToolBar(const QString& Name)
{
    QToolBar* bar = ToolBar(Name);
    const ToolBarRecord* record = Record(Name);
    // The menu bar's toolbar holds a widget instead of buttons, and emptying it here would take
    // the menu bar out.
    if (!bar || !record || Name == kMenuToolBar)
        return;
    QList<ToolBarControl> controls;
    for (const QString& item : record->Items) {
        if (item == QLatin1String("-"))
            controls.append({true, false});
        else
            controls.append({false, itemAction(item) && ButtonShown(Name, item)});
    }
    // The result is read by the index of the record's items, so it needs exactly one value for
    // each control passed in.
    const QList<bool> shown = TidySeparators(controls);
    for (QAction* a : bar->actions()) {
        bar->removeAction(a);
        // Separators were made by this bar and would pile up with each refill, so they are
        // deleted. The commands' QActions are shared with menus and other bars and are only taken
        // out.
        if (a->isSeparator() && a->parent() == bar)
            a->deleteLater();
    }
    for (int i = 0; i < record->Items.size(); ++i) {
        if (!shown.at(i))
            continue;
        if (controls.at(i).Separator)
            bar->addSeparator();
        else
            bar->addAction(itemAction(record->Items.at(i)));
    }
    // The tool buttons are new after the refill, so their captions and flat look must be set
    // again, after the last one is added.
    ClearSpeedButtonsCaption(bar);
    SetSpeedButtonsFlat(bar, flat_);
}

void MainToolBars::MoveFloatAdvToolbars(int DX, int DY)
{
    if (DX == 0 && DY == 0)
        return;
    // Floating bars are windows of their own and do not follow the main window, so they are moved
    // by the same distance: from (100, 50), a move of 20 and -10 leads to (120, 40).
    for (QToolBar* bar : FloatingToolBars())
        bar->move(bar->pos() + QPoint(DX, DY));
}

void MainToolBars::SyncScriptCmdSpeedButton()
{
    const Action* a = ed_.Actions.Find(ActionId::Action_ViewScriptCmd);
    if (!a)
        return;
    // Shown codes: the button offers to hide them.
    scriptCmd_->setIcon(GlyphIcon(QStringLiteral("{}"), a->Checked));
    scriptCmd_->setText(ViewScriptCmdHint(a->Checked));
    scriptCmd_->setToolTip(ViewScriptCmdHint(a->Checked));
    // The command's hint: the status bar explains the button as the command.
    scriptCmd_->setStatusTip(ViewScriptCmdHint(a->Checked));
    scriptCmd_->setEnabled(a->Available());
}

bool MainToolBars::eventFilter(QObject* Watched, QEvent* Event)
{
    // F10, a key no pane takes, brings a hidden menu bar back.
    if (Watched == form_ && Event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(Event);
        QToolBar* menuBar = ToolBar(kMenuToolBar);
        // isHidden is true only if the bar itself was hidden, so F10 passes on as usual while the
        // menu bar is shown.
        if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::NoModifier && menuBar && menuBar->isHidden()) {
            // The index is found in AdvToolBarNameList but used in MainToolBarLayout, so both
            // lists must keep the same order.
            SetToolBarShown(int(AdvToolBarNameList().indexOf(kMenuToolBar)), true);
            return true;
        }
    }
    if (Event->type() == QEvent::ContextMenu) {
        // The main window is watched by this filter too; the cast fails for it, so its own context
        // menu is handled as usual.
        if (auto* bar = qobject_cast<QToolBar*>(Watched)) {
            showButtonMenu(bar, static_cast<QContextMenuEvent*>(Event)->globalPos());
            return true;
        }
    }
    return QObject::eventFilter(Watched, Event);
}

void MainToolBars::showButtonMenu(QToolBar* Bar, const QPoint& GlobalPos)
{
    const ToolBarRecord* record = Record(Bar->objectName());
    if (!record)
        return;
    QMenu menu(Bar);
    QMenu* buttons = menu.addMenu(BarText(QStringLiteral("增加或删除按钮")));
    const QString name = Bar->objectName();
    for (const QString& item : record->Items) {
        QAction* source = item == QLatin1String("-") ? nullptr : itemAction(item);
        if (!source)
            continue;
        // The entry is a new QAction with the command's picture and text, so ticking it changes
        // the toolbar without running the command.
        QAction* a = buttons->addAction(source->icon(), PlainCaption(source->text()));
        a->setCheckable(true);
        a->setChecked(ButtonShown(name, item));
        // Connected after the mark is set, since setChecked emits toggled and would otherwise
        // refill the bar while the menu is being built.
        connect(a, &QAction::toggled, this, [this, name, item](bool On) { SetButtonShown(name, item, On); });
    }
    // Every toolbar, the menu bar among them, can be shown again from here.
    QMenu* bars = menu.addMenu(BarText(QStringLiteral("工具栏(&T)")));
    bars->setObjectName(QStringLiteral("ToolBarButtonPopSub"));
    const QList<ToolBarRecord>& records = MainToolBarLayout();
    for (int i = 0; i < records.size(); ++i) {
        QAction* a = bars->addAction(BarText(records.at(i).Caption));
        a->setObjectName(records.at(i).Name + QStringLiteral("ButtonPopItem"));
        a->setCheckable(true);
        const QToolBar* shown = ToolBar(records.at(i).Name);
        a->setChecked(shown && shown->isVisible());
        connect(a, &QAction::toggled, this, [this, i](bool On) { SetToolBarShown(i, On); });
    }
    // exec returns only when the menu closes, so the local menu and the entries it owns live as
    // long as their handlers can be called.
    menu.exec(GlobalPos);
}

#include "moc_MainToolBars.cpp"
