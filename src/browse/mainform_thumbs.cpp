// The main window's thumbnail commands: the image lists, the thumbnail of each listed
// file, the thumbnail size command and the Size and Date columns of report style.

#include "browse/imageform.h"
#include "browse/imagelistview.h"
#include "browse/listpresentation.h"
#include "browse/thumbnailmaker.h"
#include "browse/thumbnailtile.h"
#include "browse/thumbsizeform.h"
#include "imaging/imageholders.h"
#include "platform/dialogs.h"
#include "platform/workdir.h"
#include "shell/appstate.h"
#include "shell/mainform.h"

#include <QAction>

namespace pelorin {

namespace {

// Report style uses this fixed tile whatever ThumbWidth and ThumbHeight say; SetImageSize gives
// the small image list the same size.
constexpr QSize kReportTile(50, 50);
constexpr QRgb kMaskColour = 0xffffffff;

// The tile a new thumbnail must fill, chosen from the list's current style, so ImageSet,
// beginThumbnails and the image lists agree on one size.
QSize tileSize(const ImageListView &list)
{
    if (list.viewStyle() == ImageListView::Style::Report)
        return kReportTile;
    return {appState().ThumbWidth, appState().ThumbHeight};
}

} // namespace

void TMainForm::ImageSet(int index)
{
    const bool report = ListView1->viewStyle() == ImageListView::Style::Report;
    // Report style draws from the small list and icon style from the large one, so the image goes
    // to the list the current style shows.
    ImageList &images = report ? ListView1->smallImages() : ListView1->largeImages();
    const QSize size = tileSize(*ListView1);
    // Exactly one image per name, whatever happens, so image index and name stay paired.
    QImage tile;
    // An empty FileNames (value() throws on an empty optional) or anything make throws turns into
    // the error tile, so the item at index still gets its image.
    try {
        const QString name = appState().FileNames.value().at(index);
        tile = mThumbnailMaker->make(index, name, size);
    } catch (...) {
        tile = errorTile(size);
    }
    images.addMasked(tile, kMaskColour);
}

void TMainForm::SetImageSize()
{
    ListView1->largeImages().setSize(appState().ThumbWidth, appState().ThumbHeight);
    ListView1->smallImages().setSize(kReportTile.width(), kReportTile.height());
    imageHolders().workComponent.setSize(QSize(appState().ThumbWidth, appState().ThumbHeight));
}

void TMainForm::ThumbSize1Click()
{
    setStatusText(1, QStringLiteral("Adjust Thumb Size"));
    // When no shared ThumbSizeForm exists, a temporary form is made here and destroyed when the
    // method returns.
    std::unique_ptr<TThumbSizeForm> ownForm;
    TThumbSizeForm *form = ThumbSizeForm;
    if (!form) {
        ownForm = std::make_unique<TThumbSizeForm>(this);
        form = ownForm.get();
    }
    // Only acceptance resizes; the sizes applied are whatever AppState holds once the dialog
    // closes, and the listing is rebuilt so every thumbnail is made again at them.
    if (dialogs().exec(*form) != QDialog::Accepted)
        return;
    const AppState &state = appState();
    ListView1->largeImages().setSize(state.ThumbWidth, state.ThumbHeight);
    imageHolders().workComponent.setSize(QSize(state.ThumbWidth, state.ThumbHeight));
    UpdateListbox();
}

void TMainForm::SetListView()
{
    // Captions are file names relative to the working directory, which listOnce made CurrentDir;
    // size and date are read from the joined path.
    const QString directory = includeBackslash(workingDirectory());
    for (int row = 0; row < ListView1->count(); ++row) {
        const ListColumns columns = listColumns(directory + ListView1->caption(row));
        ListView1->setSubItems(row, columns.size, columns.date);
    }
    ListView1->fitSubItemColumns();
}

void TMainForm::beginThumbnails()
{
    const AppState &state = appState();
    // No thumbnail work starts with thumbnails turned off or nothing to list; listOnce's guard
    // still calls endThumbnails in every case.
    if (NoThumbs1->isChecked() || !state.FileNames || state.FileNames->isEmpty())
        return;
    mThumbnailMaker->begin(*state.FileNames, workingDirectory(), tileSize(*ListView1));
}

void TMainForm::endThumbnails()
{
    mThumbnailMaker->end();
}

} // namespace pelorin
