/*
 * Moves option values between the options table and the places that hold them while the program
 * runs: fields of the settings, fields of the editor and check marks of actions. Reading, setting
 * and resetting start from an OptionDef; VisitField turns its Field into a reference, and Assign
 * stores a value there when the types agree. Check marks bypass that path and go straight to the
 * editor's actions. A new ProgramSettings fills itself from the same table.
 */
#include "editor/Options.h"

namespace {

// A constant added to namespace opt takes part in the resets only once its address is listed here;
// the compiler does not notice a missing one.
const OptionDef* const kOptions[] = {
    // "Settings"
    &opt::Version, &opt::Language, &opt::TraceTime, &opt::StatusBarHint, &opt::ShowTimeSTring, &opt::StatusBar,
    &opt::ShowNumber, &opt::ShowTimes, &opt::ShowTabLine, &opt::ShowCommand, &opt::ViewOverlap, &opt::ShowNullTime,
    &opt::IgnoreFullWidth, &opt::IndexBold, &opt::hScrollBar, &opt::LockFloatToolBar, &opt::Alignment, &opt::Top,
    &opt::Left, &opt::Width, &opt::Height, &opt::VideoFormTop, &opt::VideoFormLeft, &opt::VideoFormWidth,
    &opt::VideoFormHeight, &opt::VideoFormShow, &opt::SplitterV, &opt::MovieEditor, &opt::DefaultPlayResX,
    &opt::DefaultPlayResY, &opt::SplitterX, &opt::SplitterY, &opt::MovieEditorSplitterX, &opt::MovieEditorSplitterY,
    &opt::TabLineColor, &opt::ViewBackColor, &opt::EditBackColor, &opt::ViewScriptColor, &opt::EditScriptColor,
    &opt::BatchDepth, &opt::BatchFrame, &opt::TreeViewIndex, &opt::CheckUpdateDays, &opt::DefaultEncode,
    &opt::DefaultType, &opt::MainFormPel, &opt::SubFormPel, &opt::OpenCheckStyle, &opt::SaveCheckStyle,
    &opt::OpenCheckAnnex, &opt::SaveCheckAnnex, &opt::AutoChkUpdate, &opt::EnableDefaultEncode,
    &opt::OldOpenDialogBox, &opt::TimeStep, &opt::BatchAnnex, &opt::EquivalentStyle, &opt::UseEnFontName,
    &opt::AutoSelCheck, &opt::LrcTagsCode, &opt::LrcBlankLine, &opt::LrcMultiTags, &opt::CheckUpdateDate,
    // "EditFont", "ViewFont"
    &opt::EditFontCharset, &opt::EditFontColor, &opt::EditFontSize, &opt::EditFontName,
    &opt::ViewFontCharset, &opt::ViewFontColor, &opt::ViewFontSize, &opt::ViewFontName, &opt::LineSpacing,
    // "Media Player"
    &opt::ShowPressDelay, &opt::HidePressDelay, &opt::OpenVideoWait, &opt::OpenDVDWait, &opt::SkipStep,
    &opt::BackStep, &opt::GoToBeforeDelay, &opt::MpcPID, &opt::PreviewFileName, &opt::DefaultPreviewColor,
    &opt::DefaultPreviewFps, &opt::ShowOSD, &opt::GotoPlay, &opt::DisableInternalSubtitles,
    // "WindowStyle"
    &opt::MenuStyleIndex, &opt::ToolBarStyleIndex, &opt::ToolbarAsMenuStyle, &opt::WindowStyleName,
    &opt::SyncMenuStyle,
    // "OpenFiles"
    &opt::CheckCount, &opt::ReOpenListCount,
};

// Merges several lambdas into one callable, so that std::visit picks the case by overload
// resolution.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};

// Field of the settings or of the editor: Visit gets a reference to it.
template <class Visit>
void VisitField(Editor* Ed, ProgramSettings& S, const OptionDef& Def, Visit&& V)
{
    // A lambda with the exact type wins over the generic one, so only member pointers reach the
    // auto case. For an option without a field, or one held in a check mark, V is not called.
    std::visit(Overloaded{
                   [](std::monostate) {},
                   [](ActionMark) {},
                   [&](IntPart Part) { V(Part(S)); },
                   [&](TextPart Part) { V(Part(S)); },
                   [&](auto Member) {
                       // Decided at compile time for each pointer type: a member of
                       // ProgramSettings applies to S, any other to the editor. With a null Ed the
                       // editor's members are skipped.
                       if constexpr (requires { S.*Member; })
                           V(S.*Member);
                       else if (Ed)
                           V(Ed->*Member);
                   },
               },
               Def.Field);
}

template <class T>
void Assign(T& Field, const OptionValue& Value)
{
    // A value of another type leaves the field as it was: an int 1 does not set a bool field.
    if (const T* v = std::get_if<T>(&Value))
        Field = *v;
}

} // namespace

