/*
 * Binds the find actions to functions that search a document's entries, move between the hits and
 * keep the find engine in step with the editor. A language search leaves its hits in two places:
 * the selection, which its message box counts and ClearOnlyLanguage empties, and Doc.SearchList,
 * index strings that the find-again commands read back through ListedHits. Doc.SearchTitle names
 * those hits in the menu and the messages. SyncFindView copies the state of the option actions
 * into the engine and has to run before the engine's view is read, so SearchScope calls it first.
 */
#include "commands/find/FindCommands.h"

#include "core/ChineseText.h"
#include "core/EntryText.h"
#include "core/MsgBox.h"
#include "editing/FindEngine.h"
#include "core/Progress.h"
#include "core/TextItems.h"
#include "core/TimeCode.h"
#include "effects/Stereo3dLine.h"
#include "bilingual/DoubleLanguageStatus.h"
#include "editor/SelectionClearing.h"
#include "editor/Editor.h"
#include "editor/SearchToolHost.h"

#include <QHash>

namespace {

constexpr ActionId kFindInSelected = ActionId::Action_FindInSelected;
constexpr ActionId kViewScriptCmd = ActionId::Action_ViewScriptCmd;
const QString kFindAgainCaption = QStringLiteral("再次查找");
constexpr ActionId kFindNext = ActionId::Action_FindNext;
constexpr ActionId kGotoNext = ActionId::Action_GotoNext;

// A caption without its accelerator ("纯中文字幕(&N)" gives "纯中文字幕").
QString WithoutAccelerator(const QString& Caption)
{
    // Exactly four characters go, the length of "(&N)". A shorter caption gives an empty string:
    // without qMax the count would be negative, which QString::left takes as the whole string.
    return Caption.left(qMax(0, int(Caption.size()) - 4));
}

// The listed hits that still name an entry, in list order.
QList<int> ListedHits(const Document& Doc)
{
    // SearchList may be older than the last change of the document, so an index at or past
    // Count(), or a line that is no number, is skipped here; the list itself stays as it is.
    QList<int> hits;
    for (const QString& line : Doc.SearchList) {
        bool ok = false;
        const int k = line.toInt(&ok);
        if (ok && k >= 0 && k < Doc.Count())
            hits.append(k);
    }
    return hits;
}

// All that differs between the two language searches. The texts are UTF-8 literals and have to go
// through QString::fromUtf8 before they are shown.
struct LanguageSearch {
    bool Chinese;
    ActionId Action;
    const char* Caption;
    const char* ClearCaption;
    const char* Found;   // the message after the count
    const char* Missing; // the message when nothing was found
};

const LanguageSearch kChineseSearch{true, ActionId::Action_SearchCn, "搜索纯中文条", "清空纯中文字幕", " 条纯中文行字幕！",
                                    "中没有找到纯中文条！"};
const LanguageSearch kForeignSearch{false, ActionId::Action_SearchEn, "搜索纯外文条", "清空纯外文字幕", " 条纯外文条字幕！",
                                    "中没有找到纯外文条！"};

// Whether every line of Text with text in it is of the searched language.
bool AllLinesOfLanguage(const QString& Text, bool Chinese)
{
    // An entry with one Chinese and one foreign line fails both searches. Lines that hold only
    // tags have no say, so a text without visible text passes either one; the caller must sort
    // such entries out first.
    for (const QString& line : Text.split(kHardBreak)) {
        if (!StripTags(line).isEmpty() && IsChineseText(line) != Chinese)
            return false;
    }
    return true;
}

// Selects (and lists as found) the entries in scope whose every line is of
// the searched language; empty entries are unselected.
void SelectLanguageEntries(Editor& Ed, const LanguageSearch& S, bool InSelected, ProgressDisplay* Progress)
{
    Document& doc = Ed.Doc;
    EntrySelection& sel = doc.Selection;
    const int n = doc.Count();
    int shown = 0;
    for (int i = 0; i < n; ++i) {
        // qint64 keeps the product from overflowing in long lists. With 200 entries the first
        // gives 0 and the second 1, so the bar moves only when a whole percent is gained.
        const int percent = int((qint64(i) + 1) * 100 / n);
        if (Progress && percent > shown) {
            shown = percent;
            Progress->SetPosition(percent);
        }
        const QString& text = doc.Items().at(i);
        // Has to come before the language test, which an entry without visible text would pass.
        if (StripTags(TrimCtl(text)).isEmpty()) {
            sel.SetSelected(i, false);
            continue;
        }
        if (InSelected && !sel.Selected(i))
            continue;
        // Unselected before the test, so that within the scope only hits end up selected. They are
        // appended by rising index, the order Action_GotoNextExecute and Action_GotoLastExecute
        // count on.
        sel.SetSelected(i, false);
        if (AllLinesOfLanguage(text, S.Chinese)) {
            sel.SetSelected(i, true);
            doc.SearchList.append(QString::number(i));
        }
    }
}

// A double-entry bilingual document: the Chinese search takes the Chinese
// entry of a pair along, the foreign search leaves it out.
void SelectPairPartners(Document& Doc, const TDoubleLanguage& Dl, bool Chinese)
{
    EntrySelection& sel = Doc.Selection;
    const int n = Doc.Count();
    // Entries pair up by having the same time line. Blank time lines are left out, or all untimed
    // entries would form one group.
    QHash<QString, QList<int>> byTime;
    for (int i = 0; i < n; ++i)
        if (Doc.TimeList().at(i) != kBlankTimeLine)
            byTime[Doc.TimeList().at(i)].append(i);
    // The Chinese search works on unselected entries and selects, the foreign search works on
    // selected ones and unselects. With entries 0 and 1 on one time line and Dl.IsChinese set, an
    // unselected 0 selects 1 in the Chinese search, and a selected 0 unselects 1 in the foreign
    // search.
    for (int i = 0; i < n; ++i) {
        if (sel.Selected(i) == Chinese)
            continue;
        const QList<int> group = byTime.value(Doc.TimeList().at(i));
        for (int j : group) {
            // Only later entries of the group count, so a pair is handled once, from its first
            // entry.
            if (j <= i)
                continue;
            sel.SetSelected(Dl.IsChinese ? j : i, Chinese);
        }
    }
}

// The count found (or to be cleared) or the message that none was; the
// answer of the message.
int ReportLanguageSearch(Editor& Ed, const LanguageSearch& S, bool Clearing, const SearchScopeInfo& Scope)
{
    Document& doc = Ed.Doc;
    const QString caption = QString::fromUtf8(Clearing ? S.ClearCaption : S.Caption);
    // Counted from the selection and not from SearchList, so entries added or dropped by
    // SelectPairPartners are reflected in the number shown.
    const int selected = doc.Selection.SelCount();
    // Nothing found also answers IDOK, so a caller that acts on the answer must check the
    // selection count as well.
    if (selected == 0) {
        doc.SearchTitle.clear();
        MsgBox(Ed.Host().MessageOwner(), caption, MB_ICONINFORMATION, Scope.SearchRangeStr + QString::fromUtf8(S.Missing));
        return IDOK;
    }
    doc.SearchTitle = WithoutAccelerator(Ed.Actions.CaptionOf(S.Action));
    QString range = Scope.SearchRangeStr;
    // A clearing run states what will be emptied and can be cancelled; its range wording is stored
    // in the engine too.
    if (Clearing) {
        range = QStringLiteral("将在所选区域");
        Ed.Find.SearchRangeStr = range;
    }
    return MsgBox(Ed.Host().MessageOwner(), caption, MB_ICONINFORMATION | (Clearing ? MB_OKCANCEL : MB_OK),
                  range + (Clearing ? QStringLiteral("中清空 ") : QStringLiteral("中共找到 ")) +
                      QString::number(selected) + QString::fromUtf8(S.Found));
}

int SearchLanguageLine(Editor& Ed, const LanguageSearch& S, bool Clearing)
{
    Document& doc = Ed.Doc;
    EntrySelection& sel = doc.Selection;
    const TDoubleLanguage dl = GetDoubleLanguageStatusD(doc, Ed.Batch());
    const SearchScopeInfo scope = SearchScope(Ed);
    ProgressDisplay* progress = Ed.Host().Progress();
    {
        // The lock ends with this block, before the message box opens, so the list is no longer
        // locked while the box waits for an answer.
        EntryListLock lock(sel);
        if (progress)
            progress->ShowProgressBar();
        const int keep = sel.ItemIndex();
        doc.SearchList.clear();
        // Runs before the scan, so that a search in the selection also tests the 3D partners of
        // the selected entries.
        Selecte3DLines(doc, Ed.Batch());
        SelectLanguageEntries(Ed, S, scope.InSelected, progress);
        // Left out when searching in the selection, because a partner may lie outside it and must
        // not be drawn in.
        if (dl.IsDoubleLanguage && !scope.InSelected)
            SelectPairPartners(doc, dl, S.Chinese);
        // The first hit becomes current; without hits the entry that was current before the search
        // does.
        sel.SetItemIndex(doc.SearchList.isEmpty() ? keep : doc.SearchList.first().toInt());
    }
    const int result = ReportLanguageSearch(Ed, S, Clearing, scope);
    if (progress)
        progress->HideProgressBar();
    return result;
}

// Makes Target (past the end: none) current and the only selected entry,
// reloads the views with the find text marked.
void GoToHit(Editor& Ed, int Target)
{
    EntrySelection& sel = Ed.Doc.Selection;
    sel.ClearListBoxSelect();
    // A target past the end leaves the current entry where it is. It is then selected again below,
    // since the selection has just been cleared.
    if (Target < Ed.Doc.Count())
        sel.SetItemIndex(Target);
    // The index is negative when no entry is current, and then there is nothing to select.
    if (sel.ItemIndex() >= 0)
        sel.SetSelected(sel.ItemIndex(), true);
    // Reloads the views with the find text marked.
    SyncFindView(Ed);
    Ed.Find.HighlightFindText();
}

} // namespace

