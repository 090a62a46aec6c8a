// The PCX reader: every layout it supports, the shared corpus against an independent
// decoder and the reference images, and every kind of broken file.
#include "codectools.h"
#include "imaging/codec/codec.h"
#include "messagelog.h"

#include <cstring>

#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace pelorin;
using namespace pelorin::codec;

namespace {

// A PCX header; 16-bit fields little-endian.
QByteArray header(int bpp, int planes, int width, int height, int bytesPerLine, const QList<QRgb> &palette = {},
                  int encoding = 1, int version = 5)
{
    // 128 bytes, the fixed header size; every field not set below stays zero, including xMin and
    // yMin at bytes 4 to 7 and the reserved byte 64.
    QByteArray h(128, '\0');
    // Writes the low byte first: a width of 300 is stored as 299, which puts 0x2B at `at` and 0x01
    // at `at + 1`.
    auto put16 = [&h](int at, int v) {
        h[at] = char(v & 0xff);
        h[at + 1] = char((v >> 8) & 0xff);
    };
    // The maker byte; brokenHeaders overwrites it to check that other values are refused.
    h[0] = 0x0A;
    h[1] = char(version);
    h[2] = char(encoding);
    h[3] = char(bpp);
    // Stored as xMax and yMax with the minimums left at zero, so the width reads back as xMax -
    // xMin + 1.
    put16(8, width - 1);
    put16(10, height - 1);
    // The header palette holds 16 RGB triplets at bytes 16 to 63; entries past 16 are dropped, and
    // slots with no entry stay black.
    for (int i = 0; i < palette.size() && i < 16; ++i) {
        h[16 + 3 * i] = char(qRed(palette[i]));
        h[17 + 3 * i] = char(qGreen(palette[i]));
        h[18 + 3 * i] = char(qBlue(palette[i]));
    }
    h[65] = char(planes);
    // Bytes per line counts one plane, as the multi-plane rows show: width 2 in three planes still
    // takes 2.
    put16(66, bytesPerLine);
    return h;
}

// Run-length encodes a byte string one byte at a time (a count of one where needed).
QByteArray rle(const QByteArray &raw)
{
    QByteArray out;
    for (char c : raw) {
        // A byte whose two top bits are set would be read as a run count, so a run of one goes in
        // front of it: 0xC0 becomes C1 C0, while 0xA0 passes unchanged.
        if ((uchar(c) & 0xC0) == 0xC0)
            out.append(char(0xC1));
        out.append(c);
    }
    return out;
}

// The palette that follows the image data: marker 0x0C, then 256 RGB triplets; entries not given
// stay black.
QByteArray trailer(const QList<QRgb> &palette)
{
    QByteArray t(769, '\0');
    t[0] = 0x0C;
    for (int i = 0; i < palette.size(); ++i) {
        t[1 + 3 * i] = char(qRed(palette[i]));
        t[2 + 3 * i] = char(qGreen(palette[i]));
        t[3 + 3 * i] = char(qBlue(palette[i]));
    }
    return t;
}

// Row by row, left to right, which is the order the expected lists in layouts_data use.
QList<QRgb> pixels(const QImage &image)
{
    QList<QRgb> out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            out.append(image.pixel(x, y));
    return out;
}

// Position of the first pixel where two images differ, or an empty string.
QString firstDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return QStringLiteral("size %1x%2 against %3x%4").arg(a.width()).arg(a.height()).arg(b.width()).arg(b.height());
    // Both sides are converted to one format, so an image decoded as indexed or ARGB can be
    // compared with the oracle's pixel by pixel.
    const QImage ra = a.convertToFormat(QImage::Format_RGB32), rb = b.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < ra.height(); ++y)
        for (int x = 0; x < ra.width(); ++x)
            if (ra.pixel(x, y) != rb.pixel(x, y))
                return QStringLiteral("pixel %1,%2: %3 against %4")
                    .arg(x)
                    .arg(y)
                    .arg(ra.pixel(x, y), 8, 16)
                    .arg(rb.pixel(x, y), 8, 16);
    // An empty result means the images match; callers compare it against QString().
    return {};
}

