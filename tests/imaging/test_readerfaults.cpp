// TIFF and PNG readers on files that once decoded wrongly: TIFF alpha of every layout,
// 16-bit CMYK and JPEG data narrower than its tag, 16-bit interlaced PNG. Files are the
// shared corpus's or written here.
#include "corpusmanifest.h"
#include "imagecompare.h"
#include "messagelog.h"

#include "imaging/pngdecoder.h"
#include "imaging/tiffdecoder.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <png.h>
#include <tiffio.h>

#include <csetjmp>
#include <cstring>
#include <vector>

using namespace pelorin;

namespace {

// Turns relative corpus paths such as "tiff/pillow/..." into full paths.
QString corpusPath(const QString &relative)
{
    return test::corpusDir() + QLatin1Char('/') + relative;
}

// An unreadable file gives empty bytes, so the test then fails on the reader's status check rather
// than here.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ---- TIFF with alpha ----

struct AlphaFixture
{
    // Either 8 or 16: the scaling in sample() and the byte count per sample handle only these two.
    int bits = 8;
    bool tiled = false;
    // Four separate planes, one per channel, in place of interleaved samples.
    bool planar = false;
    // Colour samples are stored premultiplied by alpha, and the extra sample is marked as
    // associated.
    bool associated = false;
};

// Width and height of the written image.
constexpr int kSide = 4;
// One colour at several opacities, as straight (unassociated) values.
constexpr int kRed = 200, kGreen = 100, kBlue = 50;
// One per column, from opaque to fully clear.
constexpr int kAlphas[kSide] = {255, 192, 128, 0};

// Writes a kSide x kSide RGBA file: column x has opacity kAlphas[x].
bool writeAlphaTiff(const QString &path, const AlphaFixture &f)
{
    TIFF *tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tif)
        return false;
    // The largest sample value, used to scale the 8-bit constants.
    const uint32_t max = f.bits == 16 ? 65535 : 255;
    // Tells readers whether the fourth sample is premultiplied alpha or straight alpha.
    const uint16_t extra[] = {uint16_t(f.associated ? EXTRASAMPLE_ASSOCALPHA : EXTRASAMPLE_UNASSALPHA)};
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(kSide));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(kSide));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(f.bits));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(4));
    TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, uint16_t(1), extra);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB));
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, uint16_t(f.planar ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG));
    TIFFSetField(tif, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_LZW));
    // One strip or one tile (16 x 16, the smallest tile) per plane.
    const int blockSide = f.tiled ? 16 : kSide;
    // The 4x4 image fills the top-left corner of one 16x16 tile; the rest of the tile stays zero.
    if (f.tiled) {
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, uint32_t(blockSide));
        TIFFSetField(tif, TIFFTAG_TILELENGTH, uint32_t(blockSide));
    } else {
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(kSide));
    }
    // Returns one sample for column x: at 16 bits, alpha 192 becomes 192 * 65535 / 255 = 49344;
    // associated red at 8 bits and alpha 128 is (200 * 128 + 127) / 255 = 100.
    auto sample = [&](int x, int channel) {
        const uint32_t alpha = uint32_t(kAlphas[x]) * max / 255;
        if (channel == 3)
            return alpha;
        const uint32_t straight = uint32_t(channel == 0 ? kRed : channel == 1 ? kGreen : kBlue) * max / 255;
        return f.associated ? (straight * alpha + max / 2) / max : straight;
    };
    // A planar file holds four one-channel blocks, one per plane; a contiguous file holds one
    // block with four samples per pixel.
    const int planes = f.planar ? 4 : 1;
    const int perPixel = f.planar ? 1 : 4;
    const int bytes = f.bits / 8;
    bool ok = true;
    for (int plane = 0; plane < planes; ++plane) {
        // Sized to the whole strip or tile, padding included, and zero-filled.
        std::vector<uchar> block(size_t(blockSide * blockSide * perPixel * bytes), 0);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                for (int c = 0; c < perPixel; ++c) {
                    // In a planar block the channel is the plane number.
                    const uint32_t v = sample(x, f.planar ? plane : c);
                    // Rows step by blockSide, so in a tile each image row starts 16 pixels after
                    // the previous one.
                    const size_t at = size_t(((y * blockSide + x) * perPixel + c) * bytes);
                    if (bytes == 2) {
                        const uint16_t v16 = uint16_t(v);
                        // Copied in host byte order, the order in which libtiff takes samples to
                        // encode.
                        std::memcpy(&block[at], &v16, 2);
                    } else {
                        block[at] = uchar(v);
                    }
                }
        const tmsize_t size = tmsize_t(block.size());
        // The block number equals the plane, since each plane has one block; once a write fails,
        // the later ones are skipped and ok stays false.
        ok = ok && (f.tiled ? TIFFWriteEncodedTile(tif, uint32_t(plane), block.data(), size)
                            : TIFFWriteEncodedStrip(tif, uint32_t(plane), block.data(), size)) >= 0;
    }
    // Closing writes out the directory, so the file can be read only after this call.
    TIFFClose(tif);
    return ok;
}

