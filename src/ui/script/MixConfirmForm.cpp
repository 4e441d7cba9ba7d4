#include "ui/script/MixConfirmForm.h"

#include "commands/find/ContentSearches.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

TMixConfirmForm::TMixConfirmForm(QWidget* Parent) : DialogForm(Parent)
{
    setWindowTitle(QStringLiteral("混合字幕拆分"));
    auto* layout = new QVBoxLayout(this);
    MixSubRichEdit = new QPlainTextEdit(this);
    MixSubRichEdit->setObjectName(QStringLiteral("MixSubRichEdit"));
    layout->addWidget(MixSubRichEdit);
    auto* row = new QHBoxLayout;
    const std::pair<const char16_t*, int> buttons[] = {
        {u"是(&Y)", mcYes}, {u"否(&N)", mcNo}, {u"全部是(&A)", mcYesToAll}, {u"取消(&C)", mcCancel}};
    row->addStretch();
    for (const auto& [caption, res] : buttons) {
        auto* b = new QPushButton(QString::fromUtf16(caption), this);
        const int r = res;
        connect(b, &QPushButton::clicked, this, [this, r] {
            Res = r;
            if (r == mcCancel)
                reject();
            else
                accept();
        });
        row->addWidget(b);
    }
    layout->addLayout(row);
}

int MixConfirmWindows::MixConfirm(QString& Lines)
{
    TMixConfirmForm form(parent_);
    form.MixSubRichEdit->setPlainText(Lines);
    form.exec();
    Lines = form.MixSubRichEdit->toPlainText();
    return form.Res;
}
