#pragma once
// TWmfForm: the metafile viewer, created at start-up and reused for every view. It keeps
// the size the user gives it and stretches the metafile viewer's picture (a shared image
// holder) over its whole client area above the status bar.

#include "output/viewerwindow.h"

namespace pelorin {

class PictureView;

class TWmfForm : public ViewerWindow
{
    Q_OBJECT
public:
    explicit TWmfForm(QWidget *parent = nullptr);
    ~TWmfForm() override;

    void Print1Click() override;
    void ToClipboard1Click() override;

    PictureView *Image1 = nullptr;
};

extern TWmfForm *WmfForm;

} // namespace pelorin
