/*
 * Checks ImageListView and ImageList without the main form: captions and image indexes under
 * sorting, the report style's columns and sub-item texts, which image list supplies each
 * decoration, masking of white pixels, and selection and editing. The report view is reached as a
 * child QTreeView named ListView1Report and read through its model, so these checks see what that
 * view shows. Each slot makes its own list, so no items, styles or images carry over from one slot
 * to the next.
 */
#include "browse/imagelistview.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

using namespace pelorin;

namespace {

// Reads the captions in row order, so a comparison checks the order as well.
QStringList captions(const ImageListView &list)
{
    QStringList result;
    for (int row = 0; row < list.count(); ++row)
        result << list.caption(row);
    return result;
}

// A square of one colour in Format_RGB32, which has no alpha; any transparency in a stored copy
// comes from addMasked.
QImage tile(QColor colour, int size)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

class TestImageListView : public QObject
{
    Q_OBJECT
private slots:
    // Sorting is not by raw code points, which would put B.bmp first; a, b, B is expected.
    // imageIndex follows the item: row 0 holds a.bmp, added with 2, and row 2 holds B.bmp, added
    // with 1.
    void sortedListKeepsImageIndexes()
    {
        ImageListView list;
        list.addItem(QStringLiteral("b.bmp"), 0);
        list.addItem(QStringLiteral("B.bmp"), 1);
        list.addItem(QStringLiteral("a.bmp"), 2);
        QCOMPARE(captions(list),
                 (QStringList{QStringLiteral("b.bmp"), QStringLiteral("B.bmp"), QStringLiteral("a.bmp")}));

        list.setSorted(true);
        QCOMPARE(captions(list),
                 (QStringList{QStringLiteral("a.bmp"), QStringLiteral("b.bmp"), QStringLiteral("B.bmp")}));
        QCOMPARE(list.imageIndex(0), 2);
        QCOMPARE(list.imageIndex(2), 1);

        // New items and changed captions go to their place.
        list.addItem(QStringLiteral("aa.bmp"), 3);
        // aa.bmp falls between a.bmp and b.bmp.
        QCOMPARE(list.caption(1), QStringLiteral("aa.bmp"));
        // Renaming a.bmp, image 2, to z.bmp moves it to the last row along with its image index.
        list.setCaption(0, QStringLiteral("z.bmp"));
        QCOMPARE(list.caption(list.count() - 1), QStringLiteral("z.bmp"));
        QCOMPARE(list.imageIndex(list.count() - 1), 2);

        // With sorting off, 0.bmp is appended although it would sort first.
        list.setSorted(false);
        list.addItem(QStringLiteral("0.bmp"), 4);
        QCOMPARE(list.caption(list.count() - 1), QStringLiteral("0.bmp"));
    }

    // Report style brings three columns, File, Size and Date, at 150, 90 and 120 pixels.
    void reportStyleColumnsAndSubItems()
    {
        ImageListView list;
        list.setViewStyle(ImageListView::Style::Report);
        auto *report = list.findChild<QTreeView *>(QStringLiteral("ListView1Report"));
        QVERIFY(report);
        const QAbstractItemModel *model = report->model();
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("File"));
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Size"));
        QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Date"));
        QCOMPARE(report->columnWidth(0), 150);
        QCOMPARE(report->columnWidth(1), 90);
        QCOMPARE(report->columnWidth(2), 120);

        list.addItem(QStringLiteral("b.bmp"), 0);
        list.addItem(QStringLiteral("a.bmp"), 1);
        list.setSubItems(0, QStringLiteral("2K"), QStringLiteral("1/2/2020"));
        QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("2K"));
        QCOMPARE(list.subItems(0), (QStringList{QStringLiteral("2K"), QStringLiteral("1/2/2020")}));

        // A column click is reported and changes nothing.
        QSignalSpy clicks(&list, &ImageListView::columnClicked);
        // Emitting the header's sectionClicked stands for a click. The order stays b, a, so the
        // list does not sort on it by itself.
        emit report->header()->sectionClicked(0);
        QCOMPARE(clicks.size(), 1);
        QCOMPARE(captions(list), (QStringList{QStringLiteral("b.bmp"), QStringLiteral("a.bmp")}));

