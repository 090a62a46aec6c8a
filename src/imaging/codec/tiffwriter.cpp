// TIFF through libtiff: one image, uncompressed, CCITT modified Huffman, LZW or
// PackBits. Palette depths carry a colour map (1 bit is written as black and white,
// min-is-black, or min-is-white under CCITT as fax readers expect); 24 bits is RGB.
// CCITT compression exists only for black and white, so under it every image is
// reduced to black and white whatever depth was asked.
#include "imaging/codec/codec.h"
#include "imaging/codec/tifflzw.h"
#include "imaging/codec/writersupport.h"

#include <QThread>
#include <QtConcurrent>

#include <tiffio.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <vector>

namespace pelorin::codec {

namespace {

// A growable in-memory file for libtiff, which seeks and reads back while writing.
struct MemoryFile
{
    // Everything libtiff writes; writeTiff hands these bytes to writeFileAtomically only once
    // encoding has succeeded.
    QByteArray bytes;
    // Where the next read or write starts; seekProc may set it past the end of bytes.
    qint64 position = 0;
};

tmsize_t readProc(thandle_t h, void *buf, tmsize_t size)
{
    auto *f = static_cast<MemoryFile *>(h);
    // A position at or past the end reads 0 bytes instead of a negative count.
    const qint64 n = std::max<qint64>(0, std::min<qint64>(size, f->bytes.size() - f->position));
    std::memcpy(buf, f->bytes.constData() + f->position, size_t(n));
    f->position += n;
    return tmsize_t(n);
}

tmsize_t writeProc(thandle_t h, void *buf, tmsize_t size)
{
    auto *f = static_cast<MemoryFile *>(h);
    // An allocation failure while growing the array comes back to libtiff as a failed write (-1)
    // instead of an exception crossing its C code.
    try {
        const qint64 end = f->position + size;
        // A write past the end, after a seek beyond it, grows the array up to the write's end.
        if (end > f->bytes.size())
            f->bytes.resize(qsizetype(end));
        std::memcpy(f->bytes.data() + f->position, buf, size_t(size));
        f->position = end;
        return size;
    } catch (...) {
        return -1;
    }
}

toff_t seekProc(thandle_t h, toff_t offset, int whence)
{
    auto *f = static_cast<MemoryFile *>(h);
    qint64 base = 0;
    if (whence == SEEK_CUR)
        base = f->position;
    else if (whence == SEEK_END)
        base = f->bytes.size();
    const qint64 target = base + qint64(offset);
    // Targets before the start or beyond 0x7fffffff fail with (toff_t)-1 and leave the position
    // unchanged.
    if (target < 0 || target > qint64(0x7fffffff))
        return toff_t(-1);
    f->position = target;
    return toff_t(target);
}

// There is nothing to release: the MemoryFile belongs to writeTiff, which still needs its bytes.
int closeProc(thandle_t)
{
    return 0;
}

toff_t sizeProc(thandle_t h)
{
    return toff_t(static_cast<MemoryFile *>(h)->bytes.size());
}

// Returning 0 reports that no mapping exists, so libtiff works through readProc and seekProc
// instead.
int mapProc(thandle_t, void **, toff_t *)
{
    return 0;
}

void unmapProc(thandle_t, void *, toff_t) {}

// Errors and warnings print nothing; each failure still reaches encode through the return value of
// the libtiff call that met it.
int quietHandler(TIFF *, void *, const char *, const char *, va_list)
{
    return 1;
}

// writeTiff rejects any other scheme before encoding, so libtiff never sees it.
bool knownCompression(int compression)
{
    return compression == COMPRESSION_NONE || compression == COMPRESSION_CCITTRLE || compression == COMPRESSION_LZW ||
           compression == COMPRESSION_PACKBITS;
}

// One row of the file: packed palette indices (inverted for min-is-white) or RGB bytes.
void fileRow(const QImage &image, int y, int bits, bool colour, bool invert, uchar *row, qsizetype rowBytes)
{
    const uchar *in = image.constScanLine(y);
    if (colour) {
        // RGB888 rows are already in file order: rowBytes is width × 3 there.
        std::memcpy(row, in, size_t(rowBytes));
        return;
    }
    // The image holds one index byte per pixel; packRow puts `bits` of each into the row, first
    // pixel in the high bits.
    detail::packRow(in, image.width(), bits, row, rowBytes);
    // Flipping every bit turns index 0 into 1 and 1 into 0 for the min-is-white reading; pad bits
    // flip too.
    if (invert)
        for (qsizetype i = 0; i < rowBytes; ++i)
            row[i] = uchar(~row[i]);
}

// Rows per LZW strip: strips of about 64 KiB, many enough to share out among the cores.
uint32_t lzwRowsPerStrip(qsizetype rowBytes)
{
    // For example, 1000 RGB pixels give 3000-byte rows and 65536 / 3000 = 21 rows per strip. A row
    // longer than 64 KiB gives 0, which is raised to 1.
    return uint32_t(std::max<qsizetype>(1, (qsizetype(1) << 16) / std::max<qsizetype>(1, rowBytes)));
}

// LZW strips compressed side by side on every core, then handed to libtiff as they are.
bool writeLzwStrips(TIFF *tif, const QImage &image, int bits, bool colour, uint32_t rowsPerStrip)
{
    // The same formula as encode: colour means 3 samples of 8 bits.
    const qsizetype rowBytes = (qsizetype(image.width()) * bits * (colour ? 3 : 1) + 7) / 8;
    // Rounded up: with 100 rows and 21 rows per strip there are 5 strips, the last holding 16
    // rows.
    const int strips = int((uint32_t(image.height()) + rowsPerStrip - 1) / rowsPerStrip);
    std::vector<QByteArray> encoded(static_cast<size_t>(strips));
    // There are never more groups than strips, and always at least one.
    const int groups = std::max(1, std::min(QThread::idealThreadCount(), strips));
    std::atomic<bool> failed{false};
    auto encodeGroup = [&](int group) {
        try {
            // The encoder carries its hash table across strips, so each group owns one and no
            // thread shares it.
            detail::TiffLzwEncoder encoder;
            std::vector<uchar> strip;
            // Group g takes strips g·strips/groups up to (g+1)·strips/groups. With 5 strips and 4
            // groups that gives [0,1), [1,2), [2,3) and [3,5), so each strip is encoded exactly
            // once.
            for (int s = group * strips / groups; s < (group + 1) * strips / groups; ++s) {
                const int first = s * int(rowsPerStrip);
                const int last = std::min(image.height(), first + int(rowsPerStrip));
                strip.resize(size_t(rowBytes) * size_t(last - first));
                for (int y = first; y < last; ++y) {
                    uchar *row = strip.data() + size_t(rowBytes) * size_t(y - first);
                    fileRow(image, y, bits, colour, false, row, rowBytes);
                    // This matches PREDICTOR_HORIZONTAL, which encode sets only for 24 bits.
                    if (colour)
                        detail::differenceRow(row, size_t(rowBytes), 3);
                }
                // Each group writes only its own elements of encoded, so the threads need no lock.
                encoded[size_t(s)] = encoder.encode(strip.data(), strip.size());
            }
        } catch (...) {
            // A failure in any thread is recorded here; it is rethrown as bad_alloc on the calling
            // thread, where writeTiff turns it into kOutOfMemory.
            failed = true;
        }
    };
    QList<QFuture<void>> running;
    for (int g = 1; g < groups; ++g)
        running.append(QtConcurrent::run(encodeGroup, g));
    // The calling thread encodes group 0 itself while the others run.
    encodeGroup(0);
    // Every future must finish before encoded is read and before the locals the lambda captures by
    // reference go out of scope.
    for (QFuture<void> &future : running)
        future.waitForFinished();
    if (failed)
        throw std::bad_alloc();
    for (int s = 0; s < strips; ++s) {
        const QByteArray &data = encoded[size_t(s)];
        // Raw strips are stored as given, bypassing libtiff's codec, in strip order.
        if (TIFFWriteRawStrip(tif, uint32_t(s), const_cast<char *>(data.constData()), tmsize_t(data.size())) < 0)
            return false;
    }
    return true;
}

// Closes the handle and frees the options on every early return from encode.
struct TiffWrite
{
    TIFFOpenOptions *options = nullptr;
    TIFF *tif = nullptr;
    ~TiffWrite()
    {
        if (tif)
            TIFFClose(tif);
        if (options)
            TIFFOpenOptionsFree(options);
    }
};

int encode(const QImage &source, int depth, int compression, MemoryFile &file)
{
    const bool ccitt = compression == COMPRESSION_CCITTRLE;
    // Under CCITT any requested depth becomes 1, so the image is reduced to black and white.
    if (ccitt)
        depth = 1;
    QImage image;
    int bits = 8;
    if (depth == 24) {
        image = source.convertToFormat(QImage::Format_RGB888);
    } else {
        const detail::IndexedImage indexed = detail::indexedImage(source, depth);
        image = indexed.image;
        bits = indexed.bits;
    }
    // A failed conversion is counted as lack of memory.
    if (image.isNull())
        return kOutOfMemory;

    TiffWrite w;
    w.options = TIFFOpenOptionsAlloc();
    if (!w.options)
        return kOutOfMemory;
    TIFFOpenOptionsSetErrorHandlerExtR(w.options, quietHandler, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(w.options, quietHandler, nullptr);
    w.tif = TIFFClientOpenExt("memory", "w", &file, readProc, writeProc, seekProc, closeProc, sizeProc, mapProc,
                              unmapProc, w.options);
    if (!w.tif)
        return kEncoderError;
    TIFF *tif = w.tif;
    const int samples = depth == 24 ? 3 : 1;
    int photometric = PHOTOMETRIC_RGB;
    // One bit is min-is-black, or min-is-white under CCITT; other palette depths carry a colour
    // map; 24 bits is RGB.
    if (bits == 1)
        photometric = ccitt ? PHOTOMETRIC_MINISWHITE : PHOTOMETRIC_MINISBLACK;
    else if (depth != 24)
        photometric = PHOTOMETRIC_PALETTE;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(image.width()));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(image.height()));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(bits));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(samples));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, uint16_t(photometric));
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
    // If libtiff refuses the scheme, the result is kUnsupportedCompression rather than an encoder
    // error.
    if (!TIFFSetField(tif, TIFFTAG_COMPRESSION, uint16_t(compression)))
        return kUnsupportedCompression;
    // Horizontal differencing lets LZW find the runs in photographs.
    if (compression == COMPRESSION_LZW && depth == 24)
        TIFFSetField(tif, TIFFTAG_PREDICTOR, uint16_t(PREDICTOR_HORIZONTAL));
    const qsizetype rowBytes = (qsizetype(image.width()) * bits * samples + 7) / 8;
    const bool lzw = compression == COMPRESSION_LZW;
    // LZW strips are cut by writeLzwStrips, so the tag must give that same row count; other
    // schemes take libtiff's default.
    const uint32_t rowsPerStrip = lzw ? lzwRowsPerStrip(rowBytes) : TIFFDefaultStripSize(tif, 0);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
    // Both axes must round to at least 1 dpi. The values are stored unrounded, for example 3780
    // dots per metre is 96.012.
    if (detail::dotsPerInchX(source) > 0 && detail::dotsPerInchY(source) > 0) {
        TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, uint16_t(RESUNIT_INCH));
        TIFFSetField(tif, TIFFTAG_XRESOLUTION, float(source.dotsPerMeterX() * 0.0254));
        TIFFSetField(tif, TIFFTAG_YRESOLUTION, float(source.dotsPerMeterY() * 0.0254));
    }
    if (photometric == PHOTOMETRIC_PALETTE) {
        const QList<QRgb> palette = image.colorTable();
        // Each channel has 2^bits entries, and missing ones stay 0. Multiplying by 257 widens 8
        // bits to 16, so 255 becomes 65535.
        std::vector<uint16_t> r(size_t(1) << bits, 0), g(r.size(), 0), b(r.size(), 0);
        for (qsizetype i = 0; i < palette.size() && size_t(i) < r.size(); ++i) {
            r[size_t(i)] = uint16_t(qRed(palette[i]) * 257);
            g[size_t(i)] = uint16_t(qGreen(palette[i]) * 257);
            b[size_t(i)] = uint16_t(qBlue(palette[i]) * 257);
        }
        TIFFSetField(tif, TIFFTAG_COLORMAP, r.data(), g.data(), b.data());
    }

    if (lzw) {
        if (!writeLzwStrips(tif, image, bits, depth == 24, rowsPerStrip))
            return kEncoderError;
    } else {
        std::vector<uchar> row(static_cast<size_t>(rowBytes));
        for (int y = 0; y < image.height(); ++y) {
            fileRow(image, y, bits, depth == 24, photometric == PHOTOMETRIC_MINISWHITE, row.data(), rowBytes);
            if (TIFFWriteScanline(tif, row.data(), uint32_t(y), 0) < 0)
                return kEncoderError;
        }
    }
    // The pointer is cleared so the destructor does not close the handle again; both paths below
    // close it, and the options are freed afterwards.
    w.tif = nullptr;
    // TIFFClose reports nothing, so the directory is written first to learn whether writing it
    // failed.
    if (!TIFFWriteDirectory(tif)) {
        TIFFClose(tif);
        return kEncoderError;
    }
    TIFFClose(tif);
    return kOk;
}

} // namespace

// The arguments are checked before any memory is allocated; the order decides which code a call
// with several faults gets.
int writeTiff(const QImage &image, const QString &path, int depth, int compression)
{
    if (image.isNull())
        return kNoImage;
    if (!detail::isWriterDepth(depth))
        return kUnsupportedDepth;
    if (!knownCompression(compression))
        return kUnsupportedCompression;
    try {
        MemoryFile file;
        const int status = encode(image, depth, compression, file);
        // Only a successful encode touches the disk, and then in one replacing write, so a failure
        // leaves any existing file as it was.
        return status > 0 ? detail::writeFileAtomically(path, file.bytes) : status;
    } catch (const std::bad_alloc &) {
        return kOutOfMemory;
    }
}

} // namespace pelorin::codec
