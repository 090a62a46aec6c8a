#pragma once
// TFontForm: the font window, made for one use by the main window's Fonts command. It
// lists the installed font families, sorted without regard to case, each drawn in its
// own face, and prints them as a specimen sheet.

#include <QDialog>
#include <QStringList>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;

namespace pelorin {

class TFontForm : public QDialog
{
    Q_OBJECT
public:
    explicit TFontForm(QWidget *parent = nullptr);
    ~TFontForm() override;

    // The families sorted as the list shows them: without regard to case.
    static QStringList sortedFamilies(QStringList families);
    // The height of an item: the letter "A" in the list's font with the item's face, plus 5.
    int itemHeight(const QString &family) const;

    void FormActivate();
    void ListBox1Click();
    void PrintButtonClick();
    void WhatsThis1Click();

    QLabel *Label1 = nullptr;
    QListWidget *ListBox1 = nullptr;
    QLabel *FontLabel = nullptr;
    QPushButton *OkButton = nullptr;
    QPushButton *PrintButton = nullptr;
    QPushButton *HelpButton = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *CloseWindow1 = nullptr;
    QAction *WhatsThis1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};

} // namespace pelorin
