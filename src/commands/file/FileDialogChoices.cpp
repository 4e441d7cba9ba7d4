/*
 * Works out as plain values what the file dialogs show and what their answers mean, and leaves the
 * windows to the caller. For a save, MakeSaveDialogSetup first completes the caller's
 * TFileProperties in place, SaveEncodingSelect updates such a record when an encoding is picked,
 * and SaveDialogResult derives the final record from it and the chosen filter. For an open,
 * OpenRowForFile turns the detection result into the row's state, and PreviewText decodes the
 * file's start with an encoding and code page. No state is kept here between calls, so the caller
 * carries the record from step to step.
 */
#include "commands/file/FileDialogChoices.h"

#include "core/CodePages.h"
#include "core/MsgBox.h"
#include "core/TextFile.h"
#include "formats/FileDetect.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString kTextKind = QStringLiteral("Text");

// The mask drops the region from a Windows language ID: 0x0804 and 0x0404 both give 4, Chinese.
bool ChineseSystem()
{
    return (GetUILangID() & 0xFF) == 4;
}

} // namespace

QList<FilterEntry> FilterEntries(const QString& Filter)
{
    const QStringList items = Filter.split(u'|');
    QList<FilterEntry> r;
    // An unpaired last item ends the loop: "A|*.a|B" has three items and gives one entry.
    for (qsizetype i = 0; i + 1 < items.size(); i += 2) {
        if (items.at(i).isEmpty() && items.at(i + 1).isEmpty())
            continue;
        r.append({items.at(i), items.at(i + 1)});
    }
    return r;
}

QString NameFilterText(const FilterEntry& Entry)
{
    QStringList masks = Entry.Masks.split(u';', Qt::SkipEmptyParts);
    for (QString& m : masks)
        m = m.trimmed();
    const QString shown = masks.join(u' ');
    // A description that already ends with its masks keeps them once.
    QString description = Entry.Description.trimmed();
    if (description.endsWith(u')')) {
        const qsizetype open = description.lastIndexOf(u'(');
        // The length leaves out both brackets: in "SRT (*.srt;*.ass)" open is 4 and the size 17,
        // so 11 characters are compared. Brackets with other content stay, as in "SubRip(SRT)
        // (*.srt)".
        if (open >= 0 &&
            description.mid(open + 1, description.size() - open - 2).split(u';', Qt::SkipEmptyParts).join(u' ').simplified() ==
                shown)
            description = description.left(open).trimmed();
    }
    return description + QStringLiteral(" (") + shown + u')';
}

QString FilterExtension(const FilterEntry& Entry)
{
    const QString first = Entry.Masks.section(u';', 0, 0).trimmed();
    if (!first.startsWith(QLatin1String("*.")))
        return QString();
    const QString ext = first.mid(2);
    return ext.contains(u'*') || ext.contains(u'?') ? QString() : ext;
}

QStringList SaveEncodingItems(int CodePage)
{
    return {QStringLiteral("ANSI - ") + InterfaceText(GetCodePageName(CodePage == 0 ? GetAnsiCodePage() : CodePage)),
            QStringLiteral("UTF-16 LE"), QStringLiteral("UTF-16 BE"), QStringLiteral("UTF-8 BOM"),
            QStringLiteral("UTF-8")};
}

void SaveEncodingSelect(TFileProperties& Props, const QString& Item)
{
    // Only the ANSI item holds a spaced dash; the plain hyphen of "UTF-16 LE" does not match, so
    // that item is taken whole.
    const qsizetype dash = Item.indexOf(QLatin1String(" - "));
    Props.EncodingName = dash < 0 ? Item : Item.left(dash);
    Props = GetFileProperties(TFilePropertieName::EncodingName, Props);
}

