/*
 * Moves a command's parameter values between memory, the registry and the one-line record text,
 * and holds the table of what each parameter command records. Loading, saving and the text form
 * build the key from the tool name and the value names from name plus step suffix in the same way,
 * so what one writes another finds. The type letter picks the reader, the writer or the text form,
 * with text as the fallback for any letter but "i" and "b". Import turns the table into a list of
 * permitted keys and hands it to ImportRegText together with the text.
 */
#include "batch/BatchParams.h"

#include "platform/Registry.h"

QString ParamKey(const QString& Tool)
{
    return QString::fromLatin1(DialogsParameterKey) + Tool;
}

QString StepValueName(const QString& Name, const QString& ActionNumber)
{
    return Name + ActionNumber;
}

void LoadParamValues(const QString& Tool, ParamValues& Values, const QString& ActionNumber)
{
    const QString key = ParamKey(Tool);
    // The current content of each entry goes in as the default and the result overwrites it. A
    // list reused for a second step would pass the first step's values on as defaults, so
    // BatchParams::Load starts from a fresh P each time.
    for (ParamValue& v : Values) {
        const QString name = StepValueName(v.Name, ActionNumber);
        if (v.Type == QLatin1Char('i'))
            v.Int = RegReadInt(key, name, v.Int);
        else if (v.Type == QLatin1Char('b'))
            v.Bool = RegReadBool(key, name, v.Bool);
        else
            v.Str = RegReadStr(key, name, v.Str);
    }
}

bool SaveParamValues(const QString& Tool, const ParamValues& Values, const QString& ActionNumber)
{
    Registry reg(HKEY_CURRENT_USER);
    if (!reg.OpenKey(ParamKey(Tool), true))
        return false;
    bool ok = true;
    for (const ParamValue& v : Values) {
        const QString name = StepValueName(v.Name, ActionNumber);
        // Each write stands left of "&& ok", so one failed value does not keep the later ones from
        // being written; ok only remembers the failure.
        if (v.Type == QLatin1Char('i'))
            ok = reg.WriteInteger(name, v.Int) && ok;
        else if (v.Type == QLatin1Char('b'))
            ok = reg.WriteBool(name, v.Bool) && ok;
        else
            ok = reg.WriteString(name, v.Str) && ok;
    }
    reg.CloseKey();
    return ok;
}

// With ChangeFps, suffix "[1]" and the values 2 and 0, the key is followed by "\Ni", TAB,
// "FromFps[1]", TAB, "2", then "\Ni", TAB, "ToFps[1]", TAB, "0".
QString BatchRegText(const QString& Tool, const ParamValues& Values, const QString& ActionNumber)
{
    const QString tab = QStringLiteral("\t");
    QString text = ParamKey(Tool);
    for (const ParamValue& v : Values) {
        QString value;
        if (v.Type == QLatin1Char('i'))
            value = QString::number(v.Int);
        else if (v.Type == QLatin1Char('b'))
            value = v.Bool ? QStringLiteral("-1") : QStringLiteral("0");
        else
            value = v.Str;
        // The separator is the two characters backslash and N, not a line break, so it does not
        // split the record over lines.
        text += QStringLiteral("\\N") + v.Type + tab + StepValueName(v.Name, ActionNumber) + tab + value;
    }
    return text;
}

namespace {

RecordedKey Record(const char* Tool, std::initializer_list<std::pair<char, const char*>> Values)
{
    RecordedKey k{QString::fromLatin1(Tool), {}};
    for (const auto& [type, name] : Values)
        k.Values.append({QLatin1Char(type), QString::fromLatin1(name)});
    return k;
}

} // namespace

// The value names and their order must match Fields() of the command's parameter struct, because
// DeclaredAsParameterCommand compares them one by one. Action names stand here without the "..."
// of the name form.
const QList<ParameterCommand>& ParameterCommands()
{
    // Built on the first call and kept until the program ends, so references and pointers into it
    // stay valid.
    static const QList<ParameterCommand> table = {
        {QStringLiteral("Action_NoOver"), Record("ClearOverlap", {{'s', "Interval"}, {'b', "LastHide"}})},
        {QStringLiteral("Action_MergeOver"),
         Record("MergeOver", {{'i', "TimerRadio"}, {'i', "ScriptRadio"}, {'i', "TextRadio"}})},
        {QStringLiteral("Action_ChangeFps"), Record("ChangeFps", {{'i', "FromFps"}, {'i', "ToFps"}})},
        {QStringLiteral("Action_ChangeShowTime"),
         Record("ChangeShowTime", {{'i', "Method"}, {'i', "Duration"}, {'i', "ShowTime"}})},
        {QStringLiteral("Action_SearchTooLong"),
         Record("SearchTooLong", {{'i', "LineMax"}, {'b', "AutoCR"}, {'b', "OnlyCn"}})},
        // Its record text goes on with "|" and the replace table.
        {QStringLiteral("Action_BatchReplace"),
         Record("BatchReplace", {{'b', "IgnoreCase"}, {'b', "Regular"}, {'b', "OnlySel"}, {'b', "ScriptCmd"}})},
        {QStringLiteral("Action_ScriptEdit"),
         Record("ScriptEdit", {{'s', "SubTitle"},
                               {'s', "SubScript"},
                               {'s', "Translation"},
                               {'s', "Timing"},
                               {'s', "Editing"},
                               {'s', "SynchPoint"},
                               {'s', "ScriptUpdated"},
                               {'s', "UpdateDetails"},
                               {'i', "PlayResX"},
                               {'i', "PlayResY"},
                               {'i', "WrapStyle"},
                               {'b', "Collisions"},
                               {'b', "ScaledBorderAndShadow"}})},
        // Its steps carry no parameters; it keeps its own values itself.
        {QStringLiteral("Action_3DSub"), Record("3DSub", {})},
    };
    return table;
}

const ParameterCommand* FindParameterCommand(const QString& ActionName)
{
    // Compares the whole name, case included. The result points into the static table: the caller
    // must not delete it.
    for (const ParameterCommand& c : ParameterCommands())
        if (c.ActionName == ActionName)
            return &c;
    return nullptr;
}

bool ImportBatchRegText(const QString& Text)
{
    // Collected once, on the first import. Commands with an empty value list are left out, as they
    // have nothing to write back.
    static const QList<RecordedKey> keys = [] {
        QList<RecordedKey> r;
        for (const ParameterCommand& c : ParameterCommands())
            if (!c.Record.Values.isEmpty())
                r.append(c.Record);
        return r;
    }();
    return ImportRegText(Text, keys);
}
