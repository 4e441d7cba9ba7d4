// A window stand-in for commands under test: each answer is a function the
// test sets; an unset one answers as the headless host does.
#pragma once

#include "core/EditorHost.h"
#include "core/Progress.h"

#include <functional>

namespace testsupport {

class ScriptedHost : public EditorHost {
public:
    ProgressDisplay* ProgressBar = nullptr;
    std::function<bool(AddTimeQuery&)> OnAddTimeDialog;
    std::function<bool(SetDelayQuery&)> OnSetDelayDialog;
    std::function<void(WindowHandle)> OnForceForegroundWindow;
    bool PlayerOpen = false;

    ProgressDisplay* Progress() override { return ProgressBar; }
    bool AddTimeDialog(AddTimeQuery& Query) override
    {
        return OnAddTimeDialog && OnAddTimeDialog(Query);
    }
    bool SetDelayDialog(SetDelayQuery& Query) override
    {
        return OnSetDelayDialog && OnSetDelayDialog(Query);
    }
    void ForceForegroundWindow(WindowHandle Wnd) override
    {
        if (OnForceForegroundWindow)
            OnForceForegroundWindow(Wnd);
    }
    bool PlayerWindowOpen() const override { return PlayerOpen; }
};

} // namespace testsupport
