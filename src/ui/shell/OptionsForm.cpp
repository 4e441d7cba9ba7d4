#include "ui/shell/OptionsForm.h"

#include "core/MsgBox.h"
#include "shell/CommandExplanations.h"
#include "editor/Editor.h"
#include "editor/Options.h"
#include "ui/common/ClientAreaDrag.h"
#include "ui/common/SettingLook.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QString S(const char* Text)
{
    return QString::fromUtf8(Text);
}

QLabel* Label(const char* Text, QWidget* Parent)
{
    return new QLabel(S(Text), Parent);
}

// The colour a colour number stands for, the system's window colour included.
QColor ShownColor(int Value, const QWidget* W)
{
    return SettingColor(Value, W->palette().color(QPalette::Base));
}

void PaintPanel(QPushButton* Panel, int Back, int Text = -1)
{
    const QColor back = ShownColor(Back, Panel);
    QString sheet = QStringLiteral("QPushButton{background-color:%1;border:1px solid gray;").arg(back.name());
    if (Text >= 0)
        sheet += QStringLiteral("color:%1;").arg(SettingColor(Text, Qt::black).name());
    Panel->setStyleSheet(sheet + u'}');
}

} // namespace

TOptionsForm::TOptionsForm(Editor& Ed, const OptionsServices& Services, QWidget* Parent)
    : DialogForm(Parent, false)
    , ed_(Ed)
    , model_(std::make_unique<OptionsModel>(Ed, Services))
{
    setObjectName(QStringLiteral("OptionsForm"));
    setWindowTitle(S("选项"));
    new ClientAreaDrag(this);

    OptionsTreeView = new QTreeWidget(this);
    OptionsTreeView->setObjectName(QStringLiteral("OptionsTreeView"));
    OptionsTreeView->setHeaderHidden(true);
    OptionsTreeView->setFixedWidth(145);
    OptionsTreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QTreeWidgetItem* parentNode = nullptr;
    const QList<OptionsTreeNode>& nodes = OptionsTreeNodes();
    for (int i = 0; i < nodes.size(); ++i) {
        QTreeWidgetItem* item = nodes.at(i).Level == 0 || !parentNode ? new QTreeWidgetItem(OptionsTreeView)
                                                                      : new QTreeWidgetItem(parentNode);
        item->setText(0, InterfaceText(nodes.at(i).Text));
        item->setData(0, Qt::UserRole, i);
        if (nodes.at(i).Level == 0)
            parentNode = item;
    }
    OptionsTreeView->expandAll();

    CaptionPanel = new QLabel(this);
    CaptionPanel->setObjectName(QStringLiteral("CaptionPanel"));
    CaptionPanel->setAutoFillBackground(true);
    QPalette sky = CaptionPanel->palette();
    sky.setColor(QPalette::Window, QColor(0x87, 0xCE, 0xEB));
    sky.setColor(QPalette::WindowText, Qt::black);
    CaptionPanel->setPalette(sky);
    QFont captionFont = CaptionPanel->font();
    captionFont.setBold(true);
    CaptionPanel->setFont(captionFont);
    CaptionPanel->setMinimumHeight(24);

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
    layout->setSizeConstraint(QLayout::SetFixedSize);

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

    for (HotKeyPage& p : HotKeyPages)
        FillGrid(p);
    ShowValues();
    SelectPage(ed_.Settings.TreeViewIndex);
}

TOptionsForm::~TOptionsForm() = default;

void TOptionsForm::SetPlayerVersion(const QString& Version, const QString& ExtVersion)
{
    VersionLabel->setText(InterfaceText(S("mpv 版本号：")) + Version);
    ExtVersionLabel->setText(InterfaceText(S("扩展版本号：")) + ExtVersion);
}