void SyncFindView(Editor& Ed)
{
    FindEngine& f = Ed.Find;
    f.View.CodesShown = Ed.Actions.IsChecked(kViewScriptCmd);
    const Action* inSelected = Ed.Actions.Find(kFindInSelected);
    // A checked option counts only while its action is also visible and enabled; otherwise the
    // search covers the whole list.
    f.View.InSelected = inSelected && inSelected->Checked && inSelected->Visible && inSelected->Enabled;
    f.MainOwner = Ed.Host().MessageOwner();
    // MainOwner is refreshed on every call, but these two are only filled in while empty, so an
    // owner set elsewhere is kept.
    if (!f.ListOwner)
        f.ListOwner = f.MainOwner;
    if (!f.DialogOwner)
        f.DialogOwner = f.MainOwner;
}

SearchScopeInfo SearchScope(Editor& Ed)
{
    // Synced first, so that View.InSelected as read below is the state of the option now and not
    // at the previous search.
    SyncFindView(Ed);
    Ed.Find.UpdateRangeWording();
    SearchScopeInfo s;
    s.InSelected = Ed.Find.View.InSelected;
    s.SearchRangeStr = Ed.Find.SearchRangeStr;
    s.Owner = Ed.Host().MessageOwner();
    return s;
}

void Action_FindNextExecute(Editor& Ed)
{
    SyncFindView(Ed);
    Ed.Find.UpdateRangeWording();
    Ed.Find.FindNext();
}

