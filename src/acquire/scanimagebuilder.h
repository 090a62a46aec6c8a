#pragma once
// Turns the frames a scanner delivers into one QImage: grey at 1, 8 or 16 bits, colour
// interleaved in one frame or as three single-colour frames, with a known height or one
// that is only known at the end (hand scanners). Plain data in, image out: no device and
// no thread of its own, so the scan worker and the tests drive it alike.

#include <QByteArray>
#include <QImage>
#include <QString>

namespace pelorin {

struct ScanFrameFormat
{
    enum class Kind { Gray, Rgb, Red, Green, Blue };
    Kind kind = Kind::Gray;
    int bytesPerLine = 0;
    int pixelsPerLine = 0;
    int lines = -1; // -1: unknown until the frame ends
    int depth = 8;  // bits per sample: 1, 8 or 16 (16-bit samples in the machine's byte order)
};

class ScanImageBuilder
{
public:
    // Starts a frame. Returns an empty string, or why the frame cannot be taken (an odd
    // depth, sizes that do not fit together, a colour frame that does not match the first).
    QString beginFrame(const ScanFrameFormat &format);
    // Room for the next bytes of the current frame; the caller writes up to the returned
    // size there and reports what it wrote with commit. Grows the buffer when the height
    // is unknown.
    char *reserve(int wanted, int *room);
    void commit(int written);
    // The bytes received in the current frame and the bytes it is expected to hold (0
    // when the height is unknown).
    qint64 received() const { return mReceived; }
    qint64 expected() const;

    // The image of the frames so far: grey scans as 8-bit palette images (1-bit scans as
    // black and white), colour as 24-bit. Lines that did not arrive stay white. Null when
    // no whole line arrived. Ends the builder's use.
    QImage takeImage();

private:
    ScanFrameFormat mFormat;
    QByteArray mPlanes[3]; // Gray or Rgb in [0]; Red, Green, Blue in [0], [1], [2]
    // An 8-bit grey or colour frame of known height whose lines are laid out as the
    // image's own is read straight into the image, with no copy afterwards.
    QImage mDirect;
    bool mStarted = false;
    bool mSeparate = false;
    int mPlane = 0;
    qint64 mReceived = 0;
    int mLines = 0; // the height of the image: the frame's own or the most lines received
};

} // namespace pelorin
