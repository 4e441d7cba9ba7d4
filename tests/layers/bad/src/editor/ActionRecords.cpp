// The records hold the names.
const char* const kNames[] = {"Action_Undo", "Action_Redo"};
