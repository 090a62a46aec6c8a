#pragma once
// The batch conversion, written once for the main, search and file list windows: each
// window's Convert1Click calls convertCommand with itself as the host.

namespace pelorin {

class CommandHost;

// Converts the host's selected files into the format, colour depth and target directory
// chosen in the convert dialog (ConvertForm), in list order, with the overwrite question,
// progress and, where the window allows it, Stop.
void convertCommand(CommandHost &host);

} // namespace pelorin
