#pragma once
// The on-screen controls of the two viewers: a raster viewer's image drawn at its own
// size at the top-left, and a metafile viewer's picture stretched over the control.

#include <QWidget>

namespace pelorin {

class ImageComponent;
class PictureHolder;

// Shows an image component's picture at its own size; the control takes the
// component's size (AutoSize) whenever it changes.
class ComponentView : public QWidget
{
    Q_OBJECT
public:
    ComponentView(ImageComponent &component, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ImageComponent &mComponent;
};

// Shows a picture box's picture stretched over the whole control.
class PictureView : public QWidget
{
    Q_OBJECT
public:
    PictureView(PictureHolder &holder, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PictureHolder &mHolder;
};

} // namespace pelorin
