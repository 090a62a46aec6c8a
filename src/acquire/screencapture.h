#pragma once
// Screen capture in two steps. Arming shows the kind's start text and prompt, takes the
// hot key Ctrl+F4 from the whole display and hides every window of the program; the
// user arranges the screen and presses Ctrl+F4 in whatever program is in front. Taking
// the capture releases the key, copies the screen, the window in front (with its frame)
// or its client area as the screen shows it, shows the program again with the end text,
// and puts the picture into the scan window titled "Screen Capture".
//
// Where the key cannot be taken (another program holds it) or there is no X11 display,
// arming says so and the program stays visible: hidden, it could not be brought back.

#include <QImage>
#include <QRect>
#include <QString>

namespace pelorin {

class CommandHost;
class SysHotKey;

enum class CaptureKind { Screen, Window, Client };

struct CaptureTexts
{
    QString start;  // the main window's message panel when armed
    QString prompt; // the information box before hiding
    QString end;    // the main window's message panel afterwards
};
CaptureTexts captureTexts(CaptureKind kind);

// Arms key (one of the main window's three) for kind; host is the main window.
void armCapture(CommandHost &host, SysHotKey &key, CaptureKind kind);
// Runs on the key's press: copies the area and hands it to the scan window. The program
// is shown again and the end text written on every path; a failure then raises
// pelorin::Error and the scan window is not shown.
void takeCapture(CommandHost &host, SysHotKey &key, CaptureKind kind);
// Releases an armed key and shows the program again if it is hidden (the main window
// was activated some other way).
void releaseCapture(SysHotKey &key);

// The pixels of rect in the display's coordinates, as the screen shows them. Parts
// outside every screen are black; the picture always has rect's size.
QImage grabScreenArea(const QRect &rect);
// The whole primary screen.
QImage grabPrimaryScreen();

} // namespace pelorin