// The corpus file's own samples, colour taken back out of associated alpha: what a
// reader that keeps the alpha once must show.
QImage straightFromAssociated(const QString &path)
{
    // Reads through libtiff rather than the reader under test, so the expected image comes from
    // the file on its own terms.
    TIFF *tif = TIFFOpen(QFile::encodeName(path).constData(), "r");
    if (!tif)
        return {};
    uint32_t width = 0, height = 0;
    uint16_t bits = 0, samples = 0;
    // A tag that is missing leaves its zero.
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetField(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetField(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    QImage image(int(width), int(height), QImage::Format_ARGB32);
    // A buffer for one decoded row, laid out as libtiff returns it.
    std::vector<uchar> line(size_t(TIFFScanlineSize(tif)));
    // Rows are read only for four samples per pixel, interleaved as the indexing below takes them.
    for (uint32_t y = 0; y < height && samples == 4; ++y) {
        if (TIFFReadScanline(tif, line.data(), y) < 0)
            return {};
        for (uint32_t x = 0; x < width; ++x) {
            // Each sample scaled to the range 0 to 1.
            double v[4];
            for (int c = 0; c < 4; ++c) {
                if (bits == 16) {
                    uint16_t s;
                    std::memcpy(&s, &line[(x * 4 + uint32_t(c)) * 2], 2);
                    v[c] = s / 65535.0;
                } else {
                    v[c] = line[x * 4 + uint32_t(c)] / 255.0;
                }
            }
            // Undoes premultiplication: colour 0.2 at alpha 0.5 gives 0.4, stored as 102; a fully
            // clear pixel gets colour 0.
            auto channel = [&](double c) { return v[3] > 0 ? qBound(0, qRound(c / v[3] * 255), 255) : 0; };
            // Alpha itself is kept as stored.
            image.setPixel(int(x), int(y), qRgba(channel(v[0]), channel(v[1]), channel(v[2]), qRound(v[3] * 255)));
        }
    }
    TIFFClose(tif);
    return image;
}

// The file with its first directory's bits per sample changed to `bits` (a shared
// value or a list of them). Empty when the tag is not found.
QByteArray withBitsPerSample(QByteArray tiff, quint16 bits)
{
    // The byte order comes from the first two bytes: "II" is little-endian, anything else is read
    // as big-endian.
    const bool little = tiff.startsWith("II");
    auto u16 = [&](qsizetype at) {
        return little ? qFromLittleEndian<quint16>(tiff.constData() + at)
                      : qFromBigEndian<quint16>(tiff.constData() + at);
    };
    auto u32 = [&](qsizetype at) {
        return little ? qFromLittleEndian<quint32>(tiff.constData() + at)
                      : qFromBigEndian<quint32>(tiff.constData() + at);
    };
    auto put = [&](qsizetype at, quint16 value) {
        if (little)
            qToLittleEndian(value, tiff.data() + at);
        else
            qToBigEndian(value, tiff.data() + at);
    };
    // The offset of the first directory sits at byte 4.
    const qsizetype directory = u32(4);
    // A directory starts with its 16-bit entry count, and 12-byte entries follow it.
    for (int i = 0; i < u16(directory); ++i) {
        const qsizetype entry = directory + 2 + 12 * i;
        if (u16(entry) != TIFFTAG_BITSPERSAMPLE)
            continue;
        // The number of values: up to two 16-bit values fit in the entry's 4-byte value field, and
        // more sit at the offset stored there.
        const quint32 count = u32(entry + 4);
        const qsizetype values = count <= 2 ? entry + 8 : qsizetype(u32(entry + 8));
        // Every value gets the same number, so a per-sample list such as 8, 8, 8, 8 becomes 16,
        // 16, 16, 16.
        for (quint32 k = 0; k < count; ++k)
            put(values + 2 * k, bits);
        // Returns the changed copy; the argument was taken by value.
        return tiff;
    }
    // The first directory has no bits-per-sample entry.
    return {};
}

// A 3 x 1 16-bit CMYK file: cyan, black at half strength, magenta with yellow.
bool writeWideCmyk(const QString &path, int compression)
{
    TIFF *tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tif)
        return false;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(3));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(1));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(16));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(4));
    // Separated: the four samples are the cyan, magenta, yellow and black inks.
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_SEPARATED));
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
    TIFFSetField(tif, TIFFTAG_COMPRESSION, uint16_t(compression));
    // One row in one strip.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(1));
    // C, M, Y, K per pixel: full cyan; black at 32768; full magenta and yellow.
    const quint16 row[] = {65535, 0, 0, 0, 0, 0, 0, 32768, 0, 65535, 65535, 0};
    // 3 pixels × 4 samples × 2 bytes = 24 bytes; the write call takes a non-const buffer.
    const bool ok = TIFFWriteEncodedStrip(tif, 0, const_cast<quint16 *>(row), sizeof row) >= 0;
    TIFFClose(tif);
    return ok;
}

