/*
 * Finds entries that use a style, lends a style to the current entry for a preview, and converts
 * between screen positions and margins. Lend records an entry's own values beside the lent ones in
 * list_, and the restore functions write the own values back where the lent ones still stand. Hide
 * and Show swap the two for a while without ending the loan. Signals from the document keep the
 * recorded indexes on their entries as entries come and go. The margin functions at the end share
 * no state with the lending.
 */
#include "commands/script/StyleLending.h"

#include "core/Document.h"
#include "core/DoubleLanguage.h"
#include "core/MsgBox.h"
#include "core/TextItems.h"
#include "effects/Stereo3dLine.h"
#include "script/DialogFields.h"
#include "script/OverrideTags.h"
#include "script/ResetTags.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

namespace {

// An entry uses a style through its style field or through a reset tag in its text. Without the
// second test, an entry whose lower line alone resets to Name would count as not using it.
bool UsesStyle(const Document& Doc, int I, const QString& Name)
{
    if (I < 0 || I >= Doc.Count())
        return false;
    return GetScriptDialogFiled(Doc.ScriptDialogList().at(I), dfStyle) == Name ||
           GetResetStyle(Doc.Items().at(I)) == Name;
}

} // namespace

// Searches from Index to the end, then from Index back to 0. A user with the same time line as
// Index wins at once; otherwise the first one met is returned. From Index 3 with users at 1 and 5,
// the result is 5, unless only entry 1 shares the time line.
int GetStyleIndex(const Document& Doc, const QString& sName, int Index)
{
    int result = -1;
    const QString timeLine = Doc.TimeList().value(Index);
    // With Index -1 there is no time to compare, so the forward loop covers the whole list and the
    // first user is returned.
    const bool hasTime = Index >= 0 && Index < Doc.Count();
    auto visit = [&](int I) {
        if (!UsesStyle(Doc, I, sName))
            return false;
        if (result < 0)
            result = I;
        return hasTime && Doc.TimeList().at(I) == timeLine;
    };
    for (int i = std::max(Index, 0); i < Doc.Count(); ++i) {
        if (visit(i))
            return i;
    }
    for (int i = std::min(Index, Doc.Count() - 1); i >= 0; --i) {
        if (visit(i))
            return i;
    }
    return result;
}

StyleLineChoice GotoStyleLine(Editor& Ed, const QString& Name)
{
    Document& doc = Ed.Doc;
    StyleLineChoice c;
    const int current = doc.Selection.ItemIndex();
    const int i = GetStyleIndex(doc, Name, current);
    c.StyleNoUse = i < 0;
    // The selection stays where it is, because the current entry is the one that Lend will use.
    if (c.StyleNoUse) {
        c.Target = current;
        c.RenameVisible = false;
        c.RadioCaption = InterfaceText(
            QStringLiteral(" 样式名未被使用,按“应用修改”可暂借本条字幕以下部分预览效果 "));
        return c;
    }
    c.Target = i;
    c.RadioCaption = InterfaceText(QStringLiteral(" 样式名应用于 "));
    // The old entry is deselected before the target is selected; in the other order, a target
    // equal to current would end up unselected.
    if (current >= 0 && current < doc.Count())
        doc.Selection.SetSelected(current, false);
    doc.Selection.SetItemIndex(i);
    doc.Selection.SetSelected(i, true);
    c.RadioIndex = IndexOfInBlocks(doc.Items().at(i), QStringLiteral("\\r") + Name) >= 0 ? 1 : 0;
    return c;
}

StyleLending::StyleLending(Editor& Ed)
    : ed_(Ed)
{
    Document* doc = &ed_.Doc;
    // doc is the context object, so these connections end with the document. The lambdas also hold
    // this, which is why the destructor has to cut them if the lending goes first.
    connections_ << QObject::connect(doc, &Document::EntriesInserted, doc,
                                     [this](int First, int Last) { inserted(First, Last); });
    connections_ << QObject::connect(doc, &Document::EntriesRemoved, doc,
                                     [this](int First, int Last) { removed(First, Last); });
    connections_ << QObject::connect(doc, &Document::EntriesReset, doc, [this] { reset(); });
    connections_ << QObject::connect(doc, &Document::EntriesRemovedAt, doc,
                                     [this](const QList<int>& Indexes) { removedAt(Indexes); });
    // A slot already taken is left alone, and the destructor clears it only when it still holds
    // this object.
    if (!ed_.TemporaryValues)
        ed_.TemporaryValues = this;
}

