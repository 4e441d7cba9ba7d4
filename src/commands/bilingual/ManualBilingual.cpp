/*
 * Pairs the two languages of a bilingual document in a two-column grid, lets a dialog edit that
 * grid, and writes the result back as the new entries. Action_ManualBilingulExecute builds the
 * grid with FromDocument, hands it to a ManualBilingualSession for the dialog, and turns it into
 * entry lists with Rebuild. Column 1 holds the upper language and decides which rows are written;
 * column 0 shows only row numbers. Each track keeps cells, time lines and dialogue fields in three
 * parallel lists that must grow and shrink together. The session's edits take a snapshot of both
 * tracks before they change the grid, which is what Undo and Redo work on.
 */
#include "commands/bilingual/ManualBilingual.h"

#include "bilingual/DoubleLanguageStatus.h"
#include "core/ChineseText.h"
#include "core/Document.h"
#include "core/EntrySelection.h"
#include "core/EntryText.h"
#include "core/MsgBox.h"
#include "core/TextItems.h"
#include "core/TimeCode.h"
#include "core/UndoRecorder.h"
#include "editor/BilingualToolHost.h"
#include "editor/Editor.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace {


// Folds A to Z only and leaves every other character as it is, so accented or full-width letters
// still compare by case.
QString AsciiLowerLetters(QString S)
{
    for (QChar& c : S)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return S;
}

} // namespace

QString TrimCellLines(const QString& S)
{
    QStringList kept;
    for (const QString& line : S.split(kCellLineBreak)) {
        const QString t = TrimCtl(line);
        if (!t.isEmpty())
            kept << t;
    }
    return kept.join(kCellLineBreak);
}

// For whole words, both sides get a blank at each end: "cat" is found in "the cat sat" but not in
// "cats", nor in "cat." because punctuation does not count as a word boundary.
bool MatchCellText(const QString& Find, const QString& Cell, bool MatchCase, bool WholeWord)
{
    QString f = MatchCase ? Find : AsciiLowerLetters(Find);
    QString c = MatchCase ? Cell : AsciiLowerLetters(Cell);
    if (WholeWord) {
        f = u' ' + TrimCtl(f) + u' ';
        c = u' ' + c + u' ';
    }
    return c.contains(f);
}

// Accepts both \N and \n as a break. TextOfCell writes kHardBreak for either, so the round trip
// does not keep which form an entry used.
QString CellOfText(const QString& Text)
{
    QString s = Text;
    return s.replace(QStringLiteral("\\N"), kCellLineBreak, Qt::CaseInsensitive);
}

QString TextOfCell(const QString& Cell)
{
    QString s = TrimCtl(Cell);
    return s.replace(kCellLineBreak, kHardBreak);
}

GridRect ParseStoredSelection(const QString& Stored, int RowCount)
{
    const QStringList items = Stored.split(u',');
    // The fields are left, top, right, bottom, as StoredSelection writes them. A missing field is
    // read with 1 as the fallback.
    const auto item = [&items](int I) { return StrToIntRoundDef(items.value(I).trimmed(), 1); };
    GridRect r{item(0), item(1), item(2), item(3)};
    // A value from another document may lie outside this grid.
    const int lastRow = std::max(1, RowCount);
    // Left and Top are settled first because they are the lower bounds for Right and Bottom, and
    // clamp needs its bounds in order. With 5 rows, "2,9,0,4" becomes 2,5,2,5.
    r.Left = std::clamp(r.Left, 0, 2);
    r.Right = std::clamp(r.Right, r.Left, 2);
    r.Top = std::clamp(r.Top, 1, lastRow);
    r.Bottom = std::clamp(r.Bottom, r.Top, lastRow);
    return r;
}

QString StoredSelection(const GridRect& R)
{
    return QStringLiteral("%1,%2,%3,%4").arg(R.Left).arg(R.Top).arg(R.Right).arg(R.Bottom);
}

// ---- the grid ---------------------------------------------------------------

