/*
 * Implements the thumbnail store and the two-style file list widget. ImageList scales and masks
 * tiles into pixmaps. ImageListView owns two such lists, one ImageListModel, and a stacked icon
 * view and report view over that same model. Both views share the icon view's selection model, so
 * selections and the current row survive a style switch, and every selection query reads that one
 * model. Switching style points the model's decorations at the matching image list and brings the
 * matching view forward.
 */
#include "browse/imagelistview.h"

#include "browse/imagelistmodel.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QListView>
#include <QStackedLayout>
#include <QTreeView>

namespace pelorin {

namespace {
// The Size and Date columns' widths in report style, for an 8-point font.
constexpr int kSubItemWidths[] = {90, 120};
} // namespace

void ImageList::setSize(int width, int height)
{
    // An unchanged size keeps the tiles. Any other size clears them, since every tile must have
    // the list's size.
    if (width == mWidth && height == mHeight)
        return;
    mWidth = width;
    mHeight = height;
    mImages.clear();
}

int ImageList::addMasked(const QImage &tile, QRgb maskColour)
{
    // ARGB32 gives each pixel its own alpha byte, so masked pixels can be made transparent.
    QImage image = tile.convertToFormat(QImage::Format_ARGB32);
    // Scaled to exactly the tile size, with the aspect ratio ignored.
    if (image.size() != QSize(mWidth, mHeight))
        image = image.scaled(mWidth, mHeight);
    // The alpha byte is forced on, so the comparison looks only at red, green and blue.
    const QRgb mask = maskColour | 0xff000000u;
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Only fully opaque pixels of the mask colour turn into 0, transparent black; a
            // half-transparent white pixel is kept.
            if ((line[x] | 0xff000000u) == mask && qAlpha(line[x]) == 255)
                line[x] = 0;
        }
    }
    mImages.append(QPixmap::fromImage(std::move(image)));
    // The index is the tile's position and stays valid until clear() or a size change.
    return count() - 1;
}

// large (70×70) feeds the icon style and small (50×50) the report style; both views show the one
// model.
struct ImageListView::Private
{
    ImageList large{70, 70};
    ImageList small{50, 50};
    ImageListModel model;
    QListView *icons = nullptr;
    QTreeView *report = nullptr;
    QStackedLayout *stack = nullptr;
    Style style = Style::Icon;
};

ImageListView::ImageListView(QWidget *parent) : QWidget(parent), d(std::make_unique<Private>())
{
    d->stack = new QStackedLayout(this);
    d->stack->setContentsMargins(0, 0, 0, 0);

    d->icons = new QListView(this);
    d->icons->setObjectName(QStringLiteral("ListView1Icons"));
    d->icons->setViewMode(QListView::IconMode);
    d->icons->setMovement(QListView::Static);
    d->icons->setResizeMode(QListView::Adjust);
    d->icons->setWrapping(true);
    d->icons->setUniformItemSizes(true);
    d->icons->setLayoutMode(QListView::Batched);
    // Lays out 500 items per pass, so a long list shows while layout goes on.
    d->icons->setBatchSize(500);
    d->icons->setSpacing(4);
    d->icons->setWordWrap(true);
    d->icons->setModel(&d->model);

    d->report = new QTreeView(this);
    d->report->setObjectName(QStringLiteral("ListView1Report"));
    d->report->setRootIsDecorated(false);
    d->report->setItemsExpandable(false);
    d->report->setUniformRowHeights(true);
    d->report->setSortingEnabled(false);
    d->report->setModel(&d->model);
    // One selection model for both views keeps picks across style switches; every selection method
    // below reads it through d->icons.
    d->report->setSelectionModel(d->icons->selectionModel());
    d->report->header()->setSectionsClickable(true);
    d->report->header()->setStretchLastSection(false);
    // The file column gets 150; the Size and Date columns start at the widths for an 8-point font.
    d->report->setColumnWidth(0, 150);
    d->report->setColumnWidth(1, kSubItemWidths[0]);
    d->report->setColumnWidth(2, kSubItemWidths[1]);

    for (QAbstractItemView *view :
         {static_cast<QAbstractItemView *>(d->icons), static_cast<QAbstractItemView *>(d->report)}) {
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // A click selects the whole row (every column), so that selectedRows() and
        // isSelected() see items picked by hand in the icon style too.
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        // Editing starts on a click on an already selected item or on the edit key, never on a
        // double click, which opens the item instead.
        view->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
        view->setDragEnabled(true);
        // Drag only; the dragged data comes from the model's mimeData.
        view->setDragDropMode(QAbstractItemView::DragOnly);
        connect(view, &QAbstractItemView::doubleClicked, this,
                [this](const QModelIndex &i) { emit itemDoubleClicked(i.row()); });
        // Stack order: the icon view is widget 0 and the report view widget 1.
        d->stack->addWidget(view);
    }
    connect(d->report->header(), &QHeaderView::sectionClicked, this, &ImageListView::columnClicked);
    connect(&d->model, &ImageListModel::captionEdited, this, &ImageListView::captionEdited);

    setFocusProxy(d->icons);
    setViewStyle(Style::Icon);
}

