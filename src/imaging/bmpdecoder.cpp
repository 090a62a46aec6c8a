/*
 * Decodes BMP files, OS/2 bitmap arrays, headerless DIBs and icon DIBs into a QImage together with
 * a status. Each public entry works out where the info header sits and, for files, where the pixel
 * bits start, then hands over to decode. decode parses and checks the header, settles the channel
 * masks, places the palette and pixels, and picks the image format. It then runs the uncompressed
 * or run-length decoder or an embedded JPEG or PNG reader, and applies an icon's mask last. Field
 * reads go through Bytes, which gives 0 past the end; pixel rows are capped by the bytes present,
 * so short data yields the rows it has and a Truncated status.
 */
#include "imaging/bmpdecoder.h"

#include "imaging/jpegdecoder.h"
#include "imaging/pixellimit.h"
#include "imaging/pngdecoder.h"

#include <algorithm>
#include <bit>
#include <optional>

namespace pelorin::bmp {

namespace {

// Codes of the info header's compression field for Windows headers; OS/2 headers give 3 and 4
// other meanings, so parseHeader tests those by number.
enum Compression : quint32 { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3, Jpeg = 4, Png = 5, AlphaBitFields = 6 };

// Little-endian fields of the data; reads beyond the end give 0 (callers check sizes).
class Bytes
{
public:
    explicit Bytes(QByteArrayView data) : mData(data) {}
    qsizetype size() const { return mData.size(); }
    // Offsets outside the data, negative ones included, read as 0, and u16 and u32 build on this,
    // so a field straddling the end keeps its in-range low bytes.
    quint8 u8(qint64 at) const { return at >= 0 && at < mData.size() ? quint8(mData[at]) : 0; }
    quint16 u16(qint64 at) const { return quint16(u8(at) | u8(at + 1) << 8); }
    quint32 u32(qint64 at) const { return quint32(u16(at)) | quint32(u16(at + 2)) << 16; }
    qint32 i32(qint64 at) const { return qint32(u32(at)); }
    // No range check here: every caller first limits its row count by size() so that the pointer
    // stays inside the data.
    const uchar *at(qint64 offset) const { return reinterpret_cast<const uchar *>(mData.data()) + offset; }
    QByteArrayView view() const { return mData; }

private:
    QByteArrayView mData;
};

// One colour channel of a 16 or 32-bit pixel, given by its bit mask; a mask of 0 means the channel
// is absent and reads as 0.
struct Channel
{
    quint32 mask = 0;
    int shift = 0;
    quint64 max = 0;

