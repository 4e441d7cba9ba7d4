#include "ui/common/ComboBoxTyping.h"

#include "ui/common/InsertedTextAsKeys.h"

#include <QComboBox>
#include <QLineEdit>

void WatchComboBoxTyping(QComboBox* Box, QObject* Filter)
{
    Box->installEventFilter(Filter);
    QLineEdit* edit = Box->lineEdit();
    if (!edit)
        return;
    edit->installEventFilter(Filter);
    PassInsertedTextAsKeys(edit);
}

bool IsComboBoxTyping(const QObject* Watched, const QComboBox* Box)
{
    return Box && Watched && (Watched == Box || Watched == Box->lineEdit());
}
