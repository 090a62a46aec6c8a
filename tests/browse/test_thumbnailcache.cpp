// The shared thumbnail cache on its own: the form of the entries (names, keys, modes),
// entries written by other programs, the checks that keep stale or damaged entries
// out, failures, shared repositories, and keeping entries in step with copy, move,
// rename and delete.

#include "browse/thumbnailcache.h"
#include "browse/thumbnailpng.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent>

#include <atomic>

#include <sys/stat.h>
#include <utime.h>

using namespace pelorin;

namespace {

QImage filled(QSize size, QRgb colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Sets the file's modification time to whole seconds, as another program saw it.
void setMTime(const QString &path, qint64 seconds)
{
    const utimbuf times{time_t(seconds), time_t(seconds)};
    QCOMPARE(::utime(QFile::encodeName(path).constData(), &times), 0);
}

int modeOf(const QString &path)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

// An entry as another program writes it, through Qt's own PNG writer.
void writeForeignEntry(const QString &entryFile, const QImage &image, const QMap<QString, QString> &keys)
{
    QDir().mkpath(QFileInfo(entryFile).absolutePath());
    QImage copy = image;
    for (auto it = keys.begin(); it != keys.end(); ++it)
        copy.setText(it.key(), it.value());
    QVERIFY(copy.save(entryFile, "png"));
}

} // namespace

class TestThumbnailCache : public QObject
{
    Q_OBJECT

    QTemporaryDir mDir;
    QString mRoot;
    QString mPhoto;

private slots:
    void init()
    {
        QVERIFY(mDir.isValid());
        mRoot = mDir.filePath(QStringLiteral("cache%1/thumbnails").arg(QLatin1String(QTest::currentTestFunction())));
        mPhoto = mDir.filePath(QStringLiteral("photo %1.jpg").arg(QLatin1String(QTest::currentTestFunction())));
        writeBytes(mPhoto, QByteArray(5000, 'x'));
    }

