#include "editing/UndoEngine.h"

#include "core/Document.h"
#include "core/EntryText.h"
#include "core/FileRoutines.h"
#include "core/MsgBox.h"
#include "core/TextFile.h"
#include "core/TextItems.h"
#include "editing/SyncTimeLine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

const QChar kSep(0x0001);
const QChar kSnap(0x0002);
const QChar kCrLfMark(0x0003);
const QChar kEscape(0x0004);
const QString kCrLf = QStringLiteral("\r\n");
const QString kStackErrorCaption = QStringLiteral("Undo/Redo 堆栈错误！");

enum Field {
    fTitle = 0,
    fPayload = 1,
    fEditSel = 2,
    fSelected = 3,
    fTopIndex = 4,
    fItemIndex = 5,
    fEncodingName = 6,
    fCodePage = 7,
    fSubtitleName = 8,
    fOtherParameter = 9,
    fBaseName = 10,
    fAnnex = 11,
    fKind = 12,
    kFieldCount = 13,
};

QString Field(const QString& Record, int Index)
{
    return GetStrItem(Record, QString(kSep), Index);
}

// Which lists a snapshot payload covers.
struct SnapshotSet {
    bool entries = false; // texts, time lines, dialogue prefixes, head, tags
    bool annex = false;   // font and picture sections
};

SnapshotSet SnapshotOf(const QString& Payload)
{
    if (Payload == kUndoAnnex)
        return {false, true};
    if (Payload == kUndoKeepAll)
        return {true, true};
    if (Payload == QString(kSnap))
        return {true, false};
    return {};
}

// Only the three exact snapshot requests are snapshots: an entry text that
// happens to hold U+0002 is still the value of one item.
bool IsSingleItem(const QString& Payload)
{
    const SnapshotSet set = SnapshotOf(Payload);
    return !set.entries && !set.annex;
}

QChar KindLetter(UndoItemKind Kind)
{
    switch (Kind) {
    case UndoItemKind::ScriptDialog: return QLatin1Char('D');
    case UndoItemKind::TimeLine: return QLatin1Char('L');
    case UndoItemKind::ScriptHead: return QLatin1Char('H');
    case UndoItemKind::LrcIDtags: return QLatin1Char('G');
    case UndoItemKind::EntryText:
    case UndoItemKind::Guess: break;
    }
    return QLatin1Char('T');
}

UndoItemKind KindOfLetter(const QString& Letter)
{
    if (Letter == QLatin1String("D")) return UndoItemKind::ScriptDialog;
    if (Letter == QLatin1String("L")) return UndoItemKind::TimeLine;
    if (Letter == QLatin1String("H")) return UndoItemKind::ScriptHead;
    if (Letter == QLatin1String("G")) return UndoItemKind::LrcIDtags;
    if (Letter == QLatin1String("T")) return UndoItemKind::EntryText;
    return UndoItemKind::Guess;
}

// The list a value belongs to by its form alone.
UndoItemKind KindOfShape(const QString& Value)
{
    if (IsScriptDialogLine(Value)) return UndoItemKind::ScriptDialog;
    if (IsSrtTimeLine(Value)) return UndoItemKind::TimeLine;
    if (IsScriptHeadText(Value)) return UndoItemKind::ScriptHead;
    if (IsLrcIDtagLine(Value)) return UndoItemKind::LrcIDtags;
    return UndoItemKind::EntryText;
}

// A value kept inside a record: CR LF pairs become U+0003. Characters that
// would split the record into fields or its line in a parked stack file, or
// be read back as something else (U+0001 to U+0004, a lone CR or LF), are
// written as U+0004 and a digit or letter, so every value comes back unchanged.
QString Escape(const QString& S)
{
    QString r;
    r.reserve(S.size());
    for (qsizetype i = 0; i < S.size(); ++i) {
        const char16_t c = S[i].unicode();
        if (c == u'\r' && i + 1 < S.size() && S[i + 1] == u'\n') {
            r += kCrLfMark;
            ++i;
        } else if (c >= 0x0001 && c <= 0x0004) {
            r += kEscape;
            r += QChar(u'0' + c);
        } else if (c == u'\r' || c == u'\n') {
            r += kEscape;
            r += c == u'\r' ? u'r' : u'n';
        } else {
            r += QChar(c);
        }
    }
    return r;
}

