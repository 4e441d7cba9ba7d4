// The files of undo snapshots in the temporary folder: a base name per
// record, one file per list ("base.Txt", ".Tme", ".Dig", ".Had", ".tag",
// ".Oth", ".Font", ".Grap"), written all or none and read all or none; and
// the line files of the parked stacks.
#pragma once

#include "editing/UndoRecord.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>

// The lists of a snapshot, in file order: entry texts, time lines, dialogue
// prefixes, script head, LRC ID tags, other event lines, fonts, pictures.
using SnapshotLists = std::array<QStringList, 8>;

class SnapshotStore {
public:
    // A base name no snapshot in Dir has yet, from the time Now.
    QString NewBaseName(const QString& Dir, const QDateTime& Now);
    // Writes the lists Set covers; on failure removes what it wrote and
    // gives the reason.
    bool Write(const QString& Dir, const QString& Base, const SnapshotSet& Set, const SnapshotLists& Lists,
               QString& Error) const;
    // Reads the lists Set covers; nothing is kept unless all read and the
    // three per-entry lists agree in length.
    bool Read(const QString& Dir, const QString& Base, const SnapshotSet& Set, SnapshotLists& Lists,
              QString& Error) const;
    void Delete(const QString& Dir, const QString& Base) const;

private:
    QString lastStamp_;
    int stampSeq_ = 0;
};

// UTF-8 with byte-order mark, every line ended by CR LF; and back.
bool WriteUndoLines(const QString& Path, const QStringList& Lines, QString& Error);
bool ReadUndoLines(const QString& Path, QStringList& Lines, QString& Error);
