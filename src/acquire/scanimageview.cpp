/*
 * Keeps a widget sized to the image component and repaints it whenever the picture or its size
 * changes. A bitmap is painted one exposed rectangle at a time, and any other picture kind is
 * drawn stretched into its own size.
 */
#include "acquire/scanimageview.h"

#include "imaging/imagecomponent.h"

#include <QPaintEvent>
#include <QPainter>

namespace pelorin {

ScanImageView::ScanImageView(ImageComponent &component, QWidget *parent) : QWidget(parent), mComponent(component)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    connect(&mComponent, &ImageComponent::pictureChanged, this, &ScanImageView::follow);
    connect(&mComponent, &ImageComponent::sizeChanged, this, &ScanImageView::follow);
    // Called once here so the widget starts at the component's current size.
    follow();
}

QSize ScanImageView::sizeHint() const
{
    return mComponent.size();
}

void ScanImageView::follow()
{
    // expandedTo clamps a negative width or height to zero, so an invalid size such as (-1,-1)
    // becomes (0,0).
    resize(mComponent.size().expandedTo(QSize(0, 0)));
    update();
}

void ScanImageView::paintEvent(QPaintEvent *event)
{
    const Picture &picture = mComponent.picture();
    if (picture.isEmpty())
        return;
    QPainter painter(this);
    if (picture.kind() == Picture::Kind::Bitmap) {
        // Intersecting with the bitmap's rectangle keeps the source inside the image. Because the
        // bitmap sits at the origin, the exposed rectangle's top-left is also the destination
        // point.
        const QRect exposed = event->rect() & picture.bitmap().rect();
        painter.drawImage(exposed.topLeft(), picture.bitmap(), exposed);
    } else {
        picture.drawStretched(painter, QRect(QPoint(0, 0), picture.size()));
    }
}

} // namespace pelorin
