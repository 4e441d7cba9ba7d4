// The files of undo snapshots in the temporary folder: a base name per
// record, one file per list ("base.Txt", ".Tme", ".Dig", ".Had", ".tag",
// ".Oth", ".Font", ".Grap"), written all or none and read all or none; and
// the line files of the parked stacks. The lists of the last few snapshots
// written or read are also kept in memory, sharing their texts with the
// document: reading such a snapshot back, while its files are still the
// ones written, decodes nothing. A snapshot may be kept before its files
// are written (Keep): a command then does not wait for the disk; the files
// follow (WritePending, or StartWrite on a worker thread), at the latest
// when the snapshot leaves memory.
#pragma once

#include "editing/UndoRecord.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <future>
#include <list>
#include <vector>

// The lists of a snapshot, in file order: entry texts, time lines, dialogue
// prefixes, script head, LRC ID tags, other event lines, fonts, pictures.
using SnapshotLists = std::array<QStringList, 8>;

class SnapshotStore {
public:
    SnapshotStore() = default;
    SnapshotStore(const SnapshotStore&) = delete;
    SnapshotStore& operator=(const SnapshotStore&) = delete;
    // Waits for a write under way: the folder may go next.
    ~SnapshotStore();

    // A base name no snapshot in Dir has yet, from the time Now.
    QString NewBaseName(const QString& Dir, const QDateTime& Now);
    // Writes the lists Set covers; on failure removes what it wrote and
    // gives the reason.
    bool Write(const QString& Dir, const QString& Base, const SnapshotSet& Set, const SnapshotLists& Lists,
               QString& Error);
    // Keeps the lists Set covers in memory; their files are written by
    // WritePending, or when the snapshot would leave memory.
    void Keep(const QString& Dir, const QString& Base, const SnapshotSet& Set, const SnapshotLists& Lists);
    // Writes the files of every snapshot kept without them. A snapshot whose
    // files cannot be written stays in memory for good (it is still read
    // back from there) and is not tried again; false with the reason then
    // (also for such a failure met earlier, when a snapshot left memory).
    bool WritePending(QString& Error);
    // Starts writing the files of every snapshot kept without them on a
    // worker thread, in the order they were taken, after a write still under
    // way; the lists go to it as copies, which the document's later changes
    // leave alone. Done is called on the worker when the files are written;
    // FinishWrite then takes the outcome. Until then such a snapshot is read
    // from memory; one that leaves memory or is deleted waits for its files.
    void StartWrite(std::function<void()> Done);
    // Waits for the write under way, if any, and takes its outcome: false
    // with the reason when files could not be written (those snapshots stay
    // in memory, as with WritePending).
    bool FinishWrite(QString& Error);
    // Whether a snapshot waits for its files.
    bool HasPending() const;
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
    // Whether a kept snapshot's files are on disk: written (and unchanged
    // while the stamps say so), still to be written, or not writable (the
    // memory copy is the only one).
    enum class Files { Written, Pending, Writing, Failed };
    struct Kept {
        QString path; // Dir and base name
        SnapshotSet set;
        SnapshotLists lists;
        std::array<FileStamp, 8> stamps;
        QString dir;
        QString base;
        Files files = Files::Written;
    };
    static FileStamp stampOf(const QString& Path);
    // Writes the files of Snapshot and takes their stamps; on failure removes
    // what it wrote.
    static bool writeFiles(Kept& Snapshot, QString& Error);
    void keep(Kept Snapshot);
    // The kept lists of Dir/Base when they cover Set and the files are
    // unchanged; null otherwise.
    const Kept* kept(const QString& Dir, const QString& Base, const SnapshotSet& Set);

    // What a write on the worker gives back for one snapshot.
    struct Outcome {
        QString path;
        std::array<FileStamp, 8> stamps;
        bool written = false;
        QString error;
    };
    // Takes the outcome of the write under way into the kept snapshots.
    void finishWrite(QString& Error);

    std::future<std::vector<Outcome>> writing_;
    QString lastStamp_;
    int stampSeq_ = 0;
    std::list<Kept> kept_; // the most recently used first
    QString unreported_;   // why files could not be written as a snapshot left memory
};

// UTF-8 with byte-order mark, every line ended by CR LF; and back.
bool WriteUndoLines(const QString& Path, const QStringList& Lines, QString& Error);
bool ReadUndoLines(const QString& Path, QStringList& Lines, QString& Error);
