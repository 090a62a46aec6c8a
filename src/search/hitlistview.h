#pragma once
// ListView1 of the search and file list windows: a report list of files named by full
// paths, with the columns File, Size and Date. Rows are counted in list order. Items
// dragged out of it carry their files as file URIs, so a file manager or any other
// program takes them as files; within the program the drop target asks the drag's
// source widget which list it came from.

#include <QTreeWidget>

namespace pelorin {

class HitListView : public QTreeWidget
{
    Q_OBJECT
public:
    // Column widths of File, Size and Date.
    HitListView(int fileWidth, int sizeWidth, int dateWidth, QWidget *parent = nullptr);

    // Adds an item at the end, or at its place in caption order when the list is sorted;
    // returns its row. imageIndex -1 shows no picture.
    int addItem(const QString &caption, const QString &size, const QString &date, int imageIndex = -1);
    int count() const;
    QString caption(int row) const;
    QStringList subItems(int row) const;
    int imageIndex(int row) const;
    void setItemIcon(int row, const QPixmap &picture);
    // Sets the caption; in a sorted list the item moves to its new place.
    void setCaption(int row, const QString &caption);
    void removeItem(int row);
    void clearItems();
    bool isSelected(int row) const;
    QList<int> selectedRows() const;
    int rowOfCaption(const QString &caption) const;

    // Keeps the items in ascending caption order (the main list's comparison).
    void setSortedByCaption(bool sorted);
    // Labels can be edited in place; an edit is reported by captionEdited and takes
    // effect only when the receiver leaves it (setCaption restores the old one).
    void setLabelEditing(bool enabled);
    // Drops of anything are accepted and reported by dropped().
    void setAcceptsAnyDrop(bool accept);

signals:
    void itemDoubleClickedAt(int row);
    // The label of row was edited to newCaption; the item still shows newCaption.
    void captionEdited(int row, const QString &newCaption, const QString &oldCaption);
    // Something was dropped on the list; source is the widget the drag came from
    // (nullptr from another program).
    void dropped(QObject *source);

protected:
    // Only the File column's label is edited, wherever the click was.
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override;
    QStringList mimeTypes() const override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void placeSorted(QTreeWidgetItem *item);

    bool mSorted = false;
    bool mAnyDrop = false;
    bool mSettingCaption = false;
};

} // namespace pelorin
