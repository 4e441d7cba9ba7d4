// Regular expressions (PCRE syntax over UTF-16 text) and literal replacement.
// A pattern that does not compile is reported once through MsgBox
// ("正则表达式错误") and then thrown to the caller as RegExError.
#pragma once

#include "platform/ProgramError.h"

#include <QFlags>
#include <QString>

enum class RegExOption {
    None = 0,
    IgnoreCase = 1,
    MultiLine = 2,
    ExplicitCapture = 4,
    Compiled = 8,
    SingleLine = 16,
    IgnorePatternSpace = 32,
    NotEmpty = 64,
};
Q_DECLARE_FLAGS(RegExOptions, RegExOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(RegExOptions)

class RegExError : public ProgramError {
public:
    using ProgramError::ProgramError;
};

// Every match replaced (group references $1, ${name}, $0/$&, $+ in Replacement);
// with MultiLine each line is replaced on its own and lines joined by CR LF.
// The result is trimmed of characters <= ' '.
QString RegExReplace(const QString& Input, const QString& Pattern, const QString& Replacement,
                     RegExOptions Options = RegExOption::None);
// Whether Pattern matches somewhere in Input (taken up to its first NUL).
bool RegExIsMatch(const QString& Input, const QString& Pattern,
                  RegExOptions Options = RegExOption::None);
// One line per match: matched text, TAB, 1-based position, CR LF. Unless
// KeepHardBreaks, every "\N" counts as the single character U+0001.
QString RegExMatchList(const QString& Input, const QString& Pattern, RegExOptions Options,
                       bool KeepHardBreaks = false);
// Expands the program's replacement syntax against one match: $1..$99, ${n},
// ${name}, $0 and $& (the whole match), $+ (the highest-numbered group that
// took part in the match, empty when none did; the whole match for a pattern
// without groups) and $$ (a dollar sign). Used by every regex replacement of
// the program.
class QRegularExpressionMatch;
QString ExpandReplacement(const QString& Replacement, const QRegularExpressionMatch& Match);

// Pattern compiled with Options, from the cache of compiled patterns: for
// callers that walk the matches themselves. A pattern that does not compile
// is reported and thrown as RegExError, as above.
class QRegularExpression;
QRegularExpression CompileRegEx(const QString& Pattern, RegExOptions Options = RegExOption::None);

enum class ReplaceFlag { ReplaceAll = 1, IgnoreCase = 2 };
Q_DECLARE_FLAGS(ReplaceFlags, ReplaceFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(ReplaceFlags)

// Literal replacement that counts the replacements made.
QString ReplaceTextCount(const QString& S, const QString& OldPattern, const QString& NewPattern,
                         ReplaceFlags Flags, int& Count);
// Literal replacement from character StartPos (1-based) on; ReplaceAll ignores StartPos.
QString ReplaceFromPos(const QString& S, const QString& OldPattern, const QString& NewPattern,
                       ReplaceFlags Flags, int StartPos);
