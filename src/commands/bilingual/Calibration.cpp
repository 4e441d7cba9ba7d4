#include "commands/bilingual/Calibration.h"

#include "bilingual/DoubleLanguageStatus.h"
#include "core/ChineseText.h"
#include "core/Document.h"
#include "core/EntrySelection.h"
#include "core/EntryText.h"
#include "core/MsgBox.h"
#include "core/TimeCode.h"
#include "editor/BilingualToolHost.h"
#include "editor/Editor.h"
#include "editor/PlayerControl.h"
#include "effects/Stereo3dLine.h"
#include "script/ScriptHead.h"

#include <QHash>
#include <QScopeGuard>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The document while the passes run. Entries keep the number (id) they had
// when the run began; an entry merged away is gone, the others keep their
// order, so the entry before and after an id are its live neighbours. The
// entries of each time line are kept in an index as times change, so a pass
// is one walk over the entries and the document changes once at the end
// (or before a prompt, which shows the entries as they stand).
class WorkingEntries {
public:
    WorkingEntries(const Document& Doc, int PlayResX, int PlayResY)
        : texts_(Doc.Items())
        , times_(Doc.TimeList())
        , dialogs_(Doc.ScriptDialogList())
        , gone_(size_t(Doc.Count()), 0)
        , resX_(PlayResX)
        , resY_(PlayResY)
    {
    }

    int Count() const { return int(texts_.size()); }
    const QString& Text(int Id) const { return texts_[Id]; }
    const QString& Time(int Id) const { return times_[Id]; }
    void SetText(int Id, const QString& Text)
    {
        texts_[Id] = Text;
        changed_ = true;
    }
    void SetTime(int Id, const QString& Line)
    {
        if (times_[Id] == Line)
            return;
        if (indexed_) {
            unindex(Id);
            QList<int>& now = byTime_[Line];
            now.insert(std::lower_bound(now.begin(), now.end(), Id) - now.begin(), Id);
        }
        times_[Id] = Line;
        changed_ = true;
    }
    void Remove(int Id)
    {
        if (indexed_)
            unindex(Id);
        gone_[size_t(Id)] = 1;
        removed_.append(Id);
    }

    // Overlap of two entries' time lines in ms, 0 when they do not overlap
    // or one of them is not there (-1, or past the end).
    int Overlap(int A, int B) const
    {
        if (A < 0 || B < 0 || A >= Count() || B >= Count())
            return 0;
        return qMax(0, TimeLineOverlapMs(times_[A], times_[B]));
    }

    // Whether entry Id is one half of a double-entry pair: not a 3D line,
    // some text, exactly one other entry on its time line, holding another
    // text in the other language. Partner then becomes that entry.
    bool Paired(int Id, int& Partner)
    {
        const QString& time = times_[Id];
        if (time.isEmpty())
            return false;
        const QList<int>& same = sameTime(time);
        if (!IsNullTimeLine(time)) {
            int probe = Id;
            if (Is3dLineAmong(texts_, same, probe, resX_, resY_).Is3D)
                return false;
        }
        const QString& text = texts_[Id];
        if (StripTags(text).isEmpty() || same.size() != 2)
            return false;
        const int other = same[0] == Id ? same[1] : same[0];
        const QString& otherText = texts_[other];
        if (otherText == text || IsChineseText(otherText) == IsChineseText(text))
            return false;
        Partner = other;
        return true;
    }

    // The changes go into Doc: changed lines as one replacement, the merged
    // entries out in one removal. Afterwards the ids are Doc's indexes.
    void WriteTo(Document& Doc)
    {
        if (changed_)
            Doc.SetEntries(texts_, times_, dialogs_);
        if (!removed_.isEmpty()) {
            std::sort(removed_.begin(), removed_.end());
            Doc.DeleteEntriesAt(removed_);
        }
        if (changed_ || !removed_.isEmpty())
            *this = WorkingEntries(Doc, resX_, resY_);
    }
    // Where entry Id stands in the document once the merged entries are gone.
    int PlaceOf(int Id) const
    {
        return Id - int(std::lower_bound(removed_.begin(), removed_.end(), Id) - removed_.begin());
    }
    bool Pending() const { return changed_ || !removed_.isEmpty(); }

private:
    const QList<int>& sameTime(const QString& Time)
    {
        if (!indexed_) {
            byTime_.reserve(Count());
            for (int k = 0; k < Count(); ++k) {
                if (!gone_[size_t(k)])
                    byTime_[times_[k]].append(k);
            }
            indexed_ = true;
        }
        static const QList<int> none;
        const auto it = byTime_.constFind(Time);
        return it == byTime_.constEnd() ? none : *it;
    }
    void unindex(int Id)
    {
        auto it = byTime_.find(times_[Id]);
        if (it == byTime_.end())
            return;
        const auto at = std::lower_bound(it->begin(), it->end(), Id);
        if (at != it->end() && *at == Id)
            it->erase(at);
        if (it->isEmpty())
            byTime_.erase(it);
    }