void TOptionsForm::SelectPage(int Index)
{
    const int page = qBound(0, Index, int(OptionsTreeNodes().size()) - 1);
    for (QTreeWidgetItemIterator it(OptionsTreeView); *it; ++it) {
        if ((*it)->data(0, Qt::UserRole).toInt() == page) {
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
    if (!closed_) {
        closed_ = true;
        model_->Close(CurrentPage());
    }
    DialogForm::done(Result);
}

// ---- building ---------------------------------------------------------------------

QSpinBox* TOptionsForm::SpinBox(const char* Name, int Min, int Max, int Step, int* Value)
{
    auto* box = new QSpinBox(this);
    box->setObjectName(QLatin1String(Name));
    box->setRange(Min, Max);
    box->setSingleStep(Step);
    box->setMinimumWidth(80);
    shows_.append([box, Value] { box->setValue(*Value); });
    connect(box, &QSpinBox::valueChanged, this, [this, Value](int V) {
        if (showing_)
            return;
        *Value = V;
        Changed(OptionControl::TimeValue);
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

QPushButton* TOptionsForm::ColorPanel(const char* Name, const char* Hint, int* Value, OptionControl Control)
{
    auto* panel = new QPushButton(this);
    panel->setObjectName(QLatin1String(Name));
    if (Hint)
        panel->setToolTip(S(Hint));
    panel->setFixedSize(40, 20);
    shows_.append([panel, Value] { PaintPanel(panel, *Value); });
    connect(panel, &QPushButton::clicked, this, [this, panel, Value, Control] {
        const QColor c = QColorDialog::getColor(ShownColor(*Value, panel), this);
        if (!c.isValid())
            return;
        *Value = ColorSetting(c);
        Changed(Control);
    });
    return panel;
}

QWidget* TOptionsForm::BuildFilePage()
{
    OptionValues& v = model_->Values;
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("FileTabSheet"));
    auto* layout = new QVBoxLayout(page);

    auto* assoc = new QGroupBox(S(" 字幕文件关联及预览 "), page);
    assoc->setObjectName(QStringLiteral("AssociatedGroupBox"));
    auto* assocRow = new QHBoxLayout(assoc);
    const char* names[4] = {"SrtCheckBox", "SsaCheckBox", "AssCheckBox", "LrcCheckBox"};
    const char* captions[4] = {"*.srt", "*.ssa", "*.ass", "*.lrc"};
    for (int i = 0; i < 4; ++i) {
        AssociatedCheckBox[i] = CheckBox(names[i], captions[i], &v.Associated[i], OptionControl::Associated);
        assocRow->addWidget(AssociatedCheckBox[i]);
    }
    layout->addWidget(assoc);

    auto* grid = new QGridLayout;
    OpenFileCheckBox = CheckBox("OpenFileCheckBox", "生成未定义样式", &v.OpenCheckStyle, OptionControl::OpenCheckStyle);
    OpenCheckAnnexCheckBox =
        CheckBox("OpenCheckAnnexCheckBox", "载入内嵌附件", &v.OpenCheckAnnex, OptionControl::OpenCheckAnnex);
    SaveFileCheckBox = CheckBox("SaveFileCheckBox", "删除未使用样式", &v.SaveCheckStyle, OptionControl::SaveCheckStyle);
    SaveCheckAnnexCheckBox =
        CheckBox("SaveCheckAnnexCheckBox", "删除内嵌附件", &v.SaveCheckAnnex, OptionControl::SaveCheckAnnex);
    grid->addWidget(Label("打开文件时：", page), 0, 0);
    grid->addWidget(OpenFileCheckBox, 0, 1);
    grid->addWidget(OpenCheckAnnexCheckBox, 0, 2);
    grid->addWidget(Label("保存文件时：", page), 1, 0);
    grid->addWidget(SaveFileCheckBox, 1, 1);
    grid->addWidget(SaveCheckAnnexCheckBox, 1, 2);
    layout->addLayout(grid);

    OldDialogBoxCheckBox =
        CheckBox("OldDialogBoxCheckBox", "使用 XP文件对话框", &v.OldOpenDialogBox, OptionControl::OldOpenDialogBox);
    KeepScriptCheckBox =
        CheckBox("KeepScriptCheckBox", "另存SRT时保留特效风格", &v.EquivalentStyle, OptionControl::EquivalentStyle);
    LrcBlankLineCheckBox =
        CheckBox("LrcBlankLineCheckBox", "LRC字幕生成空白行", &v.LrcBlankLine, OptionControl::LrcBlankLine);
    LrcMultiTagsCheckBox =
        CheckBox("LrcMultiTagsCheckBox", "LRC字幕歌词多标签合并", &v.LrcMultiTags, OptionControl::LrcMultiTags);
    auto* boxes = new QGridLayout;
    boxes->addWidget(OldDialogBoxCheckBox, 0, 0);
    boxes->addWidget(KeepScriptCheckBox, 0, 1);
    boxes->addWidget(LrcBlankLineCheckBox, 1, 0);
    boxes->addWidget(LrcMultiTagsCheckBox, 1, 1);
    layout->addLayout(boxes);

    auto* form = new QGridLayout;
    AutoCheckUpdateCheckBox = CheckBox("AutoCheckUpdateCheckBox", "启动检测更新　　　检测周期(天):", &v.AutoChkUpdate,
                                       OptionControl::AutoChkUpdate);
    AutoCheckUpdateAdvTrackBarDropDown =
        SpinBox("AutoCheckUpdateAdvTrackBarDropDown", opt::CheckUpdateDays.Min, opt::CheckUpdateDays.Max, 1, &v.CheckUpdateDays);
    form->addWidget(AutoCheckUpdateCheckBox, 0, 0);
    form->addWidget(AutoCheckUpdateAdvTrackBarDropDown, 0, 1);
    DefaultEncodeCheckBox = CheckBox("DefaultEncodeCheckBox", "新建及另存为默认编码:", &v.EnableDefaultEncode,
                                     OptionControl::EnableDefaultEncode);
    DefaultEncodeComboBox = new QComboBox(page);
    DefaultEncodeComboBox->setObjectName(QStringLiteral("DefaultEncodeComboBox"));
    DefaultEncodeComboBox->addItems(DefaultEncodeItems());
    form->addWidget(DefaultEncodeCheckBox, 1, 0);
    form->addWidget(DefaultEncodeComboBox, 1, 1);
    FileTypeComboBox = new QComboBox(page);
    FileTypeComboBox->setObjectName(QStringLiteral("FileTypeComboBox"));
    FileTypeComboBox->addItems(FileTypeItems());
    form->addWidget(Label("新建字幕文件默认格式: ", page), 2, 0);
    form->addWidget(FileTypeComboBox, 2, 1);
    OpenCountAdvTrackBarDropDown = SpinBox("OpenCountAdvTrackBarDropDown", opt::ReOpenListCount.Min, opt::ReOpenListCount.Max, 1, &v.ReOpenIniCount);
    form->addWidget(Label("重打开菜单文件限制数: ", page), 3, 0);
    form->addWidget(OpenCountAdvTrackBarDropDown, 3, 1);
    CheckCountAdvTrackBarDropDown = SpinBox("CheckCountAdvTrackBarDropDown", opt::CheckCount.Min, opt::CheckCount.Max, 10, &v.CheckCount);
    form->addWidget(Label("自动识别编码样本行数:", page), 4, 0);
    form->addWidget(CheckCountAdvTrackBarDropDown, 4, 1);
    form->setColumnStretch(2, 1);
    layout->addLayout(form);
    layout->addStretch();

    shows_.append([this, &v] {
        DefaultEncodeComboBox->setCurrentIndex(v.DefaultEncodeIndex);
        FileTypeComboBox->setCurrentIndex(v.DefaultType);
    });
    connect(DefaultEncodeComboBox, &QComboBox::currentIndexChanged, this, [this, &v](int I) {
        if (showing_)
            return;
        v.DefaultEncodeIndex = I;
        Changed(OptionControl::DefaultEncodeIndex);
    });
    connect(FileTypeComboBox, &QComboBox::currentIndexChanged, this, [this, &v](int I) {
        if (showing_)
            return;
        v.DefaultType = I;
        Changed(OptionControl::DefaultType);
    });
    return page;
}

QWidget* TOptionsForm::BuildWindowPage()
{
    OptionValues& v = model_->Values;
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("WindowTabSheet"));
    auto* layout = new QVBoxLayout(page);

    auto* menuGroup = new QGroupBox(S(" 菜单风格 "), page);
    auto* menuRow = new QHBoxLayout(menuGroup);
    MenuComboBox = new QComboBox(menuGroup);
    MenuComboBox->setObjectName(QStringLiteral("MenuComboBox"));
    MenuComboBox->addItems(MenuStyleNames());
    menuRow->addWidget(MenuComboBox, 1);
    auto* toolGroup = new QGroupBox(S(" 工具栏风格 "), page);
    auto* toolRow = new QHBoxLayout(toolGroup);
    ToolbarComboBox = new QComboBox(toolGroup);
    ToolbarComboBox->setObjectName(QStringLiteral("ToolbarComboBox"));
    ToolbarComboBox->addItems(ToolBarStyleNames());
    ToolBarCheckBox = CheckBox("ToolBarCheckBox", " 与菜单风格相同", &v.ToolbarAsMenuStyle,
                               OptionControl::ToolbarAsMenuStyle);
    toolRow->addWidget(ToolbarComboBox, 1);
    toolRow->addWidget(ToolBarCheckBox);
    auto* styleRow = new QHBoxLayout;
    styleRow->addWidget(menuGroup, 1);
    styleRow->addWidget(toolGroup, 2);
    layout->addLayout(styleRow);

    auto pelGroup = [this, page](const char* Name, const char* Caption, QButtonGroup*& Group, int* Value,
                                 OptionControl Control) {
        auto* box = new QGroupBox(S(Caption), page);
        box->setObjectName(QLatin1String(Name));
        auto* row = new QHBoxLayout(box);
        Group = new QButtonGroup(box);
        for (int i = 0; i < PelButtonTexts().size(); ++i) {
            auto* b = new QRadioButton(PelButtonTexts().at(i), box);
            Group->addButton(b, i);
            row->addWidget(b);
        }
        QButtonGroup* group = Group;
        shows_.append([group, Value] {
            if (QAbstractButton* b = group->button(*Value))
                b->setChecked(true);
        });
        connect(group, &QButtonGroup::idClicked, this, [this, Value, Control](int Id) {
            *Value = Id;
            Changed(Control);
        });
        return box;
    };
    MainRadioGroup = pelGroup("MainRadioGroup", " 主窗口不透明度 ", mainPelGroup_, &v.MainPelButton, OptionControl::MainPel);
    SubRadioGroup = pelGroup("SubRadioGroup", " 对话窗不透明度 ", subPelGroup_, &v.SubPelButton, OptionControl::SubPel);
    layout->addWidget(MainRadioGroup);
    layout->addWidget(SubRadioGroup);

    auto* windowGroup = new QGroupBox(S(" 窗口风格 "), page);
    auto* windowRow = new QHBoxLayout(windowGroup);
    WindowStyleComboBox = new QComboBox(windowGroup);
    WindowStyleComboBox->setObjectName(QStringLiteral("WindowStyleComboBox"));
    WindowStyleComboBox->addItems(WindowStyleNames());
    SyncMenuCheckBox = CheckBox("SyncMenuCheckBox", " 设定为全局风格", &v.SyncMenuStyle, OptionControl::SyncMenuStyle);
    windowRow->addWidget(WindowStyleComboBox, 1);
    windowRow->addWidget(SyncMenuCheckBox);
    layout->addWidget(windowGroup);
    layout->addStretch();

    shows_.append([this, &v] {
        MenuComboBox->setCurrentIndex(v.MenuStyleIndex);
        ToolbarComboBox->setCurrentIndex(v.ToolBarStyleIndex);
        WindowStyleComboBox->setCurrentText(v.WindowStyle);
    });
    connect(MenuComboBox, &QComboBox::activated, this, [this, &v](int I) {
        v.MenuStyleIndex = I;
        Changed(OptionControl::MenuStyle);
    });
    connect(ToolbarComboBox, &QComboBox::activated, this, [this, &v](int I) {
        v.ToolBarStyleIndex = I;
        Changed(OptionControl::ToolBarStyle);
    });
    connect(WindowStyleComboBox, &QComboBox::activated, this, [this, &v](int I) {
        v.WindowStyle = WindowStyleComboBox->itemText(I);
        Changed(OptionControl::WindowStyle);
    });
    return page;
}

QWidget* TOptionsForm::BuildFontPage()
{
    OptionValues& v = model_->Values;
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("FontTabSheet"));
    auto* layout = new QVBoxLayout(page);

    auto fontPanel = [this, page](const char* Name, const char* Caption, const char* Hint, FontSetting* Font,
                                  int* Back, OptionControl Control) {
        auto* panel = new QPushButton(S(Caption), page);
        panel->setObjectName(QLatin1String(Name));
        panel->setToolTip(S(Hint));
        panel->setMinimumSize(220, 60);
        const QFont base = panel->font();
        shows_.append([panel, Font, Back, base] {
            panel->setFont(SettingFont(*Font, base));
            PaintPanel(panel, *Back, Font->Color);
        });
        connect(panel, &QPushButton::clicked, this, [this, Font, Control] { PickFont(*Font, Control); });
        return panel;
    };

    auto* viewGroup = new QGroupBox(S(" 字幕浏览窗 "), page);
    auto* viewGrid = new QGridLayout(viewGroup);
    ViewFontPanel = fontPanel("ViewFontPanel", "字幕浏览窗字体", "浏览窗字体", &v.ViewFont, &v.ViewBackColor,
                              OptionControl::ViewFont);
    FontColorPanel = ColorPanel("FontColorPanel", "浏览窗字体颜色", &v.ViewFont.Color, OptionControl::ViewFontColor);
    ViewBackColorPanel =
        ColorPanel("ViewBackColorPanel", "浏览窗背景色", &v.ViewBackColor, OptionControl::ViewBackColor);
    LineColorPanel = ColorPanel("LineColorPanel", "浏览窗表格线颜色", &v.TabLineColor, OptionControl::TabLineColor);
    ViewScriptColorPanel =
        ColorPanel("ViewScriptColorPanel", "浏览窗风格覆盖代码色", &v.ViewScriptColor, OptionControl::ViewScriptColor);
    LineSpaceComboBox = new QComboBox(viewGroup);
    LineSpaceComboBox->setObjectName(QStringLiteral("LineSpaceComboBox"));
    for (int i = 0; i <= 9; ++i)
        LineSpaceComboBox->addItem(QString::number(i));
    viewGrid->addWidget(ViewFontPanel, 0, 0, 3, 1);
    viewGrid->addWidget(Label("字体色", viewGroup), 0, 1);
    viewGrid->addWidget(FontColorPanel, 0, 2);
    viewGrid->addWidget(Label("背景色", viewGroup), 0, 3);
    viewGrid->addWidget(ViewBackColorPanel, 0, 4);
    viewGrid->addWidget(Label("表格线色", viewGroup), 1, 1);
    viewGrid->addWidget(LineColorPanel, 1, 2);
    viewGrid->addWidget(Label("代码色", viewGroup), 1, 3);
    viewGrid->addWidget(ViewScriptColorPanel, 1, 4);
    viewGrid->addWidget(Label("行距", viewGroup), 2, 1);
    viewGrid->addWidget(LineSpaceComboBox, 2, 2);
    layout->addWidget(viewGroup);

    auto* editGroup = new QGroupBox(S(" 字幕编辑窗 "), page);
    auto* editGrid = new QGridLayout(editGroup);
    EditFontPanel = fontPanel("EditFontPanel", "字幕编辑窗字体", "编辑窗字体", &v.EditFont, &v.EditBackColor,
                              OptionControl::EditFont);
    EditFontColorPanel =
        ColorPanel("EditFontColorPanel", "编辑窗字体颜色", &v.EditFont.Color, OptionControl::EditFontColor);
    EditBackColorPanel =
        ColorPanel("EditBackColorPanel", "编辑窗背景色", &v.EditBackColor, OptionControl::EditBackColor);
    EditScriptColorPanel =
        ColorPanel("EditScriptColorPanel", "编辑窗风格覆盖代码色", &v.EditScriptColor, OptionControl::EditScriptColor);
    editGrid->addWidget(EditFontPanel, 0, 0, 2, 1);
    editGrid->addWidget(Label("字体色", editGroup), 0, 1);
    editGrid->addWidget(EditFontColorPanel, 0, 2);
    editGrid->addWidget(Label("背景色", editGroup), 0, 3);
    editGrid->addWidget(EditBackColorPanel, 0, 4);
    editGrid->addWidget(Label("代码色", editGroup), 1, 1);
    editGrid->addWidget(EditScriptColorPanel, 1, 2);
    layout->addWidget(editGroup);
    layout->addStretch();

    shows_.append([this, &v] { LineSpaceComboBox->setCurrentIndex(v.LineSpacing); });
    connect(LineSpaceComboBox, &QComboBox::currentIndexChanged, this, [this, &v](int I) {
        if (showing_)
            return;
        v.LineSpacing = I;
        Changed(OptionControl::LineSpacing);
    });
    return page;
}

QWidget* TOptionsForm::BuildMoviePage()
{
    OptionValues& v = model_->Values;
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("MovieTabSheet"));
    auto* layout = new QVBoxLayout(page);

    auto* playerGroup = new QGroupBox(S(" 媒体播放器 "), page);
    auto* playerRows = new QVBoxLayout(playerGroup);
    VersionLabel = Label("mpv 版本号：", playerGroup);
    VersionLabel->setObjectName(QStringLiteral("VersionLabel"));
    ExtVersionLabel = Label("扩展版本号：", playerGroup);
    ExtVersionLabel->setObjectName(QStringLiteral("ExtVersionLabel"));
    playerRows->addWidget(VersionLabel);
    playerRows->addWidget(ExtVersionLabel);
    layout->addWidget(playerGroup);

    auto* previewGroup = new QGroupBox(S(" 效果预览视频 "), page);
    auto* grid = new QGridLayout(previewGroup);
    grid->addWidget(Label("当前效果预览视频为(您也可以另外指定一个视频)：", previewGroup), 0, 0, 1, 4);
    PreviewEdit = new QLineEdit(previewGroup);
    PreviewEdit->setObjectName(QStringLiteral("PreviewEdit"));
    PreviewEdit->setReadOnly(true);
    PreviewButton = new QPushButton(QStringLiteral("..."), previewGroup);
    PreviewButton->setObjectName(QStringLiteral("PreviewButton"));
    PreviewButton->setToolTip(S("指定预览视频"));
    PreviewButton->setFixedWidth(32);
    grid->addWidget(PreviewEdit, 1, 0, 1, 3);
    grid->addWidget(PreviewButton, 1, 3);
    ReSetButton = new QPushButton(S("重置预览影片为空白预览视频"), previewGroup);
    ReSetButton->setObjectName(QStringLiteral("ReSetButton"));
    grid->addWidget(ReSetButton, 2, 0, 1, 4);

    PreviewLengthComboBox = new QComboBox(previewGroup);
    PreviewLengthComboBox->setObjectName(QStringLiteral("PreviewLengthComboBox"));
    PreviewLengthComboBox->addItems(PreviewLengthItems());
    PreviewPixelComboBox = new QComboBox(previewGroup);
    PreviewPixelComboBox->setObjectName(QStringLiteral("PreviewPixelComboBox"));
    PreviewPixelComboBox->setEditable(true);
    PreviewPixelComboBox->addItems(PreviewPixelItems());
    PreviewPixelComboBox->setInsertPolicy(QComboBox::NoInsert);
    PreviewPixelComboBox->lineEdit()->installEventFilter(this);
    PreviewColorPanel = ColorPanel("PreviewColorPanel", nullptr, &v.PreviewColor, OptionControl::PreviewColor);
    FpsComboBox = new QComboBox(previewGroup);
    FpsComboBox->setObjectName(QStringLiteral("FpsComboBox"));
    FpsComboBox->addItems(PreviewFpsItems());
    grid->addWidget(Label("空白预览视频长度为：", previewGroup), 3, 0);
    grid->addWidget(PreviewLengthComboBox, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("m"), previewGroup), 3, 2);
    grid->addWidget(Label("空白预览视频分辨率：", previewGroup), 4, 0);
    grid->addWidget(PreviewPixelComboBox, 4, 1);
    grid->addWidget(Label("空白预览视频颜色为：", previewGroup), 5, 0);
    grid->addWidget(PreviewColorPanel, 5, 1);
    grid->addWidget(FpsComboBox, 6, 1);
    grid->addWidget(new QLabel(QStringLiteral("fps"), previewGroup), 6, 2);
    ReGetButton = new QPushButton(S("生成空白预览视频"), previewGroup);
    ReGetButton->setObjectName(QStringLiteral("ReGetButton"));
    ReSetDefButton = new QPushButton(S("重置空白预览视频"), previewGroup);
    ReSetDefButton->setObjectName(QStringLiteral("ReSetDefButton"));
    auto* makeRow = new QHBoxLayout;
    makeRow->addWidget(ReGetButton);
    makeRow->addWidget(ReSetDefButton);
    grid->addLayout(makeRow, 7, 0, 1, 4);
    layout->addWidget(previewGroup);
    layout->addStretch();

    shows_.append([this, &v] {
        PreviewEdit->setText(model_->PreviewEditText());
        PreviewLengthComboBox->setCurrentIndex(v.PreviewLengthIndex);
        PreviewPixelComboBox->setCurrentText(v.PreviewPixel);
        FpsComboBox->setCurrentText(v.PreviewFps);
    });
    connect(PreviewLengthComboBox, &QComboBox::currentIndexChanged, this, [this, &v](int I) {
        if (!showing_)
            v.PreviewLengthIndex = I;
    });
    connect(PreviewPixelComboBox, &QComboBox::currentTextChanged, this, [this, &v](const QString& T) {
        if (!showing_)
            v.PreviewPixel = T;
    });
    connect(FpsComboBox, &QComboBox::currentTextChanged, this, [this, &v](const QString& T) {
        if (!showing_)
            v.PreviewFps = T;
    });
    connect(PreviewButton, &QPushButton::clicked, this, [this] {
        model_->PickPreview();
        ShowValues();
    });
    connect(ReSetButton, &QPushButton::clicked, this, [this] {
        model_->ResetPreview(this);
        ShowValues();
    });
    auto make = [this](bool Defaults) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (Defaults)
            model_->ResetAndMakePreview();
        else
            model_->MakePreview();
        QApplication::restoreOverrideCursor();
        ShowValues();
    };
    connect(ReGetButton, &QPushButton::clicked, this, [make] { make(false); });
    connect(ReSetDefButton, &QPushButton::clicked, this, [make] { make(true); });
    return page;
}

