// The file layer under real faults (a full tmpfs, a read-only mount, the file size
// limit) and injected ones, the attributes, the trash and the drive type.

#include "fileops/attributes.h"
#include "fileops/copyonefile.h"
#include "fileops/driveinfo.h"
#include "fileops/filelayer.h"
#include "fileops/trash.h"
#include "fsfixture.h"
#include "messagelog.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace pelorin;
using namespace pelorin::test;
using files::FaultPoint;
using files::Replace;

namespace {

// Builds deterministic test bytes where byte i is the low eight bits of i * 7 + i / 251. For
// example byte 1 is 7 and byte 251 is 1758 truncated to 222. The i / 251 term keeps the sequence
// from repeating every 256 bytes: byte 256 is 1, while byte 0 is 0. A piece that lands at the
// wrong offset then fails the comparison.
QByteArray pattern(int size)
{
    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i)
        data[i] = char(i * 7 + i / 251);
    return data;
}

// Injects errno at the nth time the point is reached (counting from 1).
struct InjectAt
{
    // The seam at which the error is injected.
    FaultPoint point;
    // Which arrival at that point fails, counting from 1; arrivals at other points do not advance
    // the count.
    int nth;
    // The errno the hook returns for that one arrival; every other call of the hook returns 0.
    int error;
};

// Installs a global fault hook that replaces any earlier one; cleanup() removes it after each
// test. The counter sits behind a shared_ptr, so every copy of the stored lambda shares one count.
// The && stops before ++ for other points. With {Write, 2, ENOSPC}, the first Write makes the
// count 1 and returns 0. The second makes it 2 and returns ENOSPC. The third makes it 3 and
// returns 0 again, so the fault fires exactly once.
void inject(InjectAt at)
{
    auto count = std::make_shared<int>(0);
    files::setFaultHook([at, count](FaultPoint point, const QString &) {
        return point == at.point && ++*count == at.nth ? at.error : 0;
    });
}

struct NoFaults
{
    ~NoFaults() { files::setFaultHook({}); }
};

// Tries to set a user.test attribute on a throwaway file and reports whether setxattr succeeded.
// The probe is removed either way, so it never appears in the directory listings the tests
// compare.
bool xattrsSupported(const QString &dir)
{
    const QString probe = dir + QStringLiteral("/probe");
    writeFile(probe, "x");
    const bool ok = ::setxattr(QFile::encodeName(probe).constData(), "user.test", "1", 1, 0) == 0;
    QFile::remove(probe);
    return ok;
}

} // namespace

// Each test gets a fresh temporary directory from init(). cleanup() clears the fault hook, so an
// injection made by one test cannot reach the next.
class TestFileLayer : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> mDir;
    // Resolves a name inside the current test's temporary directory; it is only valid between
    // init() and the next init().
    QString path(const QString &name) const { return mDir->filePath(name); }

