#pragma once
// Reading and writing the PNG files of the shared thumbnail cache: the picture and the
// text keys (Thumb::URI, Thumb::MTime ...) in one go; read through libpng, written by
// our own few lines over libdeflate, fast enough to write during a listing. Entries are
// written by other programs too, so reading accepts every PNG colour type and bit depth
// and refuses anything larger than a thumbnail or damaged. Safe on any thread.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace pelorin {

struct ThumbnailPng
{
    // Format_RGB32 when the file has no alpha, Format_ARGB32 otherwise.
    QImage image;
    // The text chunks in file order, key and value (Latin-1 keys, UTF-8 or Latin-1 values).
    QList<std::pair<QByteArray, QString>> texts;

    QString text(const QByteArray &key) const;
    void setText(const QByteArray &key, const QString &value);
    void removeText(const QByteArray &key);
};

// The largest side an entry may have: the xx-large flavour's.
constexpr int kMaxThumbnailSide = 1024;

// Empty when data is not a complete, undamaged PNG of at most kMaxThumbnailSide pixels
// on each side.
std::optional<ThumbnailPng> decodeThumbnailPng(const QByteArray &data);

// The PNG of entry: 8-bit RGB, or RGBA when the picture has an alpha channel, with the
// texts as tEXt chunks (iTXt for values outside Latin-1), the data in stored deflate
// blocks (made by libdeflate) for speed. Empty when the picture is null.
QByteArray encodeThumbnailPng(const ThumbnailPng &entry);

} // namespace pelorin
