/*
 * Shows the ID tags of an LRC document in a modal dialog and hands back the edited values. Execute
 * is the usual way in: it fills the form with SetFields, runs it, and copies Fields() to the
 * caller only when Changed is set. The array edits_ ties each line edit to its index in
 * LrcIDtagsFields::Values, so loading and reading use the same order. Values pass as plain text
 * without any check.
 */
#include "ui/file/LrcIDtagsForm.h"

#include "core/MsgBox.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {


} // namespace

TLrcIDtagsForm::TLrcIDtagsForm(QWidget* Parent)
    // The dialog also works while a batch runs.
    : DialogForm(Parent, true)
{
    setObjectName(QStringLiteral("LrcIDtagsForm"));
    setWindowTitle(QStringLiteral("LRC 标识标签"));

    // Edit is the address of the member pointer, so the group lambda below can both create the
    // line edit and store it in the form.
    struct Field {
        QLineEdit** Edit;
        const char* Name;
        const char* Label;
    };
    const Field core[] = {{&arEdit, "arEdit", "作者(歌手乐队)："},
                          {&tiEdit, "tiEdit", "曲名(歌曲标题)："},
                          {&alEdit, "alEdit", "专辑(所属专辑)："},
                          {&byEdit, "byEdit", "编者(歌词编辑)："},
                          {&offsetEdit, "offsetEdit", "时间偏移(毫秒)："}};
    const Field extended[] = {{&lengthEdit, "lengthEdit", "歌曲总时长(秒)："},
                              {&genreEdit, "genreEdit", "音乐风格："},
                              {&dateEdit, "dateEdit", "发行日期："}};
    // Creates one titled box with a labelled line edit for each table entry. Count must match the
    // length of the table passed, as the pointer does not carry it.
    auto group = [this](const char* Title, const char* Name, const Field* Fields, int Count) {
        auto* box = new QGroupBox(QString::fromUtf8(Title), this);
        box->setObjectName(QLatin1String(Name));
        auto* form = new QFormLayout(box);
        for (int i = 0; i < Count; ++i) {
            auto* edit = new QLineEdit(box);
            edit->setObjectName(QLatin1String(Fields[i].Name));
            edit->setMinimumWidth(200);
            *Fields[i].Edit = edit;
            form->addRow(QString::fromUtf8(Fields[i].Label), edit);
        }
        return box;
    };
    QGroupBox* coreBox = group(" 核心标识 ", "CoreGroupBox", core, 5);
    QGroupBox* extendedBox = group(" 扩展标识 ", "ExtendedGroupBox", extended, 3);
    // Filled only after both group calls, which set these pointers. The order decides which tag an
    // edit stands for, so a new tag must take the same place here as in Values.
    edits_ = {arEdit, tiEdit, alEdit, byEdit, offsetEdit, lengthEdit, genreEdit, dateEdit};

    auto* selfBox = new QGroupBox(QStringLiteral(" 自定义标识 "), this);
    selfBox->setObjectName(QStringLiteral("SelfGroupBox"));
    auto* selfLayout = new QVBoxLayout(selfBox);
    auto* format = new QLabel(QStringLiteral("填写格式：[标识名:标识内容]"), selfBox);
    format->setObjectName(QStringLiteral("FormatPanel"));
    SelfIDtagsRichEdit = new QPlainTextEdit(selfBox);
    SelfIDtagsRichEdit->setObjectName(QStringLiteral("SelfIDtagsRichEdit"));
    SelfIDtagsRichEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    SelfIDtagsRichEdit->setFixedHeight(110);
    selfLayout->addWidget(format);
    selfLayout->addWidget(SelfIDtagsRichEdit);

    makeOkCancel(OKButton, CancelButton, QStringLiteral("确定(&O)"), QStringLiteral("取消(&C)"));

    auto* right = new QVBoxLayout;
    right->addWidget(extendedBox);
    right->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(coreBox);
    top->addLayout(right);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(selfBox);
    layout->addLayout(buttons);
    // A fixed dialog border.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connectControls();
}

// textChanged is also emitted when SetFields fills the form, so loading enables OK; showEvent
// turns it off again afterwards.
void TLrcIDtagsForm::connectControls()
{
    for (QLineEdit* e : edits_)
        connect(e, &QLineEdit::textChanged, OKButton, [this] { OKButton->setEnabled(true); });
    connect(SelfIDtagsRichEdit, &QPlainTextEdit::textChanged, OKButton, [this] { OKButton->setEnabled(true); });
    // Changed is what Execute looks at, not the dialog's result code. Closing the window by its
    // frame leaves it false, which counts as cancel.
    connect(OKButton, &QPushButton::clicked, this, [this] {
        Changed = true;
        accept();
    });
    connect(CancelButton, &QPushButton::clicked, this, [this] {
        Changed = false;
        reject();
    });
}

// Joins the user's own tags with line breaks, one tag to a line, as Fields() splits them again.
void TLrcIDtagsForm::SetFields(const LrcIDtagsFields& Fields)
{
    for (int i = 0; i < kLrcStandardTagCount; ++i)
        edits_[i]->setText(Fields.Values[i]);
    SelfIDtagsRichEdit->setPlainText(Fields.SelfIDtags.join(u'\n'));
}

LrcIDtagsFields TLrcIDtagsForm::Fields() const
{
    LrcIDtagsFields f;
    for (int i = 0; i < kLrcStandardTagCount; ++i)
        f.Values[i] = edits_[i]->text();
    const QString text = SelfIDtagsRichEdit->toPlainText();
    // Splitting an empty text would give a list with one empty entry, so the list is left empty
    // instead. Empty lines inside a text are kept: "[a:b]" followed by a line break gives two
    // entries, the second one empty.
    if (!text.isEmpty())
        f.SelfIDtags = text.split(u'\n');
    return f;
}

// Fields is written only after OK; on cancel the caller's values stay untouched.
bool TLrcIDtagsForm::Execute(QWidget* Parent, LrcIDtagsFields& Fields)
{
    TLrcIDtagsForm form(Parent);
    form.SetFields(Fields);
    form.exec();
    if (!form.Changed)
        return false;
    Fields = form.Fields();
    return true;
}

void TLrcIDtagsForm::showEvent(QShowEvent* Event)
{
    DialogForm::showEvent(Event);
    // Nothing to take over until something changed.
    OKButton->setEnabled(false);
}

#include "moc_LrcIDtagsForm.cpp"