QWidget* TOptionsForm::BuildTimePage()
{
    OptionValues& v = model_->Values;
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("TimeCtrlTabSheet"));
    auto* layout = new QVBoxLayout(page);

    auto row = [](QWidget* Parent, const char* Caption, QSpinBox* Box, const char* Unit) {
        auto* r = new QHBoxLayout;
        r->addWidget(Label(Caption, Parent));
        r->addWidget(Box);
        r->addWidget(Label(Unit, Parent));
        r->addStretch();
        return r;
    };
    // The explanations beside two of the groups, on the page's background.
    auto note = [](QWidget* Parent, const char* Text) {
        auto* box = new QTextEdit(Parent);
        box->setReadOnly(true);
        box->setFrameStyle(QFrame::NoFrame);
        box->viewport()->setAutoFillBackground(false);
        box->setPlainText(InterfaceText(S(Text)));
        box->setFixedSize(170, 72);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        return box;
    };

    TimeStepAdvTrackBarDropDown = SpinBox("TimeStepAdvTrackBarDropDown", opt::TimeStep.Min, opt::TimeStep.Max, 50, &v.TimeStep);
    layout->addLayout(row(page, "显示/消隐时间窗每步增加/减少的时间", TimeStepAdvTrackBarDropDown, "毫秒"));

    auto* gotoGroup = new QGroupBox(S(" 跳转命令提前量 "), page);
    auto* gotoRow = new QHBoxLayout(gotoGroup);
    GotoBeforeAdvTrackBarDropDown = SpinBox("GotoBeforeAdvTrackBarDropDown", opt::GoToBeforeDelay.Min, opt::GoToBeforeDelay.Max, 100, &v.GoToBeforeDelay);
    gotoRow->addWidget(note(gotoGroup, "　　如果您希望跳转到\n比所选择字幕行的时间\n提前一点播放，请输入\n提前量："));
    gotoRow->addLayout(row(gotoGroup, "提前", GotoBeforeAdvTrackBarDropDown, "毫秒"));

    auto* delayGroup = new QGroupBox(S(" 人体反应时间 "), page);
    auto* delayRow = new QHBoxLayout(delayGroup);
    SetShowDelayAdvTrackBarDropDown = SpinBox("SetShowDelayAdvTrackBarDropDown", opt::ShowPressDelay.Min, opt::ShowPressDelay.Max, 50, &v.ShowPressDelay);
    SetHideDelayAdvTrackBarDropDown = SpinBox("SetHideDelayAdvTrackBarDropDown", opt::HidePressDelay.Min, opt::HidePressDelay.Max, 50, &v.HidePressDelay);
    auto* delays = new QVBoxLayout;
    delays->addLayout(row(delayGroup, "开始时间", SetShowDelayAdvTrackBarDropDown, "毫秒"));
    delays->addLayout(row(delayGroup, "结束时间", SetHideDelayAdvTrackBarDropDown, "毫秒"));
    delayRow->addWidget(
        note(delayGroup, "　　请输入在播放影片时您\n从听到对白开始或结束到按\n下空格键或鼠标右键的动作\n之间所需的反应时间："));
    delayRow->addLayout(delays);
    auto* upper = new QHBoxLayout;
    upper->addWidget(gotoGroup);
    upper->addWidget(delayGroup);
    layout->addLayout(upper);

    auto* openGroup = new QGroupBox(S(" 打开视频最长时间 "), page);
    auto* openRows = new QVBoxLayout(openGroup);
    SkipStepAdvTrackBarDropDown = SpinBox("SkipStepAdvTrackBarDropDown", opt::OpenVideoWait.Min, opt::OpenVideoWait.Max, 5, &v.OpenVideoWait);
    BackStepAdvTrackBarDropDown = SpinBox("BackStepAdvTrackBarDropDown", opt::OpenDVDWait.Min, opt::OpenDVDWait.Max, 5, &v.OpenDVDWait);
    openRows->addLayout(row(openGroup, "视频文件", SkipStepAdvTrackBarDropDown, "秒"));
    openRows->addLayout(row(openGroup, "DVD/BD", BackStepAdvTrackBarDropDown, "秒"));
    auto* stepGroup = new QGroupBox(S(" 快进/快退步长 "), page);
    auto* stepRows = new QVBoxLayout(stepGroup);
    goSkipAdvTrackBarDropDown = SpinBox("goSkipAdvTrackBarDropDown", opt::SkipStep.Min, opt::SkipStep.Max, 500, &v.SkipStep);
    goBackAdvTrackBarDropDown = SpinBox("goBackAdvTrackBarDropDown", opt::BackStep.Min, opt::BackStep.Max, 500, &v.BackStep);
    stepRows->addLayout(row(stepGroup, "快进每步", goSkipAdvTrackBarDropDown, "毫秒"));
    stepRows->addLayout(row(stepGroup, "快退每步", goBackAdvTrackBarDropDown, "毫秒"));
    auto* lower = new QHBoxLayout;
    lower->addWidget(openGroup);
    lower->addWidget(stepGroup);
    layout->addLayout(lower);
    layout->addStretch();
    return page;
}

