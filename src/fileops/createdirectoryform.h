#pragma once
// TCreateDirectoryForm: asks for the name of a new directory in the current directory;
// created for one use with the main window as owner.

#include <QDialog>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace pelorin {

class TCreateDirectoryForm : public QDialog
{
    Q_OBJECT
public:
    explicit TCreateDirectoryForm(QWidget *parent = nullptr);
    ~TCreateDirectoryForm() override;

    void FormActivate();
    void HelpButtonClick();

    QLabel *Label1, *PathLabel, *Label2;
    QLineEdit *PathEdit;
    QPushButton *CancelButton, *OkButton, *HelpButton;
    QMenu *PopupMenu1;
    QAction *WhatsThis1;

protected:
    void showEvent(QShowEvent *event) override;
};

} // namespace pelorin
