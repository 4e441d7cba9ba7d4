// The parts of the main window the film player works in, filled by the
// window: the window itself (its dialogs' and messages' owner), the lower
// pages, the movie panel with the panel the player draws in and the track
// panel, the splitters and the editor's places the play page lays out, the
// status bar, the end-time field, the entry list and the movie panel's
// popup menu. Any may be null.
#pragma once

class QAbstractItemView;
class QMenu;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QWidget;

struct PlayerPanes {
    QWidget* Window = nullptr;
    QTabWidget* Pages = nullptr;
    QWidget* EditorPage = nullptr;
    QWidget* PlayPage = nullptr;
    QWidget* MoviePanel = nullptr;
    // Inside the movie panel: the player's native window goes here.
    QWidget* VideoPanel = nullptr;
    // Inside the movie panel, below the video.
    QWidget* TrackPanel = nullptr;
    QSplitter* MainSplitter = nullptr;
    // The play page's splitter: the movie panel above the editor panel.
    QSplitter* MovieEditorSplitter = nullptr;
    // The text editor's place under the film.
    QWidget* EditorPanel = nullptr;
    // The text editor pane that moves between the editor page and there.
    QWidget* SubTitlePanel = nullptr;
    QStatusBar* StatusBar = nullptr;
    QWidget* EndTimeField = nullptr;
    QAbstractItemView* EntryList = nullptr;
    QMenu* MoviePopupMenu = nullptr;
};
