// The automatic bilingual merge: a subtitle file of the other language is
// read, its entries paired with the document's by start time, each pair
// written as one bilingual entry or two entries with one time line, and
// the entries without a partner appended, sorted by time and selected.
#pragma once

#include "editor/BilingualToolHost.h"

#include <QStringList>

class Editor;

// Three index-parallel lists of one file's entries.
struct SubtitleTrack {
    QStringList Times;
    QStringList Dialogs;
    QStringList Texts;

    int Count() const { return int(Times.size()); }
    void Append(const SubtitleTrack& From, int Index);
    void Append(const QString& Time, const QString& Dialog, const QString& Text);
};

struct TrackPairing {
    // Each pair as two entries with one time line: the driving track's entry first.
    SubtitleTrack Paired;
    // The driving track's leftovers, then the other track's, sorted by time.
    SubtitleTrack Unmatched;
};

// Pairs the entries of the document's track with those of the other file's
// (Options.Match picks the driving track; on equal counts the document
// drives). Each driving entry in turn takes the remaining entry whose start
// is nearest to its own and at most Options.DiffTime away (the first of
// equally near ones); the pair's time line follows Options.Rule. A pair
// never takes an empty time line: the earlier start and the later end stand
// for the union of two time lines that are apart.
TrackPairing PairTracks(const SubtitleTrack& Document, const SubtitleTrack& Other, const AutoBilingualOptions& Options);

// The command: asks for the other file and the options (the host's
// dialogs), then merges under one undo step. The document keeps its own
// attachments, fonts, pictures and LRC tags, whether the merge is made or
// cancelled.
void Action_AutoBilingualExecute(Editor& Ed);
