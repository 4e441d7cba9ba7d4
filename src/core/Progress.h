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

// The steps for a caller that may have no display (a headless one passes
// none): each does nothing without one.
inline void ShowProgress(ProgressDisplay* P)
{
    if (P)
        P->ShowProgressBar();
}
inline void SetProgress(ProgressDisplay* P, int Percent)
{
    if (P)
        P->SetPosition(Percent);
}
inline void HideProgress(ProgressDisplay* P)
{
    if (P)
        P->HideProgressBar();
}
