// Carrying a time-line change over to the partner entries (bilingual pairs,
// 3D pairs) that share the old time line.
#pragma once

#include <QString>

class Document;

// Every entry whose time line is FromTime gets ToTime, except the selected
// ones when ExcludeSel. Nothing changes unless FromTime ends after it
// starts. Returns ToTime; the caller stores it into its own entry.
QString SyncTimeLine(Document& Doc, const QString& FromTime, const QString& ToTime, bool ExcludeSel);