QWidget* TOptionsForm::BuildHotKeyPage(HotKeyPage& Page, ActionList List)
{
    static const char* const prefixes[] = {"General", "Editor", "Movie"};
    const QString prefix = QLatin1String(prefixes[int(List)]);
    auto* page = new QWidget(this);
    page->setObjectName(prefix == QLatin1String("General") ? QStringLiteral("GeneralHotKeyTabSheet")
                        : prefix == QLatin1String("Editor") ? QStringLiteral("TextHotKeyTabSheet")
                                                            : QStringLiteral("MovieHotKeyTabSheet"));
    Page.List = List;
    Page.Grid = new QTableWidget(0, 3, page);
    Page.Grid->setObjectName(prefix + QStringLiteral("HotKeyStringGrid"));
    Page.Grid->setHorizontalHeaderLabels(ShortCutPageHeaders());
    Page.Grid->verticalHeader()->hide();
    Page.Grid->verticalHeader()->setDefaultSectionSize(18);
    Page.Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Page.Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Page.Grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    Page.Grid->setShowGrid(true);
    Page.Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    Page.Grid->setMinimumSize(440, 320);
    Page.CtrlComboBox = new QComboBox(Page.Grid->viewport());
    Page.CtrlComboBox->setObjectName(prefix + QStringLiteral("HotCtrlComboBox"));
    Page.CtrlComboBox->addItems(ShortCutModifierItems());
    Page.CtrlComboBox->hide();
    Page.KeyComboBox = new QComboBox(Page.Grid->viewport());
    Page.KeyComboBox->setObjectName(prefix + QStringLiteral("HotKeyComboBox"));
    Page.KeyComboBox->addItems(ShortCutKeyItems());
    Page.KeyComboBox->setMaxVisibleItems(20);
    Page.KeyComboBox->hide();
    Page.Explanation = new QTextEdit(page);
    Page.Explanation->setObjectName(prefix + QStringLiteral("RichEdit"));
    Page.Explanation->setReadOnly(true);
    Page.Explanation->setFixedHeight(54);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Page.Grid, 1);
    layout->addWidget(Page.Explanation);

    HotKeyPage* p = &Page;
    Page.Grid->viewport()->installEventFilter(this);
    connect(Page.Grid, &QTableWidget::currentCellChanged, this, [this, p] {
        PlaceDropDowns(*p);
        ExplainRow(*p);
    });
    connect(Page.Grid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, p] { PlaceDropDowns(*p); });
    connect(Page.Grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this, p] { PlaceDropDowns(*p); });
    connect(Page.CtrlComboBox, &QComboBox::activated, this, [this, p] { DropDownPicked(*p, 1); });
    connect(Page.KeyComboBox, &QComboBox::activated, this, [this, p] { DropDownPicked(*p, 2); });
    return page;
}

