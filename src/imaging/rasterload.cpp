/*
 * Picks a reader from a file name's extension and runs it on a path, turning each reader's own
 * result into one RasterLoadResult. loadRaster chooses the reader with rasterReaderFor and hands
 * over to loadRasterWith. That checks the file exists, then either reads the whole file into
 * memory for the byte-based decoders through readWhole, or passes the path to the PCX reader. It
 * then reduces colours for shallow displays and sets the outcome and messages. Any exception
 * thrown on the way leaves an empty result marked Unexpected.
 */
#include "imaging/rasterload.h"

#include "imaging/bmpdecoder.h"
#include "imaging/codec/codec.h"
#include "imaging/gifdecoder.h"
#include "imaging/imageextension.h"
#include "imaging/jpegdecoder.h"
#include "imaging/pngdecoder.h"
#include "imaging/tiffdecoder.h"

#include <QFile>
#include <QFileInfo>

namespace pelorin {

namespace {

struct Read
{
    QImage image;
    // loadRasterWith treats an empty text as success and anything else as the reader's failure.
    QString failure; // the reader's own text; empty on success
};

// Short name used in the second failure message. None and SystemPicture fall to the empty default,
// but loadRasterWith returns for those before any message is built.
QString readerName(RasterReader reader)
{
    switch (reader) {
    case RasterReader::Bmp:
        return QStringLiteral("bmp");
    case RasterReader::Jpeg:
        return QStringLiteral("jpg");
    case RasterReader::Png:
        return QStringLiteral("png");
    case RasterReader::Gif:
        return QStringLiteral("gif");
    case RasterReader::Tiff:
        return QStringLiteral("tif");
    case RasterReader::Pcx:
        return QStringLiteral("pcx");
    default:
        return {};
    }
}

// Reads the whole file and hands it to one of our decoders. A decoder that may decode
// scaled reports the picture's full size itself.
template<class Decode>
Read readWhole(const QString &path, QSize &originalSize, Decode decode)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, QStringLiteral("cannot open file")};
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {{}, QStringLiteral("cannot read file")};
    auto decoded = decode(data);
    // Checked at compile time, so a decoder whose result type has no originalSize member compiles
    // the other branch and reports the decoded image's own size.
    if constexpr (requires { decoded.originalSize; })
        originalSize = decoded.originalSize;
    else
        originalSize = decoded.image.size();
    // The image is kept even when the status is a failure, so a partly decoded picture can still
    // be shown.
    return {std::move(decoded.image), codec::statusText(decoded.status)};
}

// The PCX reader takes the path rather than bytes, so it bypasses readWhole and turns its own
// status into text here.
Read readPcx(const QString &path, QSize &originalSize)
{
    codec::ReadResult decoded = codec::readPcx(path);
    originalSize = decoded.image.size();
    // Only a positive status counts as success. Zero and negative statuses are failures.
    if (decoded.status > 0)
        return {std::move(decoded.image), {}};
    QString text = codec::statusText(decoded.status);
    // A status with no known text still gets a message, its value shown as unsigned 16-bit, so a
    // status of -1 reads "PCX reader error 65535".
    if (text.isEmpty())
        text = QStringLiteral("PCX reader error %1").arg(quint16(decoded.status));
    return {std::move(decoded.image), text};
}

} // namespace

// Only the first four characters after upper-casing count, so ".tiff" becomes ".TIF" and matches
// Tiff, while ".jpeg" becomes ".JPE" and falls through to None.
RasterReader rasterReaderFor(const QString &fileName)
{
    // The extension with its dot, upper-cased, of which only four characters count.
    const QString key = ImageExtension(fileName).left(4).toUpper();
    if (key == QLatin1String(".BMP") || key == QLatin1String(".DIB"))
        return RasterReader::Bmp;
    if (key == QLatin1String(".JPG"))
        return RasterReader::Jpeg;
    if (key == QLatin1String(".PNG"))
        return RasterReader::Png;
    if (key == QLatin1String(".GIF"))
        return RasterReader::Gif;
    if (key == QLatin1String(".TIF"))
        return RasterReader::Tiff;
    if (key == QLatin1String(".PCX"))
        return RasterReader::Pcx;
    // These are recognised by name only: loadRasterWith reports them as Unrecognised, just as it
    // does None.
    if (key == QLatin1String(".WMF") || key == QLatin1String(".ICO"))
        return RasterReader::SystemPicture;
    return RasterReader::None;
}

RasterLoadResult loadRaster(const RasterLoadRequest &request)
{
    return loadRasterWith(rasterReaderFor(request.path), request);
}

RasterLoadResult loadRasterWith(RasterReader reader, const RasterLoadRequest &request)
{
    RasterLoadResult result;
    try {
        // Checked before the reader is considered, so a missing file with an unknown extension
        // reports Missing rather than Unrecognised.
        if (!QFileInfo::exists(request.path)) {
            result.outcome = RasterLoadResult::Outcome::Missing;
            return result;
        }
        Read read;
        switch (reader) {
        case RasterReader::None:
        case RasterReader::SystemPicture:
            result.outcome = RasterLoadResult::Outcome::Unrecognised;
            return result;
        case RasterReader::Bmp:
            read = readWhole(request.path, result.originalSize, bmp::readFile);
            break;
        case RasterReader::Gif:
            read = readWhole(request.path, result.originalSize, gif::readGif);
            break;
        case RasterReader::Png:
            read = readWhole(request.path, result.originalSize, png::readPng);
            break;
        case RasterReader::Tiff:
            read = readWhole(request.path, result.originalSize, tiff::readTiff);
            break;
        case RasterReader::Pcx:
            read = readPcx(request.path, result.originalSize);
            break;
        case RasterReader::Jpeg:
            // The lambda carries the request's scale hint into the JPEG reader, which is the only
            // reader here given one.
            read = readWhole(request.path, result.originalSize,
                             [&](const QByteArray &data) { return jpeg::readJpeg(data, {request.scaleHint}); });
            break;
        }
        // Applied to any non-null image, including a partial one from a failed read, and only when
        // the display has fewer than 24 bits.
        if (!read.image.isNull() && request.displayDepth < 24)
            read.image = codec::reduceColours(read.image, request.displayDepth, request.dither);
        result.image = std::move(read.image);
        if (read.failure.isEmpty()) {
            result.outcome = RasterLoadResult::Outcome::Loaded;
        } else {
            result.outcome = RasterLoadResult::Outcome::ReaderFailed;
            // The reader's own text comes first, then a general line such as "Reading png file
            // failed".
            result.messages = {read.failure, QStringLiteral("Reading %1 file failed").arg(readerName(reader))};
        }
    } catch (...) {
        // Out of memory or any other breakdown inside a reader: the picture becomes empty.
        result = RasterLoadResult();
        result.outcome = RasterLoadResult::Outcome::Unexpected;
    }
    return result;
}

} // namespace pelorin
