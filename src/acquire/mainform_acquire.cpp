// The main window's scanning and screen capture commands.

#include "acquire/scanform.h"
#include "acquire/scansource.h"
#include "acquire/screencapture.h"
#include "acquire/syshotkey.h"
#include "imaging/imageholders.h"
#include "platform/error.h"
#include "shell/mainform.h"

#include <QAction>

namespace pelorin {

// The scan window is shown, with its status text, before acquire runs. It is raised again
// afterwards because the scanner's dialogs belong to this window.
void TMainForm::Acquire1Click()
{
    ScanForm->setWindowTitle(QStringLiteral("Scan Image"));
    ScanForm->show();
    ScanForm->raise();
    ScanForm->activateWindow();
    ScanForm->setStatusText(QStringLiteral("Scanning Image"));
    scanSource().acquire(imageHolders().scanComponent, this);
    // The scanner's dialogs belong to this window, which comes to the front when they
    // close; the scan window is where the picture is.
    ScanForm->raise();
    ScanForm->activateWindow();
}

void TMainForm::SelectTwain1Click()
{
    showMessage(QStringLiteral("Select Twain Source"));
    scanSource().select(this);
}

// Each capture command arms one fixed key: 1 for Screen, 2 for Window, 3 for Client. The matching
// HotKey handler below takes the same kind, so the pairs must stay aligned.
void TMainForm::ScreenCapture1Click()
{
    armCapture(*this, *SysHotKey1, CaptureKind::Screen);
}

void TMainForm::WindowCapture1Click()
{
    armCapture(*this, *SysHotKey2, CaptureKind::Window);
}

void TMainForm::ClientCapture1Click()
{
    armCapture(*this, *SysHotKey3, CaptureKind::Client);
}

void TMainForm::SysHotKey1HotKey()
{
    takeCapture(*this, *SysHotKey1, CaptureKind::Screen);
}

void TMainForm::SysHotKey2HotKey()
{
    takeCapture(*this, *SysHotKey2, CaptureKind::Window);
}

void TMainForm::SysHotKey3HotKey()
{
    takeCapture(*this, *SysHotKey3, CaptureKind::Client);
}

void TMainForm::connectAcquireCommands()
{
    // The keys must exist before the connects below dereference them.
    SysHotKey1 = new SysHotKey(QStringLiteral("SysHotKey1"), this);
    SysHotKey2 = new SysHotKey(QStringLiteral("SysHotKey2"), this);
    SysHotKey3 = new SysHotKey(QStringLiteral("SysHotKey3"), this);

    // Each action's handler is wrapped in guarded, and the triggered checked flag is ignored.
    auto onTrigger = [this](QAction *action, void (TMainForm::*handler)()) {
        connect(action, &QAction::triggered, this, guarded([this, handler](bool) { (this->*handler)(); }));
    };
    onTrigger(Acquire1, &TMainForm::Acquire1Click);
    onTrigger(SelectTwain1, &TMainForm::SelectTwain1Click);
    onTrigger(ScreenCapture1, &TMainForm::ScreenCapture1Click);
    onTrigger(WindowCapture1, &TMainForm::WindowCapture1Click);
    onTrigger(ClientCapture1, &TMainForm::ClientCapture1Click);
    connect(SysHotKey1, &SysHotKey::hotKey, this, guarded([this] { SysHotKey1HotKey(); }));
    connect(SysHotKey2, &SysHotKey::hotKey, this, guarded([this] { SysHotKey2HotKey(); }));
    connect(SysHotKey3, &SysHotKey::hotKey, this, guarded([this] { SysHotKey3HotKey(); }));

    // Coming back to the program some other way gives the key back to the other programs.
    connect(this, &TMainForm::activated, this, [this] {
        // Only keys that are still armed are released.
        for (SysHotKey *key : {SysHotKey1, SysHotKey2, SysHotKey3})
            if (key->isActive())
                releaseCapture(*key);
    });
}

} // namespace pelorin
