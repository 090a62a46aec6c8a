/*
 * Checks the two tile builders, stretchedTile and errorTile, on pictures drawn in memory.
 * quadrants paints four flat colours and countPixels counts exact matches, so any pixel blended by
 * smoothing or misplaced by scaling changes a count. The slots cover three cases: stretching to
 * fill a tile on each axis, white backgrounds for empty or transparent input, and where errorTile
 * puts its ink.
 */
#include "browse/thumbnailtile.h"

#include <QTest>

using namespace pelorin;

namespace {

// Red top-left, green top-right, blue bottom-left and black bottom-right, using opaque QRgb values
// so exact comparisons work.
QImage quadrants(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The split falls at half the size: for a 200 x 100 picture, columns 100 and up are
            // right and rows 50 and up are bottom.
            const bool right = x >= width / 2;
            const bool bottom = y >= height / 2;
            image.setPixel(x, y, bottom ? (right ? 0xff000000 : 0xff0000ff) : (right ? 0xff00ff00 : 0xffff0000));
        }
    return image;
}

// Counts pixels equal to colour exactly, alpha included, so a blended edge pixel counts toward no
// quadrant.
int countPixels(const QImage &image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == colour;
    return n;
}

} // namespace

class TestThumbnailTile : public QObject
{
    Q_OBJECT
private slots:
    // A wide picture fills a square tile completely, squashed horizontally, and no
    // smoothing mixes new colours in at the edges between the quadrants.
    void rasterIsStretchedOnEachAxisWithoutSmoothing()
    {
        // Each 100 x 50 quadrant maps to 35 x 35 in the 70 x 70 tile, so each colour must cover
        // exactly 1225 pixels; one smoothed edge pixel would break all four counts.
        const QImage tile = stretchedTile(quadrants(200, 100), QSize(70, 70));
        QCOMPARE(tile.size(), QSize(70, 70));
        QCOMPARE(tile.pixel(0, 0), QRgb(0xffff0000));
        QCOMPARE(tile.pixel(69, 0), QRgb(0xff00ff00));
        QCOMPARE(tile.pixel(0, 69), QRgb(0xff0000ff));
        QCOMPARE(tile.pixel(69, 69), QRgb(0xff000000));
        const int quarter = 35 * 35;
        QCOMPARE(countPixels(tile, 0xffff0000), quarter);
        QCOMPARE(countPixels(tile, 0xff00ff00), quarter);
        QCOMPARE(countPixels(tile, 0xff0000ff), quarter);
        QCOMPARE(countPixels(tile, 0xff000000), quarter);
    }

    void emptyAndTransparentPicturesLeaveWhite()
    {
        const QSize size(40, 30);
        // A null image still gives a full tile of the requested size, all white (40 x 30 = 1200
        // pixels).
        QCOMPARE(countPixels(stretchedTile(QImage(), size), 0xffffffff), 40 * 30);
        QImage clear(10, 10, QImage::Format_ARGB32);
        clear.fill(Qt::transparent);
        // Fully transparent pixels drawn over the white background leave it unchanged.
        QCOMPARE(countPixels(stretchedTile(clear, size), 0xffffffff), 40 * 30);
        // An indexed picture with one table entry, filled with index 0, must come out in that
        // entry's colour everywhere, not as white.
        QImage indexed(8, 8, QImage::Format_Indexed8);
        indexed.setColorTable({0xff102030});
        indexed.fill(0);
        QCOMPARE(countPixels(stretchedTile(indexed, size), 0xff102030), 40 * 30);
    }

    // "Error" sits at the top-left corner, black on white; the rest stays white.
    void errorTileHasTheWordAtTheTopLeft()
    {
        const QImage tile = errorTile(QSize(150, 150));
        QCOMPARE(tile.size(), QSize(150, 150));
        int black = 0;
        // A default QRect is null, and uniting a null rect with a pixel rect gives that pixel
        // rect, so inked grows into the bounding box of every non-white pixel.
        QRect inked;
        for (int y = 0; y < tile.height(); ++y)
            for (int x = 0; x < tile.width(); ++x) {
                const QRgb p = tile.pixel(x, y);
                if (p != 0xffffffff)
                    inked |= QRect(x, y, 1, 1);
                black += p == 0xff000000;
            }
        // More than ten pure black pixels shows the word was drawn, not just a few anti-aliased
        // greys.
        QVERIFY(black > 10);
        QVERIFY2(inked.left() < 4 && inked.top() < 8,
                 qPrintable(QStringLiteral("ink starts at %1,%2").arg(inked.left()).arg(inked.top())));
        QVERIFY(inked.bottom() < 40 && inked.right() < 100);
        // A small tile holds what fits of the word.
        const QImage small = errorTile(QSize(20, 20));
        // Even a 20 x 20 tile has at least one non-white pixel, so the word is clipped, not
        // skipped.
        QVERIFY(countPixels(small, 0xffffffff) < 20 * 20);
    }
};

QTEST_MAIN(TestThumbnailTile)
#include "test_thumbnailtile.moc"
