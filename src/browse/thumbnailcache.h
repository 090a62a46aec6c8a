#pragma once
// The thumbnail cache that file managers and image viewers on the desktop share:
// $XDG_CACHE_HOME/thumbnails (default ~/.cache/thumbnails) with "normal" entries of at
// most 128 pixels a side and "large" ones of at most 256, each a PNG named by the MD5 of
// the file's URI and stamped with the URI, the file's modification time and size. An
// entry is used only while its stamp matches the file, so an entry is never stale.
// Files that no reader can read are remembered under fail/pelorin-<version>/ together
// with the reader's messages, so they need not be read again until they change.
//
// Entries are written to a temporary file and renamed into place (mode 0600, new
// directories 0700): a reader, in this process or another, sees a whole entry or none.
// Every operation touches only the files it names and may run on any thread. Failures
// to read or write the cache are never errors: the caller decodes instead.

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

namespace pelorin {

struct ThumbnailPng;

// What a cache entry is checked against: the file's modification time (seconds and
// the nanoseconds within them) and size. size < 0: no such regular file.
struct FileStamp
{
    qint64 mtime = 0;
    qint64 mtimeNsec = 0;
    qint64 size = -1;

    bool exists() const { return size >= 0; }
    bool operator==(const FileStamp &) const = default;
};

FileStamp fileStamp(const QString &path);

class ThumbnailCache
{
public:
    enum class Flavour { Normal, Large };

    // What the cache holds for a file: a picture of it that serves the tile, or the
    // failure of an earlier read (with the reader's messages and the picture, possibly
    // null, that the reader produced).
    struct Hit
    {
        QImage picture;
        QSize originalSize; // invalid when the entry does not say
        bool failed = false;
        QStringList messages;
    };

    // $XDG_CACHE_HOME/thumbnails when that variable holds an absolute path, otherwise
    // $HOME/.cache/thumbnails; read at every call.
    static QString standardRoot();
    explicit ThumbnailCache(QString root = standardRoot());

    const QString &root() const { return mRoot; }

    // The largest side of a flavour's entries, and the flavour that serves a tile.
    static int side(Flavour flavour);
    static Flavour flavourFor(QSize tile);

    // The canonical URI of an absolute local path, escaped as the desktop escapes it
    // (the MD5 of exactly these bytes names the entry).
    static QByteArray fileUri(const QString &absolutePath);
    QString entryPath(Flavour flavour, const QString &absolutePath) const;
    QString failurePath(const QString &absolutePath) const;

    // Whether files at absolutePath take part at all: not the cache's own files.
    bool covers(const QString &absolutePath) const;

    // The entry for the file at absolutePath (whose stamp is stamp) that serves tile:
    // at least three quarters of the tile's size on both axes, or the whole picture at
    // its own size. Looks in the flavour for the tile, then the larger one, then the
    // failures, then a shared repository (.sh_thumbnails) beside the file, which is
    // only ever read.
    std::optional<Hit> find(const QString &absolutePath, const FileStamp &stamp, QSize tile) const;

    // Records picture (the decoded file, originalSize its full size) as the entry of
    // the flavour that serves tile. Nothing is written when the picture is too small to
    // make such an entry. Returns whether an entry was written.
    bool store(const QString &absolutePath, const FileStamp &stamp, const QImage &picture, QSize originalSize,
               QSize tile) const;
    // Records that reading the file failed with messages, and what picture it left.
    bool storeFailure(const QString &absolutePath, const FileStamp &stamp, const QStringList &messages,
                      const QImage &picture, QSize tile) const;

    // Keeping the cache in step with file commands; call them after the command
    // changed the disk. A copy gets the source's entries re-stamped for the copy. A
    // move or rename carries them to the new name, re-stamped, when they were current
    // for the file before it moved: sourceBefore is the source's stamp taken before
    // the move; without it the moved file must have kept its time and size, as a
    // rename does (a move to another file system that copies gets a new time). A
    // removed file loses its entries. Entries the target had before are dropped first.
    void fileCopied(const QString &from, const QString &to) const;
    void fileMoved(const QString &from, const QString &to, std::optional<FileStamp> sourceBefore = {}) const;
    void fileRemoved(const QString &path) const;

private:
    bool write(const QString &entryFile, const ThumbnailPng &entry) const;
    void removeEntries(const QString &absolutePath) const;

    QString mRoot;
};

// The cache at the standard place, for the file commands. Paths may be relative to the
// working directory; they are made absolute first.
void thumbnailCacheFileCopied(const QString &from, const QString &to);
void thumbnailCacheFileMoved(const QString &from, const QString &to, std::optional<FileStamp> sourceBefore = {});
void thumbnailCacheFileRemoved(const QString &path);

} // namespace pelorin
