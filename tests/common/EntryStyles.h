#pragma once
// The style an entry's dialogue fields name, as the script tests read it.
#include "core/Document.h"
#include "script/DialogFields.h"

#include <QString>

inline QString StyleOf(const Document& Doc, int I)
{
    return GetScriptDialogFiled(Doc.ScriptDialogList().at(I), dfStyle);
}
