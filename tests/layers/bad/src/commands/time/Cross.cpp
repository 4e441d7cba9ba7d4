#include "editor/Editor.h"
#include "commands/edit/EntryCommands.h"
