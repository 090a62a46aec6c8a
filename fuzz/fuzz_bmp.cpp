// libFuzzer target: our bitmap decoder on arbitrary bytes, as a file, as an icon's DIB and
// as a metafile's DIB (colour table of palette indices, alpha from the fourth byte,
// run-length skips left clear), whole and split into header and bits.
#include "imaging/bmpdecoder.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    pelorin::bmp::readFile(bytes);
    pelorin::bmp::readIconDib(bytes);
    static const QList<QRgb> palette{qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
    pelorin::bmp::DibOptions options;
    options.palette = &palette;
    options.alpha = pelorin::bmp::DibAlpha::FourthByte;
    options.clearSkips = true;
    pelorin::bmp::readPackedDib(bytes, options);
    // The header and colour table in one slice, the bits in another.
    const qsizetype split = bytes.size() < 4 ? bytes.size() : qsizetype(data[0]) * 4 % bytes.size();
    pelorin::bmp::readDib(bytes.first(split), bytes.sliced(split), {});
    return 0;
}
