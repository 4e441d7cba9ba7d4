/*
 * Runs a list of find/replace rules over the entry texts in a working copy, then writes the
 * differing entries back in one pass. Action_BatchReplaceExecute loads the stored options and the
 * rule file and either records the step as a string or passes the dialog's state to
 * ApplyBatchReplace. There each rule works on the texts left by the rules before it, so rule order
 * matters. FoldedText and TakeResult keep the folded and full form of an entry in step. The
 * document is not touched until WriteChanges, which opens the undo step.
 */
#include "commands/batch/BatchReplaceCommand.h"

#include "batch/CommandList.h"
#include "core/MsgBox.h"
#include "core/Progress.h"
#include "core/RegEx.h"
#include "core/UndoRecorder.h"
#include "editor/BatchToolHost.h"
#include "editor/Editor.h"
#include "script/TagFolding.h"

#include <QRegularExpression>
#include <QStringMatcher>

#include <vector>

namespace {

constexpr ActionId kFindInSelected = ActionId::Action_FindInSelected;
constexpr ActionId kViewScriptCmd = ActionId::Action_ViewScriptCmd;
const QString kCaption = QStringLiteral("批量替换");

// True when replacing every match of Re in Text would change it.
bool MatchesChange(const QRegularExpression& Re, const QString& Text, const QString& Replacement)
{
    // Most entries have no match at all: one plain match tells.
    if (!Re.match(Text).hasMatch())
        return false;
    // Matches that expand to themselves count as no change. The entry is then skipped, which
    // matters because a regular-expression replacement also trims the text it returns.
    QRegularExpressionMatchIterator it = Re.globalMatch(Text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (ExpandReplacement(Replacement, m) != m.captured(0))
            return true;
    }
    return false;
}

void SetOption(Editor& Ed, ActionId Id, bool On)
{
    // ActionChanged is emitted only on a real switch, so setting an option to the state it already
    // has causes no signal.
    if (Ed.Actions.IsChecked(Id) == On)
        return;
    Ed.Actions.SetChecked(Id, On);
    Q_EMIT Ed.Actions.ActionChanged(ActionName(Id));
}

} // namespace

QList<ParamField<BatchReplaceParams>> BatchReplaceParams::Fields()
{
    using P = BatchReplaceParams;
    return {Field("IgnoreCase", &P::IgnoreCase), Field("Regular", &P::Regular), Field("OnlySel", &P::OnlySel),
            Field("ScriptCmd", &P::ScriptCmd)};
}

bool RuleRuns(const ReplaceRule& Rule)
{
    // The comparison is case-sensitive, so a rule turning "abc" into "ABC" runs even when the
    // search ignores case.
    return !Rule.Find.isEmpty() && Rule.Find != Rule.Replace && Rule.Enabled;
}

namespace {

// The entries' texts while the rules run. Each entry's folded text is kept
// until a rule changes the entry: folding it again would give the same.
struct ReplaceWork {
    QStringList Texts;
    // All the vectors are indexed by entry number, in parallel with Texts. FoldedNow tells whether
    // Folded and Folds still belong to the current text.
    std::vector<char> Reached, Changed, FoldedNow;
    std::vector<QString> Folded;
    std::vector<FoldList> Folds;
    bool ScriptCmd;