// ---- values and states ------------------------------------------------------------

void TOptionsForm::ShowValues()
{
    showing_ = true;
    for (const auto& show : shows_)
        show();
    showing_ = false;
    ShowState();
}

void TOptionsForm::ShowState()
{
    const OptionsModel& m = *model_;
    ApplyButton->setEnabled(m.ApplyEnabled());
    MenuComboBox->setEnabled(m.MenuListEnabled());
    ToolbarComboBox->setEnabled(m.ToolBarListEnabled());
    AutoCheckUpdateAdvTrackBarDropDown->setEnabled(m.UpdateDaysEnabled());
    DefaultEncodeComboBox->setEnabled(m.EncodeListEnabled());
    ReSetButton->setEnabled(m.ResetPreviewEnabled());
    const QIcon shield = m.ShieldShown() ? style()->standardIcon(QStyle::SP_VistaShield) : QIcon();
    OkButton->setIcon(shield);
    ApplyButton->setIcon(shield);
}

void TOptionsForm::Changed(OptionControl Control)
{
    model_->Changed(Control);
    ShowValues();
}

void TOptionsForm::PickFont(FontSetting& Font, OptionControl Control)
{
    if (ChooseFontSetting(this, Font))
        Changed(Control);
}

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
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (model_->ApplyEnabled())
        ApplyClick();
    QApplication::restoreOverrideCursor();
    accept();
}

