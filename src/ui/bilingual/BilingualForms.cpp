/*
 * Builds two modal dialogs from code and exchanges plain values with their callers. For a
 * calibration prompt, ManMage copies the caller's fields into a fresh form, runs it, and copies
 * the answers back, so the form's fields must be filled before it is shown. The automatic merge
 * works the other way round: its form starts from built-in defaults, and the controls are turned
 * into an options struct only after OK. In both forms Res carries the outcome, 1 for an answer and
 * 2 for leaving, and the button handlers set it before they end the dialog.
 */
#include "ui/bilingual/BilingualForms.h"
#include "ui/bilingual/ManualBilingualForm.h"

#include "core/TextItems.h"
#include "ui/common/ClientAreaDrag.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// Hands the widget back with its own type, so a control can be created, named and stored in one
// expression.
template <typename W>
W* Named(W* Widget, const char* Name)
{
    Widget->setObjectName(QString::fromLatin1(Name));
    return Widget;
}

} // namespace

TManMageForm::TManMageForm(QWidget* Parent) : DialogForm(Parent)
{
    setWindowTitle(QStringLiteral("校准双语字幕"));
    auto* layout = new QVBoxLayout(this);
    Label1 = Named(new QLabel(QStringLiteral("您要将下列字幕与哪一行合并?"), this), "Label1");
    layout->addWidget(Label1);
    TexTEdit = Named(new QLineEdit(this), "TexTEdit");
    // The subtitle line is for reading only. Without a focus policy it also stays out of the Tab
    // order, which leaves the keyboard to the choices below.
    TexTEdit->setEnabled(false);
    TexTEdit->setFocusPolicy(Qt::NoFocus);
    TexTEdit->setMinimumWidth(420);
    layout->addWidget(TexTEdit);
    auto* basis = new QHBoxLayout;
    CnRadioButton = Named(new QRadioButton(QStringLiteral("时间轴以中文为准"), this), "CnRadioButton");
    EnRadioButton = Named(new QRadioButton(QStringLiteral(" 时间轴以外文为准"), this), "EnRadioButton");
    // Only a starting state: showEvent checks the button that matches CnTime.
    CnRadioButton->setChecked(true);
    basis->addWidget(CnRadioButton);
    basis->addWidget(EnRadioButton);
    basis->addStretch();
    layout->addLayout(basis);
    auto* buttons = new QHBoxLayout;
    LastButton = Named(new QPushButton(QStringLiteral("与上一句合并"), this), "LastButton");
    NextButton = Named(new QPushButton(QStringLiteral("与下一句合并"), this), "NextButton");
    SkipButton = Named(new QPushButton(QStringLiteral("跳过"), this), "SkipButton");
    AutoSelButton = Named(new QPushButton(QStringLiteral("自动选择"), this), "AutoSelButton");
    ExiTButton = Named(new QPushButton(QStringLiteral("退出(&X)"), this), "ExiTButton");
    for (QPushButton* b : {LastButton, NextButton, SkipButton, AutoSelButton, ExiTButton}) {
        b->setAutoDefault(true);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    // The window follows the layout's size hint and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    new ClientAreaDrag(this);

    // Choosing a time basis would leave the focus on the radio button. SetSel returns it to the
    // suggested button, so Enter still answers the prompt. The clicked signal is not sent by
    // setChecked, so showEvent does not trigger these handlers.
    connect(CnRadioButton, &QRadioButton::clicked, this, [this] { SetSel(); });
    connect(EnRadioButton, &QRadioButton::clicked, this, [this] { SetSel(); });
    connect(LastButton, &QPushButton::clicked, this, [this] { Choose(1); });
    connect(NextButton, &QPushButton::clicked, this, [this] { Choose(2); });
    connect(SkipButton, &QPushButton::clicked, this, [this] { Choose(0); });
    // Unlike Choose, this leaves Sel as the caller set it: the answer is the AutoSel flag together
    // with Res 1.
    connect(AutoSelButton, &QPushButton::clicked, this, [this] {
        AutoSel = true;
        Res = 1;
        accept();
    });
    connect(ExiTButton, &QPushButton::clicked, this, [this] {
        Res = 2;
        reject();
    });
}

// The caller fills Sel and CnTime after construction, so the controls can take them over only when
// the window is about to appear.
void TManMageForm::showEvent(QShowEvent* Event)
{
    DialogForm::showEvent(Event);
    (CnTime ? CnRadioButton : EnRadioButton)->setChecked(true);
    SetSel();
}

void TManMageForm::SetSel()
{
    // Values other than 1 and 2 fall through to the skip button, so 0, no partner, suggests
    // skipping.
    QPushButton* suggested = Sel == 1 ? LastButton : Sel == 2 ? NextButton : SkipButton;
    suggested->setDefault(true);
    suggested->setFocus();
}

// Stores the answer before accept, because ManMage reads Res and Sel as soon as exec returns.
// Choice uses the codes of Sel, so skipping also counts as an answer: Res 1 with Sel 0.
void TManMageForm::Choose(int Choice)
{
    Res = 1;
    Sel = Choice;
    accept();
}

TAutoBilingualForm::TAutoBilingualForm(QWidget* Parent) : DialogForm(Parent)
{
    setWindowTitle(QStringLiteral("自动合成双语字幕"));
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    setFont(font);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(4);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Each builder appends to the same layout, so the order of these calls is the order of the
    // groups from top to bottom.
    buildPlacementGroups(layout);
    buildStrategyGroup(layout);
    buildMatchGroup(layout);
    CheckDLCheckBox = Named(new QCheckBox(QStringLiteral(" 校准按上述策略自动合成后仍未匹配的字幕"), this), "CheckDLCheckBox");
    CheckDLCheckBox->setChecked(true);
    layout->addWidget(CheckDLCheckBox);
    buildButtons(layout);
    new ClientAreaDrag(this);
}

// The tight column of choices inside each group of the form.
QVBoxLayout* TAutoBilingualForm::choiceColumn(QGroupBox* Group)
{
    // Passing the group to the constructor installs the layout on it, so the group owns the
    // column.
    auto* column = new QVBoxLayout(Group);
    column->setSpacing(0);
    column->setContentsMargins(8, 2, 8, 4);
    return column;
}

void TAutoBilingualForm::buildPlacementGroups(QVBoxLayout* Layout)
{
    auto* layout = Layout;
    auto* type = Named(new QGroupBox(QStringLiteral(" 合成为"), this), "TypeGroupBox");
    auto* typeLayout = choiceColumn(type);
    // Radio buttons exclude one another among siblings of one parent. Making the group box the
    // parent, not the form, lets every group keep a choice of its own.
    OneLineRadioButton = Named(new QRadioButton(QStringLiteral("单条双语字幕(中外文字幕同在一条中分若干行)"), type),
                               "OneLineRadioButton");
    DoubleLineRadioButton = Named(
        new QRadioButton(QStringLiteral("双条双语字幕(中文外字幕为时间轴相同的两条)"), type), "DoubleLineRadioButton");
    OneLineRadioButton->setChecked(true);
    typeLayout->addWidget(OneLineRadioButton);
    typeLayout->addWidget(DoubleLineRadioButton);
    layout->addWidget(type);

    auto* place = Named(new QGroupBox(QStringLiteral(" 字幕相对位置 "), this), "GroupBox1");
    auto* placeLayout = choiceColumn(place);
    CnUpRadioButton = Named(new QRadioButton(QStringLiteral("中文字幕在上方显示"), place), "CnUpRadioButton");
    EnUpRadioButton = Named(new QRadioButton(QStringLiteral("外文字幕在上方显示"), place), "EnUpRadioButton");
    CnUpRadioButton->setChecked(true);
    placeLayout->addWidget(CnUpRadioButton);
    placeLayout->addWidget(EnUpRadioButton);
    layout->addWidget(place);
}

void TAutoBilingualForm::buildStrategyGroup(QVBoxLayout* Layout)
{
    auto* strategy = Named(new QGroupBox(QStringLiteral(" 合成策略 "), this), "GroupBox2");
    auto* strategyLayout = choiceColumn(strategy);
    auto* diffRow = new QHBoxLayout;
    diffRow->addWidget(Named(new QLabel(QStringLiteral("字幕显示时间相差"), strategy), "Label4"));
    // The tolerance starts at 500 milliseconds. The validator below also lets the field be
    // emptied, which Options has to cope with.
    DiffTimeEdit = Named(new QLineEdit(QStringLiteral("500"), strategy), "DiffTimeEdit");
    // Only digits can be typed.
    DiffTimeEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), DiffTimeEdit));
    DiffTimeEdit->setMaximumWidth(60);
    diffRow->addWidget(DiffTimeEdit);
    diffRow->addWidget(Named(new QLabel(QStringLiteral("毫秒内视为相对应的字幕"), strategy), "Label5"));
    diffRow->addStretch();
    strategyLayout->addLayout(diffRow);
    strategyLayout->addWidget(
        Named(new QLabel(QStringLiteral("合并成功的字幕行显示和消隐时间按以下方式处理："), strategy), "Label7"));
    SubTitle1RadioButton = Named(new QRadioButton(QStringLiteral("以正在编辑的字幕为准"), strategy), "SubTitle1RadioButton");
    SubTitle2RadioButton = Named(new QRadioButton(QStringLiteral("以后打开的字幕为准"), strategy), "SubTitle2RadioButton");
    BothRadioButton = Named(new QRadioButton(QStringLiteral("显示时间以较早者为准；消隐时间以较晚者为准"), strategy),
                            "BothRadioButton");
    AndRadioButton = Named(new QRadioButton(QStringLiteral("显示时间以较晚者为准；消隐时间以较早者为准"), strategy),
                           "AndRadioButton");
    // This default corresponds to Rule 0 in Options.
    SubTitle1RadioButton->setChecked(true);
    for (QRadioButton* b : {SubTitle1RadioButton, SubTitle2RadioButton, BothRadioButton, AndRadioButton})
        strategyLayout->addWidget(b);
    Layout->addWidget(strategy);
}

