#include "commands/bilingual/Calibration.h"

#include "bilingual/DoubleLanguageStatus.h"
#include "core/ChineseText.h"
#include "core/Document.h"
#include "core/EntrySelection.h"
#include "core/MsgBox.h"
#include "core/TimeCode.h"
#include "editor/BilingualToolHost.h"
#include "editor/Editor.h"

namespace {

// Overlap of two time lines in ms, 0 when they do not overlap.
int Overlap(const Document& Doc, int A, int B)
{
    if (A < 0 || B < 0 || A >= Doc.Count() || B >= Doc.Count())
        return 0;
    return qMax(0, TimeLineOverlapMs(Doc.TimeList().at(A), Doc.TimeList().at(B)));
}

class Calibration {
public:
    Calibration(Editor& Ed, const QString& Caption) : ed_(Ed), doc_(Ed.Doc) { prompt_.Caption = Caption; }

    // Asks about entry I when it overlaps a neighbour. False: the user left.
    // Sel() then tells the choice (0: none).
    bool Ask(int I)
    {
        const int previous = Overlap(doc_, I - 1, I);
        const int next = Overlap(doc_, I + 1, I);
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
            prompt_.Text = doc_.Items().at(I);
            EntrySelection& list = doc_.Selection;
            list.ClearListBoxSelect();
            list.SetItemIndex(I);
            list.SetSelected(I, true);
            if (I > 3)
                list.SetTopIndex(I - 3);
            prompt_.Res = 2;
            ed_.BilingualTools().ManMage(prompt_);
        }
        found_ = true;
        return prompt_.Res != 2;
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
};

// Entry I unmatched: skip it, stop the run, or merge it with the neighbour
// chosen.
enum class Step { Skip, Exit, Merge };
Step AskStep(Calibration& C, int I)
{
    if (!C.Ask(I))
        return Step::Exit;
    return C.Sel() == 0 ? Step::Skip : Step::Merge;
}

// Single-entry bilingual text: an unmatched entry goes into its neighbour.
// False when the user stopped the run.
bool CalibrateSingleEntries(Document& Doc, Calibration& C, const TDoubleLanguage& Dl, int& Merged)
{
    for (int i = 0; i < Doc.Count();) {
        const Step step = IsDoubleLanguageLine(Doc.Items().at(i), Dl) ? Step::Skip : AskStep(C, i);
        if (step == Step::Exit)
            return false;
        if (step == Step::Skip) {
            ++i;
            continue;
        }
        ++Merged;
        const int target = C.Sel() == 1 ? i - 1 : i + 1;
        const QString text = Doc.Items().at(i);
        Doc.SetItem(target, MergeBilingualText(Doc.Items().at(target), text, Dl.IsChinese));
        if (IsChineseText(text) == C.CnTime())
            Doc.SetTimeLine(target, Doc.TimeList().at(i));
        Doc.DeleteEntry(i);
    }
    return true;
}

// Unmatched entry I of a pair list, merged towards Target: the times follow
// the language chosen for them; the text goes into an entry of its own
// language, or the two make a new pair. True when entry I was removed.
bool MergeUnmatchedEntry(Editor& Ed, Calibration& C, int I, int Target)
{
    Document& doc = Ed.Doc;
    const QString text = doc.Items().at(I);
    const bool chinese = IsChineseText(text);
    int into = Target;
    if (chinese == C.CnTime()) {
        int targetPartner = Target;
        if (IsDoubleLanguageLineD(doc, targetPartner, Ed.Batch())) {
            doc.SetTimeLine(targetPartner, doc.TimeList().at(I));
            into = targetPartner;
        }
        doc.SetTimeLine(Target, doc.TimeList().at(I));
    } else {
        doc.SetTimeLine(I, doc.TimeList().at(Target));
    }
    // Into an entry of the same language, the earlier text first.
    const auto mergeInto = [&](int Into) {
        const QString& other = doc.Items().at(Into);
        doc.SetItem(Into, Into < I ? MergeBilingualText(other, text, true) : MergeBilingualText(text, other, true));
        doc.DeleteEntry(I);
        return true;
    };
    if (IsChineseText(doc.Items().at(Target)) == chinese)
        return mergeInto(Target);
    if (IsChineseText(doc.Items().at(into)) == chinese)
        return mergeInto(into);
    return false; // a new pair with the neighbour
}

// Two-entry bilingual text. False when the user stopped the run.
bool CalibrateEntryPairs(Editor& Ed, Calibration& C, int& Merged)
{
    Document& doc = Ed.Doc;
    for (int i = 0; i < doc.Count();) {
        int partner = i;
        const Step step = IsDoubleLanguageLineD(doc, partner, Ed.Batch()) ? Step::Skip : AskStep(C, i);
        if (step == Step::Exit)
            return false;
        if (step == Step::Skip) {
            ++i;
            continue;
        }
        ++Merged;
        if (!MergeUnmatchedEntry(Ed, C, i, C.Sel() == 1 ? i - 1 : i + 1))
            ++i;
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
    EntryListLock lock(sel);
    SortEntriesByTime(doc);
    sel.SetItemIndex(0);

    int merged = 0;
    QString label;
    if (dl.IsDoubleLanguage) {
        label = QStringLiteral("单条");
        if (!CalibrateSingleEntries(doc, calibration, dl, merged))
            return merged;
    }
    if (dd.IsDoubleLanguage) {
        label = QStringLiteral("双条");
        if (!CalibrateEntryPairs(Ed, calibration, merged))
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
