/*
 * Paints the two viewer controls from objects they hold by reference and do not own. ComponentView
 * keeps its fixed size in step with its component through sizeChanged and repaints on
 * pictureChanged. PictureView repaints on its holder's pictureChanged and first fills its whole
 * area white.
 */
#include "output/picturewidget.h"

#include "imaging/imagecomponent.h"
#include "imaging/pictureholder.h"

#include <QPainter>

namespace pelorin {

ComponentView::ComponentView(ImageComponent &component, QWidget *parent) : QWidget(parent), mComponent(component)
{
    // expandedTo(0, 0) raises a negative width or height to zero, so setFixedSize never gets a
    // negative size; the lambda below repeats this on every size change.
    setFixedSize(component.size().expandedTo(QSize(0, 0)));
    connect(&component, &ImageComponent::sizeChanged, this,
            [this](QSize size) { setFixedSize(size.expandedTo(QSize(0, 0))); });
    connect(&component, &ImageComponent::pictureChanged, this, qOverload<>(&QWidget::update));
}

void ComponentView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const Picture &picture = mComponent.picture();
    if (!picture.isEmpty())
        picture.drawStretched(painter, QRect(QPoint(0, 0), picture.size()));
}

PictureView::PictureView(PictureHolder &holder, QWidget *parent) : QWidget(parent), mHolder(holder)
{
    connect(&holder, &PictureHolder::pictureChanged, this, qOverload<>(&QWidget::update));
}

void PictureView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const Picture &picture = mHolder.picture();
    if (!picture.isEmpty())
        picture.drawStretched(painter, rect());
}

} // namespace pelorin