void TAutoBilingualForm::buildMatchGroup(QVBoxLayout* Layout)
{
    auto* match = Named(new QGroupBox(QStringLiteral(" 匹配方式 "), this), "GroupBox3");
    auto* matchLayout = choiceColumn(match);
    MoreRadioButton = Named(new QRadioButton(QStringLiteral("条数较多的字幕与条数较少字幕进行时间轴比对"), match),
                            "MoreRadioButton");
    LessRadioButton = Named(new QRadioButton(QStringLiteral("条数较少的字幕与条数较多字幕进行时间轴比对"), match),
                            "LessRadioButton");
    BeforeRadioButton = Named(new QRadioButton(QStringLiteral("后打开的字幕与正在编辑的字幕进行时间轴比对"), match),
                              "BeforeRadioButton");
    // This default corresponds to Match 0 in Options.
    MoreRadioButton->setChecked(true);
    for (QRadioButton* b : {MoreRadioButton, LessRadioButton, BeforeRadioButton})
        matchLayout->addWidget(b);
    Layout->addWidget(match);
}

void TAutoBilingualForm::buildButtons(QVBoxLayout* Layout)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    OKButton = Named(new QPushButton(QStringLiteral("确定(&O)"), this), "OKButton");
    CancelButton = Named(new QPushButton(QStringLiteral("取消(&C)"), this), "CancelButton");
    OKButton->setDefault(true);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    Layout->addLayout(buttons);
    // Res must be 1 before the dialog ends, since AutoBilingual tests it and not the result of
    // exec. Cancel needs no handler of its own because Res starts at 2.
    connect(OKButton, &QPushButton::clicked, this, [this] {
        Res = 1;
        accept();
    });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Reads the controls afresh on each call and stores nothing in the form.
