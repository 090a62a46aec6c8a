// Scanning speed: an A4 page at 300 dpi in colour from the scanner library's test device,
// from the Scan button of the settings dialog to the picture painted in the scan window,
// against the library's own command-line frontend (scanimage) writing the same scan to a
// file, in the same run. Prints the median of several runs of each, taken in turn, and
// their ratio.

#include "acquire/scanform.h"
#include "acquire/scanimageview.h"
#include "acquire/scansource.h"
#include "imaging/imageholders.h"
#include "scripteduser.h"
#include "shell/startup.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kRuns = 11;

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

const QStringList kSettings{QStringLiteral("--mode"),
                            QStringLiteral("Color"),
                            QStringLiteral("--resolution"),
                            QStringLiteral("300"),
                            QStringLiteral("--test-picture"),
                            QStringLiteral("Color pattern"),
                            QStringLiteral("-l"),
                            QStringLiteral("0"),
                            QStringLiteral("-t"),
                            QStringLiteral("0"),
                            QStringLiteral("-x"),
                            QStringLiteral("210"),
                            QStringLiteral("-y"),
                            QStringLiteral("297")};

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir config;
    {
        QFile dll(config.filePath(QStringLiteral("dll.conf")));
        QFile test(config.filePath(QStringLiteral("test.conf")));
        if (!dll.open(QIODevice::WriteOnly) || !test.open(QIODevice::WriteOnly))
            return 1;
        dll.write("test\n");
        // The test device's default area stops at 200 mm; A4 needs 297.
        test.write("number_of_devices 1\ngeometry_min 0.0\ngeometry_max 300.0\ngeometry_quant 1.0\n");
    }
    qputenv("SANE_CONFIG_DIR", QFile::encodeName(config.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.filePath(QStringLiteral("settings"))));
    QApplication app(argc, argv);
    if (QStandardPaths::findExecutable(QStringLiteral("scanimage")).isEmpty()) {
        std::fprintf(stderr, "scanimage (sane-utils) is needed\n");
        return 1;
    }

    pelorin::createLongLivedWindows();
    pelorin::ScanForm->show();
    pelorin::test::ScriptedUser user;
    QElapsedTimer clock;
    // The first run sets the device as scanimage is set, through the dialog's fields; the
    // device keeps the settings for the later runs. Each run is timed from the Scan button.
    bool configured = false;
    user.onDialog(QStringLiteral("ScanOptionsForm"), [&](QDialog &dialog) {
        if (!configured) {
            const std::pair<const char *, QVariant> values[] = {{"mode", QStringLiteral("Color")},
                                                                {"test-picture", QStringLiteral("Color pattern")},
                                                                {"resolution", 300},
                                                                {"tl-x", 0},
                                                                {"tl-y", 0},
                                                                {"br-x", 210},
                                                                {"br-y", 297}};
            for (const auto &[name, value] : values) {
                QWidget *field = dialog.findChild<QWidget *>(QLatin1String(name));
                if (auto *list = qobject_cast<QComboBox *>(field)) {
                    list->setCurrentText(value.toString());
                    emit list->activated(list->currentIndex());
                } else if (auto *number = qobject_cast<QSpinBox *>(field)) {
                    number->setValue(value.toInt());
                } else if (auto *real = qobject_cast<QDoubleSpinBox *>(field)) {
                    real->setValue(value.toDouble());
                } else {
                    std::fprintf(stderr, "no field for %s\n", name);
                }
            }
            configured = true;
        }
        clock.start();
        dialog.findChild<QPushButton *>(QStringLiteral("ScanButton"))->click();
    });

    // The two alternate, so that the load of a shared machine weighs on both alike.
    QTemporaryDir out;
    QList<double> ours, reference;
    QSize size;
    for (int run = 0; run < kRuns; ++run) {
        pelorin::scanSource().acquire(pelorin::imageHolders().scanComponent, pelorin::ScanForm);
        pelorin::ScanForm->PMultiImage1->repaint();
        ours.append(double(clock.nsecsElapsed()) / 1e6);
        size = pelorin::imageHolders().scanComponent.picture().size();
        if (!user.shown.isEmpty()) {
            std::fprintf(stderr, "the scan failed: %s\n", qPrintable(user.texts().join(QStringLiteral(" / "))));
            return 1;
        }

        QProcess scanimage;
        QElapsedTimer timer;
        timer.start();
        scanimage.start(QStringLiteral("scanimage"),
                        QStringList{QStringLiteral("-d"), QStringLiteral("test:0"), QStringLiteral("--format=pnm"),
                                    QStringLiteral("-o"), out.filePath(QStringLiteral("page.pnm"))} +
                            kSettings);
        if (!scanimage.waitForFinished(120000) || scanimage.exitCode() != 0) {
            std::fprintf(stderr, "scanimage failed: %s\n", scanimage.readAllStandardError().constData());
            return 1;
        }
        reference.append(double(timer.nsecsElapsed()) / 1e6);
    }

    const double a = median(ours), b = median(reference);
    std::printf("A4 300 dpi colour scan from the test device (%d x %d), median of %d runs:\n", size.width(),
                size.height(), kRuns);
    std::printf("  Pelorin, Scan to picture shown: %8.1f ms\n", a);
    std::printf("  scanimage to a PNM file:        %8.1f ms\n", b);
    std::printf("  ratio: %.2f\n", a / b);
    pelorin::destroyLongLivedWindows();
    return size == QSize(2480, 3507) ? 0 : 1;
}