ImageListView::~ImageListView() = default;

ImageListView::Style ImageListView::viewStyle() const
{
    return d->style;
}

void ImageListView::setViewStyle(Style style)
{
    d->style = style;
    const bool icon = style == Style::Icon;
    // The model's decorations switch before the view is shown, so its first paint already uses the
    // right tiles.
    const ImageList &images = icon ? d->large : d->small;
    d->model.setDecorations(&images);
    QAbstractItemView *view = icon ? static_cast<QAbstractItemView *>(d->icons) : d->report;
    // The icon size matches the list's tile size, so tiles are drawn unscaled.
    view->setIconSize(QSize(images.width(), images.height()));
    d->stack->setCurrentWidget(view);
    setFocusProxy(view);
}

bool ImageListView::isSorted() const
{
    return d->model.isSorted();
}

void ImageListView::setSorted(bool sorted)
{
    d->model.setSorted(sorted);
}

ImageList &ImageListView::largeImages()
{
    return d->large;
}

ImageList &ImageListView::smallImages()
{
    return d->small;
}

void ImageListView::clearItems()
{
    d->model.clear();
}

void ImageListView::addItem(const QString &caption, int imageIndex)
{
    d->model.add(caption, imageIndex);
}

int ImageListView::count() const
{
    return d->model.count();
}

QString ImageListView::caption(int row) const
{
    return d->model.item(row).caption;
}

int ImageListView::imageIndex(int row) const
{
    return d->model.item(row).imageIndex;
}

void ImageListView::setCaption(int row, const QString &caption)
{
    d->model.setCaption(row, caption);
}

void ImageListView::removeItem(int row)
{
    d->model.remove(row);
}

void ImageListView::setSubItems(int row, const QString &size, const QString &date)
{
    d->model.setSubItems(row, {size, date});
}

void ImageListView::fitSubItemColumns()
{
    const QFontMetrics metrics(d->report->font());
    // The delegate's text margins on both sides, and some air.
    const int padding = 2 * (d->report->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, d->report) + 1) + 8;
    for (int column : {1, 2}) {
        // Starts from the header text, so a column is never narrower than its title.
        int widest = metrics.horizontalAdvance(d->model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
        for (int row = 0; row < count(); ++row) {
            const QStringList texts = d->model.item(row).subItems;
            if (column - 1 < texts.size())
                widest = std::max(widest, metrics.horizontalAdvance(texts.at(column - 1)));
        }
        // A widest date of 100 pixels gives 114, below 120, so the Date column keeps 120.
        d->report->setColumnWidth(column, std::max(kSubItemWidths[column - 1], widest + padding));
    }
}

QStringList ImageListView::subItems(int row) const
{
    return d->model.item(row).subItems;
}

QList<int> ImageListView::selectedRows() const
{
    QList<int> rows;
    // This counts only rows whose every column is selected, which the SelectRows behaviour and
    // selectAll ensure.
    const QModelIndexList selected = d->icons->selectionModel()->selectedRows();
    rows.reserve(selected.size());
    for (const QModelIndex &i : selected)
        rows.append(i.row());
    // Ascending, because the selection model lists rows in the order they were picked.
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool ImageListView::isSelected(int row) const
{
    return d->icons->selectionModel()->isRowSelected(row, {});
}

void ImageListView::selectAll()
{
    if (count() == 0)
        return;
    // Spans every column, so selectedRows and isSelected report each row.
    QItemSelection all(d->model.index(0, 0), d->model.index(count() - 1, d->model.columnCount() - 1));
    d->icons->selectionModel()->select(all, QItemSelectionModel::ClearAndSelect);
}

void ImageListView::setCurrentRow(int row)
{
    // Clears the other picks, then selects the whole row and makes it current.
    d->icons->selectionModel()->setCurrentIndex(d->model.index(row, 0),
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void ImageListView::showAddedItems()
{
    QAbstractItemView *view = d->style == Style::Icon ? static_cast<QAbstractItemView *>(d->icons) : d->report;
    // Lays out now instead of waiting for the view's delayed layout.
    view->doItemsLayout();
    view->viewport()->update();
}

void ImageListView::setImagesChanged()
{
    d->model.decorationsChanged();
    // The icon size is set again, because setSize may have changed the tile size since the style
    // was set.
    const ImageList &images = d->style == Style::Icon ? d->large : d->small;
    (d->style == Style::Icon ? static_cast<QAbstractItemView *>(d->icons) : d->report)
        ->setIconSize(QSize(images.width(), images.height()));
}

} // namespace pelorin
