#include "imaging/codec/tifflzw.h"

namespace pelorin::codec::detail {

namespace {

constexpr uint32_t kClear = 256;
constexpr uint32_t kEnd = 257;
constexpr uint32_t kFirst = 258;
constexpr int kMinBits = 9;
constexpr uint32_t kMaxCode = 4095;
// At most 4094 strings live at once: a quarter of the slots.
constexpr int kHashBits = 14;
constexpr size_t kHashMask = (size_t(1) << kHashBits) - 1;

size_t slotOf(uint32_t key)
{
    return size_t((key * 2654435761u) >> (32 - kHashBits));
}

// Writes codes most significant bit first into a buffer that has room for them all.
class BitWriter
{
public:
    explicit BitWriter(uchar *out) : mOut(out) {}
    void put(uint32_t code, int bits)
    {
        mBuffer = (mBuffer << bits) | code;
        mCount += bits;
        if (mCount >= 32) {
            mCount -= 32;
            const uint32_t word = uint32_t(mBuffer >> mCount);
            mOut[0] = uchar(word >> 24);
            mOut[1] = uchar(word >> 16);
            mOut[2] = uchar(word >> 8);
            mOut[3] = uchar(word);
            mOut += 4;
        }
    }
    // Writes what is left, padded with zero bits to a whole byte; returns the end.
    uchar *finish()
    {
        while (mCount >= 8) {
            mCount -= 8;
            *mOut++ = uchar(mBuffer >> mCount);
        }
        if (mCount > 0)
            *mOut++ = uchar(mBuffer << (8 - mCount));
        mCount = 0;
        return mOut;
    }

private:
    uchar *mOut;
    uint64_t mBuffer = 0;
    int mCount = 0;
};

} // namespace

TiffLzwEncoder::TiffLzwEncoder() : mTable(size_t(1) << kHashBits, 0) {}

QByteArray TiffLzwEncoder::encode(const uchar *data, size_t size)
{
    // At most one code of 12 bits per byte, a clear code every 4094 codes, and the
    // first clear and the end code.
    QByteArray out(qsizetype(size + size / 2 + size / 2048 + 16), Qt::Uninitialized);
    auto *const begin = reinterpret_cast<uchar *>(out.data());
    BitWriter bits(begin);
    int width = kMinBits;
    uint32_t maxCode = (1u << kMinBits) - 1;
    uint32_t next = kFirst;
    auto clear = [&] {
        ++mGeneration; // 32 bits above the key and code: it does not wrap
        next = kFirst;
        width = kMinBits;
        maxCode = (1u << kMinBits) - 1;
    };
    clear();
    bits.put(kClear, width);
    if (size == 0) {
        bits.put(kEnd, width);
        out.truncate(bits.finish() - begin);
        return out;
    }
    uint32_t prefix = data[0];
    for (size_t i = 1; i < size; ++i) {
        const uint32_t key = (prefix << 8) | data[i];
        const uint64_t tag = (mGeneration << 32) | (uint64_t(key) << 12);
        size_t slot = slotOf(key);
        bool found = false;
        for (;; slot = (slot + 1) & kHashMask) {
            const uint64_t entry = mTable[slot];
            if ((entry >> 32) != mGeneration)
                break; // empty in this generation
            if ((entry & ~uint64_t(0xfff)) == tag) {
                prefix = uint32_t(entry & 0xfff);
                found = true;
                break;
            }
        }
        if (found)
            continue;
        bits.put(prefix, width);
        mTable[slot] = tag | next;
        ++next;
        prefix = data[i];
        if (next == kMaxCode - 1) {
            // The table is full: the reader starts over after the clear code.
            bits.put(kClear, width);
            clear();
        } else if (next > maxCode) {
            ++width;
            maxCode = (1u << width) - 1;
        }
    }
    bits.put(prefix, width);
    // The reader grows its table on this last code too; the end code must follow at the
    // width it then expects.
    ++next;
    if (next > maxCode && width < 12)
        ++width;
    bits.put(kEnd, width);
    out.truncate(bits.finish() - begin);
    return out;
}

void differenceRow(uchar *row, size_t bytes, int samplesPerPixel)
{
    const size_t step = size_t(samplesPerPixel);
    for (size_t i = bytes; i-- > step;)
        row[i] = uchar(row[i] - row[i - step]);
}

} // namespace pelorin::codec::detail
