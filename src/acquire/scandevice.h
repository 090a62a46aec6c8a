#pragma once
// The scanner layer over libsane. It hides the C interface: devices are listed and
// opened by name, their options are read as plain descriptors and set from QVariants,
// and a scan runs on a worker thread that reports progress and hands back a QImage.
// Failures come back with the library's own text. libsane is started once per process,
// on first use; SANE_CONFIG_DIR is read then.

#include <QFuture>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <atomic>
#include <memory>
#include <utility>

namespace pelorin {

struct ScanDeviceInfo
{
    QString name; // what open() takes
    QString vendor;
    QString model;
    QString type;
};

struct ScanDeviceList
{
    QList<ScanDeviceInfo> devices;
    QString error; // the library's text when listing failed, else empty
};

// Every device the library finds (network devices included). May take a few seconds.
ScanDeviceList listScanDevices();

struct ScanOption
{
    enum class Type { Bool, Int, Fixed, String, Button, Group };
    enum class Unit { None, Pixel, Bit, Millimetre, Dpi, Percent, Microsecond };
    enum class Constraint { None, Range, WordList, StringList };

    int index = 0;
    QString name;
    QString title;
    QString description;
    Type type = Type::Int;
    Unit unit = Unit::None;
    int count = 1; // values in the option (Int and Fixed may hold arrays)
    bool active = true;
    bool settable = true;
    bool advanced = false;
    bool automatic = false; // the device can choose the value itself
    Constraint constraint = Constraint::None;
    double minimum = 0, maximum = 0, step = 0; // Range; Fixed values as real numbers
    QList<double> words;                       // WordList
    QStringList strings;                       // StringList
};

// Well-known option names (the library's standard names).
namespace scanoption {
inline constexpr char kMode[] = "mode";
inline constexpr char kResolution[] = "resolution";
inline constexpr char kLeft[] = "tl-x";
inline constexpr char kTop[] = "tl-y";
inline constexpr char kRight[] = "br-x";
inline constexpr char kBottom[] = "br-y";
} // namespace scanoption

struct OptionResult
{
    QString error;              // the library's text, empty on success
    bool reloadOptions = false; // other options changed (show them again)
    bool inexact = false;       // the device rounded the value
    bool ok() const { return error.isEmpty(); }
};

struct ScanResult
{
    enum class Status { Done, Cancelled, Failed };
    Status status = Status::Failed;
    QImage image;  // Done: the scanned picture; otherwise null
    QString error; // Failed: the library's text (or ours for data it cannot make a picture of)
};

class ScanDevice : public QObject
{
    Q_OBJECT
public:
    // Opens the device; null with the library's text in error when that fails.
    static std::unique_ptr<ScanDevice> open(const QString &name, QString *error);
    ~ScanDevice() override; // cancels a running scan and waits for it

    const QString &name() const { return mName; }

    // The device's options as they stand now (option 0, the count, left out).
    QList<ScanOption> options() const;
    // The option of that name, or one with index -1.
    ScanOption option(const QString &name) const;
    // The value: bool, int, double (Fixed) or QString; a QVariantList for arrays; invalid
    // for buttons, groups, inactive options and read failures.
    QVariant value(int index) const;
    QVariant value(const QString &name) const;
    OptionResult setValue(int index, const QVariant &value);
    OptionResult setValue(const QString &name, const QVariant &value);
    OptionResult setAutomatic(int index);

    // Starts a scan on a worker thread; progress(percent) arrives while it reads and
    // finished() once result() is ready. False when a scan is already running.
    bool startScan();
    bool isScanning() const { return mScanning; }
    // Asks the running scan to stop; it ends as Cancelled.
    void cancel() { mCancel = true; }
    ScanResult result() const { return mResult; }
    // The result, leaving none behind (the device then holds no copy of the picture).
    ScanResult takeResult() { return std::exchange(mResult, {}); }
    // Scans on the calling thread (tools and benchmarks).
    ScanResult scan();

signals:
    void progress(int percent);
    void finished();

private:
    ScanDevice(QString name, void *handle);
    ScanResult runScan();

    QString mName;
    void *mHandle = nullptr;
    bool mScanning = false;
    std::atomic<bool> mCancel = false;
    std::atomic<int> mLastPercent = -1;
    ScanResult mResult;
    QFuture<void> mWorker;
};

} // namespace pelorin
