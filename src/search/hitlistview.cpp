/*
 * Shows hits as a flat three-column list (file, size, date) addressed by row number. Each row
 * keeps its caption and an image index in item data roles beside the visible text. Captions can be
 * kept in order by binary insertion, edited in place when label editing is on, and dragged out as
 * file URLs built from the stored captions. An in-place edit is compared with the last accepted
 * caption and reported through captionEdited, while changes made by the view itself set
 * mSettingCaption so itemChanged stays quiet. Drops are refused unless setAcceptsAnyDrop turns
 * them on, and then only the drag source is signalled.
 */
#include "search/hitlistview.h"

#include "browse/captionorder.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QStyle>
#include <QUrl>

namespace pelorin {

namespace {

// Data roles on column 0: the index into the image list, and the last accepted caption.
constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kCaptionRole = Qt::UserRole + 2; // the caption as last accepted

} // namespace

HitListView::HitListView(int fileWidth, int sizeWidth, int dateWidth, QWidget *parent) : QTreeWidget(parent)
{
    setColumnCount(3);
    setHeaderLabels({QStringLiteral("File"), QStringLiteral("Size"), QStringLiteral("Date")});
    setColumnWidth(0, fileWidth);
    setColumnWidth(1, sizeWidth);
    setColumnWidth(2, dateWidth);
    // Columns keep the widths given; the last one is not stretched to fill the view.
    header()->setStretchLastSection(false);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
    connect(this, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item, int) { emit itemDoubleClickedAt(indexOfTopLevelItem(item)); });
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int column) {
        // mSettingCaption skips changes the view makes itself, and only the file column holds a
        // caption.
        if (mSettingCaption || column != 0)
            return;
        const QString old = item->data(0, kCaptionRole).toString();
        const QString now = item->text(0);
        // Icon and data changes also fire itemChanged, so text equal to the stored caption is not
        // treated as an edit.
        if (now == old)
            return;
        // The flag is raised while the new caption is stored, because setData fires itemChanged
        // again.
        mSettingCaption = true;
        item->setData(0, kCaptionRole, now);
        mSettingCaption = false;
        // Both the new and the old caption are passed, so a receiver that rejects the rename can
        // put the old one back with setCaption.
        emit captionEdited(indexOfTopLevelItem(item), now, old);
    });
}

int HitListView::addItem(const QString &caption, const QString &size, const QString &date, int imageIndex)
{
    auto *item = new QTreeWidgetItem({caption, size, date});
    item->setData(0, kCaptionRole, caption);
    item->setData(0, kImageRole, imageIndex);
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    // Editability is fixed when the item is made: turning label editing on later leaves existing
    // items as they are.
    if (editTriggers() != QAbstractItemView::NoEditTriggers)
        flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
    mSettingCaption = true;
    if (mSorted)
        placeSorted(item);
    else
        addTopLevelItem(item);
    mSettingCaption = false;
    // The returned row is where the item landed. In sorted mode that can be before existing rows,
    // which each move up by one.
    return indexOfTopLevelItem(item);
}

void HitListView::placeSorted(QTreeWidgetItem *item)
{
    // Binary search for the first item that sorts after the new caption.
    int low = 0;
    int high = topLevelItemCount();
    const QString caption = item->data(0, kCaptionRole).toString();
    while (low < high) {
        const int middle = (low + high) / 2;
        // Using <= places a new caption after all equal ones, so duplicates keep arrival order.
        // Example: with a, c, c, e in compareCaptions order and a new c, middle 2 (c) moves low to
        // 3, then middle 3 (e) sets high to 3, so the new c goes in at row 3.
        if (compareCaptions(topLevelItem(middle)->data(0, kCaptionRole).toString(), caption) <= 0)
            low = middle + 1;
        else
            high = middle;
    }
    insertTopLevelItem(low, item);
}

int HitListView::count() const
{
    return topLevelItemCount();
}

QString HitListView::caption(int row) const
{
    const QTreeWidgetItem *item = topLevelItem(row);
    // An out-of-range row gives an empty caption here, -1 from imageIndex and an empty list from
    // subItems.
    return item ? item->data(0, kCaptionRole).toString() : QString();
}

QStringList HitListView::subItems(int row) const
{
    const QTreeWidgetItem *item = topLevelItem(row);
    // The size and date texts, in that order.
    return item ? QStringList{item->text(1), item->text(2)} : QStringList();
}

int HitListView::imageIndex(int row) const
{
    const QTreeWidgetItem *item = topLevelItem(row);
    return item ? item->data(0, kImageRole).toInt() : -1;
}

