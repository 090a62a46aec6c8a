#pragma once
// Where the scan window's Save As writes: the save dialog's filter entry alone picks the
// format, and the chosen name's extension is replaced by that format's (or added when
// the name has none).

#include "imaging/imagecomponent.h"

#include <QString>

namespace pelorin {

struct SaveTarget
{
    QString path;
    ImageComponent::Format format = ImageComponent::Format::Bmp;
};

// entry: the filter entry, 1 Bitmap, 2 Gif, 3 Jpeg, 4 Pcx, 5 Png, 6 Tiff; any other
// value counts as 1. The extension is everything from the last period after the last
// slash ("/scans.v2/page" has none; a name that is only an extension, ".png", is one).
SaveTarget saveTarget(const QString &chosenName, int entry);

} // namespace pelorin
