#pragma once
// Copy and move of the selected files of a list window into a directory asked for in the
// copy dialog; the same command for the main, search and file list windows.

namespace pelorin {

class CommandHost;

enum class CopyMode { Copy, Move };

void copyCommand(CommandHost &host, CopyMode mode);

} // namespace pelorin
