// Our BMP writer: the classic 14-byte file header and 40-byte information header,
// uncompressed, bottom-up, at 1, 4 (also depth 0, the VGA palette), 8 or 24 bits.
#include "imaging/codec/codec.h"
#include "imaging/codec/writersupport.h"

#include <QtEndian>

#include <cstring>

#include <new>

namespace pelorin::codec {

namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;

void put16(uchar *p, int v)
{
    qToLittleEndian<quint16>(quint16(v), p);
}

void put32(uchar *p, quint32 v)
{
    qToLittleEndian<quint32>(v, p);
}

// Writes a whole BMP into out and returns kOk, kOutOfMemory or kImageTooLarge. Pixels take one of
// three paths: 32-bit rows copied 3 bytes of every 4, BGR888 rows copied whole, or indexed rows
// packed by detail::packRow at the depth indexedImage chose.
int encode(const QImage &source, int depth, QByteArray &out)
{
    detail::IndexedImage indexed;
    QImage rgb;
    int bits = 24;
    // 32-bit pixels lie in memory as blue, green, red, unused: the file's order less one byte.
    const bool direct = depth == 24 && Q_BYTE_ORDER == Q_LITTLE_ENDIAN &&
                        (source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32);
    if (direct) {
        rgb = source;
    } else if (depth == 24) {
        rgb = source.convertToFormat(QImage::Format_BGR888); // the file's byte order
        if (rgb.isNull())
            return kOutOfMemory;
    } else {
        indexed = detail::indexedImage(source, depth);
        if (indexed.image.isNull())
            return kOutOfMemory;
        bits = indexed.bits;
    }
    const QImage &image = depth == 24 ? rgb : indexed.image;
    const QList<QRgb> palette = depth == 24 ? QList<QRgb>() : image.colorTable();
    // Rows are padded to 4 bytes: width 10 at 4 bits gives (40 + 31) / 32 * 4 = 8 bytes.
    const qint64 rowBytes = (qint64(image.width()) * bits + 31) / 32 * 4;
    // Example for a 16-colour palette: 14 + 40 + 64 = 118.
    const qint64 offset = kFileHeaderSize + kInfoHeaderSize + 4 * qint64(palette.size());
    const qint64 fileSize = offset + rowBytes * image.height();
    // The size fields hold 32 bits, so larger files are refused.
    if (fileSize > qint64(0x7fffffff))
        return kImageTooLarge;
    out = QByteArray(qsizetype(fileSize), Qt::Uninitialized);
    // Zeroing the headers and palette leaves every field not written below at 0.
    std::memset(out.data(), 0, size_t(offset));
    auto *d = reinterpret_cast<uchar *>(out.data());

    d[0] = 'B';
    d[1] = 'M';
    put32(d + 2, quint32(fileSize));
    put32(d + 10, quint32(offset));
    uchar *info = d + kFileHeaderSize;
    put32(info, kInfoHeaderSize);
    put32(info + 4, quint32(image.width()));
    // A positive height declares bottom-up rows, as the row loop writes them.
    put32(info + 8, quint32(image.height()));
    put16(info + 12, 1);
    put16(info + 14, bits);
    put32(info + 16, 0); // no compression
    put32(info + 20, quint32(rowBytes * image.height()));
    put32(info + 24, quint32(qMax(0, source.dotsPerMeterX())));
    put32(info + 28, quint32(qMax(0, source.dotsPerMeterY())));
    // The colours-used field equals the palette size, so it is 0 for 24 bits.
    put32(info + 32, quint32(palette.size()));
    put32(info + 36, 0);
    uchar *entry = info + kInfoHeaderSize;
    for (QRgb c : palette) {
        entry[0] = uchar(qBlue(c));
        entry[1] = uchar(qGreen(c));
        entry[2] = uchar(qRed(c));
        entry[3] = 0;
        entry += 4;
    }
    for (int y = 0; y < image.height(); ++y) {
        // Image row 0 goes to the last row of the file.
        uchar *row = d + offset + rowBytes * (image.height() - 1 - y);
        const uchar *in = image.constScanLine(y);
        std::memset(row, 0, size_t(rowBytes)); // the padding at the end of the row
        if (direct) {
            for (int x = 0; x < image.width(); ++x)
                std::memcpy(row + 3 * x, in + 4 * x, 3);
        } else if (bits == 24) {
            std::memcpy(row, in, size_t(image.width()) * 3);
        } else {
            detail::packRow(in, image.width(), bits, row, rowBytes);
        }
    }
    return kOk;
}

} // namespace

int writeBmp(const QImage &image, const QString &path, int depth)
{
    return detail::encodeAndWrite(image, path, depth, [&](QByteArray &bytes) { return encode(image, depth, bytes); });
}

} // namespace pelorin::codec
