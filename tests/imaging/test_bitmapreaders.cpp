// The bitmap readers on data that once decoded wrongly: an icon whose bitmap carries a
// colour profile, GIF with wide LZW codes, and DIBs read alike in files and metafiles.
// Files are the shared corpus's or made here.
#include "corpusmanifest.h"
#include "imagecompare.h"
#include "messagelog.h"

#include "imaging/bmpdecoder.h"
#include "imaging/gifdecoder.h"
#include "imaging/icondecoder.h"
#include "imaging/metafile/dib.h"

#include <QFile>
#include <QTest>
#include <QtEndian>

#include <cstring>

using namespace pelorin;

namespace {

QString corpusPath(const QString &relative)
{
    return test::corpusDir() + QLatin1Char('/') + relative;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ---- GIF ----

// A 2 x 1 GIF with a two-colour palette (red, white) whose image data uses the given
// minimum code size: clear, the two pixel values, end.
QByteArray gifWithCodeSize(int minimum, int first, int second, bool terminated = true)
{
    QByteArray gif("GIF89a");
    gif += QByteArray("\x02\x00\x01\x00\x80\x00\x00", 7);
    gif += QByteArray("\xff\x00\x00\xff\xff\xff", 6);
    gif += QByteArray("\x2c\x00\x00\x00\x00\x02\x00\x01\x00\x00", 10);
    gif += char(minimum);
    const int width = minimum + 1;
    const int clear = 1 << minimum;
    QByteArray packed;
    quint32 buffer = 0;
    int bits = 0;
    for (const int code : {clear, first, second, clear + 1}) {
        buffer |= quint32(code) << bits;
        bits += width;
        while (bits >= 8) {
            packed += char(buffer & 0xff);
            buffer >>= 8;
            bits -= 8;
        }
    }
    if (bits > 0)
        packed += char(buffer & 0xff);
    if (!terminated)
        packed.chop(packed.size() / 2);
    gif += char(packed.size());
    gif += packed;
    if (terminated)
        gif += QByteArray("\x00\x3b", 2);
    return gif;
}

// ---- icon ----

void put16(QByteArray &data, qsizetype at, quint16 v)
{
    qToLittleEndian(v, data.data() + at);
}

void put32(QByteArray &data, qsizetype at, quint32 v)
{
    qToLittleEndian(v, data.data() + at);
}

// A one-entry icon: a 2 x 2 24-bit bitmap with a version 5 header whose embedded colour
// profile (all 0xff bytes, which read as a mask would hide every pixel) lies where the
// profile is stored: after the colour bits, before the mask, or after the mask.
enum class ProfilePlace { BeforeMask, AfterMask };

QByteArray iconWithProfile(ProfilePlace place)
{
    constexpr int kHeader = 124, kColourBits = 2 * 8, kMaskBits = 2 * 4, kProfile = 16;
    QByteArray dib(kHeader + kColourBits + kMaskBits + kProfile, '\0');
    put32(dib, 0, kHeader);
    put32(dib, 4, 2);
    put32(dib, 8, 4); // colour rows and mask rows
    put16(dib, 12, 1);
    put16(dib, 14, 24);
    put32(dib, 56, 0x4D424544); // embedded profile
    const qsizetype colourAt = kHeader;
    const qsizetype maskAt =
        place == ProfilePlace::BeforeMask ? colourAt + kColourBits + kProfile : colourAt + kColourBits;
    const qsizetype profileAt = place == ProfilePlace::BeforeMask ? colourAt + kColourBits : maskAt + kMaskBits;
    put32(dib, 112, quint32(profileAt));
    put32(dib, 116, kProfile);
    // Bottom row first: bottom row blue, top row red.
    for (int x = 0; x < 2; ++x) {
        dib[colourAt + 3 * x] = char(0xff);
        dib[colourAt + 8 + 3 * x + 2] = char(0xff);
    }
    std::memset(dib.data() + profileAt, 0xff, kProfile);
    // The mask hides the bottom row's left pixel only.
    dib[maskAt] = char(0x80);
    QByteArray icon(6 + 16, '\0');
    put16(icon, 2, 1);
    put16(icon, 4, 1);
    icon[6] = 2;
    icon[7] = 2;
    put16(icon, 6 + 4, 1);
    put16(icon, 6 + 6, 24);
    put32(icon, 6 + 8, quint32(dib.size()));
    put32(icon, 6 + 12, 22);
    return icon + dib;
}

// ---- DIB ----

// A packed DIB with a 40-byte header: width x height at bpp, the given compression,
// colour table and pixel bytes (rows bottom-up, padded by the caller).
QByteArray packedDib(int width, int height, int bpp, quint32 compression, const QList<QRgb> &colours,
                     const QByteArray &bits)
{
    QByteArray dib(40, '\0');
    put32(dib, 0, 40);
    put32(dib, 4, quint32(width));
    put32(dib, 8, quint32(height));
    put16(dib, 12, 1);
    put16(dib, 14, quint16(bpp));
    put32(dib, 16, compression);
    put32(dib, 20, quint32(bits.size()));
    put32(dib, 32, quint32(colours.size()));
    for (const QRgb colour : colours) {
        const char quad[4] = {char(qBlue(colour)), char(qGreen(colour)), char(qRed(colour)), 0};
        dib.append(quad, 4);
    }
    return dib + bits;
}

} // namespace

Q_DECLARE_METATYPE(ProfilePlace)
Q_DECLARE_METATYPE(pelorin::gif::Status)

class BitmapReaders : public QObject
{
    Q_OBJECT

private slots:
    void iconMaskPastProfile_data();
    void iconMaskPastProfile();
    void gifWideCodes_data();
    void gifWideCodes();
    void gifWideCodesCorpus();
    void dibSameInFilesAndMetafiles_data();
    void dibSameInFilesAndMetafiles();
    void metafileDibOwnParts();
};

void BitmapReaders::iconMaskPastProfile_data()
{
    QTest::addColumn<ProfilePlace>("place");
    QTest::newRow("profile before the mask") << ProfilePlace::BeforeMask;
    QTest::newRow("profile after the mask") << ProfilePlace::AfterMask;
}

void BitmapReaders::iconMaskPastProfile()
{
    QFETCH(ProfilePlace, place);
    const QImage image = ico::readIcon(iconWithProfile(place), QSize(2, 2));
    QCOMPARE(image.size(), QSize(2, 2));
    QCOMPARE(image.pixel(0, 0), qRgb(255, 0, 0));
    QCOMPARE(image.pixel(1, 0), qRgb(255, 0, 0));
    QCOMPARE(qAlpha(image.pixel(0, 1)), 0);
    QCOMPARE(image.pixel(1, 1), qRgb(0, 0, 255));
}

void BitmapReaders::gifWideCodes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<gif::Status>("status");
    QTest::addColumn<QRgb>("left");
    QTest::addColumn<QRgb>("right");
    const QRgb red = qRgb(255, 0, 0), white = qRgb(255, 255, 255), black = qRgb(0, 0, 0);
    QTest::newRow("8 bits, giflib") << gifWithCodeSize(8, 0, 1) << gif::Status::Ok << red << white;
    QTest::newRow("9 bits") << gifWithCodeSize(9, 1, 0) << gif::Status::Ok << white << red;
    QTest::newRow("11 bits") << gifWithCodeSize(11, 0, 1) << gif::Status::Ok << red << white;
    QTest::newRow("value past 255 shows black") << gifWithCodeSize(9, 300, 1) << gif::Status::Ok << black << white;
    QTest::newRow("cut short") << gifWithCodeSize(10, 1, 1, false) << gif::Status::Truncated << white << red;
    // A code wider than 12 bits is no GIF any reader shows.
    QTest::newRow("12 bits") << gifWithCodeSize(12, 0, 1) << gif::Status::NoImage << QRgb(0) << QRgb(0);
}

