/*
 * Builds two modal dialogs that collect numbers for retiming. Each Execute fills a local form from
 * Params, runs it and turns the texts back into numbers, and its return value tells the caller
 * whether to go on: with SetDefaults it is false even after OK, although Params may have changed.
 * The signed edits are restricted twice, by a validator that rewrites the whole text and by a key
 * filter for the minus sign. The rate boxes have only a pattern, so a zero rate is caught after
 * the dialog has closed.
 */
#include "ui/time/RetimeForms.h"

#include "core/MsgBox.h"
#include "core/TextItems.h"
#include "shell/OptionsModel.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// The row has no parent yet; the caller's addLayout takes it over.
QHBoxLayout* ButtonRow(QPushButton* Ok, QPushButton* Cancel)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(Ok);
    row->addWidget(Cancel);
    return row;
}

// Digits, and a minus sign that can stand only first: a "-" empties what
// stood before it. Text pasted or dropped in goes through the same rule.
class SignedNumberValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Repairs the text instead of refusing it, so the result is Acceptable in every case, also for
    // an empty text or a lone "-". For example "12-3a4" becomes "-34": the minus drops 12 and the
    // letter is skipped.
    State validate(QString& Input, int& Pos) const override
    {
        QString kept;
        int cursor = -1;
        for (int i = 0; i < Input.size(); ++i) {
            // The new cursor position is the number of kept characters before the old one: in
            // "a12" with Pos 2 only "1" is kept by then, so it becomes 1. A cursor at the very end
            // is never met in the loop and stays -1, which later means the end of the kept text.
            if (i == Pos)
                cursor = int(kept.size());
            const QChar c = Input.at(i);
            if (c == u'-') {
                kept = QStringLiteral("-");
                // The characters the cursor was counted against are gone, so it moves to the
                // front. A cursor behind the minus is not set yet and is counted afresh.
                if (cursor >= 0)
                    cursor = 0;
            } else if (c >= u'0' && c <= u'9') {
                kept += c;
            }
        }
        Input = kept;
        Pos = cursor >= 0 ? cursor : int(kept.size());
        return Acceptable;
    }
};

// Typing "-" empties the edit first, wherever the cursor stands.
class MinusEmpties : public QObject {
public:
    using QObject::QObject;
    // The validator drops only what stands before a minus, so "-" typed in front of 12 would
    // otherwise give "-12". This filter makes it "-".
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        auto* edit = qobject_cast<QLineEdit*>(Watched);
        if (!edit || Event->type() != QEvent::KeyPress)
            return QObject::eventFilter(Watched, Event);
        const auto* key = static_cast<QKeyEvent*>(Event);
        // Shortcuts with Ctrl, Alt or Meta pass through. The keypad modifier is not in the mask,
        // so the keypad minus counts as typing.
        if (key->text() == QLatin1String("-") &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            // Inserting over the full selection replaces the old text, and returning true keeps
            // the edit from adding a second minus.
            edit->selectAll();
            edit->insert(QStringLiteral("-"));
            return true;
        }
        return QObject::eventFilter(Watched, Event);
    }
};

void SignedNumberFilter(QLineEdit* Edit)
{
    // The edit is the parent of both helpers, so they are deleted along with it.
    Edit->setValidator(new SignedNumberValidator(Edit));
    Edit->installEventFilter(new MinusEmpties(Edit));
}

// Digits with at most one decimal point.
void RateFilter(QComboBox* Box)
{
    // The pattern also accepts an empty text, "." and "0", so a matching text is not yet a usable
    // rate; TFpsForm::Execute tests the numbers.
    Box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*\\.?\\d*")), Box));
}

} // namespace

TChangShowTimesForm::TChangShowTimesForm(QWidget* Parent)
    : DialogForm(Parent)
{
    setObjectName(QStringLiteral("ChangShowTimesForm"));
    setWindowTitle(QStringLiteral("改变所选字幕显示持续时间"));
    RadioGroup1 = new QGroupBox(QStringLiteral(" 增减方式 "), this);
    RadioButtons = new QButtonGroup(this);
    auto* radios = new QHBoxLayout(RadioGroup1);
    const QStringList items = {QStringLiteral("绝对时间"), QStringLiteral("相对比例")};
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], RadioGroup1);
        // The button id is the index in items: 0 absolute, 1 percent. RadioGroup1Click and
        // Params.Method depend on this order.
        RadioButtons->addButton(b, i);
        radios->addWidget(b);
    }
    RadioButtons->button(0)->setChecked(true);
    StyleEdit = new QLineEdit(QStringLiteral("0"), this);
    SignedNumberFilter(StyleEdit);
    Label1 = new QLabel(this);
    Label3 = new QLabel(QStringLiteral("字幕显示时间提前(负)或延后(正)："), this);
    ShowEdit = new QLineEdit(QStringLiteral("0"), this);
    SignedNumberFilter(ShowEdit);
    Label2 = new QLabel(QStringLiteral("ms"), this);
    OKButton = new QPushButton(QStringLiteral("确定(&O)"), this);
    CancelButton = new QPushButton(QStringLiteral("取消(&C)"), this);
    auto* layout = new QVBoxLayout(this);
    auto* d = new QHBoxLayout;
    d->addWidget(RadioGroup1);
    d->addWidget(StyleEdit);
    d->addWidget(Label1);
    layout->addLayout(d);
    auto* s = new QHBoxLayout;
    s->addWidget(Label3);
    s->addWidget(ShowEdit);
    s->addWidget(Label2);
    layout->addLayout(s);
    layout->addLayout(ButtonRow(OKButton, CancelButton));
    // idClicked reports clicks but not setChecked(), so the constructor and Execute call
    // RadioGroup1Click themselves to keep the unit label in step.
    connect(RadioButtons, &QButtonGroup::idClicked, this, [this] { RadioGroup1Click(); });
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    RadioGroup1Click();
    CancelButton->setFocus();
}