ManualBilingualGrid ManualBilingualGrid::FromDocument(const Document& Doc, bool SingleEntry, bool ChineseUp)
{
    ManualBilingualGrid g;
    g.SingleEntry = SingleEntry;
    const QStringList& items = Doc.Items();
    const QStringList& times = Doc.TimeList();
    const QStringList& dialogs = Doc.ScriptDialogList();
    // In this form every entry gives one row with a cell in each column, so both tracks start with
    // the same time lines and dialogue fields and no matching is needed.
    if (SingleEntry) {
        const TDoubleLanguage dl = GetDoubleLanguageStatus(Doc);
        for (int i = 0; i < 2; ++i) {
            g.Tracks[i].TimeList = times;
            g.Tracks[i].DialogueList = dialogs;
        }
        g.Tracks[0].Cells.reserve(items.size());
        g.Tracks[1].Cells.reserve(items.size());
        QString chinese, foreign;
        for (const QString& text : items) {
            GetBilingualParts(text, dl, chinese, foreign);
            const QString cn = CellOfText(TrimCtl(chinese));
            const QString fo = CellOfText(TrimCtl(foreign));
            g.Tracks[0].Cells << (ChineseUp ? cn : fo);
            g.Tracks[1].Cells << (ChineseUp ? fo : cn);
        }
        return g;
    }
    for (qsizetype i = 0; i < items.size(); ++i) {
        // An entry goes to column 1 when its language is the upper one: Chinese text with
        // ChineseUp, or other text without it.
        BilingualTrack& t = g.Tracks[IsChineseText(items[i]) == ChineseUp ? 0 : 1];
        t.TimeList << times[i];
        t.DialogueList << dialogs[i];
        t.Cells << CellOfText(items[i]);
    }
    // The shorter language leads; each of its entries takes the first entry
    // of the other language on the same time line.
    const bool switched = g.Tracks[0].Cells.size() > g.Tracks[1].Cells.size();
    if (switched)
        g.SwitchLists();
    BilingualTrack work;
    QList<bool> used(g.Tracks[1].Cells.size(), false);
    // The first entry of the other language on each time line.
    QHash<QString, qsizetype> firstOn;
    firstOn.reserve(g.Tracks[1].TimeList.size());
    // Walks backwards because insert replaces an earlier value: for a time line at 2 and 5, 5 goes
    // in first and 2 overwrites it.
    for (qsizetype k = g.Tracks[1].TimeList.size() - 1; k >= 0; --k)
        firstOn.insert(g.Tracks[1].TimeList[k], k);
    for (qsizetype j = 0; j < g.Tracks[0].TimeList.size(); ++j) {
        // The whole time line string is the key, so entries whose times differ even slightly are
        // not paired. Two leading entries on one time line both receive the same partner.
        const qsizetype k = firstOn.value(g.Tracks[0].TimeList[j], -1);
        if (k >= 0) {
            work.TimeList << g.Tracks[1].TimeList[k];
            work.DialogueList << g.Tracks[1].DialogueList[k];
            work.Cells << g.Tracks[1].Cells[k];
            used[k] = true;
        } else {
            // Without a partner the row gets an empty cell with the leader's time and dialogue
            // fields, so both tracks end with the same number of rows.
            work.TimeList << g.Tracks[0].TimeList[j];
            work.DialogueList << g.Tracks[0].DialogueList[j];
            work.Cells << QString();
        }
    }
    // Entries of the longer language that no row took are missing from the grid. They are only
    // counted here, so that LostCount can report them before the result is applied.
    g.Unmatched = int(std::count(used.begin(), used.end(), false));
    g.Tracks[1] = work;
    if (switched)
        g.SwitchLists();
    return g;
}

int ManualBilingualGrid::RowCount() const
{
    return int(std::max(Tracks[0].TimeList.size(), Tracks[1].TimeList.size()));
}

// Column 0 has no track and counts 0 entries, so InTrack refuses it, and the editing methods that
// start with InTrack never index a track with it.
int ManualBilingualGrid::TrackCount(int Col) const
{
    return Col == 1 || Col == 2 ? int(Track(Col).TimeList.size()) : 0;
}

// Rows are counted from 1, while the lists are indexed by Row - 1.
bool ManualBilingualGrid::InTrack(int Col, int Row) const
{
    return Row >= 1 && Row <= TrackCount(Col);
}

QString ManualBilingualGrid::Cell(int Col, int Row) const
{
    if (Col == 0)
        return Row >= 1 && Row <= RowCount() ? QString::number(Row) : QString();
    return InTrack(Col, Row) ? Track(Col).Cells[Row - 1] : QString();
}

