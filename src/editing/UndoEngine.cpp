/*
 * Keeps undo and redo as two lists of text records, top record first, and moves the document along
 * them. UndoCommand must run before a command changes anything, because DoKeep records the state
 * it finds: either one old value held in the record itself, or a marker whose lists go to the
 * snapshot store and reach the disk later. UndoExecute and RedoExecute put a state back through
 * RestoreDo and then shift a record to the other list, while PartRedoStackList holds the values
 * that undone single-item steps replaced. SaveUndoState parks the lists in files and LoadUndoState
 * brings them back.
 */
#include "editing/UndoEngine.h"

#include "core/Document.h"
#include "core/MsgBox.h"
#include "core/TempFolder.h"
#include "core/TextFile.h"
#include "core/TextItems.h"
#include "editing/SyncTimeLine.h"

#include <QDir>

namespace {

const QString kStackErrorCaption = QStringLiteral("Undo/Redo 堆栈错误！");
const QString kCrLf = QStringLiteral("\r\n");
const QString kSnap = QString(QChar(0x0002));

// The other event lines as their snapshot file holds them: each after its
// place among the entries and a tab.
QStringList PlacedOtherEvents(const Document& Doc)
{
    QStringList lines;
    const QStringList& others = Doc.OtherEventsList();
    // An event without a recorded place gets 0, since value() returns the default past the end of
    // the list.
    for (qsizetype k = 0; k < others.size(); ++k)
        lines << QString::number(Doc.OtherEventsPlaces().value(k)) + QLatin1Char('\t') + others.at(k);
    return lines;
}

void SetPlacedOtherEvents(Document& Doc, const QStringList& Lines)
{
    QStringList others;
    QList<int> places;
    for (const QString& line : Lines) {
        // Only the first tab separates, so tabs inside the event text survive: "12", a tab and "x"
        // give place 12 and text "x". A line with no number before a tab is kept whole at place 0.
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        bool ok = false;
        const int place = tab > 0 ? QStringView(line).left(tab).toInt(&ok) : 0;
        others << (ok ? line.mid(tab + 1) : line);
        places << (ok ? place : 0);
    }
    Doc.SetOtherEventsList(others, places);
}

} // namespace

// Drops bracketed parts, but only when both brackets occur, so "A(B" stays as it is. Nesting is
// not counted: the first closing bracket ends the skipping, and "a(b(c)d)e" becomes "ade".
QString DelParentheses(const QString& Str)
{
    if (!Str.contains(QLatin1Char('(')) || !Str.contains(QLatin1Char(')')))
        return Str;
    QString result;
    bool skipping = false;
    for (QChar c : Str) {
        if (c == QLatin1Char('('))
            skipping = true;
        else if (c == QLatin1Char(')'))
            skipping = false;
        else if (!skipping)
            result += c;
    }
    return result;
}

// Ends every line with a line break, the last one too, so an empty list gives an empty text.
// guessKind compares values with this exact form.
QString ListText(const QStringList& List)
{
    QString text;
    for (const QString& line : List)
        text += line + kCrLf;
    return text;
}

UndoEngine::UndoEngine(Document& Doc)
    : doc_(Doc)
    , saved_(Doc)
{
    // DoKeep restarts this timer for each record, so a quick run of commands leads to one write
    // after the last of them.
    writeTimer_.setSingleShot(true);
    writeTimer_.setInterval(kSnapshotWriteDelayMs);
    connect(&writeTimer_, &QTimer::timeout, this, &UndoEngine::startSnapshotWrite);
}

void UndoEngine::deleteSnapshotFiles(const QString& Record)
{
    if (IsSingleItem(RecordField(Record, fPayload)))
        return;
    // A single-item record carries its value in itself and has returned above. Parked records are
    // spared because LoadUndoState puts them back on the stacks and they need their files again.
    const QString base = RecordField(Record, fBaseName);
    if (!parkedBases_.contains(base))
        snapshots_.Delete(TempDir, base);
}