QString Unescape(const QString& S)
{
    QString r;
    r.reserve(S.size());
    for (qsizetype i = 0; i < S.size(); ++i) {
        const QChar c = S[i];
        if (c == kCrLfMark) {
            r += kCrLf;
        } else if (c == kEscape && i + 1 < S.size()) {
            const char16_t k = S[++i].unicode();
            if (k >= u'1' && k <= u'4')
                r += QChar(k - u'0');
            else
                r += k == u'r' ? u'\r' : u'\n';
        } else {
            r += c;
        }
    }
    return r;
}

// UTF-8 with byte-order mark, every line ended by CR LF.
bool WriteLines(const QString& Path, const QStringList& Lines, QString& Error)
{
    QByteArray bytes;
    return EncodeSubtitleLines(Lines, 3, 0, bytes) && WriteFileReplacing(Path, bytes, Error);
}

bool ReadLines(const QString& Path, QStringList& Lines, QString& Error)
{
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly)) {
        Error = Path + QStringLiteral("\r\n") + file.errorString();
        return false;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        Error = Path + QStringLiteral("\r\n") + file.errorString();
        return false;
    }
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        Error = Path + QStringLiteral("\r\n") + QStringLiteral("UTF-8");
        return false;
    }
    Lines = SplitTextLines(text);
    return true;
}

// One line of the part-redo stack: entry index (empty for a whole list),
// the overwritten value (CR LF as U+0003), the list it belongs to and the
// base name of the record whose undo pushed it.
struct PartEntry {
    QString index;
    QString value;
    QString kind;
    QString base;
};

QString EncodePart(const PartEntry& E)
{
    return E.index + kSep + Escape(E.value) + kSep + E.kind + kSep + E.base;
}

PartEntry DecodePart(const QString& Line)
{
    PartEntry e;
    const qsizetype first = Line.indexOf(kSep);
    if (first < 0) {
        e.value = Unescape(Line);
        return e;
    }
    e.index = Line.left(first);
    // Read from the end: the value itself may hold the separator.
    QString rest = Line.mid(first + 1);
    const qsizetype baseSep = rest.lastIndexOf(kSep);
    const qsizetype kindSep = baseSep > 0 ? rest.lastIndexOf(kSep, baseSep - 1) : -1;
    if (kindSep >= 0) {
        e.base = rest.mid(baseSep + 1);
        e.kind = rest.mid(kindSep + 1, baseSep - kindSep - 1);
        rest.truncate(kindSep);
    }
    e.value = Unescape(rest);
    return e;
}

struct SnapshotFile {
    const char* ext;
    bool annex;
};

// Order of writing; reading follows the same set.
constexpr SnapshotFile kSnapshotFiles[] = {
    {".Txt", false}, {".Tme", false}, {".Dig", false}, {".Had", false},
    {".tag", false}, {".Font", true}, {".Grap", true},
};

} // namespace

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

QString ListText(const QStringList& List)
{
    QString text;
    for (const QString& line : List)
        text += line + kCrLf;
    return text;
}

UndoEngine::UndoEngine(Document& Doc)
    : doc_(Doc)
{
}

QString UndoEngine::snapshotPath(const QString& Base, const QString& Ext) const
{
    return QDir(TempDir).filePath(Base + Ext);
}

QString UndoEngine::newBaseName()
{
    // Two records within one millisecond must not share their files: a
    // sequence number follows the time stamp then.
    const QString stamp = Clock().toString(QStringLiteral("ddHHmmsszzz"));
    if (stamp == lastStamp_) {
        ++stampSeq_;
    } else {
        lastStamp_ = stamp;
        stampSeq_ = 0;
    }
    for (;;) {
        QString base = kUndoFilePrefix + stamp;
        if (stampSeq_ > 0)
            base += QLatin1Char('-') + QString::number(stampSeq_);
        // Every snapshot writes ".Txt" or ".Font" first.
        if (TempDir.isEmpty() || (!QFileInfo::exists(snapshotPath(base, QStringLiteral(".Txt"))) &&
                                  !QFileInfo::exists(snapshotPath(base, QStringLiteral(".Font")))))
            return base;
        ++stampSeq_;
    }
}

void UndoEngine::deleteSnapshotFiles(const QString& Record)
{
    if (IsSingleItem(Field(Record, fPayload)) || TempDir.isEmpty())
        return;
    const QString base = Field(Record, fBaseName);
    if (base.isEmpty() || parkedBases_.contains(base))
        return;
    DeleteFiles(AddBackslash(TempDir), base + QStringLiteral(".*"));
}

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