    // URIs are escaped as the desktop escapes them, so the MD5 names the same file that
    // other programs look for.
    void uriEscaping_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("uri");
        QTest::newRow("plain") << "/home/a/b.jpg" << QByteArray("file:///home/a/b.jpg");
        QTest::newRow("space and hash") << "/a b/#1.jpg" << QByteArray("file:///a%20b/%231.jpg");
        QTest::newRow("kept punctuation") << "/x/!$&'()*+,-.:=@_~.png" << QByteArray("file:///x/!$&'()*+,-.:=@_~.png");
        QTest::newRow("escaped punctuation")
            << "/x/%;?[]{}<>\"^`|\\.png" << QByteArray("file:///x/%25%3B%3F%5B%5D%7B%7D%3C%3E%22%5E%60%7C%5C.png");
        QTest::newRow("utf-8") << QStringLiteral("/fotos/%1.jpg").arg(QChar(0xfc))
                               << QByteArray("file:///fotos/%C3%BC.jpg");
    }
    void uriEscaping()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, uri);
        QCOMPARE(ThumbnailCache::fileUri(path), uri);
        const ThumbnailCache cache(QStringLiteral("/c/thumbnails"));
        QCOMPARE(cache.entryPath(ThumbnailCache::Flavour::Normal, path),
                 QStringLiteral("/c/thumbnails/normal/") +
                     QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex()) +
                     QStringLiteral(".png"));
    }

    // What we write is an entry by the standard's rules, read back with another reader:
    // the name, the required and optional keys, at most 128 pixels a side for a normal
    // tile and 256 for a large one, mode 0600 in directories of mode 0700.
    void writtenEntryFollowsTheStandard_data()
    {
        QTest::addColumn<QSize>("tile");
        QTest::addColumn<QString>("flavour");
        QTest::addColumn<QSize>("entrySize");
        QTest::addColumn<bool>("alpha");
        QTest::newRow("normal") << QSize(70, 70) << "normal" << QSize(128, 96) << false;
        QTest::newRow("normal at its largest") << QSize(128, 20) << "normal" << QSize(128, 96) << false;
        QTest::newRow("normal, a few rows repeated") << QSize(100, 120) << "normal" << QSize(128, 96) << false;
        QTest::newRow("large") << QSize(150, 150) << "large" << QSize(256, 192) << false;
        QTest::newRow("with transparency") << QSize(70, 70) << "normal" << QSize(128, 96) << true;
    }
    void writtenEntryFollowsTheStandard()
    {
        QFETCH(QSize, tile);
        QFETCH(QString, flavour);
        QFETCH(QSize, entrySize);
        QFETCH(bool, alpha);
        const ThumbnailCache cache(mRoot);
        const FileStamp stamp = fileStamp(mPhoto);
        QImage picture = filled(QSize(1000, 750), 0xff336699);
        if (alpha) {
            picture = picture.convertToFormat(QImage::Format_ARGB32);
            for (int y = 730; y < 750; ++y)
                for (int x = 0; x < 1000; ++x)
                    picture.setPixel(x, y, 0x00000000);
        }
        QVERIFY(cache.store(mPhoto, stamp, picture, QSize(4000, 3000), tile));

        const QByteArray uri = ThumbnailCache::fileUri(mPhoto);
        const QString entryFile = mRoot + QLatin1Char('/') + flavour + QLatin1Char('/') +
                                  QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex()) +
                                  QStringLiteral(".png");
        const QImage entry(entryFile, "png");
        QCOMPARE(entry.size(), entrySize);
        QCOMPARE(entry.pixel(5, 5), 0xff336699);
        QCOMPARE(entry.hasAlphaChannel(), alpha);
        if (alpha)
            QCOMPARE(qAlpha(entry.pixel(5, entrySize.height() - 1)), 0);
        QProcess check;
        check.start(QStringLiteral("pngcheck"), {entryFile});
        QVERIFY(check.waitForFinished());
        QVERIFY2(check.exitCode() == 0, check.readAllStandardOutput().constData());
        QCOMPARE(entry.text(QStringLiteral("Thumb::URI")), QString::fromLatin1(uri));
        QCOMPARE(entry.text(QStringLiteral("Thumb::MTime")),
                 QString::number(QFileInfo(mPhoto).lastModified().toSecsSinceEpoch()));
        QCOMPARE(entry.text(QStringLiteral("Thumb::Size")), QStringLiteral("5000"));
        QCOMPARE(entry.text(QStringLiteral("Thumb::Mimetype")), QStringLiteral("image/jpeg"));
        QCOMPARE(entry.text(QStringLiteral("Thumb::Image::Width")), QStringLiteral("4000"));
        QCOMPARE(entry.text(QStringLiteral("Thumb::Image::Height")), QStringLiteral("3000"));
        QCOMPARE(modeOf(entryFile), 0600);
        QCOMPARE(modeOf(mRoot), 0700);
        QCOMPARE(modeOf(mRoot + QLatin1Char('/') + flavour), 0700);
        // No temporary file is left beside the entry.
        QCOMPARE(QDir(QFileInfo(entryFile).absolutePath()).entryList(QDir::Files | QDir::Hidden).size(), 1);

        const std::optional<ThumbnailCache::Hit> hit = cache.find(mPhoto, stamp, tile);
        QVERIFY(hit);
        QCOMPARE(hit->picture.size(), entrySize);
        QCOMPARE(hit->originalSize, QSize(4000, 3000));
        QVERIFY(!hit->failed);
    }

    // Entries written by other programs (any PNG colour type, only the required keys)
    // are used; ones that do not match the file, or are damaged, are not.
    void entriesOfOtherPrograms_data()
    {
        QTest::addColumn<QString>("variant");
        QTest::addColumn<bool>("used");
        QTest::newRow("required keys only") << "plain" << true;
        QTest::newRow("grey palette picture") << "indexed" << true;
        QTest::newRow("matching size key") << "size" << true;
        QTest::newRow("other modification time") << "mtime" << false;
        QTest::newRow("no modification time") << "no mtime" << false;
        QTest::newRow("other URI") << "uri" << false;
        QTest::newRow("other size") << "wrong size" << false;
        QTest::newRow("truncated") << "truncated" << false;
        QTest::newRow("not a PNG") << "garbage" << false;
        QTest::newRow("too small for the tile") << "small" << false;
        QTest::newRow("larger than its flavour") << "oversized" << false;
    }
    void entriesOfOtherPrograms()
    {
        QFETCH(QString, variant);
        QFETCH(bool, used);
        const ThumbnailCache cache(mRoot);
        setMTime(mPhoto, 1700000000);
        const FileStamp stamp = fileStamp(mPhoto);
        const QString entryFile = cache.entryPath(ThumbnailCache::Flavour::Normal, mPhoto);
        QMap<QString, QString> keys{
            {QStringLiteral("Thumb::URI"), QString::fromLatin1(ThumbnailCache::fileUri(mPhoto))},
            {QStringLiteral("Thumb::MTime"), QStringLiteral("1700000000")}};
        QImage picture = filled(QSize(128, 96), 0xff808080);
        if (variant == QLatin1String("indexed"))
            picture = picture.convertToFormat(QImage::Format_Indexed8);
        else if (variant == QLatin1String("size"))
            keys.insert(QStringLiteral("Thumb::Size"), QStringLiteral("5000"));
        else if (variant == QLatin1String("mtime"))
            keys.insert(QStringLiteral("Thumb::MTime"), QStringLiteral("1700000001"));
        else if (variant == QLatin1String("no mtime"))
            keys.remove(QStringLiteral("Thumb::MTime"));
        else if (variant == QLatin1String("uri"))
            keys.insert(QStringLiteral("Thumb::URI"), QStringLiteral("file:///elsewhere.jpg"));
        else if (variant == QLatin1String("wrong size"))
            keys.insert(QStringLiteral("Thumb::Size"), QStringLiteral("5001"));
        else if (variant == QLatin1String("small"))
            picture = filled(QSize(48, 36), 0xff808080);
        else if (variant == QLatin1String("oversized"))
            picture = filled(QSize(200, 150), 0xff808080);
        writeForeignEntry(entryFile, picture, keys);
        if (variant == QLatin1String("truncated")) {
            QFile file(entryFile);
            QVERIFY(file.resize(file.size() - 20));
        } else if (variant == QLatin1String("garbage")) {
            writeBytes(entryFile, QByteArray(300, '\x89'));
        }

        const std::optional<ThumbnailCache::Hit> hit = cache.find(mPhoto, stamp, QSize(70, 70));
        QCOMPARE(bool(hit), used);
        if (used)
            QCOMPARE(hit->picture.pixel(0, 0), 0xff808080);
    }

    // A file changed within the same second, at the same size, no longer matches the
    // entry made of its earlier version.
    void changeWithinTheSameSecond()
    {
        const ThumbnailCache cache(mRoot);
        const FileStamp before = fileStamp(mPhoto);
        QVERIFY(cache.store(mPhoto, before, filled(QSize(128, 96), 0xff000000), QSize(128, 96), QSize(70, 70)));
        FileStamp after = before;
        after.mtimeNsec = (before.mtimeNsec + 1) % 1000000000;
        QVERIFY(cache.find(mPhoto, before, QSize(70, 70)));
        QVERIFY(!cache.find(mPhoto, after, QSize(70, 70)));
    }

    // The picture of a small file is its whole self and serves any tile; a picture
    // decoded too small for an entry is not recorded; a long panorama's normal entry
    // cannot serve a square tile, so it goes to the large flavour.
    void whatServesATile()
    {
        const ThumbnailCache cache(mRoot);
        const FileStamp stamp = fileStamp(mPhoto);
        QVERIFY(cache.store(mPhoto, stamp, filled(QSize(30, 20), 0xff102030), QSize(30, 20), QSize(150, 150)));
        QVERIFY(cache.find(mPhoto, stamp, QSize(150, 150)));
        QVERIFY(!cache.store(mPhoto, stamp, filled(QSize(100, 75), 0xff102030), QSize(800, 600), QSize(70, 70)));

        cache.fileRemoved(mPhoto);
        QVERIFY(cache.store(mPhoto, stamp, filled(QSize(2000, 100), 0xff102030), QSize(2000, 100), QSize(20, 10)));
        QVERIFY(!QFile::exists(cache.entryPath(ThumbnailCache::Flavour::Normal, mPhoto)));
        QVERIFY(QFile::exists(cache.entryPath(ThumbnailCache::Flavour::Large, mPhoto)));
        QVERIFY(cache.find(mPhoto, stamp, QSize(20, 10)));
        QVERIFY(!cache.find(mPhoto, stamp, QSize(70, 70)));
    }

    // A failed read is remembered with what the reader showed, and forgotten when the
    // file changes.
    void failures()
    {
        const ThumbnailCache cache(mRoot);
        setMTime(mPhoto, 1700000000);
        const QStringList messages{QStringLiteral("Bad JPEG header"), QStringLiteral("Reading jpg file failed")};
        QVERIFY(cache.storeFailure(mPhoto, fileStamp(mPhoto), messages, QImage(), QSize(70, 70)));
        QVERIFY(cache.failurePath(mPhoto).contains(QLatin1String("/fail/pelorin-")));
        std::optional<ThumbnailCache::Hit> hit = cache.find(mPhoto, fileStamp(mPhoto), QSize(70, 70));
        QVERIFY(hit && hit->failed);
        QCOMPARE(hit->messages, messages);
        QVERIFY(hit->picture.isNull());

        QVERIFY(cache.storeFailure(mPhoto, fileStamp(mPhoto), messages, filled(QSize(300, 300), 0xff00ff00),
                                   QSize(70, 70)));
        hit = cache.find(mPhoto, fileStamp(mPhoto), QSize(70, 70));
        QVERIFY(hit && hit->failed);
        QCOMPARE(hit->picture.pixel(0, 0), 0xff00ff00);

        setMTime(mPhoto, 1700000005);
        QVERIFY(!cache.find(mPhoto, fileStamp(mPhoto), QSize(70, 70)));
    }

    // A shared repository beside the files is read, by the relative URI, with its
    // optional stamps checked where present; it is never written.
    void sharedRepository()
    {
        const ThumbnailCache cache(mRoot);
        setMTime(mPhoto, 1700000000);
        const QString name = QFileInfo(mPhoto).fileName();
        const QByteArray relative = "./" + QByteArray(name.toUtf8()).replace(' ', "%20");
        const QString entryFile =
            mDir.filePath(QStringLiteral(".sh_thumbnails/normal/")) +
            QString::fromLatin1(QCryptographicHash::hash(relative, QCryptographicHash::Md5).toHex()) +
            QStringLiteral(".png");
        writeForeignEntry(entryFile, filled(QSize(128, 96), 0xff445566), {});
        std::optional<ThumbnailCache::Hit> hit = cache.find(mPhoto, fileStamp(mPhoto), QSize(70, 70));
        QVERIFY(hit);
        QCOMPARE(hit->picture.pixel(0, 0), 0xff445566);

        writeForeignEntry(entryFile, filled(QSize(128, 96), 0xff445566),
                          {{QStringLiteral("Thumb::MTime"), QStringLiteral("5")}});
        QVERIFY(!cache.find(mPhoto, fileStamp(mPhoto), QSize(70, 70)));
        QVERIFY(
            cache.store(mPhoto, fileStamp(mPhoto), filled(QSize(128, 96), 0xff000000), QSize(128, 96), QSize(70, 70)));
        QCOMPARE(QImage(entryFile).text(QStringLiteral("Thumb::MTime")), QStringLiteral("5"));
        QVERIFY(QDir(mDir.filePath(QStringLiteral(".sh_thumbnails"))).removeRecursively());
    }

    // The cache's own files are never thumbnailed; a cache that cannot be written
    // (here a file stands where its directory should be) makes store fail quietly.
    void filesTheCacheLeavesAlone()
    {
        const ThumbnailCache cache(mRoot);
        const QImage picture = filled(QSize(128, 96), 0xff000000);
        QVERIFY(cache.store(mPhoto, fileStamp(mPhoto), picture, QSize(128, 96), QSize(70, 70)));
        const QString own = cache.entryPath(ThumbnailCache::Flavour::Normal, mPhoto);
        QVERIFY(!cache.covers(own));
        QVERIFY(!cache.store(own, fileStamp(own), picture, QSize(128, 96), QSize(70, 70)));
        QVERIFY(!cache.find(own, fileStamp(own), QSize(70, 70)));

        const QString blocked = mDir.filePath(QStringLiteral("blocked"));
        writeBytes(blocked, "a file, not a directory");
        const ThumbnailCache unwritable(blocked + QStringLiteral("/thumbnails"));
        QVERIFY(!unwritable.store(mPhoto, fileStamp(mPhoto), picture, QSize(128, 96), QSize(70, 70)));
        QVERIFY(!unwritable.storeFailure(mPhoto, fileStamp(mPhoto), {QStringLiteral("a"), QStringLiteral("b")},
                                         QImage(), QSize(70, 70)));
        QVERIFY(!unwritable.find(mPhoto, fileStamp(mPhoto), QSize(70, 70)));
    }

    // Two processes listing the same folder write the same entries at once; a reader
    // meanwhile finds a whole entry of one of them or none, never a torn one, and no
    // temporary file is left behind.
    void concurrentWriters()
    {
        const ThumbnailCache cache(mRoot);
        const FileStamp stamp = fileStamp(mPhoto);
        const QList<QRgb> colours{0xff112233, 0xff445566};
        std::atomic<bool> done{false};
        std::atomic<int> found{0}, torn{0};
        QFuture<void> reader = QtConcurrent::run([&] {
            while (!done) {
                if (const auto hit = cache.find(mPhoto, stamp, QSize(70, 70))) {
                    ++found;
                    const QRgb c = hit->picture.pixel(0, 0);
                    if (hit->picture.size() != QSize(128, 96) || !colours.contains(c) ||
                        hit->picture.pixel(127, 95) != c)
                        ++torn;
                }
            }
        });
        QtConcurrent::blockingMap(QList<int>{0, 1}, [&](int writer) {
            const QImage picture = filled(QSize(1000, 750), colours.at(writer));
            for (int i = 0; i < 100; ++i)
                QVERIFY(cache.store(mPhoto, stamp, picture, QSize(1000, 750), QSize(70, 70)));
        });
        done = true;
        reader.waitForFinished();
        QVERIFY(found > 0);
        QCOMPARE(torn.load(), 0);
        QCOMPARE(QDir(mRoot + QStringLiteral("/normal")).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    // Copy re-stamps the entry for the copy and keeps the source's; move and rename
    // carry it to the new name with the new URI; delete removes every entry; entries
    // the target had before never survive.
    void fileCommandsKeepTheCacheInStep()
    {
        const ThumbnailCache cache(mRoot);
        const QImage picture = filled(QSize(128, 96), 0xff204060);
        const QString copy = mDir.filePath(QStringLiteral("copy.jpg"));
        const QString moved = mDir.filePath(QStringLiteral("sub dir/moved.jpg"));
        QVERIFY(QDir().mkpath(QFileInfo(moved).absolutePath()));
        QVERIFY(cache.store(mPhoto, fileStamp(mPhoto), picture, QSize(128, 96), QSize(70, 70)));
        QVERIFY(cache.storeFailure(mPhoto, fileStamp(mPhoto), {QStringLiteral("a"), QStringLiteral("b")}, QImage(),
                                   QSize(70, 70)));

        // A stale entry of an earlier file under the copy's name.
        writeBytes(copy, QByteArray(5000, 'y'));
        QVERIFY(cache.store(copy, fileStamp(copy), filled(QSize(128, 96), 0xffff0000), QSize(128, 96), QSize(70, 70)));
        QVERIFY(QFile::remove(copy));
        QVERIFY(QFile::copy(mPhoto, copy));
        cache.fileCopied(mPhoto, copy);
        std::optional<ThumbnailCache::Hit> hit = cache.find(copy, fileStamp(copy), QSize(70, 70));
        QVERIFY(hit && !hit->failed);
        QCOMPARE(hit->picture.pixel(0, 0), 0xff204060);
        QCOMPARE(QImage(cache.entryPath(ThumbnailCache::Flavour::Normal, copy)).text(QStringLiteral("Thumb::URI")),
                 QString::fromLatin1(ThumbnailCache::fileUri(copy)));
        QVERIFY(QFile::exists(cache.failurePath(copy)));
        QVERIFY(cache.find(mPhoto, fileStamp(mPhoto), QSize(70, 70)));

        QVERIFY(QFile::rename(copy, moved));
        cache.fileMoved(copy, moved);
        QVERIFY(!QFile::exists(cache.entryPath(ThumbnailCache::Flavour::Normal, copy)));
        QVERIFY(!QFile::exists(cache.failurePath(copy)));
        hit = cache.find(moved, fileStamp(moved), QSize(70, 70));
        QVERIFY(hit);
        QCOMPARE(hit->picture.pixel(0, 0), 0xff204060);
        QCOMPARE(QImage(cache.entryPath(ThumbnailCache::Flavour::Normal, moved)).text(QStringLiteral("Thumb::URI")),
                 QString::fromLatin1(ThumbnailCache::fileUri(moved)));

        // A move to another file system gets a new time: the stamp taken before the move
        // carries the entry; without it nothing is left behind at all.
        const QString again = mDir.filePath(QStringLiteral("again.jpg"));
        const FileStamp before = fileStamp(moved);
        QVERIFY(QFile::rename(moved, again));
        setMTime(again, 1600000000);
        cache.fileMoved(moved, again, before);
        QVERIFY(!QFile::exists(cache.entryPath(ThumbnailCache::Flavour::Normal, moved)));
        QVERIFY(cache.find(again, fileStamp(again), QSize(70, 70)));
        const QString last = mDir.filePath(QStringLiteral("last.jpg"));
        QVERIFY(QFile::rename(again, last));
        setMTime(last, 1500000000);
        cache.fileMoved(again, last);
        QVERIFY(!QFile::exists(cache.entryPath(ThumbnailCache::Flavour::Normal, again)));
        QVERIFY(!QFile::exists(cache.entryPath(ThumbnailCache::Flavour::Normal, last)));

        QVERIFY(QFile::remove(mPhoto));
        cache.fileRemoved(mPhoto);
        QVERIFY(!QFile::exists(cache.entryPath(ThumbnailCache::Flavour::Normal, mPhoto)));
        QVERIFY(!QFile::exists(cache.failurePath(mPhoto)));
    }
};

QTEST_GUILESS_MAIN(TestThumbnailCache)
#include "test_thumbnailcache.moc"
