#include "editing/SyncTimeLine.h"

#include "core/Document.h"
#include "core/TimeCode.h"

QString SyncTimeLine(Document& Doc, const QString& FromTime, const QString& ToTime, bool ExcludeSel)
{
    if (!(GetStartTime(FromTime) < GetEndTime(FromTime)))
        return ToTime;
    for (int k : Doc.FindTimeLine(FromTime)) {
        if (!(ExcludeSel && Doc.Selection.Selected(k)))
            Doc.SetTimeLine(k, ToTime);
    }
    return ToTime;
}
