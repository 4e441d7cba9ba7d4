#include "player/MplsPlaylist.h"

#include "core/FileRoutines.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

// A playlist holds at most 999 play items of some hundred bytes each, with
// its marks and extensions: a few hundred kilobytes at the very most.
constexpr qint64 kMaxPlaylistBytes = 4 * 1024 * 1024;

quint32 Be(const QByteArray& B, qsizetype At, int Bytes)
{
    quint32 v = 0;
    for (int i = 0; i < Bytes; ++i)
        v = (v << 8) | quint8(B[At + i]);
    return v;
}

} // namespace

QString GetMplsStreamFiles(const QString& FileName)
{
    // Every film the player opens is asked about: one larger than any
    // playlist is not read, nor is what is no regular file.
    QByteArray b;
    QString unread;
    if (ReadUserFile(FileName, kMaxPlaylistBytes, b, unread) != UserFileRead::Done)
        return FileName;
    if (b.size() < 20 || !b.startsWith("MPLS"))
        return FileName;
    qsizetype at = Be(b, 8, 4);
    // Section length (4), reserved (2), play items (2), sub paths (2).
    if (at + 10 > b.size())
        return FileName;
    const int items = int(Be(b, at + 6, 2));
    at += 10;
    const QString stream =
        QDir(QFileInfo(FileName).absolutePath() + QStringLiteral("/..")).absolutePath() + QStringLiteral("/STREAM/");
    QStringList clips;
    for (int i = 0; i < items; ++i) {
        if (at + 11 > b.size())
            return FileName;
        const qsizetype length = Be(b, at, 2);
        const QByteArray name = b.mid(at + 2, 5);
        if (b.mid(at + 7, 4) != "M2TS")
            return FileName;
        clips.append(QDir::cleanPath(stream) + u'/' + QString::fromLatin1(name) + QStringLiteral(".m2ts"));
        // The length counts the bytes after the length field.
        at += 2 + length;
    }
    return clips.join(QStringLiteral("\r\n")).trimmed();
}