// Finds what a value belongs to by looking for it in the document, so it works only while the old
// value is still in place. The order decides ties: a value equal to both the entry's text and its
// dialog field counts as entry text. With no match the shape of the value decides.
UndoItemKind UndoEngine::guessKind(const QString& Value) const
{
    const int i = doc_.Selection.ItemIndex();
    if (i >= 0 && i < doc_.Count()) {
        if (i < doc_.Items().size() && doc_.Items()[i] == Value)
            return UndoItemKind::EntryText;
        if (doc_.ScriptDialogList()[i] == Value)
            return UndoItemKind::ScriptDialog;
        if (doc_.TimeList()[i] == Value)
            return UndoItemKind::TimeLine;
    }
    if (ListText(doc_.ScriptHeadList()) == Value)
        return UndoItemKind::ScriptHead;
    if (ListText(doc_.LrcIDtagsList()) == Value)
        return UndoItemKind::LrcIDtags;
    return KindOfShape(Value);
}

// Builds a record of the document's present state and hands its lists to the snapshot store. An
// empty result means that nothing was kept, and callers must then give up their step.
// EvenWhenEmpty lets UndoExecute keep the state of a document without entries, so that redo can
// return to it.
QString UndoEngine::DoKeep(const QString& ExecText, const QString& SubTitleText, UndoItemKind Kind,
                           bool EvenWhenEmpty)
{
    if (doc_.TimeList().isEmpty() && !EvenWhenEmpty)
        return QString();
    if (!IsSingleItem(SubTitleText) && TempDir.isEmpty())
        return QString(); // nowhere to put the snapshot files

    QStringList fields(kUndoFieldCount);
    fields[fTitle] = DelParentheses(InterfaceText(ExecText, true));
    // Only single values are escaped; markers are stored as they are, and RestoreDo makes the same
    // distinction when it reads them.
    fields[fPayload] = IsSingleItem(SubTitleText) ? EscapeUndoValue(SubTitleText) : SubTitleText;
    fields[fEditSel] = QString::number(EditSelStart) + QLatin1Char(',') + QString::number(EditSelLength);
    QString selected;
    for (int i = 0; i < doc_.Count(); ++i) {
        if (doc_.Selection.Selected(i))
            selected += QString::number(i) + QLatin1Char(',');
    }
    fields[fSelected] = selected;
    fields[fTopIndex] = QString::number(doc_.Selection.TopIndex());
    fields[fItemIndex] = QString::number(doc_.Selection.ItemIndex());
    fields[fEncodingName] = doc_.SubTitleFileProperties.EncodingName;
    fields[fCodePage] = QString::number(doc_.SubTitleFileProperties.CodePage);
    fields[fSubtitleName] = doc_.SubTitleFileProperties.SubtitleName;
    fields[fOtherParameter] = OtherParameter;
    // Single-item records get a base name too: RedoExecute uses it to tell which record a kept
    // redo value belongs to.
    const QString base = snapshots_.NewBaseName(TempDir, Clock());
    fields[fBaseName] = base;
    // RestoreDo turns each \N back into a line break before it splits the text into lines.
    fields[fAnnex] = ListText(doc_.AnnexList()).replace(kCrLf, QStringLiteral("\\N"));
    if (IsSingleItem(SubTitleText)) {
        const UndoItemKind kind =
            Kind == UndoItemKind::Guess || Kind == UndoItemKind::Snapshot ? guessKind(SubTitleText) : Kind;
        fields[fKind] = KindLetter(kind);
        // The partners a time-line change carries along, for its undo.
        if (kind == UndoItemKind::TimeLine) {
            // The partners must be looked up now, while they still hold the old line. If entries 3
            // and 4 share it and 3 is the current entry, the field becomes "4,".
            for (int k : TimeLinePartners(doc_, doc_.Selection.ItemIndex(), SubTitleText))
                fields[fPartners] += QString::number(k) + QLatin1Char(',');
        }
    }

    // RestoreSnapshot reads these lists back by position, 0 to 2 for the entries, 3 to 5 for head,
    // tags and other events, 6 and 7 for fonts and graphics, so the order must change in both
    // places together.
    const SnapshotLists lists = {doc_.Items(),          doc_.TimeList(),      doc_.ScriptDialogList(),
                                 doc_.ScriptHeadList(), doc_.LrcIDtagsList(), PlacedOtherEvents(doc_),
                                 doc_.FontsList(),      doc_.GraphicsList()};
    // The files follow once the command is over and the window has shown
    // its result: a command does not wait for the disk.
    snapshots_.Keep(TempDir, base, SnapshotOf(SubTitleText), lists);
    writeTimer_.start();
    return JoinRecordFields(fields);
}

