// Our PCX reader: 1, 2 and 4 bits in one plane, 1 bit in two to four planes (EGA),
// 8 bits with the 256-colour palette trailer, and 8 bits in three or four planes (true
// colour, the fourth plane alpha). Every size and offset is checked against the data;
// a truncated file yields the lines decoded so far and the status "file truncated".
#include "imaging/codec/codec.h"
#include "imaging/codec/palettes.h"
#include "imaging/codec/pcxformat.h"
#include "imaging/pixellimit.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace pelorin::codec {

namespace {

using namespace pcx;

// Reads a little-endian 16-bit value, so the result is 0 to 65535; for example, the bytes 0x34,
// 0x12 give 0x1234.
int word(const uchar *p)
{
    return p[0] | (p[1] << 8);
}

// palette points into the caller's buffer rather than holding a copy, so it is valid only while
// that data lives.
struct Header
{
    int version = 0;
    int encoding = 0;
    int bitsPerPixel = 0;
    int planes = 0;
    int bytesPerLine = 0;
    int width = 0;
    int height = 0;
    int dpiX = 0;
    int dpiY = 0;
    const uchar *palette = nullptr;
};

// Reads fixed offsets, so the caller must pass at least kHeaderSize bytes; decode checks this
// before calling.
int parseHeader(const uchar *d, Header &h)
{
    if (d[kOffManufacturer] != kManufacturer)
        return kNotPcx;
    h.version = d[kOffVersion];
    h.encoding = d[kOffEncoding];
    h.bitsPerPixel = d[kOffBitsPerPixel];
    h.planes = d[kOffPlanes];
    h.bytesPerLine = word(d + kOffBytesPerLine);
    h.dpiX = word(d + kOffHorizontalDpi);
    h.dpiY = word(d + kOffVerticalDpi);
    h.palette = d + kOffPalette;
    const int xMin = word(d + kOffXMin), yMin = word(d + kOffYMin);
    const int xMax = word(d + kOffXMax), yMax = word(d + kOffYMax);
    if (h.encoding > kEncodingRle || xMax < xMin || yMax < yMin || h.planes == 0)
        return kBadHeader;
    // The bounds are inclusive: xMin 0 and xMax 639 give a width of 640. Because the bounds are
    // 16-bit, the width is at most 65536.
    h.width = xMax - xMin + 1;
    h.height = yMax - yMin + 1;

    const int bpp = h.bitsPerPixel;
    // bpp * planes <= 4 allows 1 bit in up to four planes, 2 bits in up to two planes, and 4 bits
    // in a single plane.
    const bool indexed = (bpp == 1 || bpp == 2 || bpp == 4) && bpp * h.planes <= 4;
    const bool eightBit = bpp == 8 && (h.planes == 1 || h.planes == 3 || h.planes == 4);
    if (!indexed && !eightBit)
        return kUnsupportedDepth;
    // Each plane row must hold the width's bits; for example, a width of 10 at 1 bit needs (10 +
    // 7) / 8 = 2 bytes. The qint64 keeps the product from overflowing.
    if (h.bytesPerLine < (qint64(h.width) * bpp + 7) / 8)
        return kBadHeader;
    if (!withinPixelLimit(h.width, h.height))
        return kImageTooLarge;
    return kOk;
}

// The run-length (or plain) byte stream of the image data. Runs may cross lines.
class Stream
{
public:
    Stream(const uchar *begin, const uchar *end, bool rle) : mPos(begin), mEnd(end), mRle(rle) {}

