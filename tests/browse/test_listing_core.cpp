/*
 * Tests the folder-listing helpers and pins down their exact results. CollectFiles appends to a
 * caller's list the names of files in one folder whose extension matches without regard to case,
 * optionally keeping only files under a strict size cap. listingExtensions turns a filter into
 * extensions, progressPercent rounds half to even, and fileCountText picks singular or plural.
 * Each test builds files in its own QTemporaryDir with makeFile and compares sorted names through
 * collect.
 */
#include "browse/listing.h"
#include "platform/error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace pelorin;

namespace {

// Sets the length with resize instead of writing bytes, so sizes such as 102399 are exact; a
// failed QVERIFY here ends only this helper, though the test is still marked failed.
void makeFile(const QString &dir, const QString &name, qint64 size = 10)
{
    QFile file(dir + QLatin1Char('/') + name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(size));
}

// Sorts because the order CollectFiles finds files in is not relied on. QStringList::sort is
// case-sensitive by code point, so the expected lists read ".hidden.bmp", "A.BMP", "a.bmp",
// "b.Bmp", "link.bmp".
QStringList collect(const QString &dir, const QString &extension, SizeLimit limit = {})
{
    QStringList names;
    CollectFiles(dir, extension, limit, names);
    names.sort();
    return names;
}

} // namespace

class TestListingCore : public QObject
{
    Q_OBJECT
private slots:
    void collectsMatchingFilesOnly()
    {
        QTemporaryDir dir;
        makeFile(dir.path(), QStringLiteral("a.bmp"));
        makeFile(dir.path(), QStringLiteral("A.BMP"));
        makeFile(dir.path(), QStringLiteral("b.Bmp"));
        makeFile(dir.path(), QStringLiteral(".hidden.bmp"));
        makeFile(dir.path(), QStringLiteral("c.bmpx"));
        makeFile(dir.path(), QStringLiteral("bmp"));
        makeFile(dir.path(), QStringLiteral("d.gif"));
        // A folder named like an image and a link to that folder must be skipped, while a link to
        // a regular file is listed. Hidden names count, but "c.bmpx" and a bare "bmp" with no dot
        // do not.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("x.bmp")));
        QVERIFY(QFile::link(dir.path() + QStringLiteral("/a.bmp"), dir.path() + QStringLiteral("/link.bmp")));
        QVERIFY(QFile::link(dir.path() + QStringLiteral("/x.bmp"), dir.path() + QStringLiteral("/dirlink.bmp")));

        QCOMPARE(collect(dir.path(), QStringLiteral("bmp")),
                 (QStringList{QStringLiteral(".hidden.bmp"), QStringLiteral("A.BMP"), QStringLiteral("a.bmp"),
                              QStringLiteral("b.Bmp"), QStringLiteral("link.bmp")}));
        QCOMPARE(collect(dir.path(), QStringLiteral("gif")), QStringList{QStringLiteral("d.gif")});
        QCOMPARE(collect(dir.path(), QStringLiteral("png")), QStringList{});
    }

    // TIFF files come with either extension; no other type takes a longer one.
    void tifFindsTiffToo()
    {
        QTemporaryDir dir;
        // "tif" also matches ".tiff" in any case, but not longer endings such as "tiffx" or
        // "tifff".
        for (const char *name : {"a.tif", "b.TIFF", "c.tiff", "d.tiffx", "e.jpeg", "f.tifff"})
            makeFile(dir.path(), QString::fromLatin1(name));
        QCOMPARE(collect(dir.path(), QStringLiteral("tif")),
                 (QStringList{QStringLiteral("a.tif"), QStringLiteral("b.TIFF"), QStringLiteral("c.tiff")}));
        // Extensions are not aliased in general: "jpg" does not pick up "e.jpeg".
        QCOMPARE(collect(dir.path(), QStringLiteral("jpg")), QStringList{});
    }

