#include "core/RegistryRoutines.h"

#include "core/MsgBox.h"
#include "core/TextFile.h"
#include "core/TextItems.h"
#include "platform/RegistryNotices.h"

#include <QDebug>

namespace {

// Opens Root\Key read-only; true when Name is there as a value of a type
// that reads as text (WantText) or as a number. A value of the other kind is
// logged and read as absent.
bool OpenSetting(Registry& Reg, const QString& Key, const QString& Name, bool WantText)
{
    if (!Reg.OpenKeyReadOnly(Key))
        return false;
    const RegDataType type = Reg.GetDataType(Name);
    // A missing value is an ordinary case and gives the default without a log entry.
    if (type == RegDataType::Unknown)
        return false;
    // Any known type other than String passes when a number is wanted.
    if ((type == RegDataType::String) != WantText) {
        WarnSettingType(Key, Name, WantText ? "text" : "a number");
        return false;
    }
    return true;
}

} // namespace

QString RegReadStr(const QString& Key, const QString& Name, const QString& Default,
                   RegistryRoot Root)
{
    Registry reg(Root);
    return OpenSetting(reg, Key, Name, true) ? reg.ReadString(Name) : Default;
}

int RegReadInt(const QString& Key, const QString& Name, int Default, RegistryRoot Root)
{
    Registry reg(Root);
    return OpenSetting(reg, Key, Name, false) ? reg.ReadInteger(Name) : Default;
}

bool RegReadBool(const QString& Key, const QString& Name, bool Default, RegistryRoot Root)
{
    Registry reg(Root);
    return OpenSetting(reg, Key, Name, false) ? reg.ReadBool(Name) : Default;
}