const QRgb kRed = qRgb(255, 0, 0), kGreen = qRgb(0, 255, 0), kBlue = qRgb(0, 0, 255), kWhite = qRgb(255, 255, 255),
           kBlack = qRgb(0, 0, 0);

} // namespace

class TestPcx : public QObject
{
    Q_OBJECT
private slots:
    void layouts_data()
    {
        // The file bytes, its pixels in row order, and the reader status cast to int.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QList<QRgb>>("expected");
        QTest::addColumn<int>("status");

        // All 16 header slots are set, and the last eleven differ from each other and from the
        // five named colours, so a wrong index shows as a wrong colour.
        const QList<QRgb> palette16{kBlack,           kRed,
                                    kGreen,           kBlue,
                                    kWhite,           qRgb(1, 2, 3),
                                    qRgb(4, 5, 6),    qRgb(7, 8, 9),
                                    qRgb(10, 11, 12), qRgb(13, 14, 15),
                                    qRgb(16, 17, 18), qRgb(19, 20, 21),
                                    qRgb(22, 23, 24), qRgb(25, 26, 27),
                                    qRgb(28, 29, 30), qRgb(31, 32, 33)};
        // One bit: 10 pixels 1010000011, two bytes per line (odd width, padding byte).
        QTest::newRow("1 bit, header palette")
            << header(1, 1, 10, 1, 2, {kWhite, kRed}) + rle(QByteArray("\xa0\xc0", 2))
            << QList<QRgb>{kRed, kWhite, kRed, kWhite, kWhite, kWhite, kWhite, kWhite, kRed, kRed} << int(kOk);
        // With no palette every header slot is zero, and the reader then shows index 0 as black
        // and 1 as white: 0x40 is 01000000, which gives black, white, black.
        QTest::newRow("1 bit, blank palette is black and white")
            << header(1, 1, 3, 1, 2) + rle(QByteArray("\x40\x00", 2)) << QList<QRgb>{kBlack, kWhite, kBlack}
            << int(kOk);
        // Four planes of one bit: plane p carries bit p of the index.
        QTest::newRow("1 bit in 4 planes")
            << header(1, 4, 4, 1, 2, palette16) + rle(QByteArray("\x50\x00\x30\x00\x00\x00\x00\x00", 8))
            << QList<QRgb>{kBlack, kRed, kGreen, kBlue} << int(kOk);
        // Plane 0 and plane 3 both have bit 6 set, so pixel 1 has index 1 + 8 = 9, which the
        // default palette shows as (85, 85, 255); pixel 0 is index 0, black.
        QTest::newRow("1 bit in 4 planes, blank palette is EGA")
            << header(1, 4, 2, 1, 2) + rle(QByteArray("\x40\x00\x00\x00\x00\x00\x40\x00", 8))
            << QList<QRgb>{kBlack, qRgb(85, 85, 255)} << int(kOk);
        // Four 2-bit indices per byte, high bits first: 0x1B is 00 01 10 11, which gives indices 0
        // to 3.
        QTest::newRow("2 bit packed") << header(2, 1, 4, 1, 2, palette16) + rle(QByteArray("\x1b\x00", 2))
                                      << QList<QRgb>{kBlack, kRed, kGreen, kBlue} << int(kOk);
        // Two 4-bit indices per byte: 0x4F 0x20 gives 4, 15, 2 and a padding nibble, so white,
        // palette16[15] and green.
        QTest::newRow("4 bit packed") << header(4, 1, 3, 1, 2, palette16) + rle(QByteArray("\x4f\x20", 2))
                                      << QList<QRgb>{kWhite, qRgb(31, 32, 33), kGreen} << int(kOk);
        // Indices 2, 0 and 255 plus one padding byte; the trailer palette has red at 0 and 1, blue
        // at 2, black up to 254 and green at 255.
        QTest::newRow("8 bit with palette trailer")
            << header(8, 1, 3, 1, 4) + rle(QByteArray("\x02\x00\xff\x00", 4)) +
                   trailer(QList<QRgb>(256, kRed).mid(0, 2) + QList<QRgb>{kBlue} + QList<QRgb>(252, kBlack) +
                           QList<QRgb>{kGreen})
            << QList<QRgb>{kBlue, kRed, kGreen} << int(kOk);
        // With no trailer, an 8-bit index shows as grey of the same level: 0x10 gives (16, 16,
        // 16).
        QTest::newRow("8 bit without trailer is grey")
            << header(8, 1, 2, 1, 2) + rle(QByteArray("\x10\xf0", 2))
            << QList<QRgb>{qRgb(16, 16, 16), qRgb(240, 240, 240)} << int(kOk);
        // Each line holds all red bytes, then all green, then all blue: FF 00, 00 FF, 10 20 give
        // (255, 0, 16) and (0, 255, 32).
        QTest::newRow("24 bit in 3 planes") << header(8, 3, 2, 1, 2) + rle(QByteArray("\xff\x00\x00\xff\x10\x20", 6))
                                            << QList<QRgb>{qRgb(255, 0, 16), qRgb(0, 255, 32)} << int(kOk);
        // The fourth plane's 0x80 becomes alpha 128.
        QTest::newRow("32 bit, fourth plane alpha") << header(8, 4, 1, 1, 1) + rle(QByteArray("\x10\x20\x30\x80", 4))
                                                    << QList<QRgb>{qRgba(16, 32, 48, 128)} << int(kOk);
        // With encoding 0 the bytes are taken as they stand, so 0xC1 to 0xC3 are colour values,
        // not run counts; each of the two lines has one byte per plane.
        QTest::newRow("uncompressed") << header(8, 3, 1, 2, 1, {}, 0) + QByteArray("\xc1\xc2\xc3\x01\x02\x03", 6)
                                      << QList<QRgb>{qRgb(0xc1, 0xc2, 0xc3), qRgb(1, 2, 3)} << int(kOk);
        // One run of 8 bytes covers both lines of a 2x2 true-colour image (three planes).
        QTest::newRow("run across lines")
            << header(8, 3, 2, 2, 2) + QByteArray("\xc8\x7f\xc4\x01", 4)
            << QList<QRgb>{qRgb(0x7f, 0x7f, 0x7f), qRgb(0x7f, 0x7f, 0x7f), qRgb(0x7f, 1, 1), qRgb(0x7f, 1, 1)}
            << int(kOk);
        // A zero-length run consumes its value byte and produces nothing.
        QTest::newRow("empty run") << header(8, 1, 2, 1, 2) + QByteArray("\xc0\x55\x01\x02", 4)
                                   << QList<QRgb>{qRgb(1, 1, 1), qRgb(2, 2, 2)} << int(kOk);
        // Data ends inside the second line: what was there survives, the rest is index 0.
        QTest::newRow("truncated data") << header(8, 1, 2, 2, 2) + QByteArray("\x05\x06\x07", 3)
                                        << QList<QRgb>{qRgb(5, 5, 5), qRgb(6, 6, 6), qRgb(7, 7, 7), kBlack}
                                        << int(kTruncated);
        // 0x09 fills pixel 0; 0xC1 is a run of one with no byte after it, so pixel 1 stays at
        // index 0 and the status is truncated.
        QTest::newRow("run without its value byte") << header(8, 1, 2, 1, 2) + QByteArray("\x09\xc1", 2)
                                                    << QList<QRgb>{qRgb(9, 9, 9), kBlack} << int(kTruncated);
    }
    void layouts()
    {
        QFETCH(QByteArray, file);
        QFETCH(QList<QRgb>, expected);
        QFETCH(int, status);
        // Decodes from bytes in memory; readPcx, used further down, reads from a path.
        const ReadResult result = readPcxData(file);
        QCOMPARE(result.status, status);
        // Even a truncated file yields an image, so a status other than kOk does not mean there
        // are no pixels.
        QVERIFY(!result.image.isNull());
        // Checked before the pixels so that a wrong size fails on a plain count.
        QCOMPARE(result.image.width() * result.image.height(), expected.size());
        QCOMPARE(pixels(result.image), expected);
    }

