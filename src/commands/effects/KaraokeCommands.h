// The karaoke commands of the main window: the timing recorder and the
// play-line calibration that shares its window, the fill style of karaoke
// tags and the lead-in of background lines. Their windows are the
// TimingToolHost's (editor/TimingToolHost.h).
#pragma once

#include <QList>

struct Action;
class Editor;
struct FillStyleQuery;

// The fill style most used by the entries (the selected ones when
// OnlySel); the stored style when none is used most.
int GetKalaOKSecStyle(const Editor& Ed, bool OnlySel);

// Opens the recorder on the current entry, starting the document's film
// first when none plays. Refused for 3D documents and without a film.
void Action_KalaOkExecute(Editor& Ed);
// Entries selected, the film menu enabled, no tool window open.
void Action_KalaOkUpdate(const Editor& Ed, Action& A);
// Opens the recorder's window in calibration mode: the adjustments of the
// current entry go through the time panel's calibration in its scope; undo
// reaches only the steps made while it is open.
void Action_PlayLineExecute(Editor& Ed);
void Action_PlayLineUpdate(const Editor& Ed, Action& A);

// The fill style of the karaoke entries (only the selected ones when
// Query.OnlySel) becomes Query.Style: one snapshot step, none when no entry
// changes; the style is stored as the last one used.
void ApplyKalaOKSecStyle(Editor& Ed, const FillStyleQuery& Query);
void Action_KalaOKSecStyleExecute(Editor& Ed);
// The selected karaoke entries get a lead-in of Value centiseconds: one
// snapshot step, none when no entry changes.
void ApplyKalaOKSecTime(Editor& Ed, int Value);
void Action_KalaOKSecTimeExecute(Editor& Ed);
// Entries selected and no tool window open.
void KaraokeToolUpdate(const Editor& Ed, Action& A);

void RegisterKaraokeCommands(Editor& Ed);
