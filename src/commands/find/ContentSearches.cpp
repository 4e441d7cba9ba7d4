// The content searches of the Find menu (see ContentSearches.h).
#include "commands/find/ContentSearches.h"

#include "core/ChineseText.h"
#include "core/EntryText.h"
#include "core/MsgBox.h"
#include "core/Progress.h"
#include "core/TextItems.h"
#include "core/UndoRecorder.h"
#include "script/DialogFields.h"
#include "script/ResetTags.h"
#include "script/ScriptHead.h"
#include "script/ScriptScaling.h"
#include "script/ScriptStyles.h"
#include "script/Style.h"
#include "editor/DialogFieldPanel.h"
#include "bilingual/DoubleLanguageStatus.h"
#include "editor/Editor.h"
#include "editor/SearchToolHost.h"
#include "commands/find/FindCommands.h"

#include <QRegularExpression>

#include <optional>

namespace {

// Shows entry K's split for confirmation; Split becomes the lines the user
// kept. Answer: the answer so far of this search (mcCancel before the
// first), which a prompt closed without an answer leaves; it becomes this
// prompt's (mcYes, mcNo, mcYesToAll, mcCancel).
void ConfirmMixSplit(Editor& Ed, int K, QString& Split, int& Answer)
{
    // The pattern is a literal backslash and an n of either case, so "\N" and "\n" both become
    // real line breaks for the prompt. On the way back every break is written as "\N".
    QString lines = Split;
    lines.replace(QRegularExpression(QStringLiteral("\\\\n"), QRegularExpression::CaseInsensitiveOption),
                  QStringLiteral("\n"));
    Ed.Doc.Selection.SetItemIndex(K);
    if (const int res = Ed.SearchTools().MixConfirm(lines); res != mcClosed)
        Answer = res;
    Split = lines.trimmed();
    // The pair goes first; replacing its two characters one by one would turn a single break into
    // two "\N".
    Split.replace(QStringLiteral("\r\n"), QStringLiteral("\\N"));
    Split.replace(QLatin1Char('\n'), QStringLiteral("\\N"));
    Split.replace(QLatin1Char('\r'), QStringLiteral("\\N"));
}

void ShowMixResult(QObject* Owner, const SearchScopeInfo& Scope, int Hits, int Converted, bool Convert)
{
    const QString caption = Converted > 0 ? QStringLiteral("搜索并处理混合文字字幕") : QStringLiteral("搜索混合文字字幕");
    QString text;
    if (Hits > 0) {
        text = Scope.SearchRangeStr + QStringLiteral("中共找到 ") + QString::number(Hits) +
               QStringLiteral(" 条混合文字字幕！");
        if (Convert)
            text += QStringLiteral("有 ") + QString::number(Converted) +
                    QStringLiteral(" 条混合文字字幕被转换成为单条双语字幕。");
    } else {
        text = Scope.SearchRangeStr + QStringLiteral("中没有找到混合文字字幕！");
    }
    MsgBox(Owner, caption, MB_ICONINFORMATION, text);
}

} // namespace

// Walks the entries once and rebuilds the selection as it goes: an entry in range is cleared, then
// selected again if SplitBilingualLine changes its text. The first hit raises the one question
// whether to convert, and later hits follow that answer. The result is the number of entries
// converted, not the number found.
int Action_SearchMixExecute(Editor& Ed)
{
    Document& doc = Ed.Doc;
    EntrySelection& sel = doc.Selection;
    const SearchScopeInfo scope = SearchScope(Ed);
    QObject* owner = Ed.Host().MessageOwner();
    int hits = 0, converted = 0;
    // These outlive a single entry: once yesToAll or cancel is set, no further split prompt
    // appears. A batch run starts with yesToAll set and so never shows one.
    bool asked = false, convert = false, yesToAll = Ed.Batch(), cancel = false;
    int first = -1;
    int answer = mcCancel;
    {
        // Optional so that the lock can be given up while a prompt is open and taken again
        // afterwards.
        std::optional<EntryListLock> lock(std::in_place, sel);
        const int keep = sel.ItemIndex();
        doc.SearchList.clear();
        for (int k = 0; k < doc.Count(); ++k) {
            // The old selection has to be read here, before the next statement clears it, because
            // it defines the range.
            if (scope.InSelected && !sel.Selected(k))
                continue;
            sel.SetSelected(k, false);
            const QString text = doc.Items()[k];
            QString split = SplitBilingualLine(text);
            if (split == text)
                continue;
            if (!asked) {
                asked = true;
                // Released before the question. Without conversion it is taken again right below;
                // with conversion it stays off until a hit that needs no prompt.
                lock.reset();
                convert = MsgBox(owner, QStringLiteral("搜索混合文字字幕"), MB_YESNO | MB_ICONINFORMATION,
                                 scope.SearchRangeStr +
                                     QStringLiteral("中发现了混合文字字幕行，是否将它们转换成单条双语字幕?")) == IDYES;
                // Taken once, before the first entry changes, so that one undo step covers the
                // whole conversion.
                if (convert)
                    Ed.UndoCommand(QStringLiteral("混合字幕转换为单条双语字幕"), kUndoSnapshot, UndoItemKind::Snapshot);
                else
                    lock.emplace(sel);
            }
            sel.SetSelected(k, true);
            ++hits;
            if (first < 0)
                first = k;
            if (convert) {
                bool skip = false;
                // A cancel does not end the loop: later hits are still counted and selected but
                // keep their text. With five hits answered yes, no and cancel, hits ends at 5 and
                // converted at 1.
                if (!yesToAll && !cancel && Ed.SearchTools().AsksMixSplit()) {
                    ConfirmMixSplit(Ed, k, split, answer);
                    // A no holds for this entry only, so skip starts afresh with each hit.
                    skip = answer == mcNo;
                    yesToAll = answer == mcYesToAll;
                    cancel = answer == mcCancel;
                } else if (!lock) {
                    lock.emplace(sel);
                }
                if (!skip && !cancel) {
                    doc.SetItem(k, split);
                    ++converted;
                }
            }
            doc.SearchList.append(QString::number(k));
        }
        lock.reset();
        // The list of found indexes is kept only for a plain search that selected something; a
        // conversion empties it.
        if (convert || sel.SelCount() == 0)
            doc.SearchList.clear();
        doc.SearchTitle = QStringLiteral("混合文字幕");
        // Makes the first hit current, or goes back to the entry that was current before the
        // search.
        sel.SetItemIndex(first >= 0 ? first : keep);
    }
    if (converted > 0)
        doc.ModifySaved = false;
    ShowMixResult(owner, scope, hits, converted, convert);
    return converted;
}