void AddFindNextKeyToCaption(ActionTable& Actions)
{
    Action* next = Actions.Find(kFindNext);
    const Action* go = Actions.Find(kGotoNext);
    if (!next || !go)
        return;
    // The key may change (the shortcut pages, the stored set read after the
    // dialog was made): the one named before goes.
    const qsizetype named = next->Caption.indexOf(QLatin1Char('('));
    // Both brackets are required before anything is cut. "Next(F3)" becomes "Next" and, with the
    // key now F4, "Next(F4)"; repeated calls do not pile up keys.
    if (named >= 0 && next->Caption.endsWith(QLatin1Char(')')))
        next->Caption.truncate(named);
    if (!go->ShortCut.isEmpty())
        next->Caption += QStringLiteral("(") + go->ShortCut + QStringLiteral(")");
}

bool SwapFindNextKey(ActionTable& Actions, bool DialogOpen, bool Swapped)
{
    Action* next = Actions.Find(kFindNext);
    Action* go = Actions.Find(kGotoNext);
    if (!next || !go)
        return Swapped;
    // The Swapped check matters: a second opening in a row would copy the key already cleared from
    // Action_GotoNext and lose it. While the key is lent, AddFindNextKeyToCaption would find no
    // key to name.
    if (DialogOpen && !Swapped) {
        next->ShortCut = go->ShortCut;
        go->ShortCut.clear();
        return true;
    }
    // Whatever key Action_FindNext holds at this moment goes back, so one changed while the dialog
    // was open is carried over. Action_FindNext is left without a key.
    if (!DialogOpen && Swapped) {
        go->ShortCut = next->ShortCut;
        next->ShortCut.clear();
        return false;
    }
    return Swapped;
}

