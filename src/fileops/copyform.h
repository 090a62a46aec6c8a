#pragma once
// TCopyForm: the copy dialog that asks for the target directory of a copy or move;
// created at start-up and kept for the whole run. Its caption and label are set by each
// command that shows it; the path stays between uses only with Remember Path checked.

#include <QDialog>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace pelorin {

class TCopyForm : public QDialog
{
    Q_OBJECT
public:
    explicit TCopyForm(QWidget *parent = nullptr);
    ~TCopyForm() override;

    // Set by OK when the path field is not empty; false whenever the dialog is shown.
    bool TargetPathSet = false;

    void FormActivate();
    void OkButtonClick();
    void BrowseButtonClick();
    void WhatsThis1Click();

    QLabel *Label1;
    QLineEdit *Edit1;
    QCheckBox *CheckBox1;
    QPushButton *OkButton;
    QPushButton *CancelButton;
    QPushButton *BrowseButton;
    QPushButton *HelpButton;
    QMenu *PopupMenu1;
    QAction *Browse1;
    QAction *WhatsThis1;

protected:
    void showEvent(QShowEvent *event) override;
};

extern TCopyForm *CopyForm;

} // namespace pelorin
