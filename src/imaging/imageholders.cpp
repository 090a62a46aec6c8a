/*
 * Holds five process-wide image holders, three ImageComponent and two PictureHolder, each given
 * its display and save settings once at construction. component() and pictureHolder() map a Holder
 * value to its object.
 */
#include "imaging/imageholders.h"

#include <memory>

namespace pelorin {

namespace {
// The thumbnail size until the main window applies the one of the settings.
constexpr int kDefaultThumbSize = 70;
} // namespace

ImageHolders::ImageHolders()
{
    workComponent.Stretch = true;
    workComponent.TifSaveCompress = ImageComponent::sNONE;
    // Stays 70x70 until a later setSize call replaces it.
    workComponent.setSize(QSize(kDefaultThumbSize, kDefaultThumbSize));
    workPicture.Stretch = true;

    viewerComponent.AutoSize = true;
    viewerComponent.Center = true;
    viewerComponent.TifSaveCompress = ImageComponent::sLZW;
    viewerComponent.PNGInterLaced = true;

    metafilePicture.AutoSize = true;
    metafilePicture.Center = true;
    metafilePicture.Stretch = true;

    scanComponent.AutoSize = true;
    scanComponent.TifSaveCompress = ImageComponent::sLZW;
    scanComponent.PNGInterLaced = false;

    workComponent.setObjectName(QStringLiteral("PMultiImage1"));
    workPicture.setObjectName(QStringLiteral("Image1"));
    viewerComponent.setObjectName(QStringLiteral("PMultiImage1"));
    metafilePicture.setObjectName(QStringLiteral("Image1"));
    scanComponent.setObjectName(QStringLiteral("PMultiImage1"));
}

// Returns nullptr for the two picture holders, so callers must check.
ImageComponent *ImageHolders::component(Holder holder)
{
    switch (holder) {
    case Holder::WorkComponent:
        return &workComponent;
    case Holder::ViewerComponent:
        return &viewerComponent;
    case Holder::ScanComponent:
        return &scanComponent;
    case Holder::WorkPicture:
    case Holder::MetafilePicture:
        break;
    }
    return nullptr;
}

// Returns nullptr for any component holder.
PictureHolder *ImageHolders::pictureHolder(Holder holder)
{
    switch (holder) {
    case Holder::WorkPicture:
        return &workPicture;
    case Holder::MetafilePicture:
        return &metafilePicture;
    default:
        return nullptr;
    }
}

ImageHolders &imageHolders()
{
    // Built on the first call, with thread-safe initialisation, and kept until the program exits;
    // every caller shares this one instance.
    static ImageHolders holders;
    return holders;
}

} // namespace pelorin
