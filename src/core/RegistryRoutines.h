// Typed settings reads with defaults, the replay of recorded dialog
// parameters, and the small lookups in the classes root (file associations,
// write-access probe) that run on the settings store.
#pragma once

#include "platform/Registry.h"

#include <QList>
#include <QString>

class QObject;

// A missing key or value gives Default, and so does a value of another type
// (a number read as text or the reverse; logged): a damaged or foreign
// setting never stops the program.
QString RegReadStr(const QString& Key, const QString& Name, const QString& Default,
                   RegistryRoot Root = HKEY_CURRENT_USER);
int RegReadInt(const QString& Key, const QString& Name, int Default,
               RegistryRoot Root = HKEY_CURRENT_USER);
// Booleans are numbers in the store: any non-zero number reads as true.
bool RegReadBool(const QString& Key, const QString& Name, bool Default,
                 RegistryRoot Root = HKEY_CURRENT_USER);

// The only key tree that recorded parameter text may write into.
inline constexpr const char* DialogsParameterKey = "Software\\Lumetra\\DialogsParameter\\";

// The values recorded parameter text may write below one key: the key's
// last part (below DialogsParameterKey, "SearchTooLong") and each value's
// type letter ('i', 's' or 'b') and plain name (without its step suffix).
struct RecordedValue {
    QChar Type;
    QString Name;
};
struct RecordedKey {
    QString Tool;
    QList<RecordedValue> Values;
};

// The step suffix of a batch value name: empty for the first use of a
// command in a command list, "[1]", "[2]" ... for further uses.
bool IsStepSuffix(const QString& Suffix);
// Name less a trailing step suffix ("LineMax[1]" gives "LineMax").
QString PlainValueName(const QString& Name);

// Replays recorded dialog parameters (lines joined by "\N", matched exactly):
// line 0 names a key below HKEY_CURRENT_USER, every further line is type TAB
// name TAB value with type "i" (integer; decimals rounded half to even), "s"
// (text) or "b" (Boolean), any letter case; other lines are skipped. The text
// comes from command-list files, so only what Declared names is written: a
// key other than DialogsParameterKey + a declared tool is refused with all
// its lines; a line whose name (less a step suffix "[n]") or type the tool
// does not declare is skipped. Both are logged. True when the key was opened
// and the lines replayed.
bool ImportRegText(const QString& Text, const QList<RecordedKey>& Declared);

// True when the classes root cannot be written (file associations would need
// other rights). Leaves no probe key behind.
bool NeedElevation();

// The open command of a file extension (".srt") in the classes root, with the
// ProgID, its description and the content type it names. Out-arguments that
// the lookup does not reach keep their values; unknown gives an empty result.
QString GetFileAssociation(const QString& Ext, QString& ProgID, QString& Description,
                           QString& ContentType);

// True when a direct sub-key name of Root\Key contains Text (case ignored).
bool RegKeyHasSubKeyLike(RegistryRoot Root, const QString& Key, const QString& Text);

// Shows what the settings store has to tell the user (a damaged file set
// aside, a file it cannot read, a lock file it cannot use, changes it could
// not save: RegistryNotices.h), a box each over Owner. Only where a box may
// open: never inside a timer's, a socket's or a show event's handler.
void TellRegistryNotices(QObject* Owner);
