// What the About box shows: the program's name, version and build date,
// the player's version, the notice line and the project's addresses.
#pragma once

#include "core/FileRoutines.h"
#include "player/PlayerVersion.h"

#include <QString>

struct AboutTexts {
    QString Product;   // "Lumetra 9.1"
    QString CopyRight; // the notice line (interface language)
    QString UpdateUrl1; // the release page
    QString UpdateUrl2; // the latest release's downloads
    QString BlogUrl;
    QString ChatGroup;  // the users' group line
    QString Version;    // "Version 9.1.2025.612(64-bit)"
    QString BuildDate;
    QString MPCVer;     // the player lines (interface language)
    QString MPCExt;
};

AboutTexts MakeAboutTexts(const TBuldInfo& Build, const PlayerVersion& Player);
