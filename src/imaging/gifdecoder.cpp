/*
 * Decodes the first image of a GIF held in memory into a QImage the size of the logical screen.
 * giflib reads the records through readBytes, which takes bytes from a Source. When giflib refuses
 * a frame's LZW minimum code size of 9 to 11, WideCodes decodes the pixel data instead, starting
 * where giflib stopped. readGif skips extensions while noting the transparent index of a graphics
 * control block. It then draws the frame at its offset on an indexed canvas, making any area
 * outside the frame transparent. A frame that breaks off still returns the canvas with the rows
 * decoded, marked Truncated.
 */
#include "imaging/gifdecoder.h"

#include "imaging/pixellimit.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace pelorin::gif {

namespace {

struct Source
{
    QByteArrayView data;
    // The read position; readGif reads it after the record type to find the descriptor in data.
    qsizetype at = 0;
};

int readBytes(GifFileType *file, GifByteType *buffer, int length)
{
    auto *source = static_cast<Source *>(file->UserData);
    // A read at or past the end yields 0 bytes, which giflib sees as a short read.
    const qsizetype count = std::clamp<qsizetype>(source->data.size() - source->at, 0, length);
    std::memcpy(buffer, source->data.data() + source->at, size_t(count));
    source->at += count;
    return int(count);
}

struct CloseGif
{
    void operator()(GifFileType *file) const
    {
        int error = 0;
        // The close error is discarded: the image has already been built or abandoned.
        DGifCloseFile(file, &error);
    }
};

// LZW image data with a minimum code size of 9 to 11. giflib refuses such a frame, but
// its codes still fit the 12 bits every GIF decoder handles and the common readers show
// it, so it is decoded here. Values past 255 name no palette entry.
class WideCodes
{
public:
    static constexpr int kLowest = 9;
    static constexpr int kHighest = 11;

    // For example, a minimum of 9 gives clear code 512, end code 513, first free code 514 and a
    // starting width of 10 bits.
    WideCodes(QByteArrayView data, qsizetype at, int minimum)
        : mData(data), mAt(at), mMinimum(minimum), mClear(1 << minimum), mEnd(mClear + 1)
    {
        reset();
    }

    // The next pixel value, or -1 when the data ends or breaks off.
    int pixel()
    {
        // The stack holds the rest of the current string in reverse; one value comes out per call.
        if (!mStack.empty()) {
            const int value = mStack.back();
            mStack.pop_back();
            return value;
        }
        while (true) {
            const int code = readCode();
            if (code < 0 || code == mEnd)
                return -1;
            if (code == mClear) {
                reset();
                continue;
            }
            if (mPrevious < 0) {
                // Code equal to mClear was handled above, so only a literal below it may start.
                if (code > mClear)
                    return -1; // a string before any was defined
                mPrevious = mFirst = code;
                return code;
            }
            // code == mNext is the string-plus-its-own-first-value case; once the table holds 4096
            // entries no such code can exist.
            if (code > mNext || (code == mNext && mNext >= kCodes))
                return -1;
            int current = code;
            // The string is the previous one plus its first value, which is pushed first so it
            // comes out last.
            if (code == mNext) {
                mStack.push_back(quint16(mFirst));
                current = mPrevious;
            }
            // Every entry's prefix is an earlier code, so the walk ends at a literal.
            while (current > mEnd) {
                mStack.push_back(mSuffix[size_t(current)]);
                current = mPrefix[size_t(current)];
            }
            mFirst = current;
            // Without a clear code a full table stops growing, and codes keep 12 bits.
            if (mNext < kCodes) {
                mPrefix[size_t(mNext)] = quint16(mPrevious);
                mSuffix[size_t(mNext)] = quint16(mFirst);
                ++mNext;
                // The width grows as soon as the next free code reaches 2^width: at 10 bits, code
                // 1024 means 11 bits.
                if (mNext == 1 << mWidth && mWidth < 12)
                    ++mWidth;
            }
            mPrevious = code;
            return current;
        }
    }

private:
    static constexpr int kCodes = 4096;

    void reset()
    {
        mWidth = mMinimum + 1;
        mNext = mEnd + 1;
        mPrevious = -1;
    }

