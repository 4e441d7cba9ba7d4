/*
 * Builds an editable find box and carries its text from one use to the next through the registry.
 * A new box starts with the text read from the stored value, and storing writes the current text
 * back under the same key and value name, so a caller has to store before the next box is made.
 */
#include "ui/common/SourceFindBox.h"

#include "core/RegistryRoutines.h"
#include "platform/Registry.h"

#include <QComboBox>

namespace {

// The batch settings' key, the doubled backslash as stored.
const QString kFindKey = QStringLiteral("Software\\Lumetra\\\\DialogsParameter\\Batch");
const QString kFindValue = QStringLiteral("VierSourceFind");

} // namespace

QComboBox* NewSourceFindBox(QWidget* Parent)
{
    auto* box = new QComboBox(Parent);
    box->setObjectName(QStringLiteral("FindComboBox"));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems({QStringLiteral("[Script Info]"), QStringLiteral("Styles]"), QStringLiteral("Style:"),
                   QStringLiteral("[Events]"), QStringLiteral("Format:"), QStringLiteral("Dialogue:"),
                   QStringLiteral("Comment:"), QStringLiteral("Picture:"), QStringLiteral("Sound: "),
                   QStringLiteral("Movie:"), QStringLiteral("Command:"), QStringLiteral("[Fonts]"),
                   QStringLiteral("fontname:"), QStringLiteral("[Graphics]"), QStringLiteral("filename:")});
    // Set after the items are added, since filling an empty box makes its first item current.
    box->setCurrentText(RegReadStr(kFindKey, kFindValue, QStringLiteral("[Script Info]")));
    return box;
}

void StoreSourceFindText(const QComboBox* Box)
{
    Registry reg;
    if (reg.OpenKey(kFindKey, true))
        reg.WriteString(kFindValue, Box->currentText());
}
