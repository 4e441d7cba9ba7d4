// The lines of SSA and ASS files as they are written: the
// document's head, the attachment sections, the events header, the other
// events and one "Dialogue:" line per entry.
#pragma once

#include "core/FileProperties.h"
#include "formats/ScriptServices.h"
#include "script/ScriptHead.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class Document;

struct ScriptWriterOptions {
    // The kind of the file: SSA or ASS.
    SubtitleKind Subtitles = SubtitleKind::Ass;
    // Only the selected entries are written.
    bool SelectOnly = false;
    // The head lines of the file, in its kind, the last two the events
    // header and format (see PrepareScriptHead), and their record, which the
    // entries are laid out against (the left-aligned layout).
    QStringList HeadLines;
    TScriptHead Head;
    // Style lines no entry uses are left out.
    bool SaveCheckStyle = false;
    // The attachment sections after the styles: the document's [Fonts] and
    // [Graphics], or, when Attachments is set, its lines in their place.
    bool Fonts = true;
    bool Graphics = true;
    std::optional<QStringList> Attachments;
    // A two-speaker text is joined by a soft break (see SetSoftCr).
    bool MergeDialog = false;
    // Bilingual pairs laid out left-aligned share the smaller left margin.
    bool LeftAlign = false;
    // Override codes put in front of every text that does not contain
    // LeadingCodesExempt (an LRC document's styling on the player's copy).
    QString LeadingCodes;
    QString LeadingCodesExempt;
    // CheckDialog and IsDoubleLanguageLineD are called; the rest is unused.
    DocumentServices Services;
};

// The lines of the file of Doc: Options.HeadLines, then Doc's sections and
// entries; the entries' times are Doc.WrittenTimeLine, their texts in Doc's
// line-break output mode.
QStringList BuildScriptLines(const Document& Doc, const ScriptWriterOptions& Options);
// The same lines handed to Put one at a time as they are built, so that a
// file's worth of them is never held at once. A view lasts only for its call.
void ForEachScriptLine(const Document& Doc, const ScriptWriterOptions& Options,
                       const std::function<void(QStringView)>& Put);

// The "Dialogue:" prefix of entry Index for Subtitles (SSA: the first field
// "Marked=" and its digits; ASS: no "Marked="), its times taken from
// Doc.SecTimeList as "h:mm:ss.cc" (hours of two digits from 10 hours on).
QString RestoreDialog(const Document& Doc, int Index, SubtitleKind Subtitles);

// A time string "hh:mm:ss,zzz" in the form of a "Dialogue:" line, cut (not
// rounded) to hundredths.
QString DialogTimeStr(const QString& TimeStr);

// Deletes from List every "Style:" line whose style no entry of Doc uses,
// by its Style field or by a reset tag ("\r" + name + "}" or "\").
void CheckScriptHead(const Document& Doc, QStringList& List);
