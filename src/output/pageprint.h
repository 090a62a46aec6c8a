#pragma once
// One print job on the program's printer: the page set-up that every print shares
// (orientation, job title, the print font at a size in points), the page decorations,
// new pages, and the end of the job. The job is ended when the object goes, on every
// path, so a page begun is always sent to the printer.

#include "output/printoptionsform.h"

#include <QPainter>
#include <QSize>
#include <QString>

class QPrinter;

namespace pelorin {

class PagePrint
{
public:
    // Page set-up and begin of the job. Raises pelorin::Error when the printer cannot
    // start a job (no printer, an output file that cannot be written).
    PagePrint(QPrinter &printer, const PrintOptions &options, const QString &title, int pointSize = 8);
    ~PagePrint();
    PagePrint(const PagePrint &) = delete;
    PagePrint &operator=(const PagePrint &) = delete;

    QPainter &painter() { return mPainter; }
    // The printable page in printer device pixels.
    QSize pageSize() const { return mPage; }
    // Header, foot note and "Page n", as the options say.
    void decorations(int pageNumber);
    // Raises pelorin::Error when the printer refuses a new page.
    void newPage();
    // Writes text with its top-left corner at (x, y) in the painter's current font.
    void textAt(int x, int y, const QString &text);
    // Ends the job; raises pelorin::Error when the printer reports a failure.
    void finish();

private:
    QPrinter &mPrinter;
    PrintOptions mOptions;
    QPainter mPainter;
    QSize mPage;
};

// Runs the system print dialog on the program's printer; false when cancelled.
bool runPrintDialog(QWidget *owner);
// Shows the print options dialog; true when it was confirmed with OK.
bool runPrintOptions();

} // namespace pelorin
