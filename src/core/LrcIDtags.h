// The identification tags of an LRC document (artist, title, album ...):
// one tag a line, "[" + name + ":" + value + "]", kept in the document's
// LrcIDtagsList; and the tag dialog's view of such a list.
#pragma once

#include <QString>
#include <QStringList>

#include <array>

// Sets one tag in List: IDtags, trimmed, must begin with "[", end with "]"
// and hold a ":", else nothing happens. The text inside the brackets is
// trimmed; the first line whose trimmed inner text begins with the same
// name and ":" (letter case counts) is replaced, otherwise the tag is
// appended.
void SetLrcIDtags(QStringList& List, const QString& IDtags);

// The standard tags the dialog has a field for, in the order they are
// written back: ar, ti, al, by, offset, length, genre, date.
inline constexpr int kLrcStandardTagCount = 8;
const std::array<QString, kLrcStandardTagCount>& LrcStandardTagNames();

// What the tag dialog shows: the value of each standard tag (by the index of
// LrcStandardTagNames) and every other tag line as it stands. The program's
// own "re" tag is neither shown nor kept.
struct LrcIDtagsFields {
    std::array<QString, kLrcStandardTagCount> Values;
    QStringList SelfIDtags;

    bool operator==(const LrcIDtagsFields&) const = default;
};

// Sorts the lines of a tag list out: a line whose name (before its first
// ":", any letter case) is a standard tag gives that field the text after
// the ":" without the line's last character, trimmed (a later line of the
// same name wins); "re" lines are skipped; every other line goes to
// SelfIDtags unchanged.
LrcIDtagsFields SplitLrcIDtags(const QStringList& List);
// The tag list the dialog's OK makes: the non-empty standard fields, trimmed,
// as "[name: value]" in the standard order, then the user's lines through
// SetLrcIDtags (lines that are no tags are dropped, a later tag replaces an
// earlier one of the same name).
QStringList JoinLrcIDtags(const LrcIDtagsFields& Fields);
