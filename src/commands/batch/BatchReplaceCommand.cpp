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
    return !Rule.Find.isEmpty() && Rule.Find != Rule.Replace && Rule.Enabled;
}

BatchReplaceOutcome ApplyBatchReplace(Editor& Ed, const QList<ReplaceRule>& Rules, bool IgnoreCase, bool Regular,
                                      bool OnlySel, bool ScriptCmd, const QString& UndoTitle)
{
    BatchReplaceOutcome out;
    Document& doc = Ed.Doc;
    QStringList texts = doc.Items();
    const int count = int(texts.size());
    std::vector<char> reached(size_t(count), 1);
    if (OnlySel)
        for (int j = 0; j < count; ++j)
            reached[size_t(j)] = doc.Selection.Selected(j) ? 1 : 0;
    std::vector<char> changed(size_t(count), 0);

    RegExOptions options = RegExOption::MultiLine;
    if (IgnoreCase)
        options |= RegExOption::IgnoreCase;
    const Qt::CaseSensitivity cs = IgnoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    ProgressDisplay* progress = Ed.Host().Progress();
    if (progress)
        progress->ShowProgressBar();
    int position = 0;
    const int rows = int(Rules.size()) + 1;
    // Each entry's folded text, kept until a rule changes the entry:
    // folding it again would give the same.
    std::vector<QString> folded(static_cast<size_t>(count));
    std::vector<FoldList> folds(static_cast<size_t>(count));
    std::vector<char> foldedNow(size_t(count), 0);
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
                break;
            }
        }
        const QStringMatcher plain(rule.Find, cs);
        for (int j = 0; j < count; ++j) {
            const size_t at = size_t(j);
            if (!reached[at])
                continue;
            if (!foldedNow[at]) {
                folds[at].Items.clear();
                folded[at] = FoldTags(texts[j], ScriptCmd, folds[at]);
                foldedNow[at] = 1;
            }
            const QString& text = folded[at];
            QString result;
            if (Regular) {
                if (!MatchesChange(re, text, rule.Replace))
                    continue;
                result = RegExReplace(text, rule.Find, rule.Replace, options);
            } else {
                if (plain.indexIn(text) < 0)
                    continue;
                result = text;
                result.replace(rule.Find, rule.Replace, cs);
            }
            result = UnfoldTags(result, ScriptCmd, folds[at]);
            if (result != texts[j]) {
                texts[j] = result;
                changed[at] = 1;
                foldedNow[at] = 0;
            }
        }
    }
    if (progress)
        progress->SetPosition(100);

    bool first = true;
    {
        EntryListLock lock(doc.Selection);
        for (int j = 0; j < count; ++j) {
            if (!changed[size_t(j)] || texts[j] == doc.Items()[j])
                continue;
            if (first) {
                Ed.UndoCommand(UndoTitle, kUndoSnapshot, UndoItemKind::Snapshot);
                first = false;
            }
            doc.SetItem(j, texts[j]);
            ++out.ChangedEntries;
        }
    }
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
    if (params.OnlySel)
        SetOption(Ed, kFindInSelected, true);
    if (params.ScriptCmd)
        SetOption(Ed, kViewScriptCmd, true);
    state.OnlySel = Ed.Actions.IsChecked(kFindInSelected);
    state.ScriptCmd = Ed.Actions.IsChecked(kViewScriptCmd);
    state.SetDefaults = mode == BatchCommandMode::SetDefaults;
    state.ReplaceFileName = replaceFile;
    switch (LoadReplaceListFile(replaceFile, state.List)) {
    case ReplaceFileRead::Loaded:
        if (state.List.Rules.isEmpty())
            state.List.Rules.append(ReplaceRule{});
        break;
    case ReplaceFileRead::NotAList:
        MsgBox(owner, InterfaceText(QStringLiteral("警告")), MB_ICONWARNING, NotAReplaceListMessage(replaceFile), IDYES);
        [[fallthrough]];
    case ReplaceFileRead::Missing:
        state.List.Rules = {ReplaceRule{}};
        break;
    }

    const bool run = mode == BatchCommandMode::Batch || Ed.BatchTools().BatchReplaceDialog(state);
    params.IgnoreCase = !state.CaseSensitive;
    params.Regular = state.Regular;
    SetOption(Ed, kFindInSelected, state.OnlySel);
    SetOption(Ed, kViewScriptCmd, state.ScriptCmd);

    if (run && mode != BatchCommandMode::SetDefaults) {
        const BatchReplaceOutcome out =
            ApplyBatchReplace(Ed, state.List.Rules, params.IgnoreCase, params.Regular,
                              Ed.Actions.IsChecked(kFindInSelected), Ed.Actions.IsChecked(kViewScriptCmd), caption);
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
