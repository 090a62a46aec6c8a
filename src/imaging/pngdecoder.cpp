#include "imaging/pngdecoder.h"

#include "imaging/pixellimit.h"
#include "imaging/pngrows.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace pelorin::png {

namespace {

// Frees libpng's state on every path.
struct ImageGuard
{
    png_image image;
    ImageGuard()
    {
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
    }
    ~ImageGuard() { png_image_free(&image); }
    ImageGuard(const ImageGuard &) = delete;
    ImageGuard &operator=(const ImageGuard &) = delete;
};

quint32 bigEndian32(QByteArrayView data, qsizetype at)
{
    const auto *p = reinterpret_cast<const uchar *>(data.data()) + at;
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
}

// The data up to the first chunk other than image data that claims more bytes than the
// file holds: libpng sizes buffers by such a claim before it finds the data missing.
QByteArrayView plausibleChunks(QByteArrayView data)
{
    qsizetype at = 8;
    while (at + 12 <= data.size()) {
        const quint32 length = bigEndian32(data, at);
        const QByteArrayView type = data.sliced(at + 4, 4);
        if (qint64(length) > data.size() - at - 12 && type != QByteArrayView("IDAT"))
            return data.first(at);
        if (type == QByteArrayView("IEND"))
            break;
        at += 12 + qsizetype(length);
    }
    return data;
}

// 16-bit interlaced files go through libpng's row interface with its interlace handling:
// the simplified interface places the rows of their passes wrongly and leaves pixels it
// never writes. The transforms are the ones the simplified interface applies to the
// same file stored without interlacing (16-bit samples taken as linear unless the file
// says otherwise, encoded for an sRGB display, straight alpha, scaled to 8 bits), so
// both give the same pixels.
struct MemoryInput
{
    QByteArrayView data;
    qsizetype at = 0;
};

void readFromMemory(png_structp png, png_bytep buffer, size_t size)
{
    auto *input = static_cast<MemoryInput *>(png_get_io_ptr(png));
    if (qint64(size) > input->data.size() - input->at)
        png_error(png, "read past the end of the data");
    std::memcpy(buffer, input->data.data() + input->at, size);
    input->at += qsizetype(size);
}

void quietWarning(png_structp, png_const_charp) {}

void errorExit(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

struct RowReader
{
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~RowReader() { png_destroy_read_struct(&png, &info, nullptr); }
};

// Reads into `image` (the file's size; Grayscale8, RGB32 or ARGB32 as the simplified
// interface would be asked for) and returns whether every pass was complete. Only plain
// data lives in this frame, so libpng's long jump out of an error skips no destructor.
bool readInterlacedRows(QByteArrayView data, QImage &image)
{
    RowReader reader;
    MemoryInput input{data};
    reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, errorExit, quietWarning);
    if (!reader.png)
        return false;
    reader.info = png_create_info_struct(reader.png);
    if (!reader.info)
        return false;
    png_structp png = reader.png;
    png_infop info = reader.info;
    uchar *bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const int height = image.height();
    const bool grey = image.format() == QImage::Format_Grayscale8;
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, &input, readFromMemory);
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_read_info(png, info);
    png_set_alpha_mode_fixed(png, PNG_ALPHA_PNG, PNG_GAMMA_LINEAR);
    png_set_expand(png);
    if (!grey)
        png_set_gray_to_rgb(png);
    png_set_alpha_mode_fixed(png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
    png_set_scale_16(png);
    if (!grey) {
        png_set_bgr(png);
        png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    }
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_image_width(png, info) != png_uint_32(image.width()) ||
        png_get_image_height(png, info) != png_uint_32(height) || png_get_rowbytes(png, info) > size_t(stride))
        return false;
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < height; ++y)
            png_read_row(png, bits + qsizetype(y) * stride, nullptr);
    return true;
}

} // namespace

Result readPng(QByteArrayView file)
{
    static const char signature[] = "\x89PNG\r\n\x1a\n";
    if (file.size() < 8 || std::memcmp(file.data(), signature, 8) != 0)
        return {{}, Status::NotPng};
    const QByteArrayView data = plausibleChunks(file);
    ImageGuard guard;
    png_image &image = guard.image;
    if (!png_image_begin_read_from_memory(&image, data.data(), size_t(data.size())))
        return {{}, Status::Damaged};
    if (image.width == 0 || image.height == 0)
        return {{}, Status::Damaged};
    if (!withinPixelLimit(image.width, image.height))
        return {{}, Status::TooLarge};

    const bool mapped = image.format & PNG_FORMAT_FLAG_COLORMAP;
    const bool alpha = image.format & PNG_FORMAT_FLAG_ALPHA;
    const bool grey = !(image.format & PNG_FORMAT_FLAG_COLOR);
    QImage::Format format = QImage::Format_ARGB32;
    if (mapped) {
        image.format = PNG_FORMAT_BGRA_COLORMAP;
        format = QImage::Format_Indexed8;
    } else if (grey && !alpha) {
        image.format = PNG_FORMAT_GRAY;
        format = QImage::Format_Grayscale8;
    } else {
        image.format = PNG_FORMAT_BGRA;
        format = alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    }
    QImage result(int(image.width), int(image.height), format);
    if (result.isNull())
        return {{}, Status::TooLarge};
    if (!mapped && readPlainRows(data, result))
        return {result, Status::Ok};
    // Rows a damaged file does not reach stay cleared, so what was read can be kept.
    result.fill(0);
    // The header (checked by libpng above) gives the sample depth and interlacing.
    if (data.size() > 28 && data[24] == 16 && data[28] == 1) {
        const bool whole = readInterlacedRows(data, result);
        return {result, whole ? Status::Ok : Status::Damaged};
    }
    QByteArray colourMap(mapped ? 256 * 4 : 0, '\0');
    const bool complete = png_image_finish_read(&image, nullptr, result.bits(), png_int_32(result.bytesPerLine()),
                                                mapped ? colourMap.data() : nullptr);
    if (mapped) {
        QList<QRgb> table;
        const auto *entry = reinterpret_cast<const uchar *>(colourMap.constData());
        for (int i = 0; i < 256; ++i, entry += 4) {
            // Entries beyond the map (indices a broken file may use) show black.
            table.append(i < int(image.colormap_entries) ? qRgba(entry[2], entry[1], entry[0], entry[3])
                                                         : qRgb(0, 0, 0));
        }
        result.setColorTable(table);
    }
    return {result, complete ? Status::Ok : Status::Damaged};
}

} // namespace pelorin::png
