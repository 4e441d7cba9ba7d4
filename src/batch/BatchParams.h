// The parameters of a batchable command: a struct per command that reads and
// writes its values under "Software\Lumetra\DialogsParameter\<Tool>" with the
// step suffix, records them as one line of text for a command list (the
// BatchRegStr), and runs the command through its four modes. Also the table
// of the parameter commands and what each records, which is all that
// recorded text from a command-list file may write back.
//
// The text form: the full key, then for each value "\N" + its type letter
// ("i" integer in decimal, "s" text as stored, "b" Boolean as -1 or 0) + TAB
// + name and step suffix + TAB + value. Booleans are 1 or 0 in the store.
#pragma once

#include "batch/BatchContext.h"
#include "core/RegistryRoutines.h"

#include <QList>
#include <QString>

#include <functional>
#include <type_traits>
#include <variant>

// One value of a parameter struct as the store and the text see it.
struct ParamValue {
    QChar Type; // 'i', 's' or 'b'
    QString Name; // without the step suffix
    int Int = 0;
    bool Bool = false;
    QString Str;
};
using ParamValues = QList<ParamValue>;

// "Software\Lumetra\DialogsParameter\" + Tool.
QString ParamKey(const QString& Tool);
// Name + the step suffix.
QString StepValueName(const QString& Name, const QString& ActionNumber);
// Reads each value (its name + ActionNumber) over the defaults Values hold;
// a missing value, or one stored as another type, keeps its default.
void LoadParamValues(const QString& Tool, ParamValues& Values, const QString& ActionNumber);
// Writes each value under its name + ActionNumber, creating the key; false
// when the store cannot be written.
bool SaveParamValues(const QString& Tool, const ParamValues& Values, const QString& ActionNumber);
// The record text of Values for the step ActionNumber.
QString BatchRegText(const QString& Tool, const ParamValues& Values, const QString& ActionNumber);

// A value of a parameter struct P: its plain name and the member holding it.
template <class P>
struct ParamField {
    const char* Name;
    std::variant<int P::*, bool P::*, QString P::*> Member;
};
template <class P, class T>
ParamField<P> Field(const char* Name, T P::*Member)
{
    return ParamField<P>{Name, Member};
}

// Base of a command's parameter struct P. P gives its key's last part as
// `static constexpr const char* Tool`, its values with their defaults as
// members with initialisers, and `static QList<ParamField<P>> Fields()` in
// the order they are recorded.
template <class P>
class BatchParams {
public:
    // Reads the step's values, each with the default of a fresh P.
    void Load(const QString& ActionNumber)
    {
        ParamValues v = P().Values();
        LoadParamValues(QString::fromUtf8(P::Tool), v, ActionNumber);
        Take(v);
    }
    bool Save(const QString& ActionNumber) const
    {
        return SaveParamValues(QString::fromUtf8(P::Tool), Values(), ActionNumber);
    }
    QString BatchRegStr(const QString& ActionNumber) const
    {
        return BatchRegText(QString::fromUtf8(P::Tool), Values(), ActionNumber);
    }
    static QString Key() { return ParamKey(QString::fromUtf8(P::Tool)); }
    // What P records, as the table of parameter commands lists it.
    static RecordedKey Declaration()
    {
        RecordedKey k{QString::fromUtf8(P::Tool), {}};
        for (const ParamValue& v : P().Values())
            k.Values.append({v.Type, v.Name});
        return k;
    }

    ParamValues Values() const
    {
        const P& self = static_cast<const P&>(*this);
        ParamValues r;
        for (const ParamField<P>& f : P::Fields()) {
            ParamValue v;
            v.Name = QString::fromUtf8(f.Name);
            if (auto m = std::get_if<int P::*>(&f.Member)) {
                v.Type = QLatin1Char('i');
                v.Int = self.**m;
            } else if (auto b = std::get_if<bool P::*>(&f.Member)) {
                v.Type = QLatin1Char('b');
                v.Bool = self.**b;
            } else {
                v.Type = QLatin1Char('s');
                v.Str = self.*std::get<QString P::*>(f.Member);
            }
            r.append(v);
        }
        return r;
    }
    void Take(const ParamValues& V)
    {
        P& self = static_cast<P&>(*this);
        const QList<ParamField<P>> fields = P::Fields();
        for (qsizetype i = 0; i < fields.size() && i < V.size(); ++i) {
            const auto& member = fields[i].Member;
            if (auto m = std::get_if<int P::*>(&member))
                self.**m = V[i].Int;
            else if (auto b = std::get_if<bool P::*>(&member))
                self.**b = V[i].Bool;
            else
                self.*std::get<QString P::*>(member) = V[i].Str;
        }
    }
};

// Runs a parameter command through the protocol on its struct Params.
// Dialog shows the command's dialog on Params and returns true on OK; while
// it sets a step's defaults (SetDefaults) its OK must not count as OK.
//   Record:      Params := the step's values; C.BatchRegStr := their text;
//                SaveBatchCmd cleared; no dialog.
//   SetDefaults: values read, dialog shown, values stored (OK or Cancel).
//   Batch:       values read, no dialog, values stored back.
//   Interactive: values read, dialog shown, values stored (OK or Cancel).
// True when the command is to do its work now: in a batch, or after OK.
// A command that stops before its dialog in some states (too few entries)
// tests CommandMode first and stops only outside Record and SetDefaults; a
// command whose record text goes on ("|" and a table) appends to
// C.BatchRegStr when this returns in Record mode.
template <class P>
bool RunParameterCommand(BatchContext& C, P& Params,
                         const std::type_identity_t<std::function<bool(P& Params, bool SetDefaults)>>& Dialog)
{
    const BatchCommandMode mode = CommandMode(C);
    Params.Load(C.ActionNumber);
    switch (mode) {
    case BatchCommandMode::Record:
        C.SaveBatchCmd = false;
        C.BatchRegStr = Params.BatchRegStr(C.ActionNumber);
        return false;
    case BatchCommandMode::SetDefaults:
        Dialog(Params, true);
        Params.Save(C.ActionNumber);
        return false;
    case BatchCommandMode::Batch:
        Params.Save(C.ActionNumber);
        return true;
    case BatchCommandMode::Interactive:
        break;
    }
    const bool ok = Dialog(Params, false);
    Params.Save(C.ActionNumber);
    return ok;
}

// The parameter commands of the batch (hint ending in "...") and what each
// records: the action's name, its key's last part and its values in order.
// A command that records nothing has no values.
struct ParameterCommand {
    QString ActionName;
    RecordedKey Record;
};
const QList<ParameterCommand>& ParameterCommands();
const ParameterCommand* FindParameterCommand(const QString& ActionName);
// True when the table lists P's key with exactly P's values, in order.
template <class P>
bool DeclaredAsParameterCommand()
{
    const RecordedKey mine = BatchParams<P>::Declaration();
    for (const ParameterCommand& c : ParameterCommands()) {
        if (c.Record.Tool != mine.Tool || c.Record.Values.size() != mine.Values.size())
            continue;
        bool same = true;
        for (qsizetype i = 0; i < mine.Values.size(); ++i)
            same = same && c.Record.Values[i].Type == mine.Values[i].Type &&
                   c.Record.Values[i].Name == mine.Values[i].Name;
        if (same)
            return true;
    }
    return false;
}

// Writes the recorded parameters of one command-list step back into the
// store (ImportRegText limited to what the parameter commands record).
bool ImportBatchRegText(const QString& Text);
