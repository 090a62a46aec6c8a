#include "acquire/scansource.h"

#include "acquire/scandevice.h"
#include "acquire/scanoptionsform.h"
#include "acquire/selectsourceform.h"
#include "imaging/codec/codec.h"
#include "imaging/imagecomponent.h"
#include "platform/dialogs.h"
#include "platform/user.h"

#include <QApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QTimer>

namespace pelorin {

namespace {

constexpr int kProgressDelayMs = 300;

const QString kNoScanner = QStringLiteral("No scanner was found. Check that it is connected and switched on.");

// The wait cursor while the library searches for devices (it may ask the network).
struct WaitCursor
{
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

void reportFailure(const QString &text)
{
    showError(text);
    showInformation(QStringLiteral("Scanning Image Failed"));
}

} // namespace

ScanSource::ScanSource() = default;
ScanSource::~ScanSource() = default;

ScanSource &scanSource()
{
    static ScanSource source;
    return source;
}

void ScanSource::reset()
{
    mDevice.reset();
    mChosen.clear();
}

void ScanSource::select(QWidget *owner)
{
    if (mBusy)
        return;
    mBusy = true;
    const auto done = qScopeGuard([this] { mBusy = false; });

    ScanDeviceList list;
    {
        WaitCursor wait;
        list = listScanDevices();
    }
    if (!list.error.isEmpty()) {
        showError(list.error);
        return;
    }
    if (list.devices.isEmpty()) {
        showError(kNoScanner);
        return;
    }
    TSelectSourceForm form(list.devices, mChosen, owner);
    if (dialogs().exec(form) != QDialog::Accepted || form.chosenName().isEmpty())
        return;
    if (form.chosenName() != mChosen) {
        mDevice.reset();
        mChosen = form.chosenName();
    }
}

ScanDevice *ScanSource::openDevice(QString *error)
{
    if (mDevice)
        return mDevice.get();
    if (mChosen.isEmpty()) {
        ScanDeviceList list;
        {
            WaitCursor wait;
            list = listScanDevices();
        }
        if (!list.error.isEmpty()) {
            *error = list.error;
            return nullptr;
        }
        if (list.devices.isEmpty()) {
            *error = kNoScanner;
            return nullptr;
        }
        mChosen = list.devices.first().name;
    }
    mDevice = ScanDevice::open(mChosen, error);
    return mDevice.get();
}

bool ScanSource::acquire(ImageComponent &component, QWidget *owner)
{
    if (mBusy)
        return false;
    mBusy = true;
    const auto done = qScopeGuard([this] { mBusy = false; });

    QString error;
    ScanDevice *device = openDevice(&error);
    if (!device) {
        reportFailure(error);
        return false;
    }
    {
        TScanOptionsForm settings(*device, owner);
        if (dialogs().exec(settings) != QDialog::Accepted)
            return false;
    }

    // The scan runs on a worker; this waits for it with the progress shown and the
    // window's messages running, so Cancel and repainting work meanwhile.
    QProgressDialog progress(QStringLiteral("Scanning Image"), QStringLiteral("Cancel"), 0, 100, owner);
    progress.setObjectName(QStringLiteral("ScanProgress"));
    progress.setWindowTitle(QStringLiteral("Scan"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setMinimumDuration(kProgressDelayMs);
    QEventLoop loop;
    QObject::connect(device, &ScanDevice::progress, &progress, &QProgressDialog::setValue);
    QObject::connect(&progress, &QProgressDialog::canceled, device, &ScanDevice::cancel);
    QObject::connect(device, &ScanDevice::finished, &loop, &QEventLoop::quit);
    if (!device->startScan())
        return false;
    // A scan that is over at once shows no progress window; a longer one shows it soon,
    // also while the device warms up and delivers nothing yet.
    QTimer::singleShot(kProgressDelayMs, &progress, [&progress] { progress.show(); });
    if (device->isScanning())
        loop.exec();
    progress.hide();
    if (device->isScanning()) {
        // The program is ending while the scan runs: the device stops it when it goes.
        device->cancel();
        return false;
    }

    ScanResult result = device->takeResult();
    switch (result.status) {
    case ScanResult::Status::Cancelled:
        return false;
    case ScanResult::Status::Failed:
        // The scanner may have gone; the next scan opens it again.
        mDevice.reset();
        component.setPicture(Picture());
        reportFailure(result.error);
        return false;
    case ScanResult::Status::Done:
        break;
    }
    QImage image = std::move(result.image);
    if (const int depth = component.readDepth(); depth < 24)
        image = codec::reduceColours(image, depth, component.ImageDither);
    Picture picture;
    picture.setBitmap(std::move(image));
    component.setPicture(picture);
    return true;
}

} // namespace pelorin
