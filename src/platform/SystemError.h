// The system's reason for a failed call (an errno value) in the interface's
// words, as every box gives it.
#pragma once

#include <QString>

// Errno's reason in Chinese; the system's own words for a reason a file or
// folder operation does not give.
QString SystemErrorText(int Errno);
