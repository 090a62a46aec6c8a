/*
 * Prints the selected entry, runs the printer set-up and prints from a viewer, all on the shared
 * printer through PagePrint. printImageCommand reads how each window differs from a small table,
 * runs the print dialog and then the options dialog, and picks the raster or picture drawing
 * helper by file kind. The drawing helpers place the image with layout::imageRect and throw Error
 * when there is nothing to draw.
 */
#include "output/printcommands.h"

#include "imaging/bridges.h"
#include "imaging/imageextension.h"
#include "imaging/imageholders.h"
#include "output/pageprint.h"
#include "output/sharedprinter.h"
#include "output/viewerwindow.h"
#include "platform/dialogs.h"
#include "platform/error.h"
#include "platform/workdir.h"
#include "shell/busyscope.h"
#include "shell/commandhost.h"

#include <QScopeGuard>

namespace pelorin {

namespace {

// How printing one image differs between the windows.
struct PrintImageRow
{
    HostKind kind;
    bool optionsMessage; // "Print Options" before the options dialog
    bool stopLocked;     // StopLocked set while printing (Stop stays disabled)
    bool nameIsPath;     // texts and the job title name the full path, else the caption
};

constexpr PrintImageRow kPrintImage[] = {
    {HostKind::Main, false, true, false},
    {HostKind::Search, true, false, true},
    {HostKind::FileList, true, false, true},
};

const PrintImageRow &printImageRow(HostKind kind)
{
    for (const PrintImageRow &row : kPrintImage)
        if (row.kind == kind)
            return row;
    // A window kind missing from the table falls back to the Main row.
    return kPrintImage[0];
}

// Status text before the printer set-up dialog.
QString setUpMessage(HostKind kind)
{
    return kind == HostKind::Main ? QStringLiteral("Printer Set Up") : QStringLiteral("Printer Selection");
}

} // namespace

void drawRasterForPrint(QPainter &painter, ImageComponent &component, int factor)
{
    const Picture &picture = component.picture();
    if (picture.isEmpty())
        throw Error(QStringLiteral("No image to print"));
    // The width from the picture, the height from the control, which follows it (AutoSize).
    const QRect target = layout::imageRect(factor, {picture.width(), component.height()});
    const QImage bitmap = BridgeToBitmap(component);
    if (bitmap.isNull())
        throw Error(QStringLiteral("No image to print"));
    // What runs off the page is cut there; only the part on the page goes to the printer.
    const QRect page(0, 0, painter.device()->width(), painter.device()->height());
    const QRect visible = target & page;
    if (visible.isEmpty())
        return;
    // These ratios map the on-page part back to bitmap pixels: a 200-wide bitmap in a 600-wide
    // target gives kx = 1/3, so a visible strip starting 300 pixels into the target starts at
    // source x 100.
    const double kx = double(bitmap.width()) / target.width();
    const double ky = double(bitmap.height()) / target.height();
    const QRectF source((visible.x() - target.x()) * kx, (visible.y() - target.y()) * ky, visible.width() * kx,
                        visible.height() * ky);
    painter.drawImage(QRectF(visible), bitmap, source);
}

void drawPictureForPrint(QPainter &painter, const Picture &picture, int factor)
{
    if (picture.isEmpty())
        throw Error(QStringLiteral("No image to print"));
    picture.drawStretched(painter, layout::imageRect(factor, picture.size()));
}

void printImageCommand(CommandHost &host)
{
    const HostEntry entry = host.firstSelected();
    if (entry.row < 0)
        return;
    const PrintImageRow &row = printImageRow(host.kind());
    const QString name = row.nameIsPath ? entry.path : entry.caption;

    host.showMessage(QStringLiteral("Printer Selection"));
    if (!runPrintDialog(host.ownerWidget()))
        return;
    // The guard exists only once the print dialog is accepted, so "Finished Printing" shows after
    // a cancelled options dialog or a finished job, but not after a cancelled print dialog.
    const auto finished = qScopeGuard([&host] { host.showMessage(QStringLiteral("Finished Printing")); });
    if (row.optionsMessage)
        host.showMessage(QStringLiteral("Print Options"));
    if (!runPrintOptions())
        return;

    BusyScope busy(host, {.stopLocked = row.stopLocked});
    const PrintOptions options = printOptionsForm().options();
    letMessagesRun();
    busy.enter();
    host.showMessage(QStringLiteral("Printing Image ") + name);

    PagePrint print(sharedPrinter(), options, QStringLiteral("Pelorin ") + name);
    print.decorations(1);
    try {
        ImageHolders &holders = imageHolders();
        // Raster files go through the shared viewer component at options.scale; every other kind
        // is loaded into the metafile picture and drawn one step smaller.
        if (fileKind(entry.path) == FileKind::Raster) {
            holders.viewerComponent.setImageName(entry.path);
            drawRasterForPrint(print.painter(), holders.viewerComponent, options.scale);
        } else {
            holders.metafilePicture.loadFromFile(entry.path);
            drawPictureForPrint(print.painter(), holders.metafilePicture.picture(), options.scale - 1);
        }
    } catch (const std::exception &) {
        showError(QStringLiteral("Error Printing File ") + name);
    }
    print.finish();
}

void printerSetUpCommand(CommandHost &host)
{
    host.showMessage(setUpMessage(host.kind()));
    dialogs().printerSetup(host.ownerWidget(), sharedPrinter());
}

void printFromViewer(ViewerWindow &viewer, const QString &printingText, int factorDelta,
                     const std::function<void(QPainter &, int factor)> &draw)
{
    if (!runPrintDialog(&viewer))
        return;
    const auto finished = qScopeGuard([&viewer] { viewer.setStatusText(QStringLiteral("Finished Printing")); });
    if (!runPrintOptions())
        return;
    const PrintOptions options = printOptionsForm().options();
    letMessagesRun();
    viewer.setStatusText(printingText);
    PagePrint print(sharedPrinter(), options, QStringLiteral("Pelorin"));
    print.decorations(1);
    // The draw callback gets options.scale + factorDelta, so scale 3 with delta -1 enlarges twice.
    // Nothing here catches an exception from draw; print.finish is then skipped, while the guard
    // still sets the status text.
    draw(print.painter(), options.scale + factorDelta);
    print.finish();
}

} // namespace pelorin
