// The progress display that long document work drives. The main window
// implements it (a progress bar that also lets pending window messages run);
// headless callers pass none.
#pragma once

class ProgressDisplay {
public:
    virtual ~ProgressDisplay() = default;
    virtual void ShowProgressBar() = 0;
    // Percent 0..100.
    virtual void SetPosition(int Percent) = 0;
    virtual void HideProgressBar() = 0;
};
