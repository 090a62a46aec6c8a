// PNG of our own making: palette images at 1, 4 (also depth 0, the VGA palette) and 8
// bits, or 8-bit RGB, optionally Adam7-interlaced. Rows are filtered with one fixed
// filter (Paeth for colour, none for palette indices, as the format's authors advise)
// rather than tried with every filter, and the whole filtered picture is deflated in one
// piece with libdeflate: several times faster than zlib row by row, at about the same size.
#include "imaging/codec/codec.h"
#include "imaging/codec/writersupport.h"

#include <libdeflate.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace pelorin::codec {

namespace {

// libdeflate's level 4 deflates photographs within a few per cent of zlib's default
// level, at several times its speed.
constexpr int kDeflateLevel = 4;

struct Pass
{
    int x0, y0, dx, dy;
};
constexpr Pass kWhole{0, 0, 1, 1};
constexpr Pass kAdam7[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                            {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

void appendU32(QByteArray &out, quint32 v)
{
    const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    out.append(bytes, 4);
}

void appendChunk(QByteArray &out, const char *type, const uchar *data, size_t size)
{
    appendU32(out, quint32(size));
    const qsizetype start = out.size();
    out.append(type, 4);
    if (size > 0)
        out.append(reinterpret_cast<const char *>(data), qsizetype(size));
    const quint32 crc = libdeflate_crc32(0, out.constData() + start, size_t(out.size() - start));
    appendU32(out, crc);
}

uchar paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return uchar(a);
    return uchar(pb <= pc ? b : c);
}

// The filtered scanlines of every pass, one filter-type byte before each row.
class Scanlines
{
public:
    // rows: one row of samples per image row (RGB triples, or one palette index per byte).
    Scanlines(const QImage &rows, int bits, bool colour) : mRows(rows), mBits(bits), mColour(colour) {}

    std::vector<uchar> build(bool interlaced) const
    {
        size_t total = 0;
        for (const Pass &pass : passes(interlaced)) {
            const auto [w, h] = passSize(pass);
            if (w > 0 && h > 0)
                total += size_t(h) * (1 + rowBytes(w));
        }
        std::vector<uchar> out(total);
        uchar *dst = out.data();
        for (const Pass &pass : passes(interlaced))
            dst = buildPass(pass, dst);
        return out;
    }

private:
    static std::vector<Pass> passes(bool interlaced)
    {
        if (!interlaced)
            return {kWhole};
        return {std::begin(kAdam7), std::end(kAdam7)};
    }

    std::pair<int, int> passSize(const Pass &p) const
    {
        const int w = mRows.width() > p.x0 ? (mRows.width() - p.x0 + p.dx - 1) / p.dx : 0;
        const int h = mRows.height() > p.y0 ? (mRows.height() - p.y0 + p.dy - 1) / p.dy : 0;
        return {w, h};
    }

    size_t rowBytes(int width) const { return mColour ? size_t(width) * 3 : (size_t(width) * size_t(mBits) + 7) / 8; }

    uchar *buildPass(const Pass &pass, uchar *dst) const
    {
        const auto [w, h] = passSize(pass);
        if (w == 0 || h == 0)
            return dst;
        const size_t bytes = rowBytes(w);
        std::vector<uchar> gathered(mColour ? 0 : size_t(w)), current(bytes), previous(bytes, 0);
        for (int k = 0; k < h; ++k) {
            const uchar *source = mRows.constScanLine(pass.y0 + k * pass.dy);
            if (mColour) {
                if (pass.dx == 1) {
                    std::memcpy(current.data(), source, bytes);
                } else {
                    uchar *c = current.data();
                    for (int x = pass.x0; x < mRows.width(); x += pass.dx, c += 3)
                        std::memcpy(c, source + size_t(x) * 3, 3);
                }
                *dst++ = 4; // Paeth
                for (size_t i = 0; i < 3 && i < bytes; ++i)
                    dst[i] = uchar(current[i] - previous[i]);
                for (size_t i = 3; i < bytes; ++i)
                    dst[i] = uchar(current[i] - paeth(current[i - 3], previous[i], previous[i - 3]));
            } else {
                for (int j = 0, x = pass.x0; j < w; ++j, x += pass.dx)
                    gathered[size_t(j)] = source[x];
                detail::packRow(gathered.data(), w, mBits, current.data(), qsizetype(bytes));
                *dst++ = 0; // none
                std::memcpy(dst, current.data(), bytes);
            }
            dst += bytes;
            current.swap(previous);
        }
        return dst;
    }

    const QImage &mRows;
    int mBits;
    bool mColour;
};

struct CompressorDeleter
{
    void operator()(libdeflate_compressor *c) const { libdeflate_free_compressor(c); }
};

int encode(const QImage &source, int depth, bool interlaced, QByteArray &out)
{
    const bool colour = depth == 24;
    QImage rows;
    int bits = 8;
    if (colour) {
        rows = source.convertToFormat(QImage::Format_RGB888);
    } else {
        const detail::IndexedImage indexed = detail::indexedImage(source, depth);
        rows = indexed.image;
        bits = indexed.bits;
    }
    if (rows.isNull())
        return kOutOfMemory;
    if (quint64(rows.width()) > 0x7fffffffu || quint64(rows.height()) > 0x7fffffffu)
        return kEncoderError;

    const std::vector<uchar> filtered = Scanlines(rows, bits, colour).build(interlaced);
    const std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(
        libdeflate_alloc_compressor(kDeflateLevel));
    if (!compressor)
        return kOutOfMemory;
    std::vector<uchar> deflated(libdeflate_zlib_compress_bound(compressor.get(), filtered.size()));
    const size_t deflatedSize =
        libdeflate_zlib_compress(compressor.get(), filtered.data(), filtered.size(), deflated.data(), deflated.size());
    if (deflatedSize == 0)
        return kEncoderError;

    out.reserve(qsizetype(deflatedSize) + 1024);
    out.append("\x89PNG\r\n\x1a\n", 8);
    uchar header[13];
    const quint32 w = quint32(rows.width()), h = quint32(rows.height());
    for (int i = 0; i < 4; ++i) {
        header[i] = uchar(w >> (24 - 8 * i));
        header[4 + i] = uchar(h >> (24 - 8 * i));
    }
    header[8] = uchar(bits);
    header[9] = colour ? 2 : 3;
    header[10] = 0; // deflate
    header[11] = 0; // adaptive filtering with five basic filters
    header[12] = interlaced ? 1 : 0;
    appendChunk(out, "IHDR", header, sizeof header);
    if (!colour) {
        std::vector<uchar> palette;
        for (QRgb c : rows.colorTable())
            palette.insert(palette.end(), {uchar(qRed(c)), uchar(qGreen(c)), uchar(qBlue(c))});
        appendChunk(out, "PLTE", palette.data(), palette.size());
    }
    if (source.dotsPerMeterX() > 0 && source.dotsPerMeterY() > 0) {
        uchar phys[9];
        const quint32 x = quint32(source.dotsPerMeterX()), y = quint32(source.dotsPerMeterY());
        for (int i = 0; i < 4; ++i) {
            phys[i] = uchar(x >> (24 - 8 * i));
            phys[4 + i] = uchar(y >> (24 - 8 * i));
        }
        phys[8] = 1; // metre
        appendChunk(out, "pHYs", phys, sizeof phys);
    }
    // IDAT in pieces of at most 1 MiB, as readers that buffer a whole chunk prefer.
    constexpr size_t kPiece = size_t(1) << 20;
    for (size_t at = 0; at < deflatedSize; at += kPiece)
        appendChunk(out, "IDAT", deflated.data() + at, std::min(kPiece, deflatedSize - at));
    appendChunk(out, "IEND", nullptr, 0);
    return kOk;
}

} // namespace

int writePng(const QImage &image, const QString &path, int depth, bool interlaced)
{
    return detail::encodeAndWrite(image, path, depth,
                                  [&](QByteArray &bytes) { return encode(image, depth, interlaced, bytes); });
}

} // namespace pelorin::codec
