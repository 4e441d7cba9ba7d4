// The simplified/traditional conversion tables at start-up: the shipped
// tables are written to the per-user data folder when missing (an existing
// file is never replaced, so user edits persist) and then read and put in
// the order in which their rows apply.
#pragma once

#include "bilingual/ChineseConvert.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Writes the bytes of the program resource ResName of type ResType (both
// matched without regard to case) unchanged to NewName, replacing a file of
// that name. Resources of a type lie in the resource folder ":/res/<type>/".
// False when the resource is missing or the file cannot be
// written; nothing is reported.
bool ExtractRes(const QString& ResType, const QString& ResName, const QString& NewName);

// Full paths of the three table files.
struct ConversionTableFiles {
    QString S2TFileName;      // "S2TFixA.txt"
    QString T2SFileName;      // "T2SFixA.txt"
    QString SCant2TFileName;  // "S2T.txt"
};

// Names the files in UserAppDataDir (a folder, "/" at its end or not) and
// writes each one that does not exist from its resource.
ConversionTableFiles ExtractConversionTables(const QString& UserAppDataDir);
// Reads the three files (one that is missing or not read by LoadByteLines
// gives empty lists) and orders them.
ConversionTableSet LoadConversionTables(const ConversionTableFiles& Files);

// Lines of a byte-text file split at CR LF, LF or CR (a line break at the
// end adds no empty line); empty when the file cannot be read as
// ReadUserFile reads it: no regular file, unreadable, or over 16 MB.
QList<QByteArray> LoadByteLines(const QString& FileName);

// The simplified-to-traditional rows ordered: character rows first, then
// plain phrases from the longest to the shortest, then phrases with "*" from
// the longest to the shortest; rows whose two sides are equal ahead of the
// others of their length; then by the bytes of the line. Sides are trimmed;
// lines with an empty side are dropped, identical neighbouring rows kept once.
void SortS2TFixLines(const QList<QByteArray>& Lines, QList<QByteArray>& L, QList<QByteArray>& R);
// The traditional-to-simplified rows ordered: left sides of at most 2 bytes
// first, then the longer ones from the longest to the shortest.
void SortT2SFixLines(const QList<QByteArray>& Lines, QList<QByteArray>& L, QList<QByteArray>& R);
