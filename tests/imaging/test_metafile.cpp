/*
 * Tests loading, sizing and drawing of WMF and EMF pictures, which are either built in memory with
 * WmfBuilder and EmfBuilder or read from a shared corpus on disk. The helpers in the anonymous
 * namespace build fixtures and record payloads. render() turns metafile bytes into an RGB32 image
 * through MetafilePicture, and inkBox() reduces that image to the box of its non-white pixels,
 * which many checks compare with expected positions. Each slot ending in _data supplies the rows
 * for the slot of the same name without that suffix. Clipboard export is checked through
 * metafileMimeData.
 */
#include "imaging/metafile/metafileclipboard.h"
#include "imaging/metafile/metafilepicture.h"
#include "imaging/systempicture.h"
#include "messagelog.h"
#include "metafilebuilder.h"
#include "platform/error.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

using namespace pelorin;
using pelorin::test::EmfBuilder;
using pelorin::test::rgb;
using pelorin::test::WmfBuilder;

namespace {

// WMF record functions and EMF record types the fixtures use.
enum : quint16 {
    kWmfSetWindowOrg = 0x020B,
    kWmfSetWindowExt = 0x020C,
    kWmfCreateBrush = 0x02FC,
    kWmfCreatePen = 0x02FA,
    kWmfSelectObject = 0x012D,
    kWmfRectangle = 0x041B,
};
enum : quint32 {
    kEmfPolygon = 3,
    kEmfSetMapMode = 17,
    kEmfSetPolyFillMode = 19,
    kEmfExcludeClipRect = 29,
    kEmfSetWindowExt = 9,
    kEmfSetViewportExt = 11,
    kEmfSetTextAlign = 22,
    kEmfSetTextColor = 24,
    kEmfSetBkMode = 18,
    kEmfSetWorldTransform = 35,
    kEmfSelectObject = 37,
    kEmfCreatePen = 38,
    kEmfCreateBrush = 39,
    kEmfRectangle = 43,
    kEmfBeginPath = 59,
    kEmfEndPath = 60,
    kEmfSelectClipPath = 67,
    kEmfCreateFont = 82,
    kEmfExtTextOutW = 84,
};

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);

// A red rectangle without outline covering x 25%..75% and y 25%..50% of a
// 1000 x 1000 window placed at (-500, 1000).
QByteArray redRectangleWmf(bool placeable)
{
    // WMF record parameters go last-first, so the window origin is x -500, y 1000 and the
    // rectangle is left -250, top 1250, right 250, bottom 1500. Against the window x -500..500
    // that is 25%..75%, and against y 1000..2000 it is 25%..50%. The brush is created as object 0
    // and the pen of style 5 as object 1, which gives the rectangle no outline.
    WmfBuilder wmf;
    wmf.record(kWmfSetWindowOrg, {1000, -500})
        .record(kWmfSetWindowExt, {1000, 1000})
        .record(kWmfCreateBrush, {0, WmfBuilder::lo(rgb(255, 0, 0)), WmfBuilder::hi(rgb(255, 0, 0)), 0})
        .record(kWmfCreatePen, {5, 0, 0, 0, 0})
        .record(kWmfSelectObject, {0})
        .record(kWmfSelectObject, {1})
        .record(kWmfRectangle, {1500, 250, 1250, -250});
    // The placeable header spans 1000 units at 1000 units per inch, so the picture is one inch
    // square.
    return placeable ? wmf.finishPlaceable(QRect(-500, 1000, 1000, 1000), 1000) : wmf.finish();
}

// The EMF fixtures draw on a reference device of 1000 x 1000 pixels (the frame).
EmfBuilder emfWithRedBrush()
{
    EmfBuilder emf;
    // The first integer of each create record is the object index: the brush is object 1 and the
    // pen object 2, and both are selected so that later shapes fill red with no outline.
    emf.ints(kEmfCreateBrush, {1, 0, qint32(rgb(255, 0, 0)), 0})
        .ints(kEmfCreatePen, {2, 5, 0, 0, 0})
        .ints(kEmfSelectObject, {1})
        .ints(kEmfSelectObject, {2});
    return emf;
}

// Frame units are hundredths of a millimetre, so 10000 of them make 100 mm.
const QRect kEmfFrame(0, 0, 10000, 10000); // 100 mm square = 1000 reference pixels

