#pragma once
// Delete of the selected files of a list window, after one confirmation: to the trash
// where the window and the Recycle Files option say so, else for good.

namespace pelorin {

class CommandHost;

// recycle: the state of the main window's Recycle Files option when the command runs.
void deleteCommand(CommandHost &host, bool recycle);

} // namespace pelorin
