/*
 * Writes undo records and part-redo lines as single lines of text and reads them back. Fields are
 * joined by kSep, and EscapeUndoValue keeps a value from splitting its line, so UnescapeUndoValue
 * must mirror each mark it writes. SnapshotOf alone decides whether a payload is a snapshot
 * request; the kind functions map a value to the list it came from.
 */
#include "editing/UndoRecord.h"

#include "core/EntryText.h"
#include "core/TextItems.h"

namespace {

const QChar kSep(0x0001);
const QChar kSnapChar(0x0002);
const QChar kCrLfMark(0x0003);
const QChar kEscape(0x0004);
const QString kRecordCrLf = QStringLiteral("\r\n");

} // namespace

QString RecordField(const QString& Record, int Index)
{
    return GetStrItem(Record, QString(kSep), Index);
}

QString JoinRecordFields(const QStringList& Fields)
{
    return Fields.join(kSep);
}

SnapshotSet SnapshotOf(const QString& Payload)
{
    if (Payload == kUndoAnnex)
        return {false, true};
    if (Payload == kUndoKeepAll)
        return {true, true};
    if (Payload == QString(kSnapChar))
        return {true, false};
    // Any other payload, also an empty one or one that merely starts with U+0002, covers no list,
    // which makes IsSingleItem true.
    return {};
}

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
    case UndoItemKind::Guess:
    case UndoItemKind::Snapshot: break;
    }
    // Guess and Snapshot share the letter of EntryText, so KindOfLetter reads them back as
    // EntryText.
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

UndoItemKind KindOfShape(const QString& Value)
{
    if (IsScriptDialogLine(Value)) return UndoItemKind::ScriptDialog;
    if (IsSrtTimeLine(Value)) return UndoItemKind::TimeLine;
    if (IsScriptHeadText(Value)) return UndoItemKind::ScriptHead;
    if (IsLrcIDtagLine(Value)) return UndoItemKind::LrcIDtags;
    return UndoItemKind::EntryText;
}

QString EscapeUndoValue(const QString& S)
{
    QString r;
    r.reserve(S.size());
    for (qsizetype i = 0; i < S.size(); ++i) {
        const char16_t c = S[i].unicode();
        // The pair is tested before the lone characters, or it would come out as two escapes.
        // Example: "a", CR, LF, U+0001 becomes "a", U+0003, U+0004, "1".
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

QString UnescapeUndoValue(const QString& S)
{
    QString r;
    r.reserve(S.size());
    for (qsizetype i = 0; i < S.size(); ++i) {
        const QChar c = S[i];
        if (c == kCrLfMark) {
            r += kRecordCrLf;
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

QString EncodePart(const PartEntry& E)
{
    // Only the value is escaped, so index, kind and base must not hold kSep themselves.
    return E.index + kSep + EscapeUndoValue(E.value) + kSep + E.kind + kSep + E.base;
}

PartEntry DecodePart(const QString& Line)
{
    PartEntry e;
    const qsizetype first = Line.indexOf(kSep);
    if (first < 0) {
        e.value = UnescapeUndoValue(Line);
        return e;
    }
    e.index = Line.left(first);
    // Read from the end: the value itself may hold the separator.
    QString rest = Line.mid(first + 1);
    const qsizetype baseSep = rest.lastIndexOf(kSep);
    // For value "v", kind "T" and base "b", baseSep is 3 and kindSep 1. The guard matters when
    // baseSep is 0: a start of -1 means the last character to lastIndexOf, which would find the
    // same separator again.
    const qsizetype kindSep = baseSep > 0 ? rest.lastIndexOf(kSep, baseSep - 1) : -1;
    if (kindSep >= 0) {
        e.base = rest.mid(baseSep + 1);
        e.kind = rest.mid(kindSep + 1, baseSep - kindSep - 1);
        rest.truncate(kindSep);
    }
    e.value = UnescapeUndoValue(rest);
    return e;
}
