/*
 * Carries a SelProxyChoice through a small dialog: SetChoice fills the check box and the editable
 * list, and GetChoice reads them back into the caller's struct. GetChoice does not look at how the
 * dialog ended, so that is up to the caller.
 */
#include "ui/shell/SelProxyForm.h"

#include "shell/UpdateCheck.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TSelProxyForm::TSelProxyForm(QWidget* Parent)
    : DialogForm(Parent)
{
    setObjectName(QStringLiteral("SelProxyForm"));
    setWindowTitle(QStringLiteral("检查更新"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    ProxyCheckBox = new QCheckBox(QStringLiteral("使用 GitHub 加速代理： "), this);
    ProxyCheckBox->setObjectName(QStringLiteral("ProxyCheckBox"));
    ProxyCheckBox->setChecked(true);
    ProxyComboBox = new QComboBox(this);
    ProxyComboBox->setObjectName(QStringLiteral("ProxyComboBox"));
    ProxyComboBox->setEditable(true);
    // Text typed by the user stays in the edit field and is not added to the list, even on Enter.
    ProxyComboBox->setInsertPolicy(QComboBox::NoInsert);
    ProxyComboBox->setMinimumWidth(300);
    OkButton = new QPushButton(QStringLiteral("确定(&O)"), this);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    OkButton->setDefault(true);

    auto* row = new QHBoxLayout;
    row->addWidget(ProxyCheckBox);
    row->addWidget(ProxyComboBox, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkButton);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 10);
    layout->addLayout(row);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(ProxyCheckBox, &QCheckBox::toggled, ProxyComboBox, &QWidget::setEnabled);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
}

void TSelProxyForm::SetChoice(const SelProxyChoice& Choice)
{
    ProxyComboBox->clear();
    ProxyComboBox->addItems(Choice.Mirrors);
    ProxyCheckBox->setChecked(Choice.UseProxy);
    // Set directly as well, because toggled is not emitted when the check box already has this
    // state.
    ProxyComboBox->setEnabled(Choice.UseProxy);
    if (Choice.ProxyURLIndex >= 0 && Choice.ProxyURLIndex < ProxyComboBox->count())
        ProxyComboBox->setCurrentIndex(Choice.ProxyURLIndex);
    // Comes last, since filling the list and selecting an entry both overwrite the edit text.
    ProxyComboBox->setEditText(Choice.ProxyURL);
}

void TSelProxyForm::GetChoice(SelProxyChoice& Choice) const
{
    Choice.UseProxy = ProxyCheckBox->isChecked();
    Choice.ProxyURL = ProxyComboBox->currentText();
    // Searched by text because currentIndex can stay on the old entry while the user types:
    // overtyping entry 1 with an unlisted text gives -1 here, not 1.
    Choice.ProxyURLIndex = ProxyComboBox->findText(Choice.ProxyURL, Qt::MatchExactly);
}

#include "moc_SelProxyForm.cpp"