    ReplaceWork(const Document& Doc, bool OnlySel, bool Script)
        : Texts(Doc.Items()), Reached(size_t(Texts.size()), 1), Changed(size_t(Texts.size()), 0),
          FoldedNow(size_t(Texts.size()), 0), Folded(size_t(Texts.size())), Folds(size_t(Texts.size())),
          ScriptCmd(Script)
    {
        if (OnlySel)
            for (int j = 0; j < Texts.size(); ++j)
                Reached[size_t(j)] = Doc.Selection.Selected(j) ? 1 : 0;
    }
    const QString& FoldedText(int J)
    {
        const size_t at = size_t(J);
        if (!FoldedNow[at]) {
            // After a rule changed the entry, the list still holds the folds of its former text.
            // UnfoldTags must get only those of the present one.
            Folds[at].Items.clear();
            Folded[at] = FoldTags(Texts[J], ScriptCmd, Folds[at]);
            FoldedNow[at] = 1;
        }
        return Folded[at];
    }
    // Must follow a FoldedText call for the same entry, whose Folds put the hidden codes back. The
    // comparison is made on the unfolded text, and only a difference drops the cached folding, so
    // the next rule folds anew.
    void TakeResult(int J, const QString& FoldedResult)
    {
        const size_t at = size_t(J);
        const QString result = UnfoldTags(FoldedResult, ScriptCmd, Folds[at]);
        if (result != Texts[J]) {
            Texts[J] = result;
            Changed[at] = 1;
            FoldedNow[at] = 0;
        }
    }
};

// One rule over every entry reached; Re is the compiled pattern of a
// regular-expression rule, null for plain text.
void ApplyRule(ReplaceWork& W, const ReplaceRule& Rule, const QRegularExpression* Re, RegExOptions Options,
               Qt::CaseSensitivity Cs)
{
    const QStringMatcher plain(Rule.Find, Cs);
    for (int j = 0; j < W.Texts.size(); ++j) {
        if (!W.Reached[size_t(j)])
            continue;
        const QString& text = W.FoldedText(j);
        QString result;
        if (Re) {
            if (!MatchesChange(*Re, text, Rule.Replace))
                continue;
            // Takes the same pattern and options that Re was compiled from, so the test above and
            // the replacement agree on the matches.
            result = RegExReplace(text, Rule.Find, Rule.Replace, Options);
        } else {
            if (plain.indexIn(text) < 0)
                continue;
            result = text;
            // Inserted text is not searched again within the same rule: "aa" to "a" turns "aaaa"
            // into "aa", not "a".
            result.replace(Rule.Find, Rule.Replace, Cs);
        }
        W.TakeResult(j, result);
    }
}

// The changed entries into the document, under one undo step; their count.
int WriteChanges(Editor& Ed, const ReplaceWork& W, const QString& UndoTitle)
{
    Document& doc = Ed.Doc;
    int written = 0;
    EntryListLock lock(doc.Selection);
    for (int j = 0; j < W.Texts.size(); ++j) {
        // Changed stays set when a later rule undoes an earlier one. With "a" to "b" and then "b"
        // to "a", an entry "a" ends as it began, and comparing with the document keeps it from
        // being written.
        if (!W.Changed[size_t(j)] || W.Texts[j] == doc.Items()[j])
            continue;
        // Taken just before the first write, so the snapshot holds the old texts and a run that
        // changes nothing leaves no undo step.
        if (written == 0)
            Ed.UndoCommand(UndoTitle, kUndoSnapshot, UndoItemKind::Snapshot);
        doc.SetItem(j, W.Texts[j]);
        ++written;
    }
    return written;
}

} // namespace

BatchReplaceOutcome ApplyBatchReplace(Editor& Ed, const QList<ReplaceRule>& Rules, bool IgnoreCase, bool Regular,
                                      bool OnlySel, bool ScriptCmd, const QString& UndoTitle)
{
    BatchReplaceOutcome out;
    ReplaceWork work(Ed.Doc, OnlySel, ScriptCmd);
    RegExOptions options = RegExOption::MultiLine;
    if (IgnoreCase)
        options |= RegExOption::IgnoreCase;
    const Qt::CaseSensitivity cs = IgnoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    ProgressDisplay* progress = Ed.Host().Progress();
    if (progress)
        progress->ShowProgressBar();
    int position = 0;
    // One more than the rule count keeps the bar below 100 until the loop is over: three rules
    // give 25, 50 and 75.
    const int rows = int(Rules.size()) + 1;
    for (int r = 0; r < Rules.size(); ++r) {
        const ReplaceRule& rule = Rules[r];
        if (!RuleRuns(rule))
            continue;
        out.RuleRan = true;
        const int tag = (r + 1) * 100 / rows;
        if (progress && position < tag)
            progress->SetPosition(position = tag);
        QRegularExpression re;
        if (Regular) {
            try {
                re = CompileRegEx(rule.Find, options);
            } catch (const RegExError&) {
                out.BadPattern = true;
                out.BadFind = rule.Find;
                // Leaves only the rule loop. WriteChanges below still stores what the earlier
                // rules did.
                break;
            }
        }
        ApplyRule(work, rule, Regular ? &re : nullptr, options, cs);
    }
    if (progress)
        progress->SetPosition(100);
    out.ChangedEntries = WriteChanges(Ed, work, UndoTitle);
    if (progress)
        progress->HideProgressBar();
    return out;
}

