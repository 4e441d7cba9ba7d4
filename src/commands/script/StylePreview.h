// The style editor joined to the document and the film while it is open:
// choosing a style moves the list to an entry that shows it and plays that
// entry; a style no entry uses is lent to the current entry on Apply and put
// back before undo, redo, a rename, the style's deletion and when the editor
// closes; the preview button opens the preview film when no player runs; a
// point picked on the video gives the margins of the shown style, and the
// style's anchor point is handed to the video overlay.
//
// One StylePreview per opening of the editor; it plugs itself into the
// editor's controller before the first pass (Plug).
#pragma once

#include "commands/script/StyleLending.h"

#include <QString>

#include <memory>
#include <optional>

class Editor;
class StyleEditController;

class StylePreview {
public:
    // The editor opens: no picked point is pending, the overlay knows a
    // tool shows its point, tracing of the playing entry holds still.
    explicit StylePreview(Editor& Ed);
    // Lent entries go back (the controller normally did so already).
    ~StylePreview();
    StylePreview(const StylePreview&) = delete;
    StylePreview& operator=(const StylePreview&) = delete;

    // Sets the controller's preview hooks to this preview.
    void Plug(StyleEditController& Ctl);

    // "预览时播放本条字幕视频": play the entry rather than show its first frame.
    bool PlayThis = false;
    // What the last choice of a style found (caption of the part group,
    // rename allowed, the style unused).
    const StyleLineChoice& Choice() const { return choice_; }
    StyleLending& Lending() { return *lending_; }

    // Plays the current entry, or shows its first frame (PlayThis clear).
    void PlayThisEntry();
    // The preview button: opens the preview film when no player runs, then
    // plays the current entry.
    void DisplayButtonClick();
    // The Apply button: applies at once and, with the player open, previews.
    void AppllyButtonClick();

    // A finished pick on the video (AutoMargin: the option shows and is
    // checked): the margins it gives become the shown style's and are
    // applied at once. The margin edit to focus; nothing when no pick was
    // taken.
    std::optional<MarginEdit> ScreenToPos(bool AutoMargin);
    // The anchor point of the shown style with these margin texts goes to
    // the overlay (ModifyCoor).
    void MarginChanged(const QString& MarginL, const QString& MarginR, const QString& MarginV);

    // The editor is going away with its document: the lending ends without
    // putting anything back, and nothing is touched any more.
    void Forget();
    // A player came or went: a film the preview button started plays the
    // entry once it is open.
    void PlayerChanged();

private:
    bool gotoStyleLine(const QString& Name);
    void restore(const QString& Name);

    Editor& ed_;
    StyleEditController* ctl_ = nullptr;
    std::unique_ptr<StyleLending> lending_;
    StyleLineChoice choice_;
    bool opening_ = false;
    // The preview button started the film, which is not open yet.
    bool waitingForFilm_ = false;
};