QString UndoEngine::DoKeep(const QString& ExecText, const QString& SubTitleText, UndoItemKind Kind,
                           bool EvenWhenEmpty)
{
    if (doc_.TimeList().isEmpty() && !EvenWhenEmpty)
        return QString();
    if (!IsSingleItem(SubTitleText) && TempDir.isEmpty())
        return QString(); // nowhere to put the snapshot files

    QStringList fields(kFieldCount);
    fields[fTitle] = DelParentheses(InterfaceText(ExecText, true));
    fields[fPayload] = IsSingleItem(SubTitleText) ? Escape(SubTitleText) : SubTitleText;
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
    const QString base = newBaseName();
    fields[fBaseName] = base;
    fields[fAnnex] = ListText(doc_.AnnexList()).replace(kCrLf, QStringLiteral("\\N"));
    if (IsSingleItem(SubTitleText))
        fields[fKind] = KindLetter(Kind == UndoItemKind::Guess ? guessKind(SubTitleText) : Kind);

    const SnapshotSet set = SnapshotOf(SubTitleText);
    const QStringList* lists[] = {&doc_.Items(),       &doc_.TimeList(),     &doc_.ScriptDialogList(),
                                  &doc_.ScriptHeadList(), &doc_.LrcIDtagsList(), &doc_.FontsList(),
                                  &doc_.GraphicsList()};
    QStringList written;
    for (int k = 0; k < 7; ++k) {
        if (!(kSnapshotFiles[k].annex ? set.annex : set.entries))
            continue;
        const QString path = snapshotPath(base, QString::fromLatin1(kSnapshotFiles[k].ext));
        QString error;
        if (!WriteLines(path, *lists[k], error)) {
            // A record without its files could not be restored: none is made.
            for (const QString& w : written)
                QFile::remove(w);
            MsgBox(nullptr, kStackErrorCaption, MB_ICONERROR, error, IDYES);
            return QString();
        }
        written.append(path);
    }
    return fields.join(kSep);
}

void UndoEngine::UndoCommand(const QString& ExecText, const QString& SubTitleText, UndoItemKind Kind)
{
    if (!CanUndo || doc_.TimeList().isEmpty())
        return;
    if (IsSingleItem(SubTitleText) && !IsSingleItem(LastUndoText)) {
        // The state after the previous snapshot step, so that a single-item
        // record never lies directly on a snapshot record.
        const QString payload = LastUndoText == kUndoAnnex ? kUndoAnnex : QString(kSnap);
        const QString extra = DoKeep(LastUndoTitle, payload);
        if (extra.isEmpty())
            return;
        UndoStackList.prepend(extra);
    }
    const QString record = DoKeep(ExecText, SubTitleText, Kind);
    if (record.isEmpty())
        return;
    UndoStackList.prepend(record);
    for (const QString& r : RedoStackList)
        deleteSnapshotFiles(r);
    LastUndoText = SubTitleText;
    LastUndoTitle = ExecText;
    RedoStackList.clear();
    PartRedoStackList.clear();
    CanRedo = true;
    doc_.ModifySaved = false;
}

void UndoEngine::putValue(UndoItemKind Kind, const QString& Value, bool PushOld, const QString& Base)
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
            const QString present = doc_.TimeList()[i];
            push(index, present);
            // Partners that shared the replaced time line follow it.
            doc_.SetTimeLine(i, SyncTimeLine(doc_, present, Value, false));
        }
        break;
    case UndoItemKind::ScriptHead:
        push(QString(), ListText(doc_.ScriptHeadList()));
        doc_.SetScriptHeadList(SplitTextLines(Value));
        break;
    case UndoItemKind::LrcIDtags:
        push(QString(), ListText(doc_.LrcIDtagsList()));
        doc_.SetLrcIDtagsList(SplitTextLines(Value));
        break;
    case UndoItemKind::EntryText:
    case UndoItemKind::Guess:
        if (entryOk) {
            push(index, doc_.Items()[i]);
            doc_.SetItem(i, Value);
        }
        break;
    }
}

