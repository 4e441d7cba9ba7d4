// Shared by the embedded-player tests: why no display could be had ('' when
// the tests run on their own Xvfb).
#pragma once

#include <QString>

const QString& NoDisplayReason();
