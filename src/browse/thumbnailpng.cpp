#include "browse/thumbnailpng.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

namespace pelorin {

QString ThumbnailPng::text(const QByteArray &key) const
{
    for (const auto &[k, v] : texts)
        if (k == key)
            return v;
    return {};
}

void ThumbnailPng::setText(const QByteArray &key, const QString &value)
{
    for (auto &[k, v] : texts) {
        if (k == key) {
            v = value;
            return;
        }
    }
    texts.append({key, value});
}

void ThumbnailPng::removeText(const QByteArray &key)
{
    texts.removeIf([&key](const auto &entry) { return entry.first == key; });
}

namespace {

void failWithJump(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

struct Source
{
    const char *data = nullptr;
    size_t size = 0;
    size_t pos = 0;
};

void readFromSource(png_structp png, png_bytep out, png_size_t length)
{
    auto *source = static_cast<Source *>(png_get_io_ptr(png));
    if (length > source->size - source->pos)
        png_error(png, "truncated");
    std::memcpy(out, source->data + source->pos, length);
    source->pos += length;
}

struct PngRead
{
    png_structp png = nullptr;
    png_infop info = nullptr;
    PngRead()
    {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, failWithJump, ignoreWarning);
        if (png)
            info = png_create_info_struct(png);
    }
    ~PngRead() { png_destroy_read_struct(&png, &info, nullptr); }
    PngRead(const PngRead &) = delete;
    PngRead &operator=(const PngRead &) = delete;
};

// Reads the header and sets up the expansion to 8-bit RGBA. Nothing here has a
// destructor that a jump could skip.
bool readHeader(PngRead &r, Source *source, png_uint_32 *width, png_uint_32 *height, bool *alpha)
{
    if (setjmp(png_jmpbuf(r.png)))
        return false;
    png_set_read_fn(r.png, source, readFromSource);
    png_set_user_limits(r.png, kMaxThumbnailSide, kMaxThumbnailSide);
    png_set_chunk_malloc_max(r.png, 1 << 20);
    png_read_info(r.png, r.info);
    *width = png_get_image_width(r.png, r.info);
    *height = png_get_image_height(r.png, r.info);
    const int colourType = png_get_color_type(r.png, r.info);
    *alpha = (colourType & PNG_COLOR_MASK_ALPHA) || png_get_valid(r.png, r.info, PNG_INFO_tRNS);
    png_set_expand(r.png);
    png_set_strip_16(r.png);
    png_set_gray_to_rgb(r.png);
    png_set_add_alpha(r.png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(r.png);
    png_read_update_info(r.png, r.info);
    return png_get_rowbytes(r.png, r.info) == size_t(*width) * 4;
}

bool readBody(PngRead &r, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(r.png)))
        return false;
    png_read_image(r.png, rows);
    png_read_end(r.png, r.info);
    return true;
}

void appendData(png_structp png, png_bytep data, png_size_t length)
{
    bool failed = false;
    try {
        static_cast<QByteArray *>(png_get_io_ptr(png))->append(reinterpret_cast<const char *>(data), qsizetype(length));
    } catch (...) {
        failed = true;
    }
    if (failed)
        png_error(png, "out of memory");
}

void flushNothing(png_structp) {}

struct PngWrite
{
    png_structp png = nullptr;
    png_infop info = nullptr;
    PngWrite()
    {
        png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, failWithJump, ignoreWarning);
        if (png)
            info = png_create_info_struct(png);
    }
    ~PngWrite() { png_destroy_write_struct(&png, &info); }
    PngWrite(const PngWrite &) = delete;
    PngWrite &operator=(const PngWrite &) = delete;
};

bool writeAll(PngWrite &w, QByteArray *out, int width, int height, bool alpha, png_textp texts, int textCount,
              png_bytepp rows)
{
    if (setjmp(png_jmpbuf(w.png)))
        return false;
    png_set_write_fn(w.png, out, appendData, flushNothing);
    // A cache entry is read far more often than written, but written during a listing:
    // the fastest compression keeps the listing's cost small.
    png_set_compression_level(w.png, 1);
    png_set_IHDR(w.png, w.info, png_uint_32(width), png_uint_32(height), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (textCount > 0)
        png_set_text(w.png, w.info, texts, textCount);
    png_write_info(w.png, w.info);
    png_write_image(w.png, rows);
    png_write_end(w.png, w.info);
    return true;
}

bool isLatin1(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() > 0xff)
            return false;
    return true;
}

} // namespace

std::optional<ThumbnailPng> decodeThumbnailPng(const QByteArray &data)
{
    if (data.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(data.constData()), 0, 8) != 0)
        return std::nullopt;
    PngRead r;
    if (!r.png || !r.info)
        return std::nullopt;
    Source source{data.constData(), size_t(data.size()), 0};
    png_uint_32 width = 0, height = 0;
    bool alpha = false;
    if (!readHeader(r, &source, &width, &height, &alpha) || width == 0 || height == 0 || width > kMaxThumbnailSide ||
        height > kMaxThumbnailSide)
        return std::nullopt;
    QImage rgba(int(width), int(height), QImage::Format_RGBA8888);
    if (rgba.isNull())
        return std::nullopt;
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = rgba.scanLine(int(y));
    if (!readBody(r, rows.data()))
        return std::nullopt;

    ThumbnailPng entry;
    entry.image = rgba.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    png_textp texts = nullptr;
    const int count = png_get_text(r.png, r.info, &texts, nullptr);
    for (int i = 0; i < count; ++i) {
        const png_text &t = texts[i];
        const bool international = t.compression >= PNG_ITXT_COMPRESSION_NONE;
        const size_t length = international ? t.itxt_length : t.text_length;
        const QString value = international ? QString::fromUtf8(t.text, qsizetype(length))
                                            : QString::fromLatin1(t.text, qsizetype(length));
        entry.texts.append({QByteArray(t.key), value});
    }
    return entry;
}

QByteArray encodeThumbnailPng(const ThumbnailPng &entry)
{
    if (entry.image.isNull())
        return {};
    const bool alpha = entry.image.hasAlphaChannel();
    const QImage pixels = entry.image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    std::vector<png_bytep> rows(size_t(pixels.height()));
    for (int y = 0; y < pixels.height(); ++y)
        rows[size_t(y)] = const_cast<png_bytep>(pixels.constScanLine(y));

    // libpng keeps pointers into these until the write is done.
    std::vector<QByteArray> keys, values;
    std::vector<png_text> texts;
    keys.reserve(size_t(entry.texts.size()));
    values.reserve(size_t(entry.texts.size()));
    for (const auto &[key, value] : entry.texts) {
        if (key.isEmpty() || key.size() > 79)
            continue;
        const bool latin1 = isLatin1(value);
        keys.push_back(key);
        values.push_back(latin1 ? value.toLatin1() : value.toUtf8());
        png_text t{};
        t.compression = latin1 ? PNG_TEXT_COMPRESSION_NONE : PNG_ITXT_COMPRESSION_NONE;
        t.key = keys.back().data();
        t.text = values.back().data();
        if (latin1)
            t.text_length = size_t(values.back().size());
        else
            t.itxt_length = size_t(values.back().size());
        texts.push_back(t);
    }

    PngWrite w;
    if (!w.png || !w.info)
        return {};
    QByteArray out;
    if (!writeAll(w, &out, pixels.width(), pixels.height(), alpha, texts.data(), int(texts.size()), rows.data()))
        return {};
    return out;
}

} // namespace pelorin
