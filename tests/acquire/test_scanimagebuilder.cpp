// Assembling scanner frames into a picture from bytes made here: sample depths the test
// device's reference comparison does not cover, short and overlong frames, and frame
// descriptions a faulty or hostile device could send.

#include "acquire/scanimagebuilder.h"

#include <QTest>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace pelorin {

namespace {

using Kind = ScanFrameFormat::Kind;

// Feeds data in pieces of at most chunk bytes, as reads from a device come.
void feed(ScanImageBuilder &builder, const QByteArray &data, int chunk = 7)
{
    // at counts the bytes already handed to the builder; the loop ends when all are in or the
    // builder grants no room.
    qsizetype at = 0;
    while (at < data.size()) {
        int room = 0;
        // Asks for the smaller of chunk and what is left. The builder reports in room how much it
        // actually takes, which may be less, so only room bytes are copied, committed and counted.
        char *target = builder.reserve(int(std::min<qsizetype>(chunk, data.size() - at)), &room);
        if (!target || room <= 0)
            return; // the builder takes no more
        std::memcpy(target, data.constData() + at, size_t(room));
        builder.commit(room);
        at += room;
    }
}

} // namespace

// Each slot builds its own ScanImageBuilder, so no frame state carries from one test to the next.
class TestScanImageBuilder : public QObject
{
    Q_OBJECT

private slots:
    // Format is 6 bytes per line, 3 pixels, 2 lines, 16 bits. qToUnaligned stores each sample in
    // the host's byte order. 0x12ff must become 0x12 and not the rounded 0x13, and 0x0100 gives
    // 0x01, so the low byte is dropped.
    void sixteenBitGreyKeepsTheHighByte()
    {
        ScanImageBuilder builder;
        QCOMPARE(builder.beginFrame({Kind::Gray, 6, 3, 2, 16}), QString());
        QByteArray data(12, 0);
        const quint16 samples[] = {0x0000, 0x12ff, 0xffff, 0x8000, 0x7fff, 0x0100};
        for (int i = 0; i < 6; ++i)
            qToUnaligned(samples[i], data.data() + 2 * i);
        feed(builder, data);
        const QImage image = builder.takeImage();
        QCOMPARE(image.size(), QSize(3, 2));
        QCOMPARE(qGray(image.pixel(0, 0)), 0x00);
        QCOMPARE(qGray(image.pixel(1, 0)), 0x12);
        QCOMPARE(qGray(image.pixel(2, 0)), 0xff);
        QCOMPARE(qGray(image.pixel(0, 1)), 0x80);
        QCOMPARE(qGray(image.pixel(1, 1)), 0x7f);
        QCOMPARE(qGray(image.pixel(2, 1)), 0x01);
    }

    // Ten one-bit pixels in two bytes, most significant bit first: 0x80 sets pixel 0, and 0x40 in
    // the second byte sets pixel 9, the second of pixels 8 to 15. A set bit reads as black, a
    // clear one as white.
    void lineArtSetBitIsBlack()
    {
        ScanImageBuilder builder;
        QCOMPARE(builder.beginFrame({Kind::Gray, 2, 10, 1, 1}), QString());
        feed(builder, QByteArray("\x80\x40", 2));
        const QImage image = builder.takeImage();
        QCOMPARE(image.pixelColor(0, 0), QColor(Qt::black));
        QCOMPARE(image.pixelColor(1, 0), QColor(Qt::white));
        QCOMPARE(image.pixelColor(9, 0), QColor(Qt::black));
    }

    void shortFrameLeavesTheRestWhite_data()
    {
        QTest::addColumn<int>("width"); // 4: read in place; 3: lines padded, copied
        QTest::newRow("in place") << 4;
        QTest::newRow("copied") << 3;
    }

    void shortFrameLeavesTheRestWhite()
    {
        QFETCH(int, width);
        ScanImageBuilder builder;
        // An Rgb line holds 3 bytes per pixel: 12 bytes at width 4, 9 at width 3.
        QCOMPARE(builder.beginFrame({Kind::Rgb, width * 3, width, 4, 8}), QString());
        // One whole line and half of the next.
        feed(builder, QByteArray(width * 3 + width * 3 / 2, '\0'));
        // 18 bytes arrive at width 4, 13 at width 3. All are zero, yet pixel (0, 1) must be white:
        // a line shows only once it is whole, and the half line stays white like the lines never
        // sent.
        const QImage image = builder.takeImage();
        QCOMPARE(image.size(), QSize(width, 4));
        QCOMPARE(image.pixelColor(0, 0), QColor(Qt::black));
        QCOMPARE(image.pixelColor(0, 1), QColor(Qt::white));
        QCOMPARE(image.pixelColor(width - 1, 3), QColor(Qt::white));
    }

