#pragma once
// The program's one printer. Every print (single images, thumbnail sheets, font sheets,
// the scan window) and every printer set-up of any window use this object, so a set-up
// made in one window holds for every later print.

class QPrinter;

namespace pelorin {

// Made on first use, in high resolution: "printer device pixels" are its device pixels.
QPrinter &sharedPrinter();

} // namespace pelorin