QImage render(const QByteArray &data, QSize size)
{
    // The image is converted to RGB32 so that pixel() returns opaque values that compare equal to
    // kRed and kWhite.
    return MetafilePicture::fromData(data)->render(size).convertToFormat(QImage::Format_RGB32);
}

// The bounding box of every pixel that is not white.
QRect inkBox(const QImage &image)
{
    // Unions of 1 x 1 rectangles grow the box. An image with no non-white pixel yields a null
    // QRect, which is why callers check isEmpty().
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != kWhite)
                box |= QRect(x, y, 1, 1);
    return box;
}

QByteArray utf16(const QString &text)
{
    QByteArray out;
    // Code units go out one at a time in the order test::putU16 writes them, with no terminator.
    for (QChar c : text)
        test::putU16(out, c.unicode());
    return out;
}

// An ExtTextOutW record payload: reference point, text, no rectangle, no advances.
QByteArray extTextOut(QPoint ref, const QString &text)
{
    QByteArray p;
    // The 17 32-bit values written here make 68 bytes. With the 8-byte record header they put the
    // string at offset 76, which is the value stored below.
    for (int v : {0, 0, 0, 0}) // bounds
        test::putU32(p, quint32(v));
    test::putU32(p, 1); // graphics mode
    test::putF32(p, 1);
    test::putF32(p, 1);
    test::putU32(p, quint32(ref.x()));
    test::putU32(p, quint32(ref.y()));
    test::putU32(p, quint32(text.size()));
    test::putU32(p, 76);    // string offset from the record start
    test::putU32(p, 0x100); // ETO_NO_RECT
    for (int v : {0, 0, 0, 0})
        test::putU32(p, quint32(v));
    test::putU32(p, 0); // no advances
    // An odd character count leaves the UTF-16 string 2 bytes short of a 4-byte boundary, so two
    // zero bytes pad the record.
    return p + utf16(text) + QByteArray(text.size() % 2 ? 2 : 0, '\0');
}

QByteArray font(int height, qint32 escapement = 0)
{
    QByteArray p;
    test::putU32(p, 3); // object index
    // The height is stored negated, and the caller's escapement goes into the third field.
    for (int v : {-height, 0, escapement, 0, 700})
        test::putU32(p, quint32(v));
    p.append(QByteArray(8, '\0'));
    const QByteArray face = utf16(QStringLiteral("DejaVu Sans"));
    p.append(face);
    // The face name field is 64 bytes: the 22 bytes of "DejaVu Sans" in UTF-16 and 42 zero bytes.
    p.append(QByteArray(64 - face.size(), '\0'));
    return p;
}

} // namespace

class TestMetafile : public QObject
{
    Q_OBJECT
private slots:
    // Every metafile of the shared corpus loads (valid ones must) or raises, and plays.
    void corpusLoadsOrRaises()
    {
        // Column 0 of the manifest is the path relative to the corpus directory, and column 3
        // marks files that must load.
        QFile manifest(test::corpusDir() + QStringLiteral("/MANIFEST.tsv"));
        QVERIFY(manifest.open(QIODevice::ReadOnly | QIODevice::Text));
        QStringList mustLoad;
        while (!manifest.atEnd()) {
            const QStringList cols = QString::fromUtf8(manifest.readLine()).split(QLatin1Char('\t'));
            if (cols.size() > 3 && cols[3] == QLatin1String("valid") &&
                (cols[0].endsWith(QLatin1String(".wmf")) || cols[0].endsWith(QLatin1String(".emf"))))
                mustLoad << cols[0];
        }
        // An empty list would mean the manifest was not parsed, and the final count check would
        // then pass without proving anything.
        QVERIFY(!mustLoad.isEmpty());
        int played = 0;
        for (const QString &sub : {QStringLiteral("wmf"), QStringLiteral("emf")}) {
            QDirIterator it(test::corpusDir() + QLatin1Char('/') + sub,
                            {QStringLiteral("*.wmf"), QStringLiteral("*.emf")}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                const QString relative = path.mid(test::corpusDir().size() + 1);
                try {
                    const auto picture = loadSystemPicture(path);
                    QVERIFY2(picture->width() > 0 && picture->height() > 0, qPrintable(relative));
                    // The second size has an odd, non-square aspect, so scaling is exercised as
                    // well as the plain case.
                    for (const QSize size : {QSize(300, 300), QSize(37, 91)}) {
                        QImage image(size, QImage::Format_RGB32);
                        image.fill(Qt::white);
                        QPainter painter(&image);
                        picture->draw(painter, image.rect());
                    }
                    ++played;
                } catch (const Error &e) {
                    // A file may only fail if it is not listed as valid. Its error text must still
                    // name the file.
                    QVERIFY2(!mustLoad.contains(relative), qPrintable(relative + QLatin1String(": ") + e.text()));
                    QVERIFY(e.text().contains(QFileInfo(path).fileName()));
                }
            }
        }
        // A valid file that throws fails the test above, so reaching this point means every listed
        // file was played. The count guards against the directory walk missing files.
        QVERIFY(played >= mustLoad.size());
    }

