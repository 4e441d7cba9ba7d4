/*
 * Builds the options dialog and ties its controls to the values held by an OptionsModel. The pages
 * come largely from a table of groups and fields, with hand-made controls set beside them. A
 * control that shows a value leaves a closure in shows_ which copies the value into it, while its
 * signal handler writes the user's choice back and usually reports it through Changed. ShowValues
 * then reruns the closures with showing_ set, so that the signals they cause are not taken for
 * input, and ShowState asks the model what is enabled. Closures and handlers keep pointers into
 * model_->Values, so the model has to exist before the first page is built and its values must
 * stay at the same address.
 */
#include "ui/shell/OptionsForm.h"

#include "core/MsgBox.h"
#include "editor/Editor.h"
#include "editor/Options.h"
#include "ui/common/ClientAreaDrag.h"
#include "ui/common/ColorSwatch.h"
#include "ui/common/ComboBoxTyping.h"
#include "ui/common/SettingLook.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <initializer_list>
#include <type_traits>

namespace {

// The literals hold Chinese text in UTF-8, so they are decoded explicitly and not as Latin-1,
// which would garble them.
QString S(const char* Text)
{
    return QString::fromUtf8(Text);
}

QLabel* Label(const char* Text, QWidget* Parent)
{
    return new QLabel(S(Text), Parent);
}

// The color a color number stands for, the system's window color included.
QColor ShownColor(int Value, const QWidget* W)
{
    return SettingColor(Value, W->palette().color(QPalette::Base));
}

// Tab goes through Widgets in this order (the table's controls are made
// before the hand-made ones beside them).
void ChainTabs(std::initializer_list<QWidget*> Widgets)
{
    // Qt's tab order is set pair by pair, so A, B, C becomes A to B and then B to C; the pairs
    // have to be linked from front to back.
    QWidget* previous = nullptr;
    for (QWidget* w : Widgets) {
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

// A negative Text means the panel has no text color of its own: an invalid QColor is handed on.
// Plain color panels use this default; font panels pass the font's color.
void PaintPanel(ColorSwatch* Panel, int Back, int Text = -1)
{
    Panel->SetColors(ShownColor(Back, Panel), Text >= 0 ? SettingColor(Text, Qt::black) : QColor());
}

} // namespace

// The order of the steps matters. The pages go into PageControl in the order of the tree's nodes,
// because a node's number is used as the page index. The table's controls can be looked up only
// once the pages exist, and ShowValues ends in ShowState, which uses both those controls and the
// buttons. SelectPage comes last because it changes the page through the tree's signal, which
// ConnectFrame has to connect first.
TOptionsForm::TOptionsForm(Editor& Ed, const OptionsServices& Services, QWidget* Parent)
    : DialogForm(Parent, false)
    , ed_(Ed)
    , model_(std::make_unique<OptionsModel>(Ed, Services))
{
    setObjectName(QStringLiteral("OptionsForm"));
    setWindowTitle(S("选项"));
    new ClientAreaDrag(this);
    BuildTree();
    BuildCaption();
    PageControl = new QStackedWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->addWidget(BuildFilePage());
    PageControl->addWidget(BuildWindowPage());
    PageControl->addWidget(BuildFontPage());
    PageControl->addWidget(BuildMoviePage());
    PageControl->addWidget(BuildTimePage());
    PageControl->addWidget(BuildHotKeyPage(HotKeyPages[0], ActionList::General));
    PageControl->addWidget(BuildHotKeyPage(HotKeyPages[1], ActionList::Editor));
    PageControl->addWidget(BuildHotKeyPage(HotKeyPages[2], ActionList::Movie));
    FindTableControls();
    BuildButtons();
    ConnectFrame();
    for (HotKeyPage& p : HotKeyPages)
        FillGrid(p);
    ShowValues();
    SelectPage(ed_.Settings.TreeViewIndex);
}

void TOptionsForm::BuildTree()
{
    OptionsTreeView = new QTreeWidget(this);
    OptionsTreeView->setObjectName(QStringLiteral("OptionsTreeView"));
    OptionsTreeView->setHeaderHidden(true);
    OptionsTreeView->setFixedWidth(145);
    OptionsTreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The last node of level 0, under which the deeper nodes that follow are hung. Levels 0, 1, 1,
    // 0, 1 give two top nodes with two children and one child. A deeper node before the first
    // level 0 becomes a top node itself, but takes no children.
    QTreeWidgetItem* parentNode = nullptr;
    const QList<OptionsTreeNode>& nodes = OptionsTreeNodes();
    for (int i = 0; i < nodes.size(); ++i) {
        QTreeWidgetItem* item = nodes.at(i).Level == 0 || !parentNode ? new QTreeWidgetItem(OptionsTreeView)
                                                                      : new QTreeWidgetItem(parentNode);
        item->setText(0, InterfaceText(nodes.at(i).Text));
        // The node's place in the table travels with the item; the page switch and SelectPage both
        // read it back as the page index.
        item->setData(0, Qt::UserRole, i);
        if (nodes.at(i).Level == 0)
            parentNode = item;
    }
    OptionsTreeView->expandAll();
}

void TOptionsForm::BuildCaption()
{
    CaptionPanel = new QLabel(this);
    CaptionPanel->setObjectName(QStringLiteral("CaptionPanel"));
    // A label does not paint its own background by default, so without this the sky blue set below
    // would not show.
    CaptionPanel->setAutoFillBackground(true);
    QPalette sky = CaptionPanel->palette();
    sky.setColor(QPalette::Window, QColor(0x87, 0xCE, 0xEB));
    sky.setColor(QPalette::WindowText, Qt::black);
    CaptionPanel->setPalette(sky);
    QFont captionFont = CaptionPanel->font();
    captionFont.setBold(true);
    CaptionPanel->setFont(captionFont);
    CaptionPanel->setMinimumHeight(24);
}

// The four buttons under the page and the dialog's layout.
void TOptionsForm::BuildButtons()
{
    InitButton = new QPushButton(S("恢复默认参数"), this);
    InitButton->setObjectName(QStringLiteral("InitButton"));
    OkButton = new QPushButton(S("确定"), this);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    OkButton->setDefault(true);
    CancelButton = new QPushButton(S("取消"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    ApplyButton = new QPushButton(S("应用(&A)"), this);
    ApplyButton->setObjectName(QStringLiteral("ApplyButton"));

    auto* right = new QVBoxLayout;
    right->addWidget(CaptionPanel);
    right->addWidget(PageControl, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(InitButton);
    buttons->addStretch();
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    buttons->addWidget(ApplyButton);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(OptionsTreeView);
    layout->addLayout(right, 1);
    // The dialog keeps the size its layout asks for and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The tree drives the pages: whichever way its current item changes, by mouse, keyboard or
// SelectPage, this one handler turns the page and sets the caption. Cancel goes straight to
// reject, and so through done like the other ways out.
void TOptionsForm::ConnectFrame()
{
    connect(OptionsTreeView, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* Item) {
        if (!Item)
            return;
        const int page = Item->data(0, Qt::UserRole).toInt();
        PageControl->setCurrentIndex(page);
        CaptionPanel->setText(QStringLiteral("  ") + InterfaceText(OptionsTreeNodes().at(page).Caption));
        ShowState();
    });
    connect(InitButton, &QPushButton::clicked, this, &TOptionsForm::InitClick);
    connect(OkButton, &QPushButton::clicked, this, &TOptionsForm::OkClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ApplyButton, &QPushButton::clicked, this, &TOptionsForm::ApplyClick);
}

TOptionsForm::~TOptionsForm() = default;

// Both labels are written whole, caption and number, so the method can be called again when the
// player's answer comes in. Empty strings leave just the captions.
void TOptionsForm::SetPlayerVersion(const QString& Version, const QString& ExtVersion)
{
    VersionLabel->setText(InterfaceText(S("mpv 版本号：")) + Version);
    ExtVersionLabel->setText(InterfaceText(S("扩展版本号：")) + ExtVersion);
}

void TOptionsForm::SelectPage(int Index)
{
    // A remembered index may lie outside the tree, so it is brought into range: with eight nodes,
    // -1 becomes 0 and 12 becomes 7.
    const int page = qBound(0, Index, int(OptionsTreeNodes().size()) - 1);
    for (QTreeWidgetItemIterator it(OptionsTreeView); *it; ++it) {
        if ((*it)->data(0, Qt::UserRole).toInt() == page) {
            // Making the item current is enough: the handler in ConnectFrame turns the page.
            // Setting PageControl directly would leave the tree and the caption behind.
            OptionsTreeView->setCurrentItem(*it);
            break;
        }
    }
}

int TOptionsForm::CurrentPage() const
{
    return PageControl->currentIndex();
}

void TOptionsForm::done(int Result)
{
    // accept and reject both end here, so the model hears of the closing whichever way the dialog
    // goes, along with the page to remember. The flag keeps a second call from closing the model
    // twice.
    if (!closed_) {
        closed_ = true;
        model_->Close(CurrentPage());
    }
    DialogForm::done(Result);
}

// ---- building ---------------------------------------------------------------------

QSpinBox* TOptionsForm::SpinBox(const char* Name, int Min, int Max, int Step, int* Value, OptionControl Control)
{
    // Made as a child of the dialog; the grid it is later added to moves it into its group box or
    // page.
    auto* box = new QSpinBox(this);
    box->setObjectName(QLatin1String(Name));
    box->setRange(Min, Max);
    box->setSingleStep(Step);
    box->setMinimumWidth(80);
    shows_.append([box, Value] { box->setValue(*Value); });
    // A user's change goes into the value first and is then reported. Changed reruns the show
    // closures, whose setValue can raise this signal again; showing_ stops that round before it
    // writes or reports anything.
    connect(box, &QSpinBox::valueChanged, this, [this, Value, Control](int V) {
        if (showing_)
            return;
        *Value = V;
        Changed(Control);
    });
    return box;
}

QCheckBox* TOptionsForm::CheckBox(const char* Name, const char* Caption, bool* Value, OptionControl Control)
{
    auto* box = new QCheckBox(S(Caption), this);
    box->setObjectName(QLatin1String(Name));
    shows_.append([box, Value] { box->setChecked(*Value); });
    connect(box, &QCheckBox::toggled, this, [this, Value, Control](bool On) {
        if (showing_)
            return;
        *Value = On;
        Changed(Control);
    });
    return box;
}

// Control is optional here, unlike in the other makers. Without it the choice is stored, but the
// model is not told and the controls are not refreshed.
QComboBox* TOptionsForm::ListBox(const char* Name, const QStringList& Items, int* Index,
                                 std::optional<OptionControl> Control)
{
    auto* box = new QComboBox(this);
    box->setObjectName(QLatin1String(Name));
    // Filled before the signal is connected: the first item added to an empty box makes index 0
    // current, which would otherwise be written over the stored value.
    box->addItems(Items);
    shows_.append([box, Index] { box->setCurrentIndex(*Index); });
    connect(box, &QComboBox::currentIndexChanged, this, [this, Index, Control](int I) {
        if (showing_)
            return;
        *Index = I;
        if (Control)
            Changed(*Control);
    });
    return box;
}

QPushButton* TOptionsForm::ColorPanel(const char* Name, const char* Hint, int* Value, OptionControl Control)
{
    auto* panel = new ColorSwatch(this);
    panel->setObjectName(QLatin1String(Name));
    if (Hint)
        panel->setToolTip(S(Hint));
    panel->setFixedSize(40, 20);
    shows_.append([panel, Value] { PaintPanel(panel, *Value); });
    // No check of showing_ is needed, since repainting the panel does not raise clicked. The new
    // color becomes visible when Changed runs the show closure.
    connect(panel, &QPushButton::clicked, this, [this, panel, Value, Control] {
        const QColor c = QColorDialog::getColor(ShownColor(*Value, panel), this);
        // The color dialog returns an invalid color when it is cancelled; the value then stays and
        // nothing is reported.
        if (!c.isValid())
            return;
        *Value = ColorSetting(c);
        Changed(Control);
    });
    return panel;
}

// Turns one table row into its control, bound to the value that the row's Flag or Number picks out
// of the model. Control is dereferenced for checks, numbers and colors, so such rows must name
// one; only a list row may go without.
QWidget* TOptionsForm::FieldControl(const OptionPageField& Field)
{
    OptionValues& v = model_->Values;
    switch (Field.Kind) {
    case OptionFieldKind::Check:
        return CheckBox(Field.Name, Field.Caption, &Field.Flag(v), *Field.Control);
    case OptionFieldKind::Number:
        return SpinBox(Field.Name, OptionFieldMin(Field), OptionFieldMax(Field), Field.Step, &Field.Number(v),
                       *Field.Control);
    case OptionFieldKind::List:
        return ListBox(Field.Name, Field.Items(), &Field.Number(v), Field.Control);
    case OptionFieldKind::Color:
        return ColorPanel(Field.Name, Field.Hint, &Field.Number(v), *Field.Control);
    }
    return nullptr;
}

// Group Group's controls into its grid: each with its label before and its
// unit after.
void TOptionsForm::BuildFields(int Group, QWidget* Parent, QGridLayout* Grid)
{
    const OptionPageGroup& group = OptionPageGroups()[Group];
    int lastColumn = 0;
    for (const OptionPageField& f : OptionPageFields()) {
        if (f.Group != Group)
            continue;
        // The label goes one column before the control and the unit one after, so a labelled field
        // needs column 1 or higher and a field with a unit needs the next column free.
        Grid->addWidget(FieldControl(f), f.Row, f.Column);
        if (f.Label)
            Grid->addWidget(Label(f.Label, Parent), f.Row, f.Column - 1);
        if (f.Unit)
            Grid->addWidget(new QLabel(S(f.Unit), Parent), f.Row, f.Column + 1);
        if (f.Kind == OptionFieldKind::List && !group.Packed)
            Grid->setColumnStretch(f.Column, 1);
        lastColumn = qMax(lastColumn, f.Column + (f.Unit ? 1 : 0));
    }
    // In a packed group the empty column after the last used one takes the spare width, which
    // keeps the controls together on the left. A control in column 1 with a unit makes lastColumn
    // 2, so column 3 stretches. In other groups the lists' columns stretch instead.
    if (group.Packed)
        Grid->setColumnStretch(lastColumn + 1, 1);
    // Kept so that GridOf can find the grid when hand-made controls are added to it.
    fieldGrids_.insert(Group, Grid);
}

// Page Page's groups and controls from the table, band under band.
QWidget* TOptionsForm::BuildTablePage(int Page, const char* Name)
{
    auto* page = new QWidget(this);
    page->setObjectName(QLatin1String(Name));
    auto* layout = new QVBoxLayout(page);
    QHBoxLayout* band = nullptr;
    int bandNumber = -1;
    const std::span<const OptionPageGroup> groups = OptionPageGroups();
    for (int g = 0; g < int(groups.size()); ++g) {
        const OptionPageGroup& group = groups[g];
        if (group.Page != Page)
            continue;
        // A new row begins whenever the band number differs from that of the page's previous
        // group, so groups of one band must stand together in the table: bands 0, 0, 1 give two
        // rows, but 0, 1, 0 would give three. No group may use -1, the starting mark, or the first
        // would have no row to go into.
        if (group.Band != bandNumber) {
            band = new QHBoxLayout;
            layout->addLayout(band);
            bandNumber = group.Band;
        }
        auto* grid = new QGridLayout;
        if (group.Caption) {
            auto* box = new QGroupBox(S(group.Caption), page);
            if (group.Name)
                box->setObjectName(QLatin1String(group.Name));
            box->setLayout(grid);
            band->addWidget(box, group.Stretch);
            BuildFields(g, box, grid);
        } else {
            // A group without a caption gets no box: its grid lies directly in the band, and the
            // page itself is the parent of its labels.
            band->addLayout(grid, group.Stretch);
            BuildFields(g, page, grid);
        }
    }
    // Takes the height left over, so the bands stay at the top of the page.
    layout->addStretch();
    return page;
}

// The grid that holds the control named Name.
QGridLayout* TOptionsForm::GridOf(const char* Name) const
{
    // Goes from the control's name to its group and from there to the group's grid. It yields
    // nullptr for an unknown name or a group not yet built, and callers use the result untested,
    // so it has to be called after BuildTablePage for that page.
    for (const OptionPageField& f : OptionPageFields())
        if (qstrcmp(f.Name, Name) == 0)
            return fieldGrids_.value(f.Group);
    return nullptr;
}

// The table's controls that the dialog and its callers reach by name.
void TOptionsForm::FindTableControls()
{
    // The class to look for is taken from the member's own declaration, with the reference that
    // decltype adds to *Member stripped off. A name that is missing, or that belongs to a control
    // of another class, leaves the member nullptr.
    const auto find = [this](auto*& Member, const char* Name) {
        Member = findChild<std::remove_reference_t<decltype(*Member)>*>(QLatin1String(Name));
    };
    const char* const associated[4] = {"SrtCheckBox", "SsaCheckBox", "AssCheckBox", "LrcCheckBox"};
    for (int i = 0; i < 4; ++i)
        find(AssociatedCheckBox[i], associated[i]);
    find(LrcBlankLineCheckBox, "LrcBlankLineCheckBox");
    find(AutoCheckUpdateAdvTrackBarDropDown, "AutoCheckUpdateAdvTrackBarDropDown");
    find(DefaultEncodeComboBox, "DefaultEncodeComboBox");
    find(MenuComboBox, "MenuComboBox");
    find(ToolbarComboBox, "ToolbarComboBox");
    find(SyncMenuCheckBox, "SyncMenuCheckBox");
    find(LineSpaceComboBox, "LineSpaceComboBox");
    find(PreviewColorPanel, "PreviewColorPanel");
    find(goSkipAdvTrackBarDropDown, "goSkipAdvTrackBarDropDown");
}

QWidget* TOptionsForm::BuildFilePage()
{
    return BuildTablePage(0, "FileTabSheet");
}

// The opacity buttons of the window and of the dialogs; the window style.
QWidget* TOptionsForm::BuildWindowPage()
{
    OptionValues& v = model_->Values;
    QWidget* page = BuildTablePage(1, "WindowTabSheet");
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    MainRadioGroup = PelGroup(page, "MainRadioGroup", " 主窗口不透明度 ", mainPelGroup_, &v.MainPelButton,
                              OptionControl::MainPel);
    SubRadioGroup = PelGroup(page, "SubRadioGroup", " 对话窗不透明度 ", subPelGroup_, &v.SubPelButton,
                             OptionControl::SubPel);
    // Index 0 is the page's first band, so the two opacity groups come directly below it, window
    // before dialogs.
    layout->insertWidget(1, MainRadioGroup);
    layout->insertWidget(2, SubRadioGroup);

    QGridLayout* windowGrid = GridOf("SyncMenuCheckBox");
    WindowStyleComboBox = new QComboBox(windowGrid->parentWidget());
    WindowStyleComboBox->setObjectName(QStringLiteral("WindowStyleComboBox"));
    WindowStyleComboBox->addItems(WindowStyleNames());
    windowGrid->addWidget(WindowStyleComboBox, 0, 0);
    windowGrid->setColumnStretch(0, 1);
    ChainTabs({WindowStyleComboBox, SyncMenuCheckBox});
    // The style is kept by name and not by index. A name that is not in the list leaves the box's
    // selection as it is.
    shows_.append([this, &v] { WindowStyleComboBox->setCurrentText(v.WindowStyle); });
    // activated is raised by the user's choice alone, not by setCurrentText, so this handler needs
    // no showing_ check.
    connect(WindowStyleComboBox, &QComboBox::activated, this, [this, &v](int I) {
        v.WindowStyle = WindowStyleComboBox->itemText(I);
        Changed(OptionControl::WindowStyle);
    });
    return page;
}

// Group is an out parameter: the button group made here is handed back through it. A button's id
// is its place in PelButtonTexts, and that number is what Value holds.
QGroupBox* TOptionsForm::PelGroup(QWidget* Page, const char* Name, const char* Caption, QButtonGroup*& Group,
                                  int* Value, OptionControl Control)
{
    auto* box = new QGroupBox(S(Caption), Page);
    box->setObjectName(QLatin1String(Name));
    auto* row = new QHBoxLayout(box);
    Group = new QButtonGroup(box);
    for (int i = 0; i < PelButtonTexts().size(); ++i) {
        auto* b = new QRadioButton(PelButtonTexts().at(i), box);
        Group->addButton(b, i);
        row->addWidget(b);
    }
    QButtonGroup* group = Group;
    // If the value matches no button, the marks stay as they are.
    shows_.append([group, Value] {
        if (QAbstractButton* b = group->button(*Value))
            b->setChecked(true);
    });
    // idClicked answers to clicks and not to setChecked, so showing the value does not come back
    // here as input.
    connect(group, &QButtonGroup::idClicked, this, [this, Value, Control](int Id) {
        *Value = Id;
        Changed(Control);
    });
    return box;
}

// A font panel: the font's name in the font and its colors; a click picks
// the font.
QPushButton* TOptionsForm::FontPanel(QWidget* Parent, const char* Name, const char* Caption, const char* Hint,
                                     FontSetting* Font, int* Back, OptionControl Control)
{
    auto* panel = new ColorSwatch(S(Caption), Parent);
    panel->setObjectName(QLatin1String(Name));
    panel->setToolTip(S(Hint));
    panel->setMinimumSize(220, 60);
    // The panel's font before a setting is applied. Each show starts again from it; starting from
    // panel->font() would build on the font set by the show before.
    const QFont base = panel->font();
    shows_.append([panel, Font, Back, base] {
        panel->setFont(SettingFont(*Font, base));
        PaintPanel(panel, *Back, Font->Color);
    });
    connect(panel, &QPushButton::clicked, this, [this, Font, Control] { PickFont(*Font, Control); });
    return panel;
}

QWidget* TOptionsForm::BuildFontPage()
{
    OptionValues& v = model_->Values;
    QWidget* page = BuildTablePage(2, "FontTabSheet");
    QGridLayout* viewGrid = GridOf("FontColorPanel");
    ViewFontPanel = FontPanel(viewGrid->parentWidget(), "ViewFontPanel", "字幕浏览窗字体", "浏览窗字体", &v.ViewFont,
                              &v.ViewBackColor, OptionControl::ViewFont);
    // Column 0 over three rows, beside the table's color and line space controls; the editor's
    // panel below does the same over two rows.
    viewGrid->addWidget(ViewFontPanel, 0, 0, 3, 1);
    QGridLayout* editGrid = GridOf("EditFontColorPanel");
    EditFontPanel = FontPanel(editGrid->parentWidget(), "EditFontPanel", "字幕编辑窗字体", "编辑窗字体", &v.EditFont,
                              &v.EditBackColor, OptionControl::EditFont);
    editGrid->addWidget(EditFontPanel, 0, 0, 2, 1);
    // Looks the table's controls up by name, because FindTableControls runs only after the pages
    // are built.
    const auto control = [this](const char* Name) { return findChild<QWidget*>(QLatin1String(Name)); };
    ChainTabs({ViewFontPanel, control("FontColorPanel"), control("ViewBackColorPanel"), control("LineColorPanel"),
               control("ViewScriptColorPanel"), control("LineSpaceComboBox"), EditFontPanel,
               control("EditFontColorPanel"), control("EditBackColorPanel"), control("EditScriptColorPanel")});
    return page;
}

// The player's versions and the preview video: its file and the blank
// video's making, beside the table's length and color.
QWidget* TOptionsForm::BuildMoviePage()
{
    QWidget* page = BuildTablePage(3, "MovieTabSheet");
    auto* playerGroup = new QGroupBox(S(" 媒体播放器 "), page);
    auto* playerRows = new QVBoxLayout(playerGroup);
    VersionLabel = Label("mpv 版本号：", playerGroup);
    VersionLabel->setObjectName(QStringLiteral("VersionLabel"));
    ExtVersionLabel = Label("扩展版本号：", playerGroup);
    ExtVersionLabel->setObjectName(QStringLiteral("ExtVersionLabel"));
    playerRows->addWidget(VersionLabel);
    playerRows->addWidget(ExtVersionLabel);
    // Placed above the bands that the table has already put on the page.
    static_cast<QVBoxLayout*>(page->layout())->insertWidget(0, playerGroup);
    BuildPreviewControls(GridOf("PreviewColorPanel"));
    ConnectPreviewControls();
    // Tab follows the order on the page, where hand-made controls and those of the table
    // alternate; by order of making, the table's would come first.
    ChainTabs({PreviewEdit, PreviewButton, ReSetButton, findChild<QWidget*>(QStringLiteral("PreviewLengthComboBox")),
               PreviewPixelComboBox, findChild<QWidget*>(QStringLiteral("PreviewColorPanel")), FpsComboBox,
               ReGetButton, ReSetDefButton});
    return page;
}

void TOptionsForm::BuildPreviewControls(QGridLayout* Grid)
{
    QWidget* group = Grid->parentWidget();
    // The hand-made controls leave rows 3 and 5 of this grid free.
    Grid->addWidget(Label("当前效果预览视频为(您也可以另外指定一个视频)：", group), 0, 0, 1, 4);
    PreviewEdit = new QLineEdit(group);
    PreviewEdit->setObjectName(QStringLiteral("PreviewEdit"));
    PreviewEdit->setReadOnly(true);
    PreviewButton = new QPushButton(QStringLiteral("..."), group);
    PreviewButton->setObjectName(QStringLiteral("PreviewButton"));
    PreviewButton->setToolTip(S("指定预览视频"));
    PreviewButton->setFixedWidth(32);
    Grid->addWidget(PreviewEdit, 1, 0, 1, 3);
    Grid->addWidget(PreviewButton, 1, 3);
    ReSetButton = new QPushButton(S("重置预览影片为空白预览视频"), group);
    ReSetButton->setObjectName(QStringLiteral("ReSetButton"));
    Grid->addWidget(ReSetButton, 2, 0, 1, 4);
    PreviewPixelComboBox = new QComboBox(group);
    PreviewPixelComboBox->setObjectName(QStringLiteral("PreviewPixelComboBox"));
    PreviewPixelComboBox->setEditable(true);
    PreviewPixelComboBox->addItems(PreviewPixelItems());
    // A typed resolution stays in the edit field and is not added to the list when Enter is
    // pressed.
    PreviewPixelComboBox->setInsertPolicy(QComboBox::NoInsert);
    // Typing is checked key by key: no completion may slip an "x" in.
    PreviewPixelComboBox->setCompleter(nullptr);
    WatchComboBoxTyping(PreviewPixelComboBox, this);
    // Leaving the box for another control checks it, but for a button that
    // answers for the box itself: 确定 and 生成空白预览视频 check it,
    // 重置空白预览视频 replaces it, 取消 takes nothing. Only while this
    // dialog is in front: a box or file dialog that the click opened first
    // is not covered by another.
    WatchComboBoxLeft(PreviewPixelComboBox, [this](QWidget* To) {
        if (To != OkButton && To != ReGetButton && To != ReSetDefButton && To != CancelButton &&
            QApplication::activeModalWidget() == this)
            CheckPreviewPixel();
    });
    Grid->addWidget(Label("空白预览视频分辨率：", group), 4, 0);
    Grid->addWidget(PreviewPixelComboBox, 4, 1);
    FpsComboBox = new QComboBox(group);
    FpsComboBox->setObjectName(QStringLiteral("FpsComboBox"));
    FpsComboBox->addItems(PreviewFpsItems());
    Grid->addWidget(FpsComboBox, 6, 1);
    Grid->addWidget(new QLabel(QStringLiteral("fps"), group), 6, 2);
    ReGetButton = new QPushButton(S("生成空白预览视频"), group);
    ReGetButton->setObjectName(QStringLiteral("ReGetButton"));
    ReSetDefButton = new QPushButton(S("重置空白预览视频"), group);
    ReSetDefButton->setObjectName(QStringLiteral("ReSetDefButton"));
    auto* makeRow = new QHBoxLayout;
    makeRow->addWidget(ReGetButton);
    makeRow->addWidget(ReSetDefButton);
    Grid->addLayout(makeRow, 7, 0, 1, 4);
}

void TOptionsForm::ConnectPreviewControls()
{
    OptionValues& v = model_->Values;
    // These three controls share one closure. The file's text is asked of the model, while the
    // resolution and the frame rate are shown as stored.
    shows_.append([this, &v] {
        PreviewEdit->setText(model_->PreviewEditText());
        PreviewPixelComboBox->setCurrentText(v.PreviewPixel);
        FpsComboBox->setCurrentText(v.PreviewFps);
    });
    // Typing is stored without calling Changed, so the model is not told and the controls are not
    // refreshed at each key. Whether the size is acceptable is judged later, by CheckPreviewPixel.
    connect(PreviewPixelComboBox, &QComboBox::currentTextChanged, this, [this, &v](const QString& T) {
        if (!showing_)
            v.PreviewPixel = T;
    });
    connect(FpsComboBox, &QComboBox::currentTextChanged, this, [this, &v](const QString& T) {
        if (!showing_)
            v.PreviewFps = T;
    });
    // The model alters its values itself here, not through a control's handler, so they have to be
    // shown afterwards.
    connect(PreviewButton, &QPushButton::clicked, this, [this] {
        model_->PickPreview();
        ShowValues();
    });
    connect(ReSetButton, &QPushButton::clicked, this, [this] {
        model_->ResetPreview(this);
        ShowValues();
    });
    // Shared by the two buttons that make the blank video; true puts the defaults back first. The
    // wait cursor ends before the check, which may open a message box, and the values are shown
    // before it, so that the box holds the text being judged.
    auto make = [this](bool Defaults) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const bool taken = Defaults ? model_->ResetAndMakePreview() : model_->MakePreview();
        QApplication::restoreOverrideCursor();
        ShowValues();
        if (!taken)
            CheckPreviewPixel();
    };
    connect(ReGetButton, &QPushButton::clicked, this, [make] { make(false); });
    connect(ReSetDefButton, &QPushButton::clicked, this, [make] { make(true); });
}

// The explanations beside the two upper groups, on the page's background.
QWidget* TOptionsForm::BuildTimePage()
{
    QWidget* page = BuildTablePage(4, "TimeCtrlTabSheet");
    // Puts a read-only note in column 0 of the group's grid, over Rows rows, so the table's own
    // controls there must start further right. The size is fixed and the scroll bar off, so a
    // longer text would be cut off.
    auto note = [](QGridLayout* Grid, int Rows, const char* Text) {
        auto* box = new QTextEdit(Grid->parentWidget());
        box->setReadOnly(true);
        box->setFrameStyle(QFrame::NoFrame);
        // Lets the page's background show through instead of the white of an edit field.
        box->viewport()->setAutoFillBackground(false);
        box->setPlainText(InterfaceText(S(Text)));
        box->setFixedSize(170, 72);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        Grid->addWidget(box, 0, 0, Rows, 1);
    };
    note(GridOf("GotoBeforeAdvTrackBarDropDown"), 1, "　　如果您希望跳转到\n比所选择字幕行的时间\n提前一点播放，请输入\n提前量：");
    note(GridOf("SetShowDelayAdvTrackBarDropDown"), 2,
         "　　请输入在播放影片时您\n从听到对白开始或结束到按\n下空格键或鼠标右键的动作\n之间所需的反应时间：");
    return page;
}

// ---- values and states ------------------------------------------------------------

void TOptionsForm::ShowValues()
{
    // A plain flag and not a counter: a closure that led back into ShowValues would clear it too
    // early, and the remaining closures' signals would be taken for user input. Closures must
    // therefore only set controls.
    showing_ = true;
    for (const auto& show : shows_)
        show();
    showing_ = false;
    ShowState();
}

void TOptionsForm::ShowState()
{
    // What is enabled is decided by the model alone. This runs after each showing of the values
    // and on each change of page, so it must stay free of side effects on the values.
    const OptionsModel& m = *model_;
    ApplyButton->setEnabled(m.ApplyEnabled());
    MenuComboBox->setEnabled(m.MenuListEnabled());
    ToolbarComboBox->setEnabled(m.ToolBarListEnabled());
    AutoCheckUpdateAdvTrackBarDropDown->setEnabled(m.UpdateDaysEnabled());
    DefaultEncodeComboBox->setEnabled(m.EncodeListEnabled());
    ReSetButton->setEnabled(m.ResetPreviewEnabled());
    // The shield is the Windows sign that an action will ask for administrator rights. An empty
    // icon takes it away again when it is no longer needed.
    const QIcon shield = m.ShieldShown() ? style()->standardIcon(QStyle::SP_VistaShield) : QIcon();
    OkButton->setIcon(shield);
    ApplyButton->setIcon(shield);
}

void TOptionsForm::Changed(OptionControl Control)
{
    // The model comes first, since it may adjust other values in answer; showing them all
    // afterwards brings the other controls into line.
    model_->Changed(Control);
    ShowValues();
}

void TOptionsForm::PickFont(FontSetting& Font, OptionControl Control)
{
    // A font dialog that is cancelled reports nothing to the model.
    if (ChooseFontSetting(this, Font))
        Changed(Control);
}

// The opacity is read from the settings, so the model has to apply first. Settings count from 0 to
// 255 and Qt from 0 to 1: 204 gives 0.8. The key tables are then filled anew and the controls
// refreshed, as the dialog may stay open.
void TOptionsForm::ApplyClick()
{
    model_->Apply();
    // The dialog itself shows the new dialog opacity at once.
    setWindowOpacity(ed_.Settings.SubFormPel / 255.0);
    for (HotKeyPage& p : HotKeyPages)
        FillGrid(p);
    ShowValues();
}

void TOptionsForm::OkClick()
{
    // A refused size is not dropped without a word.
    if (!CheckPreviewPixel())
        return;
    // Set after the size check, so that the check's message box appears with the normal cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // With nothing to apply, the dialog just closes.
    if (model_->ApplyEnabled())
        ApplyClick();
    QApplication::restoreOverrideCursor();
    accept();
}

// When the model reports the reset as done, the dialog closes instead of showing the new values;
// done still tells the model. Otherwise it stays open unchanged.
void TOptionsForm::InitClick()
{
    if (model_->ResetAll(this))
        reject();
}

// ---- the resolution box -----------------------------------------------------------

bool TOptionsForm::eventFilter(QObject* Watched, QEvent* Event)
{
    // The hotkey tables' columns and drop-downs follow the table's width. The event is not
    // consumed, so the table handles its own resize as well. Grid is tested because events can
    // arrive before a page has one.
    if (Event->type() == QEvent::Resize) {
        for (HotKeyPage& p : HotKeyPages) {
            if (p.Grid && Watched == p.Grid->viewport()) {
                FitColumns(p);
                PlaceDropDowns(p);
            }
        }
    }
    // Holds back single printable characters that would not fit the resolution, judged against the
    // text before the key takes effect. Keys without such a character, like the arrows or Delete,
    // pass, and returning true keeps a refused key from the box.
    if (IsComboBoxTyping(Watched, PreviewPixelComboBox)) {
        if (Event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(Event);
            const QString text = key->text();
            if (key->key() == Qt::Key_Backspace)
                return false;
            if (text.size() == 1 && text.at(0).isPrint() &&
                !PreviewPixelKeyAccepted(PreviewPixelComboBox->currentText(), text.at(0)))
                return true; // dropped
        }
    }
    return DialogForm::eventFilter(Watched, Event);
}

// Returns whether the typed size is allowed; if not, it leads the user back to the box and says
// why. OK stays in the dialog on false, leaving the box calls it for the message alone, and the
// two making buttons call it when the model did not take the size.
bool TOptionsForm::CheckPreviewPixel()
{
    if (model_->PreviewPixelAllowed())
        return true;
    // Moving the focus or opening the message can make the box report that it was left, which
    // calls this method again. The inner call still answers false but opens no second message.
    if (pixelChecking_)
        return false;
    pixelChecking_ = true;
    // Climbs from the box through its parents until one is a page of PageControl; indexOf gives -1
    // for the group box between them. The page is brought up first, since the user may be on
    // another one when pressing OK.
    for (QWidget* w = PreviewPixelComboBox; w; w = w->parentWidget()) {
        if (const int page = PageControl->indexOf(w); page >= 0) {
            SelectPage(page);
            break;
        }
    }
    PreviewPixelComboBox->setFocus();
    QApplication::beep();
    MsgBox(nullptr, QString(), MB_OK, S("分辨率不能低于 320x240"), IDOK);
    // Cleared only after the message is closed, so the guard covers the whole time it is open.
    pixelChecking_ = false;
    return false;
}

#include "moc_OptionsForm.cpp"
