// The Blu-ray movie playlist reader: which clip files a ".mpls" playlist plays.
#pragma once

#include <QString>

// FileName itself unless it is a Blu-ray movie playlist ("MPLS" header);
// then the full paths of its clips (BDMV/STREAM/<clip>.m2ts) joined by CR LF,
// empty for a playlist with no play items. A play item whose codec is not
// "M2TS", or a playlist cut short, gives FileName. Items are walked by the
// length each one states. A file that is no regular file or is larger than
// any playlist is not read: FileName.
QString GetMplsStreamFiles(const QString& FileName);
