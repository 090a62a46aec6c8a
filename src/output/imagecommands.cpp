#include "output/imagecommands.h"

#include "imaging/clipboardexport.h"
#include "imaging/imageextension.h"
#include "imaging/imageholders.h"
#include "output/picform.h"
#include "output/wmfform.h"
#include "platform/error.h"
#include "platform/user.h"
#include "shell/commandhost.h"

#include <QClipboard>
#include <QGuiApplication>

namespace pelorin {

namespace {

// How the view differs between the windows.
struct ViewRow
{
    HostKind kind;
    bool viewingMessage; // "Viewing Image " + name in the window's message panel
    bool nameIsPath;     // the viewer's caption names the full path, else the caption
};

constexpr ViewRow kView[] = {
    {HostKind::Main, true, false},
    {HostKind::Search, false, true},
    {HostKind::FileList, false, true},
};

const ViewRow &viewRow(HostKind kind)
{
    for (const ViewRow &row : kView)
        if (row.kind == kind)
            return row;
    return kView[0];
}

QString sizeText(const Picture &picture)
{
    return QStringLiteral("%1 x %2").arg(picture.height()).arg(picture.width());
}

void closeIfVisible(ViewerWindow *viewer)
{
    if (viewer && viewer->isVisible())
        viewer->close();
}

} // namespace

void viewCommand(CommandHost &host)
{
    const HostEntry entry = host.firstSelected();
    if (entry.row < 0)
        return;
    const ViewRow &row = viewRow(host.kind());
    const QString name = row.nameIsPath ? entry.path : entry.caption;
    ImageHolders &holders = imageHolders();
    try {
        ViewerWindow *viewer = nullptr;
        QString caption;
        if (fileKind(entry.path) != FileKind::Metafile) {
            closeIfVisible(WmfForm);
            holders.viewerComponent.setImageName(entry.path);
            caption = name + QLatin1Char(' ') + sizeText(holders.viewerComponent.picture());
            if (!PicForm)
                PicForm = new TPicForm;
            viewer = PicForm;
        } else {
            closeIfVisible(PicForm);
            holders.metafilePicture.loadFromFile(entry.path);
            caption = name + QLatin1Char(' ') + sizeText(holders.metafilePicture.picture());
            if (!WmfForm)
                WmfForm = new TWmfForm;
            viewer = WmfForm;
        }
        viewer->setImageCaption(caption);
        if (row.viewingMessage)
            host.showMessage(QStringLiteral("Viewing Image ") + name);
        viewer->showViewer();
    } catch (const std::exception &) {
        showError(QStringLiteral("Error Loading Image ") + name);
    }
}

void copyPictureToClipboard(const Picture &picture)
{
    if (picture.kind() == Picture::Kind::Icon) {
        // The clipboard takes no icons; the icon drawn on white goes as an image.
        QGuiApplication::clipboard()->setImage(picture.toImage());
        return;
    }
    CopyImageToClipboard(picture);
}

void toClipboardCommand(CommandHost &host)
{
    // The same in every window; only the message panel differs, which the host gives.
    const HostEntry entry = host.firstSelected();
    if (entry.row < 0)
        return;
    ImageHolders &holders = imageHolders();
    const Picture *picture = nullptr;
    try {
        if (fileKind(entry.path) == FileKind::Metafile) {
            holders.metafilePicture.loadFromFile(entry.path);
            picture = &holders.metafilePicture.picture();
        } else {
            // Icons load into the raster viewer's component too and go as a bitmap.
            holders.viewerComponent.setImageName(entry.path);
            picture = &holders.viewerComponent.picture();
        }
    } catch (const std::exception &) {
        showError(QStringLiteral("Error Loading Image"));
        return;
    }
    if (picture->isEmpty()) {
        // A vanished or unreadable file: nothing was copied, so nothing is claimed.
        showError(QStringLiteral("Error Loading Image"));
        return;
    }
    try {
        copyPictureToClipboard(*picture);
    } catch (const std::exception &) {
        showError(QStringLiteral("Clipboard Does Not Support Format"));
        return;
    }
    host.showMessage(QStringLiteral("Image Copied To Clipboard"));
}

} // namespace pelorin
