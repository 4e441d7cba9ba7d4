/*
 * Clears Lines and answers false whatever the arguments, so the caller gets no file to write.
 */
#include "core/ScriptWriter.h"

bool BuildScriptLines(Editor& Ed, const QString& FileName, TFileProperties& FileProperties,
                      bool SelectOnly, QStringList& Lines)
{
    Q_UNUSED(Ed);
    Q_UNUSED(FileName);
    Q_UNUSED(FileProperties);
    Q_UNUSED(SelectOnly);
    Lines.clear();
    return false;
}
