// Thumbnail sheet speed: the 200-photograph folder of bench_thumbnails printed as a
// thumbnail sheet into a PDF file through the main window's real PrintButtonClick,
// against the same folder listed in icon style in the same run. Prints both medians,
// their ratio, the sheet's peak memory and the PDF's size.
//
// Usage: bench_sheet [--photos DIR] [--runs N] [--pdf FILE]
// The photos are the ones bench_thumbnails makes (default: bench-photos beside the
// binary); run it first, as scripts/bench.sh does.

#include "browse/imagelistview.h"
#include "output/printoptionsform.h"
#include "scripteduser.h"
#include "shell/mainform.h"
#include "thumbnaillisting.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

double peakMB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() * 1024.0 / 1e6;
    return -1;
}

void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n == 0 ? 0 : (n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption photosOption(
        QStringLiteral("photos"), QStringLiteral("Folder of the photos."), QStringLiteral("dir"),
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("bench-photos")));
    QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Runs of each contender."),
                                  QStringLiteral("n"), QStringLiteral("3"));
    QCommandLineOption pdfOption(QStringLiteral("pdf"), QStringLiteral("Keep the sheet in this PDF file."),
                                 QStringLiteral("file"));
    parser.addOptions({photosOption, runsOption, pdfOption});
    parser.process(app);
    const QString dir = QDir(parser.value(photosOption)).absolutePath();
    const int runs = std::max(1, parser.value(runsOption).toInt());
    const int photos = int(QDir(dir).entryList({QStringLiteral("photo*.jpg")}, QDir::Files).size());
    if (photos == 0) {
        std::fprintf(stderr, "No photos in %s; run bench_thumbnails first.\n", qPrintable(dir));
        return 1;
    }

    // The print and options dialogs answered as a user would: a PDF file, Letter-sized
    // paper at 600 dpi, the options as they stand (scale 3).
    QTemporaryDir out;
    const QString pdf = parser.isSet(pdfOption) ? parser.value(pdfOption) : out.filePath(QStringLiteral("sheet.pdf"));
    pelorin::test::ScriptedUser user;
    user.printScript = [&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setResolution(600);
        printer.setPageSize(QPageSize(QPageSize::Letter));
    };
    user.onDialog(QStringLiteral("PrintOptionsForm"), [](QDialog &dialog) {
        auto &form = static_cast<pelorin::TPrintOptionsForm &>(dialog);
        form.HeaderEdit->setText(QStringLiteral("Photographs"));
        form.OkButton->click();
    });

    BenchListing listing(dir);
    pelorin::TMainForm &form = listing.form();
    listing.run(); // warm-up: fonts, plugins, page cache
    QList<double> listed, sheets;
    double peak = 0;
    qint64 pdfBytes = 0;
    for (int r = 0; r < runs; ++r) {
        listed << listing.run();
        QFile::remove(pdf);
        resetPeak();
        QElapsedTimer timer;
        timer.start();
        form.PrintButtonClick();
        sheets << double(timer.nsecsElapsed()) / 1e6;
        peak = std::max(peak, peakMB());
        pdfBytes = QFileInfo(pdf).size();
        std::fprintf(stderr, "run %d: listing %.0f ms, sheet %.0f ms\n", r + 1, listed.last(), sheets.last());
    }
    if (!user.shown.isEmpty()) {
        std::fprintf(stderr, "The sheet showed messages: %s\n", qPrintable(user.texts().join(QStringLiteral("; "))));
        return 1;
    }
    const double l = median(listed), s = median(sheets);
    std::printf("%d photos, %d items listed\n", photos, listing.itemCount());
    std::printf("icon listing    %10.1f ms (median of %d)\n", l, runs);
    std::printf("thumbnail sheet %10.1f ms (median of %d)\n", s, runs);
    std::printf("sheet / listing %.2f (goal at most 1.5)\n", s / l);
    std::printf("sheet peak memory %.0f MB (goal under 400 MB)\n", peak);
    std::printf("sheet PDF %.2f MB (goal under 40 MB)\n", double(pdfBytes) / 1e6);
    return 0;
}