QString BadPatternMessage(const QString& Find)
{
    return QStringLiteral("错误的正则表达式 \"") + Find +
           QStringLiteral("\", 请禁用该项或去掉批量替换对话框正则表达式勾选项。");
}

void Action_BatchReplaceExecute(Editor& Ed)
{
    BatchContext& c = Ed.BatchCtx;
    const BatchCommandMode mode = CommandMode(c);
    const QString replaceFile = Ed.Paths.ReplaceFileName;
    BatchReplaceParams params;
    params.Load(c.ActionNumber);

    if (mode == BatchCommandMode::Record) {
        c.SaveBatchCmd = false;
        const QString table = ReplaceListFileText(replaceFile);
        // A recorded step is the option string, "|" and the rule table. Without a table the string
        // stays empty.
        c.BatchRegStr = table.isEmpty() ? QString()
                                        : params.BatchRegStr(c.ActionNumber) + QLatin1Char('|') +
                                              ReplaceTableToField(table);
        return;
    }

    QObject* owner = Ed.Host().MessageOwner();
    const QString caption = InterfaceText(kCaption);
    BatchReplaceDialogState state;
    state.CaseSensitive = !params.IgnoreCase;
    state.Regular = params.Regular;
    // Stored options can only switch these two actions on here. One that is already on stays on,
    // and the state below is read from the actions, not from params.
    if (params.OnlySel)
        SetOption(Ed, kFindInSelected, true);
    if (params.ScriptCmd)
        SetOption(Ed, kViewScriptCmd, true);
    state.OnlySel = Ed.Actions.IsChecked(kFindInSelected);
    state.ScriptCmd = Ed.Actions.IsChecked(kViewScriptCmd);
    state.SetDefaults = mode == BatchCommandMode::SetDefaults;
    state.ReplaceFileName = replaceFile;
    QString refused;
    switch (LoadReplaceListFile(replaceFile, state.List, &refused)) {
    case ReplaceFileRead::Loaded:
        // Gives the dialog a row to show. Left empty, it does nothing, since RuleRuns rejects an
        // empty find text.
        if (state.List.Rules.isEmpty())
            state.List.Rules.append(ReplaceRule{});
        break;
    case ReplaceFileRead::NotAList:
    case ReplaceFileRead::Unreadable:
        MsgBox(owner, InterfaceText(QStringLiteral("警告")), MB_ICONWARNING, refused, IDYES);
        [[fallthrough]];
    case ReplaceFileRead::Missing:
        state.List.Rules = {ReplaceRule{}};
        break;
    }

    // A batch step short-circuits past the dialog and runs with the state as loaded.
    const bool run = mode == BatchCommandMode::Batch || Ed.BatchTools().BatchReplaceDialog(state);
    // The options are taken over and saved below even when the dialog returns false; only the
    // replacing depends on run.
    params.IgnoreCase = !state.CaseSensitive;
    params.Regular = state.Regular;
    SetOption(Ed, kFindInSelected, state.OnlySel);
    SetOption(Ed, kViewScriptCmd, state.ScriptCmd);

    if (run && mode != BatchCommandMode::SetDefaults) {
        const BatchReplaceOutcome out =
            ApplyBatchReplace(Ed, state.List.Rules, params.IgnoreCase, params.Regular,
                              Ed.Actions.IsChecked(kFindInSelected), Ed.Actions.IsChecked(kViewScriptCmd), caption);
        // Asked before RuleRan, which is also true when a pattern fails, because it is set before
        // compiling.
        if (out.BadPattern) {
            MsgBox(owner, caption, MB_OK, BadPatternMessage(out.BadFind), IDYES);
        } else if (out.RuleRan) {
            Ed.Doc.ModifySaved = false;
            MsgBox(owner, caption, MB_OK, InterfaceText(QStringLiteral("批量替换完成！")), IDYES);
        }
    }
    params.OnlySel = Ed.Actions.IsChecked(kFindInSelected);
    params.ScriptCmd = Ed.Actions.IsChecked(kViewScriptCmd);
    params.Save(c.ActionNumber);
}

void RegisterBatchReplaceCommands(Editor& Ed)
{
    Ed.Actions.Bind(ActionId::Action_BatchReplace, [&Ed] { Action_BatchReplaceExecute(Ed); });
}
