// The choices a file is written under besides the document's lists and file
// properties, and which of them would change a byte of a document's file.
#pragma once

class Document;

struct WriterChoices {
    // A choice none of whose values changes the file at hand.
    static constexpr int kAny = -1;

    int CRType = 0;      // the line-break output mode
    int FontLcid = 0;    // the language of a script's style-line font names
    int MergeDialog = 0; // 1: dash lines joined by a soft break
    int LeftAlign = 0;   // 1: dash lines laid out left-aligned

    bool operator==(const WriterChoices&) const = default;
};

// Choices with kAny for each one whose every value writes Doc's file alike:
// the line-break mode without an entry whose breaks it rewrites, the dash
// options outside a script or without a dash line, the font names'
// language outside a script or without a style font named otherwise in
// English.
WriterChoices ChoicesThatCount(const Document& Doc, WriterChoices Choices);

// A file written under Now holds what one written under Held holds.
bool SameWrittenForm(const WriterChoices& Held, const WriterChoices& Now);
