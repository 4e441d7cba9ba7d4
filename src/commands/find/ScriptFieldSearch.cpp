// Dialogue-field find and replace (see ScriptFieldSearch.h).
#include "commands/find/ScriptFieldSearch.h"

#include "core/MsgBox.h"
#include "core/Progress.h"
#include "core/TextItems.h"
#include "core/UndoRecorder.h"
#include "effects/Stereo3dLine.h"
#include "script/DialogFields.h"
#include "script/OverrideTags.h"
#include "editor/CurrentEntryView.h"
#include "editor/Editor.h"
#include "commands/find/FindCommands.h"

#include <QRegularExpression>

namespace {

using C = DialogGridColumn;

// These columns are compared and written as numbers of four digits, unlike the other fields, which
// are taken as they are spelled.
bool IsMargin(C Column)
{
    return Column == C::MarginL || Column == C::MarginR || Column == C::MarginV;
}

// "\r" + Name as a whole reset tag: the name ends at a backslash or "}".
QRegularExpression ResetPattern(const QString& Name)
{
    // The name is escaped so that characters such as "." or "+" in it are taken literally. The
    // lookahead leaves the closing character out of the match, so it survives a replacement: "Top"
    // is found in "{\rTop\b1}" but not in "{\rTop2}".
    return QRegularExpression(QStringLiteral("\\\\r") + QRegularExpression::escape(Name) +
                              QStringLiteral("(?=[\\\\}])"));
}

// The resets of the blocks renamed; the visible text keeps what it spells.
QString ReplaceResets(const QString& Text, const QRegularExpression& From, const QString& To)
{
    return MapTagBlocks(Text, [&](const QString& Block) {
        // The block is rebuilt piece by piece instead of with QString::replace, which would read a
        // "\1" in the new name as a back-reference. For "A" to "B", "{\rA\b1\rA}" becomes
        // "{\rB\b1\rB}".
        QString out;
        qsizetype last = 0;
        auto it = From.globalMatch(Block);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            out += Block.mid(last, m.capturedStart() - last) + QStringLiteral("\\r") + To;
            last = m.capturedEnd();
        }
        // The rest after the last match; a block without a match comes back whole, as last is
        // still 0.
        return out + Block.mid(last);
    });
}

// Indexed by DialogGridColumn, so the order must follow that enum. Each phrase ends in an opening
// quote, which SearchScriptFoundStr closes after the sought value.
const char16_t* const kFoundPhrases[kDialogGridColumns] = {
    u"使用了样式“", u"层次为“", u"左边距为“", u"右边距为“", u"纵边距为“", u"角色名为“", u"滚动效果中含“",
};
// Same order as above. The phrases follow a count and open the quote around the old value.
const char16_t* const kReplacedPhrases[kDialogGridColumns] = {
    u" 条字幕字体样式已从“",         u" 条字幕对话行层次字段已从“",   u" 条字幕对话行左边距字段已从“",
    u" 条字幕对话行右边距字段已从“", u" 条字幕对话行纵边距字段已从“", u" 条字幕对话行角色名字段已从“",
    u" 条字幕对话行滚动效果字段已从“",
};

} // namespace

TSearchScriptParams SearchScriptDefaults(const Editor& Ed)
{
    TSearchScriptParams p;
    const int i = Ed.Doc.Selection.ItemIndex();
    // Without a current entry the fields stay at their defaults.
    if (i < 0 || i >= Ed.Doc.Count())
        return p;
    const QStringList row = DialogGridRow(Ed.Doc.ScriptDialogList()[i]);
    // Bounded by the row as well, since it may have fewer columns than the grid.
    for (int c = 0; c < kDialogGridColumns && c < row.size(); ++c)
        p.Fields[c].Search = row[c];
    return p;
}

