// The script layer's services for reading and writing files.
#include "formats/ScriptServices.h"

#include "core/Document.h"
#include "script/ScriptScaling.h"
#include "script/ScriptStyles.h"

DocumentServices ScriptStyleServices()
{
    DocumentServices s;
    s.InsertScriptStyleRecord = [](Document& Doc, const TStyle& Style, bool ReName, bool StyleEdit) {
        return InsertScriptStyleRecord(Doc, Style, ReName, StyleEdit);
    };
    s.GetNoDefinedStyleNames = [](const Document& Doc, QStringList& StyleList) {
        // A read keeps the texts in the working copy until it is done.
        const QStringList& texts =
            Doc.SubTitleTextList.size() == Doc.Count() ? Doc.SubTitleTextList : Doc.Items();
        return GetNoDefinedStyleNames(Doc.ScriptHeadList(), Doc.ScriptDialogList(), texts, StyleList);
    };
    s.ScaleStyle = [](const Document& Doc, const TStyle& Style, int PlayResX, int PlayResY) {
        return ScaleStyle(Doc, Style, PlayResX, PlayResY);
    };
    s.ScaleSubTitleTags = [](const Document& Doc, const QString& Text, float XScale, float YScale) {
        return ScriptCmdScaleSubTitle(Doc, Text, XScale, YScale, true);
    };
    return s;
}
