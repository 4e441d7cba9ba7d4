#include "formats/ClipboardFormat.h"

#include "core/Document.h"
#include "core/TextFile.h"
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
    QStringList list;
    QString prefixes;
    QString texts;
    for (int i : Doc.Selection.SelectedIndexes()) {
        if (i >= Doc.Count())
            continue;
        list << Doc.TimeList().at(i) << Doc.ScriptDialogList().at(i) << Doc.Items().value(i);
        prefixes += Doc.ScriptDialogList().at(i);
        texts += Doc.Items().value(i);
    }
    const QStringList& head = Doc.ScriptHeadList();
    const SubtitleKind kind = Doc.SubTitleFileProperties.Subtitles;
    const int styleCount = GetScriptStyleRecord(head, 0, kind, Batch).Style.StyleCount;
    int used = 0;
    for (int k = 0; k < styleCount; ++k) {
        const TStyle style = GetScriptStyleRecord(head, k, kind, Batch).Style;
        if (prefixes.contains(style.Name + u',') || texts.contains(QStringLiteral("\\r") + style.Name)) {
            list.prepend(StyleToStr(style, FontLcid));
            ++used;
        }
    }
    list.prepend(QString::number(used));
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