SaveDialogSetup MakeSaveDialogSetup(const QString& Title, TFileProperties& Props,
                                     const QString& DefaultSaveFileName, const QString& SourceFileName,
                                     bool EnableDefaultEncode, int DefaultEncodeIndex)
{
    // Must come first: the extension, kind name, code page and encoding name used below are read
    // from the completed record.
    Props = GetFileProperties(TFilePropertieName::Subtitles, Props);
    SaveDialogSetup s;
    s.Title = Title;
    s.DefaultExt = Props.ExtName;
    if (!DefaultSaveFileName.isEmpty()) {
        s.FileName = DefaultSaveFileName;
    } else {
        const QFileInfo source(SourceFileName);
        const QString dir = source.path();
        const QString base = source.completeBaseName();
        s.FileName = source.isAbsolute() ? dir + u'/' + base : base;
    }
    if (Props.SubtitleName == kTextKind) {
        s.Filters = {{kTextKind, QStringLiteral("*.txt")}};
    } else {
        s.Filters = {{QStringLiteral("SubRip(SRT)"), QStringLiteral("*.srt")},
                     {QStringLiteral("SubStation Alpha(SSA)"), QStringLiteral("*.ssa")},
                     {QStringLiteral("Advanced SubStation Alpha(ASS)"), QStringLiteral("*.ass")},
                     {QStringLiteral("Lyric SubTitle(LRC)"), QStringLiteral("*.lrc")}};
    }
    // Stays 0 when no description equals the kind name. SaveDialogResult writes a description back
    // as SubtitleName, so these texts are keys as well as captions.
    s.FilterIndex = 0;
    for (int i = 0; i < s.Filters.size(); ++i) {
        if (s.Filters.at(i).Description == Props.SubtitleName) {
            s.FilterIndex = i;
            break;
        }
    }
    s.EncodingItems = SaveEncodingItems(Props.CodePage);
    if (EnableDefaultEncode) {
        // Clamped to the five items: -1 becomes 0 and 9 becomes 4. Selecting the item at once
        // keeps Props in step with what the dialog shows.
        s.EncodingIndex = qBound(0, DefaultEncodeIndex, int(s.EncodingItems.size()) - 1);
        SaveEncodingSelect(Props, s.EncodingItems.at(s.EncodingIndex));
    } else {
        s.EncodingIndex = 0;
        for (int i = 0; i < s.EncodingItems.size(); ++i) {
            if (s.EncodingItems.at(i).section(QLatin1String(" - "), 0, 0) == Props.EncodingName) {
                s.EncodingIndex = i;
                break;
            }
        }
    }
    return s;
}

TFileProperties SaveDialogResult(TFileProperties Props, const QString& FilterDescription)
{
    // The encoding is completed before the kind name is replaced, since the second call works from
    // the new SubtitleName.
    Props = GetFileProperties(TFilePropertieName::Encoding, Props);
    Props.SubtitleName = FilterDescription;
    return GetFileProperties(TFilePropertieName::SubtitleName, Props);
}

QString SaveFileNameWithExt(const QString& FileName, const FilterEntry& Entry)
{
    const QString ext = FilterExtension(Entry);
    if (FileName.isEmpty() || ext.isEmpty() || !QFileInfo(FileName).suffix().isEmpty())
        return FileName;
    return FileName + u'.' + ext;
}

QString OpenRowAnsiLabel()
{
    return ChineseSystem() ? InterfaceText(QStringLiteral("编码: ANSI-")) : QStringLiteral("Encoding: ANSI-");
}

QString OpenRowEncodingLabel(const QString& EncodingName)
{
    return (ChineseSystem() ? InterfaceText(QStringLiteral("编码: ")) : QStringLiteral("Encoding: ")) + EncodingName;
}

OpenRowState OpenRowForFile(const QString& FileName, int CheckCount, const QStringList& OpenFileList)
{
    OpenRowState r;
    TFileProperties fp;
    try {
        fp = CheckOpenFile(FileName, CheckCount, OpenFileList);
    } catch (const std::exception&) {
        fp.Subtitles = SubtitleKind::Unreadable;
    }
    // Copied before the early return, so a hidden row still reports its encoding and code page.
    r.Encoding = fp.Encoding;
    r.CodePage = fp.CodePage;
    if (fp.Subtitles == SubtitleKind::MediaFile || fp.Subtitles == SubtitleKind::MissingFile
        || fp.Subtitles == SubtitleKind::Unreadable)
        return r;
    r.RowVisible = true;
    if (fp.Encoding != TextEncoding::Ansi) {
        r.Label = OpenRowEncodingLabel(GetFileProperties(TFilePropertieName::Encoding, fp).EncodingName);
    } else {
        r.Label = OpenRowAnsiLabel();
        r.ComboVisible = true;
    }
    return r;
}

int OpenRowCodePage(const QString& CodePageListLine)
{
    const int cp = CodePageOfListLine(CodePageListLine);
    return cp != 0 ? cp : GetAnsiCodePage();
}

QString PreviewText(const QString& FileName, TextEncoding Encoding, int CodePage, int MaxBytes)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QByteArray bytes = file.read(qMax(0, MaxBytes));
    // The byte limit may cut a UTF-16 unit in half; an odd last byte is dropped.
    if (Encoding == TextEncoding::Utf16Le || Encoding == TextEncoding::Utf16Be)
        bytes.chop(bytes.size() % 2);
    QString text;
    if (Encoding == TextEncoding::Ansi) {
        text = AnsiToUnicodeCP(bytes, CodePage);
    } else {
        bool ok = false;
        text = LoadText(bytes, Encoding, &ok);
    }
    // Removes the byte order mark, which would otherwise stay in the preview as a character.
    text.remove(QChar(0xFEFF));
    return text;
}
