#pragma once
// View and clipboard copy of the selected entry, written once for the main, search and
// file list windows.

namespace pelorin {

class CommandHost;
class Picture;

// Shows the first selected entry at full size: metafiles in the metafile viewer, every
// other file (icons included) in the raster viewer; the other viewer is closed. The
// viewer's caption and status panel show the name, a blank and "height x width".
void viewCommand(CommandHost &host);

// Copies the first selected entry's image to the clipboard and says so in the window's
// message panel.
void toClipboardCommand(CommandHost &host);

// Places a picture on the clipboard: a bitmap as an image, a metafile as its metafile
// data plus a rendered image, an icon drawn into a bitmap of its size. An empty picture
// places nothing.
void copyPictureToClipboard(const Picture &picture);

} // namespace pelorin
