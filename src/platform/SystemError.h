// The system's reason for a failed call (an errno value) in the interface's
// words, as every box gives it; and the setting that makes a write past the
// file-size limit such a failure.
#pragma once

#include <QString>

// Errno's reason in Chinese; the system's own words for a reason a file or
// folder operation does not give.
QString SystemErrorText(int Errno);

// From here on a write past the process's file-size limit fails with EFBIG,
// reported like any other failed write, instead of ending the program (what
// the system does by default). Run once at the start of each program.
void FailWritesPastFileSizeLimit();
