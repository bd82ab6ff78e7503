// The runner of the address-book window's sync command.
#include "KTCMContactsSync.h"

namespace {

// The function-local static is built on first use, so start-up code can store a runner in any
// order; until one is stored, callers get an empty std::function, which tests as false.
KTCMContactsSync::Runner &stored()
{
    static KTCMContactsSync::Runner runner;
    return runner;
}

KTCMContactsSync::QuickStartRunner &storedQuickStart()
{
    static KTCMContactsSync::QuickStartRunner runner;
    return runner;
}

} // namespace

namespace KTCMContactsSync {

void setRunner(Runner runner)
{
    stored() = std::move(runner);
}

const Runner &runner()
{
    return stored();
}

void setQuickStartRunner(QuickStartRunner runner)
{
    storedQuickStart() = std::move(runner);
}

const QuickStartRunner &quickStartRunner()
{
    return storedQuickStart();
}

} // namespace KTCMContactsSync