    // Two lines of 4 bytes make 8. Of the 100 bytes offered, received() counts only those 8,
    // because the builder grants no room past the last line and feed stops there.
    void overlongFrameIsCutAtItsHeight()
    {
        ScanImageBuilder builder;
        QCOMPARE(builder.beginFrame({Kind::Gray, 4, 4, 2, 8}), QString());
        feed(builder, QByteArray(100, '\x10'));
        QCOMPARE(builder.received(), 8);
        QCOMPARE(builder.takeImage().size(), QSize(4, 2));
    }

    // A height of -1 leaves the height open: expected() stays 0, and 5003 bytes give 1000 whole
    // lines of 5 bytes while the 3 left over make no line.
    void unknownHeightGrowsWithTheData()
    {
        ScanImageBuilder builder;
        QCOMPARE(builder.beginFrame({Kind::Gray, 5, 5, -1, 8}), QString());
        feed(builder, QByteArray(5 * 1000 + 3, '\x20'), 4096);
        QCOMPARE(builder.expected(), 0);
        const QImage image = builder.takeImage();
        QCOMPARE(image.size(), QSize(5, 1000));
        QCOMPARE(qGray(image.pixel(4, 999)), 0x20);
    }

    // Red, Green and Blue frames of the same 2 by 2 size each fill one channel of a single
    // picture; pixel (1, 1) takes 0x10, 0x20 and 0x30 from the three frames.
    void threeFramesMakeOneColourPicture()
    {
        ScanImageBuilder builder;
        const std::pair<Kind, char> frames[] = {{Kind::Red, '\x10'}, {Kind::Green, '\x20'}, {Kind::Blue, '\x30'}};
        for (const auto &[kind, value] : frames) {
            QCOMPARE(builder.beginFrame({kind, 2, 2, 2, 8}), QString());
            feed(builder, QByteArray(4, value));
        }
        QCOMPARE(builder.takeImage().pixel(1, 1), qRgb(0x10, 0x20, 0x30));
    }

    void refusesFramesThatDoNotFit_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("bytesPerLine");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("depth");
        QTest::newRow("odd depth") << int(Kind::Gray) << 4 << 4 << 2 << 4;
        // Rgb needs 3 bytes for each of 4 pixels, 12 in all, more than the 8 given.
        QTest::newRow("line too short for its pixels") << int(Kind::Rgb) << 8 << 4 << 2 << 8;
        QTest::newRow("no pixels") << int(Kind::Gray) << 4 << 0 << 2 << 8;
        QTest::newRow("negative line size") << int(Kind::Gray) << -4 << 4 << 2 << 8;
        // 65536 lines of 65536 bytes come to 4 GiB.
        QTest::newRow("larger than memory allows") << int(Kind::Gray) << 65536 << 65536 << 65536 << 8;
    }

    void refusesFramesThatDoNotFit()
    {
        QFETCH(int, kind);
        QFETCH(int, bytesPerLine);
        QFETCH(int, pixels);
        QFETCH(int, lines);
        QFETCH(int, depth);
        ScanImageBuilder builder;
        // A refusal is any non-empty text from beginFrame; acceptance is the empty string the
        // other tests compare with.
        QVERIFY(!builder.beginFrame({Kind(kind), bytesPerLine, pixels, lines, depth}).isEmpty());
    }

    // Once a Red frame of width 4 has begun a colour picture, a later frame must keep its size and
    // be another colour channel.
    void refusesFramesOfAnotherPicture()
    {
        ScanImageBuilder builder;
        QCOMPARE(builder.beginFrame({Kind::Red, 4, 4, 2, 8}), QString());
        feed(builder, QByteArray(8, '\0'));
        QVERIFY(!builder.beginFrame({Kind::Green, 5, 5, 2, 8}).isEmpty()); // another width
        QVERIFY(!builder.beginFrame({Kind::Gray, 4, 4, 2, 8}).isEmpty());  // not a colour frame
    }
};

} // namespace pelorin

// Makes a QCoreApplication, not a GUI one, for the whole run.
QTEST_GUILESS_MAIN(pelorin::TestScanImageBuilder)
#include "test_scanimagebuilder.moc"