void BitmapReaders::gifWideCodes()
{
    QFETCH(QByteArray, file);
    QFETCH(gif::Status, status);
    QFETCH(QRgb, left);
    QFETCH(QRgb, right);
    const gif::Result result = gif::readGif(file);
    QCOMPARE(result.status, status);
    if (status == gif::Status::NoImage) {
        QVERIFY(result.image.isNull());
        return;
    }
    QCOMPARE(result.image.size(), QSize(2, 1));
    if (status != gif::Status::Ok)
        return; // a line broken off is not drawn
    QCOMPARE(result.image.pixel(0, 0), left);
    QCOMPARE(result.image.pixel(1, 0), right);
}

void BitmapReaders::gifWideCodesCorpus()
{
    // Every code 12 bits wide from the start (minimum code size 11).
    const gif::Result result = gif::readGif(readAll(corpusPath(QStringLiteral("gif/pygif-test-suite/max-codes.gif"))));
    QCOMPARE(result.status, gif::Status::Ok);
    const QImage expected(corpusPath(QStringLiteral("gif/pygif-test-suite/random-image.png")));
    QVERIFY(!expected.isNull());
    const QString difference = test::compareImages(result.image, expected, 0);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void BitmapReaders::dibSameInFilesAndMetafiles_data()
{
    QTest::addColumn<QByteArray>("dib");
    // Every level of a 5-bit channel: 32 pixels of 16 bits, red, green and blue alike.
    QByteArray levels;
    for (int v = 0; v < 32; ++v) {
        const quint16 pixel = quint16(v << 10 | v << 5 | v);
        levels.append(char(pixel & 0xff)).append(char(pixel >> 8));
    }
    QTest::newRow("16-bit 5-5-5") << packedDib(32, 1, 16, 0, {}, levels);
    // 10-bit channels through bit fields (their masks follow the header).
    QByteArray fields(12, '\0');
    QByteArray dib = packedDib(3, 1, 32, 3, {}, QByteArray());
    put32(fields, 0, 0x3ff00000);
    put32(fields, 4, 0x000ffc00);
    put32(fields, 8, 0x000003ff);
    QByteArray wide(12, '\0');
    put32(wide, 0, 0x3ff00000 | 0x00000155);
    put32(wide, 4, 513u << 10);
    put32(wide, 8, 1u << 20 | 1023);
    QTest::newRow("32-bit 10-10-10") << dib + fields + wide;
    // Run-length 8 bits: a run, an absolute run, end of line, a delta, end of bitmap.
    const QList<QRgb> four{qRgb(10, 20, 30), qRgb(200, 0, 0), qRgb(0, 200, 0), qRgb(0, 0, 200)};
    const QByteArray rle8("\x02\x01\x00\x03\x02\x03\x02\x00\x00\x00\x00\x02\x01\x00\x01\x03\x00\x01", 18);
    QTest::newRow("RLE8") << packedDib(5, 2, 8, 1, four, rle8);
    const QByteArray rle4("\x03\x12\x00\x00\x00\x02\x02\x00\x02\x30\x00\x01", 12);
    QTest::newRow("RLE4") << packedDib(4, 2, 4, 2, four, rle4);
}

void BitmapReaders::dibSameInFilesAndMetafiles()
{
    // A bitmap in a metafile and the same bitmap as a file show the same colours
    // (pixels run-length data skips are clear in a metafile and so not compared).
    QFETCH(QByteArray, dib);
    const bmp::Result file = bmp::readFile(dib);
    QCOMPARE(file.status, bmp::Status::Ok);
    const QImage inMetafile = metafile::decodePackedDib(dib, 0, {});
    QVERIFY(!inMetafile.isNull());
    QCOMPARE(inMetafile.size(), file.image.size());
    const QImage fromFile = file.image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < fromFile.height(); ++y)
        for (int x = 0; x < fromFile.width(); ++x) {
            const QRgb played = inMetafile.pixel(x, y);
            if (qAlpha(played) != 0)
                QCOMPARE(played, fromFile.pixel(x, y));
        }
}

