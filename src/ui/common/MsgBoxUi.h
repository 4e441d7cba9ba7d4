// The window side of MsgBox: the box itself (QMessageBox, on top, Windows-style
// button ids) and the placement that centres the next modal window over its owner.
#pragma once

#include <QString>

class QObject;
class QWidget;

// Shows a box for MsgBox: caption and text as given, the button set, icon and
// default button from the style bits; returns the id of the button chosen.
int ShowMessageBox(QObject* owner, const QString& caption, int flags, const QString& text);

// Closes the boxes open over Owner's window without an answer of the user's
// (each returns as though closed by its title bar): what they ask about is
// over.
void DismissMessageBoxesOver(QWidget* Owner);

// Queues one placement: when the main thread next works off its queue, the
// window that is active then (the modal box or form opened meanwhile) is
// centred over owner's window inside the work area of its screen.
void QueueCenterOverOwner(QObject* owner);

// Installs both into MsgBox (handler and modal placement hook).
void InstallMsgBoxUi();
