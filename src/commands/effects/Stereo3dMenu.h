// The "3D电影字幕" sub-menu as it opens: the 3D command offers to make a 3D
// subtitle or, in a 3D document, to edit it, and going back to 2D is only
// offered in a 3D document.
#pragma once

class Editor;

void M3DSubClick(Editor& Ed);
