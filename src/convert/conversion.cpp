/*
 * Maps the convert dialog's item indexes to formats and writing depths, derives new file names,
 * asks before overwriting, and reads sources ahead of the writing loop. SourceReader starts a
 * ThumbnailPipeline at construction over every path, with workers calling loadRaster at full size
 * and readsAheadPath choosing which items they take. take prefers a worker's result and otherwise
 * reads on the calling thread with the same depth and dither.
 */
#include "convert/conversion.h"

#include "browse/thumbnailpipeline.h"
#include "imaging/imageextension.h"
#include "platform/user.h"

#include <QFileInfo>

#include <algorithm>

namespace pelorin {

// Index 0 and any unknown index fall to the default, BMP.
TargetFormat targetFormat(int kindIndex)
{
    using F = ImageComponent::Format;
    switch (kindIndex) {
    case 1:
        return {QStringLiteral(".gif"), F::Gif};
    case 2:
        return {QStringLiteral(".jpg"), F::Jpeg};
    case 3:
        return {QStringLiteral(".pcx"), F::Pcx};
    case 4:
        return {QStringLiteral(".png"), F::Png};
    case 5:
        return {QStringLiteral(".tif"), F::Tiff};
    default:
        return {QStringLiteral(".bmp"), F::Bmp};
    }
}

ImageComponent::WriteRes writeResForColor(int colorIndex)
{
    switch (colorIndex) {
    case 1:
        return ImageComponent::sColor16;
    case 2:
        return ImageComponent::sColor256;
    case 3:
        return ImageComponent::sColorTrue;
    case 4:
        return ImageComponent::sColorVga;
    case 5:
        return ImageComponent::sMonoChrome;
    default:
        return ImageComponent::sAutoMatic;
    }
}

QString convertedName(const QString &fileName, const QString &extension)
{
    // Only the length of the found extension matters: if it is four characters, "photo.jpeg" with
    // ".png" gives "photo.png"; a length of zero appends.
    const qsizetype old = ImageExtension(fileName).size();
    return fileName.left(fileName.size() - old) + extension;
}

bool OverwriteCheck(const QString &name)
{
    // A relative name resolves against the working directory, so the caller sets the target
    // directory first.
    if (!QFileInfo::exists(name))
        return true;
    return askConfirmation(QStringLiteral("File Already Exists ") + name + QStringLiteral(" ,Overwrite ?"),
                           Buttons::YesNo) == Answer::Yes;
}

namespace {

// Only raster names with one of the listed readers are read ahead; None and SystemPicture are left
// to the caller.
bool readsAheadPath(const QString &path)
{
    if (fileKind(path) != FileKind::Raster)
        return false;
    switch (rasterReaderFor(path)) {
    case RasterReader::Bmp:
    case RasterReader::Jpeg:
    case RasterReader::Png:
    case RasterReader::Gif:
    case RasterReader::Tiff:
    case RasterReader::Pcx:
        return true;
    case RasterReader::None:
    case RasterReader::SystemPicture:
        break;
    }
    return false;
}

// Photographs of many megapixels: a decoded one per worker and one waiting is enough to
// keep the writer busy without holding the whole folder in memory.
constexpr int kAhead = 1;

} // namespace

struct SourceReader::Pipeline
{
    explicit Pipeline(int threads) : pipeline(threads, threads + kAhead) {}
    ThumbnailPipeline<RasterLoadResult> pipeline;
};

SourceReader::SourceReader(QStringList paths, int depth, bool dither)
    : mPaths(std::move(paths)), mDepth(depth), mDither(dither)
{
    // At least one worker, even when idealThreadCount reports 0 or less.
    const int threads = std::max(1, QThread::idealThreadCount());
    mPipeline = std::make_unique<Pipeline>(threads);
    // The lambdas own copies of the paths and settings, so workers never touch the reader's
    // members.
    const QStringList captured = mPaths;
    const int capturedDepth = mDepth;
    const bool capturedDither = mDither;
    mPipeline->pipeline.start(
        int(mPaths.size()),
        [captured, capturedDepth, capturedDither](int index) {
            return loadRaster({captured.at(index), capturedDepth, capturedDither, QSize()});
        },
        [captured](int index) { return readsAheadPath(captured.at(index)); });
}

SourceReader::~SourceReader() = default;

bool SourceReader::readsAhead(int index) const
{
    // Out-of-range indexes give false instead of reaching at().
    return index >= 0 && index < mPaths.size() && readsAheadPath(mPaths.at(index));
}

RasterLoadResult SourceReader::take(int index)
{
    // Empty when the pipeline has nothing for the index; the fallback reads with the same
    // settings, so the caller sees the same result either way.
    if (std::optional<RasterLoadResult> result = mPipeline->pipeline.take(index))
        return std::move(*result);
    return loadRaster({mPaths.at(index), mDepth, mDither, QSize()});
}

} // namespace pelorin
