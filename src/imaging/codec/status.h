#pragma once
// Status codes of the codec library and of every reader of ours. Success is greater
// than 0; every failure is 0 or below and has its own text (statusText in codec.h), so
// the user sees one wording for one fault whichever reader met it.

namespace pelorin::codec {

enum Status : int {
    kOk = 1,
    kUnknownError = 0,
    kFileNotFound = -1,
    kCannotRead = -2,
    kNotPcx = -3,
    kBadHeader = -4,
    kUnsupportedDepth = -5,
    kImageTooLarge = -6,
    kTruncated = -7,
    kNoImage = -8,
    kCannotCreate = -9,
    kDiskFull = -10,
    kWriteError = -11,
    kEncoderError = -12,
    kUnsupportedCompression = -13,
    kOutOfMemory = -14,
    kNotBmp = -15,
    kNotGif = -16,
    kNotJpeg = -17,
    kNotPng = -18,
    kNotTiff = -19,
    kBadBitmapHeader = -20,
    kUnsupportedTiff = -21,
    kDamaged = -22,
    kNoImageInFile = -23,
};

// The lowest code in use.
inline constexpr int kLowestStatus = kNoImageInFile;

// What a reader of ours reports, as codes of the table above.
enum class DecodeStatus : int {
    Ok = kOk,
    NotBmp = kNotBmp,
    NotGif = kNotGif,
    NotJpeg = kNotJpeg,
    NotPng = kNotPng,
    NotTiff = kNotTiff,
    BadHeader = kBadBitmapHeader,         // impossible sizes, planes or header fields
    UnsupportedDepth = kUnsupportedDepth, // bits per pixel we cannot decode
    UnsupportedCompression = kUnsupportedCompression,
    Unsupported = kUnsupportedTiff, // a TIFF kind libtiff cannot convert
    TooLarge = kImageTooLarge,      // more pixels than a picture may hold
    Truncated = kTruncated,         // the data ends early; the image holds what was there
    Damaged = kDamaged,             // the data breaks off or contradicts itself
    NoImage = kNoImageInFile,
};

} // namespace pelorin::codec
