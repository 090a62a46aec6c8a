// Fixed palettes of the codec library.
#include "imaging/codec/palettes.h"

namespace pelorin::codec {

// Sixteen colours, with black at index 0 and white at index 15; index 7 is the light grey 192 and
// index 8 the darker grey 128.
QList<QRgb> vgaPalette()
{
    return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
            qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
            qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
            qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
}

// Two entries: index 0 black and index 1 white. headerPalette falls back to this for a one-bit
// image whose two header colours are equal.
QList<QRgb> blackWhitePalette()
{
    return {qRgb(0, 0, 0), qRgb(255, 255, 255)};
}

// Sixteen colours built from the levels 0, 85, 170 and 255. headerPalette returns its first 2, 4
// or 16 entries when the header palette is all zero.
QList<QRgb> egaPalette()
{
    return {qRgb(0, 0, 0),     qRgb(0, 0, 170),    qRgb(0, 170, 0),    qRgb(0, 170, 170),
            qRgb(170, 0, 0),   qRgb(170, 0, 170),  qRgb(170, 85, 0),   qRgb(170, 170, 170),
            qRgb(85, 85, 85),  qRgb(85, 85, 255),  qRgb(85, 255, 85),  qRgb(85, 255, 255),
            qRgb(255, 85, 85), qRgb(255, 85, 255), qRgb(255, 255, 85), qRgb(255, 255, 255)};
}

} // namespace pelorin::codec
