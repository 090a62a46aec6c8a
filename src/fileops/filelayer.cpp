/*
 * POSIX file operations that report errno values as results. copyFile streams a regular file into
 * a hidden temporary file beside the target, using copy_file_range with a buffered fallback and
 * skipping sparse holes. It can fsync the copy, then publishes it by rename, no-replace rename or
 * hard link. moveFile renames and, across file systems, falls back to a durable copy followed by
 * an unlink. removeTree deletes a directory without leaving its device. Before a step, most
 * operations consult the optional fault hook, and a nonzero return is used as that step's error.
 */
#include "fileops/filelayer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace pelorin::files {

namespace {

FaultHook &faultHook()
{
    static FaultHook hook;
    return hook;
}

int fault(FaultPoint point, const QString &path)
{
    const FaultHook &hook = faultHook();
    // With no hook installed, every point reports 0, so operations proceed normally.
    return hook ? hook(point, path) : 0;
}

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

// A file descriptor closed on every path.
class Fd
{
public:
    explicit Fd(int fd = -1) : mFd(fd) {}
    ~Fd()
    {
        if (mFd >= 0)
            ::close(mFd);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    void reset(int fd)
    {
        if (mFd >= 0)
            ::close(mFd);
        mFd = fd;
    }
    int get() const { return mFd; }
    bool valid() const { return mFd >= 0; }
    // Closes now and reports what close reported (a delayed write error shows here).
    int close()
    {
        const int fd = std::exchange(mFd, -1);
        // std::exchange marks the descriptor as gone before closing it, so the destructor never
        // closes it a second time, even when close fails.
        return fd >= 0 && ::close(fd) != 0 ? errno : 0;
    }

private:
    int mFd;
};

// Data moves in pieces of this size, so a fault half-way through a large file is seen
// half-way through and the fallback buffer stays bounded.
constexpr size_t kPiece = 8 * 1024 * 1024;
constexpr size_t kBuffer = 1024 * 1024;

int copyRangeBuffered(int in, int out, off_t from, off_t to, const QString &target)
{
    std::unique_ptr<char[]> buffer(new char[kBuffer]);
    off_t pos = from;
    while (pos < to) {
        if (const int e = fault(FaultPoint::Write, target))
            return e;
        // Reads at most one buffer at a time: a 2.5 MiB range is read as 1 MiB, 1 MiB, then 0.5
        // MiB.
        const size_t want = size_t(std::min<off_t>(to - pos, off_t(kBuffer)));
        const ssize_t got = ::pread(in, buffer.get(), want, pos);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (got == 0)
            return EIO; // the source shrank while it was copied
        // pwrite may write less than asked, so the inner loop writes the rest at the advancing
        // offset until the whole read is out.
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::pwrite(out, buffer.get() + done, size_t(got - done), pos + done);
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            done += put;
        }
        pos += got;
    }
    return 0;
}

int copyRange(int in, int out, off_t from, off_t to, const QString &target, bool &kernelCopy)
{
    off_t pos = from;
    while (kernelCopy && pos < to) {
        if (const int e = fault(FaultPoint::Write, target))
            return e;
        // copy_file_range advances these copies rather than the file offsets, so pos stays the
        // single record of progress and the buffered fallback can start exactly where the kernel
        // stopped.
        loff_t inPos = pos;
        loff_t outPos = pos;
        const size_t want = size_t(std::min<off_t>(to - pos, off_t(kPiece)));
        const ssize_t done = ::copy_file_range(in, &inPos, out, &outPos, want, 0);
        if (done < 0) {
            if (errno == EINTR)
                continue;
            // Not offered between these files: the buffered loop does the rest.
            if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == EBADF) {
                // kernelCopy is a reference, so once the kernel refuses, every later range of the
                // same file goes straight to the buffered loop.
                kernelCopy = false;
                break;
            }
            return errno;
        }
        if (done == 0)
            return EIO; // the source shrank while it was copied
        pos += done;
    }
    // Whatever the kernel did not cover, from pos to to, is finished by the buffered loop.
    return pos < to ? copyRangeBuffered(in, out, pos, to, target) : 0;
}

// Copies size bytes of in to out, skipping the holes of a sparse source.
int copyContent(int in, int out, off_t size, const QString &target)
{
    bool kernelCopy = true;
    off_t pos = 0;
    while (pos < size) {
        // SEEK_DATA finds the next data byte at or after pos, and SEEK_HOLE finds the end of that
        // run. Example: data at 0 to 4 KiB, a hole up to 1 MiB, then data up to 2 MiB. Two ranges
        // are copied, and the gap is never written in the target.
        off_t data = ::lseek(in, pos, SEEK_DATA);
        if (data < 0) {
            if (errno == ENXIO)
                break;  // a hole up to the end
            data = pos; // holes not reported: copy everything
        }
        if (data >= size)
            break;
        off_t hole = ::lseek(in, data, SEEK_HOLE);
        // A hole past size, as when the file has grown, is capped so no more than size bytes are
        // copied.
        if (hole < 0 || hole > size)
            hole = size;
        if (const int e = copyRange(in, out, data, hole, target, kernelCopy))
            return e;
        pos = hole;
    }
    // Gives the target its full length, a trailing hole included.
    if (::ftruncate(out, size) != 0)
        return errno;
    return 0;
}

