/*
 * Reads TIFF pages that libtiff's RGBA interface cannot show: single-sample grey data in wide
 * integers or floating point, and 16-bit unsigned CMYK. hasGreySamples and hasWideCmyk decide
 * whether a page qualifies, and readGreySamples and readWideCmyk decode it. Both decoders describe
 * the page's strips or tiles with blocksOf and decode block by block with libtiff. They keep every
 * row a short read holds in full and report through `complete` whether anything was missing. Grey
 * pages pass through visitSamples twice, once to find the span of finite values and once to place
 * each value on 0–255. RowReader turns each sample into a double as formatOf describes it.
 */
#include "imaging/tiffsamples.h"

#include "imaging/pixellimit.h"

#include <QFloat16>
#include <QtNumeric>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <tuple>
#include <utility>
#include <vector>

namespace pelorin::tiff {

namespace {

// The sample layout a page declares, enough for RowReader to unpack a sample and for the grey
// mapping to invert it.
struct Format
{
    int bits = 0;
    int kind = SAMPLEFORMAT_UINT;
    bool whiteIsZero = false;
};

// Bits and sample format fall back to libtiff's defaults. Photometric is read without a default,
// so when the tag is absent it stays 0 and the page counts as not min-is-white.
Format formatOf(TIFF *file)
{
    Format format;
    uint16_t bits = 0;
    uint16_t kind = SAMPLEFORMAT_UINT;
    uint16_t photometric = 0;
    TIFFGetFieldDefaulted(file, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(file, TIFFTAG_SAMPLEFORMAT, &kind);
    TIFFGetField(file, TIFFTAG_PHOTOMETRIC, &photometric);
    format.bits = bits;
    format.kind = kind;
    format.whiteIsZero = photometric == PHOTOMETRIC_MINISWHITE;
    return format;
}

// Unpacks one row of samples. libtiff has already put 16, 24, 32 and 64-bit samples in
// the machine's byte order; other widths are a bit stream, most significant bit first.
class RowReader
{
public:
    RowReader(const uchar *row, const Format &format) : mRow(row), mFormat(format) {}

    // Returns the next sample as a double, whatever its stored kind.
    double next()
    {
        switch (mFormat.kind) {
        case SAMPLEFORMAT_IEEEFP:
            return nextFloat();
        case SAMPLEFORMAT_INT: {
            const quint64 raw = nextBits();
            const quint64 sign = quint64(1) << (mFormat.bits - 1);
            // With 12 bits, raw 0xFFF gives 0xFFF ^ 0x800 = 2047, and 2047 - 2048 = -1.
            return double(qint64(raw ^ sign) - qint64(sign)); // sign-extended
        }
        default:
            return double(nextBits());
        }
    }

private:
    // Handles 16, 32 and any other width as 64. hasGreySamples admits only those three
    // floating-point widths.
    double nextFloat()
    {
        const uchar *p = mRow + mBit / 8;
        mBit += mFormat.bits;
        if (mFormat.bits == 16) {
            qfloat16 half;
            std::memcpy(&half, p, 2);
            return double(float(half));
        }
        if (mFormat.bits == 32) {
            float single;
            std::memcpy(&single, p, 4);
            return single;
        }
        double value;
        std::memcpy(&value, p, 8);
        return value;
    }

    // Byte-aligned widths are assembled from whole bytes in the machine's order. A 24-bit sample
    // on a little-endian machine shifts its bytes by 0, 8 and 16, and on a big-endian one by 16, 8
    // and 0. Other widths are read one bit at a time, so 12-bit samples take the first from all of
    // byte 0 and the top four bits of byte 1.
    quint64 nextBits()
    {
        const int bits = mFormat.bits;
        if (bits % 8 == 0) {
            const uchar *p = mRow + mBit / 8;
            mBit += bits;
            quint64 value = 0;
            for (int i = 0; i < bits / 8; ++i) {
                const int shift = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? 8 * i : bits - 8 - 8 * i;
                value |= quint64(p[i]) << shift;
            }
            return value;
        }
        quint64 value = 0;
        for (int i = 0; i < bits; ++i, ++mBit)
            value = value << 1 | ((mRow[mBit / 8] >> (7 - mBit % 8)) & 1);
        return value;
    }

    const uchar *mRow;
    // Held by reference, so the Format must outlive the reader. visitSamples keeps its own
    // parameter alive for the whole loop.
    const Format &mFormat;
    // Bit offset of the next sample from the start of the row. A fresh reader is made for each
    // row, so it always starts at 0.
    qint64 mBit = 0;
};

// The blocks (strips or tiles) of the page and where each lies in the picture.
struct Blocks
{
    bool tiled = false;
    quint32 blockWidth = 0;  // samples a block row holds
    quint32 blockHeight = 0; // rows a block holds
    // Always 1 for strips, which span the full width.
    quint32 across = 1;      // blocks side by side
    // Blocks the file itself lists, which may be fewer than the picture needs.
    quint32 count = 0;
    // Bytes of one block row as libtiff lays it out.
    qint64 rowBytes = 0;
    // Size of one decoded block, and so of the buffer each decoder allocates.
    qint64 bytes = 0;
};

// Fills `blocks` for a strip or tile layout and refuses layouts whose sizes do not add up or would
// need an outsized buffer.
bool blocksOf(TIFF *file, quint32 width, quint32 height, Blocks &blocks)
{
    blocks.tiled = TIFFIsTiled(file);
    if (blocks.tiled) {
        TIFFGetField(file, TIFFTAG_TILEWIDTH, &blocks.blockWidth);
        TIFFGetField(file, TIFFTAG_TILELENGTH, &blocks.blockHeight);
        if (blocks.blockWidth == 0 || blocks.blockHeight == 0)
            return false;
        // Rounds up so a partial tile at the right edge counts: a width of 1000 with 256-wide
        // tiles gives 4.
        blocks.across = quint32((quint64(width) + blocks.blockWidth - 1) / blocks.blockWidth);
        blocks.count = TIFFNumberOfTiles(file);
        blocks.rowBytes = qint64(TIFFTileRowSize64(file));
        blocks.bytes = qint64(TIFFTileSize64(file));
    } else {
        uint32_t rowsPerStrip = 0;
        TIFFGetFieldDefaulted(file, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
        blocks.blockWidth = width;
        // An absent or oversized rows-per-strip becomes the picture's height, and zero becomes 1.
        blocks.blockHeight = std::clamp<quint32>(rowsPerStrip, 1, height);
        blocks.count = TIFFNumberOfStrips(file);
        blocks.rowBytes = qint64(TIFFScanlineSize64(file));
        blocks.bytes = qint64(TIFFVStripSize64(file, blocks.blockHeight));
    }
    // A block may overhang the picture, but not by more than a modest buffer's worth.
    const qint64 limit = std::min(kMaxPixels * 8, std::max(qint64(width) * height * 8, qint64(1) << 26));
    const int bits = formatOf(file).bits;
    // A row must hold blockWidth samples, so 100 samples of 12 bits need (1200 + 7) / 8 = 150
    // bytes. A block must hold all its rows.
    return blocks.count > 0 && blocks.rowBytes >= (qint64(blocks.blockWidth) * bits + 7) / 8 &&
           blocks.bytes >= qint64(blocks.blockHeight) * blocks.rowBytes && blocks.bytes <= limit;
}

// Calls visit(x, y, value) for every sample the page's readable blocks hold; false when
// some block could not be read (in full or in part).
template<typename Visit>
bool visitSamples(TIFF *file, quint32 width, quint32 height, const Blocks &blocks, const Format &format, Visit visit)
{
    bool complete = true;
    std::vector<uchar> buffer(size_t(blocks.bytes));
    // Blocks needed down the picture, rounded up: 1000 rows in 64-row strips need 16.
    const quint64 down = (quint64(height) + blocks.blockHeight - 1) / blocks.blockHeight;
    const quint64 needed = down * blocks.across;
    for (quint64 block = 0; block < needed; ++block) {
        // The file lists fewer blocks than the picture needs, so the rest stays unfilled and the
        // read is incomplete.
        if (block >= blocks.count) {
            complete = false;
            break;
        }
        const tmsize_t read = blocks.tiled ? TIFFReadEncodedTile(file, uint32_t(block), buffer.data(), blocks.bytes)
                                           : TIFFReadEncodedStrip(file, uint32_t(block), buffer.data(), blocks.bytes);
        const quint32 left = quint32(block % blocks.across) * blocks.blockWidth;
        const quint32 top = quint32(block / blocks.across) * blocks.blockHeight;
        // Clips blocks that overhang the bottom or right edge. top and left stay inside the
        // picture because `needed` counts only blocks that start inside it.
        const quint32 rows = std::min(blocks.blockHeight, height - top);
        const quint32 columns = std::min(blocks.blockWidth, width - left);
        // Rows a short read holds in full are kept.
        const quint32 whole = read < 0 ? 0 : quint32(std::min<qint64>(read / blocks.rowBytes, rows));
        if (whole < rows)
            complete = false;
        for (quint32 r = 0; r < whole; ++r) {
            RowReader reader(buffer.data() + qint64(r) * blocks.rowBytes, format);
            for (quint32 c = 0; c < columns; ++c)
                visit(left + c, top + r, reader.next());
        }
    }
    return complete;
}

// The value shown as black and the value shown as white when the data has no spread.
std::pair<double, double> typeRange(const Format &format)
{
    // Float data with no spread is placed on 0 to 1. Signed 16-bit data uses -32768 to 32767, and
    // unsigned 16-bit data uses 0 to 65535.
    if (format.kind == SAMPLEFORMAT_IEEEFP)
        return {0.0, 1.0};
    if (format.kind == SAMPLEFORMAT_INT)
        return {-std::ldexp(1.0, format.bits - 1), std::ldexp(1.0, format.bits - 1) - 1};
    return {0.0, std::ldexp(1.0, format.bits) - 1};
}

} // namespace

// True for single-sample min-is-black or min-is-white pages whose compression libtiff was built
// with, holding integers of 9 to 32 bits or floats of 16, 32 or 64 bits.
bool hasGreySamples(TIFF *file)
{
    uint16_t samples = 1;
    uint16_t photometric = 0xffff;
    TIFFGetFieldDefaulted(file, TIFFTAG_SAMPLESPERPIXEL, &samples);
    // The photometric tag must be present, so its starting value never decides anything.
    if (samples != 1 || !TIFFGetField(file, TIFFTAG_PHOTOMETRIC, &photometric) ||
        (photometric != PHOTOMETRIC_MINISBLACK && photometric != PHOTOMETRIC_MINISWHITE))
        return false;
    uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(file, TIFFTAG_COMPRESSION, &compression);
    if (!TIFFIsCODECConfigured(compression))
        return false;
    const Format format = formatOf(file);
    switch (format.kind) {
    case SAMPLEFORMAT_UINT:
    case SAMPLEFORMAT_INT:
        return format.bits > 8 && format.bits <= 32;
    case SAMPLEFORMAT_IEEEFP:
        return format.bits == 16 || format.bits == 32 || format.bits == 64;
    }
    return false;
}

QImage readGreySamples(TIFF *file, quint32 width, quint32 height, bool &complete)
{
    // Stays false on every early return and is set only by the second pass.
    complete = false;
    Blocks blocks;
    if (!blocksOf(file, width, height, blocks))
        return {};
    QImage image(int(width), int(height), QImage::Format_Grayscale8);
    if (image.isNull())
        return {};
    // Pixels no readable block reaches stay black.
    image.fill(0);
    const Format format = formatOf(file);

    // First the range the finite values span, then each value placed on it.
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    // This pass ignores NaN and infinities. Its completeness is not kept, since the second pass
    // reads the same blocks and reports it.
    visitSamples(file, width, height, blocks, format, [&](quint32, quint32, double value) {
        if (qIsFinite(value)) {
            low = std::min(low, value);
            high = std::max(high, value);
        }
    });
    // Only a single finite value makes these equal. For unsigned 16-bit data that is all 500, the
    // range becomes 0 to 65535, so 500 maps to 250 / 32767.5 * 255 ≈ 1.95 and rounds to 2. With no
    // finite values, low stays above high and the span is not positive.
    if (low == high)
        std::tie(low, high) = typeRange(format);
    // Halves keep the span finite whatever the values.
    const double span = high / 2 - low / 2;
    complete = visitSamples(file, width, height, blocks, format, [&](quint32 x, quint32 y, double value) {
        double level = 0;
        if (qIsInf(value))
            level = value > 0 ? 255 : 0;
        else if (qIsFinite(value) && span > 0)
            level = std::clamp((value / 2 - low / 2) / span * 255, 0.0, 255.0);
        const int grey = int(std::lround(level));
        // Min-is-white flips the level, so 128 becomes 127. NaN is left at 0 unflipped and shows
        // black either way.
        image.scanLine(int(y))[x] = uchar(format.whiteIsZero && !qIsNaN(value) ? 255 - grey : grey);
    });
    return image;
}

// True for contiguous, unsigned 16-bit CMYK pages of at least four samples whose compression
// libtiff was built with.
bool hasWideCmyk(TIFF *file)
{
    uint16_t photometric = 0;
    uint16_t inks = INKSET_CMYK;
    uint16_t samples = 1;
    uint16_t planar = PLANARCONFIG_CONTIG;
    uint16_t compression = COMPRESSION_NONE;
    TIFFGetField(file, TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFGetFieldDefaulted(file, TIFFTAG_INKSET, &inks);
    TIFFGetFieldDefaulted(file, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(file, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(file, TIFFTAG_COMPRESSION, &compression);
    const Format format = formatOf(file);
    return photometric == PHOTOMETRIC_SEPARATED && inks == INKSET_CMYK && samples >= 4 &&
           planar == PLANARCONFIG_CONTIG && format.bits == 16 && format.kind == SAMPLEFORMAT_UINT &&
           TIFFIsCODECConfigured(compression);
}

QImage readWideCmyk(TIFF *file, quint32 width, quint32 height, bool &complete)
{
    complete = false;
    Blocks blocks;
    uint16_t samples = 4;
    TIFFGetFieldDefaulted(file, TIFFTAG_SAMPLESPERPIXEL, &samples);
    // Each column takes samples * 2 bytes, so five samples across 100 columns need 1000 bytes per
    // row.
    if (!blocksOf(file, width, height, blocks) || blocks.rowBytes < qint64(blocks.blockWidth) * samples * 2)
        return {};
    QImage image(int(width), int(height), QImage::Format_RGB32);
    if (image.isNull())
        return {};
    // Pixels no readable block reaches stay opaque black.
    image.fill(0xff000000u);
    std::vector<uchar> buffer(size_t(blocks.bytes));
    const quint64 down = (quint64(height) + blocks.blockHeight - 1) / blocks.blockHeight;
    const quint64 needed = down * blocks.across;
    // Decided up front when the file lists too few blocks. The loop below then reads only the
    // blocks that exist.
    complete = needed <= blocks.count;
    // Ink over white, as libtiff shows 8-bit CMYK: each ink takes away its share of
    // the light the black ink leaves.
    auto light = [](quint32 ink, quint32 black) {
        // No ink and no black give 255. Full ink or full black gives 0. Black at 32768 with no
        // other ink gives 127, from (32767 * 255 + 32767) / 65535.
        const quint64 level = quint64(65535 - ink) * (65535 - black) / 65535;
        return int((level * 255 + 32767) / 65535);
    };
    for (quint64 block = 0; block < std::min<quint64>(needed, blocks.count); ++block) {
        const tmsize_t read = blocks.tiled ? TIFFReadEncodedTile(file, uint32_t(block), buffer.data(), blocks.bytes)
                                           : TIFFReadEncodedStrip(file, uint32_t(block), buffer.data(), blocks.bytes);
        const quint32 left = quint32(block % blocks.across) * blocks.blockWidth;
        const quint32 top = quint32(block / blocks.across) * blocks.blockHeight;
        const quint32 rows = std::min(blocks.blockHeight, height - top);
        const quint32 columns = std::min(blocks.blockWidth, width - left);
        const quint32 whole = read < 0 ? 0 : quint32(std::min<qint64>(read / blocks.rowBytes, rows));
        if (whole < rows)
            complete = false;
        for (quint32 r = 0; r < whole; ++r) {
            const uchar *row = buffer.data() + qint64(r) * blocks.rowBytes;
            // Offset by the block's left edge so tiles land in their own columns.
            auto *out = reinterpret_cast<QRgb *>(image.scanLine(int(top + r))) + left;
            for (quint32 c = 0; c < columns; ++c) {
                // Samples in the machine's order: libtiff has swapped them.
                quint16 ink[4];
                // Pixels are `samples` 16-bit values apart, so only the first four are taken and
                // any extra samples are skipped. The fourth is used as black in the next line.
                std::memcpy(ink, row + qint64(c) * samples * 2, sizeof ink);
                out[c] = qRgb(light(ink[0], ink[3]), light(ink[1], ink[3]), light(ink[2], ink[3]));
            }
        }
    }
    return image;
}

} // namespace pelorin::tiff
