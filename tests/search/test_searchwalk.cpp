/*
 * Tests findImageFiles, the recursive image search, and its type table: the entry texts, the
 * extensions each row stands for, the order of the results, which files and directories are found
 * or passed over, and the errors raised for a bad root. walkOnce is a separate reference walk, run
 * once per extension, and the single-pass search must match it path for path. Each test builds its
 * own tree in a temporary directory with makeFile, which creates the parent directories and sets
 * the file's size.
 */
#include "platform/error.h"
#include "search/searchwalk.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// The size is given by resize rather than by writing data, so a test can check a file's reported
// size.
void makeFile(const QString &path, qint64 size = 10)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(size));
}

QStringList pathsOf(const QStringList &hits)
{
    return hits;
}

// The search as one walk of the tree per extension: in each directory its own matching
// files in directory order, then each sub-directory's subtree in directory order.
void walkOnce(const QString &dir, const QString &ext, QStringList &out)
{
    // The Hidden and System flags make hidden files and special files count. Both iterators go in
    // directory order, not in sorted order.
    QDirIterator files(dir, QDir::Files | QDir::Hidden | QDir::System);
    while (files.hasNext()) {
        const QString path = files.next();
        // The suffix is compared in lower case, so UPPER.BMP matches bmp. For tif, the four-letter
        // tiff also matches.
        const QString suffix = files.fileInfo().suffix().toLower();
        if (suffix == ext || (ext == QLatin1String("tif") && suffix == QLatin1String("tiff")))
            out << path;
    }
    // NoSymLinks keeps a link to a directory from being entered. Any directory name containing a
    // period, including a leading dot, is not descended into.
    QDirIterator subs(dir, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks);
    while (subs.hasNext()) {
        subs.next();
        if (!subs.fileName().contains(QLatin1Char('.')))
            walkOnce(subs.filePath(), ext, out);
    }
}

} // namespace

class TestSearchWalk : public QObject
{
    Q_OBJECT
private slots:
    void typeEntriesAndExtensions()
    {
        // Eleven entries: All Files at row 0, which stands for all ten extensions, then one row
        // per extension, so row 4 is gif, row 9 is tif and row 10 is wmf. Rows outside 0 to 10
        // give no extensions.
        const QStringList entries = pelorin::searchTypeEntries();
        QCOMPARE(entries.size(), 11);
        QCOMPARE(entries.first(), QStringLiteral("*.*        All Files"));
        QCOMPARE(entries.at(9), QStringLiteral("*.Tif     Tiff Files"));
        QCOMPARE(pelorin::searchExtensions(0).join(QLatin1Char(',')),
                 QStringLiteral("bmp,dib,emf,gif,ico,jpg,pcx,png,tif,wmf"));
        QCOMPARE(pelorin::searchExtensions(4), QStringList{QStringLiteral("gif")});
        QCOMPARE(pelorin::searchExtensions(10), QStringList{QStringLiteral("wmf")});
        QVERIFY(pelorin::searchExtensions(-1).isEmpty());
        QVERIFY(pelorin::searchExtensions(11).isEmpty());
    }

    // A sub-directory's bmp comes before the root's gif; within a type, a directory's own
    // files before its sub-directories.
    void allFilesComeByTypeThenDepthFirst()
    {
        QTemporaryDir dir;
        const QString root = dir.path() + QLatin1Char('/');
        makeFile(root + QStringLiteral("a.gif"));
        makeFile(root + QStringLiteral("sub/b.bmp"));
        makeFile(root + QStringLiteral("sub/deeper/c.GIF"));
        makeFile(root + QStringLiteral("z.bmp"));
        // Both bmp files come before any gif. Within bmp, the root's own z.bmp precedes sub/b.bmp,
        // and c.GIF matches despite its case.
        const QStringList paths = pathsOf(pelorin::findImageFiles(root, pelorin::searchExtensions(0)));
        QCOMPARE(paths, (QStringList{root + QStringLiteral("z.bmp"), root + QStringLiteral("sub/b.bmp"),
                                     root + QStringLiteral("a.gif"), root + QStringLiteral("sub/deeper/c.GIF")}));
    }

    // On a bushy tree the one pass gives exactly what ten separate walks give.
    void onePassEqualsOneWalkPerType()
    {
        // The files take extensions in rotation from the ten types plus TIFF and txt, twelve in
        // all, so n=10 gives TIFF and n=11 gives txt. That is 3 top directories at 3 depths with 5
        // files each, plus 6 in the root, 51 files in all.
        QTemporaryDir dir;
        const QString root = dir.path();
        const QStringList exts =
            pelorin::searchExtensions(0) + QStringList{QStringLiteral("TIFF"), QStringLiteral("txt")};
        int n = 0;
        for (const QString &a : {QStringLiteral("p"), QStringLiteral("q"), QStringLiteral("r")}) {
            // An empty b puts files straight into p, q and r. /s and /t/u add deeper levels, with
            // t holding only u.
            for (const QString &b : {QStringLiteral(""), QStringLiteral("/s"), QStringLiteral("/t/u")}) {
                for (int i = 0; i < 5; ++i, ++n)
                    makeFile(QStringLiteral("%1/%2%3/f%4.%5").arg(root, a, b).arg(n).arg(exts.at(n % exts.size())));
            }
        }
        for (int i = 0; i < 6; ++i, ++n)
            makeFile(QStringLiteral("%1/r%2.%3").arg(root).arg(n).arg(exts.at(n % exts.size())));
        QStringList expected;
        // The reference is one full walk per extension, joined in the order of the extensions.
        for (const QString &ext : pelorin::searchExtensions(0))
            walkOnce(root, ext, expected);
        // 47 of the 51 files are hits, all except the four txt files, so this guards that the
        // comparison covers a real tree.
        QVERIFY(expected.size() > 40);
        QCOMPARE(pathsOf(pelorin::findImageFiles(root, pelorin::searchExtensions(0))), expected);
        QStringList onlyTif;
        walkOnce(root, QStringLiteral("tif"), onlyTif);
        // Row 9 alone must equal a single tif walk, tiff files included.
        QCOMPARE(pathsOf(pelorin::findImageFiles(root, pelorin::searchExtensions(9))), onlyTif);
    }

