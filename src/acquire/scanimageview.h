#pragma once
// The scan window's image: draws the scan component's picture at its own size at the
// top-left corner and takes the component's size, so the scroll box around it scrolls
// when the picture is larger than the box. Only the exposed part is drawn, so a large
// scan shows at once.

#include <QWidget>

namespace pelorin {

class ImageComponent;

class ScanImageView : public QWidget
{
    Q_OBJECT
public:
    ScanImageView(ImageComponent &component, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void follow();

    ImageComponent &mComponent;
};

} // namespace pelorin
