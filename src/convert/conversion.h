#pragma once
// The conversion's building blocks that need no window: the target formats and colour
// depths in the dialog's item order, the names of the new files, the overwrite question,
// and the reading of the sources ahead of the loop that writes them.

#include "imaging/imagecomponent.h"
#include "imaging/rasterload.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace pelorin {

// One item of the dialog's "Image Type" group.
struct TargetFormat
{
    QString extension; // with its dot: ".bmp"
    ImageComponent::Format format;
};
// The format of item index (0 "B&mp" ... 5 "&Tiff"); an index outside gives the first.
TargetFormat targetFormat(int kindIndex);

// The component's writing depth for item index of the "Color Depth" group (0 "&Automatic"
// ... 5 "Monoch&rome"); an index outside gives sAutoMatic.
ImageComponent::WriteRes writeResForColor(int colorIndex);

// The new file's name: fileName with its extension (as ImageExtension finds it) replaced
// by extension, or extension appended when the name has none.
QString convertedName(const QString &fileName, const QString &extension);

// The overwrite question: true when no file of that name exists in the working directory,
// or the user answers Yes to "File Already Exists <name> ,Overwrite ?".
bool OverwriteCheck(const QString &name);

// Reads the raster sources of a run on worker threads a few items ahead of the loop,
// which takes each result when its turn comes. Icons, metafiles and names that no raster
// reader takes are not read here; the loop reads those itself.
class SourceReader
{
public:
    // paths are absolute; depth and dither as the component reads (ImageComponent::readDepth()).
    SourceReader(QStringList paths, int depth, bool dither);
    ~SourceReader();
    SourceReader(const SourceReader &) = delete;
    SourceReader &operator=(const SourceReader &) = delete;

    // Whether item index is read here.
    bool readsAhead(int index) const;
    // The result of item index, waiting for its worker or reading it now. Only for items
    // that readsAhead; each item once.
    RasterLoadResult take(int index);

private:
    struct Pipeline;
    QStringList mPaths;
    int mDepth;
    bool mDither;
    std::unique_ptr<Pipeline> mPipeline;
};

} // namespace pelorin
