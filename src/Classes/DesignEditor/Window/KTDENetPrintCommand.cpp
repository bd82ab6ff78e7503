// The print-order command's settings that the program makes at start-up,
// before the order's plugin is loaded (see KTDENetPrintCommand.h).
#include "Classes/DesignEditor/Window/KTDENetPrintCommand.h"

namespace {
KTDENetPrintCommand::OpenPanelRunner &runnerStore()
{
    static KTDENetPrintCommand::OpenPanelRunner runner;
    return runner;
}
} // namespace

void KTDENetPrintCommand::setOpenPanelRunner(OpenPanelRunner runner) { runnerStore() = std::move(runner); }

const KTDENetPrintCommand::OpenPanelRunner &KTDENetPrintCommand::openPanelRunner() { return runnerStore(); }
