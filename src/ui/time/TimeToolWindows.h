// The retiming, timeline and part-file dialogs over the main window, as the
// time commands ask for them.
#pragma once

#include "editor/TimeToolHost.h"

class FileCommandHost;
class QWidget;

class TimeToolWindows : public TimeToolHost {
public:
    // Files: the program's open dialog, used by the part-file dialogs.
    TimeToolWindows(QWidget* Parent, FileCommandHost& Files) : parent_(Parent), files_(Files) {}
    bool ChangeShowTimeDialog(ChangeShowTimeParams& Params, bool SetDefaults) override;
    bool FpsDialog(ChangeFpsParams& Params, bool SetDefaults) override;
    bool ShowLongDialog(ShowLongQuery& Query) override;
    bool MergeOverDialog(MergeOverParams& Params, bool SetDefaults) override;
    bool ExcludeDialog(ExcludeQuery& Query) override;

private:
    QWidget* parent_;
    FileCommandHost& files_;
};