bool UndoEngine::RestoreDo(const QString& DoStr, int UndoOrRedo)
{
    const QString stored = Field(DoStr, fPayload);
    const QString payload = IsSingleItem(stored) ? Unescape(stored) : stored;
    const QString editSel = Field(DoStr, fEditSel);
    const QString selected = Field(DoStr, fSelected);
    doc_.Selection.BrowBoxBeginUpdate();
    CanUndo = false;

    const SnapshotSet set = SnapshotOf(payload);
    if (set.entries || set.annex) {
        // Everything is read before anything changes: a snapshot that cannot
        // be read back leaves the document as it was.
        const QString base = Field(DoStr, fBaseName);
        QStringList lists[7];
        QString error;
        bool ok = true;
        for (int k = 0; k < 7 && ok; ++k) {
            if (kSnapshotFiles[k].annex ? set.annex : set.entries)
                ok = ReadLines(snapshotPath(base, QString::fromLatin1(kSnapshotFiles[k].ext)), lists[k], error);
        }
        if (ok && set.entries && (lists[0].size() != lists[1].size() || lists[1].size() != lists[2].size())) {
            ok = false;
            error = snapshotPath(base, QStringLiteral(".Txt"));
        }
        if (!ok) {
            MsgBox(nullptr, kStackErrorCaption, MB_ICONERROR, error, IDYES);
            doc_.Selection.BrowBoxEndUpdate();
            CanUndo = true;
            return false;
        }
        if (set.entries) {
            doc_.SetEntries(lists[0], lists[1], lists[2]);
            doc_.SetScriptHeadList(lists[3]);
            doc_.SetLrcIDtagsList(lists[4]);
        }
        if (set.annex) {
            doc_.SetFontsList(lists[5]);
            doc_.SetGraphicsList(lists[6]);
        }
        for (const QString& item : selected.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            bool allDigits = true;
            for (QChar c : item)
                allDigits = allDigits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
            if (allDigits)
                doc_.Selection.SetSelected(item.toInt(), true);
        }
    }

    doc_.Selection.SetTopIndex(Field(DoStr, fTopIndex).toInt());
    doc_.Selection.SetItemIndex(Field(DoStr, fItemIndex).toInt());
    TFileProperties fp = doc_.SubTitleFileProperties;
    fp.EncodingName = Field(DoStr, fEncodingName);
    fp = GetFileProperties(TFilePropertieName::EncodingName, fp);
    fp.CodePage = Field(DoStr, fCodePage).toInt();
    fp.SubtitleName = Field(DoStr, fSubtitleName);
    fp = GetFileProperties(TFilePropertieName::SubtitleName, fp);
    doc_.SubTitleFileProperties = fp;
    OtherParameter = Field(DoStr, fOtherParameter);
    doc_.SetAnnexList(SplitTextLines(Field(DoStr, fAnnex).replace(QStringLiteral("\\N"), kCrLf)));

    if (IsSingleItem(payload)) {
        const UndoItemKind recordKind = KindOfLetter(Field(DoStr, fKind));
        if (UndoOrRedo == 0) {
            putValue(recordKind == UndoItemKind::Guess ? KindOfShape(payload) : recordKind, payload, true,
                     Field(DoStr, fBaseName));
        } else {
            if (PartRedoStackList.isEmpty())
                PartRedoStackList.append(EncodePart({QString(), payload, Field(DoStr, fKind), QString()}));
            const PartEntry top = DecodePart(PartRedoStackList.first());
            bool isNumber = false;
            const int index = top.index.toInt(&isNumber);
            if (isNumber)
                doc_.Selection.SetItemIndex(index);
            UndoItemKind kind = KindOfLetter(top.kind);
            if (kind == UndoItemKind::Guess)
                kind = recordKind == UndoItemKind::Guess ? KindOfShape(top.value) : recordKind;
            putValue(kind, top.value, false, QString());
            PartRedoStackList.removeFirst();
        }
        doc_.Selection.ClearListBoxSelect();
        doc_.Selection.SetSelected(doc_.Selection.ItemIndex(), true);
    }

    doc_.Selection.BrowBoxEndUpdate();
    doc_.RequestCurrentEntryRefresh();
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

bool UndoEngine::undoDepthLeft() const
{
    return !UndoStackList.isEmpty() && (UndoEOF < 0 || UndoStackList.size() > UndoEOF);
}

bool UndoEngine::UndoExecute()
{
    if (!undoDepthLeft())
        return false;
    SelChanged = true;
    if (RedoStackList.isEmpty()) {
        // The present state, attachments included, so that Redo can return.
        const QString present = DoKeep(QString(), kUndoKeepAll, UndoItemKind::Guess, true);
        if (present.isEmpty())
            return false;
        RedoStackList.prepend(present);
    }
    bool restored = false;
    // The extra record under a single-item step goes in the same click.
    if (IsSingleItem(Field(RedoStackList.first(), fPayload)) &&
        !IsSingleItem(Field(UndoStackList.first(), fPayload))) {
        if (!RestoreDo(UndoStackList.first(), 0))
            return false;
        moveTop(UndoStackList, RedoStackList);
        restored = true;
    }
    if (undoDepthLeft() && RestoreDo(UndoStackList.first(), 0)) {
        moveTop(UndoStackList, RedoStackList);
        restored = true;
    }
    if (restored)
        doc_.ModifySaved = false;
    return restored;
}

bool UndoEngine::RedoExecute()
{
    if (RedoStackList.size() < 2)
        return false;
    SelChanged = true;
    const QString next = RedoStackList.at(1);
    if (!RestoreDo(next, 1))
        return false;
    // A single-item step redone through the snapshot above it has no use
    // for the value its undo kept: drop it, or a later redo would take it.
    if (!IsSingleItem(Field(next, fPayload)) && !PartRedoStackList.isEmpty() &&
        DecodePart(PartRedoStackList.first()).base == Field(RedoStackList.first(), fBaseName))
        PartRedoStackList.removeFirst();
    moveTop(RedoStackList, UndoStackList);
    doc_.ModifySaved = false;
    return true;
}

bool UndoEngine::UndoEnabled(bool ToolWindowOpen) const
{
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
        return InterfaceText(QStringLiteral("撤销 ") + Field(UndoStackList.first(), fTitle), true);
    return InterfaceText(QStringLiteral("无法撤销"), true);
}

QString UndoEngine::RedoHint(bool ToolWindowOpen) const
{
    if (RedoEnabled(ToolWindowOpen))
        return InterfaceText(QStringLiteral("重复 ") + Field(RedoStackList.first(), fTitle), true);
    return InterfaceText(QStringLiteral("无法重复"), true);
}

void UndoEngine::InitUndoState()
{
    for (const QString& r : UndoStackList)
        deleteSnapshotFiles(r);
    for (const QString& r : RedoStackList)
        deleteSnapshotFiles(r);
    UndoStackList.clear();
    RedoStackList.clear();
    PartRedoStackList.clear();
}

void UndoEngine::SaveUndoState()
{
    if (UndoStateSaved)
        return;
    QString error;
    const QDir dir(TempDir);
    if (TempDir.isEmpty() || !WriteLines(dir.filePath(kRedoStackFile), RedoStackList, error) ||
        !WriteLines(dir.filePath(kPartRedoStackFile), PartRedoStackList, error) ||
        !WriteLines(dir.filePath(kUndoStackFile), UndoStackList, error)) {
        MsgBox(nullptr, kStackErrorCaption, MB_ICONERROR, error, IDYES);
        return;
    }
    // Parked records keep their snapshot files until they come back.
    parkedBases_.clear();
    for (const QStringList* stack : {&UndoStackList, &RedoStackList}) {
        for (const QString& r : *stack)
            parkedBases_.insert(Field(r, fBaseName));
    }
    UndoStateSaved = true;
}

void UndoEngine::LoadUndoState()
{
    if (!UndoStateSaved)
        return;
    UndoStateSaved = false;
    const QSet<QString> parked = parkedBases_;
    parkedBases_.clear();
    const QDir dir(TempDir);
    QStringList redo;
    QStringList partRedo;
    QStringList undo;
    QString error;
    if (!ReadLines(dir.filePath(kRedoStackFile), redo, error) ||
        !ReadLines(dir.filePath(kPartRedoStackFile), partRedo, error) ||
        !ReadLines(dir.filePath(kUndoStackFile), undo, error)) {
        MsgBox(nullptr, kStackErrorCaption, MB_ICONERROR, error, IDYES);
        return;
    }
    // Records made since parking are dropped, and so are their files.
    for (const QStringList* stack : {&UndoStackList, &RedoStackList}) {
        for (const QString& r : *stack) {
            if (!parked.contains(Field(r, fBaseName)))
                deleteSnapshotFiles(r);
        }
    }
    RedoStackList = redo;
    PartRedoStackList = partRedo;
    UndoStackList = undo;
}
