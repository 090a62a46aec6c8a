// The six writers, each output checked by an independent reader: the header facts its
// tool reports (bit depth, palette size, compression, photometric, interlace, JPEG
// colour space and quality) and the pixels its netpbm decoder returns.
#include "codectools.h"
#include "imaging/codec/codec.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace pelorin;
using namespace pelorin::codec;

namespace {

// A 67 x 45 picture (odd width, so every row needs padding) with thousands of colours;
// the smooth one has no fine pattern, for the lossy format.
QImage picture(bool smooth = false)
{
    // Red runs 0 to 255 across the 67 columns (x * 255 / 66) and green 0 to 255 down the 45 rows.
    // The smooth blue (66 - x + y) * 2 goes from 0 at the top right to 220 at the bottom left. The
    // patterned blue ((x * 7 + y * 13) % 50) * 5 takes values 0 to 245 in steps of 5 and changes
    // at every pixel.
    QImage image(67, 45, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y,
                           qRgb(x * 255 / 66, y * 255 / 44, smooth ? (66 - x + y) * 2 : ((x * 7 + y * 13) % 50) * 5));
    return image;
}

// Averages the absolute red, green and blue differences over every pixel of a, giving a value from
// 0 to 255 with alpha ignored. b is read at a's coordinates, so callers pass images of the same
// size.
double meanAbsoluteError(const QImage &a, const QImage &b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * a.width() * a.height());
}

// Returns an empty string when the sizes match and every pixel agrees in red, green and blue. Both
// pixels are ORed with 0xff000000 so a difference in alpha alone is not reported. Otherwise it
// names the first differing pixel in row order, with both values in eight-wide hexadecimal.
QString firstDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return QStringLiteral("size differs");
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) | 0xff000000u) != (b.pixel(x, y) | 0xff000000u))
                return QStringLiteral("pixel %1,%2: %3 against %4")
                    .arg(x)
                    .arg(y)
                    .arg(a.pixel(x, y), 8, 16)
                    .arg(b.pixel(x, y), 8, 16);
    return {};
}

// Picks the writer by extension, and any string not matched falls through to PCX. option is a PNG
// interlace flag (nonzero means interlaced), the JPEG quality, or the TIFF compression code; BMP,
// GIF and PCX ignore it. The last JPEG argument stays 0 here, while jpegColourSpaceAndSmoothing
// sets it to 100 for its smoothed file.
int write(const QString &format, const QImage &image, const QString &path, int depth, int option)
{
    if (format == QLatin1String("bmp"))
        return writeBmp(image, path, depth);
    if (format == QLatin1String("png"))
        return writePng(image, path, depth, option != 0);
    if (format == QLatin1String("jpg"))
        return writeJpeg(image, path, depth, option, 0);
    if (format == QLatin1String("gif"))
        return writeGif(image, path, depth);
    if (format == QLatin1String("tif"))
        return writeTiff(image, path, depth, option);
    return writePcx(image, path, depth);
}

// What each format's own tool says about a file (stdout and stderr together).
QString describe(const QString &format, const QString &path)
{
    // Each format's tool is run in verbose form so its output carries the header facts checked by
    // formats(). A nonzero exit returns "tool failed: " and stderr, so every fact check fails and
    // shows that text.
    test::ToolRun run;
    if (format == QLatin1String("bmp"))
        run = test::runTool(QStringLiteral("bmptopnm"), {QStringLiteral("-verbose"), path});
    else if (format == QLatin1String("png"))
        run = test::runTool(QStringLiteral("pngcheck"), {QStringLiteral("-v"), path});
    else if (format == QLatin1String("jpg"))
        run = test::runTool(QStringLiteral("gm"), {QStringLiteral("identify"), QStringLiteral("-verbose"), path});
    else if (format == QLatin1String("gif"))
        run = test::runTool(QStringLiteral("giftopnm"), {QStringLiteral("-verbose"), path});
    else if (format == QLatin1String("tif"))
        run = test::runTool(QStringLiteral("tiffinfo"), {path});
    else
        run = test::runTool(QStringLiteral("pcxtoppm"), {QStringLiteral("-verbose"), path});
    if (run.exitCode != 0)
        return QStringLiteral("tool failed: ") + QString::fromUtf8(run.err);
    return QString::fromUtf8(run.err + run.out);
}

