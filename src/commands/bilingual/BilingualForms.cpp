#include "commands/bilingual/BilingualForms.h"

#include "bilingual/DoubleLanguageStatus.h"
#include "core/Document.h"
#include "core/EntrySelection.h"
#include "core/EntryText.h"
#include "core/MsgBox.h"
#include "core/Progress.h"
#include "core/TextItems.h"
#include "core/TimeCode.h"
#include "editor/Editor.h"
#include "effects/Stereo3dLine.h"
#include "script/DialogFields.h"
#include "script/OverrideTags.h"
#include "script/ResetTags.h"

#include <numeric>

namespace {

// A text whose first reset names a style: the reset loses the name (the
// entry takes the style instead, when the script has it) and the parts are
// tidied. Dialog is the entry's dialogue prefix.
void ResetToEntryStyle(const Document& Doc, QString& Text, QString& Dialog)
{
    const QString style = GetResetStyle(GetResetTagDef(Text, 1, false));
    Text.replace(QStringLiteral("{\\r") + style + u'}', QStringLiteral("{\\r}"), Qt::CaseInsensitive);
    Text = ClearFirstLineResetStyles(Text);
    if (StyleExists(Doc, style))
        Dialog = SetScriptDialogFiled(Dialog, style, dfStyle);
    Text = DisposeRcmd(Text);
}

// The other-event lines stay before the entries they stood before: Map
// gives each old entry index its new one (old count: the new count).
QList<int> MovedPlaces(const Document& Doc, const QList<int>& Map, int NewCount)
{
    QList<int> places = Doc.OtherEventsPlaces();
    for (int& p : places)
        p = p >= 0 && p < Map.size() ? Map[p] : (p >= Map.size() ? NewCount : p);
    return places;
}

class ProgressScope {
public:
    explicit ProgressScope(ProgressDisplay* P) : p_(P)
    {
        if (p_)
            p_->ShowProgressBar();
    }
    ~ProgressScope()
    {
        if (p_)
            p_->HideProgressBar();
    }
    void Set(int Percent)
    {
        if (p_ && Percent != shown_) {
            shown_ = Percent;
            p_->SetPosition(Percent);
        }
    }

private:
    ProgressDisplay* p_;
    int shown_ = -1;
};

} // namespace

int SingleToDouble(Editor& Ed, bool ShowMsg)
{
    Document& doc = Ed.Doc;
    const QString hint = Ed.Actions.HintOf(ActionId::Action_SepDblLang);
    QObject* owner = Ed.Host().MessageOwner();
    if (Is3DSubTitle(doc, Ed.Batch())) {
        if (ShowMsg)
            MsgBox(owner, hint, MB_ICONWARNING,
                   QStringLiteral("3D格式双语字幕只能是单条双语字幕，不能转换为双条双语字幕。"));
        return 0;
    }
    const TDoubleLanguage dl = GetDoubleLanguageStatus(doc);
    ProgressScope progress(Ed.Host().Progress());
    const int n = doc.Count();
    QStringList texts, times, dialogs;
    texts.reserve(n * 2);
    times.reserve(n * 2);
    dialogs.reserve(n * 2);
    QList<bool> converted; // per working entry: part of a new pair
    QList<int> map;        // old index -> new index
    int pairs = 0;
    int left = 0;
    for (int k = 0; k < n; ++k) {
        progress.Set(int(qint64(k) * 60 / n));
        const QString& text = doc.Items().at(k);
        const QString moved = MoveTagsAfterBreak(text);
        const QString cn = TrimCtl(GetChineseSubtitle(moved, dl));
        const QString fo = TrimCtl(GetNotChineseSubtitle(moved, dl));
        map << int(texts.size());
        if (!cn.isEmpty() && !fo.isEmpty()) {
            // The entry that comes first holds the lower language.
            texts << (dl.IsChinese ? fo : cn) << (dl.IsChinese ? cn : fo);
            times << doc.TimeList().at(k) << doc.TimeList().at(k);
            dialogs << doc.ScriptDialogList().at(k) << doc.ScriptDialogList().at(k);
            converted << true << true;
            ++pairs;
        } else {
            texts << text;
            times << doc.TimeList().at(k);
            dialogs << doc.ScriptDialogList().at(k);
            converted << false;
            ++left;
        }
    }
    if (pairs > 0) {
        for (qsizetype k = 0; k < texts.size(); ++k) {
            progress.Set(int(k * 40 / texts.size()) + 60);
            if (converted[k])
                ResetToEntryStyle(doc, texts[k], dialogs[k]);
        }
        if (ShowMsg)
            Ed.UndoCommand(hint, kUndoSnapshot, UndoItemKind::Snapshot);
        EntryListLock lock(doc.Selection);
        const QStringList others = doc.OtherEventsList();
        const QList<int> places = MovedPlaces(doc, map, int(texts.size()));
        doc.SetEntries(texts, times, dialogs);
        doc.SetOtherEventsList(others, places);
        for (qsizetype k = 0; k < converted.size(); ++k)
            doc.Selection.SetSelected(int(k), converted[k]);
        doc.ModifySaved = false;
    } else {
        doc.Selection.ClearListBoxSelect();
    }
    if (ShowMsg) {
        QString text;
        if (pairs > 0) {
            text = QStringLiteral("字幕文件中共有 ") + QString::number(pairs) +
                   QStringLiteral(" 条单条双语字幕被转换成双条双语字幕!");
            if (left > 0)
                text += QStringLiteral("\r\n字幕文件中还有 ") + QString::number(left) +
                        QStringLiteral(" 条非单条双语字幕未作处理。");
        } else {
            text = QStringLiteral("字幕文件中没有单条双语字幕!");
        }
        MsgBox(owner, hint, MB_ICONINFORMATION, text);
    }
    return pairs;
}

