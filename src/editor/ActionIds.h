// Every action of the main window by a name the compiler checks. The list
// is in the order of the action records (editor/ActionRecords.cpp), which
// refer to these ids and are checked against this order when they compile;
// a new action gets its id here and its record there.
#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// The single source for the enum, the count and the name strings. A user defines a one-argument
// macro, passes it as X and undefines it afterwards. The position of an entry is its number:
// Action_NewSrt is 0, Action_NewSsa 1. Its spelling is also the text that ActionName returns and
// ActionIdOf accepts, so renaming an entry makes names stored under the old spelling unknown. Each
// line but the last needs its closing backslash, and a line comment inside the list would swallow
// the entries after it, because lines are spliced before comments are removed.
#define LUMETRA_ACTION_IDS(X) \
    X(Action_NewSrt) \
    X(Action_NewSsa) \
    X(Action_NewAss) \
    X(Action_NewLrc) \
    X(Action_NewDef) \
    X(Action_Open) \
    X(Action_AddFile) \
    X(Action_Save) \
    X(Action_SaveAs) \
    X(Action_SaveTo) \
    X(Action_LoadTimeList) \
    X(Action_LoadText) \
    X(Action_LoadStyles) \
    X(Action_LoadTemplate) \
    X(Action_SaveText) \
    X(Action_SaveStyles) \
    X(Action_SaveAsTemplate) \
    X(Action_Spp2Pgs) \
    X(Action_PngSubTitle) \
    X(Action_HardSubTitle) \
    X(Action_Annex) \
    X(Action_Batch) \
    X(Action_Join) \
    X(Action_Exclude) \
    X(Action_3DSub) \
    X(Action_2DSub) \
    X(Action_DVTimeSubtitle) \
    X(Action_Exit) \
    X(Action_Undo) \
    X(Action_Redo) \
    X(Action_Cut) \
    X(Action_Copy) \
    X(Action_Paste) \
    X(Action_PasteTime) \
    X(Action_PasteText) \
    X(Action_Insert) \
    X(Action_Append) \
    X(Action_Erase) \
    X(Action_ClearSelAll) \
    X(Action_ClearTimeList) \
    X(Action_DelNullLine) \
    X(Action_Separate) \
    X(Action_Merge) \
    X(Action_SelectAll) \
    X(Action_ReSelAll) \
    X(Action_SelScaleChange) \
    X(Action_ChangeShowTime) \
    X(Action_ChangeFps) \
    X(Action_SortForTime) \
    X(Action_NoOver) \
    X(Action_MergeOver) \
    X(Action_IncShowTime) \
    X(Action_DecShowTime) \
    X(Action_IncHideTime) \
    X(Action_DecHideTime) \
    X(Action_GotoLast) \
    X(Action_GotoNext) \
    X(Action_GotoAll) \
    X(Action_FindInSelected) \
    X(Action_Find) \
    X(Action_FindNext) \
    X(Action_SearchCn) \
    X(Action_SearchEn) \
    X(Action_SearchMix) \
    X(Action_SearchNoDouble) \
    X(Action_SearchBreak) \
    X(Action_SearchNull) \
    X(Action_SearchTooLong) \
    X(Action_CheckZero) \
    X(Action_Checkinterval) \
    X(Action_CheckDup) \
    X(Action_CheckOverlap) \
    X(Action_CheckCross) \
    X(Action_SearchScript) \
    X(Action_SearchErrStyle) \
    X(Action_Replace) \
    X(Action_BatchReplace) \
    X(Action_GotoTime) \
    X(Action_GotoRow) \
    X(Action_GotoLastSel) \
    X(Action_GotoNextSel) \
    X(Action_ViewStatusBar) \
    X(Action_ViewLineNum) \
    X(Action_ViewTimes) \
    X(Action_ViewListLines) \
    X(Action_ViewNullTime) \
    X(Action_ViewOverlap) \
    X(Action_ViewScriptCmd) \
    X(Action_IndexBold) \
    X(Action_ShowTimeString) \
    X(Action_SplitterV) \
    X(Action_MovieEditor) \
    X(Action_Scroll) \
    X(Action_LockFloatToolBar) \
    X(Action_StatusBarHint) \
    X(Action_ShowSubtitleFile) \
    X(Action_Option) \
    X(Action_TabLineColor) \
    X(Action_ViewFont) \
    X(Action_ViewBackColor) \
    X(Action_EditFont) \
    X(Action_EditBackColor) \
    X(Action_ScriptEdit) \
    X(Action_ScriptCmd) \
    X(Action_Effect) \
    X(Action_ModifyCmd) \
    X(Action_MoveSel) \
    X(Action_DelScriptCmd) \
    X(Action_ASSDraw3) \
    X(Action_MakeTemplate) \
    X(Action_ViewTemplate) \
    X(Action_ApplyTemplate) \
    X(Action_HardCr) \
    X(Action_SoftCr) \
    X(Action_HardBar) \
    X(Action_LeftAlign) \
    X(Action_MergeDialog) \
    X(Action_LrcIDtags) \
    X(Action_LrcScriTagsCode) \
    X(Action_KalaOk) \
    X(Action_KalaOKSecStyle) \
    X(Action_KalaOkStyle) \
    X(Action_KalaOKSecTime) \
    X(Action_KalaOKCountDown) \
    X(Action_EditCountDown) \
    X(Action_DelCountDown) \
    X(Action_KalaOKSwitchUpDown) \
    X(Action_KalaOkCancel) \
    X(Action_S2T) \
    X(Action_T2S) \
    X(Action_CnMarks) \
    X(Action_Half2Full) \
    X(Action_Full2Half) \
    X(Action_IgnoreFullWidth) \
    X(Action_SepDblLang) \
    X(Action_MerDblLang) \
    X(Action_SetCnUp) \
    X(Action_SetEnUp) \
    X(Action_SwapLanguage) \
    X(Action_ClearSelCn) \
    X(Action_ClearSelEn) \
    X(Action_ClearOnlyCn) \
    X(Action_ClearOnlyEn) \
    X(Action_CheckDoubleLanguage) \
    X(Action_AutoBilingual) \
    X(Action_ManualBilingul) \
    X(Action_Play) \
    X(Action_PlayHere) \
    X(Action_LoadVideo) \
    X(Action_LoadDVDBD) \
    X(Action_Preview) \
    X(Action_TimesInput) \
    X(Action_ShowTime) \
    X(Action_HideTime) \
    X(Action_PlayLine) \
    X(Action_MPCOptions) \
    X(Action_EnableInternalFilters) \
    X(Action_DisableInternalFilters) \
    X(Action_DisableInternalSubtitles) \
    X(Action_MideaProperties) \
    X(Action_SubsequentSubtext) \
    X(Action_AllSubtext) \
    X(Action_SelectSubtext) \
    X(Action_ThisSubtext) \
    X(Action_ExecCheck) \
    X(Action_AutoExecCheck) \
    X(Action_LockShowTime) \
    X(Action_Help) \
    X(Action_CheckUpdate) \
    X(Action_Uninstall) \
    X(Action_About) \
    X(Action_SrtAssociated) \
    X(Action_SsaAssociated) \
    X(Action_AssAssociated) \
    X(Action_LrcAssociated) \
    X(Action_EditApplly) \
    X(Action_EditUndo) \
    X(Action_EditRedo) \
    X(Action_EditCut) \
    X(Action_EditCopy) \
    X(Action_EditPaste) \
    X(Action_EditErase) \
    X(Action_EditSelAll) \
    X(Action_EditDelCmd) \
    X(Action_EditSplitCmd) \
    X(Action_EditMergeCmd) \
    X(Action_EditorLeft) \
    X(Action_EditorRight) \
    X(Action_EditorCenter) \
    X(Action_EditUp) \
    X(Action_EditDown) \
    X(Action_EditDownCr) \
    X(Action_EditPrompt) \
    X(Action_Pause) \
    X(Action_Skip) \
    X(Action_Back) \
    X(Action_FrameStep) \
    X(Action_FrameStepBackup) \
    X(Action_goSkip) \
    X(Action_goBack) \
    X(Action_SkipLast) \
    X(Action_SkipNext) \
    X(Action_VolUp) \
    X(Action_VolDown) \
    X(Action_NextAudio) \
    X(Action_NextSubTitle) \
    X(Action_LastSubTitle) \
    X(Action_EnableSubtitles) \
    X(Action_LoadSubTitle) \
    X(Action_NextARPreset) \
    X(Action_ResetColor) \
    X(Action_MovieWindow) \
    X(Action_NewScreen) \
    X(Action_BackMainForm) \
    X(Action_FullScreen) \
    X(Action_ExitFullScr) \
    X(Action_ShowPlayTrack) \
    X(Action_ShowOSD) \
    X(Action_TraceTime) \
    X(Action_GotoPlay)

