#include "browse/thumbnailcache.h"

#include "browse/thumbnailpng.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pelorin {

namespace {

// Text keys of each entry's PNG; the Thumb:: keys are the ones other readers of the shared cache
// look for, so their spelling must stay exactly as is.
const QByteArray kUri = QByteArrayLiteral("Thumb::URI");
const QByteArray kMTime = QByteArrayLiteral("Thumb::MTime");
const QByteArray kSize = QByteArrayLiteral("Thumb::Size");
const QByteArray kMimetype = QByteArrayLiteral("Thumb::Mimetype");
const QByteArray kImageWidth = QByteArrayLiteral("Thumb::Image::Width");
const QByteArray kImageHeight = QByteArrayLiteral("Thumb::Image::Height");
const QByteArray kSoftware = QByteArrayLiteral("Software");
// Our own keys: the nanoseconds of the modification time, which tell apart two
// versions of a file written within one second, and what a failed read showed.
const QByteArray kMTimeNsec = QByteArrayLiteral("X-Pelorin::MTime-NSec");
// A prefix only: the two message keys are this followed by 1 and 2, as failureMessages and
// storeFailure build them.
const QByteArray kMessage = QByteArrayLiteral("X-Pelorin::Message-");
// Says whether a failure entry's image is a real partial picture ("partial") or a placeholder
// ("none").
const QByteArray kPicture = QByteArrayLiteral("X-Pelorin::Picture");

// Entries larger than 4 << 20 = 4,194,304 bytes are not read at all, so an oversized file in the
// cache is skipped instead of loaded into memory.
constexpr qint64 kMaxEntryBytes = 4 << 20;

QString software()
{
    // Written to each entry's Software key.
    return QStringLiteral("Pelorin " PELORIN_VERSION);
}

QString failureDirName()
{
    // The failure directory carries the version, so failures recorded by another version are never
    // found by this one.
    return QStringLiteral("fail/pelorin-" PELORIN_VERSION);
}

QString absoluteClean(const QString &path)
{
    // Relative paths are resolved against the working directory and . and .. removed, so spellings
    // of one path that differ only in these give one URI.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Escapes bytes as a URI path: letters, digits and !$&'()*+,-./:=@_~ stay, the rest
// become %XX with upper-case hex digits.
QByteArray escapePath(const QByteArray &bytes)
{
    // Example: a space (0x20) is not safe and becomes %20, c >> 4 giving the high hex digit and c
    // & 15 the low; a UTF-8 byte 0xC3 becomes %C3. The c != 0 test keeps strchr from matching
    // kSafe's terminating NUL.
    static constexpr char kSafe[] = "!$&'()*+,-./:=@_~";
    static constexpr char kHex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(bytes.size() + 8);
    for (const char ch : bytes) {
        const auto c = uchar(ch);
        const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          (c != 0 && std::strchr(kSafe, c) != nullptr);
        if (safe) {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// The flavour that serves a tile, then the larger one.
QList<ThumbnailCache::Flavour> flavoursFor(QSize tile)
{
    // A tile up to 128 on its longer side may also be served by a large entry; a larger tile looks
    // only in large.
    if (ThumbnailCache::flavourFor(tile) == ThumbnailCache::Flavour::Normal)
        return {ThumbnailCache::Flavour::Normal, ThumbnailCache::Flavour::Large};
    return {ThumbnailCache::Flavour::Large};
}

QString entryName(const QByteArray &uri)
{
    // The name is the 32 lower-case hex digits of the URI's MD5 plus .png, the name every reader
    // of the cache computes from the same URI bytes.
    return QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex()) + QStringLiteral(".png");
}

std::optional<ThumbnailPng> readEntry(const QString &path)
{
    QFile file(path);
    // A missing, unreadable or oversized entry reads as no entry.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxEntryBytes)
        return std::nullopt;
    return decodeThumbnailPng(file.readAll());
}

// A text key holding an integer: absent, or present with its value (or unreadable).
struct Number
{
    bool present = false;
    bool valid = false;
    qint64 value = 0;
};

Number number(const ThumbnailPng &entry, const QByteArray &key)
{
    Number n;
    for (const auto &[k, v] : entry.texts) {
        if (k == key) {
            n.present = true;
            // The value is trimmed before parsing, so " 42 " reads as 42 while "42x" leaves valid
            // false; only the first text with the key counts.
            n.value = v.trimmed().toLongLong(&n.valid);
            break;
        }
    }
    return n;
}

bool matchesIfPresent(const Number &n, qint64 value)
{
    // An absent key passes; a present one must parse and equal value, so a garbled size rejects
    // the entry.
    return !n.present || (n.valid && n.value == value);
}

// The stamp checks of an entry in the personal cache: URI and modification time are
// required; size and our nanoseconds are checked where the entry has them.
bool isCurrent(const ThumbnailPng &entry, const QByteArray &uri, const FileStamp &stamp)
{
    const Number mtime = number(entry, kMTime);
    // Example: with MTime 100 and a file whose stat says 100 s and 5 ns, the entry is current only
    // if it lacks the MTime-NSec key or that key reads 5.
    return entry.text(kUri) == QString::fromLatin1(uri) && mtime.present && mtime.valid && mtime.value == stamp.mtime &&
           matchesIfPresent(number(entry, kSize), stamp.size) &&
           matchesIfPresent(number(entry, kMTimeNsec), stamp.mtimeNsec);
}

QSize originalSizeOf(const ThumbnailPng &entry)
{
    const Number w = number(entry, kImageWidth), h = number(entry, kImageHeight);
    // Both sides must be positive and fit in int; otherwise the invalid QSize means unknown, and
    // serves then relies on the three-quarter rule alone.
    if (w.valid && h.valid && w.value > 0 && h.value > 0 && w.value <= INT_MAX && h.value <= INT_MAX)
        return QSize(int(w.value), int(h.value));
    return {};
}

// Whether picture shows enough of the file for tile: the whole file at its own size,
// or at least three quarters of the tile's width and height, so an entry of a picture
// wider or taller than the tile's shape still serves it with few pixels repeated.
bool serves(const QImage &picture, QSize originalSize, QSize tile)
{
    // Example for a 100x100 tile: 75x80 serves (300 >= 300, 320 >= 300) but 74x200 does not (296 <
    // 300); a 40x30 picture serves only when the entry says the file is 40x30.
    return (originalSize.isValid() && picture.size() == originalSize) ||
           (picture.width() * 4 >= tile.width() * 3 && picture.height() * 4 >= tile.height() * 3);
}

// picture made to fit within side x side, keeping its proportions; never enlarged.
// Pixels are dropped, not smoothed, as the tiles themselves are made: the entry keeps
// the file's own colours, so pure white stays pure white (transparent in the list).
QImage fitted(const QImage &picture, int side)
{
    // Example with side 128: 400x200 becomes 128x64, while 100x50 is returned unchanged.
    if (picture.width() <= side && picture.height() <= side)
        return picture;
    return picture.scaled(QSize(side, side), Qt::KeepAspectRatio, Qt::FastTransformation);
}

QString mimetypeOf(const QString &path)
{
    // Chosen from the suffix alone; any other suffix gives an empty string, and store then writes
    // no Mimetype key.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return QStringLiteral("image/jpeg");
    if (suffix == QLatin1String("png"))
        return QStringLiteral("image/png");
    if (suffix == QLatin1String("gif"))
        return QStringLiteral("image/gif");
    if (suffix == QLatin1String("bmp") || suffix == QLatin1String("dib"))
        return QStringLiteral("image/bmp");
    if (suffix == QLatin1String("tif") || suffix == QLatin1String("tiff"))
        return QStringLiteral("image/tiff");
    if (suffix == QLatin1String("pcx"))
        return QStringLiteral("image/vnd.zbrush.pcx");
    return {};
}

void stampEntry(ThumbnailPng &entry, const QByteArray &uri, const FileStamp &stamp)
{
    // Writes each key isCurrent checks, so a re-stamped entry is judged against the new file and
    // URI.
    entry.setText(kUri, QString::fromLatin1(uri));
    entry.setText(kMTime, QString::number(stamp.mtime));
    entry.setText(kSize, QString::number(stamp.size));
    entry.setText(kMTimeNsec, QString::number(stamp.mtimeNsec));
}

// Makes dir and its missing parents, each new one readable by its owner only.
bool ensureDirectory(const QByteArray &dir)
{
    struct stat st
    {
    };
    // An existing path is accepted only if it is a directory; a plain file in the way fails the
    // whole chain.
    if (::stat(dir.constData(), &st) == 0)
        return S_ISDIR(st.st_mode);
    const qsizetype slash = dir.lastIndexOf('/');
    // Parents are made first by recursion, and slash > 0 stops at the root: "/a/b" makes "/a",
    // then "/a/b".
    if (slash > 0 && !ensureDirectory(dir.left(slash)))
        return false;
    // EEXIST covers another process or thread making the same directory between the stat and the
    // mkdir.
    return ::mkdir(dir.constData(), 0700) == 0 || errno == EEXIST;
}

bool writeAllBytes(int fd, const QByteArray &data)
{
    const char *p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        // write may take fewer bytes than asked, so the loop advances by what it took; EINTR
        // retries, and any other error or a zero count fails.
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= n;
    }
    return true;
}

// The failure entries' messages: exactly what the reader showed, two short plain texts.
std::optional<QStringList> failureMessages(const ThumbnailPng &entry)
{
    QStringList messages;
    // Exactly two messages under the keys ending in 1 and 2, each non-empty and at most 500
    // characters; any other entry is not taken as a failure record.
    for (int i = 1; i <= 2; ++i) {
        const QString text = entry.text(kMessage + QByteArray::number(i));
        if (text.isEmpty() || text.size() > 500)
            return std::nullopt;
        messages << text;
    }
    return messages;
}

} // namespace

FileStamp fileStamp(const QString &path)
{
    FileStamp stamp;
    struct stat st
    {
    };
    // A failing stat or a file that is not regular, such as a directory, leaves size -1, which
    // exists() reports as absent, so find and store do nothing for it.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return stamp;
    stamp.mtime = qint64(st.st_mtim.tv_sec);
    stamp.mtimeNsec = qint64(st.st_mtim.tv_nsec);
    stamp.size = qint64(st.st_size);
    return stamp;
}

QString ThumbnailCache::standardRoot()
{
    const QString cacheHome = qEnvironmentVariable("XDG_CACHE_HOME");
    // A relative XDG_CACHE_HOME is ignored and the home default used instead.
    if (!cacheHome.isEmpty() && QDir::isAbsolutePath(cacheHome))
        return QDir::cleanPath(cacheHome + QStringLiteral("/thumbnails"));
    return QDir::cleanPath(QDir::homePath() + QStringLiteral("/.cache/thumbnails"));
}

// cleanPath drops a trailing slash, which covers needs when it appends its own '/'.
ThumbnailCache::ThumbnailCache(QString root) : mRoot(QDir::cleanPath(std::move(root))) {}

int ThumbnailCache::side(Flavour flavour)
{
    return flavour == Flavour::Normal ? 128 : 256;
}

ThumbnailCache::Flavour ThumbnailCache::flavourFor(QSize tile)
{
    // Example: a 128x96 tile is Normal, a 129x10 tile is Large.
    return std::max(tile.width(), tile.height()) <= side(Flavour::Normal) ? Flavour::Normal : Flavour::Large;
}

QByteArray ThumbnailCache::fileUri(const QString &absolutePath)
{
    return QByteArrayLiteral("file://") + escapePath(QFile::encodeName(absolutePath));
}

QString ThumbnailCache::entryPath(Flavour flavour, const QString &absolutePath) const
{
    return mRoot + (flavour == Flavour::Normal ? QStringLiteral("/normal/") : QStringLiteral("/large/")) +
           entryName(fileUri(absolutePath));
}

QString ThumbnailCache::failurePath(const QString &absolutePath) const
{
    return mRoot + QLatin1Char('/') + failureDirName() + QLatin1Char('/') + entryName(fileUri(absolutePath));
}

bool ThumbnailCache::covers(const QString &absolutePath) const
{
    // Files inside the cache root are excluded, so the cache's own PNGs never get entries; the
    // appended '/' keeps a sibling such as a thumbnails2 directory covered.
    return !absoluteClean(absolutePath).startsWith(mRoot + QLatin1Char('/'));
}

std::optional<ThumbnailCache::Hit> ThumbnailCache::find(const QString &absolutePath, const FileStamp &stamp,
                                                        QSize tile) const
{
    if (!stamp.exists() || !covers(absolutePath))
        return std::nullopt;
    const QByteArray uri = fileUri(absolutePath);
    const QList<Flavour> flavours = flavoursFor(tile);
    for (const Flavour flavour : flavours) {
        const std::optional<ThumbnailPng> entry = readEntry(entryPath(flavour, absolutePath));
        // An entry larger than its flavour allows is skipped even when its stamp is current.
        if (!entry || !isCurrent(*entry, uri, stamp) || entry->image.width() > side(flavour) ||
            entry->image.height() > side(flavour))
            continue;
        const QSize original = originalSizeOf(*entry);
        if (serves(entry->image, original, tile))
            return Hit{entry->image, original, false, {}};
    }

    // Consulted only after neither flavour served, so a usable picture wins over a recorded
    // failure.
    if (const std::optional<ThumbnailPng> failure = readEntry(failurePath(absolutePath));
        failure && isCurrent(*failure, uri, stamp)) {
        const std::optional<QStringList> messages = failureMessages(*failure);
        const QString picture = failure->text(kPicture);
        // A "none" failure is a hit without a picture, so the caller need not read the file again;
        // a "partial" one must also serve the tile. Any other value or broken messages fall
        // through to the shared repository.
        if (messages && picture == QLatin1String("none"))
            return Hit{QImage(), {}, true, *messages};
        if (messages && picture == QLatin1String("partial") && serves(failure->image, originalSizeOf(*failure), tile))
            return Hit{failure->image, originalSizeOf(*failure), true, *messages};
    }

    // A shared repository beside the file: read-only, named by the relative URI
    // "./name" (or, as older writers did, the bare name); its stamps are optional.
    const QFileInfo file(absolutePath);
    const QString shared = file.absolutePath() + QStringLiteral("/.sh_thumbnails/");
    if (!QFileInfo(shared).isDir())
        return std::nullopt;
    const QByteArray name = escapePath(QFile::encodeName(file.fileName()));
    for (const Flavour flavour : flavours) {
        const QString dir =
            shared + (flavour == Flavour::Normal ? QStringLiteral("normal/") : QStringLiteral("large/"));
        for (const QByteArray &relative : {QByteArrayLiteral("./") + name, name}) {
            const std::optional<ThumbnailPng> entry = readEntry(dir + entryName(relative));
            if (!entry || entry->image.width() > side(flavour) || entry->image.height() > side(flavour))
                continue;
            const QString entryUri = entry->text(kUri);
            // A URI key, when present, must be exactly the relative name the entry was found by;
            // an entry without one is accepted.
            if (!entryUri.isEmpty() && entryUri != QString::fromLatin1(relative))
                continue;
            // Missing time or size keys pass here, unlike the personal cache where MTime is
            // required; nanoseconds are not checked.
            if (!matchesIfPresent(number(*entry, kMTime), stamp.mtime) ||
                !matchesIfPresent(number(*entry, kSize), stamp.size))
                continue;
            const QSize original = originalSizeOf(*entry);
            if (serves(entry->image, original, tile))
                return Hit{entry->image, original, false, {}};
        }
    }
    return std::nullopt;
}

bool ThumbnailCache::store(const QString &absolutePath, const FileStamp &stamp, const QImage &picture,
                           QSize originalSize, QSize tile) const
{
    if (picture.isNull() || !stamp.exists() || !covers(absolutePath))
        return false;
    // A picture decoded smaller than the file makes no entry of its flavour unless it
    // already fits in it whole; the entry must serve this tile, or later listings would
    // decode again anyway.
    for (const Flavour flavour : flavoursFor(tile)) {
        const int s = side(flavour);
        const bool whole = picture.size() == originalSize;
        // Example with a 100x100 tile: a 90x60 picture of a 1000x600 file is below 128 and 256 on
        // both sides and is skipped for both flavours, while the same picture of a 90x60 file is
        // stored whole.
        if (!whole && picture.width() < s && picture.height() < s)
            continue;
        ThumbnailPng entry;
        entry.image = fitted(picture, s);
        // Fitting can leave too little of the tile: a 1000x100 picture fitted to 128 becomes about
        // 128x13, which fails a 100x100 tile, so the larger flavour is tried, and nothing is
        // stored if that fails too.
        if (!serves(entry.image, originalSize, tile))
            continue;
        stampEntry(entry, fileUri(absolutePath), stamp);
        if (originalSize.isValid()) {
            entry.setText(kImageWidth, QString::number(originalSize.width()));
            entry.setText(kImageHeight, QString::number(originalSize.height()));
        }
        if (const QString mime = mimetypeOf(absolutePath); !mime.isEmpty())
            entry.setText(kMimetype, mime);
        entry.setText(kSoftware, software());
        // Only the first flavour that takes the picture is written; write's result is returned
        // directly, so a failed write does not try the larger flavour.
        return write(entryPath(flavour, absolutePath), entry);
    }
    return false;
}

bool ThumbnailCache::storeFailure(const QString &absolutePath, const FileStamp &stamp, const QStringList &messages,
                                  const QImage &picture, QSize tile) const
{
    if (!stamp.exists() || !covers(absolutePath) || messages.size() != 2)
        return false;
    ThumbnailPng entry;
    if (picture.isNull()) {
        // A 1x1 transparent image gives the entry something to encode, and the "none" key tells
        // find to ignore it.
        entry.image = QImage(1, 1, QImage::Format_ARGB32);
        entry.image.fill(Qt::transparent);
        entry.setText(kPicture, QStringLiteral("none"));
    } else {
        // The partial picture is fitted to the side of the tile's flavour, 128 or 256.
        entry.image = fitted(picture, side(flavourFor(tile)));
        entry.setText(kPicture, QStringLiteral("partial"));
    }
    stampEntry(entry, fileUri(absolutePath), stamp);
    for (int i = 0; i < messages.size(); ++i)
        entry.setText(kMessage + QByteArray::number(i + 1), messages.at(i));
    entry.setText(kSoftware, software());
    return write(failurePath(absolutePath), entry);
}

bool ThumbnailCache::write(const QString &entryFile, const ThumbnailPng &entry) const
{
    const QByteArray target = QFile::encodeName(entryFile);
    const qsizetype slash = target.lastIndexOf('/');
    // A path without a directory part leaves no place for the temporary beside it, so nothing is
    // written.
    if (slash <= 0)
        return false;
    const QByteArray png = encodeThumbnailPng(entry);
    if (png.isEmpty())
        return false;
    // mkstemp makes the file with mode 0600; the rename replaces the entry as a whole.
    // The directories are made only when they are missing.
    const QByteArray pattern = target.left(slash + 1) + '.' + target.mid(slash + 1) + ".XXXXXX";
    // Example: .../normal/abc.png gives the pattern .../normal/.abc.png.XXXXXX, a hidden temporary
    // in the same directory, so the rename stays within one file system.
    QByteArray temporary = pattern;
    int fd = ::mkstemp(temporary.data());
    // ENOENT means the directory is missing; it is made, and mkstemp is tried once more from a
    // fresh copy of the pattern.
    if (fd < 0 && errno == ENOENT && ensureDirectory(target.left(slash))) {
        temporary = pattern;
        fd = ::mkstemp(temporary.data());
    }
    if (fd < 0)
        return false;
    const bool written = writeAllBytes(fd, png);
    const bool closed = ::close(fd) == 0;
    // On any failure the temporary is removed, and any entry already at the target stays as it
    // was.
    if (!written || !closed || ::rename(temporary.constData(), target.constData()) != 0) {
        ::unlink(temporary.constData());
        return false;
    }
    return true;
}

void ThumbnailCache::removeEntries(const QString &absolutePath) const
{
    const QString name = entryName(fileUri(absolutePath));
    // The x-large and xx-large flavours are unlinked too although this class never writes them, so
    // no entry another program made outlives the change; unlink errors are ignored.
    for (const QString &dir : {QStringLiteral("normal"), QStringLiteral("large"), QStringLiteral("x-large"),
                               QStringLiteral("xx-large"), failureDirName()})
        ::unlink(QFile::encodeName(mRoot + QLatin1Char('/') + dir + QLatin1Char('/') + name).constData());
}

void ThumbnailCache::fileCopied(const QString &from, const QString &to) const
{
    const QString source = absoluteClean(from), target = absoluteClean(to);
    // A copy onto itself or into the cache root leaves the cache alone.
    if (source == target || !covers(target))
        return;
    // The target's old entries go first, so a copy that carries nothing leaves no entry of the
    // overwritten file.
    removeEntries(target);
    const FileStamp sourceStamp = fileStamp(source), targetStamp = fileStamp(target);
    // Entries are carried only when both files exist with equal sizes and the source lies outside
    // the root; the times may differ, as the copy gets the target's stamp.
    if (!sourceStamp.exists() || !targetStamp.exists() || sourceStamp.size != targetStamp.size || !covers(source))
        return;
    const QByteArray sourceUri = fileUri(source), targetUri = fileUri(target);
    for (const auto &[sourceEntry, targetEntry] :
         {std::pair{entryPath(Flavour::Normal, source), entryPath(Flavour::Normal, target)},
          std::pair{entryPath(Flavour::Large, source), entryPath(Flavour::Large, target)},
          std::pair{failurePath(source), failurePath(target)}}) {
        std::optional<ThumbnailPng> entry = readEntry(sourceEntry);
        // Only entries current for the source are carried, each under the target's URI and stamp;
        // write failures are ignored.
        if (!entry || !isCurrent(*entry, sourceUri, sourceStamp))
            continue;
        stampEntry(*entry, targetUri, targetStamp);
        write(targetEntry, *entry);
    }
}

void ThumbnailCache::fileMoved(const QString &from, const QString &to, std::optional<FileStamp> sourceBefore) const
{
    const QString source = absoluteClean(from), target = absoluteClean(to);
    if (source == target)
        return;
    // When either side lies in the cache root nothing is carried, and only the source's entries
    // are dropped.
    if (!covers(target) || !covers(source)) {
        removeEntries(source);
        return;
    }
    removeEntries(target);
    const FileStamp targetStamp = fileStamp(target);
    // The moved file is the one the entries were made of when they were current for
    // it before the move and it kept its size.
    const FileStamp before = sourceBefore.value_or(targetStamp);
    // Example: without sourceBefore, a rename keeps time and size, so entries current for the
    // target's stamp under the source URI are carried; a move that got a new time leaves them
    // uncarried.
    const bool same = targetStamp.exists() && before.size == targetStamp.size;
    const QByteArray sourceUri = fileUri(source), targetUri = fileUri(target);
    for (const auto &[sourceEntry, targetEntry] :
         {std::pair{entryPath(Flavour::Normal, source), entryPath(Flavour::Normal, target)},
          std::pair{entryPath(Flavour::Large, source), entryPath(Flavour::Large, target)},
          std::pair{failurePath(source), failurePath(target)}}) {
        std::optional<ThumbnailPng> entry = readEntry(sourceEntry);
        if (same && entry && isCurrent(*entry, sourceUri, before)) {
            stampEntry(*entry, targetUri, targetStamp);
            write(targetEntry, *entry);
        }
    }
    // The source's entries are removed whether or not they were carried, since the source name no
    // longer names the moved file.
    removeEntries(source);
}

void ThumbnailCache::fileRemoved(const QString &path) const
{
    removeEntries(absoluteClean(path));
}

void thumbnailCacheFileCopied(const QString &from, const QString &to)
{
    // A fresh cache at the standard root for each call, so the root is read again each time;
    // absoluteClean makes relative paths absolute inside the member functions.
    ThumbnailCache().fileCopied(from, to);
}

void thumbnailCacheFileMoved(const QString &from, const QString &to, std::optional<FileStamp> sourceBefore)
{
    ThumbnailCache().fileMoved(from, to, sourceBefore);
}

void thumbnailCacheFileRemoved(const QString &path)
{
    ThumbnailCache().fileRemoved(path);
}

} // namespace pelorin
