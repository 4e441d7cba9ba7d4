// The installed text measuring.
#include "script/TextMetrics.h"

namespace {

std::shared_ptr<const TextMetrics>& Installed()
{
    static std::shared_ptr<const TextMetrics> metrics;
    return metrics;
}

} // namespace

// Passing null uninstalls the measuring.
void SetTextMetrics(std::shared_ptr<const TextMetrics> Metrics)
{
    Installed() = std::move(Metrics);
}

// The pointer carries no ownership: do not keep it across a later SetTextMetrics, which may
// destroy the object.
const TextMetrics* InstalledTextMetrics()
{
    return Installed().get();
}
