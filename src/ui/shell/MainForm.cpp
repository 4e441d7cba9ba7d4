#include "ui/shell/MainForm.h"

#include "BuildConfig.h"

TMainForm::TMainForm(QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral(LUMETRA_PRODUCT_VERSION));
    resize(1024, 700);
}

TMainForm::~TMainForm() = default;
