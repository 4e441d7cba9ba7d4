// The ANSI code page an 8-bit file is read in, chosen among candidate pages
// (the detectors' guesses, the ANSI page, the CJK pages): one its bytes
// decode cleanly in, and among the CJK pages the one its text reads as
// common characters in.
#pragma once

#include "formats/FileDetect.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

class CodePageChoice {
public:
    // Text: the file's text as detection decoded it (in Text.CodePage); it
    // receives the decoding of the page chosen when the choice made one.
    CodePageChoice(const QByteArray& Bytes, FileText& Text);

    // A candidate, after those added before it; pages without a converter,
    // the Unicode ones and repeats are passed over.
    void Add(int CodePage);
    // 936, 950, 932 and 949, in that order.
    void AddCjkPages();

    // The first candidate in which the bytes decode cleanly; but a CJK page
    // in which the text reads as common characters wins over a one-byte
    // page when most of its characters are frequent ones, and among such
    // CJK pages the one with the most frequent characters wins (the earlier
    // on a tie). The first candidate when the bytes decode cleanly in none.
    int Choose();

private:
    bool decodesCleanly(int CodePage);

    const QByteArray& bytes_;
    FileText& text_;
    QList<int> pages_;
    QHash<int, bool> clean_;
    QString decoded_;
    int decodedPage_ = 0;
};
