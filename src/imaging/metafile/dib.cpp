#include "imaging/metafile/dib.h"

#include "imaging/bmpdecoder.h"
#include "imaging/metafile/bytereader.h"

#include <algorithm>
#include <cstdlib>

namespace pelorin::metafile {

namespace {

// The compression field of a DIB header: 1 and 2 are the run-length encodings.
bool runLength(const ByteReader &info)
{
    if (!info.fits(0, 20) || info.u32(0) < 40)
        return false;
    const quint32 compression = info.u32(16);
    return compression == 1 || compression == 2;
}

// The picture as the player draws it: colours in 32 bits; a bitmap whose data breaks off
// is not drawn, except run-length data, which draws what it reached.
QImage forPlayer(bmp::Result decoded, bool rle, bool useAlpha)
{
    QImage &image = decoded.image;
    if (image.isNull())
        return {};
    if (decoded.status != bmp::Status::Ok && !rle)
        return {};
    if (image.format() == QImage::Format_Indexed8)
        return image.convertToFormat(QImage::Format_RGB32);
    if (image.format() != QImage::Format_ARGB32 || rle)
        return image;
    // Pixels stored premultiplied (as alpha blending expects them) are kept as they are;
    // a bitmap whose alpha is nowhere set is one whose fourth byte is unused.
    bool anyAlpha = false;
    for (int y = 0; y < image.height() && !anyAlpha; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width() && !anyAlpha; ++x)
            anyAlpha = qAlpha(line[x]) != 0;
    }
    if (!anyAlpha)
        return image.convertToFormat(QImage::Format_RGB32);
    if (useAlpha)
        image.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    return image;
}

bmp::DibOptions optionsFor(int usage, const QList<QRgb> &palette, bool useAlpha)
{
    bmp::DibOptions options;
    options.palette = usage == 1 ? &palette : nullptr;
    options.alpha = useAlpha ? bmp::DibAlpha::FourthByte : bmp::DibAlpha::AlphaBitFields;
    options.clearSkips = true;
    return options;
}

// Runs and skips can address a large bitmap from few bytes; a run-length bitmap far
// larger than its data could describe is refused, so that a metafile of many small
// records cannot make the player allocate large pictures for each.
bool plausibleRunLength(const ByteReader &info, qint64 dataBytes)
{
    const qint64 width = info.fits(0, 12) ? qint64(info.i32(4)) : 0;
    const qint64 height = info.fits(0, 12) ? std::abs(qint64(info.i32(8))) : 0;
    return width * height <= std::max<qint64>(1 << 20, dataBytes * 1024);
}

} // namespace

QImage decodeDib(QByteArrayView infoBytes, QByteArrayView bitsBytes, int usage, const QList<QRgb> &palette,
                 bool useAlpha)
{
    const ByteReader info(infoBytes);
    const bool rle = runLength(info);
    if (rle && !plausibleRunLength(info, bitsBytes.size()))
        return {};
    return forPlayer(bmp::readDib(infoBytes, bitsBytes, optionsFor(usage, palette, useAlpha)), rle, useAlpha);
}

bool dibIsTopDown(QByteArrayView info)
{
    const ByteReader in(info);
    return in.fits(0, 12) && in.u32(0) >= 40 && in.i32(8) < 0;
}

QRectF dibSourceRect(QRectF src, const QImage &image, QByteArrayView info)
{
    if (!dibIsTopDown(info))
        src.moveTop(image.height() - src.top() - src.height());
    return src;
}

QImage decodePackedDib(QByteArrayView packed, int usage, const QList<QRgb> &palette)
{
    const ByteReader info(packed);
    const bool rle = runLength(info);
    if (rle && !plausibleRunLength(info, packed.size()))
        return {};
    return forPlayer(bmp::readPackedDib(packed, optionsFor(usage, palette, false)), rle, false);
}

QImage decodeBitmap16(QByteArrayView data, int bitsOffset)
{
    // type i16, width i16, height i16, widthBytes i16, planes u8, bitsPixel u8, bits.
    const ByteReader in(data);
    try {
        const int width = in.i16(2), height = in.i16(4), widthBytes = in.i16(6);
        const int planes = in.u8(8), bpp = in.u8(9);
        if (width <= 0 || height <= 0 || planes != 1 || widthBytes <= 0 || (bpp != 1 && bpp != 8 && bpp != 24))
            return {};
        if (qint64(width) * bpp > qint64(widthBytes) * 8)
            return {};
        const qint64 start = bitsOffset;
        in.require(start, qint64(widthBytes) * height);
        QImage image(width, height, QImage::Format_RGB32);
        if (image.isNull())
            return {};
        for (int y = 0; y < height; ++y) {
            QRgb *dst = reinterpret_cast<QRgb *>(image.scanLine(y));
            const qint64 row = start + qint64(y) * widthBytes;
            for (int x = 0; x < width; ++x) {
                if (bpp == 1) {
                    dst[x] = (in.u8(row + x / 8) >> (7 - x % 8)) & 1 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
                } else if (bpp == 8) {
                    const int v = in.u8(row + x);
                    dst[x] = qRgb(v, v, v);
                } else {
                    dst[x] = qRgb(in.u8(row + 3 * x + 2), in.u8(row + 3 * x + 1), in.u8(row + 3 * x));
                }
            }
        }
        return image;
    } catch (const RecordOutOfBounds &) {
        return {};
    }
}

} // namespace pelorin::metafile
