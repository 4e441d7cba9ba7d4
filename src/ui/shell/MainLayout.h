// The panes of the main window's client area in their two layouts: the
// entry list group beside the lower page control (side by side) or above it
// (stacked), with the splitter between them; the editor under the video on
// the play page; what the lower page control does when its page in front
// changes or it is resized; and the empty menu of the two time fields while
// the player runs. It works on the pane containers by their component
// names, whatever list and editor they hold.
#pragma once

#include "editor/ActionIds.h"

#include <QObject>

#include <functional>

class Editor;
class QMainWindow;
class QMenu;
class QWidget;

class MainLayout : public QObject {
    Q_OBJECT
public:
    MainLayout(QMainWindow* Form, Editor& Ed);

    // Lays the panes out for the current state of Action_SplitterV: the
    // lower page control at the right, LastW.SplitterX wide, or at the
    // bottom, LastW.SplitterY high, the entry list filling the rest, a
    // 5-pixel splitter between; the editor under the video
    // LastW.MovieEditorSplitterY high, the video keeping 150 pixels.
    void SplitterVLayout();
    // The splitter between list and pages moved: the page control's size in
    // the current layout is kept.
    void MainSplitterMoved();
    // The play page shows or hides the editor under the video by
    // Action_MovieEditor (when the play page is in front).
    void PlayPageLayout();

    // The lower page control: the page in front changed (the editor takes
    // the focus on the editor page, the video panel on the play page), and
    // its minimum heights while the player and the editor share the stacked
    // play page.
    void PageControlChange(int Index);
    void PageControlResize();

    // While the player runs, the time fields have an empty menu: a right
    // click there shows none (it enters the play time).
    void SetTimeFieldsNullMenu(bool PlayerOpen);
    QMenu* NullPopupMenu() const { return nullMenu_; }

    // Opening a menu (the empty one too) holds the opacity fade.
    std::function<void()> MenuOpened;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    template <class T>
    T* pane(const char* Name) const;
    bool checked(ActionId Id) const;
    // Until the user sets the film's splitter (its stored height is -1), the
    // film takes its own share of the play page, the page growing into the
    // list as far as needed.
    void filmShareLayout();
    static constexpr int kFilmEditorHeight = 90;
    static constexpr int kFilmLeastHeight = 150;
    static constexpr int kListFloorHeight = 60;

    QMainWindow* form_;
    Editor& ed_;
    QMenu* nullMenu_;
    bool nullMenuSet_ = false;
};