StyleLending::~StyleLending()
{
    for (const auto& c : std::as_const(connections_))
        QObject::disconnect(c);
    if (ed_.TemporaryValues == this)
        ed_.TemporaryValues = nullptr;
}

bool StyleLending::IndexInBorrowList(int Index) const
{
    for (const Record& r : list_) {
        if (r.Index == Index)
            return true;
    }
    return false;
}

// An entry lent a second time keeps its own values. If style A was lent B and now gets C, the line
// still equals LentDialog, so Dialog stays at A; a line changed in between becomes the new own
// value.
void StyleLending::AddToBorrowList(int Index, const QString& Name)
{
    const Document& doc = ed_.Doc;
    if (Index < 0 || Index >= doc.Count())
        return;
    const QString dialog = doc.ScriptDialogList().at(Index);
    const QString text = doc.Items().at(Index);
    for (Record& r : list_) {
        if (r.Index != Index)
            continue;
        r.Name = Name;
        r.TimeLine = doc.TimeList().at(Index);
        if (dialog != r.LentDialog)
            r.Dialog = dialog;
        if (text != r.LentText)
            r.Text = text;
        return;
    }
    // Own and lent values start out equal, so a restore has nothing to do until Lend fills in what
    // it wrote.
    list_.append({Name, Index, dialog, text, dialog, text, doc.TimeList().at(Index)});
}

int StyleLending::Lend(const QString& Name, int RadioIndex)
{
    Document& doc = ed_.Doc;
    const int cur = doc.Selection.ItemIndex();
    if (cur < 0 || cur >= doc.Count())
        return -1;
    const QString text = doc.Items().at(cur);
    const QString up = DoubleLanguageUpLine(text);
    QString down = DoubleLanguageDownLine(text);
    if (RadioIndex == 1 && down.isEmpty())
        RadioIndex = 0;
    // Starts as cur; if Is3dLine changes it, that second entry is lent along with the first. Both
    // are recorded before either is written, or their own values would be lost.
    int partner = cur;
    Is3dLine(doc, partner, ed_.Batch());
    AddToBorrowList(cur, Name);
    if (partner != cur)
        AddToBorrowList(partner, Name);

    if (RadioIndex == 1) {
        // When the entry's own style is Name already, the lower line needs no reset tag to show
        // it, so the tags are cleared instead of set.
        if (GetScriptDialogFiled(doc.ScriptDialogList().at(cur), dfStyle) == Name)
            down = ClearFirstLineResetStyles(down);
        else
            down = SetResetStyle(down, Name);
        doc.SetItem(cur, up + kHardBreak + down);
        if (partner != cur)
            doc.SetItem(partner, DoubleLanguageUpLine(doc.Items().at(partner)) + kHardBreak + down);
    } else {
        const QString line = SetScriptDialogFiled(doc.ScriptDialogList().at(cur), Name, dfStyle);
        doc.SetScriptDialog(cur, line);
        if (partner != cur)
            doc.SetScriptDialog(partner, line);
    }
    // Read back after writing, because putBack, Hide and reset compare with exactly what the
    // document holds.
    for (Record& r : list_) {
        if (r.Index == cur || r.Index == partner) {
            r.LentDialog = doc.ScriptDialogList().at(r.Index);
            r.LentText = doc.Items().at(r.Index);
        }
    }
    doc.Selection.SetSelected(cur, true);
    doc.ModifySaved = false;
    return RadioIndex;
}

// Puts back line and text separately, each only while it still holds the lent value, so an edit
// made during the loan survives. Returns whether the document changed.
bool StyleLending::putBack(const Record& R)
{
    Document& doc = ed_.Doc;
    if (R.Index < 0 || R.Index >= doc.Count())
        return false;
    bool changed = false;
    if (doc.ScriptDialogList().at(R.Index) == R.LentDialog && R.Dialog != R.LentDialog)
        changed |= doc.SetScriptDialog(R.Index, R.Dialog);
    if (doc.Items().at(R.Index) == R.LentText && R.Text != R.LentText)
        changed |= doc.SetItem(R.Index, R.Text);
    return changed;
}

