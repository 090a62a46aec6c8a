#include "output/sharedprinter.h"

#include <QCoreApplication>
#include <QPrinter>

namespace pelorin {

namespace {
QPrinter *printer = nullptr;
} // namespace

QPrinter &sharedPrinter()
{
    if (!printer) {
        printer = new QPrinter(QPrinter::HighResolution);
        // The print system's plugin must still be there when the printer goes, so it goes
        // with the application object rather than at the program's very end.
        qAddPostRoutine([] {
            delete printer;
            printer = nullptr;
        });
    }
    return *printer;
}

} // namespace pelorin