// ---- PNG ----

void pngError(png_structp png, png_const_charp)
{
    // A libpng error handler must not return, so this jumps back to a setjmp in otherInterlacing.
    png_longjmp(png, 1);
}

// The io pointer is the QByteArray given to png_set_write_fn, and each piece of output is appended
// to it.
void pngWrite(png_structp png, png_bytep data, size_t size)
{
    static_cast<QByteArray *>(png_get_io_ptr(png))->append(reinterpret_cast<const char *>(data), qsizetype(size));
}

// Nothing to flush when writing to memory.
void pngFlush(png_structp) {}

// The same file stored with the other interlacing: its samples, as libpng puts the
// passes together, written again with its gamma and transparency. Empty on failure.
QByteArray otherInterlacing(const QString &path)
{
    QByteArray out;
    FILE *in = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!in)
        return {};
    // Both structures use pngError, so an error in either lands at one of the setjmp calls below.
    png_structp reader = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, nullptr);
    png_infop readInfo = png_create_info_struct(reader);
    png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, nullptr);
    png_infop writeInfo = png_create_info_struct(writer);
    static std::vector<std::vector<png_byte>> rows; // outside the frame the long jump leaves
    rows.clear();
    // Declared volatile so that its value after a long jump is well defined.
    volatile bool ok = false;
    // Both jump buffers are set in this frame; a nonzero return from either means libpng failed,
    // and the copy is abandoned with ok still false.
    if (!setjmp(png_jmpbuf(reader)) && !setjmp(png_jmpbuf(writer))) {
        png_init_io(reader, in);
        png_read_info(reader, readInfo);
        // 7 passes for an interlaced file, 1 otherwise.
        const int passes = png_set_interlace_handling(reader);
        // Applies the interlace handling, so the row size below matches what png_read_row
        // delivers.
        png_read_update_info(reader, readInfo);
        const png_uint_32 width = png_get_image_width(reader, readInfo);
        const png_uint_32 height = png_get_image_height(reader, readInfo);
        // One buffer per image row, kept across passes so that each pass adds its pixels to the
        // same rows.
        rows.assign(height, std::vector<png_byte>(png_get_rowbytes(reader, readInfo)));
        for (int pass = 0; pass < passes; ++pass)
            for (auto &row : rows)
                png_read_row(reader, row.data(), nullptr);
        png_set_write_fn(writer, &out, pngWrite, pngFlush);
        // The copy takes the opposite interlacing.
        const bool interlaced = png_get_interlace_type(reader, readInfo) != PNG_INTERLACE_NONE;
        png_set_IHDR(writer, writeInfo, width, height, png_get_bit_depth(reader, readInfo),
                     png_get_color_type(reader, readInfo), interlaced ? PNG_INTERLACE_NONE : PNG_INTERLACE_ADAM7,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        // Gamma and the transparent colour are carried over because they change how the file
        // reads.
        png_fixed_point gamma = 0;
        if (png_get_gAMA_fixed(reader, readInfo, &gamma))
            png_set_gAMA_fixed(writer, writeInfo, gamma);
        png_color_16p transparent = nullptr;
        // Only the transparent colour value is passed on: no palette alpha list, with a count of
        // 0.
        if (png_get_tRNS(reader, readInfo, nullptr, nullptr, &transparent))
            png_set_tRNS(writer, writeInfo, nullptr, 0, transparent);
        png_write_info(writer, writeInfo);
        // Writing Adam7 also takes 7 passes; each pass gets every full row, and libpng picks that
        // pass's pixels from it.
        const int writePasses = png_set_interlace_handling(writer);
        for (int pass = 0; pass < writePasses; ++pass)
            for (auto &row : rows)
                png_write_row(writer, row.data());
        png_write_end(writer, nullptr);
        ok = true;
    }
    // Reached both on success and after a long jump.
    png_destroy_read_struct(&reader, &readInfo, nullptr);
    png_destroy_write_struct(&writer, &writeInfo);
    std::fclose(in);
    // Empty on any failure.
    return ok ? out : QByteArray();
}

} // namespace

