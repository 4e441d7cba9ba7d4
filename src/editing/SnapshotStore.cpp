#include "editing/SnapshotStore.h"

#include "core/FileRoutines.h"
#include "core/TempFolder.h"
#include "core/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

struct SnapshotFile {
    const char* ext;
    bool annex;
};

// Order of writing; reading follows the same set.
constexpr SnapshotFile kSnapshotFiles[] = {
    {".Txt", false}, {".Tme", false}, {".Dig", false}, {".Had", false},
    {".tag", false}, {".Oth", false}, {".Font", true}, {".Grap", true},
};

QString SnapshotPath(const QString& Dir, const QString& Base, const char* Ext)
{
    return QDir(Dir).filePath(Base + QString::fromLatin1(Ext));
}

bool Covers(const SnapshotSet& Set, const SnapshotFile& File)
{
    return File.annex ? Set.annex : Set.entries;
}

} // namespace

QString SnapshotStore::NewBaseName(const QString& Dir, const QDateTime& Now)
{
    // Two records within one millisecond must not share their files: a
    // sequence number follows the time stamp then.
    const QString stamp = Now.toString(QStringLiteral("ddHHmmsszzz"));
    if (stamp == lastStamp_) {
        ++stampSeq_;
    } else {
        lastStamp_ = stamp;
        stampSeq_ = 0;
    }
    for (;;) {
        QString base = kUndoFilePrefix + stamp;
        if (stampSeq_ > 0)
            base += QLatin1Char('-') + QString::number(stampSeq_);
        // Every snapshot writes ".Txt" or ".Font" first; one kept in memory
        // may not have written them yet.
        const QString path = QDir(Dir).filePath(base);
        const bool taken = std::any_of(kept_.begin(), kept_.end(), [&](const Kept& k) { return k.path == path; });
        if (Dir.isEmpty() || (!taken && !QFileInfo::exists(SnapshotPath(Dir, base, ".Txt")) &&
                              !QFileInfo::exists(SnapshotPath(Dir, base, ".Font"))))
            return base;
        ++stampSeq_;
    }
}

