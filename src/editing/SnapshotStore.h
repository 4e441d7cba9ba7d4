// The files of undo snapshots in the temporary folder: a base name per
// record, one file per list ("base.Txt", ".Tme", ".Dig", ".Had", ".tag",
// ".Oth", ".Font", ".Grap"), written all or none and read all or none; and
// the line files of the parked stacks. The lists of the last few snapshots
// written or read are also kept in memory, sharing their texts with the
// document: reading such a snapshot back, while its files are still the
// ones written, decodes nothing.
#pragma once

#include "editing/UndoRecord.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <list>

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
               QString& Error);
    // Reads the lists Set covers; nothing is kept unless all read and the
    // three per-entry lists agree in length.
    bool Read(const QString& Dir, const QString& Base, const SnapshotSet& Set, SnapshotLists& Lists,
              QString& Error);
    void Delete(const QString& Dir, const QString& Base);

    // How many snapshots are kept in memory at most.
    static constexpr int kKeptSnapshots = 4;

private:
    // What a file was like when written: a file changed since (or gone)
    // is read again.
    struct FileStamp {
        qint64 size = -1;
        qint64 modified = 0; // ns
        qint64 changed = 0;  // ns
        quint64 file = 0;
        bool operator==(const FileStamp&) const = default;
    };
    struct Kept {
        QString path; // Dir and base name
        SnapshotSet set;
        SnapshotLists lists;
        std::array<FileStamp, 8> stamps;
    };
    static FileStamp stampOf(const QString& Path);
    void keep(Kept Snapshot);
    // The kept lists of Dir/Base when they cover Set and the files are
    // unchanged; null otherwise.
    const Kept* kept(const QString& Dir, const QString& Base, const SnapshotSet& Set);

    QString lastStamp_;
    int stampSeq_ = 0;
    std::list<Kept> kept_; // the most recently used first
};

// UTF-8 with byte-order mark, every line ended by CR LF; and back.
bool WriteUndoLines(const QString& Path, const QStringList& Lines, QString& Error);
bool ReadUndoLines(const QString& Path, QStringList& Lines, QString& Error);