// Lets AlphaFixture serve as a QTest data column and a QFETCH target.
Q_DECLARE_METATYPE(AlphaFixture)

class ReaderFaults : public QObject
{
    Q_OBJECT

private slots:
    void tiffAlphaTakenOnce_data();
    void tiffAlphaTakenOnce();
    void tiffCorpusAlpha_data();
    void tiffCorpusAlpha();
    void tiffWideCmyk_data();
    void tiffWideCmyk();
    void tiffJpegClaimingWideSamples();
    void pngInterlaced16Bit_data();
    void pngInterlaced16Bit();
};

void ReaderFaults::tiffAlphaTakenOnce_data()
{
    QTest::addColumn<AlphaFixture>("fixture");
    // 2 depths × 2 block kinds × 2 plane layouts × 2 alpha kinds = 16 rows.
    for (const int bits : {8, 16})
        for (const bool tiled : {false, true})
            for (const bool planar : {false, true})
                for (const bool associated : {false, true})
                    QTest::addRow("%d-bit %s %s %s", bits, tiled ? "tiles" : "strips", planar ? "planar" : "contig",
                                  associated ? "associated" : "unassociated")
                        << AlphaFixture{bits, tiled, planar, associated};
}

void ReaderFaults::tiffAlphaTakenOnce()
{
    QFETCH(AlphaFixture, fixture);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("alpha.tif"));
    QVERIFY(writeAlphaTiff(path, fixture));
    // The reader is given the bytes, not the path.
    const pelorin::tiff::Result result = pelorin::tiff::readTiff(readAll(path));
    QCOMPARE(result.status, pelorin::tiff::Status::Ok);
    // The expected pixels are straight colour with each column's alpha, whichever form the file
    // stored.
    QImage expected(kSide, kSide, QImage::Format_ARGB32);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            expected.setPixel(x, y, qRgba(kRed, kGreen, kBlue, kAlphas[x]));
    // Colour that went through premultiplication at 128 is a step or two off.
    const QString difference = test::compareImages(result.image, expected, 3);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void ReaderFaults::tiffCorpusAlpha_data()
{
    QTest::addColumn<QString>("path");
    // The strip file that has a tiled twin, which is checked at the end.
    QTest::newRow("8-bit strips") << QStringLiteral("tiff/commons-imaging/12/TransparencyTestStripAssociated.tif");
    QTest::newRow("16-bit strips") << QStringLiteral("tiff/pillow/tiff_16bit_RGBa.tiff");
}

void ReaderFaults::tiffCorpusAlpha()
{
    QFETCH(QString, path);
    // The expected image comes from the file's own samples via libtiff.
    const QImage expected = straightFromAssociated(corpusPath(path));
    QVERIFY(!expected.isNull());
    const pelorin::tiff::Result result = pelorin::tiff::readTiff(readAll(corpusPath(path)));
    QCOMPARE(result.status, pelorin::tiff::Status::Ok);
    // Nearly clear pixels keep little of their colour through 8-bit premultiplied samples;
    // the mean tolerance covers their rounding.
    const QString difference = test::compareImages(result.image, expected, 255, 2.0);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    // The strip file's tiled twin must decode to exactly the same image.
    if (path.contains(QLatin1String("Strip"))) {
        const pelorin::tiff::Result tiles = pelorin::tiff::readTiff(
            readAll(corpusPath(QStringLiteral("tiff/commons-imaging/12/TransparencyTestTileAssociated.tif"))));
        QCOMPARE(tiles.image, result.image);
    }
}

void ReaderFaults::tiffWideCmyk_data()
{
    QTest::addColumn<int>("compression");
    QTest::newRow("uncompressed") << int(COMPRESSION_NONE);
    QTest::newRow("LZW") << int(COMPRESSION_LZW);
}

