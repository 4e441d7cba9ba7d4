// The look through the folder of copies of old bytes (platform/KeptCopy):
// the copies read, grouped by the file they belong to and judged against
// it as it is now, for the start's question and for a save that follows
// earlier ones of its file.
#pragma once

#include "platform/KeptCopy.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <vector>

// The copies in a folder, for the look and for the saves that read their
// fellows' heads.
class KeptCopies {
public:
    struct Look {
        // Each copy read is held; copies another holds are left out (and
        // their tags and names noted in Held), and copies that were never
        // whole are removed on the way.
        bool Lock = false;
        // Only the copies whose names carry this tag (one file's).
        QByteArray Tag;
        // Not the copy of this name.
        QByteArray Except;
        std::map<QByteArray, QByteArray>* Held = nullptr;
    };

    // The copies in Folder (open at Dir), heads read. Only the user's own
    // regular files are opened, without blocking.
    static std::vector<KeptCopy> Read(const QByteArray& Folder, int Dir, const Look& How);

    // The saves in Folder that did not end (of File only, when given);
    // Named: a name their files may have now.
    static std::vector<UnfinishedSave> Saves(const QByteArray& Folder, const QString& File, const QString& Named);

    // The copies of one file's saves, oldest first, judged (File: a name
    // it may have now): false where the file holds what none of them need
    // keep (they are removed).
    static bool Judge(std::vector<KeptCopy>& Copies, UnfinishedSave& Save, const QString& File);

    // A copy of an earlier version, whose head nothing checks: removed only
    // where its file (by that head's name and identity) holds the bytes it
    // holds, or the new bytes whole; false then.
    static bool JudgeEarlier(KeptCopy& Copy, UnfinishedSave& Save);

    // Where the file of Copies is now: at a name it had or has (File), or
    // under another name in a folder it was in; else what stands at its
    // last name, in the folder it was in.
    static void Locate(const std::vector<KeptCopy>& Copies, const QString& File, UnfinishedSave& Save);

    // Whether Name (from Dir, not followed where it is a link) is the file
    // of that identity; its size and times go into Save's stamp.
    static bool IsThere(int Dir, const QByteArray& Name, const FileIdentity& Id, UnfinishedSave& Save);

    // The name of the file of that identity in the folder of Path (where it
    // is that folder), the first in order; empty where it is not there.
    static QByteArray FindIn(const QByteArray& Path, const FileIdentity& Folder, const FileIdentity& Id,
                             UnfinishedSave& Save);

    // Removes Copies, the last first.
    static void RemoveAll(std::vector<KeptCopy>& Copies);

    // The copy Made follows in Folder (open at Dir): the last of the copies
    // of its file whose saves are still unsettled by the bytes it holds.
    // False where there is none.
    static bool Follows(const QByteArray& Folder, int Dir, const KeptCopy& Made, const QByteArray& Part,
                        QByteArray& First, qint64& Order);
};
