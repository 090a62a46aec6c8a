#include "search/searchwalk.h"

#include "platform/error.h"

#include <QByteArray>
#include <QFile>
#include <QtEndian>

#include <array>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace pelorin {

namespace {

// The order of the "All Files" walks.
constexpr std::array<const char *, 10> kAllExtensions{"bmp", "dib", "emf", "gif", "ico",
                                                      "jpg", "pcx", "png", "tif", "wmf"};

// The hidden (2) and system (4) bits of the attribute word stored in user.DOSATTRIB,
// either as "0x<hex>" text or as the binary record whose 32-bit attribute field follows
// a 16-bit version and level (versions 1 and 2) or those and a word of flags (3 to 5).
bool hiddenOrSystem(int fd)
{
    char buffer[64];
    const ssize_t size = ::fgetxattr(fd, "user.DOSATTRIB", buffer, sizeof buffer);
    if (size <= 0)
        return false;
    quint32 word = 0;
    if (size >= 2 && buffer[0] == '0' && (buffer[1] == 'x' || buffer[1] == 'X')) {
        bool ok = false;
        word = QByteArray(buffer + 2, qsizetype(size - 2)).split('\0').value(0).toUInt(&ok, 16);
        if (!ok)
            return false;
    } else if (size >= 8) {
        const quint16 version = qFromLittleEndian<quint16>(buffer);
        const int offset = version == 1 || version == 2 ? 4 : (version >= 3 && version <= 5 ? 8 : -1);
        if (offset < 0 || size < offset + 4)
            return false;
        word = qFromLittleEndian<quint32>(buffer + offset);
    }
    return (word & 0x6) != 0;
}

// The bucket of a file name: the index of its extension in extensions, or -1.
int bucketOf(const char *name, size_t length, const std::vector<QByteArray> &extensions)
{
    const char *dot = static_cast<const char *>(::memrchr(name, '.', length));
    if (!dot)
        return -1;
    const size_t extLength = length - size_t(dot + 1 - name);
    if (extLength < 3 || extLength > 4)
        return -1;
    char ext[4];
    for (size_t i = 0; i < extLength; ++i) {
        const char c = dot[1 + i];
        ext[i] = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    }
    QByteArrayView view(ext, qsizetype(extLength));
    if (view == "tiff")
        view = QByteArrayView("tif");
    for (size_t i = 0; i < extensions.size(); ++i) {
        if (view == extensions[i])
            return int(i);
    }
    return -1;
}

struct Walk
{
    std::vector<QByteArray> extensions;
    std::vector<QStringList> buckets;

    // Files of the directory open as fd into the buckets; its sub-directories that the
    // walk enters into subdirectories. Closes fd, so no directory stays open while the
    // walk goes deeper.
    bool readFiles(const QByteArray &path, int fd, std::vector<QByteArray> &subdirectories)
    {
        const std::unique_ptr<DIR, int (*)(DIR *)> dir(::fdopendir(fd), &::closedir);
        if (!dir) {
            ::close(fd);
            return false;
        }
        const QString prefix = QFile::decodeName(path);
        while (const dirent *entry = ::readdir(dir.get())) {
            const char *name = entry->d_name;
            const size_t length = std::strlen(name);
            unsigned char type = entry->d_type;
            const int bucket = type == DT_DIR ? -1 : bucketOf(name, length, extensions);
            if (type != DT_DIR && bucket < 0 && type != DT_UNKNOWN)
                continue;
            struct stat info;
            if (type == DT_UNKNOWN) {
                if (::fstatat(::dirfd(dir.get()), name, &info, AT_SYMLINK_NOFOLLOW) != 0)
                    continue;
                if (S_ISDIR(info.st_mode))
                    type = DT_DIR;
                else if (bucket < 0)
                    continue;
            }
            if (type == DT_DIR) {
                // Dot names, and every directory whose name has a period, are left out.
                if (!std::memchr(name, '.', length))
                    subdirectories.push_back(path + QByteArray(name, qsizetype(length)) + '/');
                continue;
            }
            // A file of a searched type: regular, also through a symbolic link. The entry's
            // type says so for plain files; links and unknown types are looked at.
            if (type != DT_REG && (::fstatat(::dirfd(dir.get()), name, &info, 0) != 0 || !S_ISREG(info.st_mode)))
                continue;
            buckets[size_t(bucket)].append(prefix + QFile::decodeName(QByteArray(name, qsizetype(length))));
        }
        return true;
    }

    // Reads one directory (path ends in '/'): files into the buckets, then the
    // sub-directories in the order the directory yields them. Returns false when the
    // directory could not be opened.
    bool visit(const QByteArray &path, bool isRoot)
    {
        const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (isRoot ? 0 : O_NOFOLLOW));
        if (fd < 0)
            return false;
        if (!isRoot && hiddenOrSystem(fd)) {
            ::close(fd);
            return true;
        }
        std::vector<QByteArray> subdirectories;
        if (!readFiles(path, fd, subdirectories))
            return false;
        for (const QByteArray &sub : subdirectories)
            visit(sub, false);
        return true;
    }
};

} // namespace

QStringList searchTypeEntries()
{
    return {QStringLiteral("*.*        All Files"), QStringLiteral("*.Bmp  Bmp Files"),
            QStringLiteral("*.Dib   Dib Files"),    QStringLiteral("*.Emf   Emf Files"),
            QStringLiteral("*.Gif    Gif Files"),   QStringLiteral("*.Ico    Icon Files"),
            QStringLiteral("*.Jpg   Jpeg Files"),   QStringLiteral("*.Pcx   Pcx Files"),
            QStringLiteral("*.Png   Png Files"),    QStringLiteral("*.Tif     Tiff Files"),
            QStringLiteral("*.Wmf  Wmf Files")};
}

QStringList searchExtensions(int typeIndex)
{
    if (typeIndex == 0) {
        QStringList all;
        for (const char *ext : kAllExtensions)
            all << QString::fromLatin1(ext);
        return all;
    }
    if (typeIndex < 1 || typeIndex > int(kAllExtensions.size()))
        return {};
    return {QString::fromLatin1(kAllExtensions[size_t(typeIndex - 1)])};
}

QStringList findImageFiles(const QString &root, const QStringList &extensions)
{
    Walk walk;
    for (const QString &ext : extensions)
        walk.extensions.push_back(ext.toLower().toLatin1());
    walk.buckets.resize(walk.extensions.size());
    QByteArray path = QFile::encodeName(root);
    if (!path.endsWith('/'))
        path += '/';
    if (!walk.visit(path, true))
        throw InOutError(errno, root);
    QStringList hits;
    for (QStringList &bucket : walk.buckets)
        hits.append(std::move(bucket));
    return hits;
}

} // namespace pelorin
