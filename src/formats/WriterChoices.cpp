#include "formats/WriterChoices.h"

#include "core/Document.h"
#include "core/FileProperties.h"
#include "core/TextItems.h"
#include "formats/SubtitleWriter.h"
#include "script/DashDialog.h"
#include "script/ScriptHead.h"

// StyleFontNamesLcid's answer for a head that both languages write alike
// goes into FontLcid as it is.
static_assert(WriterChoices::kAny == kAnyFontLcid);

WriterChoices ChoicesThatCount(const Document& Doc, WriterChoices Choices)
{
    const SubtitleKind kind = Doc.SubTitleFileProperties.Subtitles;
    const bool script = IsScriptKind(kind);
    // LRC lines are single lines whatever the mode; only scripts write the
    // dash options.
    const bool lookAtBreaks = kind != SubtitleKind::Lrc;
    bool breaks = false;
    bool merged = false;
    bool aligned = false;
    // One pass until each choice is found to count; only texts with a break
    // or a dash are looked at closer.
    for (const QString& text : Doc.Items()) {
        if ((breaks || !lookAtBreaks) && (!script || (merged && aligned)))
            break;
        if (lookAtBreaks && !breaks &&
            (text.contains(QLatin1String("\\n")) || (text.contains(kHardBreak) && SetSoftCr(text, false, 1) != text)))
            breaks = true;
        if (script && !merged && text.contains(u'-') && SetSoftCr(text, true, 0) != text)
            merged = true;
        if (script && !aligned && IsDialog(text))
            aligned = true;
    }
    if (!breaks)
        Choices.CRType = WriterChoices::kAny;
    if (!merged)
        Choices.MergeDialog = WriterChoices::kAny;
    if (!aligned)
        Choices.LeftAlign = WriterChoices::kAny;
    if (!script || StyleFontNamesLcid(Doc.ScriptHeadList()) == kAnyFontLcid)
        Choices.FontLcid = WriterChoices::kAny;
    return Choices;
}

bool SameWrittenForm(const WriterChoices& Held, const WriterChoices& Now)
{
    const auto same = [](int H, int N) { return H == WriterChoices::kAny || H == N; };
    return same(Held.CRType, Now.CRType) && same(Held.FontLcid, Now.FontLcid) &&
           same(Held.MergeDialog, Now.MergeDialog) && same(Held.LeftAlign, Now.LeftAlign);
}