    void sizeLimitIsStrict()
    {
        QTemporaryDir dir;
        // With limit {true, 100} the cap is 100 * 1024 bytes and is strict, so 102399 bytes
        // passes, 102400 does not, and an empty file passes.
        makeFile(dir.path(), QStringLiteral("under.bmp"), 100 * 1024 - 1);
        makeFile(dir.path(), QStringLiteral("exact.bmp"), 100 * 1024);
        makeFile(dir.path(), QStringLiteral("empty.bmp"), 0);
        QCOMPARE(collect(dir.path(), QStringLiteral("bmp"), {true, 100}),
                 (QStringList{QStringLiteral("empty.bmp"), QStringLiteral("under.bmp")}));
        // When the first field is false the number is ignored and all three files are listed.
        QCOMPARE(collect(dir.path(), QStringLiteral("bmp"), {false, 100}).size(), 3);
    }

    void appendsAndKeepsEarlierNames()
    {
        QTemporaryDir dir;
        makeFile(dir.path(), QStringLiteral("a.png"));
        QStringList names{QStringLiteral("earlier.bmp")};
        // Names already in the list stay first, and new names are appended after them.
        CollectFiles(dir.path(), QStringLiteral("png"), {}, names);
        QCOMPARE(names, (QStringList{QStringLiteral("earlier.bmp"), QStringLiteral("a.png")}));
    }

    void missingDirectoryRaises()
    {
        QTemporaryDir dir;
        QStringList names;
        // A missing folder raises InOutError and adds nothing to the list.
        QVERIFY_THROWS_EXCEPTION(InOutError,
                                 CollectFiles(dir.path() + QStringLiteral("/gone"), QStringLiteral("bmp"), {}, names));
        QVERIFY(names.isEmpty());
    }

    void extensionsOfFilter_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("expected");
        // An empty filter is treated as "bmp".
        QTest::newRow("empty counts as bmp") << QString() << QStringList{QStringLiteral("bmp")};
        QTest::newRow("one type") << QStringLiteral("tif") << QStringList{QStringLiteral("tif")};
        // "all" expands to these ten extensions in this order.
        QTest::newRow("all") << QStringLiteral("all")
                             << QString::fromLatin1("bmp gif ico jpg pcx png tif wmf emf dib").split(QLatin1Char(' '));
    }
    void extensionsOfFilter()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, expected);
        QCOMPARE(listingExtensions(filter), expected);
    }

    void progressRoundsHalfToEven_data()
    {
        QTest::addColumn<int>("i");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("expected");
        // Halves round to even: 1/8 is 12.5 and gives 12, 3/8 is 37.5 and gives 38, and 1/200 is
        // 0.5 and gives 0. Other fractions round to nearest, so 9999/10000 gives 100.
        QTest::newRow("1/8 = 12.5") << 1 << 8 << 12;
        QTest::newRow("3/8 = 37.5") << 3 << 8 << 38;
        QTest::newRow("1/200 = 0.5") << 1 << 200 << 0;
        QTest::newRow("3/200 = 1.5") << 3 << 200 << 2;
        QTest::newRow("2/3 = 66.7") << 2 << 3 << 67;
        QTest::newRow("1/3 = 33.3") << 1 << 3 << 33;
        QTest::newRow("99/100") << 99 << 100 << 99;
        QTest::newRow("large count") << 9999 << 10000 << 100;
    }
    void progressRoundsHalfToEven()
    {
        QFETCH(int, i);
        QFETCH(int, count);
        QFETCH(int, expected);
        QCOMPARE(progressPercent(i, count), expected);
    }

    void countText()
    {
        // Only a count of exactly 1 takes the singular, and 0 takes the plural.
        QCOMPARE(fileCountText(0), QStringLiteral("0 Files"));
        QCOMPARE(fileCountText(1), QStringLiteral("1 File"));
        QCOMPARE(fileCountText(100), QStringLiteral("100 Files"));
    }
};

QTEST_GUILESS_MAIN(TestListingCore)
#include "test_listing_core.moc"