QString OptionKeyPath(OptionKey Key)
{
    switch (Key) {
    case OptionKey::Settings: return kSettingsKey;
    case OptionKey::EditFont: return QStringLiteral("Software\\Lumetra\\EditFont");
    case OptionKey::ViewFont: return QStringLiteral("Software\\Lumetra\\ViewFont");
    case OptionKey::MediaPlayer: return kMediaPlayerKey;
    case OptionKey::WindowStyle: return QStringLiteral("Software\\Lumetra\\WindowStyle");
    case OptionKey::OpenFiles: return kOpenFilesKey;
    }
    // Reached only by a value outside the enumerators.
    return QString();
}

std::span<const OptionDef* const> OptionTable()
{
    return kOptions;
}

OptionValue OptionDefault(const OptionDef& Def)
{
    // The result's alternative follows Type, which Assign relies on: a Bool with Number 1 must
    // come out as true, not as the int 1.
    switch (Def.Type) {
    case OptionType::Bool: return Def.Number != 0;
    case OptionType::Int: return Def.Number;
    case OptionType::String: return QString::fromUtf8(Def.Text);
    }
    return Def.Number;
}

bool OptionInRange(const OptionDef& Def, int Value)
{
    // Both ends count: TimeStep (0 to 1000) accepts 1000 and refuses 1001. SetOption does not make
    // this check.
    return Value >= Def.Min && Value <= Def.Max;
}

OptionValue OptionOf(const Editor& Ed, const OptionDef& Def)
{
    if (const ActionMark* mark = std::get_if<ActionMark>(&Def.Field))
        return Ed.Actions.IsChecked(mark->Action);
    // Stays the answer when VisitField finds no field, as for Alignment, which gives 1.
    OptionValue value = OptionDefault(Def);
    // The visit hands out references; nothing is changed through them.
    Editor& ed = const_cast<Editor&>(Ed);
    VisitField(&ed, ed.Settings, Def, [&value](auto& Field) { value = Field; });
    return value;
}

void SetOption(Editor& Ed, const OptionDef& Def, const OptionValue& Value)
{
    if (const ActionMark* mark = std::get_if<ActionMark>(&Def.Field)) {
        if (const bool* on = std::get_if<bool>(&Value))
            Ed.Actions.SetChecked(mark->Action, *on);
        return;
    }
    VisitField(&Ed, Ed.Settings, Def, [&Value](auto& Field) { Assign(Field, Value); });
}

void ResetSettings(ProgramSettings& S)
{
    // No editor is at hand here, so the null pointer makes the visit pass over options kept in
    // Editor.
    for (const OptionDef* def : kOptions)
        if (def->HasDefault)
            VisitField(nullptr, S, *def, [def](auto& Field) { Assign(Field, OptionDefault(*def)); });
    // The table's entry points at ReOpenIniCount only, so the loop does not reach ReOpenListCount;
    // copied after it, both become 30.
    S.ReOpenListCount = S.ReOpenIniCount;
}

void ResetOptions(Editor& Ed)
{
    // Check marks keep the states their actions were designed with.
    for (const OptionDef* def : kOptions)
        if (def->HasDefault && !std::holds_alternative<ActionMark>(def->Field))
            SetOption(Ed, *def, OptionDefault(*def));
    Ed.Settings.ReOpenListCount = Ed.Settings.ReOpenIniCount;
}

ProgramSettings::ProgramSettings()
{
    ResetSettings(*this);
}
