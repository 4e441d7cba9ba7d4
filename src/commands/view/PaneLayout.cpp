/*
 * Computes sizes and splitter positions for the main window's panes from plain numbers; only
 * ClampMovieEditorSplitterY writes to its input.
 */
#include "commands/view/PaneLayout.h"

#include "editor/Settings.h"

#include <QtGlobal>

int ClampMovieEditorSplitterY(TWindowSize& LastW, int PageControlHeight)
{
    // Leaves at least 150 beyond the splitter: with height 500, a stored 400 becomes 350. Below a
    // height of 150 the position is 0.
    if (PageControlHeight - LastW.MovieEditorSplitterY < 150)
        LastW.MovieEditorSplitterY = qMax(0, PageControlHeight - 150);
    return LastW.MovieEditorSplitterY;
}

int PageControlStoredSize(const TWindowSize& LastW, bool SideBySide)
{
    return SideBySide ? LastW.SplitterX : LastW.SplitterY;
}

PlayPageHeights PageControlResizeHeights(int PageControlHeight, int MoviePanelHeight, int EditorPanelHeight)
{
    PlayPageHeights h{qMax(255, PageControlHeight), EditorPanelHeight};
    // With 240, 120 and any editor height the result is 255 and 105.
    if (MoviePanelHeight < 150)
        h.EditorPanel = h.PageControl - 150;
    h.EditorPanel = qMax(100, h.EditorPanel);
    return h;
}

int PanelsReSizeLimit(int Size, int Room, int MinSize)
{
    // The minimum wins over the room: size 500, room 300 and minimum 200 give 200.
    return qMax(qMin(Size, Room - MinSize), MinSize);
}

int PageControlSizeLimit(int Size, bool SideBySide, int UserPanelWidth, int UserPanelHeight,
                         int TimeCheckPanelHeight, int MinSize)
{
    return PanelsReSizeLimit(Size, SideBySide ? UserPanelWidth : UserPanelHeight - TimeCheckPanelHeight, MinSize);
}
