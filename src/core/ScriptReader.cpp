#include "core/ScriptReader.h"

bool ReadScriptFile(Document& Doc, const QStringList& Lines, const TScriptReadContext& Context)
{
    // SSA and ASS scripts cannot be read yet.
    Q_UNUSED(Doc);
    Q_UNUSED(Lines);
    Q_UNUSED(Context);
    return false;
}
