#pragma once
// TConvertForm: the convert dialog (format, colour depth, target directory); created at start-up and kept for the whole
// run, so its choices last until the program ends. None of them is stored in the settings.

#include <QDialog>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace pelorin {

class TRadioGroup;

class TConvertForm : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kHelpContext = 6;

    explicit TConvertForm(QWidget *parent = nullptr);
    ~TConvertForm() override;

    // Closes the dialog with Cancel.
    void CancelButtonClick();
    // The directory chooser, starting from the working directory; a confirmed choice goes
    // into Edit1. A typed directory that does not exist yet is created once the user agrees.
    void BrowseButtonClick();
    // Help topic 6.
    void WhatsThis1Click();

    // ---- Components ----
    TRadioGroup *Kind = nullptr;  // "B&mp", "&Gif", "&Jpeg", "&Pcx", "P&ng", "&Tiff"
    TRadioGroup *Color = nullptr; // "&Automatic", "&16 Color", "&256 Color", "Tr&ue Color", "&Vga", "Monoch&rome"
    QLabel *Label1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QPushButton *OkButton = nullptr;
    QPushButton *CancelButton = nullptr;
    QPushButton *BrowseButton = nullptr;
    QPushButton *HelpButton = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Browse1 = nullptr;
    QAction *WhatsThis1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};

extern TConvertForm *ConvertForm;

} // namespace pelorin
