/*
 * Builds two modal dialogs that gather choices for the timeline commands. The static Execute of
 * each makes the form on the stack, sets its controls from the caller's record, runs exec and
 * copies the answers out before the form is destroyed. The condition dialog writes back only when
 * Ret is 1, the merge dialog in either case.
 */
#include "ui/time/TimelineForms.h"

#include "core/MsgBox.h"
#include "core/TimeCode.h"
#include "editor/Editor.h"
#include "ui/common/DialogHost.h"
#include "ui/common/MaskedTimeEdit.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// A group of radio buttons in two columns, item 0 checked.
QButtonGroup* RadioGroup(QGroupBox* Box, const QStringList& Items)
{
    auto* group = new QButtonGroup(Box);
    auto* grid = new QGridLayout(Box);
    // The index is also the button id, which TMergeOverForm stores as the choice, so reordering
    // the items changes what a stored number means. Item 3 goes to row 1, column 1, and item 4 to
    // row 2, column 0.
    for (int i = 0; i < Items.size(); ++i) {
        auto* b = new QRadioButton(Items[i], Box);
        group->addButton(b, i);
        grid->addWidget(b, i / 2, i % 2);
    }
    // Needs at least one item: button(0) is null for an empty list.
    group->button(0)->setChecked(true);
    return group;
}

// The row has no parent yet; the caller's addLayout takes it over. The leading stretch pushes both
// buttons to the right.
QHBoxLayout* OkCancelRow(QPushButton* Ok, QPushButton* Cancel)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(Ok);
    row->addWidget(Cancel);
    return row;
}

} // namespace

TShowLongForm::TShowLongForm(QWidget* Parent)
    : DialogForm(Parent)
{
    setObjectName(QStringLiteral("ShowLongForm"));
    setWindowTitle(QStringLiteral("搜索满足以下条件的字幕"));
    GroupBox1 = new QGroupBox(this);
    LitterRadioButton = new QRadioButton(ThresholdRuleCaption(ThresholdRule::AtMost), GroupBox1);
    MoreRadioButton = new QRadioButton(ThresholdRuleCaption(ThresholdRule::AtLeast), GroupBox1);
    EquRadioButton = new QRadioButton(ThresholdRuleCaption(ThresholdRule::Equal), GroupBox1);
    LitterRadioButton->setChecked(true);
    LongMaskEdit = new MaskedTimeEdit(GroupBox1);
    LongMaskEdit->Normalize = false;
    LongMaskEdit->setInputMask(QStringLiteral("00:00:00,000"));
    TimeLabel = new QLabel(QStringLiteral("0 ms"), GroupBox1);
    OkButton = new QPushButton(QStringLiteral("确定(&O)"), this);
    OkButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("取消(&C)"), this);

    auto* radios = new QHBoxLayout;
    radios->addWidget(LitterRadioButton);
    radios->addWidget(MoreRadioButton);
    radios->addWidget(EquRadioButton);
    auto* timeRow = new QHBoxLayout;
    timeRow->addWidget(LongMaskEdit);
    timeRow->addWidget(TimeLabel);
    timeRow->addStretch();
    auto* inner = new QVBoxLayout(GroupBox1);
    inner->addLayout(radios);
    inner->addLayout(timeRow);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addLayout(OkCancelRow(OkButton, CancelButton));

    connect(LongMaskEdit, &MaskedTimeEdit::TimeEdited, this, &TShowLongForm::LongMaskEditChange);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Keeps SetTime in step with the field, so that Execute can return a number without parsing the
// text again. 00:00:01,500 gives 1500 and the label "1500 ms".
void TShowLongForm::LongMaskEditChange(const QString& Text)
{
    SetTime = TimeStrToMs(Text);
    TimeLabel->setText(QString::number(SetTime) + QStringLiteral(" ms"));
}

