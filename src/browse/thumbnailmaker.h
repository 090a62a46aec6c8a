#pragma once
// Makes the thumbnail tiles of one listing, on the user-interface thread, in the
// listing's order. Raster files go through the work component and metafiles through
// the work picture (icons through the component too, drawn at their own size). Raster
// files are decoded ahead on a small pool of workers from absolute paths: scaled where
// the decoder can (JPEG) and stretched to the tile there, so only tile-sized QImages
// wait in memory. What the user sees is unchanged by that: each tile, and each reader
// message, comes when the listing reaches its file.
//
// Raster files go through the desktop's shared thumbnail cache (ThumbnailCache) too:
// a current entry that serves the tile stands in for the decode, and a decode made for
// a listing leaves an entry behind, written on the worker that decoded. A file no
// reader could read is remembered with the reader's messages, which the listing shows
// again as if it had read the file.

#include "browse/thumbnailcache.h"
#include "browse/thumbnailpipeline.h"
#include "imaging/rasterload.h"

#include <QImage>
#include <QSize>
#include <QStringList>

#include <atomic>
#include <optional>

namespace pelorin {

class ImageComponent;
class PictureHolder;

class ThumbnailMaker
{
public:
    ThumbnailMaker(ImageComponent &workComponent, PictureHolder &workPicture);
    ~ThumbnailMaker();

    // Starts decoding the raster files among names (bare names in directory) for tiles
    // of tileSize. Cancels an earlier run. The cache is the one at the standard place
    // at this moment.
    void begin(const QStringList &names, const QString &directory, QSize tileSize);
    // The tile of names[index], whose bare name is name, relative to the working
    // directory: white where nothing is drawn, with "Error" when the file could not be
    // loaded or drawn. Shows a raster reader's failure messages. Never raises.
    QImage make(int index, const QString &name, QSize tileSize);
    // Drops the decoding ahead and everything it made that was not used.
    void end();

    // For tests and measurements: raster files actually read since construction (not
    // served by the cache).
    int decodeCount() const { return mDecodes.load(); }

private:
    void drawRaster(QImage &tile, const QString &name, RasterLoadResult decoded);

    ImageComponent &mComponent;
    PictureHolder &mPicture;
    std::atomic<int> mDecodes{0};
    std::optional<ThumbnailCache> mCache;
    ThumbnailPipeline<RasterLoadResult> mPipeline;
    QStringList mNames;
    QSize mTileSize;
};

// For measurements: whether listings go through the shared thumbnail cache (they do
// unless turned off here). Takes effect at the next begin().
void setThumbnailCacheEnabled(bool enabled);

// Decodes one raster file for a tile: scaled where the reader can, then stretched to
// exactly tileSize without smoothing. Safe on any thread; never raises.
RasterLoadResult decodeRasterTile(const RasterLoadRequest &request, QSize tileSize);

// The same through cache (none: straight to the reader): a current entry that serves
// the tile is stretched to it in place of a decode; otherwise the file is decoded and
// the decode recorded. decodes counts the reads. request.path must be absolute.
RasterLoadResult cachedRasterTile(RasterLoadRequest request, QSize tileSize, const ThumbnailCache *cache,
                                  std::atomic<int> &decodes);

} // namespace pelorin
