// The clipboard as another program sees it: a second process (xclip) reads what the
// commands placed there, under a real X server.

#include "fakehost.h"
#include "imaging/imageholders.h"
#include "output/imagecommands.h"
#include "output/picform.h"
#include "scripteduser.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace pelorin;

namespace {

// Runs xclip while this process keeps serving the clipboard.
QByteArray readClipboard(const QString &target)
{
    // Waiting through the spy runs this process's event loop, which has to keep answering xclip's
    // selection requests; a blocking wait would leave xclip unanswered.
    QProcess xclip;
    QSignalSpy finished(&xclip, &QProcess::finished);
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                          QStringLiteral("-t"), target, QStringLiteral("-o")});
    // After 20 seconds the marker bytes are returned, which fail any comparison of contents.
    if (!finished.wait(20000))
        return "<xclip did not finish>";
    return xclip.readAllStandardOutput();
}

QStringList targets()
{
    // The TARGETS target lists the formats the clipboard owner offers, one per line.
    return QString::fromUtf8(readClipboard(QStringLiteral("TARGETS"))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

// Drives the copy command through FakeHost and checks the result from outside this process. Each
// test gets a fresh ScriptedUser from init, so the messages it records never carry over into the
// next test's counts.
class TestClipboardX11 : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::ScriptedUser> mUser;
    // One folder serves all tests, so file names are kept distinct.
    QTemporaryDir mDir;

private slots:
    void init() { mUser = std::make_unique<test::ScriptedUser>(); }
    void cleanup() { mUser.reset(); }

    void rasterImagePastesAsPng()
    {
        // With 33 x 21 pixels, (16, 10) is the centre pixel checked after the paste.
        QImage image(33, 21, QImage::Format_RGB32);
        image.fill(QColor(10, 200, 30));
        const QString path = mDir.filePath(QStringLiteral("green.bmp"));
        QVERIFY(image.save(path, "BMP"));
        test::FakeHost host;
        host.setFiles({path}, {0});
        toClipboardCommand(host);
        QCOMPARE(host.messages, QStringList{QStringLiteral("Image Copied To Clipboard")});
        QVERIFY2(targets().contains(QStringLiteral("image/png")), qPrintable(targets().join(QLatin1Char(' '))));
        const QImage pasted = QImage::fromData(readClipboard(QStringLiteral("image/png")), "PNG");
        QCOMPARE(pasted.size(), QSize(33, 21));
        QCOMPARE(pasted.pixelColor(16, 10), QColor(10, 200, 30));
    }

    void metafileGoesAsEmfAndImage()
    {
        // A search host gives full paths as captions; the copy must work from there too.
        test::FakeHost host(HostKind::Search);
        host.setFiles({test::corpusDir() + QStringLiteral("/emf/apache-poi/wrench.emf")}, {0});
        toClipboardCommand(host);
        QCOMPARE(host.messages, QStringList{QStringLiteral("Image Copied To Clipboard")});
        const QStringList offered = targets();
        QVERIFY2(offered.contains(QStringLiteral("image/x-emf")) || offered.contains(QStringLiteral("image/emf")),
                 qPrintable(offered.join(QLatin1Char(' '))));
        QVERIFY(offered.contains(QStringLiteral("image/png")));
        // Whichever metafile target is offered is read, and its bytes must equal the file's, so
        // the metafile goes unchanged.
        const QByteArray emf =
            readClipboard(offered.contains(QStringLiteral("image/x-emf")) ? QStringLiteral("image/x-emf")
                                                                          : QStringLiteral("image/emf"));
        QFile original(test::corpusDir() + QStringLiteral("/emf/apache-poi/wrench.emf"));
        QVERIFY(original.open(QIODevice::ReadOnly));
        QCOMPARE(emf, original.readAll());
    }

    void iconGoesAsItsBitmap()
    {
        test::FakeHost host;
        host.setFiles({test::corpusDir() + QStringLiteral("/ico/dotnet-runtime-assets/16x16_one_entry_4bit.ico")}, {0});
        toClipboardCommand(host);
        QCOMPARE(host.messages, QStringList{QStringLiteral("Image Copied To Clipboard")});
        const QImage pasted = QImage::fromData(readClipboard(QStringLiteral("image/png")), "PNG");
        // The 16 x 16 icon is expected to paste as 32 x 32.
        QCOMPARE(pasted.size(), QSize(32, 32));
    }

    void failuresLeaveTheClipboard()
    {
        // Text placed beforehand proves at the end that neither failure replaced the clipboard.
        QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
        QFile broken(mDir.filePath(QStringLiteral("broken.wmf")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write(QByteArray(100, '\0'));
        broken.close();
        test::FakeHost host;
        // A broken metafile, and a file that vanished: no claim of success, clipboard unchanged.
        host.setFiles({broken.fileName(), mDir.filePath(QStringLiteral("gone.png"))}, {0});
        toClipboardCommand(host);
        host.setFiles({broken.fileName(), mDir.filePath(QStringLiteral("gone.png"))}, {1});
        toClipboardCommand(host);
        QCOMPARE(mUser->texts(),
                 (QStringList{QStringLiteral("Error Loading Image"), QStringLiteral("Error Loading Image")}));
        QVERIFY(host.messages.isEmpty());
        QCOMPARE(readClipboard(QStringLiteral("UTF8_STRING")), QByteArray("kept"));
        // No selection: nothing at all.
        host.setFiles({broken.fileName()}, {});
        toClipboardCommand(host);
        // An empty selection adds no third message to the two already shown.
        QCOMPARE(mUser->shown.size(), 2);
    }

    void viewerCopiesItsPicture()
    {
        QImage image(5, 9, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        const QString path = mDir.filePath(QStringLiteral("m.bmp"));
        QVERIFY(image.save(path, "BMP"));
        // The viewer shows the image named in the shared holder, so the name is set before the
        // form is built.
        imageHolders().viewerComponent.setImageName(path);
        TPicForm viewer;
        viewer.ToClipboard1->trigger();
        const QImage pasted = QImage::fromData(readClipboard(QStringLiteral("image/png")), "PNG");
        QCOMPARE(pasted.size(), QSize(5, 9));
        QVERIFY(mUser->shown.isEmpty());
    }
};

QTEST_MAIN(TestClipboardX11)
#include "test_clipboard_x11.moc"