void UndoEngine::WriteSnapshots()
{
    // The pending files are written right here, so the delayed write has nothing left to do.
    writeTimer_.stop();
    QString error;
    // A snapshot whose files cannot be written is still restored from memory.
    if (!snapshots_.WritePending(error))
        MsgBox(nullptr, kStackErrorCaption, MB_ICONERROR, error, IDYES);
}

void UndoEngine::startSnapshotWrite()
{
    // The window's thread goes on while the files are written.
    snapshots_.StartWrite([this] {
        // The queued call brings the completion back to the thread this object lives in, where
        // FinishWrite runs and a message box may be opened.
        QMetaObject::invokeMethod(this, [this] { snapshotsWritten(); }, Qt::QueuedConnection);
    });
}

void UndoEngine::snapshotsWritten()
{
    QString error;
    if (!snapshots_.FinishWrite(error))
        MsgBox(nullptr, kStackErrorCaption, MB_ICONERROR, error, IDYES);
}

bool UndoEngine::SnapshotsPending() const
{
    return snapshots_.HasPending();
}

// Records a step about to be taken; SubTitleText is either the old single value or a snapshot
// marker. While RestoreDo runs, CanUndo is false, so changes made by the restoring itself add no
// records.
void UndoEngine::UndoCommand(const QString& ExecText, const QString& SubTitleText, UndoItemKind Kind)
{
    if (!CanUndo || doc_.TimeList().isEmpty())
        return;
    // The depth is the one before this step's own records are added.
    saved_.StepTaken(int(UndoStackList.size()));
    // After a snapshot step A, a single-item step b leaves the stack as b, extra record, A from
    // the top. UndoExecute relies on that extra record when it goes back past b.
    if (IsSingleItem(SubTitleText) && !IsSingleItem(LastUndoText)) {
        // The state after the previous snapshot step, so that a single-item
        // record never lies directly on a snapshot record.
        const QString payload = LastUndoText == kUndoAnnex || LastUndoText == kUndoKeepAll ? LastUndoText : kSnap;
        const QString extra = DoKeep(LastUndoTitle, payload, UndoItemKind::Snapshot);
        if (extra.isEmpty())
            return;
        UndoStackList.prepend(extra);
    }
    const QString record = DoKeep(ExecText, SubTitleText, Kind);
    if (record.isEmpty())
        return;
    UndoStackList.prepend(record);
    // The files are found through the records, so they must be deleted before the list is cleared.
    for (const QString& r : RedoStackList)
        deleteSnapshotFiles(r);
    LastUndoText = SubTitleText;
    LastUndoTitle = ExecText;
    RedoStackList.clear();
    PartRedoStackList.clear();
    CanRedo = true;
    doc_.ModifySaved = false;
    Q_EMIT StacksChanged();
}

