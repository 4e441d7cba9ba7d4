// The LRC document commands of the Format menu: the ID-tag dialog's result
// going into the document, and the state of the LRC commands.
#pragma once

#include "core/LrcIDtags.h"

class Action;
class Editor;

// Enabled exactly while the document is an LRC document (Action_LrcIDtags,
// Action_LrcScriTagsCode).
void Action_LrcIDtagsUpdate(const Editor& Ed, Action& A);

// What the tag dialog shows for the document.
LrcIDtagsFields LrcIDtagsDialogFields(const Editor& Ed);
// The tag dialog's OK: one undo step "LRC标签设置" holding the old list, then
// the list made from Fields (JoinLrcIDtags).
void SetLrcIDtagsFromDialog(Editor& Ed, const LrcIDtagsFields& Fields);
