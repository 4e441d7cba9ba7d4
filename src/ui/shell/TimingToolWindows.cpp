// Timing with the film: the film and the karaoke windows.
#include "ui/shell/TimingToolWindows.h"

#include "commands/effects/KaraokeLayoutCommands.h"
#include "commands/effects/KaraokeRecorder.h"
#include "editor/Editor.h"
#include "editor/PlayerControl.h"
#include "ui/common/DialogHost.h"
#include "ui/effects/BeforTimeForm.h"
#include "ui/effects/CountDownForm.h"
#include "ui/effects/KalaOKSecStyleForm.h"
#include "ui/effects/KalaOkForm.h"
#include "ui/effects/KalaOkStyleForm.h"
#include "ui/effects/Stereo3dForm.h"
#include "ui/player/PlayTab.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>

namespace {

// A dialog's answer handed to its command. Applied, it is work on the
// document that starts through the executor: what was typed in the entry
// editor while the window was open lands first. A cancel only ends the
// command's wait.
void RunChoice(Editor& Ed, bool Accepted, const QString& Caption, const std::function<void(bool Ok)>& Done)
{
    if (Accepted)
        Ed.Actions.Run([&] { Done(true); }, Caption);
    else
        Done(false);
}

} // namespace

TimingToolWindows::TimingToolWindows(Editor& Ed, DialogHost& Host, PlayTab& Tab)
    : ed_(Ed), host_(Host), tab_(Tab)
{
}

bool TimingToolWindows::OpenFilm(const QString& MediaFileName, bool PlayHere, std::function<void()> Opened)
{
    if (tab_.PlayerWindowOpen()) {
        if (Opened)
            Opened();
        return true;
    }
    // A start under way is waited for, not toggled off.
    if (!tab_.Starting() && !tab_.OpenMediaFile(MediaFileName, PlayHere))
        return false;
    if (Opened)
        tab_.AfterOpen(&tab_, std::move(Opened));
    return true;
}

void TimingToolWindows::CloseFilm()
{
    if (tab_.PlayerWindowOpen() || tab_.Starting())
        tab_.MPCClose(false);
}

TimingToolWindows::~TimingToolWindows()
{
    delete toolWindow_.data();
}

void TimingToolWindows::ShowKaraokeRecorder(std::unique_ptr<KaraokeRecorder> Recorder)
{
    auto* form = new TKalaOkForm(ed_, std::move(Recorder), host_.DialogParent());
    toolWindow_ = form;
    host_.SetToolWindow(form);
    form->show();
    // The main window takes the focus for a moment, then the recorder.
    if (QWidget* main = host_.DialogParent())
        main->activateWindow();
    form->activateWindow();
    form->raise();
}

void TimingToolWindows::FillStyleDialog(const FillStyleQuery& Query,
                                        std::function<void(const FillStyleQuery&, bool Ok)> Done)
{
    auto* form = new TKalaOKSecStyleForm(Query, host_.DialogParent());
    host_.SetToolWindow(form);
    DialogHost* host = &host_;
    Editor* ed = &ed_;
    QObject::connect(form, &QDialog::finished, form, [form, host, ed, Done](int Result) {
        host->SetToolWindow(nullptr);
        RunChoice(*ed, Result == QDialog::Accepted, form->windowTitle(),
                  [&](bool Ok) { Done(form->Choice(), Ok); });
    });
    form->show();
}

void TimingToolWindows::CountDownDialog(const CountDownQuery& Query,
                                        std::function<void(const CountDownQuery&, bool Ok)> Done)
{
    auto* form = new TCountDownForm(ed_, Query, host_.DialogParent());
    host_.SetToolWindow(form);
    DialogHost* host = &host_;
    Editor* ed = &ed_;
    QObject::connect(form, &QDialog::finished, form, [form, host, ed, Done](int Result) {
        host->SetToolWindow(nullptr);
        RunChoice(*ed, Result == QDialog::Accepted, form->windowTitle(),
                  [&](bool Ok) { Done(form->Choice(), Ok); });
    });
    form->show();
}

void TimingToolWindows::ShowKaraokeLayout(std::unique_ptr<KaraokeLayoutSession> Session)
{
    auto* form = new TKalaOkStyleForm(ed_, std::move(Session), host_.DialogParent());
    toolWindow_ = form;
    host_.SetToolWindow(form);
    // The list does not follow the film while the layout is edited.
    ed_.Player().ModifyShow = true;
    Editor* ed = &ed_;
    QObject::connect(form, &QObject::destroyed, host_.DialogParent(), [ed] { ed->Player().ModifyShow = false; });
    form->show();
}

bool TimingToolWindows::LeadInDialog(int& Value)
{
    TBeforTimeForm form(host_.DialogParent());
    form.ShowAdvTrackBarDropDown->setValue(Value);
    if (form.exec() != QDialog::Accepted)
        return false;
    Value = form.ShowAdvTrackBarDropDown->value();
    return true;
}

void TimingToolWindows::Stereo3dDialog(const Stereo3dDialogState& State,
                                       std::function<void(int Ret, int FormatItem, const QString& DepthText)> Done)
{
    PlayTab* tab = &tab_;
    auto* form = new TSubTitleText3DForm(
        ed_, State, [tab] { tab->OpenMediaFile(QStringLiteral("PREVIEW"), false); }, host_.DialogParent());
    host_.SetToolWindow(form);
    // The overlay keeps its focus frame while the dialog edits positions.
    PlayerControl* player = &ed_.Player();
    player->ModifyShow = true;
    DialogHost* host = &host_;
    Editor* ed = &ed_;
    QObject::connect(form, &QDialog::finished, form, [form, host, player, ed, Done](int) {
        host->SetToolWindow(nullptr);
        player->ModifyShow = false;
        RunChoice(*ed, form->Ret == 1, form->windowTitle(),
                  [&](bool) { Done(form->Ret, form->FormatItem(), form->DepthText()); });
    });
    // A batch step's defaults are set from the modal script editor: the
    // dialog is modal over it, as every step's dialog, and the values are
    // stored before the step's command returns.
    if (State.SetDefaults) {
        form->exec();
        return;
    }
    form->show();
}

int AskAudioSeconds(QWidget* Parent)
{
    TBeforTimeForm form(Parent);
    form.setWindowTitle(QStringLiteral("未测出音频时长，请输入:"));
    form.ShowLabel->setText(QStringLiteral("音频时长"));
    form.Label1->setText(QStringLiteral("秒"));
    form.ShowAdvTrackBarDropDown->setRange(10, 1000);
    form.ShowAdvTrackBarDropDown->setSingleStep(10);
    form.ShowAdvTrackBarDropDown->setValue(300);
    // A length is needed: there is no way out without one.
    form.CancelButton->setEnabled(false);
    form.exec();
    return form.ShowAdvTrackBarDropDown->value();
}
