#pragma once
// TPropertyForm: the file properties dialog (name, size, directory and four attribute
// boxes); created at start-up and kept for the whole run, filled anew at every use.

#include <QDialog>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;

namespace pelorin {

class TPropertyForm : public QDialog
{
    Q_OBJECT
public:
    explicit TPropertyForm(QWidget *parent = nullptr);
    ~TPropertyForm() override;

    // Fills the labels and the boxes from a file's name, size, directory and attribute word.
    void fill(const QString &name, qint64 size, const QString &directory, quint16 attributes);
    // The word with the four boxes' bits taken from the boxes and every other bit from word.
    quint16 attributes(quint16 word) const;

    void WhatsThis1Click();

    QLabel *Label1, *FileLabel, *Label3, *SizeLabel, *Label2, *DirLabel, *Label4;
    QCheckBox *readonly, *archive, *system, *hidden;
    QPushButton *OkButton, *CancelButton, *HelpButton;
    QMenu *PopupMenu1;
    QAction *WhatsThis1;

protected:
    void showEvent(QShowEvent *event) override;
};

extern TPropertyForm *PropertyForm;

} // namespace pelorin