int Action_SearchNoDoubleExecute(Editor& Ed)
{
    Document& doc = Ed.Doc;
    EntrySelection& sel = doc.Selection;
    const SearchScopeInfo scope = SearchScope(Ed);
    ProgressDisplay* progress = Ed.Host().Progress();
    const TDoubleLanguage both{true, true};
    int found = 0;
    {
        EntryListLock lock(sel);
        doc.SearchList.clear();
        if (progress)
            progress->ShowProgressBar();
        const int n = doc.Count();
        int shown = 0;
        for (int i = 0; i < n; ++i) {
            // Widened to 64 bits because i * 100 would overflow an int from about 21 million
            // entries on. With no entries the loop body does not run, so n is never a zero
            // divisor.
            const int percent = int(qint64(i) * 100 / n);
            // Moves the bar only when the whole percentage grows: with 1000 entries, first at
            // entry 10 and then every ten entries.
            if (progress && percent > shown) {
                shown = percent;
                progress->SetPosition(percent);
            }
            const QString& text = doc.Items()[i];
            // An entry with nothing but tags or spaces has no language to judge, so it is
            // deselected and not counted.
            if (StripTags(text.trimmed()).isEmpty()) {
                sel.SetSelected(i, false);
                continue;
            }
            if (scope.InSelected && !sel.Selected(i))
                continue;
            sel.SetSelected(i, false);
            // A copy goes into the call, so that i stays the loop's index whatever happens to the
            // argument.
            int partner = i;
            // Either test is enough to count the entry as bilingual and leave it deselected.
            if (IsDoubleLanguageLineD(doc, partner, Ed.Batch()) || IsDoubleLanguageLine(text, both))
                continue;
            sel.SetSelected(i, true);
            doc.SearchList.append(QString::number(i));
            ++found;
        }
    }
    if (sel.SelCount() > 0) {
        doc.SearchTitle = QStringLiteral("非双语字幕");
        MsgBox(scope.Owner, doc.SearchTitle, MB_ICONINFORMATION,
               scope.SearchRangeStr + QStringLiteral("中共有 ") + QString::number(found) + QStringLiteral(" 条非双语字幕！"));
    } else {
        doc.SearchTitle.clear();
        MsgBox(scope.Owner, QStringLiteral("非双语字幕"), MB_ICONINFORMATION,
               scope.SearchRangeStr + QStringLiteral("中没有找到非双语字幕！"));
    }
    if (progress)
        progress->HideProgressBar();
    return found;
}