// Writes one value into the place its kind names, first keeping the present value for redo when
// PushOld is set. Kinds that belong to an entry use the current item index, so the caller must set
// it beforehand; if it is out of range, nothing is written or kept. Partners is given on undo and
// null on redo.
void UndoEngine::putValue(UndoItemKind Kind, const QString& Value, bool PushOld, const QString& Base,
                          const QList<int>* Partners)
{
    const int i = doc_.Selection.ItemIndex();
    const bool entryOk = i >= 0 && i < doc_.Count() && i < doc_.Items().size();
    const QString index = QString::number(i);
    auto push = [&](const QString& Index, const QString& Old) {
        if (PushOld)
            PartRedoStackList.prepend(EncodePart({Index, Old, QString(KindLetter(Kind)), Base}));
    };
    switch (Kind) {
    case UndoItemKind::ScriptDialog:
        if (entryOk) {
            push(index, doc_.ScriptDialogList()[i]);
            doc_.SetScriptDialog(i, Value);
        }
        break;
    case UndoItemKind::TimeLine:
        if (entryOk) {
            // This has to be a copy, because the old line is still compared with other entries
            // while SetTimeLine replaces it in the list.
            const QString present = doc_.TimeList()[i];
            push(index, present);
            if (Partners) {
                // Exactly the entries the change moved come back, whatever
                // their line is now: a change to a zero-length line moved
                // partners that its own line no longer has.
                for (int k : *Partners) {
                    if (k >= 0 && k < doc_.Count())
                        doc_.SetTimeLine(k, Value);
                }
                doc_.SetTimeLine(i, Value);
            } else {
                // Partners that shared the replaced time line follow it.
                doc_.SetTimeLine(i, SyncTimeLine(doc_, present, Value, false));
            }
        }
        break;
    case UndoItemKind::ScriptHead:
        // The empty index tells RestoreDo to leave the current entry alone when this value is
        // redone.
        push(QString(), ListText(doc_.ScriptHeadList()));
        doc_.SetScriptHeadList(SplitTextLines(Value));
        break;
    case UndoItemKind::LrcIDtags:
        push(QString(), ListText(doc_.LrcIDtagsList()));
        doc_.SetLrcIDtagsList(SplitTextLines(Value));
        break;
    case UndoItemKind::EntryText:
    case UndoItemKind::Guess:
    case UndoItemKind::Snapshot:
        if (entryOk) {
            push(index, doc_.Items()[i]);
            doc_.SetItem(i, Value);
        }
        break;
    }
}

namespace {

// Puts a snapshot's lists back. Everything is read before anything changes:
// a snapshot that cannot be read back leaves the document as it was (false,
// with the reason in Error).
bool RestoreSnapshot(Document& Doc, SnapshotStore& Store, const QString& Dir, const QString& Base,
                     const SnapshotSet& Set, QString& Error)
{
    SnapshotLists lists;
    if (!Store.Read(Dir, Base, Set, lists, Error))
        return false;
    // The set decides which lists are touched, so an attachment snapshot leaves the entries alone
    // and the other way round.
    if (Set.entries) {
        Doc.SetEntries(lists[0], lists[1], lists[2]);
        Doc.SetScriptHeadList(lists[3]);
        Doc.SetLrcIDtagsList(lists[4]);
        SetPlacedOtherEvents(Doc, lists[5]);
    }
    if (Set.annex) {
        Doc.SetFontsList(lists[6]);
        Doc.SetGraphicsList(lists[7]);
    }
    return true;
}

// Selects the entries of a record's comma-separated list of numbers.
void SelectListed(Document& Doc, const QString& Selected)
{
    // DoKeep ends the list with a comma, as in "0,2,", which would otherwise give an empty last
    // item.
    for (const QString& item : Selected.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool allDigits = true;
        for (QChar c : item)
            allDigits = allDigits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (allDigits)
            Doc.Selection.SetSelected(item.toInt(), true);
    }
}

} // namespace