void ManualBilingualGrid::SwitchLists()
{
    std::swap(Tracks[0], Tracks[1]);
}

bool ManualBilingualGrid::SetCell(int Col, int Row, const QString& Text)
{
    if (!InTrack(Col, Row))
        return false;
    Track(Col).Cells[Row - 1] = Text;
    return true;
}

bool ManualBilingualGrid::Split(int Col, int Row, const QString& Text, int Caret)
{
    if (!InTrack(Col, Row))
        return false;
    // A caret inside a character outside the basic plane stands after it.
    const qsizetype at = WholeCharPos(Text, Caret, true);
    const QString left = TrimCellLines(Text.left(at));
    const QString right = TrimCellLines(Text.mid(at));
    const QString lp = StripTags(left);
    const QString rp = StripTags(right);
    // Both halves are tested before anything is changed. A text of nothing but tags is refused,
    // which also keeps the divisor below from being zero.
    if (TrimCtl(lp + rp).isEmpty())
        return false;
    BilingualTrack& t = Track(Col);
    const int i = Row - 1;
    t.Cells[i] = left;
    t.Cells.insert(i + 1, right);
    const QString start = GetStartTime(t.TimeList[i]);
    const QString end = GetEndTime(t.TimeList[i]);
    const qint64 span = TimeStrDiff(end, start);
    // The time is shared out by the length of the text without tags: a span of 4000 with 6
    // characters on the left and 2 on the right puts the middle 3000 after the start. The product
    // is 64-bit because span is qint64.
    const QString middle = IncTimeStr(start, int(span * lp.size() / (lp.size() + rp.size())));
    t.TimeList[i] = start + kTimeLineArrow + middle;
    t.TimeList.insert(i + 1, middle + kTimeLineArrow + end);
    t.DialogueList.insert(i + 1, t.DialogueList[i]);
    return true;
}

bool ManualBilingualGrid::Join(int Col, int Top, int Bottom)
{
    if (!InTrack(Col, Top))
        return false;
    // A selection may reach below the end of a shorter column, so only the rows this column has
    // are joined.
    Bottom = std::min(Bottom, TrackCount(Col));
    if (Bottom <= Top)
        return false;
    BilingualTrack& t = Track(Col);
    const QString start = GetStartTime(t.TimeList[Top - 1]);
    const QString end = GetEndTime(t.TimeList[Bottom - 1]);
    QStringList parts;
    for (int r = Top; r <= Bottom; ++r)
        parts << t.Cells[r - 1];
    // The top row takes all the text and spans from its own start to the end of the last row, gaps
    // included. Its dialogue fields stay; those of the other rows are dropped.
    t.Cells[Top - 1] = TrimCellLines(parts.join(kCellLineBreak));
    t.TimeList[Top - 1] = start + kTimeLineArrow + end;
    // Index Top is the row after Top: joining rows 2 to 4 keeps index 1 and removes two elements
    // from index 2.
    t.Cells.remove(Top, Bottom - Top);
    t.TimeList.remove(Top, Bottom - Top);
    t.DialogueList.remove(Top, Bottom - Top);
    return true;
}

// Puts an empty row above Row with a copy of its time line and dialogue fields. The other column
// is not touched, so from here down this column moves one row against it, which is how a wrong
// pairing is shifted into place.
bool ManualBilingualGrid::Insert(int Col, int Row)
{
    if (!InTrack(Col, Row))
        return false;
    BilingualTrack& t = Track(Col);
    t.Cells.insert(Row - 1, QString());
    t.TimeList.insert(Row - 1, t.TimeList[Row - 1]);
    t.DialogueList.insert(Row - 1, t.DialogueList[Row - 1]);
    return true;
}

bool ManualBilingualGrid::Delete(int Col, int Row)
{
    if (!InTrack(Col, Row))
        return false;
    BilingualTrack& t = Track(Col);
    t.Cells.removeAt(Row - 1);
    t.TimeList.removeAt(Row - 1);
    t.DialogueList.removeAt(Row - 1);
    return true;
}

