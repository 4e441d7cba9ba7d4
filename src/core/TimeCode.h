// Time strings ("hh:mm:ss,zzz", 12 characters) and time lines
// ("start --> end", 29 characters). Times are text and are compared as text
// (ordinal, code unit by code unit); milliseconds are whole 32-bit values.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

class UndoRecorder;

inline const QString kBlankTime = QStringLiteral("00:00:00,000");
inline const QString kTimeLineArrow = QStringLiteral(" --> ");
inline const QString kBlankTimeLine = QStringLiteral("00:00:00,000 --> 00:00:00,000");
// Milliseconds of one day: a time of day is below it.
inline constexpr qint64 kDayMs = 86'400'000;

// A date-time whose time of day is Ms wrapped into one day; only the time of day means anything.
QDateTime MsToDateTime(int Ms);
// The time string of Ms (wrapped into one day), or "hh:mm:ss" when ShortForm.
QString MsToTimeStr(int Ms, bool ShortForm = false);
// S normalised and read as a time of day; midnight when it does not read.
QDateTime TimeStrToDateTime(const QString& S);
// Milliseconds of S; 0 on any failure.
int TimeStrToMs(const QString& S);
// S moved by DeltaMs, never below "00:00:00,000"; past the end of the day
// it wraps to the day's start.
QString IncTimeStr(const QString& S, int DeltaMs);
// True when S moved by DeltaMs would pass "23:59:59,999", where IncTimeStr
// wraps: a command moving times refuses such a move.
bool PassesDayEnd(const QString& S, qint64 DeltaMs);
// The same for either time of a time line.
bool TimeLinePassesDayEnd(const QString& TimeLine, qint64 DeltaMs);
// S moved by DeltaMs within the day: never below "00:00:00,000" nor past
// "23:59:59,999" (the moves of the time fields, and times a routine adds of
// its own: a default end, a closing line, a margin).
QString IncTimeStrInDay(const QString& S, qint64 DeltaMs);
// Both times of a time line moved by DeltaMs, each never below "00:00:00,000".
QString IncTimeLine(const QString& TimeLine, int DeltaMs);
// A minus B in milliseconds (0 for equal texts without reading them).
int TimeStrDiff(const QString& A, const QString& B);
// Tolerant reading of typed time text.
QString NormalizeTimeStr(const QString& S, bool WithMs = true);
// "hh:mm:ss,zzz" with hours up to 23, minutes and seconds up to 59: what
// NormalizeTimeStr gives back unchanged.
bool IsNormalTimeStr(QStringView S);
// Both halves of a typed time line normalised; text without "-->" unchanged.
QString NormalizeTimeLine(const QString& S);
QString GetStartTime(const QString& TimeLine);
QString GetEndTime(const QString& TimeLine);
bool IsNullTimeLine(const QString& TimeLine);
// The time line covering both, or empty text when they are apart.
QString UnionTimeLine(const QString& A, const QString& B);
// The common part, or the blank time line.
QString IntersectTimeLine(const QString& A, const QString& B);
// Length of the common part in ms, -1 when there is none.
int TimeLineOverlapMs(const QString& A, const QString& B);
// Sorts three index-parallel lists by time line, stably; records one
// whole-document undo step through Recorder when UndoName is not blank.
// False (and nothing changed) for fewer than two lines or lists of unequal
// length. A caller with a window shows the busy cursor around the call.
bool SortTimeList(QStringList& TimeList, QStringList& DialogList, QStringList& TextList,
                  const QString& UndoName, UndoRecorder* Recorder = nullptr);
// True when every line is >= the line before it (ordinal).
bool IsListSorted(const QStringList& List);
