#include "browse/thumbnailmaker.h"

#include "browse/thumbnailtile.h"
#include "imaging/imagecomponent.h"
#include "imaging/imageextension.h"
#include "imaging/pictureholder.h"
#include "platform/user.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

namespace pelorin {

namespace {

std::atomic<bool> gCacheEnabled{true};

RasterLoadResult loadGuarded(const RasterLoadRequest &request)
{
    try {
        return loadRaster(request);
    } catch (...) {
        RasterLoadResult result;
        result.outcome = RasterLoadResult::Outcome::Unexpected;
        return result;
    }
}

void stretchToTile(RasterLoadResult &result, QSize tileSize)
{
    try {
        if (!result.image.isNull())
            result.image = stretchedTile(result.image, tileSize);
    } catch (...) {
        result = RasterLoadResult();
        result.outcome = RasterLoadResult::Outcome::Unexpected;
    }
}

} // namespace

void setThumbnailCacheEnabled(bool enabled)
{
    gCacheEnabled = enabled;
}

RasterLoadResult decodeRasterTile(const RasterLoadRequest &request, QSize tileSize)
{
    RasterLoadResult result = loadGuarded(request);
    stretchToTile(result, tileSize);
    return result;
}

RasterLoadResult cachedRasterTile(RasterLoadRequest request, QSize tileSize, const ThumbnailCache *cache,
                                  std::atomic<int> &decodes)
{
    // Entries hold the picture as the file has it; a reduced reading depth makes
    // another picture, which the cache neither serves nor records. A name no reader
    // takes leaves the work component's picture as it was, whatever other programs
    // made of the file.
    const RasterReader reader = rasterReaderFor(QFileInfo(request.path).fileName());
    const bool cacheable =
        cache && request.displayDepth >= 24 && reader != RasterReader::None && reader != RasterReader::SystemPicture;
    const FileStamp stamp = cacheable ? fileStamp(request.path) : FileStamp();
    if (!stamp.exists() || !cache->covers(request.path)) {
        ++decodes;
        return decodeRasterTile(request, tileSize);
    }
    try {
        if (std::optional<ThumbnailCache::Hit> hit = cache->find(request.path, stamp, tileSize)) {
            RasterLoadResult result;
            result.outcome = hit->failed ? RasterLoadResult::Outcome::ReaderFailed : RasterLoadResult::Outcome::Loaded;
            result.messages = hit->messages;
            result.image = std::move(hit->picture);
            result.originalSize = hit->originalSize;
            stretchToTile(result, tileSize);
            return result;
        }
    } catch (...) {
        // Out of memory while reading an entry: read the file itself.
    }

    ++decodes;
    // Decode wide enough for an entry of the tile's flavour (whose longer side, the
    // width for most photographs, is the flavour's side): a scaled JPEG decode of a
    // photograph stays at the step the tile alone would take.
    const int side = ThumbnailCache::side(ThumbnailCache::flavourFor(tileSize));
    request.scaleHint = tileSize.expandedTo(QSize(side, 1));
    RasterLoadResult result = loadGuarded(request);
    try {
        // A file that changed while it was read may show either version: record nothing.
        const bool settled = fileStamp(request.path) == stamp;
        if (settled && result.outcome == RasterLoadResult::Outcome::Loaded)
            cache->store(request.path, stamp, result.image, result.originalSize, tileSize);
        else if (settled && result.outcome == RasterLoadResult::Outcome::ReaderFailed)
            cache->storeFailure(request.path, stamp, result.messages, result.image, tileSize);
    } catch (...) {
        // The cache is an aid: failing to fill it changes nothing the listing shows.
    }
    stretchToTile(result, tileSize);
    return result;
}

ThumbnailMaker::ThumbnailMaker(ImageComponent &workComponent, PictureHolder &workPicture)
    : mComponent(workComponent), mPicture(workPicture)
{
}

ThumbnailMaker::~ThumbnailMaker() = default;

void ThumbnailMaker::begin(const QStringList &names, const QString &directory, QSize tileSize)
{
    mPipeline.cancel();
    mNames = names;
    mTileSize = tileSize;
    if (gCacheEnabled)
        mCache.emplace();
    else
        mCache.reset();
    QStringList paths;
    paths.reserve(names.size());
    const QDir dir(directory);
    for (const QString &name : names)
        paths << dir.absoluteFilePath(name);
    const RasterLoadRequest base{QString(), mComponent.readDepth(), mComponent.ImageDither, tileSize};
    const ThumbnailCache *cache = mCache ? &*mCache : nullptr;
    std::atomic<int> *decodes = &mDecodes;
    mPipeline.start(
        int(paths.size()),
        [paths, base, tileSize, cache, decodes](int index) {
            RasterLoadRequest request = base;
            request.path = paths.at(index);
            return cachedRasterTile(request, tileSize, cache, *decodes);
        },
        [names](int index) { return fileKind(names.at(index)) == FileKind::Raster; });
}

void ThumbnailMaker::end()
{
    mPipeline.cancel();
    mNames.clear();
}

QImage ThumbnailMaker::make(int index, const QString &name, QSize tileSize)
{
    QImage tile = blankTile(tileSize);
    try {
        QPainter painter(&tile);
        switch (fileKind(name)) {
        case FileKind::Metafile:
            mPicture.loadFromFile(name);
            mPicture.picture().drawStretched(painter, tile.rect());
            break;
        case FileKind::Icon:
            mComponent.setImageName(name);
            mComponent.picture().drawStretched(painter, tile.rect());
            break;
        case FileKind::Raster: {
            std::optional<RasterLoadResult> decoded;
            // Work decoded ahead fits only when it was made for this very name and size.
            if (tileSize == mTileSize && index >= 0 && index < mNames.size() && mNames.at(index) == name)
                decoded = mPipeline.take(index);
            if (!decoded) {
                // Workers need absolute paths; here the working directory resolves the name.
                const std::optional<ThumbnailCache> cache =
                    gCacheEnabled ? std::optional<ThumbnailCache>(std::in_place) : std::nullopt;
                decoded = cachedRasterTile(
                    {QFileInfo(name).absoluteFilePath(), mComponent.readDepth(), mComponent.ImageDither, tileSize},
                    tileSize, cache ? &*cache : nullptr, mDecodes);
            }
            painter.end();
            drawRaster(tile, name, std::move(*decoded));
            break;
        }
        }
    } catch (...) {
        markError(tile);
    }
    return tile;
}

// The raster load taken by the work component as if it had loaded the file itself, then
// the component's picture drawn over the tile.
void ThumbnailMaker::drawRaster(QImage &tile, const QString &name, RasterLoadResult decoded)
{
    mComponent.applyLoadResult(name, std::move(decoded));
    QPainter painter(&tile);
    mComponent.picture().drawStretched(painter, tile.rect());
}

} // namespace pelorin