        // Short texts keep the set widths; a long date (a larger font, a long date format)
        // widens its column so that nothing is cut.
        list.fitSubItemColumns();
        // With short texts, fitSubItemColumns leaves both widths as set and does not narrow them
        // to the texts.
        QCOMPARE(report->columnWidth(1), 90);
        QCOMPARE(report->columnWidth(2), 120);
        const QString longDate = QStringLiteral("Wednesday, 27 September 2023 23:59:59");
        list.setSubItems(1, QStringLiteral("1,234,567K"), longDate);
        list.fitSubItemColumns();
        QVERIFY(report->columnWidth(2) > QFontMetrics(report->font()).horizontalAdvance(longDate));
        // The Size column keeps 90 with 1,234,567K while Date widens, so each column is fitted on
        // its own.
        QCOMPARE(report->columnWidth(1), 90);
    }

    // Icon style, the starting style here, decorates from largeImages (70 by 70), and report style
    // from smallImages (50 by 50). The second item's index 1 has no image in either list, so it
    // gets a null decoration.
    void decorationsComeFromTheStylesImageList()
    {
        ImageListView list;
        list.largeImages().setSize(70, 70);
        QCOMPARE(list.largeImages().addMasked(tile(Qt::red, 70)), 0);
        QCOMPARE(list.smallImages().addMasked(tile(Qt::blue, 50)), 0);
        list.addItem(QStringLiteral("a.bmp"), 0);
        list.addItem(QStringLiteral("b.bmp"), 1); // no image for it: shows none
        auto *report = list.findChild<QTreeView *>(QStringLiteral("ListView1Report"));
        const QAbstractItemModel *model = report->model();
        QCOMPARE(model->index(0, 0).data(Qt::DecorationRole).value<QPixmap>().size(), QSize(70, 70));
        QVERIFY(model->index(1, 0).data(Qt::DecorationRole).isNull());
        list.setViewStyle(ImageListView::Style::Report);
        QCOMPARE(model->index(0, 0).data(Qt::DecorationRole).value<QPixmap>().size(), QSize(50, 50));
    }

    // A 2 by 1 list: only exact white, 255, 255, 255, becomes transparent, while 254, 255, 255
    // keeps full alpha. setSize with the current size keeps the images; a new size clears them.
    void whitePixelsAreMaskedAndResizingEmpties()
    {
        ImageList images(2, 1);
        QImage image(2, 1, QImage::Format_RGB32);
        image.setPixel(0, 0, qRgb(255, 255, 255));
        image.setPixel(1, 0, qRgb(254, 255, 255));
        images.addMasked(image);
        const QImage stored = images.pixmap(0).toImage();
        QCOMPARE(qAlpha(stored.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(stored.pixel(1, 0)), 255);
        images.setSize(2, 1);
        QCOMPARE(images.count(), 1);
        images.setSize(3, 1);
        QCOMPARE(images.count(), 0);
    }

    // Selection belongs to the list, not to one view: it survives the change to report style, and
    // setCurrentRow replaces it with that one row.
    void selectionIsSharedAndEditingOnlyReports()
    {
        ImageListView list;
        for (const char *name : {"a.bmp", "b.bmp", "c.bmp"})
            list.addItem(QString::fromLatin1(name), 0);
        list.selectAll();
        QCOMPARE(list.selectedRows(), (QList<int>{0, 1, 2}));
        list.setViewStyle(ImageListView::Style::Report);
        QCOMPARE(list.selectedRows(), (QList<int>{0, 1, 2}));
        list.setCurrentRow(1);
        QCOMPARE(list.selectedRows(), QList<int>{1});

        QSignalSpy edits(&list, &ImageListView::captionEdited);
        auto *report = list.findChild<QTreeView *>(QStringLiteral("ListView1Report"));
        // Editing through the model emits captionEdited with row 1 and the new text but leaves the
        // caption as b.bmp; the edit is only reported.
        QVERIFY(report->model()->setData(report->model()->index(1, 0), QStringLiteral("new.bmp")));
        QCOMPARE(edits.size(), 1);
        QCOMPARE(edits.first().at(0).toInt(), 1);
        QCOMPARE(edits.first().at(1).toString(), QStringLiteral("new.bmp"));
        QCOMPARE(list.caption(1), QStringLiteral("b.bmp"));

        list.clearItems();
        list.selectAll();
        // selectAll on an empty list selects nothing.
        QVERIFY(list.selectedRows().isEmpty());
    }
};

// Makes a QApplication, as the list is a widget.
QTEST_MAIN(TestImageListView)
#include "test_imagelistview.moc"