    // The next byte of the data sub-blocks, or -1 at their end.
    int nextByte()
    {
        // Each sub-block is a length byte followed by that many bytes; a length of 0 ends the
        // data.
        if (mBlockLeft == 0) {
            if (mAt >= mData.size())
                return -1;
            mBlockLeft = quint8(mData[mAt++]);
            if (mBlockLeft == 0) {
                // Moving to the end makes every later call return -1 as well.
                mAt = mData.size(); // the terminator: nothing follows
                return -1;
            }
        }
        if (mAt >= mData.size())
            return -1;
        --mBlockLeft;
        return quint8(mData[mAt++]);
    }

    int readCode()
    {
        while (mBits < mWidth) {
            const int byte = nextByte();
            if (byte < 0)
                return -1;
            // Bytes fill the buffer from its low end, so codes come out least significant bit
            // first.
            mBuffer |= quint32(byte) << mBits;
            mBits += 8;
        }
        const int code = int(mBuffer & ((1u << mWidth) - 1));
        mBuffer >>= mWidth;
        mBits -= mWidth;
        return code;
    }

    QByteArrayView mData;
    qsizetype mAt;
    int mBlockLeft = 0;
    quint32 mBuffer = 0;
    int mBits = 0;
    const int mMinimum;
    const int mClear;
    const int mEnd;
    int mWidth = 0;
    int mNext = 0;
    int mPrevious = -1;
    int mFirst = 0;
    std::array<quint16, kCodes> mPrefix{};
    std::array<quint16, kCodes> mSuffix{};
    std::vector<quint16> mStack;
};

// Where the minimum code size of the image whose descriptor starts at `at` lies.
qsizetype codeSizeAt(QByteArrayView data, qsizetype at)
{
    // at is just past the separator, so left, top, width and height take 8 bytes and the flags are
    // the ninth.
    if (at + 9 > data.size())
        return -1;
    const int flags = quint8(data[at + 8]);
    // A local colour table holds 3 × 2^(n+1) bytes: flags 0x87 give 768 bytes, so the code size is
    // at at + 9 + 768.
    return at + 9 + ((flags & 0x80) ? 3 * (2 << (flags & 7)) : 0);
}

} // namespace

