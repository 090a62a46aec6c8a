// Screen capture on a real X server with a window manager: another program's window in
// front, Ctrl+F4 pressed through the X test extension, the picture compared with that
// window's frame, its client area or the screen. Also the key given back afterwards, a
// key another program holds, and the scan window's image read from the clipboard by a
// second program.

#include "acquire/scanform.h"
#include "acquire/syshotkey.h"
#include "imaging/imageholders.h"
#include "mainformfixture.h"
#include "scripteduser.h"
#include "shell/mainform.h"
#include "shell/startup.h"

#include <QApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace pelorin {

namespace {

// Title the helper process gives its red window; `xdotool search --name` finds that window by this
// exact text.
const QString kTargetTitle = u"PelorinCaptureTarget"_s;
// Fixed client size of the red window, so it is also the expected client-area capture, and the
// window capture's expected size after adding the frame extents.
constexpr QSize kTargetSize(300, 200);

// Runs a tool to its end and gives its output (the tools used here never wait on us).
QString run(const QString &program, const QStringList &arguments)
{
    // Output is trimmed so the trailing newline of xdotool and xprop never ends up inside a window
    // id or value; a run that takes over 20 s gives an empty string, which the qWaitFor loops
    // below treat as not ready yet.
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(20000))
        return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

// Another client of the X server, for holding Ctrl+F4 the way a second program would.
class OtherClient
{
public:
    // A connection of its own (nullptr means the display named by DISPLAY), so its key grab
    // competes with this process's grab as a separate program's would.
    OtherClient() : mConnection(xcb_connect(nullptr, nullptr))
    {
        // Root window of the first screen, where Ctrl+F4 is grabbed globally.
        mRoot = xcb_setup_roots_iterator(xcb_get_setup(mConnection)).data->root;
        // The keycode is looked up through the application's own Xlib display; it holds on the
        // second connection too because both talk to the same server.
        auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        mF4 = XKeysymToKeycode(x11->display(), XK_F4);
    }
    ~OtherClient() { xcb_disconnect(mConnection); }
    OtherClient(const OtherClient &) = delete;
    OtherClient &operator=(const OtherClient &) = delete;

    // Whether this client could take Ctrl+F4 (so nobody else holds it); keeps it if so.
    bool grabCtrlF4()
    {
        // The checked variant lets the error be fetched: the server refuses the grab when another
        // client already holds the same key and modifiers, so success proves nobody else holds
        // Ctrl+F4.
        const auto cookie = xcb_grab_key_checked(mConnection, 1, mRoot, XCB_MOD_MASK_CONTROL, mF4, XCB_GRAB_MODE_ASYNC,
                                                 XCB_GRAB_MODE_ASYNC);
        xcb_generic_error_t *error = xcb_request_check(mConnection, cookie);
        // Only whether an error came back matters, so the reply is freed before the check.
        std::free(error);
        return error == nullptr;
    }
    void releaseCtrlF4()
    {
        xcb_ungrab_key(mConnection, mF4, mRoot, XCB_MOD_MASK_CONTROL);
        // The ungrab is an unchecked request that sits in the output buffer; flushing sends it
        // now, so a later arm of the hotkey in this process does not meet the old grab.
        xcb_flush(mConnection);
    }

private:
    // Owned, disconnected in the destructor; copying is deleted so two objects never disconnect
    // the same connection.
    xcb_connection_t *mConnection;
    xcb_window_t mRoot = 0;
    xcb_keycode_t mF4 = 0;
};

} // namespace

// Starts a window manager and the red target window in initTestCase, and kills both in
// cleanupTestCase, so each capture test runs against a framed window of another process.
class TestCapture : public QObject
{
    Q_OBJECT

