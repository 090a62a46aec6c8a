/*
 * Holds the list's rows and shows them to Qt's item views as a three-column table: the caption
 * with a thumbnail in column 0, and the Size and Date sub-items in columns 1 and 2. When sorted,
 * each insert or caption change places the row by compareCaptions. Turning sorting on reorders the
 * rows in place and remaps persistent indexes. Caption edits are not applied here: setData only
 * emits captionEdited, and a listener calls setCaption. Drags export the rows as file URLs under
 * CurrentDir.
 */
#include "browse/imagelistmodel.h"

#include "browse/captionorder.h"
#include "browse/imagelistview.h"
#include "platform/workdir.h"
#include "shell/appstate.h"

#include <QMimeData>
#include <QUrl>

#include <algorithm>
#include <numeric>

namespace pelorin {

namespace {
// Header texts indexed by section; headerData allows sections 0 to 2 only.
const char *const kColumns[] = {"File", "Size", "Date"};
}

void ImageListModel::setDecorations(const ImageList *images)
{
    mImages = images;
    decorationsChanged();
}

void ImageListModel::decorationsChanged()
{
    // Skipped when empty, since index(count() - 1) would then be invalid. Only column 0 is named
    // because decorations appear only there.
    if (!mItems.isEmpty())
        emit dataChanged(index(0, 0), index(count() - 1, 0), {Qt::DecorationRole});
}

void ImageListModel::setSorted(bool sorted)
{
    if (mSorted == sorted)
        return;
    mSorted = sorted;
    // Turning sorting off keeps the current order; only turning it on reorders.
    if (mSorted)
        sortItems();
}

void ImageListModel::sortItems()
{
    // A layout change rather than a reset, so selections and the current index follow their items
    // through persistentIndexList.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QList<int> order(mItems.size());
    std::iota(order.begin(), order.end(), 0);
    // A stable sort keeps equal captions in the order they were added, the same rule
    // sortedPosition follows.
    std::stable_sort(order.begin(), order.end(),
                     [this](int a, int b) { return compareCaptions(mItems.at(a).caption, mItems.at(b).caption) < 0; });
    QList<Item> sorted;
    sorted.reserve(mItems.size());
    QList<int> newRow(mItems.size());
    for (int i = 0; i < order.size(); ++i) {
        sorted.append(std::move(mItems[order.at(i)]));
        // newRow maps old row to new. With order {2, 0, 1}, old row 2 becomes row 0, so newRow[2]
        // = 0, newRow[0] = 1 and newRow[1] = 2.
        newRow[order.at(i)] = i;
    }
    mItems = std::move(sorted);
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &old : before)
        after.append(index(newRow.at(old.row()), old.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ImageListModel::clear()
{
    if (mItems.isEmpty())
        return;
    beginResetModel();
    mItems.clear();
    endResetModel();
}

int ImageListModel::sortedPosition(const QString &caption) const
{
    // After any equal captions, so equal items keep the order they were added in.
    const auto it = std::upper_bound(mItems.cbegin(), mItems.cend(), caption,
                                     [](const QString &c, const Item &i) { return compareCaptions(c, i.caption) < 0; });
    // With rows ranked a, b, b, c, a new b lands at row 3, after both existing b rows.
    return int(it - mItems.cbegin());
}

int ImageListModel::add(const QString &caption, int imageIndex)
{
    const int row = mSorted ? sortedPosition(caption) : count();
    beginInsertRows({}, row, row);
    // The image index travels with the item, so its thumbnail stays right after any reorder.
    mItems.insert(row, Item{caption, imageIndex, {}});
    endInsertRows();
    return row;
}

void ImageListModel::remove(int row)
{
    beginRemoveRows({}, row, row);
    mItems.removeAt(row);
    endRemoveRows();
}

void ImageListModel::setCaption(int row, const QString &caption)
{
    mItems[row].caption = caption;
    emit dataChanged(index(row, 0), index(row, 0));
    if (mSorted) {
        // Keep the order: move the item to where its new caption belongs.
        Item moved = mItems.at(row);
        beginRemoveRows({}, row, row);
        mItems.removeAt(row);
        endRemoveRows();
        // Computed with the item already gone, so it is never ranked against itself.
        const int to = sortedPosition(moved.caption);
        beginInsertRows({}, to, to);
        mItems.insert(to, std::move(moved));
        endInsertRows();
    }
}

void ImageListModel::setSubItems(int row, const QStringList &subItems)
{
    mItems[row].subItems = subItems;
    // Covers the sub-item columns 1 and 2.
    emit dataChanged(index(row, 1), index(row, columnCount() - 1));
}

int ImageListModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : count();
}

int ImageListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant ImageListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const Item &it = mItems.at(index.row());
    if (index.column() == 0) {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
        case Qt::ToolTipRole:
            return it.caption;
        case Qt::DecorationRole:
            // An index of -1, or one beyond the current list (for example after setSize emptied
            // it), shows no thumbnail.
            if (mImages && it.imageIndex >= 0 && it.imageIndex < mImages->count())
                return mImages->pixmap(it.imageIndex);
            return {};
        default:
            return {};
        }
    }
    // Column 1 reads subItems[0] (Size) and column 2 reads subItems[1] (Date); a shorter list
    // leaves the cell blank.
    if (role == Qt::DisplayRole && index.column() - 1 < it.subItems.size())
        return it.subItems.at(index.column() - 1);
    return {};
}

QVariant ImageListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 3)
        return QString::fromLatin1(kColumns[section]);
    return {};
}

Qt::ItemFlags ImageListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren;
    // Only the caption can be edited in place.
    if (index.column() == 0)
        f |= Qt::ItemIsEditable;
    return f;
}

bool ImageListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.column() != 0)
        return false;
    // Returns true although no row changed yet; the caption stays as it is until the listener
    // calls setCaption.
    emit captionEdited(index.row(), value.toString());
    return true;
}

QStringList ImageListModel::mimeTypes() const
{
    return {QStringLiteral("text/uri-list")};
}

QMimeData *ImageListModel::mimeData(const QModelIndexList &indexes) const
{
    const QString directory = includeBackslash(appState().CurrentDir);
    QList<QUrl> urls;
    for (const QModelIndex &index : indexes) {
        // Only column-0 indexes contribute, so a row selected across all three columns gives one
        // URL.
        if (index.isValid() && index.column() == 0 && index.row() < mItems.size())
            urls << QUrl::fromLocalFile(directory + mItems.at(index.row()).caption);
    }
    // Ownership of the new object passes to the caller, as Qt's drag code expects.
    auto *data = new QMimeData;
    data->setUrls(urls);
    return data;
}

} // namespace pelorin