QString SearchScriptFoundStr(const TSearchScriptParams& Params, bool Ass)
{
    // The joiner closes the quote of one part before the next begins. Style "Top" and layer "1"
    // with AllFields give 使用了样式“Top”和层次为“1”, the last quote being added at the return.
    const QString scope = Params.AllFields ? QStringLiteral("”和") : QStringLiteral("”或");
    QStringList parts;
    for (int c = 0; c < kDialogGridColumns; ++c) {
        if (!Params.Fields[c].Check)
            continue;
        const QString phrase = (c == int(C::Layer) && !Ass) ? QStringLiteral("标记等于“")
                                                             : QString::fromUtf16(kFoundPhrases[c]);
        parts << phrase + Params.Fields[c].Search;
    }
    return parts.isEmpty() ? QString() : parts.join(scope) + QStringLiteral("”");
}

QString SearchScriptReplacedStr(const TSearchScriptParams& Params, const TSearchScriptResult& Result, bool Ass)
{
    QString s;
    for (int c = 0; c < kDialogGridColumns; ++c) {
        if (Result.Counts[c] <= 0)
            continue;
        QString phrase = QString::fromUtf16(kReplacedPhrases[c]);
        QString from = Params.Fields[c].Search;
        QString to = Params.Fields[c].ReplaceWith;
        // Scripts other than ASS have a marked flag in this column, so both values are shown the
        // way it is written there, as "Marked=" plus the value.
        if (c == int(C::Layer) && !Ass) {
            phrase = QStringLiteral(" 条字幕对话行标记字段已从“");
            from.prepend(QStringLiteral("Marked="));
            to.prepend(QStringLiteral("Marked="));
        }
        s += QStringLiteral("有 ") + QString::number(Result.Counts[c]) + phrase + from + QStringLiteral("”替换为“") +
             to + QStringLiteral("”; \r\n");
    }
    if (!s.isEmpty())
        s.prepend(QStringLiteral("且:\r\n"));
    return s;
}

QString SearchScriptRefusal(const TSearchScriptParams& Params)
{
    // Commas separate the fields of a dialogue line, so one inside a new value would shift all
    // that follow. Only values that would really be written are checked; a comma in a sought value
    // is no obstacle.
    for (const TFieldCriterion& f : Params.Fields)
        if (f.Check && f.Replace && f.ReplaceWith.contains(QLatin1Char(',')))
            return QStringLiteral("替换内容中不能含有逗号“,”，逗号会打乱对话行的各个字段！");
    return QString();
}

