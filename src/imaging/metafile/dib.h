#pragma once
// Device-independent bitmaps as metafiles carry them: a BITMAPINFO (core, info or
// V4/V5 header plus colour table) and the pixel bits, uncompressed, RLE, bit fields,
// or embedded JPEG/PNG, decoded by the one bitmap decoder (imaging/bmpdecoder.h) and
// handed to the player in 32 bits. Anything that does not fit gives a null image.

#include <QByteArrayView>
#include <QImage>
#include <QList>
#include <QRectF>

namespace pelorin::metafile {

// usage: 0 colour table of RGB values, 1 of indices into palette (DIB_PAL_COLORS).
// useAlpha keeps the fourth byte of 32-bit pixels as alpha.
QImage decodeDib(QByteArrayView info, QByteArrayView bits, int usage, const QList<QRgb> &palette,
                 bool useAlpha = false);

// Whether the DIB whose header starts info is stored top row first. Source rectangles
// of the DIB drawing functions count rows from the bottom of bottom-up bitmaps.
bool dibIsTopDown(QByteArrayView info);

// A source rectangle of a DIB drawing function as rows of the decoded image.
QRectF dibSourceRect(QRectF src, const QImage &image, QByteArrayView info);

// A packed DIB (header, colours and bits in one block), as WMF records hold them.
QImage decodePackedDib(QByteArrayView packed, int usage, const QList<QRgb> &palette);

// A WMF Bitmap16 (device-dependent bitmap header); its bits start at bitsOffset.
QImage decodeBitmap16(QByteArrayView data, int bitsOffset);

} // namespace pelorin::metafile