void ReaderFaults::tiffWideCmyk()
{
    QFETCH(int, compression);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cmyk.tif"));
    QVERIFY(writeWideCmyk(path, compression));
    const pelorin::tiff::Result result = pelorin::tiff::readTiff(readAll(path));
    QCOMPARE(result.status, pelorin::tiff::Status::Ok);
    QCOMPARE(result.image.size(), QSize(3, 1));
    // Full cyan removes all the red.
    QCOMPARE(result.image.pixel(0, 0), qRgb(0, 255, 255));
    // Black at 32768 leaves 32767 / 65535 × 255 ≈ 127.5, which reads as 127.
    QCOMPARE(result.image.pixel(1, 0), qRgb(127, 127, 127));
    // Full magenta and yellow remove the green and the blue.
    QCOMPARE(result.image.pixel(2, 0), qRgb(255, 0, 0));
}

void ReaderFaults::tiffJpegClaimingWideSamples()
{
    // The corpus's 8-bit CMYK JPEG file with its tag saying 16 bits, as 16-bit CMYK
    // files with JPEG data are written: it reads as the 8-bit file does.
    const QByteArray file = readAll(corpusPath(QStringLiteral("tiff/pillow/tiff_strip_cmyk_jpeg.tif")));
    const pelorin::tiff::Result eight = pelorin::tiff::readTiff(file);
    QCOMPARE(eight.status, pelorin::tiff::Status::Ok);
    // Every bits-per-sample value in the first directory is set to 16, while the JPEG data stays
    // 8-bit.
    const QByteArray wide = withBitsPerSample(file, 16);
    // Empty means the tag was not found.
    QVERIFY(!wide.isEmpty());
    const pelorin::tiff::Result sixteen = pelorin::tiff::readTiff(wide);
    QCOMPARE(sixteen.status, pelorin::tiff::Status::Ok);
    // Exact equality, with no tolerance.
    QCOMPARE(sixteen.image, eight.image);
    // The picture is red letters on black.
    int red = 0;
    for (int y = 0; y < eight.image.height(); ++y)
        for (int x = 0; x < eight.image.width(); ++x)
            red += qRed(sixteen.image.pixel(x, y)) > 128;
    QVERIFY(red > 100);
}

void ReaderFaults::pngInterlaced16Bit_data()
{
    QTest::addColumn<QString>("path");
    // Interlaced files of the corpus, and plain ones (read with gamma, transparency, no
    // alpha) whose interlaced copies are made here.
    QTest::newRow("grey with alpha") << QStringLiteral("png/pngsuite/basi4a16.png");
    QTest::newRow("colour with alpha") << QStringLiteral("png/pngsuite/basi6a16.png");
    QTest::newRow("grey, gamma 0.4") << QStringLiteral("png/pngsuite/g04n0g16.png");
    QTest::newRow("colour, transparent colour") << QStringLiteral("png/pngsuite/tbgn2c16.png");
    QTest::newRow("colour") << QStringLiteral("png/pngsuite/basn2c16.png");
}

void ReaderFaults::pngInterlaced16Bit()
{
    QFETCH(QString, path);
    // The file as stored in the corpus is the baseline.
    const png::Result file = png::readPng(readAll(corpusPath(path)));
    QCOMPARE(file.status, png::Status::Ok);
    // The same picture stored with the other interlacing reads the same, and so does
    // every later read.
    const QByteArray copy = otherInterlacing(corpusPath(path));
    QVERIFY(!copy.isEmpty());
    const png::Result other = png::readPng(copy);
    QCOMPARE(other.status, png::Status::Ok);
    QCOMPARE(other.image, file.image);
    // Whichever of the two is interlaced is the one read again.
    const QByteArray interlaced = path.contains(QLatin1String("basi")) ? readAll(corpusPath(path)) : copy;
    // Three more reads of the same input must match the first, so state left by one read cannot
    // change the next.
    for (int run = 0; run < 3; ++run)
        QCOMPARE(png::readPng(interlaced).image, file.image);
    // The corpus also holds this picture stored without interlacing.
    if (path.endsWith(QLatin1String("basi6a16.png")))
        QCOMPARE(file.image, png::readPng(readAll(corpusPath(QStringLiteral("png/pngsuite/basn6a16.png")))).image);
}

// Runs without a GUI application.
QTEST_GUILESS_MAIN(ReaderFaults)
#include "test_readerfaults.moc"
