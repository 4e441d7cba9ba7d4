// Finding entries of an SSA/ASS document by their dialogue fields (Style,
// Layer, margins, Name, Effect), in all-fields or any-field mode, with an
// optional replacement of each tested field in the found entries under one
// undo step. The dialog gathers TSearchScriptParams; the run is logic.
#pragma once

#include "editor/DialogFieldPanel.h"

#include <QString>
#include <array>

class Editor;

struct TFieldCriterion {
    bool Check = false;     // the field is tested
    QString Search;         // the value sought (as typed)
    bool Replace = false;   // the found entries get ReplaceWith
    QString ReplaceWith;
};

struct TSearchScriptParams {
    bool AllFields = true; // every checked field must match; false: any one
    // One criterion per column of the panel, in its order.
    std::array<TFieldCriterion, kDialogGridColumns> Fields;

    TFieldCriterion& operator[](DialogGridColumn C) { return Fields[size_t(C)]; }
    const TFieldCriterion& operator[](DialogGridColumn C) const { return Fields[size_t(C)]; }
};

struct TSearchScriptResult {
    int Found = 0;                                // entries selected afterwards
    std::array<int, kDialogGridColumns> Counts{}; // replacements per field
};

// The dialog's starting values: the search texts are the fields of the
// current entry as the panel shows them; nothing checked.
TSearchScriptParams SearchScriptDefaults(const Editor& Ed);
// "使用了样式“Default”和左边距为“10”": the checked conditions joined by
// "”和" (all fields) or "”或" (any field). Ass: the Layer wording.
QString SearchScriptFoundStr(const TSearchScriptParams& Params, bool Ass);
// The replacements made, one line per field with a count above 0, "且:"
// and CR LF in front; '' when none was made.
QString SearchScriptReplacedStr(const TSearchScriptParams& Params, const TSearchScriptResult& Result, bool Ass);
// A replacement that holds a comma would shift every later field of the
// prefix: the message that refuses the run, '' when the run may go.
QString SearchScriptRefusal(const TSearchScriptParams& Params);

// Runs the search over the document (only the selected entries when the
// find option says so): hits selected and listed in SearchList, the first
// becomes current; replacements only in fields that matched; one snapshot
// step before the first change, none without a change; then the result box
// under Caption. A refused run tells why and changes nothing (Found -1).
TSearchScriptResult SearchScriptRun(Editor& Ed, const TSearchScriptParams& Params, const QString& Caption);
