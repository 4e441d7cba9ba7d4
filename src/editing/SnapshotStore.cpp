#include "editing/SnapshotStore.h"

#include "core/FileRoutines.h"
#include "core/TempFolder.h"
#include "core/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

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
        // Every snapshot writes ".Txt" or ".Font" first.
        if (Dir.isEmpty() || (!QFileInfo::exists(SnapshotPath(Dir, base, ".Txt")) &&
                              !QFileInfo::exists(SnapshotPath(Dir, base, ".Font"))))
            return base;
        ++stampSeq_;
    }
}

bool SnapshotStore::Write(const QString& Dir, const QString& Base, const SnapshotSet& Set,
                          const SnapshotLists& Lists, QString& Error) const
{
    QStringList written;
    for (size_t k = 0; k < Lists.size(); ++k) {
        if (!Covers(Set, kSnapshotFiles[k]))
            continue;
        const QString path = SnapshotPath(Dir, Base, kSnapshotFiles[k].ext);
        if (!WriteUndoLines(path, Lists[k], Error)) {
            // A record without its files could not be restored.
            for (const QString& w : written)
                QFile::remove(w);
            return false;
        }
        written.append(path);
    }
    return true;
}

bool SnapshotStore::Read(const QString& Dir, const QString& Base, const SnapshotSet& Set,
                         SnapshotLists& Lists, QString& Error) const
{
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
    return true;
}

void SnapshotStore::Delete(const QString& Dir, const QString& Base) const
{
    if (Dir.isEmpty() || Base.isEmpty())
        return;
    DeleteFiles(AddBackslash(Dir), Base + QStringLiteral(".*"));
}

bool WriteUndoLines(const QString& Path, const QStringList& Lines, QString& Error)
{
    QByteArray bytes;
    return EncodeSubtitleLines(Lines, TextEncoding::Utf8Bom, 0, bytes) && WriteFileReplacing(Path, bytes, Error);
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
