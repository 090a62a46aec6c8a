#pragma once
// The one size limit of every reader: a picture of more pixels than this (256 MiB at 32
// bits a pixel) is refused as too large before anything is allocated for it, whatever
// the format, so a hostile header cannot make one reader allocate what another refuses.

#include <QtGlobal>

namespace pelorin {

inline constexpr qint64 kMaxPixels = qint64(1) << 26;

// Whether a picture of width x height pixels may be decoded: both sides positive and
// the area within kMaxPixels.
constexpr bool withinPixelLimit(qint64 width, qint64 height)
{
    return width > 0 && height > 0 && width <= kMaxPixels && height <= kMaxPixels && width * height <= kMaxPixels;
}

} // namespace pelorin