namespace {

// "0" is false, any other number true, the words true/false in any case;
// anything else false.
bool recordedBool(const QString& value)
{
    const QString v = value.trimmed();
    if (v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (v.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    if (ok)
        return n != 0;
    // Reached when the text is no integer: "0.5" is true, "0.0" is false, and "abc" fails both
    // conversions and is false.
    const double d = v.toDouble(&ok);
    return ok && d != 0;
}

// The tool a key names: its part right below DialogsParameterKey; empty for
// any other key (outside the tree, the tree itself, or deeper).
QString dialogsParameterTool(const QString& key)
{
    // Empty parts are dropped on both sides, so the trailing backslash of DialogsParameterKey does
    // not count: it has three parts, and "Software\Lumetra\DialogsParameter\SearchTooLong" has the
    // four needed.
    const QStringList parts = key.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    const QStringList base =
        QString::fromLatin1(DialogsParameterKey).split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    if (parts.size() != base.size() + 1)
        return QString();
    for (int i = 0; i < base.size(); ++i)
        if (parts[i].compare(base[i], Qt::CaseInsensitive) != 0)
            return QString();
    return parts.last();
}

// The result points into declared, so it is valid only while that list lives unchanged.
const RecordedKey* findTool(const QList<RecordedKey>& declared, const QString& tool)
{
    if (tool.isEmpty())
        return nullptr;
    for (const RecordedKey& k : declared)
        if (k.Tool.compare(tool, Qt::CaseInsensitive) == 0)
            return &k;
    return nullptr;
}

// The declared type letter of a value name (a step suffix allowed); null
// when the tool keeps no such value.
QChar declaredType(const RecordedKey& key, const QString& name)
{
    // A name that is nothing but a suffix, such as "[1]", becomes empty here and matches no
    // declared value.
    const QString plain = PlainValueName(name);
    for (const RecordedValue& v : key.Values)
        if (!plain.isEmpty() && v.Name.compare(plain, Qt::CaseInsensitive) == 0)
            return v.Type;
    return QChar();
}

} // namespace

bool IsStepSuffix(const QString& Suffix)
{
    if (Suffix.isEmpty())
        return true;
    // A suffix needs at least one digit between its brackets, so "[]" is refused.
    if (Suffix.size() < 3 || !Suffix.startsWith(QLatin1Char('[')) || !Suffix.endsWith(QLatin1Char(']')))
        return false;
    for (qsizetype i = 1; i < Suffix.size() - 1; ++i)
        if (Suffix[i] < QLatin1Char('0') || Suffix[i] > QLatin1Char('9'))
            return false;
    return true;
}

QString PlainValueName(const QString& Name)
{
    // Only the last bracket is looked at: "A[1][2]" gives "A[1]", and "LineMax[x]" comes back
    // whole.
    const qsizetype open = Name.lastIndexOf(QLatin1Char('['));
    if (open < 0 || !IsStepSuffix(Name.mid(open)))
        return Name;
    return Name.left(open);
}

bool ImportRegText(const QString& Text, const QList<RecordedKey>& Declared)
{
    if (Text.trimmed().isEmpty())
        return false;
    QString text = Text;
    text.replace(QLatin1String("\\N"), QLatin1String("\n"), Qt::CaseInsensitive);
    const QStringList lines = SplitTextLines(text);
    const QString key = lines.value(0);
    // The check comes before OpenKey, so refused text opens no key for writing.
    const RecordedKey* tool = findTool(Declared, dialogsParameterTool(key));
    if (!tool) {
        qWarning("Recorded parameters for key \"%s\" refused: no batch command keeps its "
                 "parameters there",
                 qPrintable(key));
        return false;
    }
    Registry reg(HKEY_CURRENT_USER);
    if (!reg.OpenKey(key, true))
        return false;
    const QString tab = QStringLiteral("\t");
    for (int i = 1; i < lines.size(); ++i) {
        const QString type = GetStrItem(lines[i], tab, 0).toLower();
        const QString name = GetStrItem(lines[i], tab, 1);
        const QString value = GetStrItem(lines[i], tab, 2);
        if (type != QLatin1String("i") && type != QLatin1String("s") && type != QLatin1String("b"))
            continue;
        // The filter above leaves type with exactly one letter, so type[0] exists. An undeclared
        // name gives a null character, which equals none of the three letters.
        if (declaredType(*tool, name) != type[0]) {
            qWarning("Recorded parameter \"%s\" (type %s) refused: \"%s\" keeps no value of that name and type",
                     qPrintable(name), qPrintable(type), qPrintable(key));
            continue;
        }
        // The value is stored under its full name: "LineMax[1]" is checked as "LineMax" but
        // written as "LineMax[1]", which keeps the steps of a command list apart.
        if (type == QLatin1String("i"))
            reg.WriteInteger(name, StrToIntRoundDef(value, 0));
        else if (type == QLatin1String("s"))
            reg.WriteString(name, value);
        else
            reg.WriteBool(name, recordedBool(value));
    }
    reg.CloseKey();
    return true;
}

bool NeedElevation()
{
    const QString probe = QStringLiteral(".000_Lumetra_Test");
    Registry reg(HKEY_CLASSES_ROOT);
    // Must be asked before the key is opened for writing: afterwards a key that was there already
    // could not be told from the probe, and would be deleted below.
    const bool existed = reg.KeyExists(probe);
    if (!reg.OpenKey(probe, true))
        return true;
    reg.CloseKey();
    if (!existed)
        reg.DeleteKey(probe);
    return false;
}

// Goes from the extension to its ProgID and on to the open command. ProgID and ContentType are set
// as soon as the extension's key opens, even when the result is then empty; Description is set
// only once the ProgID's key opens as well.
QString GetFileAssociation(const QString& Ext, QString& ProgID, QString& Description,
                           QString& ContentType)
{
    Registry reg(HKEY_CLASSES_ROOT);
    if (!reg.OpenKeyReadOnly(Ext))
        return QString();
    ProgID = reg.ReadString(QString());
    ContentType = reg.ReadString(QStringLiteral("Content Type"));
    if (ProgID.isEmpty() || !reg.OpenKeyReadOnly(ProgID))
        return QString();
    Description = reg.ReadString(QString());
    if (!reg.OpenKeyReadOnly(ProgID + QStringLiteral("\\shell\\open\\command")))
        return QString();
    return reg.ReadString(QString());
}

bool RegKeyHasSubKeyLike(RegistryRoot Root, const QString& Key, const QString& Text)
{
    Registry reg(Root);
    if (!reg.OpenKeyReadOnly(Key))
        return false;
    // Both sides are upper-cased for the comparison. An empty Text is contained in every name, so
    // any sub-key then gives true.
    const QString text = Text.toUpper();
    for (const QString& name : reg.GetKeyNames())
        if (name.toUpper().contains(text))
            return true;
    return false;
}

void TellRegistryNotices(QObject* Owner)
{
    // The returned list lives until the loop ends, so notice stays valid while its box is open.
    for (const QString& notice : TakeRegistryNotices())
        MsgBox(Owner, QStringLiteral("警告"), MB_OK | MB_ICONWARNING, notice, IDOK);
}
