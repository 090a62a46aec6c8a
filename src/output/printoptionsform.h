#pragma once
// TPrintOptionsForm: the print options dialog; created at start-up and kept for the whole run, so its settings last
// until the program ends. The header and foot note texts are cleared each time it opens.

#include "output/printlayout.h"

#include <QColor>
#include <QDialog>
#include <QFont>

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace pelorin {

class TUpDown;

// What the print commands read from the dialog.
struct PrintOptions
{
    layout::Decorations decorations;
    int scale = 3;
    bool portrait = true;
    // Name, style and colour of every printed text; the size is set by each print.
    QFont font;
    QColor fontColour = Qt::black;
};

class TPrintOptionsForm : public QDialog
{
    Q_OBJECT
public:
    explicit TPrintOptionsForm(QWidget *parent = nullptr);
    ~TPrintOptionsForm() override;

    PrintOptions options() const;
    // The name of the printer's current text font, shown in FontEdit on each opening.
    static QString printerFontName();
    static void setPrinterFontName(const QString &name);

    void CheckBox1Click();
    void CheckBox2Click();
    void FontButtonClick();
    void Image1Click();
    void Image2Click();
    void FormActivate();
    void WhatsThis1Click();

    QCheckBox *CheckBox1 = nullptr;
    QLineEdit *HeaderEdit = nullptr;
    QCheckBox *CheckBox2 = nullptr;
    QLineEdit *FootEdit = nullptr;
    QPushButton *FontButton = nullptr;
    QLineEdit *FontEdit = nullptr;
    QCheckBox *CheckBox3 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *ScaleEdit = nullptr;
    TUpDown *UpDown1 = nullptr;
    QLabel *Label1 = nullptr;
    QFrame *Panel1 = nullptr;
    QLabel *Image1 = nullptr;
    QFrame *Panel2 = nullptr;
    QLabel *Image2 = nullptr;
    QLabel *OrientEdit = nullptr;
    QPushButton *OkButton = nullptr;
    QPushButton *CancelButton = nullptr;
    QPushButton *HelpButton = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Font1 = nullptr;
    QAction *WhatsThis1 = nullptr;
    // FontDialog1's font and colour.
    QFont FontDialog1Font;
    QColor FontDialog1Colour = Qt::black;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setEditEnabled(QLineEdit *edit, bool enabled);
};

extern TPrintOptionsForm *PrintOptionsForm;
// The dialog of the run; made here when a window is used on its own (tests, tools).
TPrintOptionsForm &printOptionsForm();

} // namespace pelorin