// Puts back the state of one record, with UndoOrRedo 0 for undo and another value for redo. It
// moves nothing between the undo and redo stacks; the callers do that after success. False means
// that the snapshot could not be read and the document is unchanged.
bool UndoEngine::RestoreDo(const QString& DoStr, int UndoOrRedo)
{
    const QString stored = RecordField(DoStr, fPayload);
    const QString payload = IsSingleItem(stored) ? UnescapeUndoValue(stored) : stored;
    const QString editSel = RecordField(DoStr, fEditSel);
    const QString selected = RecordField(DoStr, fSelected);
    doc_.Selection.BrowBoxBeginUpdate();
    CanUndo = false;

    const SnapshotSet set = SnapshotOf(payload);
    if (set.entries || set.annex) {
        QString error;
        if (!RestoreSnapshot(doc_, snapshots_, TempDir, RecordField(DoStr, fBaseName), set, error)) {
            MsgBox(nullptr, kStackErrorCaption, MB_ICONERROR, error, IDYES);
            // This early exit must also close the update begun above and allow recording again, or
            // later steps would be ignored.
            doc_.Selection.BrowBoxEndUpdate();
            CanUndo = true;
            return false;
        }
        // The numbers refer to the restored entries, so they are selected only after the lists are
        // back.
        SelectListed(doc_, selected);
    }

    doc_.Selection.SetTopIndex(RecordField(DoStr, fTopIndex).toInt());
    // Must come before putValue, which writes to the entry at this index.
    doc_.Selection.SetItemIndex(RecordField(DoStr, fItemIndex).toInt());
    TFileProperties fp = doc_.SubTitleFileProperties;
    fp.EncodingName = RecordField(DoStr, fEncodingName);
    fp = GetFileProperties(TFilePropertieName::EncodingName, fp);
    // Set after the lookup by encoding name, so that the recorded code page replaces whatever that
    // lookup put there.
    fp.CodePage = RecordField(DoStr, fCodePage).toInt();
    fp.SubtitleName = RecordField(DoStr, fSubtitleName);
    fp = GetFileProperties(TFilePropertieName::SubtitleName, fp);
    doc_.SubTitleFileProperties = fp;
    OtherParameter = RecordField(DoStr, fOtherParameter);
    doc_.SetAnnexList(SplitTextLines(RecordField(DoStr, fAnnex).replace(QStringLiteral("\\N"), kCrLf)));

    if (IsSingleItem(payload)) {
        const UndoItemKind recordKind = KindOfLetter(RecordField(DoStr, fKind));
        if (UndoOrRedo == 0) {
            QList<int> partners;
            for (const QString& k : RecordField(DoStr, fPartners).split(QLatin1Char(','), Qt::SkipEmptyParts))
                partners << k.toInt();
            putValue(recordKind == UndoItemKind::Guess ? KindOfShape(payload) : recordKind, payload, true,
                     RecordField(DoStr, fBaseName), &partners);
        } else {
            // Without a kept value the record's own payload is used, and its empty index leaves
            // the item index as restored above.
            if (PartRedoStackList.isEmpty())
                PartRedoStackList.append(EncodePart({QString(), payload, RecordField(DoStr, fKind), QString()}));
            // The top value belongs to the step being redone, while DoStr is the record under that
            // step. After undoing c and then b, redo restores with record c but takes b's value,
            // so index and kind come from the kept value first.
            const PartEntry top = DecodePart(PartRedoStackList.first());
            bool isNumber = false;
            const int index = top.index.toInt(&isNumber);
            if (isNumber)
                doc_.Selection.SetItemIndex(index);
            UndoItemKind kind = KindOfLetter(top.kind);
            if (kind == UndoItemKind::Guess)
                kind = recordKind == UndoItemKind::Guess ? KindOfShape(top.value) : recordKind;
            // Nothing is pushed here, since the record going back to the undo stack still holds
            // the old value. Without a partner list, the entries sharing the present line follow.
            putValue(kind, top.value, false, QString());
            PartRedoStackList.removeFirst();
        }
        doc_.Selection.ClearListBoxSelect();
        doc_.Selection.SetSelected(doc_.Selection.ItemIndex(), true);
    }

    doc_.Selection.BrowBoxEndUpdate();
    doc_.SearchList.clear();
    doc_.SearchTitle.clear();
    EditSelStart = GetStrItem(editSel, QStringLiteral(","), 0).toInt();
    EditSelLength = GetStrItem(editSel, QStringLiteral(","), 1).toInt();
    CanUndo = true;
    return true;
}

