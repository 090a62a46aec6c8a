/*
 * Picks and decodes one image from an ICO (type 1) or CUR (type 2) file. The six-byte header and
 * each 16-byte directory record are parsed into Entry values. These are ranked by how close their
 * size is to the preferred size, then by colour depth, and at most the first four are tried in
 * that order. Each entry's payload is decoded as PNG when it starts with the PNG signature, and as
 * an icon DIB otherwise.
 */
#include "imaging/icondecoder.h"

#include "imaging/bmpdecoder.h"
#include "imaging/pngdecoder.h"

#include <QList>

#include <algorithm>

namespace pelorin::ico {

namespace {

// Offset and bytes come straight from the directory record; bitCount stays 0 for CUR files.
struct Entry
{
    int width;
    int height;
    int bitCount;
    qint64 offset;
    qint64 bytes;
    int index;
};

// Little-endian; the caller must keep at + 1 inside d.
quint16 u16(QByteArrayView d, qsizetype at)
{
    return quint16(quint8(d[at]) | quint8(d[at + 1]) << 8);
}

quint32 u32(QByteArrayView d, qsizetype at)
{
    return quint32(u16(d, at)) | quint32(u16(d, at + 2)) << 16;
}

QImage decodeEntry(QByteArrayView data, const Entry &entry)
{
    // An offset of 0 would point into the header. The length is clipped to the data that remains:
    // 5000 bytes at offset 1000 of a 3000-byte file keeps 2000.
    if (entry.offset <= 0 || entry.offset >= data.size())
        return {};
    const qint64 bytes = std::min(entry.bytes, data.size() - entry.offset);
    const QByteArrayView payload = data.sliced(entry.offset, bytes);
    static const char pngSignature[] = "\x89PNG\r\n\x1a\n";
    if (payload.size() >= 8 && std::equal(payload.begin(), payload.begin() + 8, pngSignature))
        return png::readPng(payload).image;
    return bmp::readIconDib(payload).image;
}

} // namespace

QImage readIcon(QByteArrayView data, QSize preferred)
{
    if (data.size() < 6 || u16(data, 0) != 0)
        return {};
    const int type = u16(data, 2);
    const int count = u16(data, 4);
    if ((type != 1 && type != 2) || count == 0)
        return {};
    QList<Entry> entries;
    for (int i = 0; i < count; ++i) {
        const qsizetype at = 6 + qsizetype(16) * i;
        if (at + 16 > data.size())
            break;
        // A stored 0 means 256 pixels.
        const int w = quint8(data[at]) ? quint8(data[at]) : 256;
        const int h = quint8(data[at + 1]) ? quint8(data[at + 1]) : 256;
        entries.append(
            {w, h, type == 1 ? u16(data, at + 6) : 0, qint64(u32(data, at + 12)), qint64(u32(data, at + 8)), i});
    }
    auto distance = [&](const Entry &e) {
        return std::abs(e.width - preferred.width()) + std::abs(e.height - preferred.height());
    };
    // With a preferred size of 32x32, a 48x48 entry and a 16x16 entry both score 32. The deeper
    // one then wins, and stable_sort keeps directory order for full ties.
    std::stable_sort(entries.begin(), entries.end(), [&](const Entry &a, const Entry &b) {
        if (distance(a) != distance(b))
            return distance(a) < distance(b);
        return a.bitCount > b.bitCount;
    });
    // A few of the nearest entries are tried; a directory of thousands of broken entries
    // must not keep the reader busy.
    constexpr qsizetype kAttempts = 4;
    for (qsizetype i = 0; i < std::min(entries.size(), kAttempts); ++i) {
        QImage image = decodeEntry(data, entries.at(i));
        if (!image.isNull())
            return image;
    }
    return {};
}

} // namespace pelorin::ico