QString directoryOf(const QString &path)
{
    const QFileInfo info(path);
    return info.absolutePath();
}

int syncDirectory(const QString &directory)
{
    // Opening the directory itself and fsyncing it makes its entries, including a freshly renamed
    // name, durable.
    Fd dir(::open(native(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid())
        return errno;
    return ::fsync(dir.get()) == 0 ? 0 : errno;
}

// Puts the finished temporary file under the target's name.
int publish(const QByteArray &temp, const QByteArray &target, Replace replace)
{
    // A plain rename replaces an existing target in one step.
    if (replace == Replace::Allowed)
        return ::rename(temp.constData(), target.constData()) == 0 ? 0 : errno;
    // RENAME_NOREPLACE fails with EEXIST rather than overwrite. EINVAL or ENOSYS mean the kernel
    // or file system does not offer it.
    if (::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without the no-replace rename: a hard link never replaces either.
    if (::link(temp.constData(), target.constData()) != 0)
        return errno;
    ::unlink(temp.constData());
    return 0;
}

} // namespace

void setFaultHook(FaultHook hook)
{
    faultHook() = std::move(hook);
}

int injectedFault(FaultPoint point, const QString &path)
{
    return fault(point, path);
}

Result copyFile(const QString &source, const QString &target, Replace replace, bool durable)
{
    if (const int e = fault(FaultPoint::OpenSource, source))
        return {e};
    Fd in(::open(native(source).constData(), O_RDONLY | O_CLOEXEC));
    if (!in.valid())
        return {errno};
    struct stat st
    {
    };
    if (::fstat(in.get(), &st) != 0)
        return {errno};
    // Directories and other non-regular files, such as devices and pipes, are refused before
    // anything is created.
    if (S_ISDIR(st.st_mode))
        return {EISDIR};
    if (!S_ISREG(st.st_mode))
        return {EINVAL};

    // Only Replace::Never fails early here. For every value except Allowed, publish still refuses
    // an existing target at the last step.
    if (replace == Replace::Never && entryExists(target))
        return {EEXIST};
    if (const int e = fault(FaultPoint::CreateTarget, target))
        return {e};

    // The temporary file: hidden, in the target's directory (so the final rename stays
    // within one file system), created new with the permissions a new file gets.
    const QString directory = directoryOf(target);
    const QString base = QFileInfo(target).fileName();
    QByteArray temp;
    Fd out;
    // The temporary gets a random base-36 suffix, and O_EXCL makes a name clash fail with EEXIST,
    // which just tries another name, up to 100 times. The base is cut to 200 characters to keep
    // the whole name short.
    for (int attempt = 0; attempt < 100 && !out.valid(); ++attempt) {
        temp = native(directory + QStringLiteral("/.") + base.left(200) + QStringLiteral(".part-") +
                      QString::number(QRandomGenerator::global()->generate(), 36));
        out.reset(::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (!out.valid() && errno != EEXIST)
            return {errno};
    }
    if (!out.valid())
        return {EEXIST};

    // Every failure after creation closes and unlinks the temporary file, so no partial copy stays
    // behind. The target is untouched until publish.
    auto discard = [&](int error) {
        out.close();
        ::unlink(temp.constData());
        return Result{error};
    };
    if (const int e = copyContent(in.get(), out.get(), st.st_size, target))
        return discard(e);
    if (durable) {
        if (const int e = fault(FaultPoint::Sync, target))
            return discard(e);
        if (::fsync(out.get()) != 0)
            return discard(errno);
    }
    // The copy is published only after close has succeeded.
    if (const int e = out.close())
        return discard(e);
    if (const int e = fault(FaultPoint::Publish, target))
        return discard(e);
    if (const int e = publish(temp, native(target), replace))
        return discard(e);
    if (durable) {
        if (const int e = syncDirectory(directory))
            return {e}; // the copy is in place; only its flush is in doubt
    }
    return {};
}

Result moveFile(const QString &source, const QString &target, Replace replace)
{
    if (const int e = fault(FaultPoint::Publish, target))
        return {e};
    const QByteArray from = native(source);
    const QByteArray to = native(target);
    int error = 0;
    if (replace == Replace::Allowed) {
        error = ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
    } else if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) {
        error = 0;
    } else {
        error = errno;
        if (error == EINVAL || error == ENOSYS) {
            // No no-replace rename here: test first (a narrow race, never a silent loss
            // of the source).
            error = entryExists(target) ? EEXIST : (::rename(from.constData(), to.constData()) == 0 ? 0 : errno);
        }
    }
    // Any result other than EXDEV, success included, is final. EXDEV means source and target lie
    // on different file systems.
    if (error != EXDEV)
        return {error};

    // Another file system: the copy must be complete and on disk before the source goes.
    if (const Result copied = copyFile(source, target, replace, true); !copied)
        return copied;
    // The source is unlinked only after the copy is in place and synced.
    if (fault(FaultPoint::Remove, source) == 0)
        ::unlink(from.constData());
    return {};
}

Result renameFile(const QString &from, const QString &to)
{
    if (const int e = fault(FaultPoint::Publish, to))
        return {e};
    const QByteArray a = native(from);
    const QByteArray b = native(to);
    // renameFile never replaces: it tries the no-replace rename first, and where that is
    // unsupported it checks for the target, then does a plain rename.
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0)
        return {};
    if (errno != EINVAL && errno != ENOSYS)
        return {errno};
    if (entryExists(to))
        return {EEXIST};
    return {::rename(a.constData(), b.constData()) == 0 ? 0 : errno};
}

Result removeFile(const QString &path)
{
    if (const int e = fault(FaultPoint::Remove, path))
        return {e};
    return {::unlink(native(path).constData()) == 0 ? 0 : errno};
}

bool entryExists(const QString &path)
{
    struct stat st
    {
    };
    // lstat, so a dangling symlink still counts as existing; an empty path never exists.
    return !path.isEmpty() && ::lstat(native(path).constData(), &st) == 0;
}

bool sameFile(const QString &a, const QString &b)
{
    struct stat sa
    {
    }, sb{};
    // The same device and inode number means the same file, whichever path or link reaches it.
    return ::stat(native(a).constData(), &sa) == 0 && ::stat(native(b).constData(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool canEnterDirectory(const QString &path)
{
    struct stat st
    {
    };
    const QByteArray name = native(path);
    // stat follows links, so a symlink to a directory qualifies when this process can search that
    // directory.
    return !name.isEmpty() && ::stat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           ::access(name.constData(), X_OK) == 0;
}

Result makeDirectory(const QString &path)
{
    // The 0777 mode is filtered by the process umask.
    return {::mkdir(native(path).constData(), 0777) == 0 ? 0 : errno};
}

QString protectedDirectoryReason(const QString &path)
{
    // Relative paths are made absolute, and "." and ".." are folded, before the checks.
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    if (clean == QStringLiteral("/"))
        return QStringLiteral("the root directory");
    if (sameFile(clean, QDir::homePath()))
        return QStringLiteral("the home directory");
    struct stat self
    {
    }, parent{};
    // A mount point is recognised by comparing the path with its "..": either a different device,
    // or the same inode number as its parent.
    if (::stat(native(clean).constData(), &self) == 0 &&
        ::stat(native(clean + QStringLiteral("/..")).constData(), &parent) == 0 &&
        (self.st_dev != parent.st_dev || self.st_ino == parent.st_ino))
        return QStringLiteral("a mount point");
    return {};
}

namespace {

// Removes the entries of the open directory dir (on device) and then nothing else; the
// caller removes the directory itself.
int removeContents(int dir, dev_t device)
{
    // Duplicates the descriptor because closedir closes the one it was given, while the caller
    // still needs dir for fstatat and unlinkat.
    const int walker = ::dup(dir);
    if (walker < 0)
        return errno;
    DIR *stream = ::fdopendir(walker);
    if (!stream) {
        const int e = errno;
        ::close(walker);
        return e;
    }
    std::unique_ptr<DIR, int (*)(DIR *)> closer(stream, ::closedir);
    while (true) {
        // errno is cleared, so a null readdir means either the end of the directory (errno 0) or a
        // read error. Either way, the walk ends with that value.
        errno = 0;
        const dirent *entry = ::readdir(stream);
        if (!entry)
            return errno;
        const char *name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        struct stat st
        {
        };
        // AT_SYMLINK_NOFOLLOW means a symlink to a directory is unlinked as a link and never
        // followed.
        if (::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            return errno;
        if (S_ISDIR(st.st_mode)) {
            if (st.st_dev != device)
                return EXDEV; // another file system is mounted here: never cross into it
            // Opened relative to the open parent and without following a link. The recursion
            // empties it, and then unlinkat with AT_REMOVEDIR removes it.
            Fd sub(::openat(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!sub.valid())
                return errno;
            if (const int e = removeContents(sub.get(), device))
                return e;
            if (::unlinkat(dir, name, AT_REMOVEDIR) != 0)
                return errno;
        } else if (::unlinkat(dir, name, 0) != 0) {
            return errno;
        }
    }
}

} // namespace

Result removeTree(const QString &path)
{
    if (const int e = fault(FaultPoint::Remove, path))
        return {e};
    const QByteArray name = native(path);
    // O_NOFOLLOW makes a symlink at path fail to open rather than be followed.
    Fd dir(::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!dir.valid())
        return {errno};
    struct stat st
    {
    };
    // The directory's own device becomes the boundary passed down the recursion.
    if (::fstat(dir.get(), &st) != 0)
        return {errno};
    // On an error the removal stops at once, and entries already removed stay removed.
    if (const int e = removeContents(dir.get(), st.st_dev))
        return {e};
    // The descriptor is closed before rmdir removes the now-empty directory by name.
    dir.close();
    return {::rmdir(name.constData()) == 0 ? 0 : errno};
}

QString errorText(int error)
{
    // The system's message for the errno value, decoded from the local 8-bit encoding.
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace pelorin::files
