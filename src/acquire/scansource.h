#pragma once
// The scanner as the windows use it: choosing the source ("Select Twain") and acquiring
// an image into an image component ("Acquire"). The chosen source holds for the rest of
// the run and its device stays open between scans, so its settings are kept. One select
// or acquire runs at a time: a call made while one runs returns at once and does nothing.

#include <QString>

#include <memory>

class QWidget;

namespace pelorin {

class ImageComponent;
class ScanDevice;

class ScanSource
{
public:
    ScanSource();
    ~ScanSource();

    // Lists the scanners and lets the user choose one in a dialog owned by owner. A
    // failure shows the library's text; the previous choice then stays.
    void select(QWidget *owner);
    // Opens the chosen scanner (the first one found when none was chosen), shows its
    // settings, scans with progress and a Cancel, and puts the picture into component
    // at the component's reading depth. A failure shows the library's text and then
    // "Scanning Image Failed", and a scan that failed leaves the component empty.
    // Cancelling the settings or the scan changes nothing. Returns whether a picture arrived.
    bool acquire(ImageComponent &component, QWidget *owner);

    bool isBusy() const { return mBusy; }
    const QString &chosenDevice() const { return mChosen; }
    // Closes the device and forgets the choice.
    void reset();

private:
    ScanDevice *openDevice(QString *error);

    QString mChosen;
    std::unique_ptr<ScanDevice> mDevice;
    bool mBusy = false;
};

// The source of this run.
ScanSource &scanSource();

} // namespace pelorin