    explicit Channel(quint32 m = 0) : mask(m)
    {
        if (mask) {
            // Example for the 5-5-5 red mask 0x7C00: shift 10 and max 31.
            shift = std::countr_zero(mask);
            max = (quint64(1) << std::popcount(mask)) - 1;
        }
    }
    // The channel scaled to 0..255, rounding to nearest.
    int value(quint32 pixel) const
    {
        if (!mask)
            return 0;
        // A mask with gaps can yield a shifted value above max (mask 0b101 gives up to 5 with max
        // 3), so it is clamped to keep the result within 0..255.
        const quint64 v = std::min<quint64>((pixel & mask) >> shift, max);
        // Example with max 31: 31 gives 255, and 16 gives (4080 + 15) / 31 = 132.
        return int((v * 255 + max / 2) / max);
    }
};

// The parsed header; height is the height of one picture, positive after parsing and halved for
// icons, and paletteEntry is the byte size of one colour-table entry: 4, 3 for 12-byte core
// headers, or 2 for caller-palette indices.
struct Header
{
    qint64 width = 0;
    qint64 height = 0;
    bool topDown = false;
    int bpp = 0;
    quint32 compression = Rgb;
    quint32 colorsUsed = 0;
    quint32 masks[4] = {};
    bool os2 = false;
    int paletteEntry = 4;
    qint64 paletteAt = 0; // offset of the palette in the data
    qint64 paletteEnd = 0;
    qint64 profileAt = 0; // an embedded colour profile, [profileAt, profileEnd); empty if none
    qint64 profileEnd = 0;
};

// A position where the next part of a headerless DIB should start: past the embedded
// colour profile when the profile was stored there.
qint64 pastProfile(const Header &h, qint64 at)
{
    // Moves only when a non-empty profile starts exactly at the position; for example, a palette
    // ending at 1078 with a profile at [1078, 1578) gives 1578.
    return h.profileEnd > h.profileAt && h.profileAt == at ? h.profileEnd : at;
}

// Sorts the header by its size field, reads the dimensions, depth, compression, masks and any
// embedded profile, rejects impossible combinations, and places the colour table. It returns the
// first failing status, and h may then be partly filled.
Status parseHeader(const Bytes &d, qint64 infoAt, bool icon, const DibOptions &options, Header &h)
{
    if (d.size() < infoAt + 4)
        return Status::NotBmp;
    const quint32 size = d.u32(infoAt);
    const bool windows = size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
    const bool core = size == 12;
    // A size of 64 and any other size from 16 to 64 that is not a Windows size is taken as an OS/2
    // 2.x header.
    h.os2 = size >= 16 && size <= 64 && !windows;
    if (!windows && !core && !h.os2)
        return Status::BadHeader;
    // Once the whole info header is present, every field read within size below is in range.
    if (d.size() < infoAt + size)
        return Status::Truncated;
    int planes = 0;
    if (core) {
        h.width = d.u16(infoAt + 4);
        h.height = d.u16(infoAt + 6);
        planes = d.u16(infoAt + 8);
        h.bpp = d.u16(infoAt + 10);
        h.paletteEntry = 3;
    } else {
        // Fields beyond a short OS/2 header read as 0.
        auto field = [&](qint64 offset) { return offset + 4 <= size ? d.u32(infoAt + offset) : 0u; };
        h.width = d.i32(infoAt + 4);
        h.height = d.i32(infoAt + 8);
        planes = d.u16(infoAt + 12);
        h.bpp = d.u16(infoAt + 14);
        h.compression = field(16);
        h.colorsUsed = field(32);
        // The three colour masks follow the 40 base bytes in headers of 52 bytes or more; a
        // 56-byte header adds the alpha mask.
        if (size >= 52)
            for (int i = 0; i < 3; ++i)
                h.masks[i] = d.u32(infoAt + 40 + 4 * i);
        if (size >= 56)
            h.masks[3] = d.u32(infoAt + 52);
        constexpr quint32 kEmbeddedProfile = 0x4D424544; // 'MBED'
        if (size >= 124 && d.u32(infoAt + 56) == kEmbeddedProfile) {
            // Its offset counts from the start of the info header.
            h.profileAt = infoAt + qint64(d.u32(infoAt + 112));
            h.profileEnd = h.profileAt + qint64(d.u32(infoAt + 116));
        }
    }
    // Width must be positive; a negative height marks top-down rows and is turned positive.
    if (planes != 1 || h.width <= 0 || h.height == 0)
        return Status::BadHeader;
    if (h.height < 0) {
        h.topDown = true;
        h.height = -h.height;
    }
    if (icon) {
        // An icon's height counts the colour bitmap and the AND mask, so 64 becomes 32, and a
        // height of 1 becomes 0 and is rejected.
        h.height /= 2;
        if (h.height == 0)
            return Status::BadHeader;
    }
    if (h.bpp != 1 && h.bpp != 2 && h.bpp != 4 && h.bpp != 8 && h.bpp != 16 && h.bpp != 24 && h.bpp != 32)
        return Status::UnsupportedDepth;

    // With a 40-byte header the bit-field masks follow the header as three (BitFields) or four
    // (AlphaBitFields) dwords, so the colour table starts 12 or 16 bytes later.
    qint64 extraMasks = 0;
    if (h.os2) {
        if (h.compression == 3)
            return Status::UnsupportedCompression; // OS/2 Huffman 1D
        if (h.compression == 4) {
            if (h.bpp != 24)
                return Status::BadHeader;
        } else if (h.compression != Rgb && h.compression != Rle8 && h.compression != Rle4) {
            return Status::UnsupportedCompression;
        }
    } else {
        switch (h.compression) {
        case Rgb:
            break;
        case Rle8:
            if (h.bpp != 8)
                return Status::BadHeader;
            break;
        case Rle4:
            if (h.bpp != 4)
                return Status::BadHeader;
            break;
        case BitFields:
        case AlphaBitFields:
            if (h.bpp != 16 && h.bpp != 32)
                return Status::BadHeader;
            if (size == 40) {
                extraMasks = h.compression == BitFields ? 12 : 16;
                for (int i = 0; i < extraMasks / 4; ++i)
                    h.masks[i] = d.u32(infoAt + 40 + 4 * i);
            }
            if (h.compression == BitFields && size < 56)
                h.masks[3] = 0;
            break;
        case Jpeg:
        case Png:
            break;
        default:
            return Status::UnsupportedCompression;
        }
    }
    // Run-length data is stored bottom-up only, so a top-down header with it is rejected.
    const bool compressed = h.compression == Rle8 || h.compression == Rle4 || (h.os2 && h.compression == 4);
    if (compressed && h.topDown)
        return Status::BadHeader;
    if (!withinPixelLimit(h.width, h.height))
        return Status::TooLarge;

    // Core headers always carry a full table, capped at 256 entries; other headers use colorsUsed
    // when it is set, else 2^bpp for depths up to 8, else no table.
    qint64 count = 0;
    if (core)
        count = qint64(1) << std::min(h.bpp, 8);
    else if (h.colorsUsed)
        count = h.colorsUsed;
    else if (h.bpp <= 8)
        count = qint64(1) << h.bpp;
    if (options.palette)
        h.paletteEntry = 2; // indices into the caller's palette
    // Example for an 8-bit BM file with a 40-byte header and colorsUsed 0: the palette is at 54
    // and ends at 54 + 256 * 4 = 1078.
    h.paletteAt = infoAt + size + extraMasks;
    h.paletteEnd = h.paletteAt + count * h.paletteEntry;
    return Status::Ok;
}

// Yields an empty list above 8 bits, else exactly 2^bpp entries. Only entries lying wholly before
// the data end, the palette end and a pixel offset past the palette start are read, each as blue,
// green, red and opaque, or as a 16-bit index into options.palette; the rest stay black.
QList<QRgb> readPalette(const Bytes &d, const Header &h, qint64 pixelAt, const DibOptions &options)
{
    QList<QRgb> table;
    if (h.bpp > 8)
        return table;
    const int tableSize = 1 << h.bpp;
    qint64 end = std::min<qint64>(h.paletteEnd, d.size());
    if (pixelAt > h.paletteAt)
        end = std::min(end, pixelAt); // a palette cut short by the pixel data's offset
    // Extra colorsUsed entries beyond 2^bpp are ignored, and an end before the palette start gives
    // 0 entries.
    const qint64 entries = std::clamp<qint64>((end - h.paletteAt) / h.paletteEntry, 0, tableSize);
    table.reserve(tableSize);
    for (qint64 i = 0; i < entries; ++i) {
        const qint64 at = h.paletteAt + i * h.paletteEntry;
        if (options.palette) {
            const int index = d.u16(at);
            // The caller's colour is forced opaque, and an index past its palette shows black.
            table.append(index < options.palette->size() ? options.palette->at(index) | 0xff000000u : qRgb(0, 0, 0));
        } else {
            table.append(qRgb(d.u8(at + 2), d.u8(at + 1), d.u8(at)));
        }
    }
    // Indices beyond the palette show black.
    while (table.size() < tableSize)
        table.append(qRgb(0, 0, 0));
    return table;
}

// Maps file-order row numbers to image scanlines: with height 10 in a bottom-up file, row 0 is
// scanline 9. It holds references, so the image and header must outlive it.
class Canvas
{
public:
    Canvas(QImage &image, const Header &h) : mImage(image), mHeader(h) {}
    // Row y counted in file order.
    uchar *row(qint64 y) const
    {
        const qint64 imageRow = mHeader.topDown ? y : mHeader.height - 1 - y;
        return mImage.scanLine(int(imageRow));
    }

private:
    QImage &mImage;
    const Header &mHeader;
};

// Decodes whole rows padded to 4 bytes, capped by the data present; for example, 10 pixels at 24
// bits need (240 + 31) / 32 * 4 = 32 bytes. Depths up to 8 store indices into the Indexed8 image,
// while deeper pixels store colours, and a shortfall of rows gives Truncated.
Status decodeUncompressed(const Bytes &d, const Header &h, qint64 pixelAt, QImage &image)
{
    const qint64 stride = (h.width * h.bpp + 31) / 32 * 4;
    const qint64 available = std::max<qint64>(d.size() - pixelAt, 0);
    const qint64 rows = std::min(h.height, available / stride);
    Canvas canvas(image, h);
    const quint32 *masks = h.masks;
    const Channel r(masks[0]), g(masks[1]), b(masks[2]), a(masks[3]);
    for (qint64 y = 0; y < rows; ++y) {
        const uchar *src = d.at(pixelAt + y * stride);
        uchar *dst = canvas.row(y);
        QRgb *out = reinterpret_cast<QRgb *>(dst);
        switch (h.bpp) {
        case 1:
        case 2:
        case 4: {
            const int perByte = 8 / h.bpp;
            const int mask = (1 << h.bpp) - 1;
            for (qint64 x = 0; x < h.width; ++x) {
                // The leftmost pixel sits in the high bits: at 4 bits x 0 shifts by 4 and x 1 by
                // 0, and at 1 bit x 0 shifts by 7.
                const int shift = 8 - h.bpp * int(x % perByte + 1);
                dst[x] = uchar((src[x / perByte] >> shift) & mask);
            }
            break;
        }
        case 8:
            std::copy(src, src + h.width, dst);
            break;
        case 24:
            for (qint64 x = 0; x < h.width; ++x)
                out[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
            break;
        case 16:
        case 32:
            for (qint64 x = 0; x < h.width; ++x) {
                const quint32 px = h.bpp == 16 ? quint32(src[2 * x] | src[2 * x + 1] << 8)
                                               : quint32(src[4 * x]) | quint32(src[4 * x + 1]) << 8 |
                                                     quint32(src[4 * x + 2]) << 16 | quint32(src[4 * x + 3]) << 24;
                // Alpha comes from the alpha mask only when one is set; otherwise the pixel is
                // opaque.
                out[x] = qRgba(r.value(px), g.value(px), b.value(px), masks[3] ? a.value(px) : 255);
            }
            break;
        }
    }
    return rows < h.height ? Status::Truncated : Status::Ok;
}

// RLE8, RLE4 and the OS/2 RLE24: runs and escapes (end of line, end of bitmap, delta,
// absolute runs padded to 16 bits).
Status decodeRle(const Bytes &d, const Header &h, qint64 pixelAt, const QList<QRgb> &table, QImage &image)
{
    // Compression 4 in an OS/2 header is RLE24, which carries colours rather than indices.
    const int kind = h.os2 && h.compression == 4 ? 24 : h.compression == Rle8 ? 8 : 4;
    // Indices go into a palette picture, or their colours into a 32-bit one.
    const bool direct = kind == 24 || image.format() != QImage::Format_Indexed8;
    Canvas canvas(image, h);
    qint64 p = pixelAt;
    qint64 x = 0;
    qint64 y = 0;
    bool damaged = false;
    auto put = [&](quint32 value) {
        // Pixels outside the picture are dropped but still advance x and mark the result Damaged.
        if (x >= h.width || y >= h.height) {
            damaged = true;
            ++x;
            return;
        }
        if (kind == 24)
            reinterpret_cast<QRgb *>(canvas.row(y))[x] = value;
        else if (direct)
            reinterpret_cast<QRgb *>(canvas.row(y))[x] = value < quint32(table.size()) ? table[value] : qRgb(0, 0, 0);
        else
            canvas.row(y)[x] = uchar(value);
        ++x;
    };
    auto colourAt = [&](qint64 at) { return qRgb(d.u8(at + 2), d.u8(at + 1), d.u8(at)); };
    // Every step consumes data, so the loop ends with the data at the latest.
    while (true) {
        if (p + 2 > d.size())
            return Status::Truncated;
        const int count = d.u8(p);
        if (count > 0) {
            if (kind == 24) {
                if (p + 4 > d.size())
                    return Status::Truncated;
                const QRgb colour = colourAt(p + 1);
                p += 4;
                // The x <= width guard ends an overlong run after one dropped pixel: with width
                // 10, x 8 and count 5, pixels go to 8 and 9, the one at 10 is dropped, and the run
                // stops at x 11.
                for (int i = 0; i < count && x <= h.width; ++i)
                    put(colour);
            } else {
                const int value = d.u8(p + 1);
                p += 2;
                for (int i = 0; i < count && x <= h.width; ++i)
                    put(kind == 8 ? value : (i % 2 == 0 ? value >> 4 : value & 0x0F));
            }
            continue;
        }
        const int escape = d.u8(p + 1);
        p += 2;
        // Escapes: 0 ends the line, 1 ends the bitmap, 2 is a delta of two bytes (dx, dy), and 3
        // or more is an absolute run of that many pixels.
        if (escape == 0) {
            x = 0;
            ++y;
        } else if (escape == 1) {
            return damaged ? Status::Damaged : Status::Ok;
        } else if (escape == 2) {
            if (p + 2 > d.size())
                return Status::Truncated;
            x += d.u8(p);
            y += d.u8(p + 1);
            p += 2;
        } else {
            // Bytes of an absolute run: 3 per pixel for RLE24, 1 for RLE8 and half for RLE4,
            // rounded up; an RLE4 escape of 5 takes 3 bytes plus 1 byte of padding.
            const qint64 bytes = kind == 24 ? qint64(escape) * 3 : kind == 8 ? escape : (escape + 1) / 2;
            // The pixels whose bytes are all present are still drawn before the run reports
            // Truncated.
            const qint64 have = std::min<qint64>(bytes, d.size() - p);
            for (int i = 0; i < escape; ++i) {
                if (kind == 24) {
                    if ((i + 1) * 3 > have)
                        break;
                    put(colourAt(p + 3 * i));
                } else if (kind == 8) {
                    if (i >= have)
                        break;
                    put(d.u8(p + i));
                } else {
                    if (i / 2 >= have)
                        break;
                    const int value = d.u8(p + i / 2);
                    put(i % 2 == 0 ? value >> 4 : value & 0x0F);
                }
            }
            if (have < bytes)
                return Status::Truncated;
            // Absolute runs are padded to an even byte count.
            p += bytes + (bytes & 1);
        }
    }
}

// Converts to ARGB32 first, since Indexed8 and RGB32 hold no alpha. A 32-bit icon with any
// non-zero alpha byte in its present rows takes those bytes; otherwise each set bit of the 1-bit
// AND mask makes its pixel fully transparent, over the whole mask rows present.
void applyIconMask(const Bytes &d, const Header &h, qint64 pixelAt, QImage &image)
{
    image = image.convertToFormat(QImage::Format_ARGB32);
    Canvas canvas(image, h);
    const qint64 colourStride = (h.width * h.bpp + 31) / 32 * 4;
    if (h.bpp == 32) {
        // A 32-bit icon carries its transparency in the alpha bytes when any is set.
        const qint64 rows = std::min(h.height, std::max<qint64>(d.size() - pixelAt, 0) / colourStride);
        auto alpha = [&](qint64 x, qint64 y) { return d.u8(pixelAt + y * colourStride + 4 * x + 3); };
        bool anyAlpha = false;
        for (qint64 y = 0; y < rows && !anyAlpha; ++y)
            for (qint64 x = 0; x < h.width && !anyAlpha; ++x)
                anyAlpha = alpha(x, y) != 0;
        if (anyAlpha) {
            for (qint64 y = 0; y < rows; ++y) {
                QRgb *out = reinterpret_cast<QRgb *>(canvas.row(y));
                for (qint64 x = 0; x < h.width; ++x)
                    out[x] = qRgba(qRed(out[x]), qGreen(out[x]), qBlue(out[x]), alpha(x, y));
            }
            return;
        }
    }
    // The mask follows the colour bits, or the colour profile stored after them.
    const qint64 maskAt = pastProfile(h, pixelAt + colourStride * h.height);
    // One bit per pixel, padded to 4 bytes: width 48 gives (48 + 31) / 32 * 4 = 8 bytes.
    const qint64 stride = (h.width + 31) / 32 * 4;
    const qint64 rows = std::min(h.height, std::max<qint64>(d.size() - maskAt, 0) / stride);
    for (qint64 y = 0; y < rows; ++y) {
        QRgb *out = reinterpret_cast<QRgb *>(canvas.row(y));
        const uchar *bits = d.at(maskAt + y * stride);
        for (qint64 x = 0; x < h.width; ++x)
            if (bits[x / 8] & (0x80 >> (x % 8)))
                out[x] = qRgba(0, 0, 0, 0);
    }
}

// An embedded JPEG or PNG picture, read by our own readers under the same limits.
Result decodeEmbedded(QByteArrayView data, bool jpeg)
{
    // The reader's own status is dropped; only a null image counts as Damaged.
    QImage image = jpeg ? jpeg::readJpeg(data).image : png::readPng(data).image;
    const bool ok = !image.isNull();
    return {std::move(image), ok ? Status::Ok : Status::Damaged};
}

// The channel masks of 16 and 32-bit pixels: the header's, or the fixed ones of plain
// pixels, with alpha as the caller takes it.
void settleMasks(Header &h, const DibOptions &options)
{
    if (h.bpp != 16 && h.bpp != 32)
        return;
    const bool plain = h.compression == Rgb;
    if (h.os2)
        h.masks[3] = 0; // OS/2 bitmaps have no alpha; their longer headers hold other fields there
    if (plain) {
        if (h.bpp == 16) {
            h.masks[0] = 0x7C00;
            h.masks[1] = 0x03E0;
            h.masks[2] = 0x001F;
        } else {
            h.masks[0] = 0xFF0000;
            h.masks[1] = 0xFF00;
            h.masks[2] = 0xFF;
        }
        h.masks[3] = 0;
    }
    switch (options.alpha) {
    case DibAlpha::Mask:
        break;
    case DibAlpha::AlphaBitFields:
        if (h.compression != AlphaBitFields)
            h.masks[3] = 0;
        break;
    case DibAlpha::FourthByte:
        if (plain && h.bpp == 32)
            h.masks[3] = 0xFF000000;
        break;
    }
}

// Runs the steps in order: header, masks, pixel position, embedded picture, format, palette and
// fill, pixel decode, icon mask. Each later step relies on the header values the earlier ones
// settled.
Result decode(const Bytes &d, qint64 infoAt, std::optional<qint64> pixelOffset, bool icon,
              const DibOptions &options = {})
{
    Header h;
    const Status headerStatus = parseHeader(d, infoAt, icon, options, h);
    if (headerStatus != Status::Ok)
        return {{}, headerStatus};
    settleMasks(h, options);

    // Without a usable file offset, the pixels follow the palette, or the profile stored right
    // after it.
    qint64 pixelAt = pastProfile(h, h.paletteEnd);
    // Trust the file's own offset unless it points outside the file or into the header.
    if (pixelOffset && *pixelOffset >= infoAt && *pixelOffset < d.size())
        pixelAt = *pixelOffset;

    // JPEG and PNG codes hold only in Windows headers; in OS/2 headers code 4 is RLE24.
    if (!h.os2 && (h.compression == Jpeg || h.compression == Png)) {
        if (pixelAt >= d.size())
            return {{}, Status::Truncated};
        return decodeEmbedded(d.view().sliced(pixelAt), h.compression == Jpeg);
    }

    const bool rle = h.compression == Rle8 || h.compression == Rle4 || (h.os2 && h.compression == 4);
    const qint64 stride = (h.width * h.bpp + 31) / 32 * 4;
    // Uncompressed data must hold at least one full row; run-length data is left for decodeRle to
    // report.
    if (!rle && d.size() - pixelAt < stride)
        return {{}, Status::Truncated}; // not one row: nothing worth a picture
    const bool hasAlpha = (h.bpp == 16 || h.bpp == 32) && h.masks[3] != 0;
    const bool clearSkips = rle && options.clearSkips;
    // clearSkips needs ARGB32, so that pixels a run skips stay transparent after the fill below.
    const QImage::Format format = clearSkips   ? QImage::Format_ARGB32
                                  : h.bpp <= 8 ? QImage::Format_Indexed8
                                  : hasAlpha   ? QImage::Format_ARGB32
                                               : QImage::Format_RGB32;
    QImage image(int(h.width), int(h.height), format);
    // A null image here means the allocation failed.
    if (image.isNull())
        return {{}, Status::TooLarge};
    const QList<QRgb> table = readPalette(d, h, pixelAt, options);
    if (format == QImage::Format_Indexed8) {
        image.setColorTable(table);
        // Index 0 fills the picture, so pixels that RLE leaves unpainted take the first palette
        // colour.
        image.fill(0);
    } else {
        image.fill(format == QImage::Format_ARGB32 ? qRgba(0, 0, 0, 0) : qRgb(0, 0, 0));
    }
    const Status status = rle ? decodeRle(d, h, pixelAt, table, image) : decodeUncompressed(d, h, pixelAt, image);
    // Icon masks are applied only to uncompressed icons.
    if (icon && !rle)
        applyIconMask(d, h, pixelAt, image);
    // The image goes back even with Truncated or Damaged, carrying whatever rows were decoded.
    return {image, status};
}

} // namespace

// Recognises a 'BA' array, a 'BM' file or a packed DIB by its header size, in that order; anything
// else is NotBmp.
Result readFile(QByteArrayView data)
{
    const Bytes d(data);
    if (d.size() >= 2 && data[0] == 'B' && data[1] == 'A') {
        // An OS/2 bitmap array: the first bitmap's file header follows the array header,
        // with offsets counted from the start of the file.
        if (d.size() < 14 + 14 || data[14] != 'B' || data[15] != 'M')
            return {{}, Status::NotBmp};
        // The array header and the inner file header take 14 bytes each, so the pixel offset field
        // lies at 14 + 10 = 24 and the info header at 28.
        return decode(d, 28, qint64(d.u32(24)), false);
    }
    if (d.size() >= 2 && data[0] == 'B' && data[1] == 'M') {
        if (d.size() < 14 + 4)
            return {{}, Status::Truncated};
        // The pixel offset field lies at 10 and the info header at 14.
        return decode(d, 14, qint64(d.u32(10)), false);
    }
    // A packed DIB starts with its info header.
    const quint32 size = d.u32(0);
    if (d.size() >= 4 &&
        (size == 12 || size == 40 || size == 52 || size == 56 || size == 64 || size == 108 || size == 124))
        return decode(d, 0, std::nullopt, false);
    return {{}, Status::NotBmp};
}

Result readIconDib(QByteArrayView dib)
{
    return decode(Bytes(dib), 0, std::nullopt, true);
}

Result readDib(QByteArrayView info, QByteArrayView bits, const DibOptions &options)
{
    // One block, so that every offset is checked against one size; the bits start where
    // the info ends.
    QByteArray whole;
    whole.reserve(info.size() + bits.size());
    whole.append(info.data(), info.size());
    whole.append(bits.data(), bits.size());
    // Passing info.size() as the file offset puts the bits right after the info; with empty bits
    // that offset equals the size, so decode places them after the palette instead.
    return decode(Bytes(whole), 0, info.size(), false, options);
}

Result readPackedDib(QByteArrayView packed, const DibOptions &options)
{
    return decode(Bytes(packed), 0, std::nullopt, false, options);
}

} // namespace pelorin::bmp
