#pragma once
// TPicForm: the raster image viewer, created at start-up and reused for every view. It
// shows the raster viewer's component (a shared image holder) at the image's own size
// and fits itself to the image each time it becomes the active window.

#include "output/viewerwindow.h"

class QScrollArea;

namespace pelorin {

class ComponentView;

class TPicForm : public ViewerWindow
{
    Q_OBJECT
public:
    explicit TPicForm(QWidget *parent = nullptr);
    ~TPicForm() override;

    // Sizes the window to the image: the whole image shows when the screen has room for
    // it, else the window takes the largest size the screen allows and scrolls.
    void FormActivate();
    void Print1Click() override;
    void ToClipboard1Click() override;

    QScrollArea *ScrollBox = nullptr;
    ComponentView *PMultiImage1 = nullptr;

protected:
    bool event(QEvent *event) override;
};

extern TPicForm *PicForm;

} // namespace pelorin
