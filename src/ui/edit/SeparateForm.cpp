/*
 * Asks how to split a subtitle: at the caret, into a number of parts, or by a time interval.
 * Execute builds the dialog, runs it and copies the choice into the caller's parameters. The three
 * radio buttons lie in two group boxes, so their click handlers keep one choice at a time and then
 * enable the number box that belongs to it. Keys typed into the number boxes pass through
 * eventFilter first.
 */
#include "ui/edit/SeparateForm.h"

#include "editing/EntrySplit.h"
#include "editing/TimeDialogs.h"
#include "ui/common/ClientAreaDrag.h"
#include "ui/common/ComboBoxTyping.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The items are only suggestions: the box is editable, and NoInsert keeps typed numbers out of the
// list.
QComboBox* NumberBox(QWidget* Parent, const char* Name, const QStringList& Items, const QString& Text)
{
    auto* box = new QComboBox(Parent);
    box->setObjectName(QLatin1String(Name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(Items);
    box->setEditText(Text);
    return box;
}

QRadioButton* Choice(QWidget* Parent, const char* Name, const QString& Caption)
{
    auto* button = new QRadioButton(Caption, Parent);
    button->setObjectName(QLatin1String(Name));
    // Two group boxes hold the three choices: the dialog keeps them exclusive.
    button->setAutoExclusive(false);
    return button;
}

} // namespace

TSeparateForm::TSeparateForm(QWidget* Parent)
    : DialogForm(Parent)
{
    setObjectName(QStringLiteral("SeparateForm"));
    setWindowTitle(QStringLiteral("拆分字幕行"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    GroupBox2 = new QGroupBox(QStringLiteral(" 拆分字幕 "), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    CursorRadioButton = Choice(GroupBox2, "CursorRadioButton", QStringLiteral("从字幕编辑框光标处拆分为两条"));
    CursorRadioButton->setChecked(true);
    auto* cursorLayout = new QVBoxLayout(GroupBox2);
    cursorLayout->addWidget(CursorRadioButton);

    GroupBox1 = new QGroupBox(QStringLiteral(" 拆分时间轴 "), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    NumRadioButton = Choice(GroupBox1, "NumRadioButton", QStringLiteral("指定拆分数量(条)"));
    TimeRadioButton = Choice(GroupBox1, "TimeRadioButton", QStringLiteral("指定时间间隔(ms)"));
    QStringList counts;
    // Offers 2 to 20 parts, as fewer than two would split nothing.
    for (int i = 2; i <= 20; ++i)
        counts << QString::number(i);
    QStringList intervals;
    for (int i = 50; i <= 500; i += 50)
        intervals << QString::number(i);
    NumComboBox = NumberBox(GroupBox1, "NumComboBox", counts, QStringLiteral("2"));
    TimeComboBox = NumberBox(GroupBox1, "TimeComboBox", intervals, QStringLiteral("50"));
    auto* timeLayout = new QGridLayout(GroupBox1);
    timeLayout->addWidget(NumRadioButton, 0, 0);
    timeLayout->addWidget(NumComboBox, 0, 1);
    timeLayout->addWidget(TimeRadioButton, 1, 0);
    timeLayout->addWidget(TimeComboBox, 1, 1);

    OkButton = new QPushButton(QStringLiteral("确定(&O)"), this);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    OkButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("取消(&C)"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox2);
    layout->addWidget(GroupBox1);
    layout->addLayout(buttons);
    // Ties the dialog to the size its layout asks for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Makes this dialog the watcher of both boxes; eventFilter then sees their key presses.
    for (QComboBox* box : {NumComboBox, TimeComboBox})
        WatchComboBoxTyping(box, this);
    new ClientAreaDrag(this);
    // The cursor choice is checked at the start, so both number boxes begin disabled.
    enableComboBoxes();

    // clicked comes from the user and not from setChecked, so the handlers can change the other
    // buttons without calling each other.
    connect(CursorRadioButton, &QRadioButton::clicked, this, &TSeparateForm::cursorRadioButtonClick);
    connect(NumRadioButton, &QRadioButton::clicked, this, &TSeparateForm::numRadioButtonClick);
    connect(TimeRadioButton, &QRadioButton::clicked, this, &TSeparateForm::timeRadioButtonClick);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Has to run after every change of the radio buttons, since it reads their state and nothing else
// keeps the boxes in step.
void TSeparateForm::enableComboBoxes()
{
    NumComboBox->setEnabled(NumRadioButton->isChecked());
    TimeComboBox->setEnabled(TimeRadioButton->isChecked());
}

void TSeparateForm::cursorRadioButtonClick()
{
    // Without auto-exclusion a click on a checked radio button unchecks it; setting it again keeps
    // the choice on a second click. The other two handlers do the same.
    CursorRadioButton->setChecked(true);
    NumRadioButton->setChecked(false);
    TimeRadioButton->setChecked(false);
    enableComboBoxes();
}

void TSeparateForm::numRadioButtonClick()
{
    NumRadioButton->setChecked(true);
    TimeRadioButton->setChecked(false);
    CursorRadioButton->setChecked(false);
    enableComboBoxes();
}

void TSeparateForm::timeRadioButtonClick()
{
    TimeRadioButton->setChecked(true);
    NumRadioButton->setChecked(false);
    CursorRadioButton->setChecked(false);
    enableComboBoxes();
}

// Meant for a dialog just built: it takes away the initial choice and sets no other, so GetParams
// reports SeparateMode::None until the user picks one of the two time choices.
void TSeparateForm::DisableCursor()
{
    CursorRadioButton->setChecked(false);
    CursorRadioButton->setEnabled(false);
    enableComboBoxes();
}

// Both texts are handed over as they stand, whichever mode is chosen and without conversion to
// numbers, so the receiver has to read and check the one its mode needs.
void TSeparateForm::GetParams(SeparateParams& Params) const
{
    if (CursorRadioButton->isChecked())
        Params.Mode = SeparateMode::Cursor;
    else if (NumRadioButton->isChecked())
        Params.Mode = SeparateMode::Count;
    else if (TimeRadioButton->isChecked())
        Params.Mode = SeparateMode::Interval;
    else
        Params.Mode = SeparateMode::None;
    Params.NumText = NumComboBox->currentText();
    Params.TimeText = TimeComboBox->currentText();
}

bool TSeparateForm::eventFilter(QObject* Watched, QEvent* Event)
{
    // Typed characters other than digits and backspace are swallowed;
    // shortcuts are no typing.
    if (Event->type() == QEvent::KeyPress &&
        (IsComboBoxTyping(Watched, NumComboBox) || IsComboBoxTyping(Watched, TimeComboBox))) {
        const auto* key = static_cast<QKeyEvent*>(Event);
        // A key with Ctrl, Alt or Meta held is let through, so Ctrl+C and Ctrl+V still work in the
        // boxes.
        const bool shortcut = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        // Returning true ends the event here, and the box never sees the key.
        if (!shortcut && !DelayEditAcceptsKey(key->text()))
            return true;
    }
    return DialogForm::eventFilter(Watched, Event);
}

bool TSeparateForm::Execute(QWidget* Parent, bool CursorEnabled, SeparateParams& Params)
{
    TSeparateForm form(Parent);
    if (!CursorEnabled)
        form.DisableCursor();
    // The result of exec is not used; the answer comes from Ret. Params is filled after a cancel
    // as well, so a caller must look at the return value before acting on it.
    form.exec();
    form.GetParams(Params);
    return form.Ret == 1;
}

#include "moc_SeparateForm.cpp"
