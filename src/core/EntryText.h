// Tidying of entry texts, and the tests that tell which document list a
// single stored line belongs to by its form.
#pragma once

#include <QString>

// The tidy form of an entry text: lines split at "\N" (a soft "\n" does not
// split), each trimmed of characters up to U+0020 and of U+3000, empty lines
// dropped when Enter, joined by "\N", with no "\N" or blanks at either end.
QString DeleteNullLine(const QString& SubText, bool Enter);

// First nine characters are "dialogue:" in any case and the line holds at
// least eight commas.
bool IsScriptDialogLine(const QString& S);
// " --> " first occurs at character position 13 (1-based).
bool IsSrtTimeLine(const QString& S);
// Begins with "[Script Info]" exactly.
bool IsScriptHeadText(const QString& S);
// A bracketed name-colon-value tag somewhere in the text.
bool IsLrcIDtagLine(const QString& S);

// True when S holds a "{" with a "}" after it, or a "<" with a ">" after it.
bool HasTags(const QString& S);
// S without blocks, angle tags (<...>) and drawings, trimmed; S unchanged when
// it holds no tags at all.
QString StripTags(const QString& S);
// S without its angle tags and drawings, its blocks kept where they stand:
// outside its blocks stand the characters of StripTags(S), in their order,
// with the blanks and controls StripTags trims at its ends. S unchanged when
// it holds no tags at all.
QString StripHiddenText(const QString& S);
