// The main window as main() starts it, for the window tests: composed (and
// so shown), then its first show with the command line Arguments.
#pragma once

#include "common/WidgetSupport.h"
#include "ui/shell/MainForm.h"
#include "ui/shell/Program.h"

#include <QStringList>

#include <memory>

namespace testsupport {

inline std::unique_ptr<TMainForm> StartMainForm(const QStringList& Arguments,
                                                const OutsideWorld& World = testsupport::TestWorld())
{
    auto w = ComposeProgram(World);
    Settle();
    w->FormShow(Arguments);
    Settle();
    return w;
}

} // namespace testsupport
