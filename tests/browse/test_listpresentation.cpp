/*
 * Tests how a listing row is shown: sizeText, dateText under a given locale, listColumns reading
 * size and modification time from a real file, and compareCaptions as the caption sort order. Each
 * data-driven test fills a row table in its _data slot and checks one call per row.
 */
#include "browse/captionorder.h"
#include "browse/listpresentation.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace pelorin;

class TestListPresentation : public QObject
{
    Q_OBJECT
private slots:
    void sizeText_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << qint64(0) << "0 Bytes";
        // Sizes up to 1024 are shown in bytes and larger ones in whole K. Halves round to even:
        // 1536 is 1.5K and gives 2K, 2560 is 2.5K and gives 2K, and 3584 is 3.5K and gives 4K. 5
        // GiB checks values beyond 32 bits.
        QTest::newRow("limit") << qint64(1024) << "1024 Bytes";
        QTest::newRow("just above") << qint64(1025) << "1K";
        QTest::newRow("half up to even") << qint64(1536) << "2K";
        QTest::newRow("below half") << qint64(2047) << "2K";
        QTest::newRow("half down to even") << qint64(2560) << "2K";
        QTest::newRow("half up to four") << qint64(3584) << "4K";
        QTest::newRow("above 4 GiB") << qint64(5) * 1024 * 1024 * 1024 << "5242880K";
    }
    void sizeText()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, expected);
        QCOMPARE(pelorin::sizeText(bytes), expected);
    }

    void dateText_data()
    {
        const QLocale us(QLocale::English, QLocale::UnitedStates);
        const QLocale c(QLocale::C);
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("expected");
        QTest::newRow("afternoon") << us << QTime(13, 45, 30) << "3/5/24 1:45:30 PM";
        // Seconds are cut down to an even number, so 13:45:31.9 shows as :30.
        QTest::newRow("odd second cut to even") << us << QTime(13, 45, 31, 900) << "3/5/24 1:45:30 PM";
        // The time is left out when it falls within the first two seconds after midnight, which
        // leaves only the locale's short date.
        QTest::newRow("midnight") << us << QTime(0, 0) << "3/5/24";
        QTest::newRow("one second past midnight") << us << QTime(0, 0, 1) << "3/5/24";
        QTest::newRow("two seconds past midnight") << us << QTime(0, 0, 2) << "3/5/24 12:00:02 AM";
        QTest::newRow("C locale, no zone name") << c << QTime(9, 5, 4) << "5 Mar 2024 09:05:04";
    }
    void dateText()
    {
        QFETCH(QLocale, locale);
        QFETCH(QTime, time);
        QFETCH(QString, expected);
        QCOMPARE(pelorin::dateText(QDateTime(QDate(2024, 3, 5), time), locale), expected);
    }

    void columnsOfAFileAndOfAVanishedOne()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.bmp"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 1536 bytes should give "2K". The data is flushed before the time is set so that writing
        // it later does not change the modification time.
        file.write(QByteArray(1536, 'x'));
        QVERIFY(file.flush());
        QVERIFY(file.setFileTime(QDateTime(QDate(2023, 12, 31), QTime(0, 0)), QFileDevice::FileModificationTime));
        file.close();
        const QLocale us(QLocale::English, QLocale::UnitedStates);
        const ListColumns columns = listColumns(path, us);
        QCOMPARE(columns.size, QStringLiteral("2K"));
        // The modification time is midnight, so only the date is shown.
        QCOMPARE(columns.date, QStringLiteral("12/31/23"));

        QVERIFY(QFile::remove(path));
        // A file that no longer exists, and a folder, both give empty columns.
        const ListColumns gone = listColumns(path, us);
        QVERIFY(gone.size.isEmpty() && gone.date.isEmpty());
        QVERIFY(listColumns(dir.path(), us).size.isEmpty()); // a directory is no file
    }

    // Captions sort alphabetically, and a lower-case letter comes before its upper-case
    // form, also where the system locale is C (which would put every capital first).
    void captionOrder()
    {
        QStringList captions{QStringLiteral("B.jpg"),  QStringLiteral("b.jpg"), QStringLiteral("A.jpg"),
                             QStringLiteral("ab.jpg"), QStringLiteral("a.jpg"), QStringLiteral("Ab.jpg"),
                             QStringLiteral("aB.jpg")};
        std::sort(captions.begin(), captions.end(),
                  [](const QString &x, const QString &y) { return compareCaptions(x, y) < 0; });
        const QStringList expected{QStringLiteral("a.jpg"),  QStringLiteral("A.jpg"),  QStringLiteral("ab.jpg"),
                                   QStringLiteral("aB.jpg"), QStringLiteral("Ab.jpg"), QStringLiteral("b.jpg"),
                                   QStringLiteral("B.jpg")};
        QCOMPARE(captions, expected);
        QCOMPARE(compareCaptions(QStringLiteral("x.png"), QStringLiteral("x.png")), 0);
    }
};

QTEST_GUILESS_MAIN(TestListPresentation)
#include "test_listpresentation.moc"