SnapshotStore::FileStamp SnapshotStore::stampOf(const QString& Path)
{
    // Size and change times to the nanosecond, and the file itself: a file
    // written again within one millisecond at the same size still differs.
    struct stat st {};
    if (::stat(QFile::encodeName(Path).constData(), &st) != 0)
        return {};
    return {qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec,
            qint64(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec, quint64(st.st_ino)};
}

SnapshotStore::~SnapshotStore()
{
    QString error;
    finishWrite(error);
}

void SnapshotStore::keep(Kept Snapshot)
{
    std::erase_if(kept_, [&](const Kept& k) { return k.path == Snapshot.path; });
    kept_.push_front(std::move(Snapshot));
    // The least recently used leave memory (never the one just kept); one
    // still waiting for its files writes them first, one whose files could
    // not be written stays.
    for (auto k = kept_.end(); kept_.size() > size_t(kKeptSnapshots) && k != kept_.begin();) {
        --k;
        if (k->files == Files::Writing) {
            // Its files are on their way: they are there once the write ends.
            QString error;
            finishWrite(error);
            if (unreported_.isEmpty())
                unreported_ = error;
        }
        if (k->files == Files::Failed)
            continue;
        if (k->files == Files::Pending) {
            QString error;
            if (!writeFiles(*k, error)) {
                k->files = Files::Failed;
                if (unreported_.isEmpty())
                    unreported_ = error;
                continue;
            }
        }
        k = kept_.erase(k);
    }
}

bool SnapshotStore::writeFiles(Kept& Snapshot, QString& Error)
{
    QStringList written;
    for (size_t k = 0; k < Snapshot.lists.size(); ++k) {
        if (!Covers(Snapshot.set, kSnapshotFiles[k]))
            continue;
        const QString path = SnapshotPath(Snapshot.dir, Snapshot.base, kSnapshotFiles[k].ext);
        if (!WriteUndoLines(path, Snapshot.lists[k], Error)) {
            // A record without its files could not be restored.
            for (const QString& w : written)
                QFile::remove(w);
            return false;
        }
        written.append(path);
        Snapshot.stamps[k] = stampOf(path);
    }
    Snapshot.files = Files::Written;
    return true;
}

const SnapshotStore::Kept* SnapshotStore::kept(const QString& Dir, const QString& Base, const SnapshotSet& Set)
{
    const QString path = QDir(Dir).filePath(Base);
    for (auto k = kept_.begin(); k != kept_.end(); ++k) {
        if (k->path != path)
            continue;
        if ((Set.entries && !k->set.entries) || (Set.annex && !k->set.annex))
            return nullptr;
        // Without its files the memory copy is the snapshot.
        for (size_t f = 0; k->files == Files::Written && f < k->stamps.size(); ++f) {
            if (Covers(Set, kSnapshotFiles[f]) && stampOf(SnapshotPath(Dir, Base, kSnapshotFiles[f].ext)) != k->stamps[f])
                return nullptr;
        }
        kept_.splice(kept_.begin(), kept_, k);
        return &kept_.front();
    }
    return nullptr;
}

namespace {

// The lists Set covers, the others empty.
SnapshotLists CoveredLists(const SnapshotSet& Set, const SnapshotLists& Lists)
{
    SnapshotLists covered;
    for (size_t k = 0; k < Lists.size(); ++k) {
        if (Covers(Set, kSnapshotFiles[k]))
            covered[k] = Lists[k];
    }
    return covered;
}

} // namespace

bool SnapshotStore::Write(const QString& Dir, const QString& Base, const SnapshotSet& Set,
                          const SnapshotLists& Lists, QString& Error)
{
    Kept snapshot{QDir(Dir).filePath(Base), Set, CoveredLists(Set, Lists), {}, Dir, Base, Files::Pending};
    if (!writeFiles(snapshot, Error))
        return false;
    keep(std::move(snapshot));
    return true;
}

void SnapshotStore::Keep(const QString& Dir, const QString& Base, const SnapshotSet& Set, const SnapshotLists& Lists)
{
    keep(Kept{QDir(Dir).filePath(Base), Set, CoveredLists(Set, Lists), {}, Dir, Base, Files::Pending});
}

bool SnapshotStore::WritePending(QString& Error)
{
    QString earlier;
    finishWrite(earlier);
    Error = unreported_.isEmpty() ? earlier : unreported_;
    unreported_.clear();
    // The oldest first, as they were taken.
    for (auto k = kept_.rbegin(); k != kept_.rend(); ++k) {
        if (k->files != Files::Pending)
            continue;
        QString error;
        if (!writeFiles(*k, error)) {
            k->files = Files::Failed;
            if (Error.isEmpty())
                Error = error;
        }
    }
    return Error.isEmpty();
}

void SnapshotStore::StartWrite(std::function<void()> Done)
{
    QString error;
    finishWrite(error);
    if (unreported_.isEmpty())
        unreported_ = error;
    // The oldest first, as they were taken.
    std::vector<Kept> work;
    for (auto k = kept_.rbegin(); k != kept_.rend(); ++k) {
        if (k->files != Files::Pending)
            continue;
        k->files = Files::Writing;
        work.push_back(*k);
    }
    if (work.empty())
        return;
    writing_ = std::async(std::launch::async, [work = std::move(work), Done = std::move(Done)]() mutable {
        std::vector<Outcome> outcomes;
        for (Kept& k : work) {
            Outcome o;
            o.path = k.path;
            o.written = writeFiles(k, o.error);
            o.stamps = k.stamps;
            outcomes.push_back(std::move(o));
        }
        // The copies of the lists go here, on the worker.
        work.clear();
        if (Done)
            Done();
        return outcomes;
    });
}

void SnapshotStore::finishWrite(QString& Error)
{
    if (!writing_.valid())
        return;
    for (Outcome& o : writing_.get()) {
        const auto k = std::find_if(kept_.begin(), kept_.end(),
                                    [&](const Kept& x) { return x.path == o.path && x.files == Files::Writing; });
        if (k == kept_.end())
            continue;
        if (o.written) {
            k->stamps = o.stamps;
            k->files = Files::Written;
        } else {
            k->files = Files::Failed;
            if (Error.isEmpty())
                Error = o.error;
        }
    }
}

bool SnapshotStore::FinishWrite(QString& Error)
{
    Error.clear();
    finishWrite(Error);
    return Error.isEmpty();
}

bool SnapshotStore::HasPending() const
{
    return std::any_of(kept_.begin(), kept_.end(),
                       [](const Kept& k) { return k.files == Files::Pending || k.files == Files::Writing; });
}

bool SnapshotStore::Read(const QString& Dir, const QString& Base, const SnapshotSet& Set,
                         SnapshotLists& Lists, QString& Error)
{
    if (const Kept* k = kept(Dir, Base, Set)) {
        for (size_t f = 0; f < Lists.size(); ++f)
            Lists[f] = Covers(Set, kSnapshotFiles[f]) ? k->lists[f] : QStringList();
        return true;
    }
    SnapshotLists lists;
    for (size_t k = 0; k < lists.size(); ++k) {
        if (Covers(Set, kSnapshotFiles[k]) &&
            !ReadUndoLines(SnapshotPath(Dir, Base, kSnapshotFiles[k].ext), lists[k], Error))
            return false;
    }
    if (Set.entries && (lists[0].size() != lists[1].size() || lists[1].size() != lists[2].size())) {
        Error = SnapshotPath(Dir, Base, ".Txt");
        return false;
    }
    Lists = lists;
    Kept snapshot{QDir(Dir).filePath(Base), Set, lists, {}, Dir, Base, Files::Written};
    for (size_t k = 0; k < lists.size(); ++k) {
        if (Covers(Set, kSnapshotFiles[k]))
            snapshot.stamps[k] = stampOf(SnapshotPath(Dir, Base, kSnapshotFiles[k].ext));
    }
    keep(std::move(snapshot));
    return true;
}

void SnapshotStore::Delete(const QString& Dir, const QString& Base)
{
    if (Dir.isEmpty() || Base.isEmpty())
        return;
    const QString path = QDir(Dir).filePath(Base);
    // A write under way must not bring the files back after this.
    if (std::any_of(kept_.begin(), kept_.end(), [&](const Kept& k) { return k.path == path && k.files == Files::Writing; })) {
        QString error;
        finishWrite(error);
        if (unreported_.isEmpty())
            unreported_ = error;
    }
    std::erase_if(kept_, [&](const Kept& k) { return k.path == path; });
    DeleteFiles(AddBackslash(Dir), Base + QStringLiteral(".*"));
}

bool WriteUndoLines(const QString& Path, const QStringList& Lines, QString& Error)
{
    // Written beside and renamed over, as every file, a piece at a time as
    // it is encoded; but not flushed to the disk: these files are of this
    // session only, and a flush per file made each snapshot wait for the disk.
    const WriteResult written =
        WriteSubtitleLines(Path, Lines, TextEncoding::Utf8Bom, 0, Error, ReplacingFile::Kind::Scratch);
    if (written == WriteResult::NotEncoded && Error.isEmpty())
        Error = Path;
    return written == WriteResult::Written;
}

bool ReadUndoLines(const QString& Path, QStringList& Lines, QString& Error)
{
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly)) {
        Error = Path + QStringLiteral("\r\n") + file.errorString();
        return false;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        Error = Path + QStringLiteral("\r\n") + file.errorString();
        return false;
    }
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        Error = Path + QStringLiteral("\r\n") + QStringLiteral("UTF-8");
        return false;
    }
    Lines = SplitTextLines(text);
    return true;
}
