/*
 * Links an open style editor to the document and the player. Plug installs three hooks, through
 * which the controller makes a chosen style's entry current, lends the current entry to a style
 * and ends lendings. In the other direction, this class asks the controller to apply edits and
 * reads the shown style and script resolution from it. Forget empties lending_ and ctl_; showing,
 * restoring and playing an entry test the first, applying and the margin work test the second.
 */
#include "commands/script/StylePreview.h"

#include "editor/Editor.h"
#include "editor/PlayerControl.h"
#include "commands/script/StyleEditor.h"

StylePreview::StylePreview(Editor& Ed)
    : ed_(Ed)
    , lending_(std::make_unique<StyleLending>(Ed))
{
    PlayerControl& pc = PlayerControlOf(ed_);
    // No point picked on the video yet.
    ClearCoordinate(pc.Pick.VideoCoor);
    pc.ModifyShow = true;
}

StylePreview::~StylePreview()
{
    // After Forget there is nothing to restore, and neither the document nor the player control is
    // touched.
    if (!lending_)
        return;
    restore(QString());
    PlayerControlOf(ed_).ModifyShow = false;
}

void StylePreview::Forget()
{
    lending_.reset();
    ctl_ = nullptr;
}

void StylePreview::Plug(StyleEditController& Ctl)
{
    // The hooks capture this object, so the controller must not call them once the preview is
    // destroyed.
    ctl_ = &Ctl;
    Ctl.GotoStyleLine = [this](const QString& Name) { return gotoStyleLine(Name); };
    Ctl.LendCurrentEntry = [this](const QString& Name, int RadioIndex) {
        return lending_ ? lending_->Lend(Name, RadioIndex) : -1;
    };
    Ctl.RestoreLentEntries = [this](const QString& Name) { restore(Name); };
}

bool StylePreview::gotoStyleLine(const QString& Name)
{
    if (!lending_)
        return true;
    choice_ = ::GotoStyleLine(ed_, Name);
    if (choice_.StyleNoUse)
        return false;
    PlayThisEntry();
    return true;
}

void StylePreview::restore(const QString& Name)
{
    if (!lending_)
        return;
    // A name ends only the lendings to that style; an empty name ends all of them.
    if (!Name.isEmpty()) {
        lending_->RestoreStyleFromBorrowList(Name);
        return;
    }
    if (!lending_->RestoreFromBorrowList())
        return;
    // The current entry is selected again.
    Document& doc = ed_.Doc;
    const int current = doc.Selection.ItemIndex();
    if (current >= 0 && current < doc.Count())
        doc.Selection.SetSelected(current, true);
}

void StylePreview::PlayThisEntry()
{
    if (!lending_)
        return;
    PlayerControl& pc = PlayerControlOf(ed_);
    // What was just applied or lent reaches the player before it seeks.
    pc.IdleHandOver();
    pc.MPCPlayThis(PlayThis ? 1 : 0);
}

void StylePreview::DisplayButtonClick()
{
    if (!lending_)
        return;
    // The entry plays once the film is open (PlayerChanged).
    if (OpenPreviewFilm(ed_, opening_, waitingForFilm_))
        PlayThisEntry();
}

void StylePreview::PlayerChanged()
{
    // The flag is cleared before playing, so one click on the preview button starts the entry at
    // most once.
    const bool waiting = waitingForFilm_;
    waitingForFilm_ = false;
    if (waiting && lending_ && ed_.Host().PlayerWindowOpen())
        PlayThisEntry();
}

void StylePreview::AppllyButtonClick()
{
    if (!ctl_)
        return;
    ctl_->Apply();
    if (ed_.Host().PlayerWindowOpen())
        DisplayButtonClick();
}

std::optional<MarginEdit> StylePreview::ScreenToPos(bool AutoMargin)
{
    if (!ctl_ || ctl_->Closed())
        return std::nullopt;
    TStyle style = ctl_->Shown().Style;
    // The leading :: is needed: inside the class the member ScreenToPos hides the free function.
    const std::optional<PickedMargins> m = ::ScreenToPos(PlayerControlOf(ed_).Pick.VideoCoor, AutoMargin,
                                                         style.Alignment, ctl_->PlayResX(), ctl_->PlayResY());
    if (!m)
        return std::nullopt;
    // As the margin edits would store the texts.
    const auto take = [](const std::optional<QString>& Text, float& Value) {
        // A missing or non-numeric text leaves ok false and the margin as it was: a pick giving
        // only MarginV "30" changes that margin alone.
        bool ok = false;
        const float v = Text ? Text->toFloat(&ok) : 0;
        if (ok)
            Value = v;
    };
    take(m->MarginL, style.MarginL);
    take(m->MarginR, style.MarginR);
    take(m->MarginV, style.MarginV);
    ctl_->SetValues(style);
    AppllyButtonClick();
    return m->Focus;
}

void StylePreview::MarginChanged(const QString& MarginL, const QString& MarginR, const QString& MarginV)
{
    if (!ctl_ || ctl_->Closed())
        return;
    ::MarginChanged(PlayerControlOf(ed_).Pick.ModifyCoor, MarginL, MarginR, MarginV, ctl_->Shown().Style.Alignment,
                    ctl_->PlayResX(), ctl_->PlayResY());
}