void ManualBilingualGrid::Rebuild(QStringList& Texts, QStringList& Times, QStringList& Dialogs,
                                  const QStringList& Before) const
{
    // Column 1 sets the number of rows. What column 2 holds below its end is not written, and
    // LostCount reports it.
    const int rows = TrackCount(1);
    for (QStringList* list : {&Texts, &Times, &Dialogs}) {
        list->clear();
        list->reserve(SingleEntry ? rows : 2 * qsizetype(rows));
    }
    for (int i = 0; i < rows; ++i) {
        const QString a = TextOfCell(Cell(1, i + 1));
        const QString b = TextOfCell(Cell(2, i + 1));
        // A row that is blank in both columns yields no entry, so the result can be shorter than
        // the grid.
        if (a.isEmpty() && b.isEmpty())
            continue;
        // b is not empty without a column 2 entry in this row.
        const QString time = !a.isEmpty() ? Tracks[0].TimeList[i] : Tracks[1].TimeList[i];
        if (SingleEntry) {
            // Before is matched by row number, so after rows have shifted the old text may belong
            // to another entry. The full comparison below lets it be reused only when it equals
            // the text that would be built.
            const QString& before = i < Before.size() ? Before[i] : QString();
            if (a.isEmpty() || b.isEmpty()) {
                Texts << (a.isEmpty() ? b : a);
            } else if (before.size() == a.size() + kHardBreak.size() + b.size() && before.startsWith(a) &&
                       before.endsWith(b) && QStringView(before).sliced(a.size()).startsWith(kHardBreak)) {
                Texts << before;
            } else {
                QString both;
                both.reserve(a.size() + kHardBreak.size() + b.size());
                both += a;
                both += kHardBreak;
                both += b;
                Texts << both;
            }
            Times << time;
            Dialogs << Tracks[0].DialogueList[i];
            continue;
        }
        // The lower language first in each pair.
        if (!b.isEmpty()) {
            Texts << b;
            Times << time;
            Dialogs << Tracks[1].DialogueList[i];
        }
        if (!a.isEmpty()) {
            Texts << a;
            Times << time;
            Dialogs << Tracks[0].DialogueList[i];
        }
    }
}

// Blank cells below the end of column 1 lose nothing and are not counted: with 10 rows against 12
// and one of the last two blank, the result is Unmatched plus 1.
int ManualBilingualGrid::LostCount() const
{
    int lost = Unmatched;
    for (int r = TrackCount(1) + 1; r <= TrackCount(2); ++r)
        if (!TextOfCell(Cell(2, r)).isEmpty())
            ++lost;
    return lost;
}

// ---- the session ------------------------------------------------------------

ManualBilingualSession::ManualBilingualSession(ManualBilingualGrid G) : Grid(std::move(G)) {}

void ManualBilingualSession::ClickCell(int Col, int Row)
{
    FCol = Col;
    FRow = Row;
    // The next search starts at the clicked row, that row included.
    FindIndex = Row;
}

bool ManualBilingualSession::ExcludeEnabled() const
{
    return FCol > 0 && FRow > 0;
}

bool ManualBilingualSession::InsertEnabled() const
{
    return FCol > 0 && FRow > 0 && FRow <= Grid.TrackCount(FCol);
}

bool ManualBilingualSession::JoinEnabled() const
{
    return Selection.Bottom > Selection.Top;
}

bool ManualBilingualSession::BeginEdit(QString& Text)
{
    if (!ExcludeEnabled())
        return false;
    if (!Grid.InTrack(FCol, FRow)) {
        MsgBox(Owner, Caption, MB_ICONINFORMATION,
               QStringLiteral("本行已在本列字幕的最后一条之后，不能在此输入。\r\n请在本列最后一条上插入空行后再编辑。"));
        return false;
    }
    Text = TrimCtl(Grid.Cell(FCol, FRow));
    return true;
}

void ManualBilingualSession::CommitEdit(const QString& Typed)
{
    // Text that differs only in what TrimCtl removes counts as unchanged, so leaving the editor
    // without a real edit adds no undo step.
    if (TrimCtl(Typed) == TrimCtl(Grid.Cell(FCol, FRow)))
        return;
    if (!Grid.InTrack(FCol, FRow)) {
        // The typed text is shown in the message, since the grid has no cell to take it.
        MsgBox(Owner, Caption, MB_ICONWARNING,
               QStringLiteral("本行已不在本列字幕之内，编辑的文字未能写入：\r\n") + Typed);
        return;
    }
    UndoCommand(EditStepName);
    Grid.SetCell(FCol, FRow, Typed);
}

