// Reset tags of entry texts: "\r" alone (back to the entry's own style) or
// "\r" and a style name, up to the next backslash or "}". Reading, setting
// and clearing them, and the overrides in force at a point of a text. Plain
// functions over strings that never throw. Positions count from 1.
// A reset stands inside a block: a "\r" of the visible text is text, never
// read as a reset nor written into.
#pragma once

#include <QString>

// True when S holds a block with a "\r" in it ("{", then "\r", then "}").
bool HasResetBlock(const QString& S);
// The style name of the first "\r" of S, up to the next backslash or "}";
// '' when S has no tags, no "\r", or no "}" after it.
QString GetResetStyle(const QString& S);
// The N-th reset of S (N from 1; 0: the last) as "{\r...}"; with WithRest the
// content of the first whole block that begins after the reset is added.
// '' when S has no reset block or fewer than N resets.
QString GetResetTag(const QString& S, int N, bool WithRest);
// GetResetTag of the first Pos characters of S, the last reset.
QString GetLastResetTagBefore(const QString& S, int Pos, bool WithRest);
// GetResetTag of the first Pos characters of S, the first reset; '' when
// they hold no "\r".
QString GetFirstResetTagBefore(const QString& S, int Pos, bool WithRest);
// GetResetTag, but "{\r}" when S has no reset block.
QString GetResetTagDef(const QString& S, int N, bool WithRest);
// The overrides in force at position Pos of S as one block that starts with
// a reset: the tags from the last "\r" at or before Pos (or from the start)
// up to Pos, without \pos, \fad, \org and karaoke tags (\k, \kf, \ko, \kt).
// "{\r}" when S has no tags; '' when Enabled is false.
QString GetActiveTags(const QString& S, int Pos, bool Enabled);
// S whose every reset names Style, with such a reset at its front (resets
// get blocks of their own first). A reset that no "}" follows is left as it is.
QString SetResetStyle(const QString& S, const QString& Style);
// S whose resets name no style, its first reset removed, trimmed.
QString ClearResetStyles(const QString& S);
// ClearResetStyles of the first line of S (up to the first "\N") when it
// holds "\r"; the rest unchanged.
QString ClearFirstLineResetStyles(const QString& S);
// True when the first block of the first line of S holds "\r".
bool HasResetInFirstLine(const QString& S);

// The reset tags of S that name Name exactly (the name ends at a backslash
// or at its block's "}"): whether there is one, and S with each of them
// naming NewName instead. With IgnoreCase the reset and the name match
// without regard to case.
bool HasResetStyle(const QString& S, const QString& Name, bool IgnoreCase = false);
QString RenameResetStyle(const QString& S, const QString& Name, const QString& NewName,
                         bool IgnoreCase = true);

// Title with CmdCode (tags without braces) put back after every reset of its
// text, because a reset cancels the overrides before it: a reset that ends
// its block gets a block "{CmdCode}" right after that block; resets that
// share a block with further tags are first given a block of their own.
// Title unchanged when it holds no block with a reset.
QString RestoreCmd(const QString& Title, const QString& CmdCode);