    void brokenHeaders_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("status");
        // 64 bytes of index 1, more than a 4x4 one-plane image needs, so each row below can only
        // fail on its header.
        const QByteArray data = rle(QByteArray(64, '\x01'));
        QByteArray wrongMaker = header(8, 1, 4, 4, 4) + data;
        // Byte 0 is the maker byte, which header writes as 0x0A.
        wrongMaker[0] = 0x0B;
        QByteArray reversed = header(8, 1, 4, 4, 4) + data;
        // Byte 4 is the low byte of xMin; xMax is 3 for a width of 4.
        reversed[4] = 9; // xMin beyond xMax
        QTest::newRow("empty") << QByteArray() << int(kNotPcx);
        // The PNG signature padded past 128 bytes, so the refusal cannot come from the length.
        QTest::newRow("other format") << QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(200, '\0') << int(kNotPcx);
        QTest::newRow("wrong maker byte") << wrongMaker << int(kNotPcx);
        // The maker byte is there but only 60 of the 128 header bytes are, which reads as
        // truncated rather than as another format.
        QTest::newRow("header cut short") << header(8, 1, 4, 4, 4).left(60) << int(kTruncated);
        QTest::newRow("xMin beyond xMax") << reversed << int(kBadHeader);
        // A width of 10 at 8 bits needs 10 bytes per line, but the header gives 9.
        QTest::newRow("lines shorter than the width") << header(8, 1, 10, 2, 9) + data << int(kBadHeader);
        QTest::newRow("no planes") << header(8, 0, 4, 4, 4) + data << int(kBadHeader);
        // Encoding 2; the layouts rows show that 0 and 1 are read.
        QTest::newRow("unknown encoding") << header(8, 1, 4, 4, 4, {}, 2) + data << int(kBadHeader);
        // These three depth and plane combinations match none of the layouts read in layouts_data.
        QTest::newRow("3 bits per pixel") << header(3, 1, 4, 4, 2) + data << int(kUnsupportedDepth);
        QTest::newRow("8 bits in 2 planes") << header(8, 2, 4, 4, 4) + data << int(kUnsupportedDepth);
        QTest::newRow("4 bits in 2 planes") << header(4, 2, 4, 4, 2) + data << int(kUnsupportedDepth);
        // Each side is stored as 65534 and so reads back as 65535; three planes of that size are
        // refused as too large, whatever data follows.
        QTest::newRow("65535 x 65535 pixels") << header(8, 3, 65535, 65535, 65535) + data << int(kImageTooLarge);
    }
    void brokenHeaders()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, status);
        const ReadResult result = readPcxData(file);
        QCOMPARE(result.status, status);
        // Every header failure must leave the image null, unlike the truncated rows in layouts.
        QVERIFY(result.image.isNull());
        // Each failure status needs a message.
        QVERIFY(!statusText(status).isEmpty());
    }

    void cutAnywhereKeepsTheDecodedLines()
    {
        const QString path = test::corpusDir() + QStringLiteral("/pcx/image-rs/24bit.pcx");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray whole = file.readAll();
        const ReadResult full = readPcxData(whole);
        QCOMPARE(full.status, int(kOk));
        // The cuts fall one data byte past the 128-byte header, at a third, at half, and one byte
        // short of the end.
        for (qsizetype cut : {qsizetype(129), whole.size() / 3, whole.size() / 2, whole.size() - 1}) {
            // A view of the first bytes, with no copy.
            const ReadResult part = readPcxData(QByteArrayView(whole).first(cut));
            QCOMPARE(part.status, int(kTruncated));
            // The size comes from the header, so it matches even when little data remains.
            QCOMPARE(part.image.size(), full.image.size());
            // Lines decoded before the cut are exact; the cut line itself may be partial.
            int same = 0;
            while (same < full.image.height() &&
                   std::memcmp(part.image.constScanLine(same), full.image.constScanLine(same),
                               size_t(full.image.bytesPerLine())) == 0)
                ++same;
            // At least half the share of lines the kept bytes would carry if they were spread
            // evenly: for 100 lines and a cut at half the file, 25 lines must be exact; at 129
            // bytes the bound rounds down to almost nothing.
            QVERIFY2(same >= int(cut * full.image.height() / whole.size() / 2), qPrintable(QString::number(same)));
        }
    }

    void corpus_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("reference");
        // Maps each source file to its reference image; an "expected" entry names in reference the
        // file it belongs to.
        QMap<QString, QString> references;
        const QList<test::CorpusEntry> entries = test::corpusEntries(QStringLiteral("pcx"));
        for (const test::CorpusEntry &e : entries)
            if (e.category == QLatin1String("expected"))
                references.insert(e.reference, e.path);
        int rows = 0;
        for (const test::CorpusEntry &e : entries) {
            // Documentation and reference images are not decoder inputs.
            if (e.category == QLatin1String("doc") || e.category == QLatin1String("expected"))
                continue;
            // The reference stays empty when no expected entry names this file.
            QTest::newRow(qPrintable(QFileInfo(e.path).fileName())) << e.path << e.category << references.value(e.path);
            ++rows;
        }
        // Stops a missing corpus from letting the test pass with no rows.
        QVERIFY2(rows >= 8, "the PCX corpus is missing");
    }
    void corpus()
    {
        QFETCH(QString, path);
        QFETCH(QString, category);
        QFETCH(QString, reference);
        const ReadResult result = readPcx(path);
        if (category == QLatin1String("invalid")) {
            // A status of zero or below counts as a refusal here.
            QVERIFY2(result.status <= 0, "a broken file was read as good");
            return;
        }
        // Only the read above matters for these: it has to finish without crashing.
        if (category != QLatin1String("valid"))
            return; // questionable files only have to be survived
        QCOMPARE(result.status, int(kOk));
        // Netpbm's pcxtoppm decodes the same file independently.
        const QImage oracle = test::decodeWithNetpbm(QStringLiteral("pcxtoppm"), path);
        QVERIFY2(!oracle.isNull(), "pcxtoppm could not decode the file");
        QCOMPARE(firstDifference(result.image, oracle), QString());
        // Checked only where the corpus has a reference image.
        if (!reference.isEmpty())
            QCOMPARE(firstDifference(result.image, QImage(reference)), QString());
    }

    void otherFormatsAreRefused()
    {
        int files = 0;
        // Walks every file of the corpus, in all subdirectories.
        QDirIterator it(test::corpusDir(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // Skips the PCX files themselves and the tab-separated text files.
            if (path.contains(QLatin1String("/pcx/")) || path.endsWith(QLatin1String(".tsv")))
                continue;
            const ReadResult result = readPcx(path);
            // Each failure names its file.
            QVERIFY2(result.status <= 0 && result.image.isNull(), qPrintable(path));
            ++files;
        }
        // A lower count would mean the corpus was not found.
        QVERIFY(files > 100);
    }

    void missingOrUnreadableFile()
    {
        QTemporaryDir dir;
        // The temporary directory is empty, so this file does not exist.
        QCOMPARE(readPcx(dir.filePath(QStringLiteral("none.pcx"))).status, int(kFileNotFound));
        QCOMPARE(statusText(kFileNotFound), QStringLiteral("file not found"));
        // The path exists, but it is a directory, not a file that can be read.
        const ReadResult directory = readPcx(dir.path());
        QCOMPARE(directory.status, int(kCannotRead));
        QVERIFY(directory.image.isNull());
    }
};

// Runs without a GUI application.
QTEST_GUILESS_MAIN(TestPcx)
#include "test_pcx.moc"