// True means there were records, even if no value had to change. The |= does not short-circuit, so
// putBack runs for each record.
bool StyleLending::RestoreFromBorrowList()
{
    if (list_.isEmpty())
        return false;
    bool changed = false;
    for (const Record& r : std::as_const(list_))
        changed |= putBack(r);
    list_.clear();
    if (changed) {
        ed_.Doc.ModifySaved = false;
    }
    return true;
}

int StyleLending::RestoreStyleFromBorrowList(const QString& Name)
{
    const QString name = Name.trimmed();
    int n = 0;
    bool changed = false;
    // i advances only when nothing was removed, as the next record slides into the freed place.
    for (int i = 0; i < list_.size();) {
        if (list_.at(i).Name.trimmed() == name) {
            changed |= putBack(list_.at(i));
            list_.removeAt(i);
            ++n;
        } else {
            ++i;
        }
    }
    if (changed) {
        ed_.Doc.ModifySaved = false;
    }
    return n;
}

// Calls nest: only the first Hide swaps the own values in, and only the Show that brings hidden_
// back to 0 lends again. The two flags note which values were really swapped.
void StyleLending::Hide()
{
    if (hidden_++ > 0)
        return;
    Document& doc = ed_.Doc;
    for (Record& r : list_) {
        if (r.Index < 0 || r.Index >= doc.Count())
            continue;
        if (doc.ScriptDialogList().at(r.Index) == r.LentDialog && r.Dialog != r.LentDialog)
            r.DialogHidden = doc.SetScriptDialog(r.Index, r.Dialog);
        if (doc.Items().at(r.Index) == r.LentText && r.Text != r.LentText)
            r.TextHidden = doc.SetItem(r.Index, r.Text);
    }
}

void StyleLending::Show()
{
    if (hidden_ == 0 || --hidden_ > 0)
        return;
    Document& doc = ed_.Doc;
    for (Record& r : list_) {
        const bool inside = r.Index >= 0 && r.Index < doc.Count();
        // Whatever changed a value while it was hidden wins over the preview.
        if (r.DialogHidden && inside && doc.ScriptDialogList().at(r.Index) == r.Dialog)
            doc.SetScriptDialog(r.Index, r.LentDialog);
        if (r.TextHidden && inside && doc.Items().at(r.Index) == r.Text)
            doc.SetItem(r.Index, r.LentText);
        r.DialogHidden = r.TextHidden = false;
    }
}

// An entry inserted at a record's index pushes it down: inserting 3 to 4 moves a record from 3 to
// 5 and leaves one at 2.
void StyleLending::inserted(int First, int Last)
{
    const int n = Last - First + 1;
    for (Record& r : list_) {
        if (r.Index >= First)
            r.Index += n;
    }
}

// Records inside the removed range end without a restore, since their entries are gone. Removing 3
// to 4 moves a record from 6 to 4.
void StyleLending::removed(int First, int Last)
{
    const int n = Last - First + 1;
    for (int i = 0; i < list_.size();) {
        Record& r = list_[i];
        if (r.Index >= First && r.Index <= Last) {
            list_.removeAt(i);
            continue;
        }
        if (r.Index > Last)
            r.Index -= n;
        ++i;
    }
}

// Indexes must be ascending, as lower_bound needs, and count from before the removal. With 2 and 5
// removed, a record at 7 has two below it and moves to 5, while one at 5 ends.
void StyleLending::removedAt(const QList<int>& Indexes)
{
    for (int i = 0; i < list_.size();) {
        Record& r = list_[i];
        const auto below = std::lower_bound(Indexes.begin(), Indexes.end(), r.Index);
        if (below != Indexes.end() && *below == r.Index) {
            list_.removeAt(i);
            continue;
        }
        r.Index -= int(below - Indexes.begin());
        ++i;
    }
}

