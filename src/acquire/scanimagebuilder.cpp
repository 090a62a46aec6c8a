/*
 * Assembles a QImage from raw scanner frames. beginFrame checks a frame's format and prepares
 * storage, reserve hands the caller a pointer to fill, commit records how many bytes were written,
 * and takeImage converts what arrived into one-bit, grey or RGB. An 8-bit Gray or Rgb frame of
 * known height whose line size matches QImage's goes straight into the image's bits; everything
 * else lands in one of three byte planes, single-colour frames each filling their own plane and
 * merging at the end. Lines that never arrived come out white.
 */
#include "acquire/scanimagebuilder.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>

namespace pelorin {

namespace {

// Larger scans are refused rather than half allocated: 2 GiB of samples per frame.
constexpr qint64 kMaxFrameBytes = qint64(std::numeric_limits<int>::max());

// Green goes to plane 1, Blue to 2 and every other kind, Gray and Rgb included, to plane 0.
int planeIndex(ScanFrameFormat::Kind kind)
{
    switch (kind) {
    case ScanFrameFormat::Kind::Green:
        return 1;
    case ScanFrameFormat::Kind::Blue:
        return 2;
    default:
        return 0;
    }
}

int channels(ScanFrameFormat::Kind kind)
{
    return kind == ScanFrameFormat::Kind::Rgb ? 3 : 1;
}

// The n-th sample of a line at depth 1, 8 or 16, as 8 bits (1-bit samples as 0 or 255).
inline int sample8(const uchar *line, int n, int depth)
{
    // Depth 1 reads the most significant bit first: n = 10 tests byte 1 with mask 0x80 >> 2 =
    // 0x20. Depth 16 reads a host-order 16-bit value and keeps its high byte, so 0xABCD gives
    // 0xAB.
    switch (depth) {
    case 1:
        return (line[n >> 3] & (0x80 >> (n & 7))) ? 255 : 0;
    case 16:
        return qFromUnaligned<quint16>(line + 2 * n) >> 8;
    default:
        return line[n];
    }
}

} // namespace

QString ScanImageBuilder::beginFrame(const ScanFrameFormat &format)
{
    if (format.depth != 1 && format.depth != 8 && format.depth != 16)
        return QStringLiteral("The scanner delivers %1 bits per sample, which cannot be shown").arg(format.depth);
    // Computed in 64 bits; e.g. 100 Rgb pixels at 16 bits is 4800 bits, so bytesPerLine must be at
    // least 600, and larger values are accepted as padding.
    const qint64 bitsPerLine = qint64(format.pixelsPerLine) * channels(format.kind) * format.depth;
    if (format.pixelsPerLine <= 0 || format.bytesPerLine <= 0 || (bitsPerLine + 7) / 8 > format.bytesPerLine)
        return QStringLiteral("The scanner reported a line size that does not fit its width");
    // With unknown height (lines ≤ 0) the size limit is left to reserve as data grows.
    if (format.lines > 0 && qint64(format.lines) * format.bytesPerLine > kMaxFrameBytes)
        return QStringLiteral("The scan is too large");

    const bool separate = format.kind != ScanFrameFormat::Kind::Gray && format.kind != ScanFrameFormat::Kind::Rgb;
    // Once a frame has begun, another is accepted only if both are single-colour frames with the
    // same width, depth and line size; mStarted is never cleared here, so a Gray or Rgb frame
    // cannot follow any frame.
    if (mStarted && (!separate || !mSeparate || format.pixelsPerLine != mFormat.pixelsPerLine ||
                     format.depth != mFormat.depth || format.bytesPerLine != mFormat.bytesPerLine))
        return QStringLiteral("The scanner's frames do not belong to one picture");

    mFormat = format;
    mStarted = true;
    mSeparate = separate;
    mPlane = planeIndex(format.kind);
    mReceived = 0;
    QByteArray &plane = mPlanes[mPlane];
    plane.clear();
    mDirect = QImage();
    // QImage pads lines to four bytes, so 101 Rgb pixels give 304 bytes against the scanner's 303
    // and fall back to a plane, while 100 grey pixels at 100 bytes match.
    if (format.lines > 0 && format.depth == 8 && !separate) {
        const bool grey = format.kind == ScanFrameFormat::Kind::Gray;
        QImage direct(format.pixelsPerLine, format.lines, grey ? QImage::Format_Indexed8 : QImage::Format_RGB888);
        if (!direct.isNull() && direct.bytesPerLine() == format.bytesPerLine) {
            if (grey) {
                QList<QRgb> ramp(256);
                for (int i = 0; i < 256; ++i)
                    ramp[i] = qRgb(i, i, i);
                direct.setColorTable(ramp);
            }
            mDirect = std::move(direct);
            mLines = format.lines;
            return {};
        }
    }
    if (format.lines > 0) {
        // The product fits in an int because the limit check above already passed.
        plane.resize(format.lines * format.bytesPerLine);
        mLines = std::max(mLines, format.lines);
    }
    return {};
}

qint64 ScanImageBuilder::expected() const
{
    return mFormat.lines > 0 ? qint64(mFormat.lines) * mFormat.bytesPerLine : 0;
}

char *ScanImageBuilder::reserve(int wanted, int *room)
{
    if (!mDirect.isNull()) {
        *room = int(std::min<qint64>(wanted, mDirect.sizeInBytes() - mReceived));
        return reinterpret_cast<char *>(mDirect.bits()) + mReceived;
    }
    QByteArray &plane = mPlanes[mPlane];
    // Unknown height: the plane doubles as needed up to the limit, e.g. 0 then 32768 then 65536
    // bytes; a request that would pass the limit gets no room and a null pointer.
    if (mFormat.lines <= 0) {
        const qint64 needed = mReceived + wanted;
        if (needed > kMaxFrameBytes) {
            *room = 0;
            return nullptr;
        }
        if (needed > plane.size())
            plane.resize(qsizetype(std::min<qint64>(kMaxFrameBytes, std::max<qint64>(needed, plane.size() * 2))));
    }
    *room = int(std::min<qint64>(wanted, plane.size() - mReceived));
    return plane.data() + mReceived;
}

void ScanImageBuilder::commit(int written)
{
    // written must not exceed the room reserve reported.
    mReceived += written;
    // Counts whole lines only: 1000 bytes at 300 per line is 3 lines.
    if (mFormat.lines <= 0)
        mLines = std::max<qint64>(mLines, mReceived / mFormat.bytesPerLine);
}

QImage ScanImageBuilder::takeImage()
{
    const int width = mFormat.pixelsPerLine;
    const int height = mLines;
    if (width <= 0 || height <= 0)
        return {};
    const int bpl = mFormat.bytesPerLine;
    const int depth = mFormat.depth;
    if (!mDirect.isNull()) {
        QImage image = std::move(mDirect);
        mDirect = QImage();
        // Lines that did not arrive are white.
        const qint64 whole = mReceived / bpl * bpl;
        std::memset(image.bits() + whole, 0xff, size_t(image.sizeInBytes() - whole));
        return image;
    }
    // Lines held by each plane; the rest stays white.
    auto linesIn = [&](int plane) {
        // The current plane counts received bytes; planes filled by earlier frames count their
        // whole size, capped at the picture's height.
        const qint64 bytes = plane == mPlane ? mReceived : mPlanes[plane].size();
        return int(std::min<qint64>(height, bytes / bpl));
    };

    if (mFormat.kind == ScanFrameFormat::Kind::Gray) {
        const int got = linesIn(0);
        const auto *src = reinterpret_cast<const uchar *>(mPlanes[0].constData());
        if (depth == 1) {
            // Grey at one bit: a set bit is black.
            QImage image(width, height, QImage::Format_Mono);
            if (image.isNull())
                return {};
            image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
            image.fill(0);
            const int bytes = (width + 7) / 8;
            for (int y = 0; y < got; ++y)
                std::memcpy(image.scanLine(y), src + qint64(y) * bpl, bytes);
            return image;
        }
        QImage image(width, height, QImage::Format_Indexed8);
        if (image.isNull())
            return {};
        QList<QRgb> grey(256);
        for (int i = 0; i < 256; ++i)
            grey[i] = qRgb(i, i, i);
        image.setColorTable(grey);
        image.fill(255);
        for (int y = 0; y < got; ++y) {
            const uchar *line = src + qint64(y) * bpl;
            uchar *out = image.scanLine(y);
            if (depth == 8)
                std::memcpy(out, line, width);
            else
                for (int x = 0; x < width; ++x)
                    out[x] = uchar(sample8(line, x, depth));
        }
        return image;
    }

    QImage image(width, height, QImage::Format_RGB888);
    if (image.isNull())
        return {};
    image.fill(Qt::white);
    if (mFormat.kind == ScanFrameFormat::Kind::Rgb) {
        const int got = linesIn(0);
        const auto *src = reinterpret_cast<const uchar *>(mPlanes[0].constData());
        for (int y = 0; y < got; ++y) {
            const uchar *line = src + qint64(y) * bpl;
            uchar *out = image.scanLine(y);
            if (depth == 8)
                std::memcpy(out, line, size_t(width) * 3);
            else
                for (int n = 0; n < width * 3; ++n)
                    out[n] = uchar(sample8(line, n, depth));
        }
        return image;
    }
    // Each plane writes every third byte from its own offset: plane 0 the red byte, 1 green, 2
    // blue.
    for (int plane = 0; plane < 3; ++plane) {
        const int got = linesIn(plane);
        const auto *src = reinterpret_cast<const uchar *>(mPlanes[plane].constData());
        for (int y = 0; y < got; ++y) {
            const uchar *line = src + qint64(y) * bpl;
            uchar *out = image.scanLine(y) + plane;
            for (int x = 0; x < width; ++x)
                out[3 * x] = uchar(sample8(line, x, depth));
        }
    }
    return image;
}

} // namespace pelorin
