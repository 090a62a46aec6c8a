#include "output/printlayout.h"

#include <QTest>

using namespace pelorin;

class TestPrintLayout : public QObject
{
    Q_OBJECT

    static int tenPerChar(const QString &text) { return 10 * int(text.size()); }

private slots:
    void centredByHalvingEachWidth_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("text");
        QTest::addColumn<int>("x");
        QTest::newRow("even") << 4800 << 300 << 2250;
        QTest::newRow("odd page, odd text") << 4801 << 301 << 2250; // 2400 - 150, not (4801 - 301) / 2
        QTest::newRow("text wider than page") << 100 << 301 << -100;
    }
    void centredByHalvingEachWidth()
    {
        QFETCH(int, page);
        QFETCH(int, text);
        QFETCH(int, x);
        QCOMPARE(layout::centredX(page, text), x);
    }

    void decorations()
    {
        layout::Decorations all{true, QStringLiteral("Head"), true, QStringLiteral("Foot note"), true};
        const auto lines = layout::pageDecorations({4800, 6600}, all, 7, tenPerChar);
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0].text, QStringLiteral("Head"));
        QCOMPARE(lines[0].topLeft, QPoint(2400 - 20, 0));
        QCOMPARE(lines[1].text, QStringLiteral("Foot note"));
        QCOMPARE(lines[1].topLeft, QPoint(2400 - 45, 6450));
        QCOMPARE(lines[2].text, QStringLiteral("Page 7"));
        QCOMPARE(lines[2].topLeft, QPoint(2400 - 30, 6550));
        // Lines of 40 pixels fit where they belong.
        QCOMPARE(layout::pageDecorations({4800, 6600}, all, 7, tenPerChar, 40), lines);
        // Taller lines would run off the bottom: the page number ends on the page, the
        // foot note sits above it.
        const auto tall = layout::pageDecorations({4800, 6600}, all, 7, tenPerChar, 80);
        QCOMPARE(tall[0].topLeft.y(), 0);
        QCOMPARE(tall[1].topLeft.y(), 6440);
        QCOMPARE(tall[2].topLeft.y(), 6520);

        // Boxes cleared, or empty texts, print nothing.
        QVERIFY(layout::pageDecorations({4800, 6600}, {false, QStringLiteral("x"), false, QStringLiteral("y"), false},
                                        1, tenPerChar)
                    .isEmpty());
        const auto pageOnly = layout::pageDecorations({4800, 6600}, {true, {}, true, {}, true}, 1, tenPerChar);
        QCOMPARE(pageOnly.size(), 1);
        QCOMPARE(pageOnly[0].text, QStringLiteral("Page 1"));
    }

    void imageRectangle()
    {
        QCOMPARE(layout::imageRect(3, {600, 400}), QRect(QPoint(0, 100), QPoint(1799, 1299)));
        QCOMPARE(layout::imageRect(1, {32, 32}), QRect(0, 100, 32, 32));
    }

    void sheetWorkedLayout()
    {
        // Letter at 600 dpi without margins: 15 cells a row, 20 rows, 300 a page.
        const auto sheet = layout::thumbnailSheet({4800, 6600}, 3, {70, 70}, 301);
        QCOMPARE(sheet.cells[0], (layout::SheetCell{1, QRect(0, 100, 210, 210)}));
        QCOMPARE(sheet.cells[1].cell.topLeft(), QPoint(320, 100));
        QCOMPARE(sheet.cells[14].cell.topLeft(), QPoint(4480, 100));
        QCOMPARE(sheet.cells[15].cell.topLeft(), QPoint(0, 420));
        QCOMPARE(sheet.cells[299], (layout::SheetCell{1, QRect(4480, 6180, 210, 210)}));
        QCOMPARE(sheet.cells[300], (layout::SheetCell{2, QRect(0, 100, 210, 210)}));
        QCOMPARE(sheet.pageCount, 2);
    }

    void sheetPageCounts_data()
    {
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("pages");
        QTest::newRow("empty list: decorations only") << 0 << 1;
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("one short of a page") << 299 << 1;
        QTest::newRow("last item completes the page") << 300 << 2;
        QTest::newRow("two full pages") << 600 << 3;
    }
    void sheetPageCounts()
    {
        QFETCH(int, items);
        QFETCH(int, pages);
        QCOMPARE(layout::thumbnailSheet({4800, 6600}, 3, {70, 70}, items).pageCount, pages);
    }

    void sheetCellWiderThanPage()
    {
        // Every cell wraps, and a page too short for one row breaks after every item;
        // nothing loops or divides by zero.
        const auto sheet = layout::thumbnailSheet({100, 300}, 6, {70, 70}, 3);
        QCOMPARE(sheet.cells.size(), 3);
        QCOMPARE(sheet.cells[2].page, 3);
        QCOMPARE(sheet.pageCount, 4);
    }

    void progress_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("percent");
        QTest::newRow("first") << 0 << 7 << 0;
        QTest::newRow("last of 7") << 6 << 7 << 86;
        QTest::newRow("half to even, down") << 1 << 8 << 12; // 12.5
        QTest::newRow("half to even, up") << 3 << 8 << 38;   // 37.5
        QTest::newRow("last of 200") << 199 << 200 << 100;   // 99.5 rounds to the even 100
        QTest::newRow("last of 1") << 0 << 1 << 0;
        QTest::newRow("no items") << 0 << 0 << 0;
    }
    void progress()
    {
        QFETCH(int, index);
        QFETCH(int, count);
        QFETCH(int, percent);
        QCOMPARE(layout::progressPercent(index, count), percent);
    }

    void fontSpecimenLines()
    {
        const QStringList fonts{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
        auto height = [](const QString &font) { return font == QLatin1String("B") ? 88 : 38; };
        // Wide page: two fonts a line, the odd last one alone; a line is as high as its last font.
        const auto wide = layout::fontSpecimen({4800, 6600}, fonts, height);
        QCOMPARE(wide.size(), 2);
        QCOMPARE(wide[0].fonts, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
        QCOMPARE(wide[1].fonts, QStringList{QStringLiteral("C")});
        QCOMPARE(wide[1].y, 100);
        // A page of 2000 or less: one font a line.
        const auto narrow = layout::fontSpecimen({2000, 6600}, fonts, height);
        QCOMPARE(narrow.size(), 3);
        QCOMPARE(narrow[1].y, 50);
        QCOMPARE(narrow[2].y, 150);
        // A line starting above the bottom edge stays there; the next one goes to a new page.
        const auto paged = layout::fontSpecimen({1000, 60}, fonts, height);
        QCOMPARE(paged[0].y, 0);
        QCOMPARE(paged[1].y, 50);
        QCOMPARE(paged[1].page, 1);
        QCOMPARE(paged[2].page, 2);
        QCOMPARE(paged[2].y, 0);
    }
};

QTEST_GUILESS_MAIN(TestPrintLayout)
#include "test_printlayout.moc"
