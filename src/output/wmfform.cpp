/*
 * Builds the metafile viewer on ViewerWindow. A PictureView over the shared metafile holder fills
 * the content area, and print and copy both read that holder's current picture, so the window
 * shows, prints and copies whatever was last put into the holder.
 */
#include "output/wmfform.h"

#include "imaging/imageholders.h"
#include "output/imagecommands.h"
#include "output/picturewidget.h"
#include "output/printcommands.h"
#include "shell/dialogkit.h"

namespace pelorin {

TWmfForm *WmfForm = nullptr;

TWmfForm::TWmfForm(QWidget *parent)
    : ViewerWindow(
          QStringLiteral("WmfForm"),
          {"PrintersetUp1", "P&rinter set Up", nullptr, "Searchhelp1", "&Search help", "Help Using Help Files", 19},
          parent)
{
    setWindowTitle(QStringLiteral("WmfForm"));
    // System menu and minimise only; the border stays sizeable.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    Image1 = new PictureView(imageHolders().metafilePicture);
    Image1->setObjectName(QStringLiteral("Image1"));
    setHint(Image1, QStringLiteral("Current Image"));
    setContent(Image1);
    resize(312, 350);
}

TWmfForm::~TWmfForm() = default;

void TWmfForm::Print1Click()
{
    printFromViewer(*this, QStringLiteral("printing Image"), -1, [](QPainter &painter, int factor) {
        // factor comes from printFromViewer and is handed on unchanged to drawPictureForPrint.
        drawPictureForPrint(painter, imageHolders().metafilePicture.picture(), factor);
    });
}

void TWmfForm::ToClipboard1Click()
{
    copyPictureToClipboard(imageHolders().metafilePicture.picture());
}

} // namespace pelorin