    void notAMetafileRaises_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray("this is not a metafile at all, just some text");
        // The standard WMF header is 18 bytes, so 10 bytes cut it off partway.
        QTest::newRow("wmf header cut") << redRectangleWmf(false).left(10);
        // A placeable header is 22 bytes long, so only that header remains and the metafile header
        // after it is missing.
        QTest::newRow("placeable without header") << redRectangleWmf(true).left(22);
        QByteArray badSignature = emfWithRedBrush().finish(kEmfFrame);
        // The EMF header's type, size, bounds and frame take 4 + 4 + 16 + 16 bytes, so offset 40
        // is the first byte of the signature.
        badSignature[40] = 'X';
        QTest::newRow("emf signature") << badSignature;
        QTest::newRow("emf header cut") << emfWithRedBrush().finish(kEmfFrame).left(60);
        QTest::newRow("emf without frame or bounds") << emfWithRedBrush().finish(QRect());
    }
    void notAMetafileRaises()
    {
        QFETCH(QByteArray, data);
        QVERIFY_THROWS_EXCEPTION(Error, MetafilePicture::fromData(data));
    }

    void loadingNamesTheFile()
    {
        QTemporaryDir dir;
        const QString bad = dir.filePath(QStringLiteral("bad.wmf"));
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("garbage");
        file.close();
        // The error must carry the full path both for a file with bad contents and for a file that
        // does not exist.
        for (const QString &path : {bad, dir.filePath(QStringLiteral("missing.emf"))}) {
            try {
                loadMetafile(path);
                QFAIL("no error raised");
            } catch (const Error &e) {
                QVERIFY(e.text().contains(path));
            }
        }
    }

    void sizeFromHeader_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("enhanced");
        // 1000 units at 1000 per inch: one inch, 96 screen pixels.
        QTest::newRow("placeable wmf") << redRectangleWmf(true) << QSize(96, 96) << false;
        QTest::newRow("plain wmf: its window") << redRectangleWmf(false) << QSize(1000, 1000) << false;
        WmfBuilder wide;
        wide.record(kWmfSetWindowExt, {720, 1440});
        // The window is 2880 x 720 units at 1440 units per inch, which is 2 x 0.5 inches, or 192 x
        // 48 pixels at 96 per inch.
        QTest::newRow("placeable, twips")
            << wide.finishPlaceable(QRect(0, 0, 2880, 720), 1440) << QSize(192, 48) << false;
        // 100 mm frame at 96 per inch.
        QTest::newRow("emf frame") << emfWithRedBrush().finish(kEmfFrame) << QSize(378, 378) << true;
        // 2540 x 5080 hundredths of a millimetre are 1 x 2 inches, which is 96 x 192 pixels.
        QTest::newRow("emf frame, 1 x 2 inches")
            << emfWithRedBrush().finish(QRect(0, 0, 2540, 5080)) << QSize(96, 192) << true;
    }
    void sizeFromHeader()
    {
        QFETCH(QByteArray, data);
        QFETCH(QSize, size);
        QFETCH(bool, enhanced);
        const auto picture = MetafilePicture::fromData(data);
        QCOMPARE(QSize(picture->width(), picture->height()), size);
        QCOMPARE(picture->isEnhanced(), enhanced);
        // The picture keeps the exact bytes it was loaded from, and the clipboard test relies on
        // this.
        QCOMPARE(picture->data(), data);
        QCOMPARE(picture->kind(), SystemPicture::Kind::Metafile);
    }

    // The window maps onto the target: x 25%..75%, y 25%..50% are red, the rest white,
    // at any target size and aspect.
    void redRectangleLandsInPlace_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QSize>("size");
        EmfBuilder emf = emfWithRedBrush();
        emf.ints(kEmfRectangle, {250, 250, 750, 500});
        const QByteArray emfData = emf.finish(kEmfFrame);
        // The same in anisotropic mapping: a 2000 x 4000 window on the 1000 x 1000 device.
        EmfBuilder mapped = emfWithRedBrush();
        // Each window unit maps to half a device unit across and a quarter down. So 500..1500
        // becomes x 250..750 and 1000..2000 becomes y 250..500, the same as the plain EMF
        // rectangle.
        mapped.ints(kEmfSetMapMode, {8})
            .ints(kEmfSetWindowExt, {2000, 4000})
            .ints(kEmfSetViewportExt, {1000, 1000})
            .ints(kEmfRectangle, {500, 1000, 1500, 2000});
        // The sizes cover a square, a tiny target and a large target with a different aspect.
        for (const QSize size : {QSize(300, 300), QSize(50, 50), QSize(4000, 3000)}) {
            const QByteArray name = QByteArray::number(size.width()) + 'x' + QByteArray::number(size.height());
            QTest::newRow("placeable wmf " + name) << redRectangleWmf(true) << size;
            QTest::newRow("plain wmf " + name) << redRectangleWmf(false) << size;
            QTest::newRow("emf " + name) << emfData << size;
            QTest::newRow("emf anisotropic " + name) << mapped.finish(kEmfFrame) << size;
        }
    }
    void redRectangleLandsInPlace()
    {
        QFETCH(QByteArray, data);
        QFETCH(QSize, size);
        const QImage image = render(data, size);
        const double w = size.width(), h = size.height();
        // At 300 x 300 this gives (75, 75, 150, 75). inner then runs 76..222 across and 76..147
        // down, and outer runs 73..226 and 73..151.
        const QRect red = QRectF(w * 0.25, h * 0.25, w * 0.5, h * 0.25).toRect();
        // One pixel of tolerance at the edges for rounding and smoothing.
        const QRect inner = red.adjusted(1, 1, -2, -2);
        const QRect outer = red.adjusted(-2, -2, 2, 2);
        for (QPoint p : {inner.topLeft(), inner.topRight(), inner.bottomLeft(), inner.bottomRight(), inner.center()})
            QCOMPARE(image.pixel(p), kRed);
        for (QPoint p : {QPoint(outer.left(), inner.center().y()), QPoint(outer.right(), inner.center().y()),
                         QPoint(inner.center().x(), outer.top()), QPoint(inner.center().x(), outer.bottom()),
                         QPoint(0, 0), QPoint(int(w) - 1, int(h) - 1)})
            QCOMPARE(image.pixel(p), kWhite);
        // Shrinking the ink box by one pixel on each side allows an antialiased fringe just
        // outside the red area.
        QVERIFY(red.contains(inkBox(image).adjusted(1, 1, -1, -1)));
    }

    // Drawing into a rectangle of a larger painter stays inside that rectangle.
    void drawsOnlyIntoTarget()
    {
        EmfBuilder emf = emfWithRedBrush();
        emf.ints(kEmfRectangle, {-5000, -5000, 5000, 5000}); // far beyond the frame
        const auto picture = MetafilePicture::fromData(emf.finish(kEmfFrame));
        QImage image(200, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        // The rectangle covers the whole frame and more, so the ink must fill the target exactly
        // and stop at its edges.
        picture->draw(painter, QRect(50, 60, 40, 30));
        painter.end();
        QCOMPARE(inkBox(image), QRect(50, 60, 40, 30));

        // The caller's mapping and clipping still hold.
        image.fill(Qt::white);
        QPainter scaled(&image);
        scaled.scale(2, 2);
        scaled.setClipRect(0, 0, 40, 40);
        // In logical units the target spans x 10..50, but the clip stops it at 40, so both axes
        // cover 10..40. At scale 2 that is device 20..80, which matches the expected box.
        picture->draw(scaled, QRect(10, 10, 40, 30));
        scaled.end();
        QCOMPARE(inkBox(image), QRect(20, 20, 60, 60));
    }

    void worldTransformScales()
    {
        EmfBuilder emf = emfWithRedBrush();
        QByteArray xform;
        // The six floats are the 2 x 2 matrix row by row followed by the x and y offsets.
        for (float v : {2.0f, 0.0f, 0.0f, 2.0f, 100.0f, 0.0f})
            test::putF32(xform, v);
        emf.record(kEmfSetWorldTransform, xform).ints(kEmfRectangle, {0, 0, 200, 100});
        // (0,0)-(200,100) scaled twice and moved right by 100: x 100..500, y 0..200.
        const QImage image = render(emf.finish(kEmfFrame), QSize(1000, 1000));
        const QRect ink = inkBox(image);
        QVERIFY2(
            qAbs(ink.left() - 100) <= 1 && qAbs(ink.right() - 500) <= 1 && ink.top() <= 1 &&
                qAbs(ink.bottom() - 200) <= 1,
            qPrintable(QStringLiteral("%1,%2 %3x%4").arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())));
    }

    void clipPathClips()
    {
        EmfBuilder emf = emfWithRedBrush();
        // The rectangle inside the path draws nothing by itself; it only defines the clip. The
        // full-frame rectangle drawn afterwards then shows exactly the clip's extent.
        emf.ints(kEmfBeginPath, {})
            .ints(kEmfRectangle, {100, 100, 300, 200})
            .ints(kEmfEndPath, {})
            .ints(kEmfSelectClipPath, {5}) // RGN_COPY
            .ints(kEmfRectangle, {0, 0, 1000, 1000});
        const QImage image = render(emf.finish(kEmfFrame), QSize(1000, 1000));
        const QRect ink = inkBox(image);
        QVERIFY(qAbs(ink.left() - 100) <= 1 && qAbs(ink.top() - 100) <= 1);
        QVERIFY(qAbs(ink.right() - 300) <= 1 && qAbs(ink.bottom() - 200) <= 1);
        QCOMPARE(image.pixel(200, 150), kRed);
    }

    // A WMF region of two scans selected as the clipping region.
    void regionClips()
    {
        WmfBuilder wmf;
        // The region is created first, so it is object 0; the brush is 1 and the pen 2. The scans
        // allow only (100..300, 100..200) and (500..900, 600..800), so the checked points fall
        // inside one scan, inside the other, and in the gaps beside them.
        wmf.record(kWmfSetWindowExt, {1000, 1000})
            .record(0x06FF, {0, 6,   0,   0,   0,   2, 4, 100, 100, 900, 800, // CreateRegion: header, bounding box
                             2, 100, 200, 100, 300, 2,                        // scan: y 100..200, x 100..300
                             2, 600, 800, 500, 900, 2})                       // scan: y 600..800, x 500..900
            .record(kWmfCreateBrush, {0, WmfBuilder::lo(rgb(255, 0, 0)), WmfBuilder::hi(rgb(255, 0, 0)), 0})
            .record(kWmfCreatePen, {5, 0, 0, 0, 0})
            .record(0x012C, {0}) // SelectClipRegion
            .record(kWmfSelectObject, {1})
            .record(kWmfSelectObject, {2})
            .record(kWmfRectangle, {1000, 1000, 0, 0});
        const QImage image = render(wmf.finishPlaceable(QRect(0, 0, 1000, 1000), 1000), QSize(1000, 1000));
        QCOMPARE(image.pixel(200, 150), kRed);
        QCOMPARE(image.pixel(700, 700), kRed);
        QCOMPARE(image.pixel(400, 150), kWhite);
        QCOMPARE(image.pixel(200, 700), kWhite);
        // The ink box is the region's bounding box, 100..900 by 100..800.
        QCOMPARE(inkBox(image), QRect(100, 100, 800, 700));
    }

    // A shape reaching far beyond the target is cut down to it before drawing, and the
    // cut keeps the fill: here two bands, one crossing the other, make one polygon whose
    // crossing is covered twice.
    void farSelfCrossingPolygonKeepsItsFill_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QRgb>("crossing");
        QTest::newRow("alternate") << 1 << kWhite;
        QTest::newRow("winding") << 2 << kRed;
    }
    void farSelfCrossingPolygonKeepsItsFill()
    {
        QFETCH(int, mode);
        QFETCH(QRgb, crossing);
        const qint32 far = 100'000'000;
        EmfBuilder emf = emfWithRedBrush();
        // The first four integers are bounds, then a count of 10 points. The first five points
        // trace the band y 100..300 across the whole width, and the last five trace the band x
        // 200..400 down the whole height. Their overlap around (300, 200) is covered twice:
        // alternate mode (1) leaves it white and winding mode (2) fills it.
        emf.ints(kEmfSetPolyFillMode, {mode}).ints(kEmfPolygon, {0,   0,    0,   0,    10,  -far, 100, far,
                                                                 100, far,  300, -far, 300, -far, 100, // across
                                                                 200, -far, 400, -far, 400, far,  200, far,
                                                                 200, -far}); // down
        const QImage image = render(emf.finish(kEmfFrame), QSize(1000, 1000));
        QCOMPARE(image.pixel(300, 200), crossing);
        QCOMPARE(image.pixel(100, 200), kRed);
        QCOMPARE(image.pixel(900, 200), kRed);
        QCOMPARE(image.pixel(300, 50), kRed);
        QCOMPARE(image.pixel(300, 900), kRed);
        // (100, 50) lies in neither band.
        QCOMPARE(image.pixel(100, 50), kWhite);
    }

    // Clip records add up: a thousand excluded stripes leave the strips between them.
    void manyClipRecordsCombine()
    {
        EmfBuilder emf = emfWithRedBrush();
        // Each record excludes one even column, so the fill that covers everything leaves even
        // columns white and odd columns red.
        for (int x = 0; x < 1000; x += 2)
            emf.ints(kEmfExcludeClipRect, {x, 0, x + 1, 1000});
        emf.ints(kEmfRectangle, {-10, -10, 1010, 1010});
        const QImage image = render(emf.finish(kEmfFrame), QSize(1000, 1000));
        for (int x : {0, 2, 500, 998})
            QCOMPARE(image.pixel(x, 500), kWhite);
        for (int x : {1, 3, 501, 999})
            QCOMPARE(image.pixel(x, 500), kRed);
    }

    // Escapement turns the baseline counter-clockwise; any value the file holds is taken.
    void escapementTurnsText_data()
    {
        QTest::addColumn<qint32>("escapement");
        QTest::addColumn<bool>("upright");
        QTest::newRow("none") << 0 << false;
        QTest::newRow("quarter turn") << 900 << true;
        QTest::newRow("most negative") << std::numeric_limits<qint32>::min() << false;
    }
    void escapementTurnsText()
    {
        QFETCH(qint32, escapement);
        QFETCH(bool, upright);
        EmfBuilder emf;
        // The font is object 3. Text colour 0 and background mode 1 draw dark glyphs with no
        // background box, so the ink is just the glyphs.
        emf.record(kEmfCreateFont, font(60, escapement))
            .ints(kEmfSelectObject, {3})
            .ints(kEmfSetTextColor, {0})
            .ints(kEmfSetBkMode, {1})
            .record(kEmfExtTextOutW, extTextOut(QPoint(500, 500), QStringLiteral("HHHHHH")));
        const QRect ink = inkBox(render(emf.finish(kEmfFrame), QSize(1000, 1000)));
        QVERIFY(!ink.isEmpty());
        // Six H glyphs in a row are wider than they are tall, so a quarter turn makes the ink
        // taller than it is wide. For the most negative value, the checks only require that some
        // ink is drawn, since the expected orientation is not fixed.
        if (escapement == 0 || upright)
            QCOMPARE(ink.height() > ink.width(), upright);
    }

    // Text drawn large (on a printer, say) is filled as outlines, and lands where the same
    // text drawn small does, in proportion.
    void largeTextKeepsItsPlace()
    {
        EmfBuilder emf;
        emf.record(kEmfCreateFont, font(100))
            .ints(kEmfSelectObject, {3})
            .ints(kEmfSetTextColor, {0})
            .ints(kEmfSetBkMode, {1})
            .ints(kEmfSetTextAlign, {6 | 24}) // centred on the baseline
            .record(kEmfExtTextOutW, extTextOut(QPoint(500, 500), QStringLiteral("HHHH")));
        const QByteArray data = emf.finish(kEmfFrame);
        const QRect small = inkBox(render(data, QSize(1000, 1000)));
        const QRect large = inkBox(render(data, QSize(4000, 4000)));
        QVERIFY(!small.isEmpty());
        // The large render is four times the size, so each edge should sit at four times its small
        // position, give or take 12 pixels, which is three small pixels.
        for (auto [a, b] : {std::pair{small.left(), large.left()},
                            {small.right(), large.right()},
                            {small.top(), large.top()},
                            {small.bottom(), large.bottom()}})
            QVERIFY2(qAbs(4 * a - b) <= 12, qPrintable(QStringLiteral("%1 against %2").arg(4 * a).arg(b)));
    }

    // A record whose point count runs past its end is skipped; the others still draw.
    void recordOverrunningItsSizeIsSkipped()
    {
        EmfBuilder emf = emfWithRedBrush();
        // The polygon claims 1000000 points but carries only two. The rectangle after it must
        // still land at x 25..75 and y 25..50 of the 100-pixel image.
        emf.ints(kEmfPolygon, {0, 0, 0, 0, 1000000, 0, 0, 1000, 0}).ints(kEmfRectangle, {250, 250, 750, 500});
        const QImage image = render(emf.finish(kEmfFrame), QSize(100, 100));
        QCOMPARE(image.pixel(50, 40), kRed);
        QCOMPARE(image.pixel(5, 5), kWhite);
    }

    // A 2 x 2 bitmap (stored bottom row first, blue-green-red) stretched over 80% of
    // the picture: each pixel becomes one quadrant.
    void bitmapLandsInPlace_data()
    {
        QByteArray dib;
        // This is a 40-byte bitmap header for a 2 x 2 image with one plane and 24 bits per pixel.
        // Each row of 6 bytes is padded to 8, so the bits take 16 bytes.
        for (int v : {40, 2, 2})
            test::putU32(dib, quint32(v));
        test::putU16(dib, 1);
        test::putU16(dib, 24);
        for (int i = 0; i < 6; ++i)
            test::putU32(dib, 0);
        const QByteArray bits = QByteArray::fromHex("ff0000ffffff0000"   // bottom: blue, white
                                                    "0000ff00ff000000"); // top: red, green
        QByteArray stretch;
        // The destination starts at (100, 100) and is 800 x 800, and the source is 2 x 2. With the
        // 8-byte record header and these 72 bytes, the bitmap header starts at offset 80 (40
        // bytes) and the bits at 120 (16 bytes).
        for (int v : {0, 0, 0, 0, 100, 100, 0, 0, 2, 2, 80, 40, 120, 16, 0, 0x00CC0020, 800, 800})
            test::putU32(stretch, quint32(v));
        EmfBuilder emf;
        emf.record(81, stretch + dib + bits); // StretchDIBits
        QByteArray wmfParams;
        // As with all WMF parameters, these are stored last-first, so the destination position
        // 100, 100 comes at the end.
        for (int v : {0x0020, 0x00CC, 0, 2, 2, 0, 0, 800, 800, 100, 100})
            test::putU16(wmfParams, quint16(v));
        WmfBuilder wmf;
        wmf.record(kWmfSetWindowExt, {1000, 1000}).raw(0x0F43, wmfParams + dib + bits); // StretchDIB
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("emf") << emf.finish(kEmfFrame);
        QTest::newRow("wmf") << wmf.finishPlaceable(QRect(0, 0, 1000, 1000), 1000);
    }
    void bitmapLandsInPlace()
    {
        QFETCH(QByteArray, data);
        // The destination 100..900 of 1000 becomes 50..450 of 500, and each source pixel covers a
        // 200-pixel quadrant. The checked points are the centres of the quadrants.
        const QImage image = render(data, QSize(500, 500));
        QCOMPARE(image.pixel(150, 150), kRed);
        QCOMPARE(image.pixel(350, 150), qRgb(0, 255, 0));
        QCOMPARE(image.pixel(150, 350), qRgb(0, 0, 255));
        QCOMPARE(image.pixel(350, 350), kWhite);
        QCOMPARE(inkBox(image), QRect(50, 50, 400, 400));
    }

    // Text is placed by its alignment: the ink lies on the stated side of the
    // reference point.
    void textAtAlignmentPoint_data()
    {
        QTest::addColumn<int>("align");
        QTest::addColumn<bool>("enhanced");
        for (const bool enhanced : {true, false}) {
            const char *kind = enhanced ? "emf " : "wmf ";
            QTest::addRow("%sleft top", kind) << 0 << enhanced;
            QTest::addRow("%sright top", kind) << 2 << enhanced;
            QTest::addRow("%scenter top", kind) << 6 << enhanced;
            QTest::addRow("%sleft bottom", kind) << 8 << enhanced;
            // Centre (6) combined with baseline (24) gives 30; the two switches below split the
            // value back into its horizontal and vertical bits.
            QTest::addRow("%scenter baseline", kind) << 6 + 24 << enhanced;
        }
    }
    void textAtAlignmentPoint()
    {
        QFETCH(int, align);
        QFETCH(bool, enhanced);
        const QPoint ref(500, 500);
        QByteArray data;
        if (enhanced) {
            EmfBuilder emf;
            emf.record(kEmfCreateFont, font(100))
                .ints(kEmfSelectObject, {3})
                .ints(kEmfSetTextAlign, {align})
                .ints(kEmfSetTextColor, {0})
                .ints(kEmfSetBkMode, {1}) // transparent
                .record(kEmfExtTextOutW, extTextOut(ref, QStringLiteral("HHHH")));
            data = emf.finish(kEmfFrame);
        } else {
            QByteArray logFont;
            // This is a 16-bit font record: height -100, weight, and zero fields, followed by a
            // 32-byte ANSI face name padded with 21 zeros.
            for (int v : {-100, 0, 0, 0, 700, 0, 0, 0, 0})
                test::putU16(logFont, quint16(v));
            logFont.append("DejaVu Sans");
            logFont.append(QByteArray(32 - 11, '\0'));
            WmfBuilder wmf;
            wmf.record(kWmfSetWindowExt, {1000, 1000})
                .raw(0x02FB, logFont) // CreateFontIndirect
                .record(kWmfSelectObject, {0})
                .record(0x012E, {align}) // SetTextAlign
                .record(0x0102, {1})     // SetBkMode: transparent
                .raw(0x0521, QByteArray::fromHex("0400") + "HHHH" + QByteArray::fromHex("f401f401")); // TextOut
            data = wmf.finishPlaceable(QRect(0, 0, 1000, 1000), 1000);
        }
        const QImage image = render(data, QSize(1000, 1000));
        const QRect ink = inkBox(image);
        QVERIFY(!ink.isEmpty());
        // The bounds reject ink that is much too small or too large for four glyphs of height 100.
        QVERIFY2(ink.width() > 150 && ink.height() > 50 && ink.height() < 110,
                 qPrintable(QStringLiteral("%1x%2").arg(ink.width()).arg(ink.height())));
        const int slack = 15;
        // The horizontal placement is checked against ref.x within 15 pixels.
        switch (align & 6) {
        case 0:
            QVERIFY(ink.left() >= ref.x() && ink.left() - ref.x() < slack);
            break;
        case 2:
            QVERIFY(ink.right() <= ref.x() && ref.x() - ink.right() < slack);
            break;
        case 6:
            QVERIFY(qAbs(ink.center().x() - ref.x()) < slack);
            break;
        }
        switch (align & 24) {
        case 0:
            QVERIFY(ink.top() >= ref.y() && ink.top() - ref.y() < 40);
            break;
        case 8:
            QVERIFY(ink.bottom() <= ref.y() && ref.y() - ink.bottom() < 40);
            break;
        case 24:
            // Capitals have no descender, so their lowest ink row is the baseline at the reference
            // point.
            QVERIFY(qAbs(ink.bottom() - ref.y()) <= 2);
            break; // capitals sit on the baseline
        }
    }

    void clipboardCarriesDataAndImage()
    {
        EmfBuilder emf = emfWithRedBrush();
        emf.ints(kEmfRectangle, {250, 250, 750, 500});
        const auto enhanced = MetafilePicture::fromData(emf.finish(kEmfFrame));
        // The image is rendered at the size requested here, not at the picture's own size.
        const auto mime = metafileMimeData(*enhanced, QSize(120, 80));
        QCOMPARE(mime->data(QStringLiteral("image/x-emf")), enhanced->data());
        QCOMPARE(mime->data(QStringLiteral("image/emf")), enhanced->data());
        const QImage image = qvariant_cast<QImage>(mime->imageData());
        QCOMPARE(image.size(), QSize(120, 80));
        // The alpha byte is masked off because the clipboard image's format is not fixed by the
        // test. (60, 30) lies inside the red area, which spans x 30..90 and y 20..40 of the 120 x
        // 80 image.
        QCOMPARE(image.pixel(60, 30) & 0xFFFFFF, kRed & 0xFFFFFF);

        const auto plain = MetafilePicture::fromData(redRectangleWmf(true));
        const auto wmfMime = metafileMimeData(*plain);
        QCOMPARE(wmfMime->data(QStringLiteral("image/x-wmf")), plain->data());
        QVERIFY(!wmfMime->hasFormat(QStringLiteral("image/x-emf")));
        // With no size given, the image takes the picture's own 96 x 96 size from its placeable
        // header.
        QCOMPARE(qvariant_cast<QImage>(wmfMime->imageData()).size(), QSize(96, 96));
    }
};

QTEST_MAIN(TestMetafile)
#include "test_metafile.moc"