    QProcess mWindowManager;
    // A second run of this same executable with --target-window, which goes to showTargetWindow
    // instead of the tests.
    QProcess mTarget;
    // First window id that xdotool reports, passed as text to later xprop and xdotool calls.
    QString mTargetId;

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != u"xcb"_s)
            QSKIP("needs an X server (run under xvfb-run)");
        // A missing tool fails the run instead of skipping it.
        for (const char *tool : {"openbox", "xdotool", "xprop", "xclip"})
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                QFAIL(qPrintable(u"missing tool: "_s + QLatin1String(tool)));

        mWindowManager.start(u"openbox"_s, {u"--sm-disable"_s});
        QVERIFY(mWindowManager.waitForStarted());
        // The window manager is up once the root window carries _NET_SUPPORTING_WM_CHECK.
        QVERIFY(QTest::qWaitFor(
            [] {
                return run(u"xprop"_s, {u"-root"_s, u"_NET_SUPPORTING_WM_CHECK"_s}).contains(u"window id"_s);
            },
            20000));

        // Another program's window, plain red.
        mTarget.start(QCoreApplication::applicationFilePath(), {u"--target-window"_s});
        QVERIFY(mTarget.waitForStarted());
        QVERIFY(QTest::qWaitFor(
            [this] {
                // Only the first line is kept, in case several windows match the title.
                mTargetId = run(u"xdotool"_s, {u"search"_s, u"--name"_s, kTargetTitle}).section(u'\n', 0, 0);
                // The window counts as ready only once the window manager has framed it and set
                // _NET_FRAME_EXTENTS, which the window capture check reads later.
                return !mTargetId.isEmpty() &&
                       run(u"xprop"_s, {u"-id"_s, mTargetId, u"_NET_FRAME_EXTENTS"_s}).contains(u'=');
            },
            20000));

        test::isolateSettings();
        createLongLivedWindows();
        MainForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(MainForm));
    }

    void cleanupTestCase()
    {
        destroyLongLivedWindows();
        mTarget.kill();
        mTarget.waitForFinished();
        mWindowManager.kill();
        mWindowManager.waitForFinished();
    }

    void capturesWhatIsInFront_data()
    {
        // Index into the kinds array and the switch below: 0 is screen, 1 window, 2 client area.
        QTest::addColumn<int>("kind");
        QTest::newRow("window") << 1;
        QTest::newRow("client area") << 2;
        QTest::newRow("screen") << 0;
    }

    void capturesWhatIsInFront()
    {
        QFETCH(int, kind);
        struct Kind
        {
            QAction *item;
            SysHotKey *key;
            QString start, prompt, end;
        };
        const Kind kinds[] = {
            {MainForm->ScreenCapture1, MainForm->SysHotKey1, u"Screen Capture"_s,
             u"Hit CTRL+F4 to capture screen when ready"_s, u"Captured Screen"_s},
            {MainForm->WindowCapture1, MainForm->SysHotKey2, u"Capture Window"_s, u"Hit Ctrl + F4 When Ready"_s,
             u"Captured Window"_s},
            {MainForm->ClientCapture1, MainForm->SysHotKey3, u"Capture Client Area"_s, u"Hit Ctrl + F4 When Ready"_s,
             u"Captured Client Area"_s},
        };
        const Kind &k = kinds[kind];
        // The scan window starts hidden and empty, so the window and picture seen after the key
        // press come from this capture only.
        ScanForm->hide();
        ScanForm->setWindowTitle(u"Image Scan"_s);
        imageHolders().scanComponent.setPicture(Picture());

        test::ScriptedUser user;
        test::StatusLog status(*MainForm);
        // Arming is expected to log the start text, show one prompt, grab the hotkey and hide the
        // main window.
        k.item->trigger();
        QCOMPARE(status.texts.value(0), k.start);
        QCOMPARE(user.texts(), QStringList{k.prompt});
        QVERIFY(k.key->isActive());
        QVERIFY(!MainForm->isVisible());

        // The other program comes to the front and the user presses the key there.
        run(u"xdotool"_s, {u"windowactivate"_s, u"--sync"_s, mTargetId});
        run(u"xdotool"_s, {u"key"_s, u"ctrl+F4"_s});
        // The capture runs when the grabbed key event arrives, so this polls for up to 20 s.
        QTRY_VERIFY_WITH_TIMEOUT(ScanForm->isVisible(), 20000);
        QVERIFY(MainForm->isVisible());
        QVERIFY(!k.key->isActive());
        // The end text (a hint may follow it when the scan window opens under the mouse).
        QCOMPARE(status.texts.mid(1).filter(QRegularExpression(u"^[^ ]"_s)), QStringList{k.end});
        // The scan window gets this title for all three kinds.
        QCOMPARE(ScanForm->windowTitle(), u"Screen Capture"_s);
        QCOMPARE(user.texts(), QStringList{k.prompt});

        const QImage picture = imageHolders().scanComponent.picture().bitmap();
        // xprop prints the extents after '=' as left, right, top, bottom; for example 1, 1, 20, 1
        // gives a window capture of 302 by 221.
        const QStringList extents =
            run(u"xprop"_s, {u"-id"_s, mTargetId, u"_NET_FRAME_EXTENTS"_s}).section(u'=', 1).split(u',');
        const int left = extents.value(0).toInt(), right = extents.value(1).toInt();
        const int top = extents.value(2).toInt(), bottom = extents.value(3).toInt();
        QVERIFY(top > 0); // openbox draws a title bar
        const QColor red(Qt::red);
        switch (kind) {
        case 0:
            QCOMPARE(picture.size(), QGuiApplication::primaryScreen()->geometry().size());
            break;
        case 1:
            QCOMPARE(picture.size(), kTargetSize + QSize(left + right, top + bottom));
            // Five pixels in from both client corners lies inside the red area.
            QCOMPARE(picture.pixelColor(left + 5, top + 5), red);
            QCOMPARE(picture.pixelColor(left + kTargetSize.width() - 5, top + kTargetSize.height() - 5), red);
            // Halfway down the top extent is the title bar, which is not red.
            QVERIFY(picture.pixelColor(left + 5, top / 2) != red); // the title bar
            break;
        case 2:
            QCOMPARE(picture.size(), kTargetSize);
            for (const QPoint p : {QPoint(0, 0), QPoint(299, 199), QPoint(150, 100)})
                QCOMPARE(picture.pixelColor(p), red);
            break;
        }

        // Ctrl+F4 belongs to the other programs again.
        OtherClient other;
        QVERIFY(other.grabCtrlF4());
        other.releaseCtrlF4();
    }

    void refusedKeyKeepsTheProgramVisible()
    {
        OtherClient other;
        // The other client holds Ctrl+F4 before the capture is armed, so arming must fail.
        QVERIFY(other.grabCtrlF4());
        test::ScriptedUser user;
        MainForm->ScreenCapture1->trigger();
        // Released right after the trigger, so the following tests can grab the key.
        other.releaseCtrlF4();
        // The second message must be an error that names the key, and the program stays visible
        // without an active hotkey.
        QCOMPARE(user.shown.size(), 2);
        QCOMPARE(user.shown.at(1).kind, MessageKind::Error);
        QVERIFY(user.shown.at(1).text.contains(u"Ctrl+F4"_s));
        QVERIFY(MainForm->isVisible());
        QVERIFY(!MainForm->SysHotKey1->isActive());
    }

    void activationReleasesAnArmedCapture()
    {
        test::ScriptedUser user;
        MainForm->WindowCapture1->trigger();
        QVERIFY(MainForm->SysHotKey2->isActive());
        // The main window's activation signal disarms a pending capture and leaves the window
        // shown.
        emit MainForm->activated();
        QVERIFY(!MainForm->SysHotKey2->isActive());
        QVERIFY(MainForm->isVisible());
        // Proves the grab was really given back on the server, not only marked inactive.
        OtherClient other;
        QVERIFY(other.grabCtrlF4());
        other.releaseCtrlF4();
    }

    void clipboardIsReadByAnotherProgram()
    {
        QImage image(20, 10, QImage::Format_RGB32);
        image.fill(Qt::red);
        Picture picture;
        picture.setBitmap(image);
        imageHolders().scanComponent.setPicture(picture);
        ScanForm->ToClipboard1Click();

        // The clipboard is served by this process while the other one reads it.
        QProcess reader;
        // Waiting through the spy keeps this process's event loop running, which it needs to
        // answer xclip's request for the clipboard data; a blocking wait would stall the clipboard
        // owner.
        QSignalSpy done(&reader, &QProcess::finished);
        reader.start(u"xclip"_s, {u"-selection"_s, u"clipboard"_s, u"-t"_s, u"image/png"_s, u"-o"_s});
        QVERIFY(done.wait(20000));
        // The image/png target is requested, so the output is decoded as PNG.
        const QImage pasted = QImage::fromData(reader.readAllStandardOutput(), "PNG");
        QCOMPARE(pasted.size(), QSize(20, 10));
        QCOMPARE(pasted.pixelColor(3, 3), QColor(Qt::red));
    }
};

} // namespace pelorin

namespace {

// Entry of the helper process: a fixed-size red window titled kTargetTitle that runs until the
// test kills it.
int showTargetWindow(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(pelorin::kTargetTitle);
    window.setFixedSize(pelorin::kTargetSize);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, Qt::red);
    window.setPalette(palette);
    // Without auto-fill the palette colour would not paint the whole client area red.
    window.setAutoFillBackground(true);
    window.show();
    return app.exec();
}

} // namespace

int main(int argc, char **argv)
{
    // Checked before any QApplication exists, so the helper run never builds the test object.
    if (argc > 1 && qstrcmp(argv[1], "--target-window") == 0)
        return showTargetWindow(argc, argv);
    QApplication app(argc, argv);
    pelorin::TestCapture test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_capture.moc"