void TChangShowTimesForm::RadioGroup1Click()
{
    Label1->setText(RadioButtons->checkedId() == 1 ? QStringLiteral("%") : QStringLiteral("ms"));
}

bool TChangShowTimesForm::Execute(QWidget* Parent, ChangeShowTimeParams& Params, bool SetDefaults)
{
    TChangShowTimesForm form(Parent);
    // Any Method other than 1 selects the absolute mode.
    if (QAbstractButton* b = form.RadioButtons->button(Params.Method == 1 ? 1 : 0))
        b->setChecked(true);
    form.RadioGroup1Click();
    form.StyleEdit->setText(QString::number(Params.Duration));
    form.ShowEdit->setText(QString::number(Params.ShowTime));
    form.exec();
    // checkedId() is -1 when no button is checked; that becomes 0, the absolute mode.
    Params.Method = std::max(0, form.RadioButtons->checkedId());
    Params.Duration = StrToIntRoundDef(form.StyleEdit->text().trimmed(), 0);
    Params.ShowTime = StrToIntRoundDef(form.ShowEdit->text().trimmed(), 0);
    return form.Ret == 1 && !SetDefaults;
}

TFpsForm::TFpsForm(QWidget* Parent)
    : DialogForm(Parent)
{
    setObjectName(QStringLiteral("FpsForm"));
    setWindowTitle(QStringLiteral("帧率转换"));
    const QStringList& rates = PreviewFpsItems();
    FromComboBox = new QComboBox(this);
    FromComboBox->setEditable(true);
    // A rate typed by hand is used but not added to the list.
    FromComboBox->setInsertPolicy(QComboBox::NoInsert);
    FromComboBox->addItems(rates);
    RateFilter(FromComboBox);
    Label2 = new QLabel(QStringLiteral("fps　->"), this);
    ToComboBox = new QComboBox(this);
    ToComboBox->setEditable(true);
    ToComboBox->setInsertPolicy(QComboBox::NoInsert);
    ToComboBox->addItems(rates);
    RateFilter(ToComboBox);
    Label3 = new QLabel(QStringLiteral("fps"), this);
    OkButton = new QPushButton(QStringLiteral("确定(&O)"), this);
    CancelButton = new QPushButton(QStringLiteral("取消(&C)"), this);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(FromComboBox);
    row->addWidget(Label2);
    row->addWidget(ToComboBox);
    row->addWidget(Label3);
    layout->addLayout(row);
    layout->addLayout(ButtonRow(OkButton, CancelButton));
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Has to run after exec(), or the fields still hold their initial 23976 and 30000, which are
// 23.976 and 30 in thousandths.
void TFpsForm::FormClose()
{
    FromFps = FpsFromText(FromComboBox->currentText(), 23.976f);
    ToFps = FpsFromText(ToComboBox->currentText(), 30.0f);
}

bool TFpsForm::Execute(QWidget* Parent, ChangeFpsParams& Params, bool SetDefaults)
{
    TFpsForm form(Parent);
    // The boxes are editable, so a rate that is not in the list shows as well.
    form.FromComboBox->setCurrentText(FpsText(Params.FromFps));
    form.ToComboBox->setCurrentText(FpsText(Params.ToFps));
    form.exec();
    form.FormClose();
    const bool ok = form.Ret == 1 && !SetDefaults;
    // Both rates are tested before either is stored: with 25 and 0, Params keeps both old values.
    // The message comes only when the caller was about to convert, not after Cancel or while
    // setting defaults.
    if (form.FromFps <= 0 || form.ToFps <= 0) {
        // A rate of 0 is never stored nor used as a divisor.
        if (ok)
            MsgBox(Parent, QStringLiteral("帧率转换"), MB_OK | MB_ICONWARNING,
                   QStringLiteral("帧率必须大于 0，字幕未作转换。"), IDOK);
        return false;
    }
    Params.FromFps = form.FromFps;
    Params.ToFps = form.ToFps;
    return ok;
}

#include "moc_RetimeForms.cpp"
