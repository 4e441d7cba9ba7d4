#include "ui/common/ComboBoxTyping.h"

#include <QComboBox>
#include <QLineEdit>

void WatchComboBoxTyping(QComboBox* Box, QObject* Filter)
{
    Box->installEventFilter(Filter);
    if (Box->lineEdit())
        Box->lineEdit()->installEventFilter(Filter);
}

bool IsComboBoxTyping(const QObject* Watched, const QComboBox* Box)
{
    return Box && Watched && (Watched == Box || Watched == Box->lineEdit());
}