void TOptionsForm::InitClick()
{
    if (model_->ResetAll(this))
        reject();
}

// ---- shortcut pages ---------------------------------------------------------------

void TOptionsForm::FillGrid(HotKeyPage& Page)
{
    const ShortCutPage& sc = model_->Page(Page.List);
    QTableWidget* grid = Page.Grid;
    const QSignalBlocker block(grid);
    grid->setRowCount(sc.Rows().size());
    for (int r = 0; r < sc.Rows().size(); ++r) {
        if (!grid->item(r, 0))
            for (int c = 0; c < 3; ++c)
                grid->setItem(r, c, new QTableWidgetItem);
        grid->item(r, 0)->setText(sc.Rows().at(r).Description);
        ShowGridRow(Page, r);
    }
    FitColumns(Page);
    if (grid->currentRow() < 0 && grid->rowCount() > 0)
        grid->setCurrentCell(0, 0);
    ExplainRow(Page);
}

void TOptionsForm::FitColumns(HotKeyPage& Page)
{
    // The modifiers 9 and the key 4 full-width stops wide; the description
    // takes the rest less one blank.
    QTableWidget* grid = Page.Grid;
    const QFontMetrics fm(grid->font());
    const int dot = fm.horizontalAdvance(QChar(0xFF0E));
    grid->setColumnWidth(1, dot * 9);
    grid->setColumnWidth(2, dot * 4);
    grid->setColumnWidth(0, qMax(dot * 4, grid->viewport()->width() - dot * 13 - fm.horizontalAdvance(u' ')));
}

