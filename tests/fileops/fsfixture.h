#pragma once
// Helpers for the file management tests: files with given content, a small tmpfs mounted
// for a real full disk or read-only file system (skipped where mounting is not allowed),
// and a look at what a directory holds.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <sys/mount.h>

namespace pelorin::test {

inline void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(content), content.size());
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Every entry of a directory, hidden ones included, sorted.
inline QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A tmpfs of the given size mounted on a temporary directory for the test's lifetime.
class SmallDisk
{
public:
    // The mount point is a directory of its own inside a temporary directory of its own,
    // so a test may treat the mount point's parent as a tree to work on.
    explicit SmallDisk(const char *options) : mPath(mParent.path() + QStringLiteral("/disk"))
    {
        mOk = QDir().mkdir(mPath) && ::mount("tmpfs", QFile::encodeName(mPath).constData(), "tmpfs", 0, options) == 0;
    }
    ~SmallDisk()
    {
        if (mOk)
            ::umount2(QFile::encodeName(mPath).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;
    bool mounted() const { return mOk; }
    QString path() const { return mPath; }
    bool remountReadOnly()
    {
        return ::mount("tmpfs", QFile::encodeName(mPath).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    QTemporaryDir mParent;
    QString mPath;
    bool mOk = false;
};

} // namespace pelorin::test

#define PELORIN_NEED_MOUNT(disk)                                                                                       \
    if (!(disk).mounted())                                                                                             \
    QSKIP("mounting a tmpfs is not permitted here")
