#include "shell/busyscope.h"

#include "shell/appstate.h"
#include "shell/commandhost.h"

namespace pelorin {

BusyScope::BusyScope(CommandHost &host) : BusyScope(host, Options{}) {}

BusyScope::BusyScope(CommandHost &host, Options options) : mHost(host), mOptions(options)
{
    if (mOptions.restoreWorkingDirectory)
        mWorkingDirectory.emplace();
    // A Stop pressed before the operation began is not meant for it.
    appState().StopFlag = false;
    if (mOptions.stopLocked)
        appState().StopLocked = true;
}

BusyScope::~BusyScope()
{
    try {
        leave();
    } catch (...) {
        // Leaving must not throw out of a destructor; the window state is put back below.
    }
}

void BusyScope::enter()
{
    if (mEntered || mLeft)
        return;
    mEntered = true;
    mHost.enterBusy();
}

void BusyScope::leave()
{
    if (mLeft)
        return;
    mLeft = true;
    // The window leaves its busy form whether or not it was entered, as EnableWindow does:
    // that is harmless when it was not.
    mHost.leaveBusy();
    if (mOptions.stopLocked)
        appState().StopLocked = false;
    appState().StopFlag = false;
    if (mOptions.resetProgress)
        mHost.setProgress(0);
    mWorkingDirectory.reset();
}

bool BusyScope::stopRequested()
{
    return mEntered && !mLeft && mHost.takeStopRequest();
}

} // namespace pelorin
