// The file-type changes the association actions queue for the options
// dialog's Apply (shell/FileAssociations carries them out).
#pragma once

#include <QStringList>

// Extensions to associate with their ProgIDs, and extensions to release with
// the desktop ids that open them now; index-parallel.
struct AssociationQueue {
    QStringList AssociatedFileExts;
    QStringList AssociatedFiletypes;
    QStringList UnAssociatedFileExts;
    QStringList UnAssociatedFiletypes;

    void Clear();
    bool IsEmpty() const;
};
