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
    explicit SmallDisk(const char *options)
    {
        mOk = ::mount("tmpfs", QFile::encodeName(mDir.path()).constData(), "tmpfs", 0, options) == 0;
    }
    ~SmallDisk()
    {
        if (mOk)
            ::umount2(QFile::encodeName(mDir.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;
    bool mounted() const { return mOk; }
    QString path() const { return mDir.path(); }
    bool remountReadOnly()
    {
        return ::mount("tmpfs", QFile::encodeName(mDir.path()).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) ==
               0;
    }

private:
    QTemporaryDir mDir;
    bool mOk = false;
};

} // namespace pelorin::test

#define PELORIN_NEED_MOUNT(disk)                                                                                       \
    if (!(disk).mounted())                                                                                             \
    QSKIP("mounting a tmpfs is not permitted here")