namespace {

// How one entry meets the criteria.
struct EntryMatch {
    bool Found = false;
    std::array<bool, kDialogGridColumns> Replace{}; // fields to replace
    // Kept apart from StyleReset so that ReplaceFields changes only the place that matched: the
    // field, the reset tags or both.
    bool StyleField = false; // the Style field itself matched
    bool StyleReset = false; // the text resets to the sought style
};

EntryMatch MatchEntry(const TSearchScriptParams& Params, const QRegularExpression& Reset, const QString& Line,
                      const QString& Text)
{
    EntryMatch m;
    int checked = 0, matched = 0;
    for (int c = 0; c < kDialogGridColumns; ++c) {
        const TFieldCriterion& f = Params.Fields[c];
        if (!f.Check)
            continue;
        ++checked;
        const QString field = GetScriptDialogFiled(Line, DialogGridField(C(c)));
        bool match = false;
        // Replacing a value by itself is neither done nor counted.
        bool differs = f.Search != f.ReplaceWith;
        switch (C(c)) {
        case C::Style:
            m.StyleField = field == f.Search;
            // An empty style name must not match here, because its pattern would fit every plain
            // "\r" reset.
            m.StyleReset = !f.Search.isEmpty() && TagBlocksOf(Text).contains(Reset);
            match = m.StyleField || m.StyleReset;
            break;
        case C::Effect:
            // A part of the field is enough, in either case. The empty check is needed because
            // every string contains the empty one.
            match = !f.Search.isEmpty() && field.toLower().contains(f.Search.toLower());
            break;
        case C::Layer:
        case C::Name:
            match = field == f.Search;
            break;
        default: // margins compare as numbers
            // Padding makes "20" and "0020" equal, both for the match and for deciding whether the
            // new value differs.
            match = ZeroPad(field, 4) == ZeroPad(f.Search, 4);
            differs = ZeroPad(f.Search, 4) != ZeroPad(f.ReplaceWith, 4);
            break;
        }
        if (match)
            ++matched;
        // Only a field that matched its own condition is replaced.
        m.Replace[c] = f.Replace && differs && match;
    }
    // With no field checked nothing is found; without the first test AllFields would accept every
    // entry, as 0 equals 0.
    m.Found = checked > 0 && (Params.AllFields ? matched == checked : matched > 0);
    return m;
}

// An entry's prefix and text after the replacements (PartnerText: the other
// line of a 3D pair, '' without one).
struct EntryEdit {
    QString Line;
    QString Text;
    QString PartnerText;
};

// The replacements of a found entry, counted per field into Counts.
EntryEdit ReplaceFields(const TSearchScriptParams& Params, const QRegularExpression& Reset, const EntryMatch& M,
                        EntryEdit E, bool HasPartner, std::array<int, kDialogGridColumns>& Counts)
{
    // Works on its own copy of the entry and returns it; the document is written later, by
    // StoreEntryEdit.
    for (int c = 0; c < kDialogGridColumns; ++c) {
        if (!M.Replace[c])
            continue;
        const TFieldCriterion& f = Params.Fields[c];
        const int fieldNo = DialogGridField(C(c));
        if (C(c) == C::Style) {
            if (M.StyleField)
                E.Line = SetScriptDialogFiled(E.Line, f.ReplaceWith, fieldNo);
            if (M.StyleReset) {
                E.Text = ReplaceResets(E.Text, Reset, f.ReplaceWith);
                // The partner has its own text and so its own resets to rename, while the prefix
                // in Line serves both entries.
                if (HasPartner)
                    E.PartnerText = ReplaceResets(E.PartnerText, Reset, f.ReplaceWith);
            }
        } else {
            E.Line = SetScriptDialogFiled(E.Line, IsMargin(C(c)) ? ZeroPad(f.ReplaceWith, 4) : f.ReplaceWith, fieldNo);
        }
        // Counts entries, not places: an entry whose Style field and three resets changed adds 1.
        ++Counts[c];
    }
    return E;
}

// Writes the edit of entry I (and of its 3D partner, when Partner differs);
// the undo step goes before the first change of the run (Recorded).
void StoreEntryEdit(Editor& Ed, int I, int Partner, const EntryEdit& E, bool& Recorded)
{
    Document& doc = Ed.Doc;
    // Copies of the old state, so the comparisons further down still hold after the first write to
    // the document.
    const QString line = doc.ScriptDialogList()[I];
    const QString text = doc.Items()[I];
    const bool hasPartner = Partner != I;
    const bool changes = E.Line != line || E.Text != text ||
                         (hasPartner && (E.Line != doc.ScriptDialogList()[Partner] ||
                                         E.PartnerText != doc.Items()[Partner]));
    // The snapshot must be taken before the first write, or undo would not bring back the old
    // values. Recorded spans the whole run, so all replacements are undone in one step.
    if (changes && !Recorded) {
        Ed.UndoCommand(QStringLiteral("替换对话行字段"), kUndoSnapshot, UndoItemKind::Snapshot);
        Recorded = true;
    }
    if (E.Line != line) {
        doc.SetScriptDialog(I, E.Line);
        if (hasPartner)
            doc.SetScriptDialog(Partner, E.Line);
    }
    if (E.Text != text)
        doc.SetItem(I, E.Text);
    if (hasPartner && E.PartnerText != doc.Items()[Partner])
        doc.SetItem(Partner, E.PartnerText);
}

// The result box: how many entries were found, and what was replaced.
void ReportSearch(Editor& Ed, const TSearchScriptParams& Params, const TSearchScriptResult& Result,
                  const SearchScopeInfo& Scope, const QString& Caption)
{
    Document& doc = Ed.Doc;
    const bool ass = doc.SubTitleFileProperties.Subtitles == SubtitleKind::Ass;
    const QString foundStr = SearchScriptFoundStr(Params, ass);
    if (Result.Found > 0) {
        // The find-again commands and their menu title use this name for the hits; it is cleared
        // when there are none.
        doc.SearchTitle = InterfaceText(QStringLiteral("找到符合指定条件的字幕"));
        MsgBox(Scope.Owner, Caption, MB_ICONINFORMATION,
               Scope.SearchRangeStr + QStringLiteral("中共找到 ") + QString::number(Result.Found) +
                   QStringLiteral(" 条") + foundStr + QStringLiteral(" 的字幕！") +
                   SearchScriptReplacedStr(Params, Result, ass),
               IDYES);
    } else {
        doc.SearchTitle.clear();
        MsgBox(Scope.Owner, Caption, MB_ICONINFORMATION,
               Scope.SearchRangeStr + QStringLiteral("中没有找到 ") + foundStr + QStringLiteral(" 的字幕！"), IDYES);
    }
}

// Selects the entries in scope that meet the criteria, lists them in
// SearchList, makes the first current and replaces their fields, counted
// into Result. True when the document changed.
bool SelectAndReplace(Editor& Ed, const TSearchScriptParams& Params, const SearchScopeInfo& Scope,
                      ProgressDisplay* Progress, TSearchScriptResult& Result)
{
    Document& doc = Ed.Doc;
    EntrySelection& sel = doc.Selection;
    // Held until the function returns, so the result box in SearchScriptRun opens with the list
    // unlocked.
    EntryListLock lock(sel);
    const int keep = sel.ItemIndex();
    doc.SearchList.clear();
    if (Progress)
        Progress->ShowProgressBar();
    const int n = doc.ScriptDialogList().size();
    int shown = 0;
    int first = -1;
    bool recorded = false;
    // The reset tag of the sought style is made once, not for every entry.
    const QRegularExpression reset = ResetPattern(Params[C::Style].Search);
    for (int i = 0; i < n; ++i) {
        const int percent = int(qint64(i) * 100 / n);
        if (Progress && percent > shown) {
            shown = percent;
            Progress->SetPosition(percent);
        }
        if (Scope.InSelected && !sel.Selected(i))
            continue;
        // Cleared before the test and set again for a hit, so the selection ends up as the result
        // and can be counted.
        sel.SetSelected(i, false);
        const EntryMatch m = MatchEntry(Params, reset, doc.ScriptDialogList()[i], doc.Items()[i]);
        if (!m.Found)
            continue;
        // Is3dLine receives the entry's own index and may change it to the other line of the pair.
        // It is set back when there is no pair, so partner == i means "no partner" from here on.
        int partner = i;
        if (!Is3dLine(doc, partner, Ed.Batch()).Is3D)
            partner = i;
        const EntryEdit entry{doc.ScriptDialogList()[i], doc.Items()[i],
                              partner != i ? doc.Items()[partner] : QString()};
        // The fields are replaced on copies first, then whatever differs is written to the entry
        // and its partner.
        StoreEntryEdit(Ed, i, partner, ReplaceFields(Params, reset, m, entry, partner != i, Result.Counts), recorded);
        sel.SetSelected(i, true);
        doc.SearchList.append(QString::number(i));
        if (first < 0)
            first = i;
    }
    sel.SetItemIndex(first >= 0 ? first : keep);
    // Set together with the undo step, so the caller marks the document as unsaved only when such
    // a step was made.
    return recorded;
}

} // namespace

TSearchScriptResult SearchScriptRun(Editor& Ed, const TSearchScriptParams& Params, const QString& Caption)
{
    TSearchScriptResult result;
    // Checked before anything is searched, so a refused run leaves the selection, the hit list and
    // the document untouched.
    const QString refusal = SearchScriptRefusal(Params);
    if (!refusal.isEmpty()) {
        MsgBox(Ed.Host().MessageOwner(), Caption, MB_ICONWARNING, refusal);
        // -1 tells a refused run from one that found nothing, which gives 0.
        result.Found = -1;
        return result;
    }
    const SearchScopeInfo scope = SearchScope(Ed);
    ProgressDisplay* progress = Ed.Host().Progress();
    if (SelectAndReplace(Ed, Params, scope, progress, result))
        Ed.Doc.ModifySaved = false;
    // Must be read before anything else changes the selection, which at this point holds just the
    // hits.
    result.Found = Ed.Doc.Selection.SelCount();
    ReportSearch(Ed, Params, result, scope, Caption);
    if (progress)
        progress->HideProgressBar();
    return result;
}