    void skipsAndFinds()
    {
        QTemporaryDir dir;
        const QString root = dir.path() + QLatin1Char('/');
        makeFile(root + QStringLiteral(".hidden.bmp"));           // hidden file: found
        makeFile(root + QStringLiteral("UPPER.BMP"), 1536);       // case: found, with its size
        makeFile(root + QStringLiteral("new\nline é.bmp"));       // odd name: found as it is
        makeFile(root + QStringLiteral("old.photos/in.bmp"));     // period in the directory name
        makeFile(root + QStringLiteral(".hiddendir/in.bmp"));     // dot directory
        makeFile(root + QStringLiteral("plain/in.bmp"));          // found
        makeFile(root + QStringLiteral("x.bmpx"));                // other extension
        QVERIFY(QDir(root).mkpath(QStringLiteral("folder.bmp"))); // a directory is no hit
        QVERIFY(QFile::link(root + QStringLiteral("plain"), root + QStringLiteral("loop")));         // not followed
        QVERIFY(QFile::link(root + QStringLiteral("UPPER.BMP"), root + QStringLiteral("link.bmp"))); // a file: found
        // The named pipe, folder.bmp, loop and x.bmpx are not among the expected hits below, while
        // the link to a file is.
        QVERIFY(::mkfifo(QFile::encodeName(root + QStringLiteral("pipe.bmp")).constData(), 0600) == 0);

        const QStringList paths = pelorin::findImageFiles(root, {QStringLiteral("bmp")});
        // Sorted before comparing, because this test checks which files are found, not their
        // order.
        QStringList sorted = paths;
        sorted.sort();
        QCOMPARE(sorted, (QStringList{root + QStringLiteral(".hidden.bmp"), root + QStringLiteral("UPPER.BMP"),
                                      root + QStringLiteral("link.bmp"), root + QStringLiteral("new\nline é.bmp"),
                                      root + QStringLiteral("plain/in.bmp")}));
    }

    void skipsDirectoriesWithTheHiddenOrSystemAttribute()
    {
        QTemporaryDir dir;
        const QString root = dir.path() + QLatin1Char('/');
        makeFile(root + QStringLiteral("hid/a.png"));
        makeFile(root + QStringLiteral("sys/b.png"));
        makeFile(root + QStringLiteral("arch/c.png"));
        // Sets the user.DOSATTRIB extended attribute on a directory. It returns false where the
        // file system refuses user attributes.
        const auto set = [&](const char *name, const QByteArray &value) {
            return ::setxattr(QFile::encodeName(root + QLatin1String(name)).constData(), "user.DOSATTRIB",
                              value.constData(), size_t(value.size()), 0) == 0;
        };
        // The first set also serves as a probe: if it fails, the whole test is skipped.
        if (!set("hid", QByteArray("0x2\0", 4)))
            QSKIP("user extended attributes are not supported here");
        // The binary record, version 3: version, level, flags, then the attributes.
        QVERIFY(set("sys", QByteArray::fromHex("0300030001000000040000000000000000000000")));
        QVERIFY(set("arch", QByteArray("0x20")));
        // Only arch's image remains. hid and sys are passed over together with their contents.
        QCOMPARE(pathsOf(pelorin::findImageFiles(root, {QStringLiteral("png")})),
                 QStringList{root + QStringLiteral("arch/c.png")});
    }

    void unreadableDirectoryIsPassedOver()
    {
        if (::geteuid() == 0)
            QSKIP("permissions do not bind the superuser");
        QTemporaryDir dir;
        const QString root = dir.path() + QLatin1Char('/');
        makeFile(root + QStringLiteral("closed/a.jpg"));
        makeFile(root + QStringLiteral("open/b.jpg"));
        // Removing every permission makes closed unreadable. The search must go on and still find
        // open/b.jpg.
        QVERIFY(QFile::setPermissions(root + QStringLiteral("closed"), QFileDevice::Permissions()));
        const QStringList paths = pathsOf(pelorin::findImageFiles(root, {QStringLiteral("jpg")}));
        // Permissions are given back before the comparison, because a failing check returns at
        // once and QTemporaryDir must still be able to delete closed.
        QFile::setPermissions(root + QStringLiteral("closed"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(paths, QStringList{root + QStringLiteral("open/b.jpg")});
    }

    void missingRootRaises()
    {
        QTemporaryDir dir;
        // A root that does not exist and a root that is a regular file both raise InOutError.
        QVERIFY_THROWS_EXCEPTION(pelorin::InOutError, pelorin::findImageFiles(dir.path() + QStringLiteral("/gone/"),
                                                                              {QStringLiteral("bmp")}));
        makeFile(dir.path() + QStringLiteral("/file.bmp"));
        QVERIFY_THROWS_EXCEPTION(pelorin::InOutError, pelorin::findImageFiles(dir.path() + QStringLiteral("/file.bmp"),
                                                                              {QStringLiteral("bmp")}));
    }
};

QTEST_GUILESS_MAIN(TestSearchWalk)
#include "test_searchwalk.moc"
