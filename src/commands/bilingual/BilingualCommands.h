// The bilingual menu's commands on the editor: the two bilingual forms, the
// language order, clearing one language, simplified/traditional conversion,
// width and Chinese punctuation.
#pragma once

class Editor;

void RegisterBilingualCommands(Editor& Ed);