namespace {

// The first style a reset of Text names that is not among Defined; empty
// when there is none.
QString UndefinedResetStyle(const QString& Text, const QStringList& Defined)
{
    // Only a block holds a reset: a "\r" of the visible text names no style
    // (and, taken for one, would have the walk below ask for resets forever).
    if (!HasResetBlock(Text))
        return QString();
    // Resets are numbered from 1 and an empty tag ends the walk. One that yields no name is passed
    // over: with only A defined, "{\rA}{\rB}" gives B.
    for (int k = 1;; ++k) {
        const QString tag = GetResetTagDef(Text, k, false);
        if (tag.isEmpty())
            return QString();
        const QString name = GetResetStyle(tag);
        if (!name.isEmpty() && !Defined.contains(name))
            return name;
    }
}

// Each of Names a style of the default look, scaled to the script; their count.
int DefineDefaultStyles(Editor& Ed, const QStringList& Names)
{
    Document& doc = Ed.Doc;
    // Recorded before the first insertion, so that undo takes back all the added styles together.
    Ed.UndoCommand(QStringLiteral("将未定义样式设为默认样式"), kUndoSnapshot, UndoItemKind::Snapshot);
    const TScriptHead head =
        GetScriptStyleRecord(doc.ScriptHeadList(), 0, doc.SubTitleFileProperties.Subtitles, Ed.Batch());
    // The player's style is made for its own resolution: bring it to the script's.
    TStyle base = ScaleStyle(doc, DefaultStyle(), head.PlayResX, head.PlayResY);
    for (const QString& name : Names) {
        TStyle s = base;
        s.Name = name;
        InsertScriptStyleRecord(doc, s, false, false);
    }
    doc.ModifySaved = false;
    return int(Names.size());
}

} // namespace

// Looks for undefined styles in two places, the entry's own style field and the resets in its
// text, and gathers the names before asking once about them all. The result is the number of
// styles defined, not of entries found.
int Action_SearchErrStyleExecute(Editor& Ed)
{
    Document& doc = Ed.Doc;
    EntrySelection& sel = doc.Selection;
    const SearchScopeInfo scope = SearchScope(Ed);
    const QStringList defined = ScriptStyleNames(doc.ScriptHeadList());
    QStringList names; // each once, compared whole
    auto addName = [&](const QString& Name) {
        if (!names.contains(Name))
            names << Name;
    };
    {
        EntryListLock lock(sel);
        const int keep = sel.ItemIndex();
        doc.SearchList.clear();
        int first = -1;
        for (int i = 0; i < doc.Count(); ++i) {
            if (scope.InSelected && !sel.Selected(i))
                continue;
            sel.SetSelected(i, false);
            bool listed = false;
            const QString style = GetScriptDialogFiled(doc.ScriptDialogList()[i], dfStyle);
            if (!defined.contains(style)) {
                sel.SetSelected(i, true);
                addName(style);
                doc.SearchList.append(QString::number(i));
                listed = true;
            }
            const QString name = UndefinedResetStyle(doc.Items()[i], defined);
            if (!name.isEmpty()) {
                sel.SetSelected(i, true);
                addName(name);
                // An entry can fail both tests but is listed once: if entry 7 has field A and
                // reset B, both undefined, names gains A and B while the list gains a single 7.
                if (!listed)
                    doc.SearchList.append(QString::number(i));
                listed = true;
            }
            if (listed && first < 0)
                first = i;
        }
        sel.SetItemIndex(first >= 0 ? first : keep);
    }

    int definedCount = 0;
    // Equals the number of hits, since every entry in range was deselected before it was tested.
    const int selected = sel.SelCount();
    if (selected > 0) {
        doc.SearchTitle = QStringLiteral("未定义样式");
        const int answer =
            MsgBox(scope.Owner, QStringLiteral("搜索未定义字体样式"), MB_YESNO | MB_ICONINFORMATION,
                   QStringLiteral("　　") + scope.SearchRangeStr + QStringLiteral("中共找到 ") +
                       QString::number(selected) + QStringLiteral(" 条使用了名为 “") + names.join(QLatin1Char(',')) +
                       QStringLiteral("” 等未定义字体样式的字幕！要将它们定义为默认样式吗?"));
        if (answer == IDYES)
            definedCount = DefineDefaultStyles(Ed, names);
    } else {
        doc.SearchTitle.clear();
        MsgBox(scope.Owner, QStringLiteral("搜索未定义字体样式"), MB_ICONINFORMATION,
               scope.SearchRangeStr + QStringLiteral("中没有找到使用了未定义字体样式的字幕！"));
    }
    return definedCount;
}

void RegisterContentSearchCommands(Editor& Ed)
{
    // The handlers keep this pointer, so the Editor must live as long as they can be called.
    Editor* ed = &Ed;
    // Bound to the style search alone, whose style fields only a script document has; the other
    // two searches get no update handler.
    auto panelOn = [ed](Action& A) { A.Enabled = DialogGroupEnabled(ed->Doc); };
    Ed.Actions.Bind(ActionId::Action_SearchMix, [ed] { Action_SearchMixExecute(*ed); });
    Ed.Actions.Bind(ActionId::Action_SearchNoDouble, [ed] { Action_SearchNoDoubleExecute(*ed); });
    Ed.Actions.Bind(ActionId::Action_SearchErrStyle, [ed] { Action_SearchErrStyleExecute(*ed); }, panelOn);
}