void ManualBilingualSession::SplitAt(const QString& Typed, int Caret)
{
    // An edit that is still open is stored first as its own step, so undoing the split returns to
    // the typed text and not to the older one.
    CommitEdit(Typed);
    if (!Grid.InTrack(FCol, FRow))
        return;
    UndoCommand(SplitStepName);
    Grid.Split(FCol, FRow, Typed, Caret);
}

void ManualBilingualSession::Join()
{
    const int top = Selection.Top;
    // Repeats the conditions of Grid.Join, so that a join the grid would refuse leaves no undo
    // step.
    if (!Grid.InTrack(FCol, top) || std::min(Selection.Bottom, Grid.TrackCount(FCol)) <= top)
        return;
    UndoCommand(JoinStepName);
    Grid.Join(FCol, top, Selection.Bottom);
    Selection.Bottom = top;
}

void ManualBilingualSession::Insert()
{
    if (!InsertEnabled())
        return;
    UndoCommand(InsertStepName);
    Grid.Insert(FCol, FRow);
}

void ManualBilingualSession::Delete()
{
    if (!DeleteEnabled())
        return;
    UndoCommand(DeleteStepName);
    // Has to be read before the deletion shortens the column. After the last row is gone, the
    // current row moves up by one to stay inside the column: deleting row 5 of 5 leaves row 4
    // current.
    const bool last = FRow == Grid.TrackCount(FCol);
    Grid.Delete(FCol, FRow);
    if (last && FRow > 1) {
        Selection.Top = Selection.Bottom = std::max(1, Selection.Top - 1);
        --FRow;
    }
}

bool ManualBilingualSession::Find(const QString& Text, bool MatchCase, bool WholeWord)
{
    const int rows = Grid.RowCount();
    // A search that runs out reports failure once and begins again at the top on the next call.
    // With a hit in row 10 of 10, FindIndex is 11, the next call returns false, and the one after
    // starts at row 1.
    if (FindIndex > rows) {
        FindIndex = 1;
        return false;
    }
    for (int r = std::max(1, FindIndex); r <= rows; ++r)
        for (int col : {2, 1, 0})
            if (MatchCellText(Text, Grid.Cell(col, r), MatchCase, WholeWord)) {
                Selection = {col, r, col, r};
                TopRow = r;
                FindIndex = r + 1;
                return true;
            }
    FindIndex = 1;
    return false;
}

// Holds what the edits change: both tracks, the selection and the top row. The current cell and
// FindIndex are not part of it, so Undo leaves them where they are.
ManualBilingualSession::Snapshot ManualBilingualSession::Keep(const QString& Title) const
{
    Snapshot s;
    s.Title = Title;
    s.Selection = Selection;
    s.TopRow = TopRow;
    s.Tracks[0] = Grid.Tracks[0];
    s.Tracks[1] = Grid.Tracks[1];
    return s;
}

void ManualBilingualSession::Restore(const Snapshot& S)
{
    TopRow = S.TopRow;
    Grid.Tracks[0] = S.Tracks[0];
    Grid.Tracks[1] = S.Tracks[1];
    Selection = S.Selection;
}

// Has to be called before the change, since it stores the state to return to. The newest step is
// at the front, and a new edit drops whatever could be redone.
void ManualBilingualSession::UndoCommand(const QString& Title)
{
    undo_.prepend(Keep(Title));
    redo_.clear();
}

QString ManualBilingualSession::UndoTitle() const
{
    return undo_.isEmpty() ? QString() : undo_.first().Title;
}

QString ManualBilingualSession::RedoTitle() const
{
    return redo_.isEmpty() ? QString() : redo_.first().Title;
}

void ManualBilingualSession::Undo()
{
    if (undo_.isEmpty())
        return;
    // The first Undo also stores the present state under an empty title, as the end point for
    // Redo. With states A, B, C and two undos, redo_ becomes A, B, C from front to back, with A
    // and B titled by the edits that followed them.
    if (redo_.isEmpty())
        redo_.prepend(Keep(QString()));
    Restore(undo_.first());
    redo_.prepend(undo_.takeFirst());
}

