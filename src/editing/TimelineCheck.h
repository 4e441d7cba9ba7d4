// The list work of the timeline checks: which entries overlap another entry
// and which run against the order of the list. Both answer in n log n (sort
// once, compare neighbours) with the results of comparing every pair. Times
// are compared as text, as everywhere else.
#pragma once

#include <QList>
#include <QStringList>

// The entries that take part in at least one overlapping pair, ascending.
// A pair of entries j < k overlaps when entry j ends after it starts, the
// two time lines differ and start(j) < end(k) and start(k) < end(j): equal
// time lines (bilingual and 3D partners) and lines that only touch never
// overlap; a later entry k is tested even when its own line is null.
QList<int> OverlappingEntries(const QStringList& TimeList);

// The entries out of time order, ascending: entry i (from 1 on) ends no
// later than some entry j <= i starts. Only entries with InScope true
// (InScope empty: every entry) can be hits; the starts of every entry count.
QList<int> CrossedEntries(const QStringList& TimeList, const QList<bool>& InScope = {});