void UndoEngine::moveTop(QStringList& From, QStringList& To)
{
    To.prepend(From.first());
    From.removeFirst();
}

// A negative UndoEOF sets no floor. With UndoEOF at 3, a stack of 4 has one step left and a stack
// of 3 has none.
bool UndoEngine::undoDepthLeft() const
{
    return !UndoStackList.isEmpty() && (UndoEOF < 0 || UndoStackList.size() > UndoEOF);
}

bool UndoEngine::UndoExecute()
{
    if (!undoDepthLeft())
        return false;
    SelChanged = true;
    // Only the first undo after a new command gets here. The record made now stays at the bottom
    // of the redo stack as the state to return to.
    if (RedoStackList.isEmpty()) {
        // The present state, attachments included, so that Redo can return.
        const QString present = DoKeep(QString(), kUndoKeepAll, UndoItemKind::Snapshot, true);
        if (present.isEmpty())
            return false;
        RedoStackList.prepend(present);
        Q_EMIT StacksChanged();
    }
    bool restored = false;
    // The extra record under a single-item step goes in the same click.
    if (IsSingleItem(RecordField(RedoStackList.first(), fPayload)) &&
        !IsSingleItem(RecordField(UndoStackList.first(), fPayload))) {
        if (!RestoreDo(UndoStackList.first(), 0))
            return false;
        moveTop(UndoStackList, RedoStackList);
        restored = true;
    }
    // The depth is checked again because the extra record may have been the last one allowed.
    if (undoDepthLeft() && RestoreDo(UndoStackList.first(), 0)) {
        moveTop(UndoStackList, RedoStackList);
        restored = true;
    }
    if (restored) {
        doc_.ModifySaved = false;
        saved_.Restored();
        Q_EMIT StacksChanged();
    }
    return restored;
}

bool UndoEngine::RedoExecute()
{
    // The top record stands for the state the document is in and the next one for the state to
    // reach, so a single record offers nothing to redo.
    if (RedoStackList.size() < 2)
        return false;
    SelChanged = true;
    const QString next = RedoStackList.at(1);
    if (!RestoreDo(next, 1))
        return false;
    // A single-item step redone through the snapshot above it has no use
    // for the value its undo kept: drop it, or a later redo would take it.
    if (!IsSingleItem(RecordField(next, fPayload)) && !PartRedoStackList.isEmpty() &&
        DecodePart(PartRedoStackList.first()).base == RecordField(RedoStackList.first(), fBaseName))
        PartRedoStackList.removeFirst();
    // The top record moves, not the one just restored, which now stands for the present state.
    moveTop(RedoStackList, UndoStackList);
    doc_.ModifySaved = false;
    saved_.Restored();
    Q_EMIT StacksChanged();
    return true;
}

bool UndoEngine::UndoEnabled(bool ToolWindowOpen) const
{
    // An open tool window blocks undo only while no floor is set; with a floor, the depth alone
    // decides.
    if (UndoEOF < 0)
        return !UndoStackList.isEmpty() && !ToolWindowOpen;
    return UndoStackList.size() > UndoEOF;
}

bool UndoEngine::RedoEnabled(bool ToolWindowOpen) const
{
    if (!CanRedo)
        return false;
    if (UndoEOF < 0)
        return RedoStackList.size() >= 2 && !ToolWindowOpen;
    return RedoStackList.size() > 1;
}

QString UndoEngine::UndoHint(bool ToolWindowOpen) const
{
    if (UndoEnabled(ToolWindowOpen))
        return InterfaceText(QStringLiteral("撤销 ") + RecordField(UndoStackList.first(), fTitle), true);
    return InterfaceText(QStringLiteral("无法撤销"), true);
}

