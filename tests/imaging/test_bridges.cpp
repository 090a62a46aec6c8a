// The bridges between the loading routes: what reaches the bitmap or the component, and
// that the scratch files stay in the scratch directory and the working directory comes back.

#include "messagelog.h"

#include "imaging/bridges.h"
#include "imaging/displaydepth.h"
#include "imaging/imagecomponent.h"
#include "imaging/pictureholder.h"
#include "platform/error.h"
#include "platform/scratchdir.h"
#include "platform/workdir.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

using namespace pelorin;

// Each test points the scratch directory and the working directory at two temporary directories
// and plants decoys in the user one. It then calls a bridge and checks the bridge's output, and
// checks that the decoys and the working directory are left as they were.
class BridgesTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void bitmapBridgeWritesThroughScratchFile();
    void componentBridgeRendersIcon();
    void componentBridgeRendersMetafile();
    void componentBridgeRaisesForBadFile();

private:
    // A file of the user's with a scratch file's name, which no bridge may touch.
    void plantDecoy(const QString &name);
    // Fails the test if the working directory moved, a decoy changed, or a file with a decoy's
    // name stayed in the scratch directory.
    void checkDecoysAndScratch();

    // Collects the messages shown during a test, so each test can require that none appeared.
    test::ScriptedMessages mMessages;
    // Both directories live as long as the test object, so every test function shares them, and
    // init rewrites the decoys each time.
    QTemporaryDir mUser;
    QTemporaryDir mScratch;
};

void BridgesTest::init()
{
    QVERIFY(mUser.isValid() && mScratch.isValid());
    setScratchDirectory(mScratch.path());
    setWorkingDirectory(mUser.path());
    // Fixes the screen depth at 24 bits for every test; cleanup lifts the override.
    setScreenBitsOverride(24);
    mMessages.shown.clear();
    plantDecoy(QStringLiteral("$.$mp"));
    plantDecoy(QStringLiteral("$.bmp"));
}

void BridgesTest::cleanup()
{
    // Clears the scratch directory and the depth override, so neither setting reaches later tests.
    setScratchDirectory({});
    setScreenBitsOverride(std::nullopt);
}

void BridgesTest::plantDecoy(const QString &name)
{
    // WriteOnly truncates the file, so a decoy rewritten by a later init still holds only the one
    // text.
    QFile decoy(mUser.filePath(name));
    QVERIFY(decoy.open(QIODevice::WriteOnly));
    decoy.write("the user's own file");
}

void BridgesTest::checkDecoysAndScratch()
{
    // Compares against the canonical path, because the temporary directory may lie behind a
    // symbolic link.
    QCOMPARE(workingDirectory(), QDir(mUser.path()).canonicalPath());
    for (const QString &name : {QStringLiteral("$.$mp"), QStringLiteral("$.bmp")}) {
        QFile decoy(mUser.filePath(name));
        QVERIFY(decoy.open(QIODevice::ReadOnly));
        QCOMPARE(decoy.readAll(), QByteArray("the user's own file"));
        QVERIFY2(!QFile::exists(mScratch.filePath(name)), qPrintable(name));
    }
}

void BridgesTest::bitmapBridgeWritesThroughScratchFile()
{
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(qRgb(10, 200, 30));
    image.setPixel(0, 0, qRgb(255, 0, 0));
    ImageComponent component;
    Picture picture;
    picture.setBitmap(image);
    component.setPicture(picture);

    const QImage bitmap = BridgeToBitmap(component);
    QVERIFY2(mMessages.shown.isEmpty(), qPrintable(mMessages.texts().join(QLatin1String("; "))));
    // The conversion makes this a comparison of colours only, since the bridge may return another
    // pixel format.
    QCOMPARE(bitmap.convertToFormat(QImage::Format_RGB32), image);
    checkDecoysAndScratch();
}

void BridgesTest::componentBridgeRendersIcon()
{
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(QColor(0, 0, 255));
    QVERIFY(icon.save(mUser.filePath(QStringLiteral("app.ico")), "ICO"));

    PictureHolder work;
    ImageComponent target;
    // The relative name resolves in the working directory that init set, which is where the icon
    // was saved.
    BridgeToComponent(QStringLiteral("app.ico"), QSize(32, 32), work, target);

    QCOMPARE(work.picture().kind(), Picture::Kind::Icon);
    const QImage &bitmap = target.picture().bitmap();
    QCOMPARE(bitmap.size(), QSize(32, 32));
    // The icon at its own size at the top-left, the rest of the white bitmap around it.
    QCOMPARE(bitmap.pixel(15, 15), qRgb(0, 0, 255));
    QCOMPARE(bitmap.pixel(16, 16), qRgb(255, 255, 255));
    // The component bears the scratch file's name, which is also a decoy's name;
    // checkDecoysAndScratch then shows that the user's file of that name was not touched and that
    // nothing was left in scratch.
    QCOMPARE(target.imageName(), QStringLiteral("$.bmp"));
    QVERIFY(mMessages.shown.isEmpty());
    checkDecoysAndScratch();
}

void BridgesTest::componentBridgeRendersMetafile()
{
    const QString source = QStringLiteral(PELORIN_CORPUS_DIR "/emf/libuemf/test_libuemf_ref.emf");
    // The file is copied into the user directory so the bridge can open it by a relative name.
    QVERIFY(QFile::copy(source, mUser.filePath(QStringLiteral("drawing.emf"))));
    PictureHolder work;
    ImageComponent target;
    BridgeToComponent(QStringLiteral("drawing.emf"), QSize(300, 300), work, target);

    QCOMPARE(work.picture().kind(), Picture::Kind::Metafile);
    QCOMPARE(target.picture().size(), QSize(300, 300));
    // The drawing fills the bitmap: its rendering at 300 x 300 is what the component holds.
    QImage expected(300, 300, QImage::Format_RGB32);
    expected.fill(Qt::white);
    {
        QPainter painter(&expected);
        // The reference draws the same picture stretched over a white 300 x 300 bitmap; the block
        // ends the painter before the comparison.
        work.picture().drawStretched(painter, expected.rect());
    }
    QCOMPARE(target.picture().bitmap().convertToFormat(QImage::Format_RGB32), expected);
    QVERIFY(mMessages.shown.isEmpty());
    checkDecoysAndScratch();
}

void BridgesTest::componentBridgeRaisesForBadFile()
{
    PictureHolder work;
    ImageComponent target;
    // A missing file makes the bridge throw Error, and the target must stay empty; the directory
    // checks must still hold after the throw.
    QVERIFY_THROWS_EXCEPTION(Error, BridgeToComponent(QStringLiteral("missing.ico"), QSize(32, 32), work, target));
    QVERIFY(target.picture().isEmpty());
    checkDecoysAndScratch();
}

QTEST_MAIN(BridgesTest)
#include "test_bridges.moc"
