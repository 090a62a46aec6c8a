// The scanner layer against the scanner library's test device: listing, scans compared
// pixel for pixel with the library's own frontend, cancelling and failures.

#include "acquire/scandevice.h"

#include "sanetestdevice.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

namespace pelorin {

// Each test opens test:0 afresh through openTestDevice, which puts back the settings earlier tests
// changed.
class TestScanDevice : public QObject
{
    Q_OBJECT

private:
    // Resets the settings because the test device keeps them for the whole process; gives null
    // with a warning if the device cannot be opened, and callers QVERIFY the result.
    std::unique_ptr<ScanDevice> openTestDevice()
    {
        QString error;
        auto device = ScanDevice::open(u"test:0"_s, &error);
        if (!device)
            qWarning() << "cannot open test:0:" << error;
        else
            test::resetTestDevice(*device);
        return device;
    }

    // Applies "--name value" pairs as the command-line frontend would.
    static void apply(ScanDevice &device, const QStringList &arguments)
    {
        // The index also moves inside the body when a value follows its name; arguments.value(++i)
        // gives an empty string past the end of the list.
        for (int i = 0; i < arguments.size(); ++i) {
            // "--name value", "--name=value" or the one-letter geometry options "-x value".
            QString name = arguments.at(i);
            QString text;
            if (name.contains(u'=')) {
                text = name.section(u'=', 1);
                name = name.section(u'=', 0, 0);
            } else {
                // Example: "--resolution", "100" takes "100" as text and skips past it.
                text = arguments.value(++i);
            }
            // Maps scanimage's -l and -t to the option names of the top-left corner.
            static const QMap<QString, QString> geometry{{u"-l"_s, u"tl-x"_s}, {u"-t"_s, u"tl-y"_s}};
            // scanimage's -x and -y are the width and height of the scan area; setting the
            // bottom-right corner instead gives the same area only because resetTestDevice put the
            // top-left at 0.
            if (name == u"-x"_s || name == u"-y"_s) {
                const QString corner = name == u"-x"_s ? u"br-x"_s : u"br-y"_s;
                QVERIFY(device.setValue(corner, text.toDouble()).ok());
                continue;
            }
            // Other names lose their leading "--"; for example "--three-pass=yes" becomes
            // three-pass with text "yes".
            name = geometry.value(name, name.mid(2));
            const ScanOption o = device.option(name);
            QVERIFY2(o.index >= 0, qPrintable(name));
            // Text stays as is for string options, becomes true only for "yes" on booleans, and is
            // read as a number for every other type.
            QVariant value = text;
            if (o.type == ScanOption::Type::Bool)
                value = text == u"yes"_s;
            else if (o.type != ScanOption::Type::String)
                value = text.toDouble();
            const OptionResult r = device.setValue(o.index, value);
            QVERIFY2(r.ok(), qPrintable(name + u": "_s + r.error));
        }
    }

private slots:
    void initTestCase()
    {
        // Must come before the first scanner call in the process; scanimage, started later as a
        // child, inherits SANE_CONFIG_DIR and so sees the same two test devices.
        test::useSaneTestDevice();
        if (QStandardPaths::findExecutable(u"scanimage"_s).isEmpty())
            QFAIL("scanimage (sane-utils) is needed as the reference");
    }

    void listsTheDevices()
    {
        // test.conf asks for two devices, which are expected under these names in this order.
        const ScanDeviceList list = listScanDevices();
        QVERIFY2(list.error.isEmpty(), qPrintable(list.error));
        QStringList names;
        for (const ScanDeviceInfo &d : list.devices)
            names << d.name;
        QCOMPARE(names, (QStringList{u"test:0"_s, u"test:1"_s}));
    }