void TOptionsForm::ShowGridRow(HotKeyPage& Page, int Row)
{
    const TShortCutText& t = model_->Page(Page.List).Rows().at(Row).ShortCut;
    Page.Grid->item(Row, 1)->setText(t.CtrlKey);
    Page.Grid->item(Row, 2)->setText(t.Key);
}

void TOptionsForm::PlaceDropDowns(HotKeyPage& Page)
{
    Page.CtrlComboBox->hide();
    Page.KeyComboBox->hide();
    const int row = Page.Grid->currentRow();
    const int col = Page.Grid->currentColumn();
    if (row < 0 || col < 1)
        return;
    QComboBox* box = col == 1 ? Page.CtrlComboBox : Page.KeyComboBox;
    const QRect cell = Page.Grid->visualRect(Page.Grid->model()->index(row, col));
    const QSignalBlocker block(box);
    box->setCurrentIndex(qMax(0, box->findText(Page.Grid->item(row, col)->text())));
    box->setGeometry(cell.adjusted(0, 0, 1, 0));
    box->show();
    box->raise();
}

void TOptionsForm::ExplainRow(HotKeyPage& Page)
{
    const int row = Page.Grid->currentRow();
    const ShortCutPage& sc = model_->Page(Page.List);
    if (row < 0 || row >= sc.Rows().size())
        return;
    const Action* a = ed_.Actions.Find(sc.Rows().at(row).Name);
    Page.Explanation->setPlainText(QStringLiteral("    ") + GetExplainText(ed_, a ? a->Hint : QString()));
}

