/*
 * Sorts a file into ELF, script, PE or DOS by signatures in its first 4096 bytes, or into none.
 * The file-based calls all end in the byte-based one, so an unreadable or empty file counts as no
 * executable.
 */
#include "platform/BinaryType.h"

#include <QFile>
#include <QtEndian>

namespace {

// Size of the DOS header; its last four bytes give the offset of a PE header.
constexpr int kDosHeaderSize = 64;
constexpr int kPeOffsetField = 0x3C;
constexpr int kHeadBytes = 4096;

}  // namespace

BinaryKind BinaryKindOf(const QByteArray& Head)
{
    if (Head.startsWith("\x7F" "ELF"))
        return BinaryKind::Elf;
    if (Head.startsWith("#!/") || Head.startsWith("#! /"))
        return BinaryKind::Script;
    if (Head.startsWith("MZ") && Head.size() >= kDosHeaderSize) {
        // The size check above keeps this read inside Head. An offset of 128 is looked up, while
        // 5000 lies past the 4096 bytes read and leaves the file a DOS one.
        const quint32 peAt = qFromLittleEndian<quint32>(Head.constData() + kPeOffsetField);
        if (peAt >= kDosHeaderSize && peAt <= quint32(Head.size() - 4)
            && Head.mid(int(peAt), 4) == QByteArray("PE\0\0", 4))
            return BinaryKind::Pe;
        return BinaryKind::Dos;
    }
    return BinaryKind::None;
}

BinaryKind GetBinaryKind(const QString& FileName)
{
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly))
        return BinaryKind::None;
    return BinaryKindOf(f.read(kHeadBytes));
}

bool IsExecutableFile(const QString& FileName)
{
    return GetBinaryKind(FileName) != BinaryKind::None;
}
