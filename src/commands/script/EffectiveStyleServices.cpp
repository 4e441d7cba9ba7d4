// File services built on the effective look of a line.
#include "commands/script/EffectiveStyleServices.h"

#include "effects/Stereo3dLine.h"
#include "script/DashDialog.h"
#include "script/DialogFields.h"
#include "script/EffectiveStyle.h"
#include "script/TextMetrics.h"
#include "bilingual/DoubleLanguageStatus.h"
#include "editor/Editor.h"

void InstallEffectiveStyleServices(Editor& Ed)
{
    Editor* ed = &Ed;
    // The bilingual partner of a left-aligned dash line shares its margin.
    Ed.ScriptServices.IsDoubleLanguageLineD = [ed](const Document& Doc, int& Index) {
        return IsDoubleLanguageLineD(Doc, Index, ed->Batch());
    };
    Ed.ScriptServices.EquivalentStyleText = [ed](const Document&, const QString& Text, const QString& StyleName) {
        return EquivalentStyleText(EditorViewState(*ed), Text, StyleName, ed->UseEnFontName);
    };
    Ed.ScriptServices.CheckDialog = [ed](const Document& Doc, QString& Text, int& MarginL,
                                         const TScriptHead& ScriptHead, int Index) {
        const TextMetrics* metrics = InstalledTextMetrics();
        // Without a screen to measure on, the text is written as it is.
        if (!ed->Action_LeftAlignChecked || !metrics)
            return false;
        int partner = Index;
        const T3dSubtitle pair = Is3dLine(Doc, partner, ed->Batch());
        Dash3d d3;
        d3.Is3D = pair.Is3D;
        d3.SideBySide = pair.Frame;
        return CheckDialog(EditorViewState(*ed), Text, MarginL, ScriptHead, Index, d3, *metrics);
    };
}