private slots:
    void initTestCase()
    {
        // A copy past RLIMIT_FSIZE must fail with EFBIG rather than end the process.
        std::signal(SIGXFSZ, SIG_IGN);
    }

    // A new QTemporaryDir per test; the previous one is destroyed, and its contents removed, when
    // the pointer is replaced.
    void init() { mDir = std::make_unique<QTemporaryDir>(); }
    // Runs even when a test fails part-way, so a hook left by a QCOMPARE that returned early is
    // still cleared.
    void cleanup() { files::setFaultHook({}); }

    // Rows cover an empty file, names with quotes, a newline and non-ASCII characters, and a size
    // 17 bytes past 9 MiB so the copy does not end on a round boundary.
    void copyKeepsContentAndNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        QTest::newRow("plain") << QStringLiteral("a.jpg") << 70000;
        QTest::newRow("empty") << QStringLiteral("empty.bmp") << 0;
        QTest::newRow("spaces and quotes") << QStringLiteral("my \"best\" 'shot' .png") << 5001;
        QTest::newRow("newline") << QStringLiteral("two\nlines.gif") << 10;
        QTest::newRow("non-ASCII") << QStringLiteral("Ærø – 東京.tif") << 123;
        QTest::newRow("above one piece") << QStringLiteral("big.bmp") << 9 * 1024 * 1024 + 17;
    }
    // Checks three things: the target holds identical bytes, the target directory contains only
    // that one name so no temporary file is left, and the source is untouched.
    void copyKeepsContentAndNames()
    {
        QFETCH(QString, name);
        QFETCH(int, size);
        QDir().mkpath(path(QStringLiteral("to")));
        const QByteArray data = pattern(size);
        writeFile(path(name), data);
        QVERIFY(files::copyFile(path(name), path(QStringLiteral("to/")) + name, Replace::Never, false));
        QCOMPARE(readFile(path(QStringLiteral("to/")) + name), data);
        QCOMPARE(entries(path(QStringLiteral("to"))), QStringList{name});
        QCOMPARE(readFile(path(name)), data);
    }

    // A copy replaces a file only when told, and then only with a whole new one: a fault
    // at any step leaves the old target as it was and no temporary file behind.
    void failedCopyKeepsOldTarget_data()
    {
        // The fault point is carried as an int because the data table stores plain columns; it is
        // cast back to FaultPoint when injected.
        QTest::addColumn<int>("point");
        QTest::addColumn<int>("nth");
        QTest::addColumn<int>("error");
        // The second Write fails, so some data has already reached the temporary target before the
        // error.
        QTest::newRow("disk full half-way") << int(FaultPoint::Write) << 2 << ENOSPC;
        QTest::newRow("open source") << int(FaultPoint::OpenSource) << 1 << EACCES;
        QTest::newRow("create target") << int(FaultPoint::CreateTarget) << 1 << EROFS;
        QTest::newRow("flush") << int(FaultPoint::Sync) << 1 << EIO;
        QTest::newRow("final rename") << int(FaultPoint::Publish) << 1 << EIO;
    }
    void failedCopyKeepsOldTarget()
    {
        QFETCH(int, point);
        QFETCH(int, nth);
        QFETCH(int, error);
        QDir().mkpath(path(QStringLiteral("to")));
        // 20 MiB of source; the test expects the copy to make at least two writes, since the
        // ENOSPC row must reach its second one.
        const QByteArray data = pattern(20 * 1024 * 1024);
        writeFile(path(QStringLiteral("a.jpg")), data);
        writeFile(path(QStringLiteral("to/a.jpg")), "old picture");
        inject({FaultPoint(point), nth, error});
        const files::Result result =
            files::copyFile(path(QStringLiteral("a.jpg")), path(QStringLiteral("to/a.jpg")), Replace::Allowed, true);
        // The injected errno must come back unchanged in the result, whichever step failed.
        QCOMPARE(result.error, error);
        QCOMPARE(readFile(path(QStringLiteral("to/a.jpg"))), QByteArray("old picture"));
        // Only the old name remains, so the failed copy removed its temporary file.
        QCOMPARE(entries(path(QStringLiteral("to"))), QStringList{QStringLiteral("a.jpg")});
        QCOMPARE(readFile(path(QStringLiteral("a.jpg"))), data);

        // With the hook gone, Replace::Never still refuses the existing target with EEXIST, and
        // Replace::Allowed now succeeds. This shows the failure left nothing that blocks a later
        // copy.
        files::setFaultHook({});
        QVERIFY(files::copyFile(path(QStringLiteral("a.jpg")), path(QStringLiteral("to/a.jpg")), Replace::Never, false)
                    .error == EEXIST);
        QVERIFY(
            files::copyFile(path(QStringLiteral("a.jpg")), path(QStringLiteral("to/a.jpg")), Replace::Allowed, true));
        QCOMPARE(readFile(path(QStringLiteral("to/a.jpg"))), data);
    }

    // Builds a 5 GiB file with data only at offset 0 and at 3 GiB; the rest is holes.
    void sparseFileStaysSparse()
    {
        const QString big = path(QStringLiteral("huge.tif"));
        {
            QFile file(big);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("head");
            QVERIFY(file.resize(5LL * 1024 * 1024 * 1024));
            QVERIFY(file.seek(3LL * 1024 * 1024 * 1024));
            file.write("middle");
        }
        const QString copy = path(QStringLiteral("copy.tif"));
        QVERIFY(files::copyFile(big, copy, Replace::Never, false));
        struct stat st
        {
        };
        QCOMPARE(::stat(QFile::encodeName(copy).constData(), &st), 0);
        QCOMPARE(qint64(st.st_size), 5LL * 1024 * 1024 * 1024);
        // st_blocks counts 512-byte units. Writing the holes out would need 5 GiB, which is
        // 10,485,760 blocks, so a copy under 64 MiB kept them as holes.
        QVERIFY2(st.st_blocks * 512 < 64 * 1024 * 1024, "the holes were written out");
        QFile file(copy);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(4), QByteArray("head"));
        QVERIFY(file.seek(3LL * 1024 * 1024 * 1024));
        QCOMPARE(file.read(6), QByteArray("middle"));
    }

    // The same inode number before and after shows the file was renamed rather than copied and
    // deleted.
    void moveWithinOneFileSystemIsRename()
    {
        QDir().mkpath(path(QStringLiteral("to")));
        writeFile(path(QStringLiteral("a.jpg")), "A");
        struct stat before
        {
        }, after{};
        ::stat(QFile::encodeName(path(QStringLiteral("a.jpg"))).constData(), &before);
        // A rename needs no data step: a write fault cannot touch it.
        inject({FaultPoint::Write, 1, EIO});
        // The move must succeed despite the Write fault injected above, so it made no data write.
        QVERIFY(files::moveFile(path(QStringLiteral("a.jpg")), path(QStringLiteral("to/a.jpg")), Replace::Never));
        ::stat(QFile::encodeName(path(QStringLiteral("to/a.jpg"))).constData(), &after);
        QCOMPARE(after.st_ino, before.st_ino);
        QVERIFY(!QFile::exists(path(QStringLiteral("a.jpg"))));

        writeFile(path(QStringLiteral("b.jpg")), "B");
        writeFile(path(QStringLiteral("to/b.jpg")), "old");
        // With Replace::Never an existing target gives EEXIST, and both files keep their contents.
        QCOMPARE(files::moveFile(path(QStringLiteral("b.jpg")), path(QStringLiteral("to/b.jpg")), Replace::Never).error,
                 EEXIST);
        QCOMPARE(readFile(path(QStringLiteral("to/b.jpg"))), QByteArray("old"));
        QCOMPARE(readFile(path(QStringLiteral("b.jpg"))), QByteArray("B"));
    }

    // A real full disk: the copy fails part-way, the old target and the source stay, no
    // partial file remains; a move across file systems keeps its source.
    void fullDisk()
    {
        // The source is 3 MiB and the disk 1 MiB, so writing the copy runs out of space part-way.
        SmallDisk disk("size=1m");
        PELORIN_NEED_MOUNT(disk);
        const QByteArray data = pattern(3 * 1024 * 1024);
        writeFile(path(QStringLiteral("big.jpg")), data);
        writeFile(disk.path() + QStringLiteral("/big.jpg"), "old picture");
        const QString target = disk.path() + QStringLiteral("/big.jpg");

        // The ENOSPC here comes from the file system itself, not from the fault hook.
        QCOMPARE(files::copyFile(path(QStringLiteral("big.jpg")), target, Replace::Allowed, true).error, ENOSPC);
        QCOMPARE(readFile(target), QByteArray("old picture"));
        // One entry only: no partial copy is left beside the old target.
        QCOMPARE(entries(disk.path()), QStringList{QStringLiteral("big.jpg")});

        // A move to another file system goes through a copy, so it fails the same way. The source
        // must survive because it is only removed after a successful copy.
        QCOMPARE(files::moveFile(path(QStringLiteral("big.jpg")), target, Replace::Allowed).error, ENOSPC);
        QCOMPARE(readFile(path(QStringLiteral("big.jpg"))), data);
        QCOMPARE(readFile(target), QByteArray("old picture"));

        // A small file moves across: copied, flushed, then the source removed.
        writeFile(path(QStringLiteral("small.jpg")), "small");
        // This small file fits, so the move completes and the source is gone afterwards.
        QVERIFY(files::moveFile(path(QStringLiteral("small.jpg")), disk.path() + QStringLiteral("/small.jpg"),
                                Replace::Never));
        QVERIFY(!QFile::exists(path(QStringLiteral("small.jpg"))));
        QCOMPARE(readFile(disk.path() + QStringLiteral("/small.jpg")), QByteArray("small"));
    }

    // The target is written before the remount, so the read-only file system already holds a file
    // to replace or remove.
    void readOnlyTarget()
    {
        SmallDisk disk("size=1m");
        PELORIN_NEED_MOUNT(disk);
        const QString target = disk.path() + QStringLiteral("/a.jpg");
        writeFile(target, "old");
        QVERIFY(disk.remountReadOnly());
        writeFile(path(QStringLiteral("a.jpg")), "new");
        // Copy, move and remove each report EROFS, and neither the target nor the source changes.
        QCOMPARE(files::copyFile(path(QStringLiteral("a.jpg")), target, Replace::Allowed, true).error, EROFS);
        QCOMPARE(files::moveFile(path(QStringLiteral("a.jpg")), target, Replace::Allowed).error, EROFS);
        QCOMPARE(files::removeFile(target).error, EROFS);
        QCOMPARE(readFile(target), QByteArray("old"));
        QCOMPARE(readFile(path(QStringLiteral("a.jpg"))), QByteArray("new"));
    }

    // Lowers only the soft file-size limit to 1 MiB, so the 3 MiB copy hits EFBIG. SIGXFSZ is
    // ignored from initTestCase, so the signal does not end the process.
    void fileSizeLimit()
    {
        writeFile(path(QStringLiteral("limit.jpg")), pattern(3 * 1024 * 1024));
        QDir().mkpath(path(QStringLiteral("to")));
        rlimit old{};
        ::getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        small.rlim_cur = 1024 * 1024;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        const files::Result result = files::copyFile(path(QStringLiteral("limit.jpg")),
                                                     path(QStringLiteral("to/limit.jpg")), Replace::Never, false);
        ::setrlimit(RLIMIT_FSIZE, &old);
        QCOMPARE(result.error, EFBIG);
        // Empty: the partial copy that hit the limit was removed.
        QCOMPARE(entries(path(QStringLiteral("to"))), QStringList{});
    }

    // Removing a tree never follows a link out of it and never enters another file system.
    void removeTreeStaysInside()
    {
        // The tree holds a nested file, a dot file and a symbolic link to a directory outside the
        // tree.
        QDir().mkpath(path(QStringLiteral("tree/sub/deeper")));
        QDir().mkpath(path(QStringLiteral("outside")));
        writeFile(path(QStringLiteral("outside/keep.jpg")), "keep");
        writeFile(path(QStringLiteral("tree/sub/deeper/x.jpg")), "x");
        writeFile(path(QStringLiteral("tree/.hidden")), "h");
        QVERIFY(QFile::link(path(QStringLiteral("outside")), path(QStringLiteral("tree/link"))));
        // The link itself is removed; outside/keep.jpg must still be readable afterwards.
        QVERIFY(files::removeTree(path(QStringLiteral("tree"))));
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("tree"))));
        QCOMPARE(readFile(path(QStringLiteral("outside/keep.jpg"))), QByteArray("keep"));

        SmallDisk disk("size=1m");
        PELORIN_NEED_MOUNT(disk);
        writeFile(disk.path() + QStringLiteral("/other.jpg"), "other");
        // Non-empty text marks a protected directory: a mount point, the root and the home
        // directory. An ordinary directory gives empty text.
        QVERIFY(files::protectedDirectoryReason(disk.path()).contains(QStringLiteral("mount point")));
        QVERIFY(files::protectedDirectoryReason(QStringLiteral("/")).contains(QStringLiteral("root")));
        QVERIFY(files::protectedDirectoryReason(QDir::homePath()).contains(QStringLiteral("home")));
        QVERIFY(files::protectedDirectoryReason(path(QStringLiteral("outside"))).isEmpty());
        // A tree with a mount point below: the removal stops before it.
        QCOMPARE(files::removeTree(QFileInfo(disk.path()).path()).error == 0, false);
        QCOMPARE(readFile(disk.path() + QStringLiteral("/other.jpg")), QByteArray("other"));
    }

    // A symbolic link in the list: a copy carries the content it points at; removing it
    // removes the link, never the picture.
    void symbolicLink()
    {
        QDir().mkpath(path(QStringLiteral("to")));
        writeFile(path(QStringLiteral("real.jpg")), "real");
        QVERIFY(QFile::link(path(QStringLiteral("real.jpg")), path(QStringLiteral("link.jpg"))));
        // The source is a symbolic link, and the copy is a regular file holding the linked file's
        // bytes.
        QVERIFY(files::copyFile(path(QStringLiteral("link.jpg")), path(QStringLiteral("to/link.jpg")), Replace::Never,
                                false));
        QVERIFY(!QFileInfo(path(QStringLiteral("to/link.jpg"))).isSymLink());
        QCOMPARE(readFile(path(QStringLiteral("to/link.jpg"))), QByteArray("real"));
        // sameFile sees through the link to the same file.
        QVERIFY(files::sameFile(path(QStringLiteral("link.jpg")), path(QStringLiteral("real.jpg"))));
        // Removing the link leaves real.jpg and its content in place.
        QVERIFY(files::removeFile(path(QStringLiteral("link.jpg"))));
        QCOMPARE(readFile(path(QStringLiteral("real.jpg"))), QByteArray("real"));
    }

    void renameNeverReplaces()
    {
        writeFile(path(QStringLiteral("a.jpg")), "A");
        writeFile(path(QStringLiteral("b.jpg")), "B");
        // renameFile refuses an existing target with EEXIST and does not change it; a free name
        // succeeds.
        QCOMPARE(files::renameFile(path(QStringLiteral("a.jpg")), path(QStringLiteral("b.jpg"))).error, EEXIST);
        QCOMPARE(readFile(path(QStringLiteral("b.jpg"))), QByteArray("B"));
        QVERIFY(files::renameFile(path(QStringLiteral("a.jpg")), path(QStringLiteral("c.jpg"))));
        QCOMPARE(readFile(path(QStringLiteral("c.jpg"))), QByteArray("A"));
    }

    void attributesRoundTrip()
    {
        if (!xattrsSupported(mDir->path()))
            QSKIP("no extended attributes on the temporary directory's file system");
        const QString file = path(QStringLiteral("a.jpg"));
        writeFile(file, "A");
        // A fresh file without the attribute reads as 0, not as missing.
        QCOMPARE(readFileAttributes(file), std::optional<quint16>(0));
        // 0x100 is outside the named flags; the round trip shows such bits are kept.
        QVERIFY(writeFileAttributes(file, attr::ReadOnly | attr::System | 0x100));
        QCOMPARE(readFileAttributes(file), std::optional<quint16>(attr::ReadOnly | attr::System | 0x100));
        // Setting ReadOnly also clears the owner's write permission.
        QVERIFY(!(QFileInfo(file).permissions() & QFile::WriteOwner));
        char stored[32] = {};
        ::getxattr(QFile::encodeName(file).constData(), "user.DOSATTRIB", stored, sizeof stored);
        // The stored value is hexadecimal text in user.DOSATTRIB.
        QCOMPARE(QByteArray(stored), QByteArray("0x104"));

        // Reset: read-only, hidden and system cleared, archive set, other bits kept.
        QVERIFY(ResetFileAttributes(file));
        QCOMPARE(readFileAttributes(file), std::optional<quint16>(attr::Archive | 0x100));
        // After the reset the owner can write again.
        QVERIFY(QFileInfo(file).permissions() & QFile::WriteOwner);

        // A dot name reads as hidden.
        const QString dot = path(QStringLiteral(".secret.jpg"));
        writeFile(dot, "S");
        // No attribute is stored on this file; the leading dot alone makes it read as Hidden.
        QCOMPARE(readFileAttributes(dot), std::optional<quint16>(attr::Hidden));

        // The binary record of file servers: the attribute field changes, the rest stays.
        const QString binary = path(QStringLiteral("b.jpg"));
        writeFile(binary, "B");
        // The explicit length of 25 is needed because the record contains zero bytes, and the char
        // pointer constructor would stop at the first one.
        QByteArray record("\x04\x00\x04\x00\x0f\x00\x00\x00\x20\x00\x00\x00TIMESTAMPDATA", 25);
        ::setxattr(QFile::encodeName(binary).constData(), "user.DOSATTRIB", record.constData(), size_t(record.size()),
                   0);
        QCOMPARE(readFileAttributes(binary), std::optional<quint16>(attr::Archive));
        QVERIFY(writeFileAttributes(binary, attr::Archive | attr::Hidden));
        char back[64] = {};
        const ssize_t size = ::getxattr(QFile::encodeName(binary).constData(), "user.DOSATTRIB", back, sizeof back);
        QByteArray expected = record;
        // The rewritten record must differ only in the byte at offset 8; the rest, including the
        // trailing text, stays byte for byte.
        expected[8] = char(0x22);
        QCOMPARE(QByteArray(back, int(size)), expected);

        // A missing file reads as nullopt, and resetting it reports failure.
        QCOMPARE(readFileAttributes(path(QStringLiteral("gone.jpg"))), std::nullopt);
        QVERIFY(!ResetFileAttributes(path(QStringLiteral("gone.jpg"))));
    }

    void trash()
    {
        // Points the home trash into the temporary directory, so the test never touches the user's
        // real trash.
        qputenv("XDG_DATA_HOME", QFile::encodeName(path(QStringLiteral("data"))));
        const QString name = QStringLiteral("old photo \"1\".jpg");
        writeFile(path(name), "P");
        // Only the missing path is reported, flagged as vanished, while the existing file goes to
        // the trash.
        const QList<TrashFailure> failures = moveToTrash({path(name), path(QStringLiteral("vanished.jpg"))});
        QCOMPARE(failures.size(), 1);
        QCOMPARE(failures.first().path, path(QStringLiteral("vanished.jpg")));
        QVERIFY(failures.first().vanished);
        QVERIFY(!QFile::exists(path(name)));
        const QString trash = homeTrashDirectory();
        QCOMPARE(trash, path(QStringLiteral("data/Trash")));
        QCOMPARE(readFile(trash + QStringLiteral("/files/") + name), QByteArray("P"));
        const QByteArray info = readFile(trash + QStringLiteral("/info/") + name + QStringLiteral(".trashinfo"));
        // The original path, percent-encoded or not.
        const qsizetype at = info.indexOf("\nPath=");
        QVERIFY2(at >= 0, info.constData());
        const QByteArray recorded = info.mid(at + 6).split('\n').first();
        // Decoding handles both forms, since the quotes in the name may or may not be
        // percent-encoded.
        QCOMPARE(QUrl::fromPercentEncoding(recorded), path(name));

        // Refused by the trash (here by the seam): reported, still in place.
        writeFile(path(QStringLiteral("stays.jpg")), "S");
        // EXDEV at the first Trash point stands for a trash that refuses the file.
        inject({FaultPoint::Trash, 1, EXDEV});
        const QList<TrashFailure> refused = moveToTrash({path(QStringLiteral("stays.jpg"))});
        QCOMPARE(refused.size(), 1);
        // A refusal is reported as not vanished, and the file stays where it was.
        QVERIFY(!refused.first().vanished);
        QCOMPARE(readFile(path(QStringLiteral("stays.jpg"))), QByteArray("S"));
        // Only reached when every check above passes; an early failure leaves XDG_DATA_HOME set.
        qunsetenv("XDG_DATA_HOME");
    }

    // CopyOneFile: the overwrite question, a target that is the source, and the failure text.
    void copyOneFile()
    {
        // Records every message shown and answers questions from its script.
        ScriptedMessages user;
        QDir().mkpath(path(QStringLiteral("to")));
        const QString from = mDir->path();
        const QString to = path(QStringLiteral("to"));
        writeFile(path(QStringLiteral("a.jpg")), "new");
        writeFile(path(QStringLiteral("to/a.jpg")), "old");

        user.answerNext(Answer::No);
        // The message shows the name as it was passed: bare here, a full path in the next call.
        // Answering No gives Declined and leaves both files as they were.
        QCOMPARE(CopyOneFile(QStringLiteral("a.jpg"), from, to, true), CopyOutcome::Declined);
        QCOMPARE(user.shown.last().text, QStringLiteral("File already exists a.jpg Overwrite ?"));
        QCOMPARE(user.shown.last().buttons, Buttons::NoOk);
        QCOMPARE(readFile(path(QStringLiteral("a.jpg"))), QByteArray("new"));
        QCOMPARE(readFile(path(QStringLiteral("to/a.jpg"))), QByteArray("old"));

        user.answerNext(Answer::Ok);
        // Answering Ok replaces the target's content.
        QCOMPARE(CopyOneFile(path(QStringLiteral("a.jpg")), from, to, false), CopyOutcome::Done);
        QCOMPARE(user.shown.last().text, QStringLiteral("File already exists ") + path(QStringLiteral("a.jpg")) +
                                             QStringLiteral(" Overwrite ?"));
        QCOMPARE(readFile(path(QStringLiteral("to/a.jpg"))), QByteArray("new"));

        // Its own target: refused before any question, nothing emptied.
        const int before = int(user.shown.size());
        // The trailing slash still resolves to the source's own directory. Exactly one new
        // message, the failure, shows that no overwrite question came first.
        QCOMPARE(CopyOneFile(QStringLiteral("a.jpg"), from, from + QStringLiteral("/"), false), CopyOutcome::Failed);
        QCOMPARE(user.shown.size(), before + 1);
        QCOMPARE(user.shown.last().text, QStringLiteral("Cannot copy a file onto itself a.jpg"));
        QCOMPARE(readFile(path(QStringLiteral("a.jpg"))), QByteArray("new"));

        // A missing source fails with an Error-kind message.
        QCOMPARE(CopyOneFile(QStringLiteral("gone.jpg"), from, to, false), CopyOutcome::Failed);
        QCOMPARE(user.shown.last().text, QStringLiteral("Error Copying File gone.jpg"));
        QCOMPARE(user.shown.last().kind, MessageKind::Error);
    }

    // The file system type name and the removable flag together choose the text. fuse.sshfs counts
    // as Network, and vfat counts as Removable only with the flag set.
    void driveType_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<bool>("removable");
        QTest::addColumn<QString>("text");
        QTest::newRow("tmpfs") << QByteArray("tmpfs") << false << QStringLiteral("Ram Disk");
        QTest::newRow("nfs") << QByteArray("nfs4") << false << QStringLiteral("Network");
        QTest::newRow("cifs") << QByteArray("cifs") << false << QStringLiteral("Network");
        QTest::newRow("sshfs") << QByteArray("fuse.sshfs") << false << QStringLiteral("Network");
        QTest::newRow("cd") << QByteArray("iso9660") << true << QStringLiteral("CD-Rom");
        QTest::newRow("stick") << QByteArray("vfat") << true << QStringLiteral("Removable");
        QTest::newRow("disk") << QByteArray("ext4") << false << QStringLiteral("Fixed");
    }
    void driveType()
    {
        QFETCH(QByteArray, type);
        QFETCH(bool, removable);
        QFETCH(QString, text);
        QCOMPARE(driveTypeText(type, removable), text);
    }

    void driveFiguresOfSmallDisk()
    {
        // Writing 600 KiB to a 720 KiB disk leaves 720 - 600 = 120 KiB free, which is the figure
        // expected.
        SmallDisk disk("size=720k");
        PELORIN_NEED_MOUNT(disk);
        writeFile(disk.path() + QStringLiteral("/fill"), QByteArray(600 * 1024, 'x'));
        const DriveFigures figures = driveFigures(disk.path());
        QCOMPARE(figures.totalKBytes, 720);
        QCOMPARE(figures.freeKBytes, 120);
        QCOMPARE(figures.typeText, QStringLiteral("Ram Disk"));
    }
};

// No widgets are used here, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestFileLayer)
#include "test_filelayer.moc"