void FindDialogShown(Editor& Ed)
{
    FindEngine& f = Ed.Find;
    f.View.DialogVisible = true;
    f.NewShow = true;
    f.ReplOffset = 1;
    SyncFindView(Ed);
    if (f.View.InSelected)
        Selecte3DLines(Ed.Doc, Ed.Batch());
}

void FindDialogHidden(Editor& Ed)
{
    FindEngine& f = Ed.Find;
    EntrySelection& sel = Ed.Doc.Selection;
    // -1 means that no position was kept; RegisterFindCommands sets it each time the dialog is
    // opened through its actions.
    if (f.FindBoxIndexKeep >= 0) {
        sel.SetItemIndex(f.FindBoxIndexKeep);
        sel.SetTopIndex(f.FindBoxTopIndexKeep);
        sel.SetSelected(f.FindBoxIndexKeep, true);
    }
    f.NewShow = false;
    f.View.DialogVisible = false;
}

FindMenuView FindMenuOpened(Editor& Ed)
{
    Document& doc = Ed.Doc;
    // Done before the title is put together, so that a name left from an earlier search does not
    // get into the menu.
    if (doc.SearchList.isEmpty())
        doc.SearchTitle.clear();
    FindMenuView v;
    v.FindAgainVisible = !doc.SearchList.isEmpty();
    v.FindAgainTitle = kFindAgainCaption + doc.SearchTitle + QStringLiteral("(&G)");
    v.TimeChecksEnabled = !doc.TimeList().isEmpty();
    return v;
}

void Action_FindInSelectedExecute(Editor& Ed)
{
    Action* a = Ed.Actions.Find(kFindInSelected);
    if (!a)
        return;
    // A batch step sets the option instead of toggling it, so running the step twice does not
    // switch it off again.
    a->Checked = Ed.Batch() ? true : !a->Checked;
    if (a->Checked)
        Selecte3DLines(Ed.Doc, Ed.Batch());
    SyncFindView(Ed);
    Ed.Find.UpdateRangeWording();
}

void Action_FindInSelectedUpdate(Editor& Ed, Action& A)
{
    Q_UNUSED(A);
    SyncFindView(Ed);
    Ed.Find.UpdateRangeWording();
}

void Action_FindUpdate(Editor& Ed, Action& A)
{
    A.Enabled = !Ed.Doc.TimeList().isEmpty();
    SyncFindView(Ed);
    Ed.Find.UpdateRangeWording();
}

