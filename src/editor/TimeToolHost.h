// The dialogs of the retiming, timeline and part-file commands. The main
// window implements them; the headless answers cancel every dialog. A dialog
// shown with SetDefaults sets a batch step's defaults: its OK does not count.
#pragma once

struct ChangeFpsParams;
struct ChangeShowTimeParams;
struct ExcludeQuery;
struct MergeOverParams;
struct ShowLongQuery;

class TimeToolHost {
public:
    virtual ~TimeToolHost() = default;

    // The duration change and the frame-rate change; true after OK.
    virtual bool ChangeShowTimeDialog(ChangeShowTimeParams& Params, bool SetDefaults) { return false; }
    virtual bool FpsDialog(ChangeFpsParams& Params, bool SetDefaults) { return false; }
    // The condition of the duration and interval checks: Query returns the
    // threshold and the rule; true after OK.
    virtual bool ShowLongDialog(ShowLongQuery& Query) { return false; }
    // The merge of overlapping entries; true after OK.
    virtual bool MergeOverDialog(MergeOverParams& Params, bool SetDefaults) { return false; }
    // The part table of splitting and joining; true after OK.
    virtual bool ExcludeDialog(ExcludeQuery& Query) { return false; }
};