QString decoderFor(const QString &format)
{
    // Built once on first call. An unknown extension yields an empty program name through value().
    static const QHash<QString, QString> decoders{
        {QStringLiteral("bmp"), QStringLiteral("bmptopnm")},  {QStringLiteral("png"), QStringLiteral("pngtopnm")},
        {QStringLiteral("jpg"), QStringLiteral("jpegtopnm")}, {QStringLiteral("gif"), QStringLiteral("giftopnm")},
        {QStringLiteral("tif"), QStringLiteral("tifftopnm")}, {QStringLiteral("pcx"), QStringLiteral("pcxtoppm")}};
    return decoders.value(format);
}

// The components of a JPEG frame: (id, horizontal and vertical sampling) per component,
// and whether the JFIF marker (which fixes YCbCr for three components) is present.
struct JpegFrame
{
    // The sampling byte as stored in the frame header, high nibble horizontal and low nibble
    // vertical: 0x22 means 2 x 2, 0x11 means 1 x 1.
    QList<int> sampling; // h * 16 + v for each component
    bool jfif = false;
};

// Walks the marker segments from offset 2, just past the start-of-image marker. Each segment holds
// 0xFF, a marker byte and a big-endian length that counts the length bytes themselves, so the next
// segment starts at i + 2 + length. The walk stops at the first byte that is not 0xFF, when fewer
// than four bytes remain, or at a baseline (0xC0) or progressive (0xC2) frame header. If no such
// header is found, sampling stays empty.
JpegFrame jpegFrame(const QByteArray &d)
{
    JpegFrame frame;
    qsizetype i = 2;
    while (i + 4 <= d.size() && uchar(d[i]) == 0xFF) {
        const int marker = uchar(d[i + 1]);
        const int length = (uchar(d[i + 2]) << 8) | uchar(d[i + 3]);
        if (marker == 0xE0 && d.mid(i + 4, 5) == QByteArray("JFIF\0", 5))
            frame.jfif = true;
        if (marker == 0xC0 || marker == 0xC2) {
            // In the frame header, i + 4 holds the precision, i + 5 to i + 8 the height and width,
            // and i + 9 the component count. Each component then takes three bytes (id, sampling,
            // table), so its sampling byte is at i + 11 + 3 * c.
            const int components = uchar(d[i + 9]);
            for (int c = 0; c < components; ++c)
                frame.sampling.append(uchar(d[i + 11 + 3 * c]));
            break;
        }
        i += 2 + length;
    }
    return frame;
}

} // namespace

