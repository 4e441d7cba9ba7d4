#include "formats/ClipboardFormat.h"

#include "core/Document.h"
#include "core/TextFile.h"
#include "script/OverrideTags.h"
#include "script/ScriptHead.h"
#include "script/Style.h"

QByteArray EncodeClipboardData(const QStringList& DataList)
{
    QByteArray bytes;
    if (!EncodeSubtitleLines(DataList, TextEncoding::Utf16Le, 0, bytes))
        return {};
    return bytes;
}

QStringList DecodeClipboardData(const QByteArray& Bytes)
{
    return LoadTextLines(Bytes, TextEncoding::Utf16Le);
}

QStringList MakeClipboardData(const Document& Doc, int FontLcid, bool Batch)
{
    QList<int> selected = Doc.Selection.SelectedIndexes();
    selected.removeIf([n = Doc.Count()](int i) { return i >= n; });
    // A style goes along when a selected entry's prefix names it or a text
    // resets to it; the entries are looked at one by one, each search ending
    // at the first that does (no copy of all their texts).
    const auto used = [&](const QString& Name) {
        const QString inPrefix = Name + u',';
        const QString inText = QStringLiteral("\\r") + Name;
        for (int i : std::as_const(selected)) {
            if (Doc.ScriptDialogList().at(i).contains(inPrefix) || IndexOfInBlocks(Doc.Items().value(i), inText) >= 0)
                return true;
        }
        return false;
    };
    const QStringList& head = Doc.ScriptHeadList();
    const SubtitleKind kind = Doc.SubTitleFileProperties.Subtitles;
    const int styleCount = GetScriptStyleRecord(head, 0, kind, Batch).Style.StyleCount;
    // The styles in reverse order of the head, after their count.
    QStringList styles;
    for (int k = 0; k < styleCount; ++k) {
        const TStyle style = GetScriptStyleRecord(head, k, kind, Batch).Style;
        if (used(style.Name))
            styles.prepend(StyleToStr(style, FontLcid));
    }
    QStringList list;
    list.reserve(1 + styles.size() + 3 * selected.size());
    list << QString::number(styles.size()) << styles;
    for (int i : std::as_const(selected))
        list << Doc.TimeList().at(i) << Doc.ScriptDialogList().at(i) << Doc.Items().value(i);
    return list;
}

bool ParseClipboardData(const QStringList& Lines, ClipboardContent& Payload)
{
    if (Lines.isEmpty())
        return false;
    bool ok = false;
    const int count = Lines.first().trimmed().toInt(&ok);
    if (!ok || count < 0 || count > Lines.size() - 1)
        return false;
    ClipboardContent p;
    p.Styles = Lines.mid(1, count);
    const int first = 1 + count;
    const int entries = (int(Lines.size()) - first) / 3;
    p.Entries.reserve(entries);
    for (int j = 0; j < entries; ++j) {
        const int at = first + 3 * j;
        p.Entries.append({Lines.at(at), Lines.at(at + 1), Lines.at(at + 2)});
    }
    Payload = std::move(p);
    return true;
}