void Action_SearchBreakExecute(Editor& Ed, ActionId Sender)
{
    const bool stripTags = Sender == ActionId::Action_SearchBreak;
    const QString caption = Ed.Actions.CaptionOf(Sender);
    WholeListQuery search;
    search.Caption = caption;
    search.Title = WithoutAccelerator(caption);
    search.Noun = stripTags ? QStringLiteral("无正文字幕条！") : QStringLiteral("空白字幕条！");
    const Document& doc = Ed.Doc;
    search.Test = [&doc, stripTags](int i) {
        const QString& text = doc.Items().at(i);
        // An entry holding only override codes is a hit for Action_SearchBreak but not for
        // Action_SearchNull. Trimming comes after stripping, so blanks left between codes do not
        // count as text.
        return TrimCtl(stripTags ? StripTags(text) : text).isEmpty();
    };
    WholeListSearch(Ed.Doc, SearchScope(Ed), search);
}

int SearchCnLine(Editor& Ed, bool Clearing)
{
    return SearchLanguageLine(Ed, kChineseSearch, Clearing);
}

int SearchEnLine(Editor& Ed, bool Clearing)
{
    return SearchLanguageLine(Ed, kForeignSearch, Clearing);
}

int ClearOnlyLanguage(Editor& Ed, bool Chinese)
{
    // The search runs in the selection; the option stays on afterwards,
    // whatever the answer.
    Ed.Actions.SetChecked(kFindInSelected, true);
    SyncFindView(Ed);
    const int answer = SearchLanguageLine(Ed, Chinese ? kChineseSearch : kForeignSearch, true);
    // IDOK alone is not enough, as it is also the answer when nothing was found. The search has
    // left just the matching entries selected, and these are what ClearSelAll empties.
    if (answer == IDOK && Ed.Doc.Selection.SelCount() > 0)
        ClearSelAll(Ed, Ed.Actions.CaptionOf(Chinese ? ActionId::Action_ClearOnlyCn : ActionId::Action_ClearOnlyEn),
                    true);
    return answer;
}

void Action_GotoNextExecute(Editor& Ed)
{
    const Document& doc = Ed.Doc;
    if (doc.SearchList.isEmpty())
        return;
    const int current = doc.Selection.ItemIndex();
    // Count() + 1 stands for "no hit": GoToHit then stays on the current entry, and the test after
    // it shows the message.
    int target = doc.Count() + 1;
    // The first listed index above the current one wins. With hits 2, 5 and 9, entry 5 leads to 9,
    // and entry 9 to the message.
    for (int k : ListedHits(doc)) {
        if (k > current) {
            target = k;
            break;
        }
    }
    GoToHit(Ed, target);
    if (target >= doc.Count())
        MsgBox(Ed.Host().MessageOwner(), kFindAgainCaption, MB_ICONINFORMATION,
               QStringLiteral("从本条到字幕文件尾已无") + doc.SearchTitle + QStringLiteral("的字幕! 请按 ") +
                   Ed.Actions.ShortCutOf(ActionId::Action_GotoLast) + QStringLiteral(" 键往前搜索"));
}

void Action_GotoLastExecute(Editor& Ed)
{
    const Document& doc = Ed.Doc;
    if (doc.SearchList.isEmpty())
        return;
    const int current = doc.Selection.ItemIndex();
    // Kept in a variable because the reverse iterators below must both come from one list that
    // outlives the loop.
    const QList<int> hits = ListedHits(doc);
    int target = doc.Count() + 1;
    for (auto it = hits.crbegin(); it != hits.crend(); ++it) {
        if (*it < current) {
            target = *it;
            break;
        }
    }
    GoToHit(Ed, target);
    if (target >= doc.Count())
        MsgBox(Ed.Host().MessageOwner(), kFindAgainCaption, MB_ICONINFORMATION,
               QStringLiteral("从本条到字幕文件首已无") + doc.SearchTitle + QStringLiteral("的字幕! 请按 ") +
                   Ed.Actions.ShortCutOf(ActionId::Action_GotoNext) + QStringLiteral(" 键往后搜索"));
}

