#pragma once
// DirTree1: the tree of directories (hidden ones included, never files). It opens no
// directory by itself; setDirectory() opens one, and every change of the current
// directory is reported by dirChange() as a full path ending in '/'.
//
// Files can be dropped on its directories: the drag filter decides which drags it takes;
// while one passes over it, the node under the mouse is the drop target (drawn
// highlighted; the current directory does not change), and a drop is reported by
// dragDropped with the drop target's path.

#include <QElapsedTimer>
#include <QPersistentModelIndex>
#include <QTreeView>
#include <QUrl>

#include <functional>

class QFileSystemModel;

namespace pelorin {

class DirTree : public QTreeView
{
    Q_OBJECT
public:
    explicit DirTree(QWidget *parent = nullptr);

    // The current directory with a trailing '/', or empty before one was opened.
    QString directory() const;
    // Makes path the current directory (expanding down to it) and so reports it.
    void setDirectory(const QString &path);
    QFileSystemModel *fileSystemModel() const { return mModel; }

    // Decides, from the drag's source widget (null for another program) and its data,
    // whether the tree takes a drag; without a filter it takes none.
    using DragFilter = std::function<bool(const QObject *source, const QMimeData *data)>;
    void setDragFilter(DragFilter filter) { mDragFilter = std::move(filter); }
    // The drop target's path ending in '/': the node last under the mouse during a drag;
    // empty before any drag passed over a node.
    QString dropTargetDirectory() const;

signals:
    void dirChange(const QString &directory);
    // A drag was dropped; target is the drop target's path (ends in '/').
    void dragDropped(QObject *source, const QList<QUrl> &urls, const QString &target);

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    bool takesDrag(const QDropEvent *event) const;
    void setDropTarget(const QModelIndex &index);

    DragFilter mDragFilter;
    QPersistentModelIndex mDropTarget;
    bool mDragging = false;

    QFileSystemModel *mModel;
    QElapsedTimer mOpened;
    bool mReportLater = false;
};

} // namespace pelorin
