/*
 * Reads and writes cache entries entirely in memory. Decoding hands libpng a byte-buffer reader
 * and an error callback that jumps back to a setjmp in readHeader or readBody, so libpng errors
 * become a false return. The header pass turns every colour type and bit depth into 8-bit RGBA, so
 * rows can be written straight into a QImage. Encoding bypasses libpng and builds the chunks by
 * hand: IHDR, one chunk per text, one IDAT holding a zlib stream of unfiltered rows, and IEND,
 * each closed with a libdeflate CRC.
 */
#include "browse/thumbnailpng.h"

#include <libdeflate.h>
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <memory>
#include <vector>

namespace pelorin {

// Linear search in which the first pair with the key wins; an absent key gives an empty string,
// the same as an empty value.
QString ThumbnailPng::text(const QByteArray &key) const
{
    for (const auto &[k, v] : texts)
        if (k == key)
            return v;
    return {};
}

// Replaces the first match in place, keeping the file order, and appends only when the key is
// absent; later duplicates read from a file are left as they are.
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
    // Drops every pair with the key, duplicates included.
    texts.removeIf([&key](const auto &entry) { return entry.first == key; });
}

namespace {

// libpng's error callback must not return, so png_longjmp goes back to whichever setjmp in
// readHeader or readBody is active, and that function returns false; the message is dropped.
void failWithJump(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

// Warnings are ignored so that a slightly irregular entry still reads.
void ignoreWarning(png_structp, png_const_charp) {}

struct Source
{
    const char *data = nullptr;
    size_t size = 0;
    size_t pos = 0;
};

// Comparing against the bytes left, rather than adding pos and length, cannot overflow; pos only
// grows after the check, so it never passes size. Example: size 100, pos 96, length 8 gives 8 > 4
// and a jump.
void readFromSource(png_structp png, png_bytep out, png_size_t length)
{
    auto *source = static_cast<Source *>(png_get_io_ptr(png));
    if (length > source->size - source->pos)
        png_error(png, "truncated");
    std::memcpy(out, source->data + source->pos, length);
    source->pos += length;
}

// Owns the libpng read and info structs; copying is deleted so they are destroyed once.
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
    // Nonzero when failWithJump lands here, whether from a truncated buffer, a bad CRC or a limit
    // below.
    if (setjmp(png_jmpbuf(r.png)))
        return false;
    png_set_read_fn(r.png, source, readFromSource);
    // libpng refuses larger images before allocating rows, and any single chunk needing more than
    // 1 MiB (a huge text chunk, for instance) is refused too.
    png_set_user_limits(r.png, kMaxThumbnailSide, kMaxThumbnailSide);
    png_set_chunk_malloc_max(r.png, 1 << 20);
    png_read_info(r.png, r.info);
    *width = png_get_image_width(r.png, r.info);
    *height = png_get_image_height(r.png, r.info);
    const int colourType = png_get_color_type(r.png, r.info);
    *alpha = (colourType & PNG_COLOR_MASK_ALPHA) || png_get_valid(r.png, r.info, PNG_INFO_tRNS);
    // Palette, low-bit grey and tRNS expand to 8 bits, 16-bit samples drop to 8, grey becomes RGB,
    // and an opaque alpha is added where none exists, so each pixel ends as R, G, B, A.
    png_set_expand(r.png);
    png_set_strip_16(r.png);
    png_set_gray_to_rgb(r.png);
    png_set_add_alpha(r.png, 0xff, PNG_FILLER_AFTER);
    // Lets png_read_image assemble interlaced passes into whole rows.
    png_set_interlace_handling(r.png);
    png_read_update_info(r.png, r.info);
    // The transforms must yield exactly four bytes a pixel (width 160 gives 640); any other layout
    // would overrun the QImage rows, so it is refused.
    return png_get_rowbytes(r.png, r.info) == size_t(*width) * 4;
}

bool readBody(PngRead &r, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(r.png)))
        return false;
    png_read_image(r.png, rows);
    // Reads the chunks after the image data too, so texts placed there are collected and damage
    // there fails the read.
    png_read_end(r.png, r.info);
    return true;
}

void appendBigEndian(QByteArray &out, quint32 value)
{
    // Most significant byte first, as PNG lengths and CRCs are stored: 256 gives 00 00 01 00.
    out.append(char(value >> 24)).append(char(value >> 16)).append(char(value >> 8)).append(char(value));
}

