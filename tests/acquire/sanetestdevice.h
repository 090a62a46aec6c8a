#pragma once
// The scanner library's "test" device, reached through a private configuration folder
// whose dll.conf names only that backend, so no real scanner on the machine is touched.
// Call useSaneTestDevice() before the first use of the scanner layer in the process.

#include "acquire/scandevice.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace pelorin::test {

inline QString saneConfigDir()
{
    static QTemporaryDir dir;
    return dir.path();
}

// Two test devices, scan area up to 300 mm so that A4 fits. With noDevices, the library
// is configured with no backend at all, so it finds no scanner.
inline void useSaneTestDevice(bool noDevices = false)
{
    const QString dir = saneConfigDir();
    auto write = [&](const char *name, const QByteArray &text) {
        QFile file(dir + QLatin1Char('/') + QLatin1String(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    write("dll.conf", noDevices ? "" : "test\n");
    write("test.conf", "number_of_devices 2\n"
                       "mode Gray\n"
                       "depth 8\n"
                       "resolution 50.0\n"
                       "test-picture \"Solid black\"\n"
                       "geometry_min 0.0\n"
                       "geometry_max 300.0\n"
                       "geometry_quant 1.0\n"
                       "tl_x 0.0\n"
                       "tl_y 0.0\n"
                       "br_x 80.0\n"
                       "br_y 100.0\n");
    qputenv("SANE_CONFIG_DIR", QFile::encodeName(dir));
}

// The test device keeps its settings for the whole process, also when it is closed and
// opened again: this puts back those the tests change.
inline void resetTestDevice(ScanDevice &device)
{
    const std::pair<const char *, QVariant> defaults[] = {
        {"mode", QStringLiteral("Color")},
        {"three-pass", false},
        {"mode", QStringLiteral("Gray")},
        {"depth", 8},
        {"hand-scanner", false},
        {"resolution", 50},
        {"test-picture", QStringLiteral("Solid black")},
        {"read-limit", false},
        {"read-delay", false},
        {"read-return-value", QStringLiteral("Default")},
        {"tl-x", 0.0},
        {"tl-y", 0.0},
        {"br-x", 80.0},
        {"br-y", 100.0},
    };
    for (const auto &[name, value] : defaults) {
        const ScanOption option = device.option(QLatin1String(name));
        if (option.index >= 0 && option.active)
            QVERIFY2(device.setValue(option.index, value).ok(), name);
    }
}

// Opens the test device and puts its settings back, for tests that scan through the
// windows (which open it themselves afterwards).
inline void resetTestDevice()
{
    QString error;
    auto device = ScanDevice::open(QStringLiteral("test:0"), &error);
    QVERIFY2(device, qPrintable(error));
    resetTestDevice(*device);
}

// The same scan made by the library's own command-line frontend, as the oracle.
inline QImage scanimageReference(const QStringList &arguments)
{
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("ref.pnm"));
    QProcess process;
    process.start(QStringLiteral("scanimage"),
                  QStringList{QStringLiteral("--format=pnm"), QStringLiteral("-o"), file} + arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        qWarning() << "scanimage failed:" << process.readAllStandardError();
        return {};
    }
    return QImage(file);
}

} // namespace pelorin::test