void TShowLongForm::SetRule(ThresholdRule Rule)
{
    (Rule == ThresholdRule::AtMost ? LitterRadioButton
     : Rule == ThresholdRule::AtLeast ? MoreRadioButton
                                      : EquRadioButton)
        ->setChecked(true);
}

// LitterRadioButton is not asked: AtMost is what remains when neither of the other two is checked.
ThresholdRule TShowLongForm::Rule() const
{
    return MoreRadioButton->isChecked() ? ThresholdRule::AtLeast
           : EquRadioButton->isChecked() ? ThresholdRule::Equal
                                         : ThresholdRule::AtMost;
}

bool TShowLongForm::Execute(QWidget* Parent, ShowLongQuery& Query)
{
    TShowLongForm form(Parent);
    form.GroupBox1->setTitle(Query.GroupCaption);
    form.SetRule(Query.Rule);
    form.LongMaskEdit->SetTimeText(MsToTimeStr(Query.SetTime));
    // Called directly so that SetTime and the label match the preset field even if the user
    // presses OK without typing.
    form.LongMaskEditChange(form.LongMaskEdit->text());
    form.exec();
    // Leaving here keeps Query as the caller passed it.
    if (form.Ret != 1)
        return false;
    Query.SetTime = form.SetTime;
    Query.Rule = form.Rule();
    return true;
}

TMergeOverForm::TMergeOverForm(QWidget* Parent)
    : DialogForm(Parent)
{
    setObjectName(QStringLiteral("MergeOverForm"));
    setWindowTitle(QStringLiteral("重叠行合并策略"));
    TimerRadioGroup = new QGroupBox(QStringLiteral(" 时间轴合并方式 "), this);
    TimerButtons = RadioGroup(TimerRadioGroup,
                              {QStringLiteral("时间轴完全相同的行"), QStringLiteral("以前一行时间轴为准 "),
                               QStringLiteral("以后一行时间轴为准"), QStringLiteral("前一行显示时间与后一行消隐时间"),
                               QStringLiteral("前一行消隐时间与后一行显示时间")});
    ScriptRadioGroup = new QGroupBox(QStringLiteral(" 特效合并方式 "), this);
    ScriptButtons = RadioGroup(ScriptRadioGroup,
                               {QStringLiteral("保留前一行字幕特效"), QStringLiteral("保留后一行字幕特效")});
    TextRadioGroup = new QGroupBox(QStringLiteral(" 字幕合并方式 "), this);
    TextButtons = RadioGroup(TextRadioGroup,
                             {QStringLiteral("合并后前一行字幕在前"), QStringLiteral("合并后前一行字幕在后")});
    OkButton = new QPushButton(QStringLiteral("确定(&O)"), this);
    OkButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("取消 (&C)"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TimerRadioGroup);
    layout->addWidget(ScriptRadioGroup);
    layout->addWidget(TextRadioGroup);
    layout->addLayout(OkCancelRow(OkButton, CancelButton));
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

bool TMergeOverForm::Execute(QWidget* Parent, MergeOverParams& Params, bool SetDefaults)
{
    TMergeOverForm form(Parent);
    const MergeOverParams chosen = Params.Chosen();
    // button() returns null for an id outside the group, so the chosen values must lie in 0 to 4
    // here and in 0 to 1 for the other two groups.
    form.TimerButtons->button(chosen.TimerRadio)->setChecked(true);
    form.ScriptButtons->button(chosen.ScriptRadio)->setChecked(true);
    form.TextButtons->button(chosen.TextRadio)->setChecked(true);
    form.exec();
    Params.TimerRadio = form.TimerButtons->checkedId();
    Params.ScriptRadio = form.ScriptButtons->checkedId();
    Params.TextRadio = form.TextButtons->checkedId();
    // False does not mean that Params is unchanged: with SetDefaults, OK stores the choices and
    // still returns false, so the result cannot tell OK from Cancel then.
    return form.Ret == 1 && !SetDefaults;
}

#include "moc_TimelineForms.cpp"
