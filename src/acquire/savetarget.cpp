/*
 * Maps a save-dialog filter entry and a chosen name to the output path and format.
 */
#include "acquire/savetarget.h"

namespace pelorin {

SaveTarget saveTarget(const QString &chosenName, int entry)
{
    using Format = ImageComponent::Format;
    struct Entry
    {
        Format format;
        const char *extension;
    };
    static const Entry entries[] = {{Format::Bmp, ".bmp"}, {Format::Gif, ".gif"}, {Format::Jpeg, ".jpg"},
                                    {Format::Pcx, ".pcx"}, {Format::Png, ".png"}, {Format::Tiff, ".tif"}};
    // Entries 1 to 6 index the table; any other value falls back to Bitmap. For example, 3 gives
    // .jpg, and 0 or 7 gives .bmp.
    const Entry &chosen = entries[entry >= 1 && entry <= 6 ? entry - 1 : 0];

    const qsizetype slash = chosenName.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = chosenName.lastIndexOf(QLatin1Char('.'));
    // lastIndexOf returns -1 when the character is absent. So in "/a.b/c" the dot (2) is before
    // the slash (4), and nothing is cut.
    const QString stem = dot > slash ? chosenName.left(dot) : chosenName;
    return {stem + QLatin1String(chosen.extension), chosen.format};
}

} // namespace pelorin
