/*
 * Asks whether a mixed-language entry is to be split, with the proposed lines in a box where they
 * can be changed. MixConfirm fills the box, runs the form modally and returns Res, the code of the
 * button pressed, while the edited text goes back through its argument.
 */
#include "ui/script/MixConfirmForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

TMixConfirmForm::TMixConfirmForm(QWidget* Parent) : DialogForm(Parent)
{
    setWindowTitle(QStringLiteral("混合字幕拆分"));
    setMinimumSize(550, 190);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    auto* question = new QLabel(
        QStringLiteral("要将本条字幕按以下方式拆分为单条双语字幕吗?（也可在以下编辑框自行拆分）"), this);
    question->setObjectName(QStringLiteral("Panel1"));
    layout->addWidget(question);
    MixSubRichEdit = new QPlainTextEdit(this);
    MixSubRichEdit->setObjectName(QStringLiteral("MixSubRichEdit"));
    MixSubRichEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    MixSubRichEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MixSubRichEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(14);
    MixSubRichEdit->setFont(font);
    layout->addWidget(MixSubRichEdit, 1);
    // Yes and No stand at the left, the two that end the questions at the right.
    auto* row = new QHBoxLayout;
    const struct {
        const char16_t* name;
        const char16_t* caption;
        int res;
    } buttons[] = {{u"YesButton", u"是(&Y)", mcYes},
                   {u"NoButton", u"否(&N)", mcNo},
                   {u"OKButton", u"以后全部选是(&A)", mcYesToAll},
                   {u"CancelButton", u"取消(&C)", mcCancel}};
    for (const auto& b : buttons) {
        if (b.res == mcYesToAll)
            row->addStretch();
        auto* button = new QPushButton(QString::fromUtf16(b.caption), this);
        button->setObjectName(QString::fromUtf16(b.name));
        // The code is copied for the lambda, because the table of buttons is gone once the
        // constructor has returned.
        const int r = b.res;
        connect(button, &QPushButton::clicked, this, [this, r] {
            // Res is set before accept or reject ends exec. MixConfirm reads Res and ignores what
            // exec returns, which could not tell yes from no.
            Res = r;
            if (r == mcCancel)
                reject();
            else
                accept();
        });
        row->addWidget(button);
    }
    layout->addLayout(row);
}

void TMixConfirmForm::showEvent(QShowEvent* Event)
{
    DialogForm::showEvent(Event);
    // Done on showing, when MixConfirm has already filled the box, so the view opens at the first
    // line.
    MixSubRichEdit->moveCursor(QTextCursor::Start);
}

int MixConfirmWindows::MixConfirm(QString& Lines)
{
    TMixConfirmForm form(parent_);
    form.MixSubRichEdit->setPlainText(Lines);
    form.exec();
    // The text is copied back whatever ended the dialog, cancel included, so Lines may have
    // changed even when the answer is no.
    Lines = form.MixSubRichEdit->toPlainText();
    return form.Res;
}

#include "moc_MixConfirmForm.cpp"
