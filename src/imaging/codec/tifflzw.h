#pragma once
// LZW as TIFF stores it (codes of 9 to 12 bits, most significant bit first, a clear code
// at the start and whenever the table fills, the code width growing one code early), for
// strips that are compressed independently and so can be compressed side by side.

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace pelorin::codec::detail {

class TiffLzwEncoder
{
public:
    TiffLzwEncoder();
    // Compresses one strip into a self-contained code stream (clear code first, end-of-
    // information code last).
    QByteArray encode(const uchar *data, size_t size);

private:
    // Open hashing of (prefix code, next byte) -> code of the string, small enough to stay
    // in the cache. An entry holds its generation, its key and its code; entries of an
    // older generation count as empty, so a clear costs nothing.
    std::vector<uint64_t> mTable;
    uint64_t mGeneration = 0;
};

// Horizontal differencing of one row in place: each sample less the one of the same
// channel in the pixel before it (samples of 8 bits, samplesPerPixel channels).
void differenceRow(uchar *row, size_t bytes, int samplesPerPixel);

} // namespace pelorin::codec::detail
