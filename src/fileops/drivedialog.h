#pragma once
// TDriveDialog: facts about the drive (file system) of the working directory: its path,
// size, free and used space and type. Created at start-up, refilled at every showing.

#include <QDialog>

class QAction;
class QLabel;
class QMenu;
class QPushButton;

namespace pelorin {

class TDriveDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TDriveDialog(QWidget *parent = nullptr);
    ~TDriveDialog() override;

    void FormActivate();

    QLabel *Path, *Size, *Free, *Used, *Removable;
    QPushButton *OkButton;
    QMenu *PopupMenu1;
    QAction *CloseWindow1;

protected:
    void showEvent(QShowEvent *event) override;
};

extern TDriveDialog *DriveDialog;

} // namespace pelorin
