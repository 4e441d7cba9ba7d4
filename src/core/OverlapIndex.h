// Finds, among time lines kept in list order, the next one after a position
// whose span may meet a given span, without walking every line in between.
// The overlap commands compare each entry with all later ones; on a long
// document that walk is quadratic, while only the few lines near the entry
// in time can meet it. The answer is a candidate: callers still apply their
// own exact test, so what they do is the same as a full walk.
#pragma once

#include <QString>
#include <QVector>

class OverlapIndex {
public:
    // Keys for Count positions, every one a candidate until Set.
    explicit OverlapIndex(int Count);

    // Position Pos now holds TimeLine ("hh:mm:ss,zzz --> hh:mm:ss,zzz").
    void Set(int Pos, const QString& TimeLine);
    // Position Pos takes part in no more searches.
    void Remove(int Pos);
    // The first position after Pos whose span may meet TimeLine's (shares
    // a point with it, ends included), or -1.
    int NextCandidate(int Pos, const QString& TimeLine) const;

private:
    struct Span {
        int Start;
        int End;
    };
    // A line's span in ms; a malformed or reversed line spans everything,
    // so it is never skipped.
    static Span SpanOf(const QString& TimeLine);
    void store(int Pos, Span S);
    int next(int Node, int Lo, int Hi, int After, Span S) const;

    int count_;
    int leaves_;
    QVector<int> minStart_;
    QVector<int> maxEnd_;
};
