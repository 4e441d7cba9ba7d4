// A window stand-in for commands under test: each answer is a function the
// test sets; an unset one answers as the headless host does. It stands for
// every dialog the commands ask the window for (time input, the time, script
// search and bilingual tools); HostsOf hands a fake's interfaces to an editor.
#pragma once

#include "core/EditorHost.h"
#include "core/Progress.h"
#include "editor/BatchToolHost.h"
#include "editor/BilingualToolHost.h"
#include "editor/EditorHosts.h"
#include "editor/EntryEditorHost.h"
#include "editor/FileCommandHost.h"
#include "editor/PlayerToolHost.h"
#include "editor/ScriptToolHost.h"
#include "editor/SearchToolHost.h"
#include "editor/ShellHost.h"
#include "editor/TimeToolHost.h"
#include "editor/TimingToolHost.h"

#include <functional>
#include <type_traits>

namespace testsupport {

// The interfaces Fake implements, as the editor takes them.
template <class Fake>
EditorHosts HostsOf(Fake& F)
{
    // Only addresses of F are stored, so F must outlive whatever uses the result. Fake is the
    // static type at the call: a ScriptedFileHost passed as a ScriptedHost& would lose its Shell
    // and Files entries.
    EditorHosts h;
    // The constexpr test drops the assignment when Fake lacks the interface; a plain if would not
    // compile there, as &F does not convert to an unrelated type. An entry skipped this way keeps
    // the value EditorHosts gives it. For ScriptedHost itself Window, TimeTools, ScriptTools,
    // SearchTools, BatchTools and BilingualTools are set.
    if constexpr (std::is_base_of_v<EditorHost, Fake>)
        h.Window = &F;
    if constexpr (std::is_base_of_v<ShellHost, Fake>)
        h.Shell = &F;
    if constexpr (std::is_base_of_v<FileCommandHost, Fake>)
        h.Files = &F;
    if constexpr (std::is_base_of_v<TimeToolHost, Fake>)
        h.TimeTools = &F;
    if constexpr (std::is_base_of_v<ScriptToolHost, Fake>)
        h.ScriptTools = &F;
    if constexpr (std::is_base_of_v<SearchToolHost, Fake>)
        h.SearchTools = &F;
    if constexpr (std::is_base_of_v<BatchToolHost, Fake>)
        h.BatchTools = &F;
    if constexpr (std::is_base_of_v<TimingToolHost, Fake>)
        h.TimingTools = &F;
    if constexpr (std::is_base_of_v<BilingualToolHost, Fake>)
        h.BilingualTools = &F;
    if constexpr (std::is_base_of_v<EntryEditorHost, Fake>)
        h.EntryEditor = &F;
    if constexpr (std::is_base_of_v<PlayerToolHost, Fake>)
        h.PlayerTools = &F;
    return h;
}

// The function members are looked up at each call, so a test may set or replace an answer after an
// editor has been given the host. Queries and parameters reach them by reference, so a function
// can write the user's input into them before it returns.
class ScriptedHost : public EditorHost,
                     public TimeToolHost,
                     public ScriptToolHost,
                     public SearchToolHost,
                     public BatchToolHost,
                     public BilingualToolHost {
public:
    // Not owned: the test keeps the display alive as long as commands may report to it. Null until
    // set, and Progress hands out that null.
    ProgressDisplay* ProgressBar = nullptr;
    std::function<bool(AddTimeQuery&)> OnAddTimeDialog;
    std::function<bool(SetDelayQuery&)> OnSetDelayDialog;
    std::function<void(WindowHandle)> OnForceForegroundWindow;
    // Nothing in this class changes it: OpenPreviewVideo does not set it, so a function in
    // OnOpenPreviewVideo has to when the command under test looks at it afterwards.
    bool PlayerOpen = false;

    ProgressDisplay* Progress() override { return ProgressBar; }
    bool AddTimeDialog(AddTimeQuery& Query) override
    {
        // An empty std::function throws when called, so it is tested first; && then gives false
        // for an unset dialog without touching Query.
        return OnAddTimeDialog && OnAddTimeDialog(Query);
    }
    bool SetDelayDialog(SetDelayQuery& Query) override
    {
        return OnSetDelayDialog && OnSetDelayDialog(Query);
    }
    void ForceForegroundWindow(WindowHandle Wnd) override
    {
        // There is no result to give, so an unset function just drops the request.
        if (OnForceForegroundWindow)
            OnForceForegroundWindow(Wnd);
    }
    bool PlayerWindowOpen() const override { return PlayerOpen; }
    bool VideoMenu = false;
    bool VideoAdvMenuEnabled() const override { return VideoMenu; }
    std::function<bool()> OnOpenPreviewVideo;
    bool OpenPreviewVideo() override { return OnOpenPreviewVideo && OnOpenPreviewVideo(); }

    // ---- the time tools ----
    std::function<bool(ChangeShowTimeParams&, bool SetDefaults)> OnChangeShowTimeDialog;
    std::function<bool(ChangeFpsParams&, bool SetDefaults)> OnFpsDialog;
    std::function<bool(ShowLongQuery&)> OnShowLongDialog;
    std::function<bool(MergeOverParams&, bool SetDefaults)> OnMergeOverDialog;
    std::function<bool(ExcludeQuery&)> OnExcludeDialog;
    bool ChangeShowTimeDialog(ChangeShowTimeParams& P, bool D) override
    {
        return OnChangeShowTimeDialog && OnChangeShowTimeDialog(P, D);
    }
    bool FpsDialog(ChangeFpsParams& P, bool D) override { return OnFpsDialog && OnFpsDialog(P, D); }
    bool ShowLongDialog(ShowLongQuery& Q) override { return OnShowLongDialog && OnShowLongDialog(Q); }
    bool MergeOverDialog(MergeOverParams& P, bool D) override { return OnMergeOverDialog && OnMergeOverDialog(P, D); }
    bool ExcludeDialog(ExcludeQuery& Q) override { return OnExcludeDialog && OnExcludeDialog(Q); }

    // ---- the script tools ----
    std::function<bool(ScriptEditParams&, const QString& Caption, bool SetDefaults)> OnScriptEditDialog;
    std::function<bool(TemplateDialogState&)> OnTemplateDialog;
    std::function<QString(const QString& Title, const QString& Filter)> OnOpenTemplateFile;
    std::function<QString(const QString& Title, const QString& Filter)> OnSaveTemplateFile;
    std::function<void(AnnexSession&)> OnAnnexDialog;
    std::function<QString(bool Save)> OnChooseStyleFile;
    bool ScriptEditDialog(ScriptEditParams& P, const QString& Caption, bool D) override
    {
        return OnScriptEditDialog && OnScriptEditDialog(P, Caption, D);
    }
    bool TemplateDialog(TemplateDialogState& S) override { return OnTemplateDialog && OnTemplateDialog(S); }
    QString OpenTemplateFile(const QString& T, const QString& F) override
    {
        // The answer is a string, so && will not do here: an unset function yields a null QString,
        // which isEmpty() reports as empty.
        return OnOpenTemplateFile ? OnOpenTemplateFile(T, F) : QString();
    }
    QString SaveTemplateFile(const QString& T, const QString& F) override
    {
        return OnSaveTemplateFile ? OnSaveTemplateFile(T, F) : QString();
    }
    void AnnexDialog(AnnexSession& S) override
    {
        // When unset, the session comes back as it was given.
        if (OnAnnexDialog)
            OnAnnexDialog(S);
    }
    QString ChooseStyleFile(bool Save) override { return OnChooseStyleFile ? OnChooseStyleFile(Save) : QString(); }

    // ---- the search tools ----
    std::function<int(QString& Lines)> OnMixConfirm;
    // True exactly while OnMixConfirm is set, so setting that one function both switches the
    // question on and supplies its answer.
    bool AsksMixSplit() const override { return bool(OnMixConfirm); }
    // Does not test for an unset function: calling it then throws std::bad_function_call, so
    // AsksMixSplit must have answered true first.
    int MixConfirm(QString& Lines) override { return OnMixConfirm(Lines); }

    // ---- the batch tools ----
    std::function<bool(QStringList&)> OnEditCommandList;
    std::function<bool(BatchReplaceDialogState&)> OnBatchReplaceDialog;
    bool EditCommandList(QStringList& Lines) override { return OnEditCommandList && OnEditCommandList(Lines); }
    bool BatchReplaceDialog(BatchReplaceDialogState& State) override
    {
        return OnBatchReplaceDialog && OnBatchReplaceDialog(State);
    }

    // ---- the bilingual tools ----
    std::function<void(CalibrationPrompt& Prompt)> OnManMage;
    std::function<bool(AutoBilingualOptions& Options)> OnAutoBilingual;
    void ManMage(CalibrationPrompt& Prompt) override
    {
        // Unlike the other void answers, the unset case runs the base class's own ManMage. The
        // qualified name is needed: a plain ManMage(Prompt) would call this override again without
        // end.
        if (OnManMage)
            OnManMage(Prompt);
        else
            BilingualToolHost::ManMage(Prompt);
    }
    bool AutoBilingual(AutoBilingualOptions& Options) override
    {
        return OnAutoBilingual ? OnAutoBilingual(Options) : false;
    }
};

} // namespace testsupport