void BitmapReaders::metafileDibOwnParts()
{
    // Palette colours: the table holds indices into the metafile's palette.
    const QList<QRgb> palette{qRgb(1, 2, 3), qRgb(250, 128, 0)};
    QByteArray indexed(40, '\0');
    put32(indexed, 0, 40);
    put32(indexed, 4, 2);
    put32(indexed, 8, 1);
    put16(indexed, 12, 1);
    put16(indexed, 14, 1);
    put32(indexed, 32, 2);
    indexed += QByteArray("\x01\x00\x00\x00", 4); // entry 0: palette 1, entry 1: palette 0
    indexed += QByteArray("\x40\x00\x00\x00", 4); // pixels 0 and 1
    const QImage colours = metafile::decodePackedDib(indexed, 1, palette);
    QCOMPARE(colours.pixel(0, 0), qRgb(250, 128, 0));
    QCOMPARE(colours.pixel(1, 0), qRgb(1, 2, 3));

    // Skipped pixels of run-length data stay clear; the rest take their colours.
    const QList<QRgb> four{qRgb(10, 20, 30), qRgb(200, 0, 0), qRgb(0, 200, 0), qRgb(0, 0, 200)};
    const QImage runs = metafile::decodePackedDib(
        packedDib(4, 1, 8, 1, four, QByteArray("\x01\x02\x00\x02\x02\x00\x01\x03\x00\x01", 10)), 0, {});
    QCOMPARE(runs.pixel(0, 0), qRgb(0, 200, 0));
    QCOMPARE(qAlpha(runs.pixel(1, 0)), 0);
    QCOMPARE(qAlpha(runs.pixel(2, 0)), 0);
    QCOMPARE(runs.pixel(3, 0), qRgb(0, 0, 200));

    // Plain 32-bit pixels: the fourth byte is alpha, stored premultiplied, only when the
    // record blends with alpha; a fourth byte nowhere set is no alpha at all.
    QByteArray header(40, '\0');
    put32(header, 0, 40);
    put32(header, 4, 1);
    put32(header, 8, 1);
    put16(header, 12, 1);
    put16(header, 14, 32);
    const QByteArray half("\x20\x40\x60\x80", 4);
    const QImage blended = metafile::decodeDib(header, half, 0, {}, true);
    QCOMPARE(blended.format(), QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(blended.pixel(0, 0), qRgba(0x60, 0x40, 0x20, 0x80));
    QCOMPARE(metafile::decodeDib(header, half, 0, {}, false).pixel(0, 0), qRgb(0x60, 0x40, 0x20));
    QCOMPARE(metafile::decodeDib(header, QByteArray("\x20\x40\x60\x00", 4), 0, {}, true).format(),
             QImage::Format_RGB32);

    // Bits that break off draw nothing.
    QVERIFY(metafile::decodeDib(header, QByteArray("\x20\x40", 2), 0, {}, false).isNull());
}

QTEST_GUILESS_MAIN(BitmapReaders)
#include "test_bitmapreaders.moc"
