#include "shell/dirtree.h"

#include "platform/workdir.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QMimeData>
#include <QTimer>

namespace pelorin {

DirTree::DirTree(QWidget *parent) : QTreeView(parent), mModel(new QFileSystemModel(this))
{
    mModel->setFilter(QDir::AllDirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::Drives);
    mModel->setReadOnly(true);
    mModel->setRootPath(QStringLiteral("/"));
    // When the current directory (or one above it) disappears from the disk, the parent
    // of what disappeared becomes current, not whichever neighbour moves into its row.
    // Connected before the view's own handling of removed rows, so it comes first; the
    // report waits until the model has finished removing.
    connect(mModel, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex &above, int first, int last) {
                for (QModelIndex up = currentIndex(); up.isValid(); up = up.parent()) {
                    if (up.parent() == above && up.row() >= first && up.row() <= last) {
                        mReportLater = true;
                        setCurrentIndex(above);
                        mReportLater = false;
                        return;
                    }
                }
            });
    setModel(mModel);
    for (int column = 1; column < mModel->columnCount(); ++column)
        hideColumn(column);
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    setDropIndicatorShown(false);
    setAutoExpandDelay(700);
    // Directories are read and sorted in the background: while they arrive just after a
    // directory was opened, keep it in sight.
    auto keepInSight = [this] {
        QTimer::singleShot(0, this, [this] {
            if (currentIndex().isValid() && mOpened.isValid() && mOpened.elapsed() < 3000)
                scrollTo(currentIndex());
        });
    };
    connect(mModel, &QFileSystemModel::directoryLoaded, this, keepInSight);
    connect(mModel, &QFileSystemModel::layoutChanged, this, keepInSight);
}

QString DirTree::directory() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? includeBackslash(mModel->filePath(current)) : QString();
}

void DirTree::setDirectory(const QString &path)
{
    const QModelIndex index = mModel->index(QDir(path).absolutePath());
    if (!index.isValid())
        return;
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
        expand(up);
    mOpened.start();
    scrollTo(index);
    setCurrentIndex(index); // reports the change, which may run a whole listing
}

void DirTree::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTreeView::currentChanged(current, previous);
    if (!current.isValid())
        return;
    const QString path = includeBackslash(mModel->filePath(current));
    if (mReportLater) {
        QTimer::singleShot(0, this, [this, path] {
            if (directory() == path)
                emit dirChange(path);
        });
        return;
    }
    emit dirChange(path);
}

QString DirTree::dropTargetDirectory() const
{
    return mDropTarget.isValid() ? includeBackslash(mModel->filePath(mDropTarget)) : QString();
}

bool DirTree::takesDrag(const QDropEvent *event) const
{
    return mDragFilter && mDragFilter(event->source(), event->mimeData());
}

void DirTree::setDropTarget(const QModelIndex &index)
{
    if (!index.isValid() || index == mDropTarget)
        return;
    const QModelIndex old = mDropTarget;
    mDropTarget = index.siblingAtColumn(0);
    viewport()->update(visualRect(old));
    viewport()->update(visualRect(mDropTarget));
}

void DirTree::dragEnterEvent(QDragEnterEvent *event)
{
    if (!takesDrag(event)) {
        event->ignore();
        return;
    }
    mDragging = true;
    setDropTarget(indexAt(event->position().toPoint()));
    event->acceptProposedAction();
}

void DirTree::dragMoveEvent(QDragMoveEvent *event)
{
    if (!takesDrag(event)) {
        event->ignore();
        return;
    }
    // The view scrolls and opens nodes under a lingering mouse; the tree takes the drag
    // wherever the mouse is, on a node or not.
    QTreeView::dragMoveEvent(event);
    setDropTarget(indexAt(event->position().toPoint()));
    event->setDropAction(event->proposedAction());
    event->accept();
}

void DirTree::dragLeaveEvent(QDragLeaveEvent *event)
{
    mDragging = false;
    viewport()->update();
    QTreeView::dragLeaveEvent(event);
}

void DirTree::dropEvent(QDropEvent *event)
{
    mDragging = false;
    viewport()->update();
    if (!takesDrag(event)) {
        event->ignore();
        return;
    }
    setDropTarget(indexAt(event->position().toPoint()));
    const QString target = dropTargetDirectory();
    if (target.isEmpty()) {
        event->ignore();
        return;
    }
    // The files are copied by this program; the source is told nothing was moved away.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    emit dragDropped(event->source(), event->mimeData()->urls(), target);
}

void DirTree::drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (mDragging && index.siblingAtColumn(0) == mDropTarget) {
        QStyleOptionViewItem highlighted = option;
        highlighted.state |= QStyle::State_Selected;
        QTreeView::drawRow(painter, highlighted, index);
        return;
    }
    QTreeView::drawRow(painter, option, index);
}

} // namespace pelorin
