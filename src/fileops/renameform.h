#pragma once
// TRenameForm: the rename dialog, created for one use with the window as owner.

#include <QDialog>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace pelorin {

class TRenameForm : public QDialog
{
    Q_OBJECT
public:
    explicit TRenameForm(QWidget *parent = nullptr);
    ~TRenameForm() override;

    void N7WhatsThis1Click();

    QLabel *Label1;
    QLabel *Label2;
    QLineEdit *Edit1;
    QPushButton *OkButton;
    QPushButton *CancelButton;
    QPushButton *HelpButton;
    QMenu *PopupMenu1;
    QAction *N7WhatsThis1;

protected:
    void showEvent(QShowEvent *event) override;
};

} // namespace pelorin
