/*
 * Builds the fill-style radio row, ids 0 to 2, and named number boxes as children of the widgets
 * passed in.
 */
#include "ui/effects/KaraokeControls.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSpinBox>

namespace {

const char* const kFillStyleItems[] = {"带边框流畅填充", "带边框逐字填充", "背景无边框逐字填充"};

} // namespace

QButtonGroup* FillStyleRadios(QGroupBox* Box)
{
    auto* group = new QButtonGroup(Box);
    auto* row = new QHBoxLayout(Box);
    for (int i = 0; i < 3; ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(kFillStyleItems[i]), Box);
        group->addButton(b, i);
        row->addWidget(b);
    }
    return group;
}

QSpinBox* NumberBox(QWidget* Parent, const QString& Name, int Min, int Max, int Value)
{
    auto* s = new QSpinBox(Parent);
    s->setObjectName(Name);
    // The range comes first: a new QSpinBox holds 0 to 99, so setting 100 earlier would leave 99.
    s->setRange(Min, Max);
    s->setValue(Value);
    return s;
}
