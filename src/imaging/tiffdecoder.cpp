#include "imaging/tiffdecoder.h"

#include "imaging/orientation.h"
#include "imaging/pixellimit.h"
#include "imaging/tiffsamples.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace pelorin::tiff {

namespace {

struct Source
{
    QByteArrayView data;
    toff_t at = 0;
};

tmsize_t readProc(thandle_t handle, void *buffer, tmsize_t size)
{
    auto *source = static_cast<Source *>(handle);
    const toff_t left = toff_t(source->data.size()) - std::min<toff_t>(source->at, toff_t(source->data.size()));
    const tmsize_t count = tmsize_t(std::min<toff_t>(left, toff_t(std::max<tmsize_t>(size, 0))));
    std::memcpy(buffer, source->data.data() + source->at, size_t(count));
    source->at += toff_t(count);
    return count;
}

tmsize_t writeProc(thandle_t, void *, tmsize_t)
{
    return 0;
}

toff_t seekProc(thandle_t handle, toff_t offset, int whence)
{
    auto *source = static_cast<Source *>(handle);
    const toff_t size = toff_t(source->data.size());
    toff_t target = offset;
    if (whence == SEEK_CUR)
        target = source->at + offset;
    else if (whence == SEEK_END)
        target = size + offset;
    source->at = target;
    return target;
}

int closeProc(thandle_t)
{
    return 0;
}

toff_t sizeProc(thandle_t handle)
{
    return toff_t(static_cast<Source *>(handle)->data.size());
}

int mapProc(thandle_t handle, void **base, toff_t *size)
{
    auto *source = static_cast<Source *>(handle);
    *base = const_cast<char *>(source->data.data());
    *size = toff_t(source->data.size());
    return 1;
}

void unmapProc(thandle_t, void *, toff_t) {}

// libtiff's messages go nowhere: the caller reports a status of its own.
int quiet(TIFF *, void *, const char *, const char *, va_list)
{
    return 1;
}

struct CloseTiff
{
    void operator()(TIFF *file) const { TIFFClose(file); }
};

struct FreeOptions
{
    void operator()(TIFFOpenOptions *options) const { TIFFOpenOptionsFree(options); }
};

// The sample precision the frame header of the first JPEG strip or tile declares, or 0
// when none is found in its first bytes.
int jpegPrecision(TIFF *file)
{
    const bool tiled = TIFFIsTiled(file);
    if ((tiled ? TIFFNumberOfTiles(file) : TIFFNumberOfStrips(file)) == 0)
        return 0;
    const tmsize_t size = tmsize_t(std::min<uint64_t>(TIFFGetStrileByteCount(file, 0), 1 << 16));
    if (size < 4)
        return 0;
    std::vector<uchar> head(size_t(size), 0);
    const tmsize_t read =
        tiled ? TIFFReadRawTile(file, 0, head.data(), size) : TIFFReadRawStrip(file, 0, head.data(), size);
    if (read < 4 || head[0] != 0xff || head[1] != 0xd8)
        return 0;
    size_t at = 2;
    while (at + 4 < size_t(read)) {
        if (head[at] != 0xff) {
            ++at; // stray bytes between segments
            continue;
        }
        const int marker = head[at + 1];
        if (marker == 0xff) {
            ++at; // fill byte
            continue;
        }
        const bool standalone = marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8);
        if (standalone) {
            at += 2;
            continue;
        }
        const bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame)
            return head[at + 4];
        if (marker == 0xda || marker == 0xd9)
            return 0; // scan data or the end before any frame header
        at += 2 + (size_t(head[at + 2]) << 8 | head[at + 3]);
    }
    return 0;
}

} // namespace

