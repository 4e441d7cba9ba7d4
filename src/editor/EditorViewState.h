// The view state of an editor as the logic sees it without a window.
#pragma once

class Editor;
struct ViewState;

// The document, and the current entry's style as the grid's style cell.
ViewState EditorViewState(const Editor& Ed);