    QStringList texts_, times_, dialogs_;
    std::vector<char> gone_;
    QList<int> removed_; // ascending: only the entry being looked at goes
    QHash<QString, QList<int>> byTime_;
    bool indexed_ = false;
    bool changed_ = false;
    int resX_, resY_;
};

class Calibration {
public:
    Calibration(Editor& Ed, const QString& Caption) : ed_(Ed), doc_(Ed.Doc) { prompt_.Caption = Caption; }

    // The list stays locked while the passes run, released only while a
    // prompt is open: the views load and show the entry asked about when
    // the lock lets its announcement through.
    void LockList() { lock_.emplace(doc_.Selection); }

    // Asks about entry Id of Work (Prev its live predecessor, -1 for none)
    // when it overlaps a neighbour. False: the user left. Sel() then tells
    // the choice (0: none). Before a prompt the document takes the changes
    // so far, so the list shows the entry where it stands.
    bool Ask(WorkingEntries& Work, int Prev, int Id)
    {
        const int previous = Work.Overlap(Prev, Id);
        const int next = Work.Overlap(Id + 1, Id);
        int sel = 0;
        if (previous > 0)
            sel = 1;
        if (next > 0)
            sel = 2;
        if (previous > 0 && next > 0)
            sel = previous > next ? 1 : 2;
        prompt_.Sel = sel;
        if (sel == 0)
            return true;
        if (!prompt_.AutoSel) {
            prompt_.Text = Work.Text(Id);
            EntrySelection& list = doc_.Selection;
            const int place = Work.PlaceOf(Id);
            if (Work.Pending()) {
                Work.WriteTo(doc_);
                shift_ = Id - place;
            }
            list.ClearListBoxSelect();
            list.SetItemIndex(place);
            list.SetSelected(place, true);
            if (place > 3)
                list.SetTopIndex(place - 3);
            prompt_.Res = 2;
            lock_.reset();
            {
                // A playing film must not move the list off the entry asked
                // about; a hold some tool window has stays as it was.
                PlayerControl& player = ed_.Player();
                const bool held = std::exchange(player.ModifyShow, true);
                const auto release = qScopeGuard([&] { player.ModifyShow = held; });
                ed_.BilingualTools().ManMage(prompt_);
            }
            LockList();
        }
        found_ = true;
        return prompt_.Res != 2;
    }
    // How far the ids moved down when the document took the changes at the
    // last prompt (0 when it did not).
    int TakeShift()
    {
        const int s = shift_;
        shift_ = 0;
        return s;
    }
    int Sel() const { return prompt_.Sel; }
    bool CnTime() const { return prompt_.CnTime; }
    bool Found() const { return found_; }
    const QString& Caption() const { return prompt_.Caption; }

private:
    Editor& ed_;
    Document& doc_;
    CalibrationPrompt prompt_;
    bool found_ = false;
    int shift_ = 0;
    std::optional<EntryListLock> lock_;
};

// Entry Id unmatched: skip it, stop the run, or merge it with the neighbour
// chosen. Prev is the live entry before Id; a prompt that wrote the changes
// to the document renumbers both.
enum class Step { Skip, Exit, Merge };
Step AskStep(Calibration& C, WorkingEntries& Work, int& Prev, int& Id)
{
    const bool go = C.Ask(Work, Prev, Id);
    if (const int shift = C.TakeShift(); shift > 0) {
        Id -= shift;
        if (Prev >= 0)
            Prev = Id - 1;
    }
    if (!go)
        return Step::Exit;
    return C.Sel() == 0 ? Step::Skip : Step::Merge;
}

// Single-entry bilingual text: an unmatched entry goes into its neighbour.
// False when the user stopped the run.
bool CalibrateSingleEntries(Calibration& C, WorkingEntries& Work, const TDoubleLanguage& Dl, int& Merged)
{
    int prev = -1;
    for (int id = 0; id < Work.Count(); ++id) {
        const Step step = IsDoubleLanguageLine(Work.Text(id), Dl) ? Step::Skip : AskStep(C, Work, prev, id);
        if (step == Step::Exit)
            return false;
        if (step == Step::Skip) {
            prev = id;
            continue;
        }
        ++Merged;
        const int target = C.Sel() == 1 ? prev : id + 1;
        const QString text = Work.Text(id);
        Work.SetText(target, MergeBilingualText(Work.Text(target), text, Dl.IsChinese));
        if (IsChineseText(text) == C.CnTime())
            Work.SetTime(target, Work.Time(id));
        Work.Remove(id);
    }
    return true;
}