void HitListView::setItemIcon(int row, const QPixmap &picture)
{
    if (QTreeWidgetItem *item = topLevelItem(row))
        item->setIcon(0, QIcon(picture));
}

void HitListView::setCaption(int row, const QString &caption)
{
    QTreeWidgetItem *item = topLevelItem(row);
    if (!item)
        return;
    // The text and the stored caption are set together under the flag, so the change is not
    // reported as an edit.
    mSettingCaption = true;
    item->setText(0, caption);
    item->setData(0, kCaptionRole, caption);
    if (mSorted) {
        // In sorted mode the item is taken out and reinserted by its new caption, so its row may
        // change; its selection is saved before the move and restored after it.
        const bool selected = item->isSelected();
        takeTopLevelItem(row);
        placeSorted(item);
        item->setSelected(selected);
    }
    mSettingCaption = false;
}

void HitListView::removeItem(int row)
{
    // takeTopLevelItem returns null for an out-of-range row, and deleting null does nothing.
    delete takeTopLevelItem(row);
}

void HitListView::clearItems()
{
    clear();
}

bool HitListView::isSelected(int row) const
{
    const QTreeWidgetItem *item = topLevelItem(row);
    return item && item->isSelected();
}

QList<int> HitListView::selectedRows() const
{
    QList<int> rows;
    // Walks every row, so the result is in ascending row order.
    for (int row = 0; row < topLevelItemCount(); ++row) {
        if (topLevelItem(row)->isSelected())
            rows << row;
    }
    return rows;
}

int HitListView::rowOfCaption(const QString &caption) const
{
    for (int row = 0; row < topLevelItemCount(); ++row) {
        // An exact match against the stored caption; when captions repeat, the first row wins.
        if (topLevelItem(row)->data(0, kCaptionRole).toString() == caption)
            return row;
    }
    return -1;
}

void HitListView::setSortedByCaption(bool sorted)
{
    // Affects only later additions and renames; rows already in the list are not re-sorted.
    mSorted = sorted;
}

void HitListView::setLabelEditing(bool enabled)
{
    // Editing starts on a click on an already selected row or on the platform's edit key.
    setEditTriggers(enabled ? QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed
                            : QAbstractItemView::NoEditTriggers);
}

void HitListView::setAcceptsAnyDrop(bool accept)
{
    mAnyDrop = accept;
    setAcceptDrops(accept);
    setDragDropMode(accept ? QAbstractItemView::DragDrop : QAbstractItemView::DragOnly);
}

bool HitListView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // Whichever column was clicked, editing opens on the caption column.
    return QTreeWidget::edit(index.siblingAtColumn(0), trigger, event);
}

QStringList HitListView::mimeTypes() const
{
    return {QStringLiteral("text/uri-list")};
}

QMimeData *HitListView::mimeData(const QList<QTreeWidgetItem *> &items) const
{
    auto *data = new QMimeData;
    QList<QUrl> urls;
    for (const QTreeWidgetItem *item : items)
        urls << QUrl::fromLocalFile(item->data(0, kCaptionRole).toString());
    data->setUrls(urls);
    return data;
}

void HitListView::startDrag(Qt::DropActions supportedActions)
{
    const QList<QTreeWidgetItem *> items = selectedItems();
    if (items.isEmpty())
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(mimeData(items));
    // One file or several: the single- or multi-item drag picture.
    const QIcon icon = style()->standardIcon(items.size() == 1 ? QStyle::SP_FileIcon : QStyle::SP_DirIcon);
    drag->setPixmap(icon.pixmap(32, 32));
    // Offered as a copy only: a program that moved the files away would leave the list stale.
    Q_UNUSED(supportedActions)
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}

void HitListView::dragEnterEvent(QDragEnterEvent *event)
{
    // With any drop allowed, every drag is accepted with its proposed action.
    if (mAnyDrop) {
        event->acceptProposedAction();
        return;
    }
    // Only the list's own drag passes over it; it is dropped elsewhere.
    if (event->source() == this)
        event->accept();
    else
        event->ignore();
}

void HitListView::dragMoveEvent(QDragMoveEvent *event)
{
    if (mAnyDrop || event->source() == this)
        event->accept();
    else
        event->ignore();
}

void HitListView::dropEvent(QDropEvent *event)
{
    if (!mAnyDrop) {
        event->ignore();
        return;
    }
    // The drop is always taken as a copy. Its data is not read here; only the source widget is
    // passed on, which is null when the drag comes from another program.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    emit dropped(event->source());
}

} // namespace pelorin
