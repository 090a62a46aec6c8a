#pragma once
// Our GIF reader over giflib: the first image of the file, as a palette bitmap of the
// logical screen's size (areas the image leaves uncovered are transparent).

#include <QByteArrayView>
#include <QImage>
#include <QString>

#include "imaging/codec/status.h"

namespace pelorin::gif {

using Status = codec::DecodeStatus;

struct Result
{
    QImage image;
    Status status = Status::Ok;
};

Result readGif(QByteArrayView data);

} // namespace pelorin::gif
