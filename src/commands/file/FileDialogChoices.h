// The choices of the open and save dialogs, without the dialogs: their
// filters, the save dialog's kinds and encodings and what a choice makes of
// the file's properties, and the open dialog's encoding row for a selected
// file (the detected encoding, or the ANSI code page to read it in) with
// the decoded preview of its beginning.
#pragma once

#include "core/FileProperties.h"

#include <QList>
#include <QString>
#include <QStringList>

// One entry of a dialog filter: a description and its masks ("*.srt;*.ass").
struct FilterEntry {
    QString Description;
    QString Masks;

    bool operator==(const FilterEntry&) const = default;
};

// The entries of a filter text of descriptions and masks all joined by "|";
// a description without its masks is dropped.
QList<FilterEntry> FilterEntries(const QString& Filter);
// The entry as a name filter of the dialog: "SRT 字幕文件 (*.srt)".
QString NameFilterText(const FilterEntry& Entry);
// The extension of the entry's first mask without "*." ("srt"), '' for "*.*".
QString FilterExtension(const FilterEntry& Entry);

// The save dialog.

// The five encodings offered, in order: "ANSI - " and the name of CodePage
// (0: the ANSI code page) in the interface language, "UTF-16 LE",
// "UTF-16 BE", "UTF-8 BOM", "UTF-8".
QStringList SaveEncodingItems(int CodePage);

struct SaveDialogSetup {
    QString Title;
    QString FileName;   // the name shown first
    QString DefaultExt; // the kind's extension as the record holds it ("*.srt")
    QList<FilterEntry> Filters;
    int FilterIndex = 0; // 0-based
    QStringList EncodingItems;
    int EncodingIndex = 0;
};

// What the save dialog shows for a file of Props (completed from its kind,
// and with the default encoding taken at once when EnableDefaultEncode).
// The text kind (SubtitleName "Text") offers only "Text|*.txt", every other
// kind the four subtitle kinds, the one of Props chosen. FileName is
// DefaultSaveFileName or SourceFileName without its extension.
SaveDialogSetup MakeSaveDialogSetup(const QString& Title, TFileProperties& Props,
                                     const QString& DefaultSaveFileName, const QString& SourceFileName,
                                     bool EnableDefaultEncode, int DefaultEncodeIndex);
// An encoding item chosen: Props takes the encoding named before " - ".
void SaveEncodingSelect(TFileProperties& Props, const QString& Item);
// The dialog closed: Props completed from its encoding and then from the
// kind named by the chosen filter entry's description.
TFileProperties SaveDialogResult(TFileProperties Props, const QString& FilterDescription);
// The chosen name with the extension of the chosen entry when it has none.
QString SaveFileNameWithExt(const QString& FileName, const FilterEntry& Entry);

// The open dialog.

// The row's caption before a code page: "编码: ANSI-" (in the interface
// language) on a Chinese system, "Encoding: ANSI-" elsewhere; before the
// name of a Unicode encoding "编码: " or "Encoding: ".
QString OpenRowAnsiLabel();
QString OpenRowEncodingLabel(const QString& EncodingName);

// What the encoding row shows for the file selected in the open dialog.
struct OpenRowState {
    bool RowVisible = false;   // hidden for media, missing and unreadable files
    bool ComboVisible = false; // only for an ANSI file
    QString Label;
    TextEncoding Encoding = TextEncoding::Ansi;
    int CodePage = 0;          // detected (or remembered in the recent list)
};
// Detects FileName (entries sampled per kind: CheckCount; the recent-file
// list's code page wins for an ANSI file in it). A failure of detection
// counts as unreadable.
OpenRowState OpenRowForFile(const QString& FileName, int CheckCount, const QStringList& OpenFileList);
// The code page of a line of the code-page list; the ANSI code page for a
// line without one.
int OpenRowCodePage(const QString& CodePageListLine);

// The beginning of FileName (at most MaxBytes) decoded in Encoding, an ANSI
// file in CodePage: the text of the preview. '' when it cannot be read.
QString PreviewText(const QString& FileName, TextEncoding Encoding, int CodePage, int MaxBytes = 64 * 1024);
