/*
 * The raster image viewer window: a single global TPicForm, shown through its ViewerWindow base,
 * displaying the shared viewer component inside a scroll area. Whenever the window is activated it
 * resizes itself to fit the image, the menu bar and the status bar, capped to the screen. Printing
 * and clipboard copy both read the same shared component, so they act on whatever image was loaded
 * last.
 */
#include "output/picform.h"

#include "imaging/imageholders.h"
#include "output/imagecommands.h"
#include "output/picturewidget.h"
#include "output/printcommands.h"
#include "platform/error.h"
#include "shell/dialogkit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>

namespace pelorin {

// The single instance, created on first use by viewCommand and null until then.
TPicForm *PicForm = nullptr;

TPicForm::TPicForm(QWidget *parent)
    : ViewerWindow(QStringLiteral("PicForm"),
                   {"PrinterSetUp1", "P&rinter Set Up", "Close Window", "SearchHelp1", "&Search Help",
                    "Help On Using Help Files", 16},
                   parent)
{
    setWindowTitle(QStringLiteral("Image"));
    // Shows the shared component directly; the window holds no copy of the picture.
    PMultiImage1 = new ComponentView(imageHolders().viewerComponent);
    PMultiImage1->setObjectName(QStringLiteral("PMultiImage1"));
    setHint(PMultiImage1, QStringLiteral("Current Image"));
    ScrollBox = new QScrollArea;
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    ScrollBox->setFrameShape(QFrame::NoFrame);
    ScrollBox->setBackgroundRole(QPalette::Base);
    ScrollBox->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ScrollBox->setWidget(PMultiImage1);
    setContent(ScrollBox);
    resize(496, 435);
}

TPicForm::~TPicForm() = default;

bool TPicForm::event(QEvent *event)
{
    // The base class handles the event first; each activation then refits the window.
    const bool result = ViewerWindow::event(event);
    if (event->type() == QEvent::WindowActivate)
        guarded([this] { FormActivate(); })();
    return result;
}

void TPicForm::FormActivate()
{
    // The client area that shows the whole image: the image, the menu bar and the status bar.
    const QSize image = imageHolders().viewerComponent.size();
    // For an 800 x 600 image with a 22-pixel menu bar and a 20-pixel status bar, the client
    // becomes 800 x 642.
    QSize client(image.width(), image.height() + menuBar()->sizeHint().height() + StatusBar1->height());
    // The window frame counts against the screen's room; the top-left corner stays.
    const QSize frame = frameGeometry().size() - geometry().size();
    if (const QScreen *place = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QSize room = place->availableGeometry().size() - frame;
        client = client.boundedTo(room);
    }
    // A floor of 120 x 80 keeps a tiny or empty image from shrinking the window below a usable
    // size.
    resize(client.expandedTo(QSize(120, 80)));
}

void TPicForm::Print1Click()
{
    // The drawing callback renders the shared component at the scale factor it receives.
    printFromViewer(*this, QStringLiteral("Printing Image"), 0, [](QPainter &painter, int factor) {
        drawRasterForPrint(painter, imageHolders().viewerComponent, factor);
    });
}

void TPicForm::ToClipboard1Click()
{
    // Copies the shared picture; an icon goes as an image drawn on white.
    copyPictureToClipboard(imageHolders().viewerComponent.picture());
}

} // namespace pelorin