    void describesTheStandardOptions()
    {
        auto device = openTestDevice();
        QVERIFY(device);
        const ScanOption mode = device->option(QLatin1String(scanoption::kMode));
        QCOMPARE(mode.type, ScanOption::Type::String);
        QCOMPARE(mode.constraint, ScanOption::Constraint::StringList);
        QVERIFY(mode.strings.contains(u"Color"_s));
        const ScanOption resolution = device->option(QLatin1String(scanoption::kResolution));
        QCOMPARE(resolution.constraint, ScanOption::Constraint::Range);
        // 1200 is the test device's upper resolution limit.
        QCOMPARE(resolution.maximum, 1200.0);
        const ScanOption right = device->option(QLatin1String(scanoption::kRight));
        QCOMPARE(right.type, ScanOption::Type::Fixed);
        QCOMPARE(right.unit, ScanOption::Unit::Millimetre);
        // 80 mm is the br_x value written to test.conf and put back by resetTestDevice.
        QCOMPARE(device->value(right.index).toDouble(), 80.0);
        QVERIFY(device->setValue(right.index, 127.0).ok());
        QCOMPARE(device->value(right.index).toDouble(), 127.0);
    }

    void scansAsTheReferenceFrontend_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QSize>("size");
        // Sizes follow from the 127 by 254 mm area added in the test function: 5 by 10 inches, so
        // 500 by 1000 pixels at 100 dpi and 1000 by 2000 at 200 dpi.
        QTest::newRow("colour 100 dpi") << (QStringList{u"--mode"_s, u"Color"_s, u"--resolution"_s, u"100"_s,
                                                        u"--test-picture"_s, u"Color pattern"_s})
                                        << QSize(500, 1000);
        QTest::newRow("colour 200 dpi") << (QStringList{u"--mode"_s, u"Color"_s, u"--resolution"_s, u"200"_s,
                                                        u"--test-picture"_s, u"Color pattern"_s})
                                        << QSize(1000, 2000);
        QTest::newRow("grey 100 dpi") << (QStringList{u"--mode"_s, u"Gray"_s, u"--resolution"_s, u"100"_s,
                                                      u"--test-picture"_s, u"Grid"_s})
                                      << QSize(500, 1000);
        QTest::newRow("grey 200 dpi") << (QStringList{u"--mode"_s, u"Gray"_s, u"--resolution"_s, u"200"_s,
                                                      u"--test-picture"_s, u"Color pattern"_s})
                                      << QSize(1000, 2000);
        QTest::newRow("line art") << (QStringList{u"--mode"_s, u"Gray"_s, u"--depth"_s, u"1"_s, u"--resolution"_s,
                                                  u"100"_s, u"--test-picture"_s, u"Grid"_s})
                                  << QSize(500, 1000);
        QTest::newRow("three frames") << (QStringList{u"--mode"_s, u"Color"_s, u"--three-pass=yes"_s, u"--resolution"_s,
                                                      u"100"_s, u"--test-picture"_s, u"Color pattern"_s})
                                      << QSize(500, 1000);
        // An invalid size marks the hand-scanner row, whose height is only known once the scan
        // ends.
        QTest::newRow("height unknown") << (QStringList{u"--mode"_s, u"Gray"_s, u"--hand-scanner=yes"_s,
                                                        u"--resolution"_s, u"100"_s, u"--test-picture"_s, u"Grid"_s})
                                        << QSize();
    }

