/*
 * Tests how the view command routes a selected file to one of two global viewers: PicForm for
 * raster images and WmfForm for metafiles. Both are created once for the whole test case and
 * hidden after each test. The window title and status text read as the name followed by "height x
 * width". A fresh ScriptedUser per test collects any message boxes, so an empty shown list means
 * no error was reported.
 */
#include "fakehost.h"
#include "imaging/imageholders.h"
#include "output/imagecommands.h"
#include "output/picform.h"
#include "output/picturewidget.h"
#include "output/wmfform.h"
#include "scripteduser.h"
#include "shell/appstate.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace pelorin;

namespace {

// Writes a solid blue BMP of the given size into dir and returns its path.
QString makeBitmap(const QString &dir, const QString &name, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString path = dir + QLatin1Char('/') + name;
    image.save(path, "BMP");
    return path;
}

// Joins a relative path onto the shared test corpus directory.
QString corpus(const char *path)
{
    return test::corpusDir() + QLatin1Char('/') + QLatin1String(path);
}

} // namespace

class TestViewers : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::ScriptedUser> mUser;
    // One directory for the whole test object, so bitmaps written by the data functions still
    // exist when their rows run.
    QTemporaryDir mDir;

private slots:
    void initTestCase()
    {
        // The view command uses these global viewer windows; they live across all tests and are
        // deleted in cleanupTestCase.
        PicForm = new TPicForm;
        WmfForm = new TWmfForm;
    }
    void cleanupTestCase()
    {
        delete PicForm;
        delete WmfForm;
    }
    void init() { mUser = std::make_unique<test::ScriptedUser>(); }
    void cleanup()
    {
        // Hiding both viewers lets each test's visibility checks start from closed windows.
        PicForm->hide();
        WmfForm->hide();
        mUser.reset();
    }

    void routing_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("metafile");
        QTest::addColumn<QString>("size");
        QTest::newRow("raster, height first")
            << makeBitmap(mDir.path(), QStringLiteral("wide.bmp"), {64, 48}) << false << QStringLiteral("48 x 64");
        QTest::newRow("icon in the raster viewer")
            << corpus("ico/dotnet-runtime-assets/16x16_one_entry_4bit.ico") << false << QStringLiteral("32 x 32");
        QTest::newRow("vanished raster file")
            << mDir.filePath(QStringLiteral("gone.bmp")) << false << QStringLiteral("0 x 0");
        // The metafile's size is not known here; the test row computes it from the loaded picture.
        QTest::newRow("metafile") << corpus("emf/apache-poi/wrench.emf") << true << QString();
    }
    void routing()
    {
        QFETCH(QString, path);
        QFETCH(bool, metafile);
        QFETCH(QString, size);
        // The other viewer is open and gets closed.
        (metafile ? static_cast<ViewerWindow *>(PicForm) : WmfForm)->show();
        test::FakeHost host;
        host.setFiles({path}, {0});
        viewCommand(host);

        ViewerWindow *shown = metafile ? static_cast<ViewerWindow *>(WmfForm) : PicForm;
        ViewerWindow *other = metafile ? static_cast<ViewerWindow *>(PicForm) : WmfForm;
        // The text after the last slash is the bare file name used in the title.
        const QString name = path.section(QLatin1Char('/'), -1);
        if (metafile) {
            const Picture &picture = imageHolders().metafilePicture.picture();
            size = QStringLiteral("%1 x %2").arg(picture.height()).arg(picture.width());
        }
        QVERIFY(shown->isVisible());
        QVERIFY(!other->isVisible());
        QCOMPARE(shown->windowTitle(), name + QLatin1Char(' ') + size);
        QCOMPARE(shown->statusText(), name + QLatin1Char(' ') + size);
        QCOMPARE(host.messages, QStringList{QStringLiteral("Viewing Image ") + name});
        QVERIFY(mUser->shown.isEmpty());
    }

    void brokenMetafileAndSelection()
    {
        QFile broken(mDir.filePath(QStringLiteral("broken.emf")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write(QByteArray(200, 'x'));
        broken.close();
        test::FakeHost host;
        host.setFiles({broken.fileName()}, {0});
        viewCommand(host);
        QCOMPARE(mUser->texts(), QStringList{QStringLiteral("Error Loading Image broken.emf")});
        QVERIFY(!WmfForm->isVisible());
        // A load failure shows only the error box: the viewer stays hidden and no status message
        // is sent.
        QVERIFY(host.messages.isEmpty());

        // Nothing selected: nothing happens.
        host.setFiles({broken.fileName()}, {});
        // With an empty selection the command does nothing, so no second message box appears.
        viewCommand(host);
        QCOMPARE(mUser->shown.size(), 1);

        // Several selected: the first in list order; the next command works as before.
        const QString a = makeBitmap(mDir.path(), QStringLiteral("a.bmp"), {5, 7});
        const QString b = makeBitmap(mDir.path(), QStringLiteral("b.bmp"), {9, 3});
        // Items 1 and 2 are selected. The first selected item in list order, a.bmp at 5 by 7, is
        // shown as "7 x 5".
        host.setFiles({broken.fileName(), a, b}, {1, 2});
        viewCommand(host);
        QCOMPARE(PicForm->windowTitle(), QStringLiteral("a.bmp 7 x 5"));
    }

    void searchWindowNamesTheFullPath()
    {
        const QString path = makeBitmap(mDir.path(), QStringLiteral("s.bmp"), {4, 2});
        test::FakeHost host(HostKind::Search);
        host.setFiles({path}, {0});
        // For a search host the title uses the full path, and no status message is sent.
        viewCommand(host);
        QCOMPARE(PicForm->windowTitle(), path + QStringLiteral(" 2 x 4"));
        QVERIFY(host.messages.isEmpty());
    }

    void rasterViewerSizing()
    {
        // A small image shows whole, without scroll bars.
        test::FakeHost host;
        host.setFiles({makeBitmap(mDir.path(), QStringLiteral("small.bmp"), {300, 200})}, {0});
        viewCommand(host);
        // FormActivate is called directly to apply the viewer's sizing. QTRY then waits for the
        // layout to settle through the event loop.
        PicForm->FormActivate();
        QTRY_VERIFY(PicForm->ScrollBox->viewport()->size().width() >= 300);
        QVERIFY(PicForm->ScrollBox->viewport()->size().height() >= 200);
        QCOMPARE(PicForm->PMultiImage1->size(), QSize(300, 200));
        QVERIFY(!PicForm->ScrollBox->horizontalScrollBar()->isVisible());
        QVERIFY(!PicForm->ScrollBox->verticalScrollBar()->isVisible());

        // A second image replaces the first in the same window and resizes it.
        host.setFiles({makeBitmap(mDir.path(), QStringLiteral("huge.bmp"), {3000, 2500})}, {0});
        viewCommand(host);
        PicForm->FormActivate();
        // A 3000 by 2500 image must not push the window past the available screen area; it scrolls
        // instead.
        const QSize screen = PicForm->screen()->availableGeometry().size();
        QVERIFY(PicForm->frameGeometry().width() <= screen.width());
        QVERIFY(PicForm->frameGeometry().height() <= screen.height());
        QTRY_VERIFY(PicForm->ScrollBox->horizontalScrollBar()->isVisible());
        QVERIFY(PicForm->ScrollBox->verticalScrollBar()->isVisible());
        QCOMPARE(PicForm->windowTitle(), QStringLiteral("huge.bmp 2500 x 3000"));
    }

    void metafileStretchesOverTheViewer()
    {
        test::FakeHost host;
        host.setFiles({corpus("wmf/dotnet-runtime-assets/telescope_01.wmf")}, {0});
        viewCommand(host);
        // Whatever the window's proportions, the drawing spans the whole picture control.
        for (const QSize size : {QSize(500, 200), QSize(200, 500)}) {
            WmfForm->resize(size);
            QTRY_COMPARE(WmfForm->Image1->width(), size.width());
            const QImage shown = WmfForm->Image1->grab().toImage();
            // ink becomes the bounding box of all pixels darker than gray 200. Spanning more than
            // three quarters of both sides in both window shapes shows the drawing stretches
            // rather than keeping its aspect.
            QRect ink;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x)
                    if (qGray(shown.pixel(x, y)) < 200)
                        ink |= QRect(x, y, 1, 1);
            QVERIFY(ink.width() > shown.width() * 3 / 4);
            QVERIFY(ink.height() > shown.height() * 3 / 4);
        }
    }

    void closingHidesAndKeepsTheImage()
    {
        test::FakeHost host;
        host.setFiles({makeBitmap(mDir.path(), QStringLiteral("k.bmp"), {8, 6})}, {0});
        viewCommand(host);
        QVERIFY(PicForm->isVisible());
        QCOMPARE(PicForm->Close1->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
        PicForm->Close1->trigger();
        QVERIFY(!PicForm->isVisible());
        // Closing only hides the window: the status text and the held image (8 by 6) remain.
        QCOMPARE(PicForm->statusText(), QStringLiteral("k.bmp 6 x 8"));
        QCOMPARE(imageHolders().viewerComponent.size(), QSize(8, 6));
        // The two viewers' own captions and hints.
        QCOMPARE(PicForm->PrinterSetUp1->text(), QStringLiteral("P&rinter Set Up"));
        // The metafile viewer's menu object name is checked exactly as written, with its different
        // capitalisation.
        QCOMPARE(WmfForm->PrinterSetUp1->objectName(), QStringLiteral("PrintersetUp1"));
        QCOMPARE(WmfForm->SearchHelp1->text(), QStringLiteral("&Search help"));
        QCOMPARE(WmfForm->Exit1->statusTip(), QString());
        QCOMPARE(PicForm->Exit1->statusTip(), QStringLiteral("Close Window"));
        QVERIFY(!(WmfForm->windowFlags() & Qt::WindowMaximizeButtonHint));
    }
};

QTEST_MAIN(TestViewers)
#include "test_viewers.moc"
