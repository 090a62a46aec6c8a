#pragma once
// Printing one image and the printer set-up, written once for the main, search and file
// list windows (through CommandHost) and for the two viewers.

#include <functional>

class QPainter;
class QString;

namespace pelorin {

class CommandHost;
class ImageComponent;
class Picture;
class ViewerWindow;

// Print of the selected entry: print dialog, print options, one page with the
// decorations and the image at (0, 100), enlarged by the scale (raster) or the scale - 1
// (metafiles and icons). A failure to load or draw the image is reported as
// "Error Printing File " + name and the page still comes out.
void printImageCommand(CommandHost &host);

// Printer set-up of a window: its message, then the system set-up dialog on the one printer.
void printerSetUpCommand(CommandHost &host);

// Draws an image into the rectangle the print layout gives for factor: a raster
// component through a plain bitmap of its picture, a metafile played into it, an icon
// at its own size at (0, 100). Raises pelorin::Error when there is nothing to draw.
void drawRasterForPrint(QPainter &painter, ImageComponent &component, int factor);
void drawPictureForPrint(QPainter &painter, const Picture &picture, int factor);

// Print from a viewer: the viewer's own picture (no loading), title "Pelorin", the
// viewer's status panel showing printingText and then "Finished Printing". Errors are
// not caught here; the job still ends.
void printFromViewer(ViewerWindow &viewer, const QString &printingText, int factorDelta,
                     const std::function<void(QPainter &, int factor)> &draw);

} // namespace pelorin