QString UndoEngine::RedoHint(bool ToolWindowOpen) const
{
    // The title comes from the top record although the state comes from the one below, because a
    // record is titled after the command that led away from its state.
    if (RedoEnabled(ToolWindowOpen))
        return InterfaceText(QStringLiteral("重复 ") + RecordField(RedoStackList.first(), fTitle), true);
    return InterfaceText(QStringLiteral("无法重复"), true);
}

void UndoEngine::InitUndoState()
{
    // The records name the files to delete, so this comes before the lists are cleared.
    for (const QString& r : UndoStackList)
        deleteSnapshotFiles(r);
    for (const QString& r : RedoStackList)
        deleteSnapshotFiles(r);
    UndoStackList.clear();
    RedoStackList.clear();
    PartRedoStackList.clear();
    saved_.StacksCleared();
    Q_EMIT StacksChanged();
}

void UndoEngine::SaveUndoState()
{
    // A second call while the stacks are parked does nothing, so the first parked state is not
    // overwritten.
    if (UndoStateSaved)
        return;
    // Parked records are read back from their files.
    WriteSnapshots();
    QString error;
    const QDir dir(TempDir);
    if (TempDir.isEmpty() || !WriteUndoLines(dir.filePath(kRedoStackFile), RedoStackList, error) ||
        !WriteUndoLines(dir.filePath(kPartRedoStackFile), PartRedoStackList, error) ||
        !WriteUndoLines(dir.filePath(kUndoStackFile), UndoStackList, error)) {
        MsgBox(nullptr, kStackErrorCaption, MB_ICONERROR, error, IDYES);
        // The flag stays false here, so a later LoadUndoState leaves the stacks alone.
        return;
    }
    // Parked records keep their snapshot files until they come back.
    parkedBases_.clear();
    for (const QStringList* stack : {&UndoStackList, &RedoStackList}) {
        for (const QString& r : *stack)
            parkedBases_.insert(RecordField(r, fBaseName));
    }
    parkedLastText_ = LastUndoText;
    parkedLastTitle_ = LastUndoTitle;
    UndoStateSaved = true;
}

void UndoEngine::LoadUndoState()
{
    if (!UndoStateSaved)
        return;
    // Cleared before reading, so a failed load is not tried again and the present stacks stay in
    // use.
    UndoStateSaved = false;
    // The copy still tells parked records from newer ones, while the emptied member lets
    // deleteSnapshotFiles treat the returned records like any others.
    const QSet<QString> parked = parkedBases_;
    parkedBases_.clear();
    const QDir dir(TempDir);
    QStringList redo;
    QStringList partRedo;
    QStringList undo;
    QString error;
    // All three files are read into local lists first, so a failure in one never leaves the stacks
    // half replaced.
    if (!ReadUndoLines(dir.filePath(kRedoStackFile), redo, error) ||
        !ReadUndoLines(dir.filePath(kPartRedoStackFile), partRedo, error) ||
        !ReadUndoLines(dir.filePath(kUndoStackFile), undo, error)) {
        MsgBox(nullptr, kStackErrorCaption, MB_ICONERROR, error, IDYES);
        return;
    }
    // Records made since parking are dropped, and so are their files.
    for (const QStringList* stack : {&UndoStackList, &RedoStackList}) {
        for (const QString& r : *stack) {
            if (!parked.contains(RecordField(r, fBaseName)))
                deleteSnapshotFiles(r);
        }
    }
    RedoStackList = redo;
    PartRedoStackList = partRedo;
    UndoStackList = undo;
    // The next step lies on the parked top record: a single-item step gets
    // the extra record it needs over a snapshot, or one undo would go past it.
    LastUndoText = parkedLastText_;
    LastUndoTitle = parkedLastTitle_;
    // The depth passed is that of the parked stack, which has just replaced the present one.
    saved_.StepsDropped(int(UndoStackList.size()));
    Q_EMIT StacksChanged();
}

#include "moc_UndoEngine.cpp"
