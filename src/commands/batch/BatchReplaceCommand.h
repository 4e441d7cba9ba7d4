// Batch replace: the rule list (Replace.rep) applied to the entry texts,
// rule after rule, plain or by regular expression, on all or the selected
// entries, override codes folded away unless they are to be seen. A
// parameter command of the batch: recorded with its rule list, its defaults
// set for a step, run silently as a step.
#pragma once

#include "batch/BatchParams.h"
#include "batch/ReplaceList.h"

#include <QString>

class Editor;

// "BatchReplace": case ignored, find texts are regular expressions, only
// the selected entries, override codes seen by the rules.
struct BatchReplaceParams : BatchParams<BatchReplaceParams> {
    static constexpr const char* Tool = "BatchReplace";
    bool IgnoreCase = true;
    bool Regular = true;
    bool OnlySel = true;
    bool ScriptCmd = true;
    static QList<ParamField<BatchReplaceParams>> Fields();
};

// What the dialog edits: the rule list as loaded (Loaded false: the file was
// missing or no rule list, the list then holds one empty rule), the options
// and where the list is saved on "替换(&R)".
struct BatchReplaceDialogState {
    ReplaceList List;
    bool CaseSensitive = false;
    bool Regular = true;
    bool OnlySel = true;   // "仅在所选行　查找/替换"
    bool ScriptCmd = true; // "风格覆盖代码"
    // Setting a step's defaults: "替换(&R)" saves the list and does no work.
    bool SetDefaults = false;
    QString ReplaceFileName;
};

// The outcome of applying rules.
struct BatchReplaceOutcome {
    bool RuleRan = false;   // at least one rule passed the test
    int ChangedEntries = 0;
    // Set when a rule's pattern does not compile: its find text; the rules
    // before it keep their effect, the later ones did not run.
    bool BadPattern = false;
    QString BadFind;
};

// A rule runs when its find text is not empty, differs from its
// replacement and it is enabled.
bool RuleRuns(const ReplaceRule& Rule);

// Applies Rules to the entry texts of Ed's document: plain (every
// occurrence) or regular expressions (multi-line mode; an entry a rule
// changes is trimmed, one it leaves alone keeps its blanks), ignoring case
// when IgnoreCase, only on selected entries when OnlySel, with override
// codes and drawings folded away unless ScriptCmd. One snapshot undo step
// titled UndoTitle before the first change (none in a batch run).
BatchReplaceOutcome ApplyBatchReplace(Editor& Ed, const QList<ReplaceRule>& Rules, bool IgnoreCase, bool Regular,
                                      bool OnlySel, bool ScriptCmd, const QString& UndoTitle);

// The message after an invalid pattern.
QString BadPatternMessage(const QString& Find);

void Action_BatchReplaceExecute(Editor& Ed);
void RegisterBatchReplaceCommands(Editor& Ed);