class TestCodecWrite : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives the format, the depth and option passed to write(), the substrings the
    // format's tool must print, and the depth whose reduceColours result the decoded pixels must
    // equal.
    void formats_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("option");
        QTest::addColumn<QStringList>("facts");
        QTest::addColumn<int>("pixelsAsDepth"); // the depth whose reduction the file must hold; -1 for JPEG

        // bits and colours are what bmptopnm reports for the file. Depth 24 has no colour map, so
        // colours is 0 and that fact is left out.
        auto bmp = [](int depth, int bits, int colours) {
            QStringList facts{QStringLiteral("Read 40 bytes of header"),
                              QStringLiteral("Bits per pixel in raster: %1").arg(bits),
                              QStringLiteral("Compression: none")};
            if (colours)
                facts << QStringLiteral("Colors in color map: %1").arg(colours);
            QTest::addRow("bmp depth %d", depth) << QStringLiteral("bmp") << depth << 0 << facts << depth;
        };
        // Depth 0 gives the same 4-bit, 16-entry header as depth 4, but its pixels are compared
        // with reduceColours at depth 0.
        bmp(0, 4, 16);
        bmp(1, 1, 2);
        bmp(4, 4, 16);
        bmp(8, 8, 256);
        bmp(24, 24, 0);

        // kind is pngcheck's wording for the pixel layout. The interlace flag becomes the option,
        // 1 or 0.
        auto png = [](int depth, bool interlaced, const QString &kind, int colours) {
            QStringList facts{
                QStringLiteral("67 x 45 image, %1, %2")
                    .arg(kind, interlaced ? QStringLiteral("interlaced") : QStringLiteral("non-interlaced")),
                QStringLiteral("No errors detected")};
            if (colours)
                facts << QStringLiteral("%1 palette entries").arg(colours);
            QTest::addRow("png depth %d%s", depth, interlaced ? " interlaced" : "")
                << QStringLiteral("png") << depth << int(interlaced) << facts << depth;
        };
        png(0, false, QStringLiteral("4-bit palette"), 16);
        png(1, true, QStringLiteral("1-bit palette"), 2);
        png(4, false, QStringLiteral("4-bit palette"), 16);
        png(8, true, QStringLiteral("8-bit palette"), 256);
        png(8, false, QStringLiteral("8-bit palette"), 256);
        png(24, true, QStringLiteral("24-bit RGB"), 0);
        png(24, false, QStringLiteral("24-bit RGB"), 0);

        // GIF holds at most 256 colours, so depth 24 is written with a 256-entry table and checked
        // against the 8-bit reduction.
        for (auto [depth, colours] : {std::pair{0, 16}, {1, 2}, {4, 16}, {8, 256}, {24, 256}})
            QTest::addRow("gif depth %d", depth)
                << QStringLiteral("gif") << depth << 0
                << QStringList{QStringLiteral("Global color count = %1").arg(colours)} << (depth == 24 ? 8 : depth);

        // TIFF compression codes as passed in option, paired with the scheme name tiffinfo prints.
        const QList<std::pair<int, QString>> compressions{{1, QStringLiteral("None")},
                                                          {2, QStringLiteral("CCITT RLE")},
                                                          {5, QStringLiteral("LZW")},
                                                          {32773, QStringLiteral("PackBits")}};
        for (const auto &[code, name] : compressions) {
            for (int depth : {0, 1, 4, 8, 24}) {
                // CCITT holds black and white only: every depth is written as 1 bit.
                const int bits = code == 2 ? 1 : (depth == 0 ? 4 : (depth == 24 ? 8 : depth));
                QStringList facts{QStringLiteral("Compression Scheme: ") + name,
                                  QStringLiteral("Bits/Sample: %1").arg(bits)};
                // The photometric fact follows the bits. CCITT is min-is-white; other 1-bit files
                // are min-is-black with no colour map; depth 24 is RGB; every other depth is
                // palette colour with a colour map.
                if (code == 2)
                    facts << QStringLiteral("Photometric Interpretation: min-is-white");
                else if (depth == 1)
                    facts << QStringLiteral("Photometric Interpretation: min-is-black");
                else if (depth == 24)
                    facts << QStringLiteral("Photometric Interpretation: RGB color")
                          << QStringLiteral("Samples/Pixel: 3");
                else
                    facts << QStringLiteral("Photometric Interpretation: palette color")
                          << QStringLiteral("Color Map: (present)");
                // Only LZW at depth 24 must report the horizontal-differencing predictor.
                if (code == 5 && depth == 24)
                    facts << QStringLiteral("Predictor: horizontal differencing");
                QTest::addRow("tif depth %d compression %d", depth, code)
                    << QStringLiteral("tif") << depth << code << facts << (code == 2 ? 1 : depth);
            }
        }

        // Depths 0 and 4 are written as four 1-bit planes, depth 1 as one 1-bit plane, 8 as one
        // 8-bit plane, and 24 as three 8-bit planes. The trailing space in the Planes fact makes
        // it match only when a space follows the number.
        auto pcx = [](int depth, int bitsPerPixel, int planes) {
            QTest::addRow("pcx depth %d", depth)
                << QStringLiteral("pcx") << depth << 0
                << QStringList{QStringLiteral("Version: 5"), QStringLiteral("BitsPerPixel: %1").arg(bitsPerPixel),
                               QStringLiteral("Planes: %1 ").arg(planes)}
                << depth;
        };
        pcx(0, 1, 4);
        pcx(1, 1, 1);
        pcx(4, 1, 4);
        pcx(8, 8, 1);
        pcx(24, 8, 3);

        // Depth 1 must come out as a grey JPEG and every other depth as colour. pixelsAsDepth -1
        // makes formats() use the smooth picture and an error bound in place of an exact
        // comparison.
        for (auto [depth, quality] : {std::pair{1, 25}, {24, 25}, {8, 90}, {24, 10}})
            QTest::addRow("jpg depth %d quality %d", depth, quality)
                << QStringLiteral("jpg") << depth << quality
                << QStringList{QStringLiteral("JPEG-Quality: %1").arg(quality),
                               depth == 1 ? QStringLiteral("Type: grayscale") : QStringLiteral("Type: true color")}
                << -1;
    }
    void formats()
    {
        QFETCH(QString, format);
        QFETCH(int, depth);
        QFETCH(int, option);
        QFETCH(QStringList, facts);
        QFETCH(int, pixelsAsDepth);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.") + format);
        // Only JPEG rows, with a negative pixelsAsDepth, get the smooth picture; every other
        // format is written from the patterned one.
        const QImage source = picture(pixelsAsDepth < 0);
        QCOMPARE(write(format, source, path, depth, option), int(kOk));

        const QString description = describe(format, path);
        for (const QString &fact : facts)
            QVERIFY2(description.contains(fact), qPrintable(fact + QStringLiteral(" not in:\n") + description));

        const QImage decoded = test::decodeWithNetpbm(decoderFor(format), path);
        QVERIFY2(!decoded.isNull(), "the independent decoder failed");
        if (pixelsAsDepth >= 0) {
            // An exact match means the writer must map each pixel to the same colour as
            // reduceColours at that depth.
            QCOMPARE(firstDifference(decoded, reduceColours(source, pixelsAsDepth)), QString());
        } else {
            // A grey JPEG is measured against Qt's greyscale conversion of the source. The bound
            // is 3.0 at quality 25 and above and 6.0 below, so the quality 10 row gets 6.0.
            const QImage reference = depth == 1 ? source.convertToFormat(QImage::Format_Grayscale8) : source;
            QVERIFY2(meanAbsoluteError(decoded, reference) < (option >= 25 ? 3.0 : 6.0),
                     qPrintable(QString::number(meanAbsoluteError(decoded, reference))));
        }
    }

    // These rows write at depth 24 and read back through Qt's readers, or through readPcx for PCX.
    // They check that all 24 bits survive unchanged. For TIFF, option 1 is uncompressed.
    void trueColourRoundTrips_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("option");
        QTest::newRow("bmp") << QStringLiteral("bmp") << 0;
        QTest::newRow("png") << QStringLiteral("png") << 0;
        QTest::newRow("png interlaced") << QStringLiteral("png") << 1;
        QTest::newRow("tif none") << QStringLiteral("tif") << 1;
        QTest::newRow("tif lzw") << QStringLiteral("tif") << 5;
        QTest::newRow("tif packbits") << QStringLiteral("tif") << 32773;
        QTest::newRow("pcx") << QStringLiteral("pcx") << 0;
    }
    void trueColourRoundTrips()
    {
        QFETCH(QString, format);
        QFETCH(int, option);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.") + format);
        QImage source(301, 7, QImage::Format_RGB32); // every byte value in every channel
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x)
                source.setPixel(x, y, qRgb((x + y) & 255, (x * 3 + y * 50) & 255, (255 - x * 7) & 255));
        QCOMPARE(write(format, source, path, 24, option), int(kOk));
        // A file that Qt cannot read gives a null image, which firstDifference reports as "size
        // differs".
        const QImage back = format == QLatin1String("pcx") ? readPcx(path).image : QImage(path);
        QCOMPARE(firstDifference(back, source), QString());
    }

    // Compressed writers on pictures large and noisy enough to fill the LZW table many
    // times over, span many strips and several PNG data chunks, and tiny ones that leave
    // some interlace passes empty; read back by the independent decoders.
    void compressedSizesRoundTrip_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("option");
        QTest::addColumn<QSize>("size");
        // Three tiny sizes and one large size, each written as LZW TIFF, interlaced PNG and plain
        // PNG.
        for (const QSize size : {QSize(1, 1), QSize(3, 2), QSize(7, 13), QSize(801, 603)}) {
            const QByteArray name = QByteArray::number(size.width()) + 'x' + QByteArray::number(size.height());
            QTest::newRow("tif lzw " + name) << QStringLiteral("tif") << 5 << size;
            QTest::newRow("png interlaced " + name) << QStringLiteral("png") << 1 << size;
            QTest::newRow("png " + name) << QStringLiteral("png") << 0 << size;
        }
    }
    void compressedSizesRoundTrip()
    {
        QFETCH(QString, format);
        QFETCH(int, option);
        QFETCH(QSize, size);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.") + format);
        QImage source(size, QImage::Format_RGB32);
        // A fixed seed makes the noisy picture the same on every run. QRgb(state >> 8) leaves
        // alpha at zero, which firstDifference ignores.
        quint32 state = 12345;
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x) {
                state = state * 1664525u + 1013904223u;
                // Smooth in the left half, noise in the right: long and short LZW strings.
                source.setPixel(x, y,
                                x < source.width() / 2 ? qRgb(x & 255, y & 255, (x + y) & 255) : QRgb(state >> 8));
            }
        // The same path is overwritten at each depth. Depth 24 must reproduce the source itself,
        // and the others its reduction.
        for (int depth : {24, 8, 4, 1}) {
            QCOMPARE(write(format, source, path, depth, option), int(kOk));
            const QImage decoded = test::decodeWithNetpbm(decoderFor(format), path);
            const QImage expected = depth == 24 ? source : reduceColours(source, depth);
            QVERIFY2(firstDifference(decoded, expected).isEmpty(),
                     qPrintable(QStringLiteral("depth %1: %2").arg(depth).arg(firstDifference(decoded, expected))));
        }
    }

    // Covers the palette depths through the project's own PCX reader. Depth 24 PCX is checked in
    // trueColourRoundTrips.
    void palettePcxRoundTripsThroughOurReader()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.pcx"));
        for (int depth : {0, 1, 4, 8}) {
            QCOMPARE(writePcx(picture(), path, depth), int(kOk));
            const ReadResult back = readPcx(path);
            QCOMPARE(back.status, int(kOk));
            QCOMPARE(firstDifference(back.image, reduceColours(picture(), depth)), QString());
        }
    }

    void jpegColourSpaceAndSmoothing()
    {
        QTemporaryDir dir;
        const QString grey = dir.filePath(QStringLiteral("grey.jpg")),
                      colour = dir.filePath(QStringLiteral("colour.jpg"));
        const QString smooth = dir.filePath(QStringLiteral("smooth.jpg"));
        // Depth 1 writes the grey file and depth 0 the colour one, both at quality 75 with no
        // smoothing. The third file asks for depth 24 with smoothing 100.
        QCOMPARE(writeJpeg(picture(), grey, 1, 75, 0), int(kOk));
        QCOMPARE(writeJpeg(picture(), colour, 0, 75, 0), int(kOk));
        QCOMPARE(writeJpeg(picture(), smooth, 24, 75, 100), int(kOk));
        auto bytes = [](const QString &path) {
            QFile f(path);
            // An unreadable file gives empty bytes, so jpegFrame finds no components and the
            // comparisons fail.
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        // Greyscale: one component. Colour: JFIF YCbCr, luminance sampled at twice the chroma.
        QCOMPARE(jpegFrame(bytes(grey)).sampling.size(), 1);
        const JpegFrame frame = jpegFrame(bytes(colour));
        QVERIFY(frame.jfif);
        QCOMPARE(frame.sampling, (QList<int>{0x22, 0x11, 0x11}));
        // Smoothing blurs the fine pattern: the smoothed file decodes differently and is smaller.
        QVERIFY(bytes(smooth).size() < bytes(colour).size());
        // Both files are decoded by Qt's JPEG reader. A mean difference above 0.5 shows that
        // smoothing changed the pixels.
        QVERIFY(meanAbsoluteError(QImage(smooth), QImage(colour)) > 0.5);
    }

    // The null-image rows pass depth 8 and option 5, which are valid elsewhere, so only the
    // missing image causes the refusal. Depth rows pass option 1, which is interlaced PNG or
    // uncompressed TIFF. The TIFF codes 0, 3, 4, 7 and 8 are outside the accepted 1, 2, 5 and
    // 32773.
    void refusals_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("option");
        QTest::addColumn<bool>("nullImage");
        QTest::addColumn<int>("status");
        for (const char *format : {"bmp", "png", "jpg", "gif", "tif", "pcx"})
            QTest::addRow("%s without an image", format)
                << QString::fromLatin1(format) << 8 << 5 << true << int(kNoImage);
        for (const char *format : {"bmp", "png", "gif", "tif", "pcx"})
            for (int depth : {2, 16, -1}) {
                if (depth == 16 && qstrcmp(format, "gif") == 0)
                    continue; // GIF writes deeper requests at 8 bits
                QTest::addRow("%s depth %d", format, depth)
                    << QString::fromLatin1(format) << depth << 1 << false << int(kUnsupportedDepth);
            }
        for (int code : {0, 3, 4, 7, 8})
            QTest::addRow("tif compression %d", code)
                << QStringLiteral("tif") << 8 << code << false << int(kUnsupportedCompression);
    }
    void refusals()
    {
        QFETCH(QString, format);
        QFETCH(int, depth);
        QFETCH(int, option);
        QFETCH(bool, nullImage);
        QFETCH(int, status);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.") + format);
        // Besides the status, a refused write must leave no file at the path.
        QCOMPARE(write(format, nullImage ? QImage() : picture(), path, depth, option), status);
        QVERIFY(!QFile::exists(path));
        QVERIFY(!statusText(status).isEmpty());
    }

    void sizesTheFormatCannotHold_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("depth");
        // 65535 one-byte pixels make a line the row's name gives as 65536 bytes, one more than a
        // 16-bit field holds.
        QTest::newRow("pcx line of 65536 bytes") << QStringLiteral("pcx") << QSize(65535, 1) << 8;
        QTest::newRow("gif wider than 65535") << QStringLiteral("gif") << QSize(65536, 1) << 8;
        // 65500 is libjpeg's largest dimension. GIF stores its width in 16 bits, so 65536 is one
        // too many.
        QTest::newRow("jpeg wider than 65500") << QStringLiteral("jpg") << QSize(65501, 1) << 24;
    }
    void sizesTheFormatCannotHold()
    {
        QFETCH(QString, format);
        QFETCH(QSize, size);
        QFETCH(int, depth);
        QTemporaryDir dir;
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString path = dir.filePath(QStringLiteral("out.") + format);
        // 75 serves as the JPEG quality; the other writers ignore it.
        QCOMPARE(write(format, image, path, depth, 75), int(kImageTooLarge));
        QVERIFY(!QFile::exists(path));
    }

    void statusTexts()
    {
        // Every listed status is zero or negative and has its exact text.
        const QList<std::pair<int, QString>> texts{
            {kNotPcx, QStringLiteral("not a PCX file")},
            {kUnsupportedDepth, QStringLiteral("unsupported bit depth")},
            {kTruncated, QStringLiteral("file truncated")},
            {kCannotCreate, QStringLiteral("cannot create file")},
            {kDiskFull, QStringLiteral("disk full")},
            {kFileNotFound, QStringLiteral("file not found")},
            {kBadHeader, QStringLiteral("invalid PCX header")},
            {kNoImage, QStringLiteral("no image to write")},
            {kUnsupportedCompression, QStringLiteral("unsupported compression")}};
        for (const auto &[status, text] : texts) {
            QVERIFY(status <= 0);
            QCOMPARE(statusText(status), text);
        }
        // Every failure code has a text of its own.
        QSet<QString> seen;
        // The failure codes run without gaps from kLowestStatus to kUnknownError. The set must
        // grow by one at each code, so two codes sharing a text make the count short.
        for (int status = kLowestStatus; status <= kUnknownError; ++status)
            seen.insert(statusText(status));
        QCOMPARE(seen.size(), kUnknownError - kLowestStatus + 1);
    }
};

// Runs the tests under a QCoreApplication, with no GUI application.
QTEST_GUILESS_MAIN(TestCodecWrite)
#include "test_codec_write.moc"
