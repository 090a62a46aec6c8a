#pragma once
// TChooseForm: asks whether files dropped on a directory are copied or moved there.
// Made for one drop with the main window as owner. exec gives Copy, Move or Cancel
// (closing by the frame counts as Cancel).

#include <QDialog>

class QPushButton;

namespace pelorin {

class TChooseForm : public QDialog
{
    Q_OBJECT
public:
    enum Choice { Cancel = QDialog::Rejected, Copy = QDialog::Accepted, Move = 2 };

    explicit TChooseForm(QWidget *owner);
    ~TChooseForm() override;

    void WhatsThis1Click();

    QPushButton *CopyButton;
    QPushButton *MoveButton;
    QPushButton *CancelButton;
    QAction *WhatsThis1;
};

} // namespace pelorin
