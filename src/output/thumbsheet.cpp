#include "output/thumbsheet.h"

#include "browse/thumbnailmaker.h"
#include "browse/thumbnailpipeline.h"
#include "browse/thumbnailtile.h"
#include "imaging/displaydepth.h"
#include "imaging/imageextension.h"
#include "imaging/imageholders.h"
#include "output/pageprint.h"
#include "output/sharedprinter.h"
#include "platform/error.h"
#include "platform/user.h"
#include "platform/workdir.h"
#include "shell/appstate.h"
#include "shell/commandhost.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScopeGuard>

namespace pelorin {

namespace {

// How the sheet differs between the windows: whether StopLocked is set while it prints.
// Texts go to each window's message panel; every window labels a cell with the file name.
struct SheetRow
{
    HostKind kind;
    bool stopLocked;
};

constexpr SheetRow kSheet[] = {
    {HostKind::Main, true},
    {HostKind::Search, true},
    {HostKind::FileList, false},
};

bool sheetStopLocked(HostKind kind)
{
    for (const SheetRow &row : kSheet)
        if (row.kind == kind)
            return row.stopLocked;
    return true;
}

// The cell picture of a metafile (stretched over the cell) or an icon (at its own size
// on a bitmap 15 pixels smaller than the thumbnail each way), through the work picture.
QImage renderedCell(const HostEntry &entry, FileKind kind, QSize cell)
{
    PictureHolder &picture = imageHolders().workPicture;
    picture.loadFromFile(entry.path);
    const AppState &state = appState();
    const QSize size = kind == FileKind::Icon ? QSize(state.ThumbWidth - 15, state.ThumbHeight - 15) : cell;
    QImage bitmap = blankTile(size.expandedTo(QSize(1, 1)));
    QPainter painter(&bitmap);
    picture.picture().drawStretched(painter, bitmap.rect());
    return bitmap;
}

// The cell picture of a raster file, decoded ahead at the cell's size; the work
// component takes it as its picture and shows the reader's messages.
QImage rasterCell(const HostEntry &entry, std::optional<RasterLoadResult> decoded, const RasterLoadRequest &base,
                  QSize cell)
{
    if (!decoded) {
        RasterLoadRequest request = base;
        request.path = entry.path;
        decoded = decodeRasterTile(request, cell);
    }
    ImageComponent &component = imageHolders().workComponent;
    component.applyLoadResult(entry.path, std::move(*decoded));
    const Picture &picture = component.picture();
    if (picture.kind() != Picture::Kind::Bitmap || picture.bitmap().isNull())
        throw Error(QStringLiteral("No image"));
    return picture.bitmap();
}

} // namespace

void thumbnailSheetCommand(CommandHost &host)
{
    AppState &state = appState();
    host.showMessage(QStringLiteral("Printer Selection"));
    if (!runPrintDialog(host.ownerWidget()))
        return;
    if (!runPrintOptions())
        return;

    const bool stopLocked = sheetStopLocked(host.kind());
    bool cursorSet = false;
    const auto finished = qScopeGuard([&] {
        if (stopLocked)
            state.StopLocked = false;
        if (cursorSet)
            QGuiApplication::restoreOverrideCursor();
        host.setProgress(0);
        host.showMessage(QStringLiteral("Finished Printing Images"));
    });

    const PrintOptions options = printOptionsForm().options();
    const QSize thumbnail(state.ThumbWidth, state.ThumbHeight);
    const QSize cell(options.scale * thumbnail.width(), options.scale * thumbnail.height());
    // The names as they are now: the list may change while the sheet prints.
    const QList<HostEntry> entries = host.allEntries();
    letMessagesRun();
    host.showMessage(QStringLiteral("Printing Images Page 1"));

    PagePrint print(sharedPrinter(), options, QStringLiteral("Pelorin Thumbnails"));
    if (stopLocked)
        state.StopLocked = true;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    cursorSet = true;

    const int count = int(entries.size());
    const layout::SheetLayout sheet = layout::thumbnailSheet(print.pageSize(), options.scale, thumbnail, count);
    int page = 1;
    print.decorations(page);

    // Raster files decode ahead on workers, each only to the size of its cell.
    const RasterLoadRequest base{QString(), imageHolders().workComponent.readDepth(),
                                 imageHolders().workComponent.ImageDither, cell};
    ThumbnailPipeline<RasterLoadResult> pipeline;
    QStringList paths;
    for (const HostEntry &entry : entries)
        paths << entry.path;
    pipeline.start(
        count,
        [paths, base, cell](int index) {
            RasterLoadRequest request = base;
            request.path = paths.at(index);
            return decodeRasterTile(request, cell);
        },
        [paths](int index) { return fileKind(paths.at(index)) == FileKind::Raster; });

    QPainter &painter = print.painter();
    for (int i = 0; i < count; ++i) {
        const HostEntry &entry = entries.at(i);
        letMessagesRun();
        QImage bitmap;
        try {
            const FileKind kind = fileKind(entry.path);
            bitmap = kind == FileKind::Raster ? rasterCell(entry, pipeline.take(i), base, cell)
                                              : renderedCell(entry, kind, cell);
        } catch (const std::exception &) {
            showError(QStringLiteral("Error Creating Thumb Nail For ") + entry.caption);
            bitmap = errorTile(cell);
        }
        const QRect target = sheet.cells.at(i).cell;
        painter.drawImage(target, bitmap);
        bitmap = QImage();
        print.textAt(target.left(), target.top() + target.height() + 10, entry.fileName());

        // A new page as soon as the next row would not fit, also after the last item.
        const int next = i + 1 < count ? sheet.cells.at(i + 1).page : sheet.pageCount;
        while (page < next) {
            print.newPage();
            ++page;
            host.showMessage(QStringLiteral("Printing Images Page %1").arg(page));
            letMessagesRun();
            print.decorations(page);
        }
        host.setProgress(layout::progressPercent(i, count));
    }
    pipeline.cancel();
    print.finish();
}

} // namespace pelorin