// Unmatched entry Id of a pair list, merged towards Target: the times follow
// the language chosen for them; the text goes into an entry of its own
// language, or the two make a new pair. True when entry Id was removed.
bool MergeUnmatchedEntry(Calibration& C, WorkingEntries& Work, int Id, int Target)
{
    const QString text = Work.Text(Id);
    const bool chinese = IsChineseText(text);
    int into = Target;
    if (chinese == C.CnTime()) {
        int targetPartner = Target;
        if (Work.Paired(Target, targetPartner)) {
            Work.SetTime(targetPartner, Work.Time(Id));
            into = targetPartner;
        }
        Work.SetTime(Target, Work.Time(Id));
    } else {
        Work.SetTime(Id, Work.Time(Target));
    }
    // Into an entry of the same language, the earlier text first.
    const auto mergeInto = [&](int Into) {
        const QString& other = Work.Text(Into);
        Work.SetText(Into, Into < Id ? MergeBilingualText(other, text, true) : MergeBilingualText(text, other, true));
        Work.Remove(Id);
        return true;
    };
    if (IsChineseText(Work.Text(Target)) == chinese)
        return mergeInto(Target);
    if (IsChineseText(Work.Text(into)) == chinese)
        return mergeInto(into);
    return false; // a new pair with the neighbour
}

// Two-entry bilingual text. False when the user stopped the run.
bool CalibrateEntryPairs(Calibration& C, WorkingEntries& Work, int& Merged)
{
    int prev = -1;
    for (int id = 0; id < Work.Count(); ++id) {
        int partner = id;
        const Step step = Work.Paired(id, partner) ? Step::Skip : AskStep(C, Work, prev, id);
        if (step == Step::Exit)
            return false;
        if (step == Step::Skip) {
            prev = id;
            continue;
        }
        ++Merged;
        if (!MergeUnmatchedEntry(C, Work, id, C.Sel() == 1 ? prev : id + 1))
            prev = id;
    }
    return true;
}

void SortEntriesByTime(Document& Doc)
{
    QStringList times = Doc.TimeList(), dialogs = Doc.ScriptDialogList(), texts = Doc.Items();
    if (SortTimeList(times, dialogs, texts, QString()) && times != Doc.TimeList())
        Doc.SetEntries(texts, times, dialogs);
}

} // namespace

int CheckDoubleLanguage(Editor& Ed, bool UndoCmd)
{
    Document& doc = Ed.Doc;
    if (doc.Count() < 2)
        return 0;
    const TDoubleLanguage dl = GetDoubleLanguageStatus(doc);
    const TDoubleLanguage dd = GetDoubleLanguageStatusD(doc, Ed.Batch());
    Calibration calibration(Ed, Ed.Actions.HintOf(ActionId::Action_CheckDoubleLanguage));
    QObject* owner = Ed.Host().MessageOwner();
    EntrySelection& sel = doc.Selection;
    const int remembered = sel.ItemIndex();
    if (!dl.IsDoubleLanguage && !dd.IsDoubleLanguage &&
        MsgBox(owner, calibration.Caption(), MB_OKCANCEL | MB_ICONINFORMATION,
               QStringLiteral("当前双语字幕两种语言的字幕差异较大，不能完全合成。继续处理吗?")) != IDOK)
        return 0;
    if (UndoCmd)
        Ed.UndoCommand(Ed.Actions.CaptionOf(ActionId::Action_CheckDoubleLanguage), kUndoSnapshot,
                       UndoItemKind::Snapshot);
    calibration.LockList();
    SortEntriesByTime(doc);
    sel.SetItemIndex(0);
    const TScriptHead head =
        GetScriptStyleRecord(doc.ScriptHeadList(), 0, doc.SubTitleFileProperties.Subtitles, Ed.Batch());
    int merged = 0;
    QString label;
    if (dl.IsDoubleLanguage) {
        label = QStringLiteral("单条");
        WorkingEntries work(doc, head.PlayResX, head.PlayResY);
        const bool go = CalibrateSingleEntries(calibration, work, dl, merged);
        work.WriteTo(doc);
        if (!go)
            return merged;
    }
    if (dd.IsDoubleLanguage) {
        label = QStringLiteral("双条");
        WorkingEntries work(doc, head.PlayResX, head.PlayResY);
        const bool go = CalibrateEntryPairs(calibration, work, merged);
        work.WriteTo(doc);
        if (!go)
            return merged;
    }
    MsgBox(owner, calibration.Caption(), MB_ICONINFORMATION,
           calibration.Found() ? QStringLiteral("有 ") + QString::number(merged) + QStringLiteral(" 条可匹配的") + label +
                                     QStringLiteral("双语字幕得到处理!")
                               : label + QStringLiteral("双语字幕合成已完成!"));
    sel.ClearListBoxSelect();
    sel.SetItemIndex(remembered);
    sel.SetSelected(remembered, true);
    return merged;
}