Result readGif(QByteArrayView data)
{
    Source source{data};
    int error = 0;
    const std::unique_ptr<GifFileType, CloseGif> file(DGifOpen(&source, readBytes, &error));
    if (!file)
        return {{}, Status::NotGif};

    int transparent = -1;
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    do {
        if (DGifGetRecordType(file.get(), &record) != GIF_OK)
            return {{}, Status::Truncated};
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType *block = nullptr;
            if (DGifGetExtension(file.get(), &code, &block) != GIF_OK)
                return {{}, Status::Truncated};
            if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4)
                transparent = (block[1] & 1) ? block[4] : -1;
            while (block) {
                if (DGifGetExtensionNext(file.get(), &block) != GIF_OK)
                    return {{}, Status::Truncated};
            }
        }
    } while (record != IMAGE_DESC_RECORD_TYPE && record != TERMINATE_RECORD_TYPE);
    if (record != IMAGE_DESC_RECORD_TYPE)
        return {{}, Status::NoImage};
    const qsizetype descriptorAt = source.at;
    std::unique_ptr<WideCodes> wide;
    if (DGifGetImageDesc(file.get()) != GIF_OK) {
        // giflib stops right after reading a code size it refuses, with the descriptor
        // and its colour table read.
        const qsizetype sizeAt = codeSizeAt(data, descriptorAt);
        // The byte is trusted only when giflib stopped exactly one past it; otherwise the minimum
        // is 0 and the image is refused.
        const int minimum = sizeAt >= 0 && source.at == sizeAt + 1 ? quint8(data[sizeAt]) : 0;
        if (minimum < WideCodes::kLowest || minimum > WideCodes::kHighest)
            return {{}, Status::NoImage};
        wide = std::make_unique<WideCodes>(data, source.at, minimum);
    }

    const GifImageDesc &frame = file->Image;
    // A screen size of 0 in the header falls back to the frame's far edge.
    const int screenWidth = file->SWidth > 0 ? file->SWidth : frame.Left + frame.Width;
    const int screenHeight = file->SHeight > 0 ? file->SHeight : frame.Top + frame.Height;
    if (frame.Width <= 0 || frame.Height <= 0 || screenWidth <= 0 || screenHeight <= 0)
        return {{}, Status::NoImage};
    if (!withinPixelLimit(screenWidth, screenHeight) || !withinPixelLimit(frame.Width, frame.Height))
        return {{}, Status::TooLarge};

    // The palette: the image's own, else the file's, else black and white; unused
    // entries black, the transparent index clear.
    const ColorMapObject *map = frame.ColorMap ? frame.ColorMap : file->SColorMap;
    QList<QRgb> table;
    if (map) {
        // At most 256 colours are taken, as an index byte can name no more.
        for (int i = 0; i < std::min(map->ColorCount, 256); ++i)
            table.append(qRgb(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue));
    } else {
        table = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    }
    const int used = int(table.size());
    while (table.size() < 256)
        table.append(qRgb(0, 0, 0));
    // block[4] is one byte, so the index always lies inside the 256 entries.
    if (transparent >= 0)
        table[transparent] = qRgba(0, 0, 0, 0);

    const bool covers = frame.Left <= 0 && frame.Top <= 0 && frame.Left + frame.Width >= screenWidth &&
                        frame.Top + frame.Height >= screenHeight;
    int clear = transparent;
    // When the frame leaves area uncovered and nothing is transparent, the first unused entry
    // becomes clear: with 16 colours, index 16.
    if (!covers && clear < 0 && used < 256) {
        clear = used;
        table[clear] = qRgba(0, 0, 0, 0);
    }
    QImage image(screenWidth, screenHeight, QImage::Format_Indexed8);
    if (image.isNull())
        return {{}, Status::TooLarge};
    image.setColorTable(table);
    // Rows the frame never reaches, or a truncated frame leaves unread, keep this index.
    image.fill(clear >= 0 ? uint(clear) : 0u);

    // Pixels whose value names no colour show black, as indices past the palette do.
    auto blackAt = std::find(table.begin() + used, table.end(), qRgb(0, 0, 0));
    if (blackAt == table.end())
        blackAt = std::find(table.begin(), table.end(), qRgb(0, 0, 0));
    // A full palette without black falls back to index 0.
    const uchar black = blackAt == table.end() ? 0 : uchar(blackAt - table.begin());
    auto readLine = [&](uchar *out) {
        if (!wide)
            return DGifGetLine(file.get(), out, frame.Width) == GIF_OK;
        for (int x = 0; x < frame.Width; ++x) {
            const int value = wide->pixel();
            if (value < 0)
                return false;
            out[x] = value < 256 ? uchar(value) : black;
        }
        return true;
    };
    QByteArray line(frame.Width, '\0');
    // The four interlace passes start at rows 0, 4, 2 and 1 and step by 8, 8, 4 and 2.
    static const int passStart[] = {0, 4, 2, 1};
    static const int passStep[] = {8, 8, 4, 2};
    const int passes = frame.Interlace ? 4 : 1;
    Status status = Status::Ok;
    // The first line that fails ends every pass; the status carries the truncation out.
    for (int pass = 0; pass < passes && status == Status::Ok; ++pass) {
        const int first = frame.Interlace ? passStart[pass] : 0;
        const int step = frame.Interlace ? passStep[pass] : 1;
        for (int y = first; y < frame.Height; y += step) {
            if (!readLine(reinterpret_cast<uchar *>(line.data()))) {
                status = Status::Truncated;
                break;
            }
            const int row = frame.Top + y;
            // Rows outside the screen are still decoded, keeping the stream in step, and then
            // dropped.
            if (row < 0 || row >= screenHeight)
                continue;
            // This clips horizontally: Left -5, width 20 and screen 10 give from 5 and to 15, so
            // 10 bytes land at x 0.
            const int from = std::max(0, -frame.Left);
            const int to = std::min(frame.Width, screenWidth - frame.Left);
            if (to > from)
                std::memcpy(image.scanLine(row) + frame.Left + from, line.constData() + from, size_t(to - from));
        }
    }
    // This is the one case left without a clear index: 256 colours, no transparent one, and area
    // uncovered.
    if (!covers && clear < 0) {
        // A full palette and no transparent index: uncovered areas become clear pixels.
        QImage argb = image.convertToFormat(QImage::Format_ARGB32);
        const QRect inside = QRect(frame.Left, frame.Top, frame.Width, frame.Height);
        for (int y = 0; y < screenHeight; ++y)
            for (int x = 0; x < screenWidth; ++x)
                if (!inside.contains(x, y))
                    argb.setPixel(x, y, qRgba(0, 0, 0, 0));
        // The status may be Truncated; the image is returned with what was read.
        return {argb, status};
    }
    return {image, status};
}

} // namespace pelorin::gif
