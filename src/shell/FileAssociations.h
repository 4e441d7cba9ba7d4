// The program as the opener of SRT, SSA, ASS and LRC files: whether a type
// is associated with this copy, the queue of changes that the options
// dialog's Apply fills through the four association actions, and applying
// that queue to the desktop's associations (platform/DesktopAssociations).
#pragma once

#include "editor/AssociationQueue.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

class Editor;
struct DesktopFileType;

// One of the four file types.
struct AssociationType {
    QString Extension;   // ".srt"
    QString ProgID;      // "Lumetra_Srt": also the name of our desktop file
    QString Description; // "SubRip"
    QString ShortName;   // "srt": the icon "ico/srt.ico" beside the program
    QString ActionName;  // Action_SrtAssociated
    QString MimeType;    // the media type the extension is given
    QString SubClassOf;
};
// ".srt", ".ssa", ".ass", ".lrc", in this order.
const QList<AssociationType>& AssociationTypes();
// The type of FileExt (with its dot, letter case counts), nullptr for others.
const AssociationType* FindAssociationType(const QString& FileExt);

// The open command of this program ("<program>" %f).
QString ProgramOpenCommand(const Editor& Ed);
// True when the desktop opens FileExt with this program's open command.
bool CheckAssociated(const Editor& Ed, const QString& FileExt);
// The association actions' check marks come from the desktop's last answer,
// kept until this program changes an association or ForgetAssociationChecks
// is called (the window calls it when the program becomes active again, as
// another program may have changed them): nothing reads the desktop's files
// on every update.
void ForgetAssociationChecks();
// Queues FileExt for association with ProgID Filetype, unless this program
// opens it already. When another program opens it, the user is asked first
// ("文件关联"); No queues nothing.
void SetAssociated(Editor& Ed, const QString& FileExt, const QString& Filetype);
// Queues FileExt for release when this program opens it; an extension that
// another program opens is left alone.
void CancelAssociated(Editor& Ed, const QString& FileExt);
// Carries the queue out: releases first, then associations, then the
// desktop is told. The queue is left as it is. False when a file could not
// be written or removed.
bool ApplyAssociations(Editor& Ed);
// The options dialog's Apply for the four boxes (".srt", ".ssa", ".ass",
// ".lrc" ticked or not): empties the queue, runs each association action so
// that its check mark equals the box (queuing what really changes), applies
// the queue and brings the check marks up to date.
bool ApplyAssociationChoices(Editor& Ed, const std::array<bool, 4>& Ticked);

// Uninstall: releases every type whose desktop file of ours runs a program
// in this program's folder; associations of other copies stay.
void RemoveProgramAssociations(const Editor& Ed);

// Binds the four association actions: Execute turns the check mark round
// and queues the change; Update sets the mark from CheckAssociated.
void RegisterAssociationCommands(Editor& Ed);
