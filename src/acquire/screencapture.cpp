/*
 * Arms, takes and releases a hot-key screen capture. armCapture takes Ctrl+F4 and only then hides
 * the program's visible top-level windows, recording them in one shared list. takeCapture and
 * releaseCapture deactivate the key, and showProgram shows the recorded windows once and empties
 * the list. The grab functions build one RGB32 image from each screen's share of the area.
 * takeCapture puts that image into the scan component and shows the scan window.
 */
#include "acquire/screencapture.h"

#include "acquire/foregroundwindow.h"
#include "acquire/scanform.h"
#include "acquire/syshotkey.h"
#include "imaging/imageholders.h"
#include "platform/error.h"
#include "platform/user.h"
#include "shell/commandhost.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QWidget>

namespace pelorin {

namespace {

// The windows arming hid, to be shown again in the same state.
QList<QPointer<QWidget>> &hiddenWindows()
{
    // A QPointer becomes null when its window is deleted while hidden, so showProgram can skip
    // that window.
    static QList<QPointer<QWidget>> windows;
    return windows;
}

void hideProgram()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        // Popups and tooltips are not recorded, so they are not shown again afterwards.
        if (window->isVisible() && window->windowType() != Qt::Popup && window->windowType() != Qt::ToolTip) {
            hiddenWindows().append(window);
            window->hide();
        }
    }
}

void showProgram()
{
    // The shared list is emptied before any window is shown, so a second call shows nothing and
    // the next arming starts with an empty list.
    const QList<QPointer<QWidget>> windows = std::exchange(hiddenWindows(), {});
    for (const QPointer<QWidget> &window : windows) {
        if (window) {
            window->show();
            window->raise();
        }
    }
}

} // namespace

CaptureTexts captureTexts(CaptureKind kind)
{
    switch (kind) {
    case CaptureKind::Screen:
        return {QStringLiteral("Screen Capture"), QStringLiteral("Hit CTRL+F4 to capture screen when ready"),
                QStringLiteral("Captured Screen")};
    case CaptureKind::Window:
        return {QStringLiteral("Capture Window"), QStringLiteral("Hit Ctrl + F4 When Ready"),
                QStringLiteral("Captured Window")};
    case CaptureKind::Client:
        break;
    }
    // Client, and any value outside the listed kinds, gets the client-area texts.
    return {QStringLiteral("Capture Client Area"), QStringLiteral("Hit Ctrl + F4 When Ready"),
            QStringLiteral("Captured Client Area")};
}

void armCapture(CommandHost &host, SysHotKey &key, CaptureKind kind)
{
    const CaptureTexts texts = captureTexts(kind);
    // The start text is written before any check, so it appears even when arming then fails.
    host.showMessage(texts.start);
    if (!SysHotKey::available()) {
        showError(QStringLiteral("Screen capture needs an X11 display, which this session does not offer "
                                 "(on Wayland, log in to an X11 session to capture)."));
        return;
    }
    showInformation(texts.prompt);
    // Clearing first leaves Ctrl+F4 as the only armed combination, whatever the key held before.
    key.clearKeys();
    key.addKey(QKeyCombination(Qt::ControlModifier, Qt::Key_F4));
    switch (key.activate()) {
    case SysHotKey::Activation::Active:
        break;
    case SysHotKey::Activation::Refused:
        showError(QStringLiteral("Another program is using Ctrl+F4, so the capture cannot wait for it. "
                                 "Close that program or free the key, then try again."));
        return;
    case SysHotKey::Activation::Unavailable:
        showError(QStringLiteral("Screen capture needs an X11 display, which this session does not offer."));
        return;
    }
    // Hiding comes last, only once the key is active, so every failure above leaves the program
    // visible.
    hideProgram();
}

void releaseCapture(SysHotKey &key)
{
    key.deactivate();
    showProgram();
}

void takeCapture(CommandHost &host, SysHotKey &key, CaptureKind kind)
{
    key.deactivate();
    bool captured = false;
    // The guard runs on a normal return and when Error is thrown. The windows come back and the
    // end text is written either way. After a throw captured is still false, so the scan window
    // stays hidden.
    const auto restore = qScopeGuard([&] {
        showProgram();
        host.showMessage(captureTexts(kind).end);
        if (captured) {
            ScanForm->setWindowTitle(QStringLiteral("Screen Capture"));
            ScanForm->show();
            ScanForm->raise();
            ScanForm->activateWindow();
        }
    });

    QImage image;
    if (kind == CaptureKind::Screen) {
        image = grabPrimaryScreen();
    } else {
        const std::optional<ForegroundWindow> window = foregroundWindow();
        if (!window)
            throw Error(QStringLiteral("No window is in front to capture."));
        // Window copies the frame rectangle and Client copies the client rectangle.
        image = grabScreenArea(kind == CaptureKind::Window ? window->frame : window->client);
    }
    if (image.isNull())
        throw Error(QStringLiteral("The screen could not be copied."));
    Picture picture;
    picture.setBitmap(std::move(image));
    imageHolders().scanComponent.setPicture(picture);
    // Set last, so it is true only once the picture has reached the scan component.
    captured = true;
}

QImage grabPrimaryScreen()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    return grabScreenArea(screen->geometry());
}

QImage grabScreenArea(const QRect &rect)
{
    if (rect.isEmpty())
        return {};
    QImage image(rect.size(), QImage::Format_RGB32);
    if (image.isNull())
        return {};
    // Parts of the area that no screen covers stay black.
    image.fill(Qt::black);
    QPainter painter(&image);
    // Each screen gives the part of the area it shows; the display refuses to copy
    // beyond its edges, so every part is clipped to its screen first.
    for (QScreen *screen : QGuiApplication::screens()) {
        const QRect part = rect & screen->geometry();
        if (part.isEmpty())
            continue;
        // grabWindow takes coordinates relative to the screen. Take rect (1900,0,100,50) and a
        // screen whose origin is at x 1920. The part is (1920,0,80,50), inScreen is (0,0), and it
        // is drawn at (20,0).
        const QPoint inScreen = part.topLeft() - screen->geometry().topLeft();
        const QPixmap pixels = screen->grabWindow(0, inScreen.x(), inScreen.y(), part.width(), part.height());
        // One screen that fails to copy makes the whole result null, which takeCapture reports as
        // a failed copy.
        if (pixels.isNull())
            return {};
        painter.drawPixmap(part.topLeft() - rect.topLeft(), pixels);
    }
    return image;
}

} // namespace pelorin
