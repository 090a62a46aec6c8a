#pragma once
// BusyScope: a long operation's busy state as a scope. Entering puts the window into its
// busy form (see CommandHost::enterBusy); leaving, which the destructor does on every
// path that has not left already, exceptions included, puts back what the operation
// changed: the window state and cursor, Stop and StopLocked, the progress bar and,
// unless told otherwise, the working directory.
//
//     BusyScope busy(host, {.stopLocked = true});
//     busy.enter();
//     ... loop, busy.stopRequested() ...
//     busy.leave();          // optional: where the closing steps put it
//     host.showMessage(QStringLiteral("Finished"));

#include "platform/workdir.h"

#include <optional>

namespace pelorin {

class CommandHost;

class BusyScope
{
public:
    struct Options
    {
        // Stop stays disabled while the operation runs (printing, the drop).
        bool stopLocked = false;
        // The progress bar goes back to 0 on leaving.
        bool resetProgress = true;
        // The working directory goes back to what it was when the scope began. Off for
        // operations whose point is to make a directory current (the listing).
        bool restoreWorkingDirectory = true;
    };

    explicit BusyScope(CommandHost &host);
    BusyScope(CommandHost &host, Options options);
    ~BusyScope();
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

    // Enters the busy form; an operation that may find nothing to do enters late.
    void enter();
    // Leaves the busy form now; idempotent, and done by the destructor otherwise.
    void leave();
    bool entered() const { return mEntered; }
    // True once after the user pressed Stop, where the window can be stopped.
    bool stopRequested();

private:
    CommandHost &mHost;
    Options mOptions;
    bool mEntered = false;
    bool mLeft = false;
    std::optional<WorkingDirectoryGuard> mWorkingDirectory;
};

} // namespace pelorin