AutoBilingualOptions TAutoBilingualForm::Options() const
{
    AutoBilingualOptions o;
    o.OneLine = OneLineRadioButton->isChecked();
    o.CnUp = CnUpRadioButton->isChecked();
    // Text that is no number gives 0.
    o.DiffTime = StrToIntRoundDef(DiffTimeEdit->text().trimmed(), 0);
    // The first checked button in the chain decides and the default button is the fallback. With
    // BothRadioButton checked, the first test fails, the second succeeds and Rule becomes 2; with
    // SubTitle1RadioButton checked all three tests fail and Rule is 0.
    o.Rule = SubTitle2RadioButton->isChecked() ? 1 : BothRadioButton->isChecked() ? 2 : AndRadioButton->isChecked() ? 3 : 0;
    o.Match = LessRadioButton->isChecked() ? 1 : BeforeRadioButton->isChecked() ? 2 : 0;
    o.CheckDL = CheckDLCheckBox->isChecked();
    return o;
}

void BilingualToolWindows::ManMage(CalibrationPrompt& Prompt)
{
    TManMageForm form(parent_);
    form.setWindowTitle(Prompt.Caption);
    form.TexTEdit->setText(Prompt.Text);
    form.Sel = Prompt.Sel;
    form.CnTime = Prompt.CnTime;
    form.AutoSel = Prompt.AutoSel;
    // Closing by the frame runs none of the button handlers, so this value is what the caller then
    // receives.
    form.Res = 2;
    form.exec();
    Prompt.Res = form.Res;
    Prompt.Sel = form.Sel;
    // Clicks on the basis buttons do not update form.CnTime, so the answer is taken from the
    // button itself. It is copied back even when the user exits.
    Prompt.CnTime = form.CnRadioButton->isChecked();
    Prompt.AutoSel = form.AutoSel;
    // repaint draws at once instead of queueing an update, so the parent is redrawn before the
    // calling command continues.
    if (parent_)
        parent_->repaint();
}

// Options is written only after OK; on cancel it keeps its contents. Its incoming values are not
// loaded into the form, which opens with the constructor's defaults.
bool BilingualToolWindows::AutoBilingual(AutoBilingualOptions& Options)
{
    TAutoBilingualForm form(parent_);
    form.exec();
    if (form.Res != 1)
        return false;
    Options = form.Options();
    return true;
}

bool BilingualToolWindows::ManualBilingualDialog(ManualBilingualSession& Session)
{
    return TManualBilingualForm::Execute(Session, parent_);
}

#include "moc_BilingualForms.cpp"