void ManualBilingualSession::Redo()
{
    if (!CanRedo())
        return;
    // The front of redo_ is the state now shown, so the one to go to is the second. The front then
    // moves to undo_ with the title of the step just redone.
    Restore(redo_.at(1));
    undo_.prepend(redo_.takeFirst());
}

bool ManualBilingualSession::ConfirmClose() const
{
    return !CanUndo() || MsgBox(Owner, Caption, MB_OKCANCEL | MB_ICONQUESTION,
                                QStringLiteral("当前匹配结果尚未保存，确定要退出吗?"), IDYES) != IDCANCEL;
}

bool ManualBilingualSession::ConfirmApply() const
{
    const int lost = Grid.LostCount();
    return lost == 0 ||
           MsgBox(Owner, Caption, MB_OKCANCEL | MB_ICONQUESTION,
                  QStringLiteral("有 %1 条字幕没有对应的时间轴标准字幕，确定后不会写入字幕文件。\r\n确定要继续吗?").arg(lost),
                  IDYES) != IDCANCEL;
}

// ---- the command ------------------------------------------------------------

void Action_ManualBilingulExecute(Editor& Ed)
{
    Document& doc = Ed.Doc;
    const QString hint = Ed.Actions.HintOf(ActionId::Action_ManualBilingul);
    QObject* owner = Ed.Host().MessageOwner();
    const TDoubleLanguage dl = GetDoubleLanguageStatus(doc);
    // The two tests stand for the two forms: both languages within one entry, or in separate
    // entries that share a time line.
    const TDoubleLanguage dld = GetDoubleLanguageStatusD(doc, Ed.Batch());
    if (!dl.IsDoubleLanguage && !dld.IsDoubleLanguage) {
        MsgBox(owner, hint, MB_ICONINFORMATION, QStringLiteral("当前字幕文件不是双语字幕文件！"));
        return;
    }
    const bool chineseUp = (dl.IsDoubleLanguage && dl.IsChinese) || (dld.IsDoubleLanguage && dld.IsChinese);
    const QString up = chineseUp ? QStringLiteral("中文") : QStringLiteral("外文");
    const QString low = chineseUp ? QStringLiteral("外文") : QStringLiteral("中文");
    if (MsgBox(owner, hint, MB_OKCANCEL | MB_ICONQUESTION,
               QStringLiteral("匹配后时间轴将以双语字幕上行显示的语言为准(当前为") + up + QStringLiteral("字幕)\r\n如果要以") + up +
                   QStringLiteral("字幕时间轴为标准，请按“确定”键\r\n如果要以") + low +
                   QStringLiteral("字幕时间轴为标准，请按“取消”键退出。交换双语字幕上下位置后再执行本操作。"),
               IDYES) == IDCANCEL)
        return;

    // A document that passes both tests is taken in the single-entry form.
    ManualBilingualSession session(ManualBilingualGrid::FromDocument(doc, dl.IsDoubleLanguage, chineseUp));
    session.Owner = owner;
    session.Caption = hint;
    session.Selection = ParseStoredSelection(doc.ManualBilingual, session.Grid.RowCount());
    session.TopRow = session.Selection.Top;
    // Nothing in the document has been changed up to here, so a dialog left without applying needs
    // no undo step.
    if (!Ed.BilingualTools().ManualBilingualDialog(session))
        return;

    doc.ManualBilingual = StoredSelection(session.Selection);
    Ed.UndoCommand(hint, kUndoSnapshot, UndoItemKind::Snapshot);
    QStringList texts, times, dialogs;
    // Rebuild compares with the old entries, so it has to run before SetEntries replaces them.
    session.Grid.Rebuild(texts, times, dialogs, doc.Items());
    const int current = doc.Selection.ItemIndex();
    {
        EntryListLock lock(doc.Selection);
        doc.SetEntries(texts, times, dialogs);
    }
    // The number of entries may have shrunk, so the old position is limited to the new range. An
    // empty result is left out because clamp would get -1 as its upper bound.
    if (!texts.isEmpty()) {
        const int index = std::clamp(current, 0, int(texts.size()) - 1);
        doc.Selection.SetItemIndex(index);
        doc.Selection.SetSelected(index, true);
    }
    doc.ModifySaved = false;
}
