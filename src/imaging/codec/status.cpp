// The texts of the codec library's status codes.
#include "imaging/codec/codec.h"

namespace pelorin::codec {

// Maps a code of the Status table to its wording; the reader overload below and a writer's int
// result both end up here.
QString statusText(int status)
{
    // Any value above 0 counts as success, not only kOk (1).
    if (status > 0)
        return QStringLiteral("no error");
    // Each failure code from kUnknownError (0) down to kNoImageInFile (-23) has its own case; any
    // other value leaves the switch.
    switch (status) {
    case kUnknownError:
        return QStringLiteral("unknown error");
    case kFileNotFound:
        return QStringLiteral("file not found");
    case kCannotRead:
        return QStringLiteral("cannot read file");
    case kNotPcx:
        return QStringLiteral("not a PCX file");
    case kBadHeader:
        return QStringLiteral("invalid PCX header");
    case kUnsupportedDepth:
        return QStringLiteral("unsupported bit depth");
    case kImageTooLarge:
        return QStringLiteral("image too large");
    case kTruncated:
        return QStringLiteral("file truncated");
    case kNoImage:
        return QStringLiteral("no image to write");
    case kCannotCreate:
        return QStringLiteral("cannot create file");
    case kDiskFull:
        return QStringLiteral("disk full");
    case kWriteError:
        return QStringLiteral("write error");
    case kEncoderError:
        return QStringLiteral("encoder error");
    case kUnsupportedCompression:
        return QStringLiteral("unsupported compression");
    case kOutOfMemory:
        return QStringLiteral("out of memory");
    case kNotBmp:
        return QStringLiteral("not a BMP file");
    case kNotGif:
        return QStringLiteral("not a GIF file");
    case kNotJpeg:
        return QStringLiteral("not a JPEG file");
    case kNotPng:
        return QStringLiteral("not a PNG file");
    case kNotTiff:
        return QStringLiteral("not a TIFF file");
    case kBadBitmapHeader:
        return QStringLiteral("invalid bitmap header");
    case kUnsupportedTiff:
        return QStringLiteral("unsupported TIFF image type");
    case kDamaged:
        return QStringLiteral("file damaged or truncated");
    case kNoImageInFile:
        return QStringLiteral("no image in the file");
    }
    // A code no case names, for example -30, still gets a text that carries its number: "unknown
    // error (code -30)".
    return QStringLiteral("unknown error (code %1)").arg(status);
}

QString statusText(DecodeStatus status)
{
    // Success gives an empty string rather than "no error". Every other value goes through the int
    // overload, since each DecodeStatus is defined as a Status code: DecodeStatus::BadHeader is
    // kBadBitmapHeader (-20), which gives "invalid bitmap header".
    return status == DecodeStatus::Ok ? QString() : statusText(int(status));
}

} // namespace pelorin::codec
