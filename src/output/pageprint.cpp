/*
 * Wraps one print job: the constructor sets orientation and title, begins a painter on the printer
 * and sets the print font at the requested point size. Callers draw through painter or textAt,
 * call newPage between pages and decorations where wanted, and then call finish, which reports
 * failures. If a throw skips finish, the destructor still ends the painter. The two free functions
 * run the shared print and options dialogs.
 */
#include "output/pageprint.h"

#include "output/sharedprinter.h"
#include "platform/dialogs.h"
#include "platform/error.h"

#include <QPrinter>

namespace pelorin {

PagePrint::PagePrint(QPrinter &printer, const PrintOptions &options, const QString &title, int pointSize)
    : mPrinter(printer), mOptions(options)
{
    // Orientation and title are set before begin, so the job starts with them.
    printer.setPageOrientation(options.portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
    printer.setDocName(title);
    if (!mPainter.begin(&printer)) {
        // Names the output file when printing to a file, otherwise the printer; if both are empty
        // the message says no printer is installed.
        const QString where = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
        throw Error(QStringLiteral("The printer cannot start printing: %1")
                        .arg(where.isEmpty() ? QStringLiteral("no printer is installed") : where));
    }
    QFont font = options.font;
    font.setPointSize(pointSize);
    mPainter.setFont(font);
    mPainter.setPen(options.fontColour);
    // The printable area in device pixels at the printer's resolution, captured once after begin.
    mPage = QSize(printer.width(), printer.height());
    TPrintOptionsForm::setPrinterFontName(font.family());
}

PagePrint::~PagePrint()
{
    // Ends only an active painter, so a job already ended by finish is not ended twice.
    if (mPainter.isActive())
        mPainter.end();
}

void PagePrint::decorations(int pageNumber)
{
    const QFontMetrics metrics = mPainter.fontMetrics();
    const auto lines = layout::pageDecorations(
        mPage, mOptions.decorations, pageNumber, [&](const QString &text) { return metrics.horizontalAdvance(text); },
        metrics.height());
    for (const layout::PlacedText &line : lines)
        textAt(line.topLeft.x(), line.topLeft.y(), line.text);
}

void PagePrint::newPage()
{
    if (!mPrinter.newPage())
        throw Error(QStringLiteral("The printer cannot begin a new page"));
}

void PagePrint::textAt(int x, int y, const QString &text)
{
    // Converts the top edge to the baseline that drawText expects.
    mPainter.drawText(x, y + mPainter.fontMetrics().ascent(), text);
}

void PagePrint::finish()
{
    if (mPainter.isActive() && !mPainter.end())
        throw Error(QStringLiteral("The print job failed"));
    // Even after a successful end, the printer's own error state is still checked.
    if (mPrinter.printerState() == QPrinter::Error)
        throw Error(QStringLiteral("The print job failed"));
}

bool runPrintDialog(QWidget *owner)
{
    return dialogs().printDialog(owner, sharedPrinter());
}

bool runPrintOptions()
{
    return dialogs().exec(printOptionsForm()) == QDialog::Accepted;
}

} // namespace pelorin