    void scansAsTheReferenceFrontend()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QSize, size);
        // The same geometry goes to both this device and scanimage, so the two scans cover the
        // same area.
        if (size.isValid()) // a hand scanner has a fixed width and no height
            arguments << u"-x"_s << u"127"_s << u"-y"_s << u"254"_s;
        auto device = openTestDevice();
        QVERIFY(device);
        apply(*device, arguments);

        // The spies are made before startScan, so no early signal is missed.
        QSignalSpy progress(device.get(), &ScanDevice::progress);
        QSignalSpy finished(device.get(), &ScanDevice::finished);
        QVERIFY(device->startScan());
        // A second start while the first scan runs must be refused.
        QVERIFY(!device->startScan()); // one scan at a time
        QVERIFY(finished.wait(60000));
        const ScanResult result = device->result();
        QVERIFY2(result.status == ScanResult::Status::Done, qPrintable(result.error));
        // The size and a final progress of 100 are checked only when the height was known in
        // advance.
        if (size.isValid()) {
            QCOMPARE(result.image.size(), size);
            QVERIFY(!progress.isEmpty());
            QCOMPARE(progress.constLast().at(0).toInt(), 100);
        }

        // scanimage runs in its own process, which starts from test.conf and then applies the same
        // arguments.
        const QImage reference = test::scanimageReference(QStringList{u"-d"_s, u"test:0"_s} + arguments);
        QVERIFY(!reference.isNull());
        QCOMPARE(result.image.size(), reference.size());
        // Both images are converted to 32-bit RGB so the pixels are compared whatever format each
        // side produced, grey, one-bit or colour.
        QVERIFY(result.image.convertToFormat(QImage::Format_RGB32) == reference.convertToFormat(QImage::Format_RGB32));
    }

    void cancelsARunningScan()
    {
        auto device = openTestDevice();
        QVERIFY(device);
        // Slow reads, so the scan is still running when the cancel arrives.
        QVERIFY(device->setValue(u"read-limit"_s, true).ok());
        QVERIFY(device->setValue(u"read-limit-size"_s, 1000).ok());
        QVERIFY(device->setValue(u"read-delay"_s, true).ok());
        QVERIFY(device->setValue(u"read-delay-duration"_s, 200000).ok());
        QVERIFY(device->setValue(QLatin1String(scanoption::kResolution), 300).ok());
        QSignalSpy finished(device.get(), &ScanDevice::finished);
        // The device is cancelled from its first progress signal; the handle is kept so the
        // connection can be removed before the next scan.
        const auto cancelOnProgress =
            connect(device.get(), &ScanDevice::progress, device.get(), [&] { device->cancel(); });
        QVERIFY(device->startScan());
        QVERIFY(finished.wait(60000));
        QCOMPARE(device->result().status, ScanResult::Status::Cancelled);
        QVERIFY(device->result().image.isNull());

        // The device scans again afterwards.
        disconnect(cancelOnProgress);
        QVERIFY(device->setValue(u"read-delay"_s, false).ok());
        QVERIFY(device->setValue(u"read-limit"_s, false).ok());
        QVERIFY(device->setValue(QLatin1String(scanoption::kResolution), 50).ok());
        // Back to quick settings; scan() gives the finished result, which must be Done.
        QCOMPARE(device->scan().status, ScanResult::Status::Done);
    }

    void reportsTheLibrarysText()
    {
        QString error;
        // Only test:0 and test:1 exist, so the open fails and the error carries the library's
        // status text.
        QVERIFY(!ScanDevice::open(u"test:9"_s, &error));
        QCOMPARE(error, u"Invalid argument"_s);

        auto device = openTestDevice();
        QVERIFY(device);
        // "Infrared" is not in the mode list, so the device refuses it and mode keeps Gray from
        // the reset.
        const OptionResult refused = device->setValue(QLatin1String(scanoption::kMode), u"Infrared"_s);
        QCOMPARE(refused.error, u"Invalid argument"_s);
        QCOMPARE(device->value(QLatin1String(scanoption::kMode)).toString(), u"Gray"_s);

        // The test device then makes its reads return an I/O error, and the scan must fail with
        // the library's text and no image.
        QVERIFY(device->setValue(u"read-return-value"_s, u"SANE_STATUS_IO_ERROR"_s).ok());
        const ScanResult failed = device->scan();
        QCOMPARE(failed.status, ScanResult::Status::Failed);
        QCOMPARE(failed.error, u"Error during device I/O"_s);
        QVERIFY(failed.image.isNull());
    }
};

} // namespace pelorin

// The scanner layer needs no GUI, so a core application is enough.
QTEST_GUILESS_MAIN(pelorin::TestScanDevice)
#include "test_scandevice.moc"