void Action_GotoAllExecute(Editor& Ed)
{
    Document& doc = Ed.Doc;
    if (doc.SearchList.isEmpty())
        return;
    EntrySelection& sel = doc.Selection;
    sel.ClearListBoxSelect();
    {
        // Unlocked again before the box. The number shown is read from the selection, so hits that
        // no longer exist are not counted.
        EntryListLock lock(sel);
        for (int k : ListedHits(doc))
            sel.SetSelected(k, true);
    }
    MsgBox(Ed.Host().MessageOwner(), kFindAgainCaption, MB_ICONINFORMATION,
           QStringLiteral("共找到并选中了 ") + QString::number(sel.SelCount()) + QStringLiteral(" 条") + doc.SearchTitle +
               QStringLiteral("的字幕!"));
}

void Action_GotoNextSelExecute(Editor& Ed)
{
    EntrySelection& sel = Ed.Doc.Selection;
    const QList<int> selected = sel.SelectedIndexes();
    if (selected.isEmpty())
        return;
    // Preset to the first selected entry, which is the wrap-round. With 1, 4 and 7 selected, 4
    // leads to 7 and 7 back to 1.
    int target = selected.first();
    for (int k : selected) {
        if (k > sel.ItemIndex()) {
            target = k;
            break;
        }
    }
    sel.SetItemIndex(target);
}

void Action_GotoLastSelExecute(Editor& Ed)
{
    EntrySelection& sel = Ed.Doc.Selection;
    const QList<int> selected = sel.SelectedIndexes();
    if (selected.isEmpty())
        return;
    // Mirrors the forward step: the preset is the last selected entry, taken when none lies before
    // the current one.
    int target = selected.last();
    for (auto it = selected.crbegin(); it != selected.crend(); ++it) {
        if (*it < sel.ItemIndex()) {
            target = *it;
            break;
        }
    }
    sel.SetItemIndex(target);
}

void Action_GotoTimeExecute(Editor& Ed)
{
    Document& doc = Ed.Doc;
    const int n = doc.Count();
    if (n == 0)
        return;
    EntrySelection& sel = doc.Selection;
    AddTimeQuery q;
    q.Caption = InterfaceText(QStringLiteral("搜索时间"));
    q.Label = InterfaceText(QStringLiteral("\r\n\r\n\u3000\u3000请输入要查找的时间："));
    // With no current entry the index is negative, and the first entry's start time is proposed
    // instead.
    q.TimeStr = GetStartTime(doc.TimeList().value(qMax(0, sel.ItemIndex())));
    q.KeepVisible = false;
    if (!Ed.Host().AddTimeDialog(q))
        return;
    sel.ClearListBoxSelect();
    // The comparison below is between strings, so both times go through IncTimeStr with a shift of
    // 0 to have the same form.
    const QString wanted = IncTimeStr(q.TimeStr, 0);
    // The last entry is the answer when every entry starts before the wanted time.
    int target = n - 1;
    for (int i = 0; i < n; ++i) {
        if (IncTimeStr(GetStartTime(doc.TimeList().at(i)), 0) >= wanted) {
            target = i;
            break;
        }
    }
    sel.SetItemIndex(target);
    sel.SetSelected(target, true);
}

void Action_GotoRowExecute(Editor& Ed)
{
    Document& doc = Ed.Doc;
    EntrySelection& sel = doc.Selection;
    SetDelayQuery q;
    q.Caption = InterfaceText(QStringLiteral("跳转到..."));
    q.Prompt = InterfaceText(QStringLiteral("\r\n           请指定序号："));
    q.UnitLabel.clear();
    q.Number = QString::number(sel.ItemIndex() + 1);
    if (!Ed.Host().SetDelayDialog(q))
        return;
    const int n = doc.Count();
    // Input that cannot be read as a number becomes 0 and is refused by the same check as a number
    // below 1.
    const int row = StrToIntRoundDef(q.Number.trimmed(), 0);
    if (row < 1) {
        // There is no entry before the first one.
        MsgBox(Ed.Host().MessageOwner(), q.Caption, MB_ICONWARNING,
               QStringLiteral("请输入 1 到 %1 之间的序号！").arg(n), IDOK);
        return;
    }
    if (n == 0)
        return;
    // Numbers count from 1, indexes from 0: with 10 entries, 3 gives index 2 and 12 gives index 9.
    const int index = qMin(row - 1, n - 1);
    sel.SetItemIndex(index);
    sel.SetSelected(index, true);
}

