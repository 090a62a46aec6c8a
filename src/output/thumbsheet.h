#pragma once
// The thumbnail sheet: every entry of a window's list printed as a grid of enlarged
// thumbnails with the file name under each, row by row and page by page, with the page
// decorations of the print options. Written once for the main, search and file list
// windows.

namespace pelorin {

class CommandHost;

// The sheet of all entries, in list order, selected or not. The entries are taken when
// the sheet starts, so a list that changes meanwhile changes nothing. Each image goes to
// the page at the resolution of its cell, decoded ahead on worker threads; a file that
// cannot be loaded gets "Error Creating Thumb Nail For " + caption and an "Error" cell,
// and the sheet goes on.
void thumbnailSheetCommand(CommandHost &host);

} // namespace pelorin
