// Recognises executable files by their first bytes: ELF programs and
// libraries, Windows/DOS programs ("MZ") and scripts that name their
// interpreter ("#!/..."). Permission bits play no part: a program copied
// from elsewhere is still a program.
#pragma once

#include <QByteArray>
#include <QString>

enum class BinaryKind { None, Elf, Pe, Dos, Script };

// The kind of executable whose file starts with Head (the first bytes of
// the file; 64 or more are needed to tell PE from DOS).
BinaryKind BinaryKindOf(const QByteArray& Head);
// The kind of executable FileName is; None also when it cannot be read.
BinaryKind GetBinaryKind(const QString& FileName);
// True when FileName is an executable of any kind.
bool IsExecutableFile(const QString& FileName);