void RegisterFindCommands(Editor& Ed)
{
    // The bound functions hold Ed by reference, so the editor must outlive its action table's
    // bindings.
    ActionTable& t = Ed.Actions;
    Ed.Find.ReplaceTitle = t.HintOf(ActionId::Action_Replace);
    const auto findUpdate = [&Ed](Action& A) { Action_FindUpdate(Ed, A); };
    // A search from the dialog starts at the current entry.
    const auto openDialog = [&Ed](bool Replace) {
        // Forgets the position of an earlier Replace All; otherwise FindDialogHidden would jump
        // back to it when this dialog closes.
        Ed.Find.FindBoxIndexKeep = -1;
        Ed.Find.FindBoxTopIndexKeep = -1;
        Ed.SearchTools().FindDialog(Replace);
    };
    t.Bind(ActionId::Action_Find, [openDialog] { openDialog(false); }, findUpdate);
    t.Bind(ActionId::Action_Replace, [openDialog] { openDialog(true); }, findUpdate);
    t.Bind(ActionId::Action_FindNext, [&Ed] { Action_FindNextExecute(Ed); });
    t.Bind(kFindInSelected, [&Ed] { Action_FindInSelectedExecute(Ed); },
           [&Ed](Action& A) { Action_FindInSelectedUpdate(Ed, A); });

    const auto searchListed = [&Ed](Action& A) { A.Enabled = !Ed.Doc.SearchList.isEmpty(); };
    t.Bind(ActionId::Action_GotoNext, [&Ed] { Action_GotoNextExecute(Ed); }, searchListed);
    t.Bind(ActionId::Action_GotoLast, [&Ed] { Action_GotoLastExecute(Ed); }, searchListed);
    t.Bind(ActionId::Action_GotoAll, [&Ed] { Action_GotoAllExecute(Ed); }, searchListed);

    t.Bind(ActionId::Action_SearchBreak,
           [&Ed] { Action_SearchBreakExecute(Ed, ActionId::Action_SearchBreak); });
    t.Bind(ActionId::Action_SearchNull,
           [&Ed] { Action_SearchBreakExecute(Ed, ActionId::Action_SearchNull); });
    t.Bind(ActionId::Action_SearchCn, [&Ed] { SearchCnLine(Ed); });
    t.Bind(ActionId::Action_SearchEn, [&Ed] { SearchEnLine(Ed); });
    // The clearing commands search in the selection, so without one they would have nothing to
    // work on.
    const auto selection = [&Ed](Action& A) { A.Enabled = Ed.Doc.Selection.SelCount() > 0; };
    t.Bind(ActionId::Action_ClearOnlyCn, [&Ed] { ClearOnlyLanguage(Ed, true); }, selection);
    t.Bind(ActionId::Action_ClearOnlyEn, [&Ed] { ClearOnlyLanguage(Ed, false); }, selection);

    t.Bind(ActionId::Action_GotoTime, [&Ed] { Action_GotoTimeExecute(Ed); },
           [&Ed](Action& A) { A.Enabled = !Ed.Doc.TimeList().isEmpty(); });
    t.Bind(ActionId::Action_GotoRow, [&Ed] { Action_GotoRowExecute(Ed); });
    t.Bind(ActionId::Action_GotoLastSel, [&Ed] { Action_GotoLastSelExecute(Ed); });
    t.Bind(ActionId::Action_GotoNextSel, [&Ed] { Action_GotoNextSelExecute(Ed); },
           [&Ed](Action& A) { A.Enabled = Ed.Doc.Selection.SelCount() > 0; });
}