namespace {

// Each entry merged into the one of its pair above it: the texts and
// dialogue prefixes as they become, which entries were written and removed.
struct PairMerge {
    QStringList Texts, Dialogs;
    QList<bool> Written, Removed;
    int Merged = 0;
};

// A merge touches only the two entries of its time line, so every pair is
// judged on the document as it stands.
PairMerge MergePairs(Editor& Ed, ProgressScope& Progress)
{
    const Document& doc = Ed.Doc;
    const int n = doc.Count();
    const bool script = doc.SubTitleFileProperties.Subtitles == SubtitleKind::Ssa ||
                        doc.SubTitleFileProperties.Subtitles == SubtitleKind::Ass;
    PairMerge m{doc.Items(), doc.ScriptDialogList(), QList<bool>(n, false), QList<bool>(n, false)};
    // An entry has a partner only when another shares its time line.
    if (doc.TimeLineGroups().size() == n)
        return m;
    for (int i = 0; i < n; ++i) {
        Progress.Set(int(qint64(i) * 60 / n));
        if (m.Removed[i])
            continue;
        int p = i;
        if (!IsDoubleLanguageLineD(doc, p, Ed.Batch()) || doc.TimeList().at(i) == kBlankTimeLine || m.Removed[p])
            continue;
        const QString& own = m.Texts[i];
        const QString& other = m.Texts[p];
        const QString sep = !TrimCtl(own).isEmpty() && !TrimCtl(other).isEmpty() ? kHardBreak : QString();
        QString text = other + sep + own;
        if (script && !own.isEmpty()) {
            const QString ownStyle = GetScriptDialogFiled(m.Dialogs[i], dfStyle);
            const QString otherStyle = GetScriptDialogFiled(m.Dialogs[p], dfStyle);
            if (ownStyle != otherStyle)
                text = SetResetStyle(other, otherStyle) + sep + SetResetStyle(own, ownStyle);
        }
        m.Texts[i] = text;
        m.Dialogs[i] = m.Dialogs[p];
        m.Written[i] = true;
        m.Removed[p] = true;
        ++m.Merged;
    }
    return m;
}

// The entries that stay, their style resets tidied; KeepSelected marks
// those left as they were; Map gives each old index its new one.
struct SingleEntries {
    QStringList Texts, Times, Dialogs;
    QList<bool> KeepSelected;
    QList<int> Map;
};

SingleEntries EntriesLeft(const Document& Doc, const PairMerge& M, ProgressScope& Progress)
{
    SingleEntries e;
    const int n = Doc.Count();
    if (!M.Removed.contains(true)) {
        // Nothing merged: the lists as they are, shared.
        e.Texts = M.Texts;
        e.Times = Doc.TimeList();
        e.Dialogs = M.Dialogs;
        e.KeepSelected.resize(n, true);
        e.Map.resize(n);
        std::iota(e.Map.begin(), e.Map.end(), 0);
    } else {
        e.Texts.reserve(n);
        e.Times.reserve(n);
        e.Dialogs.reserve(n);
        e.KeepSelected.reserve(n);
        e.Map.reserve(n);
        for (int i = 0; i < n; ++i) {
            e.Map << int(e.Texts.size());
            if (M.Removed[i])
                continue;
            e.Texts << M.Texts[i];
            e.Times << Doc.TimeList().at(i);
            e.Dialogs << M.Dialogs[i];
            e.KeepSelected << !M.Written[i];
        }
    }
    for (qsizetype i = 0; i < e.Texts.size(); ++i) {
        Progress.Set(int(i * 40 / e.Texts.size()) + 60);
        if (HasResetInFirstLine(e.Texts[i])) {
            ResetToEntryStyle(Doc, e.Texts[i], e.Dialogs[i]);
            e.KeepSelected[i] = false;
        }
    }
    return e;
}

// The entries left unmerged selected (and listed as found); the message.
void ShowEntriesLeft(Editor& Ed, const QList<bool>& KeepSelected, int Merged, bool ShowMsg, const QString& Hint)
{
    Document& doc = Ed.Doc;
    int firstLeft = -1;
    int leftCount = 0;
    doc.Selection.SetSelectedFlags(KeepSelected);
    for (qsizetype i = 0; i < KeepSelected.size(); ++i) {
        if (KeepSelected[i]) {
            if (firstLeft < 0)
                firstLeft = int(i);
            ++leftCount;
            if (ShowMsg)
                doc.SearchList << QString::number(i);
        }
    }
    if (!ShowMsg)
        return;
    doc.SearchTitle = QStringLiteral("非双语字幕");
    QString rest;
    if (leftCount > 0) {
        rest = QStringLiteral("\r\n字幕文件中还有 ") + QString::number(leftCount) +
               QStringLiteral(" 条非双条双语字幕未作处理");
        doc.Selection.SetItemIndex(firstLeft);
    }
    QObject* owner = Ed.Host().MessageOwner();
    if (Merged > 0)
        MsgBox(owner, Hint, MB_ICONINFORMATION,
               QStringLiteral("字幕文件中共生成了 ") + QString::number(Merged) + QStringLiteral(" 条单条双语字幕！") +
                   rest);
    else
        MsgBox(owner, Hint, MB_ICONERROR, QStringLiteral("字幕文件中没有双条双语字幕！"));
}

} // namespace

int DoubleToSingle(Editor& Ed, bool ShowMsg)
{
    Document& doc = Ed.Doc;
    if (doc.Count() < 2)
        return 0;
    const QString hint = Ed.Actions.HintOf(ActionId::Action_MerDblLang);
    ProgressScope progress(Ed.Host().Progress());
    EntryListLock lock(doc.Selection);
    doc.SearchList.clear();
    const PairMerge merge = MergePairs(Ed, progress);
    SingleEntries left = EntriesLeft(doc, merge, progress);
    if (left.Texts != doc.Items() || left.Dialogs != doc.ScriptDialogList()) {
        // Also when only the style resets were tidied: no change goes
        // without its step.
        if (ShowMsg)
            Ed.UndoCommand(hint, kUndoSnapshot, UndoItemKind::Snapshot);
        const QStringList others = doc.OtherEventsList();
        const QList<int> places = MovedPlaces(doc, left.Map, int(left.Texts.size()));
        doc.SetEntries(left.Texts, left.Times, left.Dialogs);
        doc.SetOtherEventsList(others, places);
        doc.ModifySaved = false;
    }
    ShowEntriesLeft(Ed, left.KeepSelected, merge.Merged, ShowMsg, hint);
    return merge.Merged;
}