void appendChunk(QByteArray &png, const char (&type)[5], const QByteArray &data)
{
    appendBigEndian(png, quint32(data.size()));
    // The CRC covers the type and data but not the length, so start marks the type's first byte.
    const qsizetype start = png.size();
    png.append(type, 4).append(data);
    appendBigEndian(png, quint32(libdeflate_crc32(0, png.constData() + start, size_t(png.size() - start))));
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
    // The size check comes first so png_sig_cmp never reads past a shorter buffer.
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
    // Null when the allocation fails.
    QImage rgba(int(width), int(height), QImage::Format_RGBA8888);
    if (rgba.isNull())
        return std::nullopt;
    // The rows point into the image's scanlines, so libpng fills it without a copy; these buffers
    // live in this frame rather than readBody's, so an error's jump never crosses their
    // destructors.
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = rgba.scanLine(int(y));
    if (!readBody(r, rows.data()))
        return std::nullopt;

    ThumbnailPng entry;
    // Without alpha or tRNS the filler alpha is all opaque and is dropped by RGB32.
    entry.image = rgba.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    png_textp texts = nullptr;
    const int count = png_get_text(r.png, r.info, &texts, nullptr);
    for (int i = 0; i < count; ++i) {
        const png_text &t = texts[i];
        // Compression values from PNG_ITXT_COMPRESSION_NONE up mark iTXt entries, whose UTF-8
        // length is itxt_length; tEXt and zTXt values are Latin-1 measured by text_length.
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
    // Packs three or four bytes a pixel in file order, with no padding between pixels.
    const QImage pixels = entry.image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    const int width = pixels.width(), height = pixels.height();
    const int channels = alpha ? 4 : 3;
    const qsizetype rowBytes = qsizetype(width) * channels;

    // Each row unfiltered: filters only help compression, which is not used.
    QByteArray filtered(height * (rowBytes + 1), Qt::Uninitialized);
    for (int y = 0; y < height; ++y) {
        auto *out = reinterpret_cast<uchar *>(filtered.data()) + y * (rowBytes + 1);
        // Filter type None before each row: a 100-pixel RGB row takes 301 bytes.
        out[0] = 0;
        std::memcpy(out + 1, pixels.constScanLine(y), size_t(rowBytes));
    }
    // Entries are written by the workers of a listing, whose budget for them is a few
    // per cent of a decode. The thumbnail of a photograph shrinks by less than a tenth
    // at the fastest compressing level, which costs five times the rest of the
    // encoding; so the data goes in stored blocks, which also read back fastest.
    const std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)> compressor(
        libdeflate_alloc_compressor(0), libdeflate_free_compressor);
    if (!compressor)
        return {};
    // The buffer is sized to libdeflate's bound, so a zero result means failure, not lack of room.
    QByteArray compressed(qsizetype(libdeflate_zlib_compress_bound(compressor.get(), size_t(filtered.size()))),
                          Qt::Uninitialized);
    const size_t compressedSize = libdeflate_zlib_compress(
        compressor.get(), filtered.constData(), size_t(filtered.size()), compressed.data(), size_t(compressed.size()));
    if (compressedSize == 0)
        return {};
    compressed.truncate(qsizetype(compressedSize));

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    appendBigEndian(header, quint32(width));
    appendBigEndian(header, quint32(height));
    // Bit depth 8, colour type truecolour with alpha or without, then compression, filter and
    // interlace methods all 0.
    header.append(char(8)).append(char(alpha ? 6 : 2)).append(char(0)).append(char(0)).append(char(0));
    appendChunk(png, "IHDR", header);
    for (const auto &[key, value] : entry.texts) {
        // PNG keywords are 1 to 79 bytes, and NUL separates keyword from text, so other keys are
        // skipped.
        if (key.isEmpty() || key.size() > 79 || key.contains('\0'))
            continue;
        if (isLatin1(value)) {
            appendChunk(png, "tEXt", key + '\0' + value.toLatin1());
        } else {
            // Keyword, no compression, no language tag, no translated keyword.
            appendChunk(png, "iTXt", key + QByteArray("\0\0\0\0\0", 5) + value.toUtf8());
        }
    }
    // One IDAT after the texts, then an empty IEND.
    appendChunk(png, "IDAT", compressed);
    appendChunk(png, "IEND", QByteArray());
    return png;
}

} // namespace pelorin