void TOptionsForm::DropDownPicked(HotKeyPage& Page, int Column)
{
    const int row = Page.Grid->currentRow();
    if (row < 0)
        return;
    QComboBox* box = Column == 1 ? Page.CtrlComboBox : Page.KeyComboBox;
    const bool accepted = model_->EditShortCut(Page.List, row, Column, box->currentText(), this);
    ShowGridRow(Page, row);
    PlaceDropDowns(Page);
    if (!accepted)
        box->setFocus();
    ShowState();
}

// ---- the resolution box -----------------------------------------------------------

bool TOptionsForm::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::Resize) {
        for (HotKeyPage& p : HotKeyPages) {
            if (p.Grid && Watched == p.Grid->viewport()) {
                FitColumns(p);
                PlaceDropDowns(p);
            }
        }
    }
    if (PreviewPixelComboBox && Watched == PreviewPixelComboBox->lineEdit()) {
        if (Event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(Event);
            const QString text = key->text();
            if (key->key() == Qt::Key_Backspace)
                return false;
            if (text.size() == 1 && text.at(0).isPrint() &&
                !PreviewPixelKeyAccepted(PreviewPixelComboBox->currentText(), text.at(0)))
                return true; // dropped
        } else if (Event->type() == QEvent::FocusOut) {
            QTimer::singleShot(0, this, &TOptionsForm::CheckPreviewPixel);
        }
    }
    return DialogForm::eventFilter(Watched, Event);
}

void TOptionsForm::CheckPreviewPixel()
{
    if (pixelChecking_ || !isVisible() || PreviewPixelValid(PreviewPixelComboBox->currentText()))
        return;
    pixelChecking_ = true;
    PreviewPixelComboBox->setFocus();
    QApplication::beep();
    MsgBox(nullptr, QString(), MB_OK, S("分辨率不能低于 320x240"), IDOK);
    pixelChecking_ = false;
}

#include "moc_OptionsForm.cpp"