    // Fills buf with n bytes; returns false when the data ends first, leaving the bytes
    // that were there at the front of buf.
    bool read(uchar *buf, qsizetype n)
    {
        qsizetype i = 0;
        while (i < n) {
            // A run left over from the previous call is used first, which is how a run can carry
            // from one line into the next.
            if (mRun > 0) {
                const qsizetype take = std::min<qsizetype>(mRun, n - i);
                std::memset(buf + i, mValue, size_t(take));
                i += take;
                mRun -= int(take);
                continue;
            }
            if (mPos >= mEnd)
                return false;
            const uchar b = *mPos++;
            // In RLE data, a byte with both flag bits set holds a count in its low bits, and the
            // next byte is the value to repeat. In plain data every byte is a literal.
            if (mRle && (b & kRunFlag) == kRunFlag) {
                // A run marker that is the last byte has no value byte to go with it, so it counts
                // as truncation.
                if (mPos >= mEnd)
                    return false;
                mRun = b & kMaxRun;
                mValue = *mPos++;
            } else {
                buf[i++] = b;
            }
        }
        return true;
    }

private:
    const uchar *mPos;
    const uchar *mEnd;
    bool mRle;
    int mRun = 0;
    uchar mValue = 0;
};

// Extracts pixel x from a packed row, high bits first. For bpp 2 and x 5 it reads byte 1 shifted
// right by 6 - 2 = 4.
int sample(const uchar *row, int x, int bpp)
{
    switch (bpp) {
    case 1:
        return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 2:
        return (row[x >> 2] >> (6 - 2 * (x & 3))) & 3;
    case 4:
        return (row[x >> 1] >> (4 - 4 * (x & 1))) & 15;
    default:
        return row[x];
    }
}

// colours is at most 16, so only the 48 header bytes are read.
QList<QRgb> headerPalette(const Header &h, int colours)
{
    QList<QRgb> palette;
    for (int i = 0; i < colours; ++i)
        palette.append(qRgb(h.palette[3 * i], h.palette[3 * i + 1], h.palette[3 * i + 2]));
    // A header palette that cannot tell the colours apart is a blank one: black and white
    // for one bit, the EGA colours for more.
    if (colours == 2 && palette[0] == palette[1])
        return blackWhitePalette();
    // Tests all 48 bytes, even when fewer colours are used.
    if (std::all_of(h.palette, h.palette + 48, [](uchar c) { return c == 0; }))
        return egaPalette().mid(0, colours);
    return palette;
}

QList<QRgb> trailerPalette(const uchar *p)
{
    QList<QRgb> palette;
    palette.reserve(256);
    for (int i = 0; i < 256; ++i)
        palette.append(qRgb(p[3 * i], p[3 * i + 1], p[3 * i + 2]));
    return palette;
}

QList<QRgb> greyPalette()
{
    QList<QRgb> palette;
    palette.reserve(256);
    for (int i = 0; i < 256; ++i)
        palette.append(qRgb(i, i, i));
    return palette;
}

ReadResult decode(const uchar *data, qsizetype size)
{
    ReadResult result;
    if (size < qsizetype(kHeaderSize)) {
        // Data that is too short but starts with the manufacturer byte counts as truncated rather
        // than foreign.
        result.status = size > 0 && data[0] == kManufacturer ? kTruncated : kNotPcx;
        return result;
    }
    Header h;
    result.status = parseHeader(data, h);
    if (result.status <= 0)
        return result;

    const uchar *dataEnd = data + size;
    const bool trueColour = h.bitsPerPixel == 8 && h.planes > 1;
    const int bits = h.bitsPerPixel * h.planes;
    QList<QRgb> palette;
    if (bits == 8) {
        // The 256-colour palette follows the image data, introduced by its marker byte.
        const qsizetype trailer = qsizetype(kPaletteTrailerSize);
        // Cutting dataEnd before the trailer stops the stream from decoding the palette as pixels.
        // Without the marker, a grey ramp is used instead.
        if (size >= qsizetype(kHeaderSize) + trailer && data[size - trailer] == kPaletteMarker) {
            palette = trailerPalette(data + size - trailer + 1);
            dataEnd = data + size - trailer;
        } else {
            palette = greyPalette();
        }
    } else if (!trueColour) {
        // For example, 1 bit in four planes gives 16 colours.
        palette = headerPalette(h, 1 << bits);
    }

    const QImage::Format format =
        trueColour ? (h.planes == 4 ? QImage::Format_ARGB32 : QImage::Format_RGB32) : QImage::Format_Indexed8;
    QImage image(h.width, h.height, format);
    if (image.isNull()) {
        result.status = kOutOfMemory;
        return result;
    }
    if (trueColour) {
        // The fill means that rows after a truncation stay black, transparent or index 0.
        image.fill(h.planes == 4 ? Qt::transparent : Qt::black);
    } else {
        image.setColorTable(palette);
        image.fill(0);
    }
    if (h.dpiX > 0 && h.dpiY > 0) {
        // Converts dots per inch to dots per metre: 300 dpi gives 11811.
        image.setDotsPerMeterX(qRound(h.dpiX / 0.0254));
        image.setDotsPerMeterY(qRound(h.dpiY / 0.0254));
    }

    const qsizetype bpl = h.bytesPerLine;
    // One buffer holds every plane of a line, each plane bpl bytes long, one after another.
    std::vector<uchar> line(size_t(bpl * h.planes));
    Stream stream(data + kHeaderSize, dataEnd, h.encoding == kEncodingRle);
    for (int y = 0; y < h.height && result.status > 0; ++y) {
        // Clearing the buffer first leaves zeros after the bytes that a short read delivered.
        std::fill(line.begin(), line.end(), uchar(0));
        if (!stream.read(line.data(), qsizetype(line.size())))
            result.status = kTruncated; // this line keeps what was there
        if (trueColour) {
            auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
            // The planes come in the order red, green, blue, then alpha.
            const uchar *r = line.data(), *g = r + bpl, *b = g + bpl;
            const uchar *a = h.planes == 4 ? b + bpl : nullptr;
            for (int x = 0; x < h.width; ++x)
                out[x] = qRgba(r[x], g[x], b[x], a ? a[x] : 255);
        } else {
            uchar *out = image.scanLine(y);
            for (int x = 0; x < h.width; ++x) {
                int index = 0;
                for (int p = 0; p < h.planes; ++p)
                    index |= sample(line.data() + p * bpl, x, h.bitsPerPixel) << (p * h.bitsPerPixel);
                out[x] = uchar(index);
            }
        }
    }
    result.image = image;
    return result;
}

} // namespace

ReadResult readPcxData(QByteArrayView data)
{
    // An allocation failure anywhere in decoding becomes kOutOfMemory with a null image.
    try {
        return decode(reinterpret_cast<const uchar *>(data.data()), data.size());
    } catch (const std::bad_alloc &) {
        return {QImage(), kOutOfMemory};
    }
}

ReadResult readPcx(const QString &path)
{
    QFile file(path);
    // A missing path, a directory or an unopenable file, and a failed read get separate statuses
    // before any decoding starts.
    if (!file.exists())
        return {QImage(), kFileNotFound};
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
        return {QImage(), kCannotRead};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {QImage(), kCannotRead};
    return readPcxData(bytes);
}

} // namespace pelorin::codec
