// Pane sizes of the main window's two layouts, without widgets: the entry
// list beside (side by side) or above (stacked) the lower page control that
// holds the text editor and the player, and the editor under the video on
// the play page.
#pragma once

struct TWindowSize;

// The video keeps at least 150 pixels of the play page: when the page is
// less than 150 pixels higher than the editor under the video, the editor
// gets the page's height less 150 (never below 0). Returns the height kept
// in LastW.MovieEditorSplitterY.
int ClampMovieEditorSplitterY(TWindowSize& LastW, int PageControlHeight);

// The stored size of the lower page control in the chosen layout: its
// width side by side, its height stacked.
int PageControlStoredSize(const TWindowSize& LastW, bool SideBySide);

// Minimum heights while the player and the editor share the stacked play
// page: the page control at least 255 pixels high; a video lower than 150
// pixels gives the editor the page's height less 150; the editor at least
// 100 pixels high.
struct PlayPageHeights {
    int PageControl;
    int EditorPanel;
};
PlayPageHeights PageControlResizeHeights(int PageControlHeight, int MoviePanelHeight, int EditorPanelHeight);

// The size of a pane kept inside the room its container leaves: at most
// Room - MinSize, at least MinSize (MinSize wins when the room is too
// small). The lower page control against the user panel (its width side by
// side; stacked, its height against the user panel's height less the time
// calibration panel), and the editor pane under the video against the play
// page.
int PanelsReSizeLimit(int Size, int Room, int MinSize);
int PageControlSizeLimit(int Size, bool SideBySide, int UserPanelWidth, int UserPanelHeight,
                         int TimeCheckPanelHeight, int MinSize);