// No entry has an explicit value, so the ids run from 0 to ActionIdCount - 1 without gaps.
// ActionName relies on this when it uses an id as an array index, and ActionIdOf when it turns
// each number of that range into an id. An entry inserted in the middle of the list raises the
// value of all later ones by one; the number therefore holds only within one build, and anything
// kept longer should use the name. Code that casts an integer to ActionId must check the range
// first, since ActionName indexes its array without a test.
enum class ActionId {
#define LUMETRA_ACTION_ID(Name) Name,
    LUMETRA_ACTION_IDS(LUMETRA_ACTION_ID)
#undef LUMETRA_ACTION_ID
};

// Each list entry expands to "+1", so the initializer reads 0 +1 +1 and so on, and the sum is the
// number of entries; a list of three would give 3. The semicolon stands on its own line because
// the expansion brings none. The value is one past the last id and is no id itself. It ends the
// loop of ActionIdOf, and RowsFollowIds compares the number of action rows with it, so a new entry
// without a row stops the build there.
inline constexpr int ActionIdCount = 0
#define LUMETRA_ACTION_ID(Name) +1
    LUMETRA_ACTION_IDS(LUMETRA_ACTION_ID)
#undef LUMETRA_ACTION_ID
    ;

// The record name of Id (Action_Undo for ActionId::Action_Undo).
const QString& ActionName(ActionId Id);
// The id of the record called Name; nothing for a name no record has. The
// one way from a stored name (a shortcut file, a toolbar list, a command
// list) back to a command.
std::optional<ActionId> ActionIdOf(QStringView Name);
