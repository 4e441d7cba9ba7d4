#include "editor/ActionIds.h"

const QString& ActionName(ActionId Id)
{
    static const QString names[] = {
#define LUMETRA_ACTION_ID(Name) QStringLiteral(#Name),
        LUMETRA_ACTION_IDS(LUMETRA_ACTION_ID)
#undef LUMETRA_ACTION_ID
    };
    return names[int(Id)];
}