void StyleLending::reset()
{
    // The entries were replaced as a whole. Each record follows an entry
    // that holds what this lending put there (or, hidden, the real value);
    // among those the one with its text, its prefix, its time line and
    // nearest to its old place. A record whose entry is gone ends.
    const Document& doc = ed_.Doc;
    for (int i = 0; i < list_.size();) {
        Record& r = list_[i];
        const QString dialog = r.DialogHidden ? r.Dialog : r.LentDialog;
        const QString text = r.TextHidden ? r.Text : r.LentText;
        // A part that was really lent must match; the other part only improves the rank. If
        // neither was lent, both have to match.
        const bool dialogLent = r.Dialog != r.LentDialog;
        const bool textLent = r.Text != r.LentText;
        int best = -1;
        std::tuple<bool, bool, bool, int> bestRank;
        for (int j = 0; j < doc.Count(); ++j) {
            const bool sameDialog = doc.ScriptDialogList().at(j) == dialog;
            const bool sameText = doc.Items().at(j) == text;
            if ((dialogLent && !sameDialog) || (textLent && !sameText) ||
                (!dialogLent && !textLent && !(sameDialog && sameText)))
                continue;
            // Tuples compare from left to right and true beats false, so distance decides only
            // between otherwise equal entries. At equal distance the earlier one stays: for old
            // place 5, entry 4 beats 6.
            const std::tuple<bool, bool, bool, int> rank{sameText, sameDialog, doc.TimeList().at(j) == r.TimeLine,
                                                         -std::abs(j - r.Index)};
            if (best < 0 || rank > bestRank) {
                best = j;
                bestRank = rank;
            }
        }
        if (best < 0) {
            list_.removeAt(i);
            continue;
        }
        r.Index = best;
        ++i;
    }
}

// Turns a picked point into margins for the edges the alignment touches; a centred axis gets none.
// Alignment 5 is centre and bottom, so with H 288 and y 268 only MarginV is set, to 20. The pick
// is used up by clearing Enabled, but stays pending when AutoMargin is off.
std::optional<PickedMargins> ScreenToPos(TCoordinate& VideoCoor, bool AutoMargin, int Alignment, int W, int H)
{
    if (!AutoMargin || !VideoCoor.Enabled)
        return std::nullopt;
    const double x = VideoCoor.X;
    const double y = VideoCoor.Y;
    PickedMargins m;
    const int column = Alignment / 3; // 0 left, 1 centre, 2 right
    const int row = Alignment % 3;    // 0 top, 1 middle, 2 bottom
    if (column == 0)
        m.MarginL = FloatToStrTrim(x, 3);
    else if (column == 2)
        m.MarginR = FloatToStrTrim(W - x, 3);
    if (row == 0)
        m.MarginV = FloatToStrTrim(y, 3);
    else if (row == 2)
        m.MarginV = FloatToStrTrim(H - y, 3);
    m.Focus = Alignment == 1 ? MarginEdit::MarginL : Alignment == 7 ? MarginEdit::MarginR : MarginEdit::MarginV;
    VideoCoor.Enabled = false;
    return m;
}

namespace {

// Text that is empty or no number counts as a margin of 20, so a half-typed field still gives a
// position.
float MarginValue(const QString& S)
{
    bool ok = false;
    const float v = S.trimmed().toFloat(&ok);
    return ok ? v : 20.0f;
}

} // namespace

// The reverse of ScreenToPos: margins give the point, and a centred axis takes the middle of the
// screen. Alignment 8 at 384 by 288 with right margin 10 and vertical margin 15 gives 374, 273.
void MarginChanged(TCoordinate& ModifyCoor, const QString& MarginL, const QString& MarginR,
                   const QString& MarginV, int Alignment, int W, int H)
{
    const float l = MarginValue(MarginL);
    const float r = MarginValue(MarginR);
    const float v = MarginValue(MarginV);
    const int column = Alignment / 3;
    const int row = Alignment % 3;
    ModifyCoor.X = column == 0 ? l : column == 1 ? float(W) / 2 : float(W) - r;
    ModifyCoor.Y = row == 0 ? v : row == 1 ? float(H) / 2 : float(H) - v;
    // Each flag marks an axis whose coordinate came from the screen's middle and not from a
    // margin: LineX for Y, LineY for X.
    ModifyCoor.LineX = row == 1;
    ModifyCoor.LineY = column == 1;
}