Result readTiff(QByteArrayView data)
{
    if (data.size() < 8 || !((data[0] == 'I' && data[1] == 'I') || (data[0] == 'M' && data[1] == 'M')))
        return {{}, Status::NotTiff};
    const std::unique_ptr<TIFFOpenOptions, FreeOptions> options(TIFFOpenOptionsAlloc());
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), quiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), quiet, nullptr);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), tmsize_t(kMaxPixels) * 4);
    Source source{data};
    const std::unique_ptr<TIFF, CloseTiff> file(TIFFClientOpenExt(
        "memory", "r", &source, readProc, writeProc, seekProc, closeProc, sizeProc, mapProc, unmapProc, options.get()));
    if (!file)
        return {{}, Status::NotTiff};
    uint32_t width = 0;
    uint32_t height = 0;
    TIFFGetField(file.get(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(file.get(), TIFFTAG_IMAGELENGTH, &height);
    if (width == 0 || height == 0)
        return {{}, Status::Damaged};
    if (!withinPixelLimit(width, height))
        return {{}, Status::TooLarge};
    uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(file.get(), TIFFTAG_ORIENTATION, &orientation);

    // JPEG data says itself how wide its samples are. A file whose tag claims other than
    // the 8 bits its JPEG data holds (16-bit CMYK files do) is read at the data's width;
    // libtiff would refuse every strip and leave the picture black.
    uint16_t compression = COMPRESSION_NONE;
    uint16_t bits = 8;
    TIFFGetFieldDefaulted(file.get(), TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(file.get(), TIFFTAG_BITSPERSAMPLE, &bits);
    if (compression == COMPRESSION_JPEG && bits != 8 && jpegPrecision(file.get()) == 8)
        TIFFSetField(file.get(), TIFFTAG_BITSPERSAMPLE, uint16_t(8));

    if (hasWideCmyk(file.get())) {
        bool complete = false;
        const QImage cmyk = readWideCmyk(file.get(), width, height, complete);
        if (cmyk.isNull())
            return {{}, Status::Damaged};
        return {oriented(cmyk, orientation), complete ? Status::Ok : Status::Damaged};
    }
    char message[1024] = {};
    if (!TIFFRGBAImageOK(file.get(), message)) {
        if (!hasGreySamples(file.get()))
            return {{}, Status::Unsupported};
        bool complete = false;
        const QImage grey = readGreySamples(file.get(), width, height, complete);
        if (grey.isNull())
            return {{}, Status::Damaged};
        return {oriented(grey, orientation), complete ? Status::Ok : Status::Damaged};
    }

    // Without extra samples there is no alpha to keep.
    uint16_t extra = 0;
    uint16_t *extraTypes = nullptr;
    TIFFGetFieldDefaulted(file.get(), TIFFTAG_EXTRASAMPLES, &extra, &extraTypes);

    // libtiff hands out colour multiplied by alpha whatever the file stores (it multiplies
    // unassociated alpha itself), so a file with alpha is taken in as premultiplied.
    QImage image(int(width), int(height), extra ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (image.isNull())
        return {{}, Status::TooLarge};
    // Pixels a damaged file does not reach stay black (clear when the file has alpha).
    image.fill(extra ? 0u : 0xff000000u);
    // Rows as stored (the requested orientation is the file's own), turned afterwards.
    auto *raster = reinterpret_cast<uint32_t *>(image.bits());
    const int ok = TIFFReadRGBAImageOriented(file.get(), width, height, raster, orientation, 0);
    for (uint32_t y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(int(y)));
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t p = row[x];
            const int a = extra ? int(TIFFGetA(p)) : 255;
            // Associated alpha a broken file stores below its colour would overflow
            // every later blend: colour is capped at alpha.
            row[x] =
                qRgba(std::min(int(TIFFGetR(p)), a), std::min(int(TIFFGetG(p)), a), std::min(int(TIFFGetB(p)), a), a);
        }
    }
    if (extra)
        image.convertTo(QImage::Format_ARGB32);
    return {oriented(image, orientation), ok ? Status::Ok : Status::Damaged};
}

} // namespace pelorin::tiff
