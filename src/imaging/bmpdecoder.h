#pragma once
// Our decoder for Windows and OS/2 bitmaps: BMP files, headerless DIBs, the bitmaps
// inside icons and those metafiles carry. Every count and offset in the data is checked
// before use; a damaged file gives whatever rows were decodable and a status saying what
// was wrong.

#include <QByteArrayView>
#include <QImage>
#include <QList>
#include <QString>

#include "imaging/codec/status.h"

namespace pelorin::bmp {

using Status = codec::DecodeStatus;

struct Result
{
    QImage image;
    Status status = Status::Ok;
};

// Which bits of 16 and 32-bit pixels give alpha.
enum class DibAlpha {
    Mask,           // the alpha mask of a bit-field header (files and icons)
    AlphaBitFields, // only that of the alpha bit-field compression (metafile bitmaps)
    FourthByte      // that, or the fourth byte of plain 32-bit pixels (metafile alpha blending)
};

// How a DIB held apart from a file is read.
struct DibOptions
{
    // The colour table holds 16-bit indices into this palette (a metafile's palette
    // colours) instead of colours; null for a table of colours.
    const QList<QRgb> *palette = nullptr;
    DibAlpha alpha = DibAlpha::Mask;
    // Pixels run-length data skips stay clear (a metafile leaves them unpainted) rather
    // than taking the first colour; the picture is then 32-bit.
    bool clearSkips = false;
};

// A BMP file ("BM", or the first bitmap of an OS/2 "BA" array) or a headerless DIB.
Result readFile(QByteArrayView data);

// The DIB of an icon entry: its height counts the colour bitmap and the AND mask that
// follows it; the mask (or a 32-bit image's alpha) gives the transparency.
Result readIconDib(QByteArrayView dib);

// A DIB whose header and colour table are `info` and whose pixel bits are `bits`.
Result readDib(QByteArrayView info, QByteArrayView bits, const DibOptions &options);

// A packed DIB: header, colour table and pixel bits in one block.
Result readPackedDib(QByteArrayView packed, const DibOptions &options);

} // namespace pelorin::bmp
