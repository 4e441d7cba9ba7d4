/*
 * Maps action ids to names and back through one string table made from the enum's own list, so id
 * and index agree.
 */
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

std::optional<ActionId> ActionIdOf(QStringView Name)
{
    for (int i = 0; i < ActionIdCount; ++i)
        if (ActionName(ActionId(i)) == Name)
            return ActionId(i);
    return std::nullopt;
}
